/*
 * Paints a scroll bar as a rounded thumb on the bar's background colour and derives its sizes from
 * the bar's own dimensions. SxScroller owns one instance and installs it on itself.
 */
#include "SxScroller.h"

void SxScrollerLookAndFeel::drawScrollbarButton(juce::Graphics&, juce::ScrollBar&, int, int, int, bool, bool, bool)
{
}

void SxScrollerLookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width,
                                          int height, bool isScrollbarVertical, int thumbStartPosition,
                                          int thumbSize, bool, bool)
{
    g.fillAll(bar.findColour(juce::ScrollBar::backgroundColourId));

    if (thumbSize <= 0)
        return;

    // The margin is 1 pixel, or 2 from 16 pixels of thickness up: a bar 12 thick gets a thumb 10
    // thick, one of 20 gets 16.
    const float indent = (juce::jmin(width, height) >= 16 ? 1.0f : 0.0f) + 1.0f;
    juce::Rectangle<float> thumb;

    if (isScrollbarVertical)
        thumb = { (float) x + indent, (float) thumbStartPosition + indent, (float) width - indent * 2.0f,
                  (float) thumbSize - indent * 2.0f };
    else
        thumb = { (float) thumbStartPosition + indent, (float) y + indent, (float) thumbSize - indent * 2.0f,
                  (float) height - indent * 2.0f };

    // The margins can use up a short thumb: a length of 2 less 1 at each end leaves nothing to
    // draw.
    if (thumb.isEmpty())
        return;

    // Measured across the bar, so half of it as corner radius gives the thumb round ends.
    const float thickness = isScrollbarVertical ? thumb.getWidth() : thumb.getHeight();
    juce::Path path;
    path.addRoundedRectangle(thumb, thickness * 0.5f);

    g.setColour(bar.findColour(juce::ScrollBar::thumbColourId));
    g.fillPath(path);

    // A faint shade on the far half of the thumb's thickness.
    const auto shadeStart = isScrollbarVertical ? juce::Point<float>(thumb.getX() + thickness * 0.6f, 0.0f)
                                                : juce::Point<float>(0.0f, thumb.getY() + thickness * 0.6f);
    const auto shadeEnd = isScrollbarVertical ? juce::Point<float>(thumb.getRight(), 0.0f)
                                              : juce::Point<float>(0.0f, thumb.getBottom());
    // On a thumb 10 pixels thick the fade runs from 6 to 10; the part before it takes the first
    // colour evenly.
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha((juce::uint8) 16), shadeStart,
                                           juce::Colours::transparentBlack, shadeEnd, false));
    g.fillPath(path);

    g.setColour(juce::Colours::black.withAlpha((juce::uint8) 76));
    g.strokePath(path, juce::PathStrokeType(0.4f));
}

int SxScrollerLookAndFeel::getMinimumScrollbarThumbSize(juce::ScrollBar& bar)
{
    // Keeps the thumb at least twice as long as the bar is thick, 24 for a bar of 12.
    return 2 * juce::jmin(bar.getWidth(), bar.getHeight());
}

int SxScrollerLookAndFeel::getDefaultScrollbarWidth()
{
    // A viewport that sets no thickness of its own therefore gives its bars no room.
    return 0;
}

int SxScrollerLookAndFeel::getScrollbarButtonSize(juce::ScrollBar& bar)
{
    return 2 + (bar.isVertical() ? bar.getWidth() : bar.getHeight());
}
