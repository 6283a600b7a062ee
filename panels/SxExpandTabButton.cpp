/*
 * Paints a tab-shaped button whose fill darkens on hover and press, with a chevron that follows
 * pointsUp. Click handling stays with juce::Button and its listeners.
 */
#include "SxExpandTabButton.h"

namespace
{
// Each channel times 1 / (1 + amount).
juce::Colour darkened(juce::Colour colour, float amount)
{
    // With amount 0.15 the tab's channel value 232 becomes 232 / 1.15, rounded to 202; alpha is
    // kept.
    const float f = 1.0f / (1.0f + amount);
    return juce::Colour::fromRGBA((juce::uint8) juce::roundToInt(colour.getRed() * f),
                                  (juce::uint8) juce::roundToInt(colour.getGreen() * f),
                                  (juce::uint8) juce::roundToInt(colour.getBlue() * f), colour.getAlpha());
}
} // namespace

SxExpandTabButton::SxExpandTabButton(const juce::String& name) : juce::Button(name)
{
}

void SxExpandTabButton::paintButton(juce::Graphics& g, bool over, bool down)
{
    // Six pixels taller than the button, so only the two top corners show rounded.
    const auto area = getLocalBounds().toFloat().withHeight((float) getHeight() + 6.0f);
    juce::Path tab;
    tab.addRoundedRectangle(area.getX(), area.getY(), area.getWidth(), area.getHeight(), 6.0f, 6.0f, true, true, false,
                            false);
    const juce::Colour fill(0xffe8e8e8);
    // Press is tested before hover, as a pressed button usually has the mouse over it too.
    g.setColour(down ? darkened(fill, 0.15f) : over ? darkened(fill, 0.07f) : fill);
    g.fillPath(tab);

    const float cx = (float) getWidth() / 2.0f, cy = (float) getHeight() / 2.0f + 1.0f;
    // The sign flips the chevron: at -3 the ends lie at cy + 3 and the tip at cy - 3, so it points
    // up.
    const float d = pointsUp ? -3.0f : 3.0f;
    juce::Path chevron;
    chevron.startNewSubPath(cx - 6.0f, cy - d);
    chevron.lineTo(cx, cy + d);
    chevron.lineTo(cx + 6.0f, cy - d);
    g.setColour(juce::Colour(isEnabled() ? 0xff4a4a4a : 0xffa0a0a0));
    g.strokePath(chevron, juce::PathStrokeType(2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
