#pragma once
#include <array>
#include "SxImageTypes.h"

namespace juce
{
    class String;
}
class SxPropertySet;

// One directional light and the shadow it casts. Azimuth is in turns, measured from +x (right)
// towards +y (down); elevation is a fraction of a quarter turn (0 horizon, 1 straight above),
// mapped through the two modifiers before use.
class SxLight
{
public:
    SxLight(float azimuth, float elevation, PackedColor lightColor);
    virtual ~SxLight() = default;

    // A child plist of the nineteen stored fields under the key.
    virtual void saveToPropertySet(SxPropertySet& parent, const juce::String& key) const;
    // Restores the fields stored under the key (missing ones read 0, the upper modifier 1) and
    // recomputes direction; a key the set does not hold leaves the light unchanged.
    virtual void loadFromPropertySet(const SxPropertySet& parent, const juce::String& key);

    // Unit vector towards the light; z points out of the paper.
    std::array<float, 3> getLightDirection() const noexcept;

    int32_t lightType = 0; // 0 directional, 1 glow spot
    struct
    {
        float azimuth = 0.0f, elevation = 0.0f;
    } lightDirection;
    PackedColor lightColor = 0;
    float lightStrength = 0.5f;
    PackedColor shadowColor = packed::make(255, 0, 0, 0);
    float shadowStrength = 0.6f;
    float shadowHeight = 10.0f;
    float shadowRadius = 10.0f;
    float featherDistance = 0.375f;
    // Cached getLightDirection() as of construction or loading.
    std::array<float, 3> direction {};
    // A', R', G', B' as the shading prepares them; copied with the light, never stored.
    std::array<float, 4> preparedColour {};
    bool selected = false;
    float lightElevationLowerModifier = 0.0f;
    float lightElevationUpperModifier = 1.0f;
};

// The stored form the lights and the shading share: a colour as four byte values under
// prefix + ".red", ".green", ".blue", ".alpha" (read back truncated and held to a byte), and a
// child set kept as a plist in its parent under a key.
namespace storedLight
{
    void saveColour(SxPropertySet& set, const juce::String& prefix, PackedColor colour);
    PackedColor loadColour(const SxPropertySet& set, const juce::String& prefix);
    void storeChild(SxPropertySet& parent, const juce::String& key, const SxPropertySet& child);
    // False, leaving child as it is, when the parent holds no plist under the key.
    bool readChild(const SxPropertySet& parent, const juce::String& key, SxPropertySet& child);
}

// The first light of a new light list: from the upper left at 45°, half-transparent white, selected.
SxLight makeStandardLight();
