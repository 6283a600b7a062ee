/*
 * Paints flat colour areas, a badge and double-line borders. The packed-colour components share a
 * base that stores the colour, repaints when it is set and converts it to a toolkit colour only
 * for drawing. The border components all draw through paintNestedBorder and differ just in their
 * colours and line thickness.
 */
#include "SxDisplayComponents.h"

#include "SxWidgetStyle.h"

namespace
{
    const juce::Colour borderTurquoise { 78, 191, 208 };
}

SxLabel::SxLabel(const juce::String& name, const juce::String& text) : juce::Label(name)
{
    setText(text, juce::dontSendNotification);
}

int SxLabel::getTextWidth()
{
    // The right inset is not counted: a text 80 pixels wide with a left inset of 5 gives 85.
    return getFont().getStringWidth(getText()) + getBorderSize().getLeft();
}

SxPackedColorComponent::SxPackedColorComponent(const juce::String& name)
    : SxComponent(name), colour(packed::make(255, 255, 255, 255))
{
}

void SxPackedColorComponent::setColour(PackedColor newColour)
{
    colour = newColour;
    repaint();
}

juce::Colour SxPackedColorComponent::getDisplayColour() const
{
    return sxstyle::toColour(colour);
}

void SxColorComponent::paint(juce::Graphics& g)
{
    g.fillAll(getDisplayColour());
}

void ScColorVerticalBar::paint(juce::Graphics& g)
{
    g.setColour(getDisplayColour());
    g.fillRect(0, 0, 1, getHeight());
}

void SxNotificationCircleComponent::paint(juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();

    g.fillAll(getDisplayColour());
    g.setColour(juce::Colours::red);
    g.fillEllipse(0.0f, 0.0f, w, h);

    // Fitted into 90 % of the area, then moved in by 5 % so it sits in the middle.
    const auto textArea = juce::Rectangle<float>(0.05f * w, 0.05f * h, 0.9f * w, 0.9f * h).toNearestInt();
    g.setColour(juce::Colours::white);
    g.setFont(26.0f);
    // Kept to one line, which may be squeezed to 65 % of its normal width before the text is
    // shortened.
    g.drawFittedText("13+", textArea, juce::Justification::centred, 1, 0.65f);
}

ColorComponent::ColorComponent() : colour(juce::Colours::transparentBlack) {}

// Assigning the public colour field does not repaint; the owner calls repaint() after a change.
void ColorComponent::paint(juce::Graphics& g)
{
    g.fillAll(colour);
}

void paintNestedBorder(juce::Graphics& g, juce::Rectangle<int> bounds, juce::Colour outer, juce::Colour inner,
                       int thickness)
{
    // Gives the caller its own drawing colour back on return.
    juce::Graphics::ScopedSaveState state(g);
    g.setColour(outer);
    g.drawRect(bounds, thickness);
    g.setColour(inner);
    // Begins where the outer line ends: with thickness 2, bounds of 100 x 40 put the inner outline
    // at (2, 2) with size 96 x 36.
    g.drawRect(bounds.reduced(thickness), thickness);
}

SxBorderComponent::SxBorderComponent(juce::Colour colour) : borderColour(colour) {}

void SxBorderComponent::paint(juce::Graphics& g)
{
    paintNestedBorder(g, getLocalBounds(), borderColour, juce::Colours::black, 1);
}

void WhiteTurquoiseBorderComponent::paint(juce::Graphics& g)
{
    paintNestedBorder(g, getLocalBounds(), juce::Colours::white, borderTurquoise, 1);
}

void WhiteTurquoiseThickBorderComponent::paint(juce::Graphics& g)
{
    paintNestedBorder(g, getLocalBounds(), juce::Colours::white, borderTurquoise, 2);
}
