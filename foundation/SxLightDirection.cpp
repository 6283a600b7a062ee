/*
 * Turns azimuth and elevation fractions into angles and those into a direction, worked in double
 * and narrowed to float on return.
 */
#include "SxLightDirection.h"
#include <cmath>

std::array<float, 3> lightDirectionVector(float azimuth, float elevation, float lowerModifier,
                                          float upperModifier) noexcept
{
    const double lower = lowerModifier, upper = upperModifier;
    // With the default modifiers an elevation of 0.5 gives 45 degrees, so z is about 0.707.
    const double e = (lower + (upper - lower) * elevation) * M_PI / 2.0;
    const double a = 2.0 * M_PI * azimuth;
    const double v[3] = { std::cos(a) * std::cos(e), std::sin(a) * std::cos(e), std::sin(e) };
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    const double k = length > 0.0 ? 1.0 / length : 0.0;
    return { (float) (v[0] * k), (float) (v[1] * k), (float) (v[2] * k) };
}
