#include "GenericAppComponentLayout.h"

#include "GenericAppComponent.h"
#include "SxMainLookAndFeel.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPathPoint.h"

bool isOpenableLink(const juce::String& url)
{
    const auto address = url.trim();
    const auto scheme = address.upToFirstOccurrenceOf(":", false, false).toLowerCase();
    if (scheme != "http" && scheme != "https")
        return false;

    return juce::URL(address).getDomain().isNotEmpty();
}

std::optional<juce::Rectangle<int>> cropArea(float x0, float y0, float x1, float y1, int width, int height)
{
    x0 = juce::jmax(0.0f, x0);
    y0 = juce::jmax(0.0f, y0);
    x1 = juce::jmin(1.0f, x1);
    y1 = juce::jmin(1.0f, y1);

    const int croppedWidth = (int) ((x1 - x0) * (float) width);
    const int croppedHeight = (int) ((y1 - y0) * (float) height);
    if (croppedWidth <= 0 || croppedHeight <= 0)
        return std::nullopt;

    return juce::Rectangle<int>((int) (x0 * (float) width), (int) (y0 * (float) height), croppedWidth, croppedHeight);
}

std::unique_ptr<SxImageRgbaBytes> cropImage(const SxImageRgbaBytes* kept, float x0, float y0, float x1, float y1)
{
    if (kept == nullptr || kept->isEmpty())
        return nullptr;

    const auto area = cropArea(x0, y0, x1, y1, kept->width, kept->height);
    if (!area)
        return nullptr;

    auto cropped = std::make_unique<SxImageRgbaBytes>(area->getWidth(), area->getHeight());
    cropped->copyRegion(*kept,
                        { (float) area->getX(), (float) area->getY(), (float) area->getRight() - 1.0f,
                          (float) area->getBottom() - 1.0f },
                        PathPoint(0.0f, 0.0f));
    return cropped;
}

void GenericAppComponent::openLink(const juce::String& url)
{
    if (isOpenableLink(url))
        juce::URL(url.trim()).launchInDefaultBrowser();
}

void GenericAppComponent::setShowToolTips()
{
    auto* mainSettings = getSettings();
    if (tooltipWindow != nullptr || (mainSettings != nullptr && !mainSettings->getBoolValue("showToolTips", true)))
        return;

    tooltipWindow = std::make_unique<juce::TooltipWindow>(nullptr, 800);
    tooltipWindow->setLookAndFeel(lookAndFeel.get());
}

void GenericAppComponent::hideToolTips()
{
    tooltipWindow.reset();
}
