#pragma once
#include "SxComponent.h"

// The rounded dark backdrop of dialogs and the about box, with an optional header, bottom
// band and drop shadow.
class SxRoundedComponent : public SxComponent
{
public:
    SxRoundedComponent(const juce::String& name, float value, bool header, bool alternateCorners, bool shadow,
                       bool bottomBand);

    // Rebuilds the paths (and the shadow) for the current size.
    virtual void rebuildShapes();

    // A plain rectangle instead of the rounded shape.
    void setRectangle(bool shouldBeRectangle);

    void resized() override;
    void paint(juce::Graphics& g) override;

    const juce::Path& getShape() const noexcept { return shape; }
    const juce::Image& getShadowImage() const noexcept { return shadowImage; }

private:
    void renderShadow();

    int value;
    bool header, alternateCorners, bottomBand, shadow;
    bool rectangle = false;
    int bottomBandHeight = 30;
    float outlineWidth = 3.0f;
    juce::Path shape, headerShape, bandShape;
    juce::Image shadowImage;
};
