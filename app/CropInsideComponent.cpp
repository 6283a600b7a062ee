#include "CropInsideComponent.h"

#include "CropController.h"

#include "foundation/SxImageAdapters.h"
#include "foundation/SxImageRgbaBytes.h"

namespace
{
    // Width ÷ height of the fixed modes; mode 6 is kept just under 16:9 as it always was.
    constexpr float fixedRatios[] = { 1.0f, 1.0f, 0.6666667f, 1.5f, 0.75f, 1.25f, 1.777777f };
    // The float just below 0.8: a fixed mode's rectangle takes this much of the limiting side.
    constexpr float startFraction = 0.79999995f;
}

CropInsideComponent::CropInsideComponent() : CropViewBase("cropInsideComponent")
{
}

void CropInsideComponent::layoutImage()
{
    if (! imageArea.isEmpty() || owner == nullptr || owner->image == nullptr || owner->image->isEmpty())
        return;

    juce::Image picture;
    createJuceImage(*owner->image, picture);
    const auto area = layoutArea(picture.getWidth(), picture.getHeight(), getWidth(), getHeight());
    if (area.isEmpty())
        return;
    // Drawn at 1.5 times the area, so that painting always scales down.
    setLayout(area, picture.rescaled(juce::jmax(1, (int) (spanX(area) * 1.5f)),
                                     juce::jmax(1, (int) (spanY(area) * 1.5f)), juce::Graphics::highResamplingQuality));
}

void CropInsideComponent::setNormalisedRect(const SxRectF& normalised)
{
    layoutImage();
    cropRect = cropFromNormalised(normalised);
    repaint();
}

SxRectF CropInsideComponent::getNormalisedRect() const
{
    return normalisedFromCrop();
}

void CropInsideComponent::setAspectMode(int mode)
{
    aspectMode = mode;
    if (mode == aspectFree)
        return;

    const float areaRatio = spanX(imageArea) / juce::jmax(1.0f, spanY(imageArea));
    const float c = getAspectRatio() / areaRatio;
    const float half = startFraction / 2.0f;
    if (c >= 1.0f)
        setNormalisedRect({ 0.5f - half, 0.5f - half / c, 0.5f + half, 0.5f + half / c });
    else
        setNormalisedRect({ 0.5f - half * c, 0.5f - half, 0.5f + half * c, 0.5f + half });
}

int CropInsideComponent::getAspectMode() const
{
    return aspectMode;
}

float CropInsideComponent::getAspectRatio() const
{
    if (aspectMode == aspectFree)
        return spanX(imageArea) / juce::jmax(1.0f, spanY(imageArea));
    if (aspectMode > 0 && aspectMode < (int) std::size(fixedRatios))
        return fixedRatios[aspectMode];
    return 1.0f;
}

// The larger side of the dragged size rules. A portrait drag keeps height = width ÷ r, so
// that a 2:3 mode gives a 2:3 rectangle whichever way the drag leans.
PathPoint CropInsideComponent::constrainToAspect(PathPoint size)
{
    if (aspectMode == aspectFree)
        return size;
    const float r = getAspectRatio();
    if (size.y > size.x)
        size.y = size.x / r;
    else
        size.x = size.y * r;
    return size;
}

PathPoint CropInsideComponent::normalisedHeightForWidth(PathPoint normalisedSize) const
{
    if (aspectMode == aspectFree)
        return normalisedSize;
    const float areaRatio = spanX(imageArea) / juce::jmax(1.0f, spanY(imageArea));
    return PathPoint(normalisedSize.x, normalisedSize.x / (getAspectRatio() / areaRatio), 1.0f);
}
