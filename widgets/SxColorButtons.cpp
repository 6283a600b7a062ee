/*
 * Paints two kinds of colour swatch and supplies the checkerboard, veil and frame routines they
 * are drawn with. Both buttons paint in layers, fill first and frame last, because each layer
 * covers what lies beneath it. SxColorButton shows touch by recomputing its fill, while
 * SxTransparencyColorButton lays a translucent veil over its checkerboard.
 */
#include "SxColorButtons.h"

void paintCheckerboard(juce::Graphics& g, juce::Rectangle<int> area, int squareWidth, int squareHeight)
{
    g.setColour(juce::Colours::white);
    g.fillRect(area);
    g.setColour(juce::Colours::black);

    // A size of 0, as half of a 1-pixel button gives, would keep the loops below from advancing.
    const int w = juce::jmax(1, squareWidth), h = juce::jmax(1, squareHeight);

    for (int y = area.getY(), row = 0; y < area.getBottom(); y += h, ++row)
        for (int x = area.getX() + (row % 2) * w; x < area.getRight(); x += 2 * w)
            g.fillRect(x, y, w, h);
}

void paintPressVeil(juce::Graphics& g, juce::Rectangle<int> area, bool isMouseOver, bool isButtonDown)
{
    // Pressed is tested first, since a pressed button is normally hovered as well.
    if (isButtonDown)
        g.setColour(juce::Colour::fromFloatRGBA(0.2f, 0.2f, 0.2f, 0.35f));
    else if (isMouseOver)
        g.setColour(juce::Colours::white.withAlpha(0.35f));
    else
        return;

    g.fillRect(area);
}

void paintSwatchFrame(juce::Graphics& g, juce::Rectangle<int> area, juce::Colour outer)
{
    g.setColour(juce::Colours::black);
    g.drawRect(area.reduced(1), 1);
    g.setColour(outer);
    g.drawRect(area, 1);
}

SxColorButton::SxColorButton(const juce::String& name, juce::Colour fill, juce::Colour border, bool isFramed)
    : juce::Button(name), colour(fill), borderColour(border), framed(isFramed)
{
}

// For channels 0 to 255 the result stays within 90 to 215, so it fits a juce::uint8. Hovering
// turns 135 into 95; pressing takes it to 45, which is lifted back to 135. A channel no greater
// than the step is only lifted: 30 becomes 120.
int SxColorButton::shiftedChannel(int channel, bool pressed)
{
    const int darken = pressed ? 90 : 40;
    const int darker = channel > darken ? channel - darken : channel;
    return darker < 90 ? darker + 90 : darker;
}

void SxColorButton::paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const auto area = getLocalBounds();

    if (! isMouseOver && ! isButtonDown)
    {
        g.fillAll(colour);

        if (framed && borderColour.getAlpha() != 0)
        {
            if (borderColour == juce::Colours::black)
            {
                g.setColour(juce::Colours::black);
                g.drawRect(area, 1);
            }
            else
            {
                paintSwatchFrame(g, area, juce::Colours::white);
            }
        }
        return;
    }

    // A swatch without a border colour is a placeholder: it shows nothing while touched.
    if (borderColour.getAlpha() == 0)
        return;

    const auto shift = [isButtonDown](juce::uint8 channel) { return (juce::uint8) shiftedChannel(channel, isButtonDown); };
    // A fully transparent colour gets alpha 40, so that touching the swatch still shows a tint.
    const auto alpha = colour.getAlpha() == 0 ? (juce::uint8) 40 : colour.getAlpha();
    g.fillAll(juce::Colour(shift(colour.getRed()), shift(colour.getGreen()), shift(colour.getBlue()), alpha));

    if (framed)
        paintSwatchFrame(g, area, juce::Colours::white);
}

SxTransparencyColorButton::SxTransparencyColorButton(const juce::String& name) : juce::Button(name) {}

void SxTransparencyColorButton::setSelected(bool shouldBeSelected)
{
    selected = shouldBeSelected;
    repaint();
}

void SxTransparencyColorButton::paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const auto area = getLocalBounds();
    // Half the size per square gives two by two squares on an even-sized button.
    paintCheckerboard(g, area, getWidth() / 2, getHeight() / 2);
    paintPressVeil(g, area, isMouseOver, isButtonDown);
    paintSwatchFrame(g, area, juce::Colours::white);
}
