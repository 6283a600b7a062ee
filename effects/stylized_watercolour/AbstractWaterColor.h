#pragma once
#include "StylizedWatercolor.h"

// The "Abstract" style: the stylized watercolour with dabs that carry the photo's saturated
// colours, painted over the area twice, without the hue turn.
class AbstractWaterColor : public StylizedWatercolor
{
public:
    AbstractWaterColor() = default;

    Layer* createInstance() const override { return new AbstractWaterColor(); }
    juce::String getDisplayName() const override { return "Abstract"; }
    juce::String getPresetFolderName() const override { return "Abstract Watercolor"; }
    void renderEffect(RenderRequest& renderRequest) override;

protected:
    SxLabelSlider* makeColourShiftRow() override;
};
