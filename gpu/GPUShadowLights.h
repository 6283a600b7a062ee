#pragma once
#include "SxImageTypes.h"
#include <algorithm>

// What the GPU shadow passes need of a shading model's lights: their shadow settings and the
// rule by which a relief's shadow is displaced. The canvas tools' shading implements it, so
// the GPU passes need nothing from the tools.
struct GPUShadowLight
{
    PackedColor shadowColor = 0; // A, R, G, B
    float shadowStrength = 0.0f;
    float shadowHeight = 0.0f;
    float shadowRadius = 0.0f;
};

class GPUShadowLights
{
public:
    virtual ~GPUShadowLights() = default;

    virtual int getShadowLightCount() const noexcept = 0;
    // The settings of the light at an index inside the list.
    virtual GPUShadowLight getShadowLight(int index) const noexcept = 0;
    // offset becomes the displacement of a shadow cast by a relief of the height under the light
    // at the index, less what offset held; an index without a light leaves it unchanged.
    virtual void getShadowOffset(float offset[2], float height, int lightIndex) const noexcept = 0;
};

// The light a single-light pass uses for an index: the last light for an index past the end
// or a negative one; −1 without lights.
inline int clampedShadowLightIndex(const GPUShadowLights& lights, int index) noexcept
{
    const int count = lights.getShadowLightCount();
    if (count <= 0)
        return -1;
    return index < 0 || index >= count ? count - 1 : index;
}
