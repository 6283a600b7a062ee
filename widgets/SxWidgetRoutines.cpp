/*
 * Makes highlighted copies of pictures, shows message bubbles over the main component and defers
 * the deletion of components to the message loop.
 */
#include "SxWidgetRoutines.h"

#include "SxMainComponentServices.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace
{
    const juce::Colour highlight { 81, 196, 212 };

    void recolourPixels(juce::Image& image)
    {
        juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readWrite);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto colour = pixels.getPixelColour(x, y);
                // Brightness up to 0.2 gives pure highlight, 0.6 gives an even mix and 1.0 gives
                // white.
                const float t = juce::jlimit(0.0f, 1.0f, (colour.getBrightness() - 0.2f) / 0.8f);
                // Both blended colours are opaque, so the pixel's own alpha has to be put back.
                pixels.setPixelColour(x, y, highlight.interpolatedWith(juce::Colours::white, t)
                                                .withAlpha(colour.getAlpha()));
            }
    }

    void drawOutline(juce::Image& image)
    {
        juce::Graphics g(image);
        g.setColour(highlight);
        // The 2-pixel stroke is centred 1 pixel inside the edge, so it covers the outermost two
        // pixels and is not clipped.
        g.drawRoundedRectangle(1.0f, 1.0f, (float) juce::jmax(0, image.getWidth() - 2),
                               (float) juce::jmax(0, image.getHeight() - 2), 2.0f, 2.0f);
    }
}

juce::Image makeHighlightedImage(const juce::Image& image, bool recolour)
{
    if (! image.isValid())
        return {};

    // Both branches produce separate pixels, so the caller's image, which may be shared through
    // the image cache, stays unchanged.
    auto copy = image.getFormat() == juce::Image::ARGB ? image.createCopy()
                                                       : image.convertedToFormat(juce::Image::ARGB);

    if (recolour)
        recolourPixels(copy);
    else
        drawOutline(copy);

    return copy;
}

void showBubbleMessage(juce::Component& component, const juce::String& text, juce::Point<int> offset,
                       int milliseconds)
{
    auto* services = getMainComponentServices();

    if (services == nullptr)
        return;

    auto& main = services->getMainComponent();
    auto* bubble = new juce::BubbleMessageComponent(150);
    bubble->setLookAndFeel(&juce::LookAndFeel::getDefaultLookAndFeel());
    // The bubble needs its parent before showAt(), which places it in the parent's coordinates and
    // makes it visible.
    main.addChildComponent(bubble);

    juce::AttributedString message;
    message.append(text, juce::Colours::white);

    const auto target = main.getLocalArea(&component, component.getLocalBounds()) + offset;
    bubble->showAt(target, message, milliseconds, true, true);
}

void deleteAsynchronously(juce::Component* component)
{
    if (component == nullptr)
        return;

    component->setVisible(false);
    // If something else deletes the component before the message arrives, the pointer is null and
    // the delete does nothing.
    juce::MessageManager::callAsync([doomed = juce::Component::SafePointer<juce::Component>(component)]
                                    { delete doomed.getComponent(); });
}
