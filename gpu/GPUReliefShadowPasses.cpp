/*
 * Draws the shadow coverage of a height plane tile by tile on the GPU, then blends the shadow
 * colour into the target on the CPU. Each entry point sets up a shadow filter for a light, works
 * out how far the shadow and its blur can reach, and passes that to castShadow as the tile
 * overlap. A null image from castShadow means failure, and it is checked before the target is
 * touched. Paper shadows are stretched to the target and laid over it, while drop shadows go
 * beneath it and need a plane of its size.
 */
#include "GPUReliefShadowPasses.h"
#include "GPUGaussianBlurPlan.h"
#include "GPUImageGaussianBlur.h"
#include "GPUImageShadowFilters.h"
#include "GPUShadowLights.h"
#include "GPUTiledPassRunner.h"
#include "GPUToneAndResizePasses.h"
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    constexpr int blurPassCount = 2;
    // The coverage m lies in byte 1 (red) of the shadow image.
    constexpr int coverageByte = 1;
    // The dual-depth shadow is not blurred: a few pixels of slack beyond its march.
    constexpr int dualDepthSlack = 5;

    bool hasValues(const FloatPlane& plane) noexcept
    {
        return plane.values != nullptr && plane.width > 0 && plane.height > 0;
    }

    // The larger axis decides, rounded up with one pixel to spare: dx 3.2 and dy -7.5 give 8 + 1 =
    // 9. A reach that is not finite gives 0 instead of going through the cast to int.
    int displacementReach(float dx, float dy) noexcept
    {
        const float reach = std::max(std::fabs(dx), std::fabs(dy));
        return std::isfinite(reach) ? (int) std::ceil(reach) + 1 : 0;
    }

    int blurReach(float sigma) { return reachOf(planGaussianBlur(sigma, blurPassCount)); }

    // Runs the shadow filter (and the blur behind it, when there is one) over a zeroed image of
    // the plane's size, tile by tile; every tile reads the part of the depth bytes under it.
    SxHeldImage<SxImageRgbaBytes> castShadow(GPUImageShadowFilter& filter, GPUImageGaussianBlur* blur, int width,
                                             int height, int overlap, int tileLimit)
    {
        SxHeldImage<SxImageRgbaBytes> shadow(new SxImageRgbaBytes(width, height));
        shadow->clear();
        // The chain ends at the blur when there is one, otherwise at the shadow filter itself.
        GPUImageOutput& last = blur != nullptr ? (GPUImageOutput&) *blur : (GPUImageOutput&) filter;
        if (blur != nullptr)
            filter.addTarget(blur);
        const bool drawn = runFilterChainInTiles(*shadow, filter, last, (float) overlap, tileLimit,
                                                 [&filter](const GPUTile& tile) { filter.setDepthRegion(tile.outer); });
        // Cleanup happens whether or not the tiles were drawn; a failed run then returns null.
        filter.cleanup();
        if (blur != nullptr)
            blur->cleanup();
        if (! drawn)
            shadow.reset();
        return shadow;
    }

    // Resizes the shadow in place and leaves the target alone. After true both images have the
    // same size, which forEachPixelPair relies on, as it walks the shadow by the target's width
    // and height.
    bool fitTo(SxHeldImage<SxImageRgbaBytes>& shadow, const SxImageRgbaBytes& target)
    {
        if (shadow->width == target.width && shadow->height == target.height)
            return true;
        return gpuResizeImage(*shadow, (float) target.width, (float) target.height, 1);
    }

    // Calls body(target pixel, shadow pixel) over all rows in bands.
    template <typename Body>
    void forEachPixelPair(SxImageRgbaBytes& target, const SxImageRgbaBytes& shadow, Body body)
    {
        sx::forEachRowBandOf(target.height, target.width, [&](int begin, int end) {
            for (int y = begin; y < end; ++y)
            {
                uint8_t* t = target.getLinePointer(y);
                const uint8_t* s = shadow.getLinePointer(y);
                for (int x = 0; x < target.width; ++x, t += 4, s += 4)
                    body(t, s);
            }
        });
    }

    void compositePaperShadow(SxImageRgbaBytes& target, const SxImageRgbaBytes& shadow, const GPUShadowLight& light)
    {
        const int w = shadowOpacityOf(light.shadowStrength);
        forEachPixelPair(target, shadow, [&](uint8_t* t, const uint8_t* s) {
            compositeShadowColourOver(t, light.shadowColor, s[coverageByte], w);
        });
    }

    // The plane with the relief raised under the target's opaque pixels and sunk to the lowest
    // height under its transparent ones.
    std::vector<float> raisedHeights(const FloatPlane& plane, const SxImageRgbaBytes& target, float raise, float minimum)
    {
        std::vector<float> raised((size_t) plane.width * (size_t) plane.height);
        sx::forEachRowBandOf(plane.height, plane.width, [&](int begin, int end) {
            for (int y = begin; y < end; ++y)
            {
                const float* h = plane.values + (size_t) y * (size_t) plane.width;
                float* out = raised.data() + (size_t) y * (size_t) plane.width;
                const uint8_t* p = target.getLinePointer(y);
                for (int x = 0; x < plane.width; ++x)
                {
                    // o is the pixel's opacity from its alpha byte. With raise 3.5, height 10 and
                    // minimum 2, an opaque pixel gives 13.5, a transparent one 2, and alpha 51 (o
                    // = 0.2) gives 0.7 + 2 + 1.6 = 4.3. The target is read at the plane's
                    // coordinates, so both must have the same size.
                    const float o = (float) p[(size_t) x * 4] / 255.0f;
                    out[x] = o * raise + (o * h[x] + (1.0f - o) * minimum);
                }
            }
        });
        return raised;
    }
}

int shadowOpacityOf(float strength) noexcept
{
    const float v = strength * 255.0f;
    // Written as a negation so that NaN also gives 0. Large values are caught before the cast; 0.5
    // gives 127.5 and so 127.
    if (! (v > 0.0f))
        return 0;
    return v >= 255.0f ? 255 : (int) v;
}

void compositeShadowColourOver(uint8_t* pixel, PackedColor shadowColour, int coverage, int opacity) noexcept
{
    // Truncated: coverage 128 at opacity 127 gives 63.7 and so 63. Only 255 for both reaches the
    // opaque case below.
    const int c = (int) ((float) coverage / 255.0f * (float) opacity);
    if (c <= 0)
        return;
    const uint8_t shadow[3] = { packed::red(shadowColour), packed::green(shadowColour), packed::blue(shadowColour) };
    if (c >= 255)
    {
        pixel[0] = 255;
        std::copy(shadow, shadow + 3, pixel + 1);
        return;
    }
    // d is the pixel's own alpha weighted by 255 - c and divided by 255, rounded, in integer
    // steps. For c = 63 over an opaque pixel d is 192 and the new alpha 255; a red of 200 under a
    // shadow red of 0 becomes 200 · 192 / 255, cut to 150. As c is at least 1 here, the division
    // by c + d is never by zero.
    const int t = (255 - c) * pixel[0] + 128;
    const int d = (t + (t >> 8)) >> 8;
    const float k = (float) (1.0 / (double) (c + d));
    pixel[0] = (uint8_t) (c + d);
    for (int i = 0; i < 3; ++i)
        pixel[i + 1] = (uint8_t) std::min(255, (int) ((float) (pixel[i + 1] * d + shadow[i] * c) * k));
}

void putPixelOver(uint8_t* bottom, const uint8_t* top) noexcept
{
    const int b = top[0];
    if (b == 0)
        return;
    if (b == 255)
    {
        std::copy(top, top + 4, bottom);
        return;
    }
    // Colours are not premultiplied, so each side is weighted by its alpha and the sum divided by
    // the new alpha. e is what the top leaves of the bottom's alpha: a top of 128 over an opaque
    // bottom gives e = 127, together 255. With b between 1 and 254 the divisor cannot be zero.
    const int t = (255 - b) * bottom[0];
    const int e = (((t + 128) >> 8) + t + 128) >> 8;
    const float k = (float) (1.0 / (double) (b + e));
    for (int i = 1; i < 4; ++i)
        bottom[i] = (uint8_t) std::min(255, (int) ((float) (e * bottom[i] + b * top[i]) * k));
    bottom[0] = (uint8_t) (b + e);
}

void putShadowColourBeneath(uint8_t* pixel, PackedColor shadowColour, int coverage, int opacity) noexcept
{
    // Rounds where compositeShadowColourOver truncates: coverage 200 at opacity 127 is 99.6, which
    // gives 100 here and 99 there.
    const int t = coverage * opacity + 128;
    const int g = (t + t / 256) >> 8;
    uint8_t beneath[4] = { (uint8_t) g, packed::red(shadowColour), packed::green(shadowColour),
                           packed::blue(shadowColour) };
    const uint8_t top[4] = { pixel[0], pixel[1], pixel[2], pixel[3] };
    // An opaque pixel comes back unchanged, and a fully transparent one takes the shadow colour
    // with alpha g.
    putPixelOver(beneath, top);
    std::copy(beneath, beneath + 4, pixel);
}

bool gpuRenderShadowPaper(SxImageRgbaBytes& target, const FloatPlane& plane, const GPUShadowLights& shading,
                          int lightIndex, float depthScale, int tileLimit)
{
    const ContextHold context;
    const int index = clampedShadowLightIndex(shading, lightIndex);
    if (! context || target.isEmpty() || ! hasValues(plane) || index < 0 || ! std::isfinite(depthScale))
        return false;
    const GPUShadowLight light = shading.getShadowLight(index);
    // Sizes follow the plane, not the target, because the shadow is drawn at the plane's size and
    // stretched afterwards. A plane 2048 wide gives scale 2, so a shadow radius of 8 gives sigma 8
    // · 0.25 · 2 = 4.
    const float scale = (float) std::max(plane.width, plane.height) / 1024.0f;
    GPUImageRenderShadowPaper filter;
    filter.checkCachedSource = true;
    filter.useProgramCache = true;
    filter.setUpShadow(plane, shading, index, depthScale);
    const float sigma = light.shadowRadius * 0.25f * scale;
    GPUImageGaussianBlur blur;
    blur.setBlurSigma(sigma, blurPassCount, false);
    // The two reaches add up because the blur spreads a shadow that is already displaced.
    const int overlap = displacementReach(filter.getShadowDisplaceX(), filter.getShadowDisplaceY()) + blurReach(sigma);
    auto shadow = castShadow(filter, &blur, plane.width, plane.height, overlap, tileLimit);
    if (shadow == nullptr || ! fitTo(shadow, target))
        return false;
    compositePaperShadow(target, *shadow, light);
    return true;
}

bool gpuRenderShadowPaperDualDepth(SxImageRgbaBytes& target, const FloatPlane& first, const FloatPlane& second,
                                   const GPUShadowLights& shading, int lightIndex, float depthScale, int tileLimit)
{
    const ContextHold context;
    const int index = clampedShadowLightIndex(shading, lightIndex);
    if (! context || target.isEmpty() || ! hasValues(first) || ! hasValues(second) || second.width != first.width
        || second.height != first.height || index < 0 || ! std::isfinite(depthScale))
        return false;
    const float scale = (float) std::max(first.width, first.height) / 1024.0f;
    GPUImageRenderShadowPaperDualDepth filter;
    filter.checkCachedSource = true;
    filter.setUpShadow(first, second, shading, index, depthScale, scale);
    // The march reaches its length times the displacement of one step.
    const float length = (float) filter.getMarchLength();
    // A march of 24 steps of 0.5 pixels reaches 12, so the overlap is 13 + 5 = 18.
    const int overlap = displacementReach(filter.getShadowDisplaceX() * length, filter.getShadowDisplaceY() * length)
                        + dualDepthSlack;
    auto shadow = castShadow(filter, nullptr, first.width, first.height, overlap, tileLimit);
    if (shadow == nullptr || ! fitTo(shadow, target))
        return false;
    compositePaperShadow(target, *shadow, shading.getShadowLight(index));
    return true;
}

bool gpuDropShadows(SxImageRgbaBytes& target, const FloatPlane& plane, const GPUShadowLights& shading, float depthScale,
                    float documentScale, int tileLimit)
{
    const ContextHold context;
    const int count = shading.getShadowLightCount();
    if (! context || target.isEmpty() || ! hasValues(plane) || plane.width != target.width
        || plane.height != target.height || count <= 0 || ! std::isfinite(depthScale) || ! std::isfinite(documentScale))
        return false;
    // With several lights the shadows collect beneath one another first, the target goes on top.
    SxHeldImage<SxImageRgbaBytes> layered;
    // The shadows must not go into the target while lights remain: raisedHeights reads the
    // target's alpha for each light, and an earlier shadow there would be raised as if it were
    // part of the picture. A single light has its heights computed before the target is written,
    // so it needs no extra image.
    if (count > 1)
    {
        layered.reset(new SxImageRgbaBytes(target.width, target.height));
        layered->clear();
    }
    SxImageRgbaBytes& layer = layered != nullptr ? *layered : target;
    const float minimum = findFloatRange(plane).minimum;
    for (int u = 0; u < count; ++u)
    {
        const GPUShadowLight light = shading.getShadowLight(u);
        // A shadow height of 15 raises the relief by 3.5, one of 6 by 1.4.
        auto heights = raisedHeights(plane, target, light.shadowHeight / 15.0f * 3.5f, minimum);
        // Built on the storage of heights, which therefore has to live until the shadow is cast.
        const FloatPlane raised(heights.data(), plane.width, plane.height);
        GPUImageDropShadow filter;
        filter.checkCachedSource = true;
        filter.useProgramCache = true;
        filter.setUpShadow(raised, shading, u, depthScale);
        // The constant 3 keeps some blur even at radius 0; radius 10 at document scale 2 gives
        // (8.5 + 3) · 2 = 23. The scale comes from the caller here, not from the plane.
        const float sigma = (float) (((double) light.shadowRadius * 0.85 + 3.0) * (double) documentScale);
        GPUImageGaussianBlur blur;
        blur.setBlurSigma(sigma, blurPassCount, false);
        const int overlap = displacementReach(filter.getShadowDisplaceX(), filter.getShadowDisplaceY()) + blurReach(sigma);
        const auto shadow = castShadow(filter, &blur, plane.width, plane.height, overlap, tileLimit);
        if (shadow == nullptr)
            return false; // the target is only written below, or once every shadow is cast
        const int w = shadowOpacityOf(light.shadowStrength);
        forEachPixelPair(layer, *shadow, [&](uint8_t* p, const uint8_t* s) {
            putShadowColourBeneath(p, light.shadowColor, s[coverageByte], w);
        });
    }
    // The untouched target goes over the collected shadows, and the result is then copied back
    // into it.
    if (layered != nullptr)
        forEachPixelPair(*layered, target, [](uint8_t* bottom, const uint8_t* top) { putPixelOver(bottom, top); });
    if (layered != nullptr)
        target.copyPixelsFrom(*layered);
    return true;
}
