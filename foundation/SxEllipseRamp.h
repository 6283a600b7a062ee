#pragma once
#include <cmath>

// The ellipse's soft edge: 0 over the flat core (normalised distance up to the hardness),
// rising to 1 at the rim and staying 1 beyond it. A hardness of 1 leaves no ramp: the
// division then gives ±infinity, or NaN exactly on the rim, which counts as outside.
template <typename Float>
Float ellipseRamp(Float distance, Float hardness) noexcept
{
    const Float t = (distance - hardness) / (Float(1) - hardness);
    if (std::isnan(t))
        return Float(1);
    return t < Float(0) ? Float(0) : (t > Float(1) ? Float(1) : t);
}

// g = t²·(3 − 2t).
inline float smoothStep(float t) noexcept
{
    return t * t * (3.0f - 2.0f * t);
}
