#pragma once
#include <cmath>

// Weight of cubic convolution with the parameter −0.5, for the bicubic samplers: 1.5a³ − 2.5a² + 1
// below 1 and −0.5a³ + 2.5a² − 4a + 2 beyond (the arguments used never exceed 2).
inline float cubicKernel(float t) noexcept
{
    const float a = std::abs(t);
    if (a < 1.0f)
        return 1.5f * a * a * a - 2.5f * a * a + 1.0f;
    return -0.5f * a * a * a + 2.5f * a * a - 4.0f * a + 2.0f;
}
