#pragma once
#include <array>

// The unit vector towards a light given by its azimuth (turns, from +x towards +y) and its
// elevation (a fraction of a quarter turn, mixed between the lower and upper modifiers: 0 the
// horizon, 1 straight above); z points out of the paper. The canvas tools' light record and
// the relief brush's light both aim by it.
std::array<float, 3> lightDirectionVector(float azimuth, float elevation, float lowerModifier = 0.0f,
                                          float upperModifier = 1.0f) noexcept;
