#pragma once
// Height fields for the paper shading tests and benchmark: planes that own their values.
#include <algorithm>
#include <cmath>
#include <vector>
#include "SxFloatPlane.h"

struct OwnedPlane
{
    std::vector<float> values;
    FloatPlane plane;

    OwnedPlane(int w, int h, float value = 0.0f) : values((size_t) w * (size_t) h, value), plane(values.data(), w, h) {}
};

// A round hill of the given height in the middle of a flat plane.
struct Hill : OwnedPlane
{
    Hill(int w, int h, float height) : OwnedPlane(w, h)
    {
        const float r = (float) std::min(w, h) / 4.0f;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const float d = std::hypot((float) x - (float) w / 2.0f, (float) y - (float) h / 2.0f) / r;
                values[(size_t) y * (size_t) w + (size_t) x] = d < 1.0f ? height * (1.0f - d * d) : 0.0f;
            }
    }
};

// Crumpled paper: a few broad folds, a fine ripple and a raised disc, heights 0 … about 70.
struct PaperRelief : OwnedPlane
{
    PaperRelief(int w, int h) : OwnedPlane(w, h)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const float u = (float) x / (float) w, v = (float) y / (float) h;
                const float folds = 0.5f + 0.25f * std::sin(u * 9.0f + v * 4.0f) + 0.2f * std::cos(v * 11.0f - u * 3.0f);
                const float ripple = 0.01f * std::sin((float) x * 0.35f) * std::sin((float) y * 0.3f);
                const float disc = std::hypot(u - 0.6f, v - 0.45f) < 0.18f ? 0.4f : 0.0f;
                values[(size_t) y * (size_t) w + (size_t) x] = 40.0f * std::max(0.0f, folds + ripple + disc);
            }
    }
};
