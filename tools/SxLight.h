#pragma once
#include <array>
#include "SxImageTypes.h"

// One directional light and the shadow it casts. Azimuth is in turns, measured from +x (right)
// towards +y (down); elevation is a fraction of a quarter turn (0 horizon, 1 straight above),
// mapped through the two modifiers before use.
class SxLight
{
public:
    SxLight(float azimuth, float elevation, PackedColor lightColor);
    virtual ~SxLight() = default;

    // Unit vector towards the light; z points out of the paper.
    std::array<float, 3> getLightDirection() const noexcept;

    int32_t lightType = 0;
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
    // Cached getLightDirection() as of construction.
    std::array<float, 3> direction {};
    bool selected = false;
    float lightElevationLowerModifier = 0.0f;
    float lightElevationUpperModifier = 1.0f;
};
