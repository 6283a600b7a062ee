/*
 * Paints a chevron and the button's text side by side at one common opacity, which the button's
 * state decides.
 */
#include "PresetGroupButton.h"

#include "PresetBarPictures.h"

PresetGroupButton::PresetGroupButton(const juce::String& name) : juce::Button(name), icon(presetbarpictures::groupChevron())
{
}

float PresetGroupButton::alphaFor(bool enabled, bool over, bool down)
{
    // The order of the tests is the precedence: a disabled button stays at 0.4 even while the
    // pointer is over it.
    if (!enabled)
        return 0.4f;
    if (down)
        return 0.5f;
    return over ? 0.75f : 1.0f;
}

void PresetGroupButton::paintButton(juce::Graphics& g, bool over, bool down)
{
    const float alpha = alphaFor(isEnabled(), over, down);
    g.setOpacity(alpha);
    g.drawImage(icon, juce::Rectangle<float>(0.0f, 0.0f, 41.0f, (float) getHeight()), juce::RectanglePlacement::centred);
    // setColour replaces the opacity set for the icon, so the text colour has to carry the alpha
    // itself.
    g.setColour(textColour.withMultipliedAlpha(alpha));
    g.setFont(textFont());
    // The text ends 4 pixels before the right edge: at width 200 it runs from 38 to 196.
    g.drawFittedText(getButtonText(), 38, 0, juce::jmax(getWidth() - 42, 0), getHeight(),
                     juce::Justification::centredLeft, 1, 0.8f);
}
