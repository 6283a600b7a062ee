#pragma once
#include <cstdint>
#include <juce_core/juce_core.h>

class SxPropertySet;

// What an automatic selection was made of; it travels with the mask to the effect. Only
// mode, useCanny, invert and sourceStamp describe the selection itself; the other fields
// are kept and handed on for the effect.
struct SelectMaskParams
{
    enum Mode : int32_t
    {
        none = 0,
        randomSelection = 1,
        saliencySelection = 2
    };

    int32_t mode = none;
    bool useCanny = true;    // edges rather than focus
    bool invert = false;
    int32_t baseThreshold = 130;
    int32_t bandCount = 3;
    int32_t bandSpread = 25;
    int32_t intersect = 0;
    uint32_t sourceStamp = 0; // sourceFingerprint of the image it was made on; 0 for none
    int32_t regionalRole = 0;     // 0 … 7
    float regionalBudget = 1.0f;  // 0 … 1

    void reset();
    // Ten keys, each the prefix followed by "Mode", "UseCanny", "Invert", "BaseThreshold",
    // "BandCount", "BandSpread", "Intersect", "SourceStamp", "RegionalRole", "RegionalBudget".
    void saveToPropertySet(SxPropertySet& set, const juce::String& prefix) const;
    // The reset values, then, only when prefix + "Mode" is present, the stored ones.
    void loadFromPropertySet(const SxPropertySet& set, const juce::String& prefix);
};
