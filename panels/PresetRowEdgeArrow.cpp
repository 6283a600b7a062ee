/*
 * Paints a band in the row's colour that fades out on its inner side, then a chevron on top whose
 * shade follows the mouse; pointsLeft mirrors both.
 */
#include "PresetRowEdgeArrow.h"

PresetRowEdgeArrow::PresetRowEdgeArrow(const juce::String& name, bool left, juce::Colour colour)
    : juce::Button(name), pointsLeft(left), rowColour(colour)
{
}

void PresetRowEdgeArrow::paintButton(juce::Graphics& g, bool over, bool down)
{
    const auto area = getLocalBounds().toFloat();
    const float outer = pointsLeft ? area.getX() : area.getRight();
    const float inner = pointsLeft ? area.getRight() : area.getX();
    // Solid where the chevron sits, fading towards the tabs.
    juce::ColourGradient fade(rowColour, outer, 0.0f, rowColour.withAlpha(0.0f), inner, 0.0f, false);
    // This stop keeps the band opaque over the outer 55 percent of its width: at 40 wide, 22 are
    // solid and 18 fade.
    fade.addColour(0.55, rowColour);
    g.setGradientFill(fade);
    g.fillRect(area);

    const float cx = pointsLeft ? area.getX() + 9.0f : area.getRight() - 9.0f;
    const float cy = area.getCentreY();
    // The sign turns the chevron: pointing left, the tip is at x 5 and the ends are at 13.
    const float reach = pointsLeft ? 4.0f : -4.0f;
    juce::Path chevron;
    chevron.startNewSubPath(cx + reach, cy - 7.0f);
    chevron.lineTo(cx - reach, cy);
    chevron.lineTo(cx + reach, cy + 7.0f);
    const auto ink = down ? juce::Colour(150, 150, 150) : over ? juce::Colours::white : juce::Colour(215, 215, 215);
    g.setColour(ink);
    g.strokePath(chevron, juce::PathStrokeType(2.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
