#include "SxReliefLighting.h"
#include "SxRowBands.h"
#include <algorithm>
#include <cmath>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxLight.h"

namespace
{
// The light of the relief: azimuth shifted a quarter turn and both angles taken as fractions
// of a turn, the elevation of a quarter turn.
SxLight reliefLight(float azimuth, float elevation)
{
    SxLight light(0.0f, 0.0f, packed::make(255, 255, 255, 255));
    const double a = 2.0 * M_PI * ((azimuth - 90.0) / 360.0);
    const double e = M_PI / 2.0 * (elevation / 360.0);
    const double v[3] = { std::cos(a) * std::cos(e), std::sin(a) * std::cos(e), std::sin(e) };
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    light.direction = { (float) (v[0] / length), (float) (v[1] / length), (float) (v[2] / length) };
    return light;
}

std::array<float, 3> normalAt(const SxImageAlphaByte& map, int x, int y, float nz) noexcept
{
    const int ya = std::max(y - 1, 0), yb = std::min(y + 1, map.height - 1);
    const int right = map.width - x - 1;
    const int far = right > 2 ? 2 : (right == 2 ? 1 : 0);
    const int mid = right > 1 ? 1 : 0;
    const uint8_t* ra = map.getLinePointer(ya);
    const uint8_t* r = map.getLinePointer(y);
    const uint8_t* rb = map.getLinePointer(yb);

    const float gx = (float) ((ra[x] + r[x] + rb[x]) - (ra[x + far] + r[x + far] + rb[x + far]));
    const float gy = (float) ((ra[x] + ra[x + mid] + ra[x + far]) - (rb[x] + rb[x + mid] + rb[x + far]));
    const float length = std::sqrt(gx * gx + gy * gy + nz * nz);
    return { gx / length, gy / length, nz / length };
}
} // namespace

void shadeReliefPixel(uint8_t* pixel, const std::array<float, 3>& n, float strength, const SxLight& light,
                      float brightness, float highlight) noexcept
{
    const auto& l = light.direction;
    const float c = n[0] * l[0] + n[1] * l[1] + n[2] * l[2];
    const uint8_t k[3] = { packed::red(light.lightColor), packed::green(light.lightColor),
                           packed::blue(light.lightColor) };
    for (int i = 0; i < 3; ++i)
    {
        float v = (float) pixel[i + 1] + 255.0f * brightness;
        if (c > l[2])
        {
            const float d = c - l[2];
            v += (float) k[i] * d * strength;
            if (highlight > 0.0f)
                v += (float) ((double) k[i] * (16.0 * (double) d * d * highlight) * strength);
        }
        else
            v -= (float) k[i] * (l[2] - c) * strength;
        pixel[i + 1] = (uint8_t) std::clamp((int) v, 0, 255);
    }
}

void applyReliefLighting(SxImageRgbaBytes& image, const SxImageAlphaByte& heightMap, const SxImageAlphaByte* mask,
                         float heightMapScale, float azimuth, float elevation, float depth, float brightness,
                         float highlight, const SxRectF* area)
{
    if (image.isEmpty() || heightMap.data == nullptr)
        return;

    SxHeldImage<SxImageAlphaByte> tiled;
    if (heightMap.width != image.width || heightMap.height != image.height || heightMapScale != 1.0f)
    {
        tiled.reset(new SxImageAlphaByte(image.width, image.height));
        tileTextureIntoAlphaImage(*tiled, heightMap, heightMapScale, SxRectF(0.0f, 0.0f, 0.0f, 0.0f));
    }
    const SxImageAlphaByte& map = tiled != nullptr ? *tiled : heightMap;
    if (mask != nullptr && (mask->width != image.width || mask->height != image.height))
        mask = nullptr;

    SxRectF bounds = area != nullptr ? *area : SxRectF::ofImage(image.width, image.height);
    bounds.clipTo(SxRectF::ofImage(image.width, image.height));

    const float scaleTerm = ((float) std::max(image.width, image.height) / 1024.0f + 1.0f) * 0.5f * depth * 0.4f;
    const float nz = 2550.0f / std::max(scaleTerm, 0.001f);
    const SxLight light = reliefLight(azimuth, elevation);

    // Each pixel reads the height map only, so rows are independent.
    const int top = (int) bounds.top, left = (int) bounds.left;
    const int rows = (int) bounds.bottom - top + 1, right = (int) bounds.right;
    sx::forEachRowBandOf(rows, right - left + 1, [&](int first, int end) {
        for (int y = top + first; y < top + end; ++y)
        {
            uint8_t* row = image.getLinePointer(y);
            for (int x = left; x <= right; ++x)
            {
                const float strength = mask != nullptr ? 1.0f - (float) mask->getLinePointer(y)[x] / 255.0f : 1.0f;
                shadeReliefPixel(row + (size_t) x * 4, normalAt(map, x, y, nz), strength, light, brightness, highlight);
            }
        }
    });
}
