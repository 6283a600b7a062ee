#pragma once
// Small components that show something and take no input: a label that measures its text,
// flat colour areas and bars, a badge, and thin borders.
#include "SxComponent.h"
#include "SxImageTypes.h"

class SxLabel : public juce::Label
{
public:
    SxLabel(const juce::String& name, const juce::String& text);

    // The width of the text in the label's font, plus the left border inset.
    virtual int getTextWidth();
};

// A component painted in one PackedColor (opaque white at first); setColour stores the four
// bytes unchanged.
class SxPackedColorComponent : public SxComponent
{
public:
    explicit SxPackedColorComponent(const juce::String& name = {});

    using juce::Component::setColour;
    virtual void setColour(PackedColor colour);

    PackedColor getPackedColour() const noexcept { return colour; }
    juce::Colour getDisplayColour() const;

private:
    PackedColor colour;
};

// Fills the whole component with its colour.
class SxColorComponent : public SxPackedColorComponent
{
public:
    using SxPackedColorComponent::SxPackedColorComponent;
    void paint(juce::Graphics& g) override;
};

// A bar 1 pixel wide at the left edge, full height.
class ScColorVerticalBar : public SxPackedColorComponent
{
public:
    using SxPackedColorComponent::SxPackedColorComponent;
    void paint(juce::Graphics& g) override;
};

// The notification badge: its colour, a red disc over the whole component and "13+".
class SxNotificationCircleComponent : public SxPackedColorComponent
{
public:
    using SxPackedColorComponent::SxPackedColorComponent;
    void paint(juce::Graphics& g) override;
};

// A plain swatch whose toolkit colour its owner sets directly.
class ColorComponent : public SxComponent
{
public:
    ColorComponent();
    void paint(juce::Graphics& g) override;

    juce::Colour colour;
};

// Two nested rectangle outlines, the outer one at the component's bounds.
void paintNestedBorder(juce::Graphics& g, juce::Rectangle<int> bounds, juce::Colour outer, juce::Colour inner,
                       int thickness);

// A black 1-pixel inner line and the border colour at the edge.
class SxBorderComponent : public SxComponent
{
public:
    explicit SxBorderComponent(juce::Colour borderColour);
    void paint(juce::Graphics& g) override;

private:
    juce::Colour borderColour;
};

// White at the edge, turquoise inside, 1 pixel each.
class WhiteTurquoiseBorderComponent : public SxComponent
{
public:
    void paint(juce::Graphics& g) override;
};

// The same, 2 pixels each.
class WhiteTurquoiseThickBorderComponent : public SxComponent
{
public:
    void paint(juce::Graphics& g) override;
};
