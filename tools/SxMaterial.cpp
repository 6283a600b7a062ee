/*
 * Derives lighting constants from the material settings and samples its relief texture, with
 * helpers that read a height plane and shift a point by the height found there. setup runs first,
 * because a tiled sampleRelief divides by the scale it sets and the bulge needs the plane it
 * keeps.
 */
#include "SxMaterial.h"
#include <algorithm>
#include <cmath>
#include "SxImageAlphaByte.h"

void SxMaterial::setup(const FloatPlane* plane, bool plainReliefTexture) noexcept
{
    plainRelief = plainReliefTexture;
    // Sharpness falls as roughness rises: roughness 0 gives 9 and an exponent of 81, roughness 1
    // gives 2.5 and 6.25.
    const float sharpness = (1.0f - (roughness * 0.65f + 0.2f) + 0.1f) * 10.0f;
    specularExponent = sharpness * sharpness;
    specularGain = (1.0f - roughness * 0.75f) * 2.0f + 1.0f;
    heightPlane = plane;
    scale = plane != nullptr ? (float) std::max(plane->width, plane->height) / 1024.0f : 1.0f;
}

float SxMaterial::sampleRelief(float x, float y, float imageWidth, float imageHeight) const noexcept
{
    if (reliefTexture == nullptr || reliefTexture->isEmpty())
        return 0.0f;
    if (bulge != 0.0f && heightPlane != nullptr)
        bulgePoint(x, y, *heightPlane, bulge);

    const float tw = (float) reliefTexture->width, th = (float) reliefTexture->height;
    float u, v;
    if (reliefTiled)
    {
        u = std::fmod((x + reliefOffsetX) / reliefScale / scale, tw);
        v = std::fmod((y + reliefOffsetY) / reliefScale / scale, th);
    }
    else
    {
        u = tw / imageWidth * x;
        v = th / imageHeight * y;
    }
    // The last texel, not one past it: the bilinear read must stay inside the texture. The
    // comparisons also send NaN (a zero scale or image size) to 0.
    u = u > 0.0f ? std::min(u, tw - 1.0f) : 0.0f;
    v = v > 0.0f ? std::min(v, th - 1.0f) : 0.0f;
    const float texel = reliefTexture->getInterpolatedPixel(u, v, ResampleQuality::bilinear);
    const float f = plainRelief ? 1.0f : 1.35f;
    // With a texel of 255, depth 0.3 and the 1.35 factor this comes to about 0.31.
    return f * 0.03f * texel * reliefDepth * 0.1f;
}

float planeValueAt(const FloatPlane& plane, float x, float y) noexcept
{
    if (plane.values == nullptr || plane.width <= 0 || plane.height <= 0)
        return 0.0f;
    // Limiting to 1.0e9 before the cast keeps huge coordinates within int; NaN fails the
    // comparison and reads column 0.
    const int px = x > 0.0f ? std::min((int) std::min(x, 1.0e9f), plane.width - 1) : 0;
    const int py = y > 0.0f ? std::min((int) std::min(y, 1.0e9f), plane.height - 1) : 0;
    return plane.values[(size_t) py * (size_t) plane.width + (size_t) px];
}

void bulgePointAbout(float& x, float& y, float centreX, float centreY, const FloatPlane& plane, float amount) noexcept
{
    if (plane.values == nullptr || plane.width <= 0 || plane.height <= 0)
        return;
    const float w = (float) plane.width, h = (float) plane.height;
    const float push = planeValueAt(plane, x, y) * 2.75f * amount;
    // Both coordinates use the one push read at the old point. Width 200, centre 100, x 150 and
    // push 5.5 give 147.25.
    const float nx = x - (x - centreX) / (w / 2.0f) * push;
    const float ny = y - (y - centreY) / (h / 2.0f) * push;
    x = std::clamp(nx, 0.0f, w - 1.0f);
    y = std::clamp(ny, 0.0f, h - 1.0f);
}

void bulgePoint(float& x, float& y, const FloatPlane& plane, float amount) noexcept
{
    bulgePointAbout(x, y, (float) plane.width / 2.0f, (float) plane.height / 2.0f, plane, amount);
}
