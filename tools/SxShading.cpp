#include "SxShading.h"
#include <algorithm>
#include <cmath>

void SxShading::getShadowOffset(float offset[2], float height, int lightIndex) const noexcept
{
    if (lightIndex < 0 || (size_t) lightIndex >= lights.size())
        return;

    const SxLight& light = lights[(size_t) lightIndex];
    // Lights nearer the horizon than this would throw shadows without end.
    const float lower = std::max(light.lightElevationLowerModifier, 0.35f);
    const float fraction = lower + (light.lightElevationUpperModifier - lower) * light.lightDirection.elevation;
    const float t = std::min(std::tan((1.0f - fraction) * 3.141592f / 2.0f), 10.0f);
    const float a = light.lightDirection.azimuth * 2.0f * 3.141592f;
    offset[0] = std::cos(a) * t * height - offset[0];
    offset[1] = std::sin(a) * t * height - offset[1];
}
