#pragma once
#include <cstdint>
#include "SxFractalNoise.h"

class SxSegment;

namespace juce
{
    class PropertySet;
    class String;
}

// How one paper crease is rendered. The line itself is the SxSegment at the same index of the
// owner's parallel segment list.
class SxCreaseData
{
public:
    SxCreaseData() noexcept;
    SxCreaseData(const SxCreaseData&) noexcept = default;
    SxCreaseData& operator=(const SxCreaseData&) noexcept = default;
    virtual ~SxCreaseData() = default;

    // A child plist of the eight stored fields under the key; the noise and the derived values
    // are the renderer's and are not stored.
    virtual void saveToPropertySet(juce::PropertySet& parent, const juce::String& key) const;
    // Reads the eight fields back (a missing one reads 0) and holds them to what the renderer
    // accepts; a key the set does not hold as a plist leaves the record unchanged.
    virtual void loadFromPropertySet(const juce::PropertySet& parent, const juce::String& key);

    // The line's length and the wayup sign; the noise reseeded (seed offset + 33 × mSeed),
    // its wavelength from mFrequency, seven octaves. The segment is already refreshed.
    void prepare(const SxSegment& segment, int seedOffset);
    // Extends the segment across the picture (0 … width − 1, 0 … height − 1), its ends
    // ordered so that the farther border lies on the non-positive side, prepares the record
    // for it, and returns the widest distance from the line of any pixel on that side within
    // the line's length.
    int32_t measureFoldWidth(SxSegment& segment, int width, int height);

    int32_t mCreaseType = 1; // 0 crease, 1 fold
    float mDepth = 0.5f;
    float mWidth = 0.25f;    // of the larger image side
    int32_t mWayup = 0;      // 0 down, 1 up
    float mFrequency = 50.0f;
    int32_t mSeed = 5;
    float mUneven = 0.25f;   // "Crinkle"
    float mBumps = 0.65f;
    FractalNoise noise;

    // Filled by the renderer when it prepares the crease.
    float mInverseLength = 0.0f;
    float mLength = 0.0f;
    float mWayupSign = 0.0f;
    float mNormalX = 0.0f, mNormalY = 0.0f;
    float mPointValues[4] {};
};
