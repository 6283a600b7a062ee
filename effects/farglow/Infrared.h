#pragma once
#include "NIR.h"

// "Extreme NIR": the near-infrared look pushed further. The colours are saturated twice
// instead of by the weights, the highlights blown out twice at full strength, and the
// contrast step always runs.
class Infrared : public NIR
{
public:
    Infrared();

    Layer* createInstance() const override { return new Infrared(); }
    juce::String getDisplayName() const override { return "Extreme NIR"; }
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;

protected:
    Chain chain() const override { return { true, true, true }; }
};
