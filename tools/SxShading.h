#pragma once
#include <vector>
#include "SxLight.h"

// The shading model's lights, as far as shadow casting reads them.
class SxShading
{
public:
    std::vector<SxLight> lights;

    // offset becomes (cos a · t · height − offset.x, sin a · t · height − offset.y) for the light
    // at the index: the displacement of a shadow of that height along the light's azimuth a,
    // longer (t, at most 10) the lower the light stands. An index without a light leaves the
    // offset unchanged.
    void getShadowOffset(float offset[2], float height, int lightIndex) const noexcept;
};
