/*
 * Keeps paths for the body, header and bottom band, and paints them in a fixed order: shadow,
 * body, band, header, outline. rebuildShapes derives the paths from the current size, so it runs
 * on construction, on each resize and when the rectangle form is switched. It ends in
 * renderShadow, which draws the shadow into an image that paint only has to copy.
 */
#include "SxRoundedComponent.h"

namespace
{
    // Wider than the shadow radius of 25, which leaves the blur room inside the component.
    constexpr int shadowMargin = 30;
    // Half of the 3-pixel outline, 1.5 pixels, falls outside the path and still fits in this
    // margin.
    constexpr int plainMargin = 2;
    constexpr int headerHeight = 25;
    constexpr float cornerSize = 10.0f;
    constexpr int shadowRadius = 25;
}

SxRoundedComponent::SxRoundedComponent(const juce::String& name, float v, bool withHeader, bool alternate,
                                       bool withShadow, bool withBottomBand)
    : SxComponent(name), value((int) v), header(withHeader), alternateCorners(alternate),
      bottomBand(withBottomBand), shadow(withShadow)
{
    rebuildShapes();
}

void SxRoundedComponent::setRectangle(bool shouldBeRectangle)
{
    rectangle = shouldBeRectangle;
    rebuildShapes();
}

void SxRoundedComponent::resized()
{
    rebuildShapes();
}

void SxRoundedComponent::rebuildShapes()
{
    repaint();
    shape.clear();
    headerShape.clear();
    bandShape.clear();

    // Without an arrow both of the toolkit's speech-bubble forms, plain or alternate corners,
    // are the same rounded rectangle.
    const auto area = getLocalBounds().reduced(shadow ? shadowMargin : plainMargin).toFloat();

    // With a shadow, a width or height of 60 or less leaves no area, and the shape stays empty.
    if (! area.isEmpty())
    {
        if (rectangle)
            shape.addRectangle(area);
        else
            shape.addRoundedRectangle(area, cornerSize);
    }

    const auto top = getLocalBounds().withHeight(headerHeight).toFloat();

    if (! top.isEmpty())
        headerShape.addRoundedRectangle(top, cornerSize);

    // At 400 by 300 the band starts at x 25, y 240 and is 350 wide and 30 high, so it ends at 270,
    // the lower edge of a shadowed body.
    bandShape.addRectangle(25.0f, (float) (getHeight() - 30 - bottomBandHeight), (float) (getWidth() - 50),
                           (float) bottomBandHeight);

    renderShadow();
}

void SxRoundedComponent::renderShadow()
{
    if (! shadow || shape.isEmpty())
        return;

    // Kept while the size stays; a resized backdrop gets a shadow of its new shape.
    if (shadowImage.isValid() && shadowImage.getBounds() == getLocalBounds())
        return;

    shadowImage = juce::Image(juce::Image::ARGB, getWidth(), getHeight(), true);
    juce::Graphics g(shadowImage);
    juce::DropShadow(juce::Colours::black, shadowRadius, {}).drawForPath(g, shape);
}

void SxRoundedComponent::paint(juce::Graphics& g)
{
    if (shadow && shadowImage.isValid())
        g.drawImage(shadowImage, getLocalBounds().toFloat());

    g.setColour(juce::Colour::greyLevel(0.21f));
    g.fillPath(shape);

    if (bottomBand)
    {
        // Ends the clip with this block; the outline drawn later would otherwise lose its outer
        // half.
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(shape);
        g.setColour(juce::Colour::greyLevel(0.24f));
        g.fillPath(bandShape);
    }

    if (header)
    {
        g.setColour(juce::Colour(77, 77, 77));
        g.fillPath(headerShape);
    }

    g.setColour(juce::Colours::white.withAlpha(0.8f));
    g.strokePath(shape, juce::PathStrokeType(outlineWidth));
}
