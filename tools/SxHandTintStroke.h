#pragma once
#include "colour/strokes/SxStroke.h"

#include <vector>

// A hand-tint stroke: a stroke that also remembers the colours of the colour-selection mask it
// is limited to, with their tolerance, and the brush diameter at each point, since the brush
// size may change in the middle of a stroke. It scales with the picture for full-size renders
// and saves itself as a nested set under one key.
class SxHandTintStroke : public SxStroke
{
public:
    // A stored set names at most this many mask colours.
    static constexpr int maxMaskColors = 256;
    // As the stroke replay draws it: a larger tip would take gigabytes.
    static constexpr float largestDiameter = 8192.0f;

    SxHandTintStroke() = default;
    SxHandTintStroke(const SxHandTintStroke&) = default;
    SxHandTintStroke& operator=(const SxHandTintStroke&) = default;
    ~SxHandTintStroke() override = default;

    // Stretches the points per axis; the diameter and each point's diameter follow the width.
    float remapCoordinates(const PathPoint& newSize, const PathPoint& oldSize) override;
    void saveToPropertySet(SxPropertySet& set, const juce::String& key) const override;
    // Leaves the stroke as it is when the key holds no nested set.
    void loadFromPropertySet(const SxPropertySet& set, const juce::String& key) override;

    void rescale(const PathPoint& newSize, const PathPoint& oldSize) { remapCoordinates(newSize, oldSize); }
    void save(SxPropertySet& set, const juce::String& key) const { saveToPropertySet(set, key); }
    void load(const SxPropertySet& set, const juce::String& key) { loadFromPropertySet(set, key); }

    // The "brushDiameterList" text: int32 n and n float32 in a zero-padded block of 8n + 4 bytes.
    static juce::String encodeDiameters(const std::vector<float>& diameters);
    // At most maxCount values (none for n ≤ 0); values past the block's end read as 0.
    static std::vector<float> decodeDiameters(const juce::String& text, size_t maxCount);

    std::vector<PackedColor> colorMaskColors;
    float hueVariance = 0.0f;
    std::vector<float> brushDiameters;
};
