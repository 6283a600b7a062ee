#include "SxShading.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxMaterial.h"
#include "SxPropertySet.h"
#include "SxRowBands.h"
#include "SxToneMaps.h"

namespace
{
    // A stored file asks for at most this many lights.
    constexpr int maximumStoredLights = 64;

    uint8_t byteOf(float value) noexcept
    {
        const float scaled = std::max(0.0f, value) * 255.0f;
        return (uint8_t) (scaled >= 255.0f ? 255 : (scaled > 0.0f ? (int) scaled : 0));
    }

    std::array<float, 4> unitBytes(PackedColor colour) noexcept
    {
        return { packed::alpha(colour) / 255.0f, packed::red(colour) / 255.0f, packed::green(colour) / 255.0f,
                 packed::blue(colour) / 255.0f };
    }

    float dot(const std::array<float, 3>& a, const std::array<float, 3>& b) noexcept
    {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    }

    // The colour's R, G, B moved towards the sample by the mix; A stays.
    void mixColourBytes(PackedColor& colour, PackedColor sample, float mix) noexcept
    {
        uint8_t w[4], t[4];
        std::memcpy(w, &colour, 4);
        std::memcpy(t, &sample, 4);
        for (size_t i = 1; i < 4; ++i)
            w[i] = (uint8_t) std::clamp((int) (t[i] * mix + w[i] * (1.0f - mix)), 0, 255);
        std::memcpy(&colour, w, 4);
    }

    // Smooth fall-off of a glow light: 1 within half the radius, 0 beyond it.
    float glowFalloff(float distance, float radius) noexcept
    {
        if (!(distance <= radius) || radius <= 0.0f)
            return 0.0f;
        const float half = radius / 2.0f;
        if (distance <= half)
            return 1.0f;
        const float u = (distance - half) / half;
        return 1.0f - (3.0f - 2.0f * u) * u * u;
    }

    // Inclusive integer bounds of an area clipped to a w × h extent; false when nothing is left.
    bool clippedBounds(const SxRectF* area, int w, int h, IntRect& out) noexcept
    {
        SxRectF r = SxRectF::ofImage(w, h);
        if (area != nullptr)
        {
            r = *area;
            r.clipTo(SxRectF::ofImage(w, h));
        }
        out = { (int) r.left, (int) r.top, (int) r.right, (int) r.bottom };
        return w > 0 && h > 0 && out.left <= out.right && out.top <= out.bottom;
    }

    float specularTerm(float d, const SxMaterial& material) noexcept
    {
        return std::pow(d, material.specularExponent) * material.specularGain * (2.0f * material.specular);
    }

    // The normal at (x, y) from the four clamped neighbours of the relief-corrected heights.
    std::array<float, 3> normalAt(const FloatPlane* plane, const SxMaterial& material, int x, int y, int w, int h,
                                  float z)
    {
        if (plane == nullptr || plane->values == nullptr)
            return normalFromHeights(0.0f, 0.0f, 0.0f, 0.0f, z);
        const auto at = [&](int px, int py) {
            return reliefHeightAt(*plane, material, std::clamp(px, 0, plane->width - 1),
                                  std::clamp(py, 0, plane->height - 1), (float) w, (float) h);
        };
        return normalFromHeights(at(x - 1, y), at(x + 1, y), at(x, y - 1), at(x, y + 1), z);
    }

    void ensurePlaneSize(FloatPlane& plane, int w, int h)
    {
        if (plane.values != nullptr && plane.width == w && plane.height == h)
            return;
        if (plane.ownsValues)
            delete[] plane.values;
        plane.values = new float[(size_t) w * (size_t) h]();
        plane.width = w;
        plane.height = h;
        plane.ownsValues = true;
    }
}

float reliefHeightAt(const FloatPlane& plane, const SxMaterial& material, int x, int y, float imageWidth,
                     float imageHeight) noexcept
{
    const float value = plane.values[(size_t) y * (size_t) plane.width + (size_t) x];
    return material.hasRelief() ? value - material.sampleRelief((float) x, (float) y, imageWidth, imageHeight) : value;
}

std::array<float, 3> normalFromHeights(float left, float right, float up, float down, float z) noexcept
{
    const float n[3] = { left - right, up - down, z };
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(length > 0.0f))
        return { 0.0f, 0.0f, 1.0f };
    return { n[0] / length, n[1] / length, n[2] / length };
}

SxShading::SxShading()
{
    lights.push_back(std::make_unique<SxLight>(makeStandardLight()));
}

SxShading::SxShading(const SxShading& other)
{
    copySettingsFrom(other);
    duplicateLightsOf(other);
}

SxShading& SxShading::operator=(const SxShading& other)
{
    if (this == &other)
        return *this;
    clearLights();
    copySettingsFrom(other);
    duplicateLightsOf(other);
    return *this;
}

SxShading::~SxShading() = default;

void SxShading::copySettingsFrom(const SxShading& other)
{
    ambientLight = other.ambientLight;
    caustic = other.caustic;
    highlightWidth = other.highlightWidth;
    edgeIlliminate = other.edgeIlliminate;
    depth = other.depth;
    scale = other.scale;
    imageWidth = other.imageWidth;
    imageHeight = other.imageHeight;
    spare = other.spare;
    illuminateAsTranslucent = other.illuminateAsTranslucent;
    paperColour = other.paperColour;
    usePaperColour = other.usePaperColour;
    normalZ = other.normalZ;
}

void SxShading::duplicateLightsOf(const SxShading& other)
{
    for (const auto& light : other.lights)
    {
        auto copy = std::make_unique<SxLight>(*light);
        copy->selected = false;
        lights.push_back(std::move(copy));
    }
}

void SxShading::clearLights()
{
    lights.clear();
}

void SxShading::saveToPropertySet(SxPropertySet& parent, const juce::String& key) const
{
    SxPropertySet set;
    storedLight::saveColour(set, "ambientLight", ambientLight);
    set.setFloatValue("caustic", caustic);
    set.setFloatValue("highlightWidth", highlightWidth);
    set.setBoolValue("edgeIlliminate", edgeIlliminate);
    set.setBoolValue("illuminateAsTranslucent", illuminateAsTranslucent);
    set.setIntValue("lightCount", (int) lights.size());
    for (size_t i = 0; i < lights.size(); ++i)
        lights[i]->saveToPropertySet(set, juce::String::formatted("light%d", (int) i));
    storedLight::storeChild(parent, key, set);
}

void SxShading::loadFromPropertySet(const SxPropertySet& parent, const juce::String& key)
{
    SxPropertySet set;
    if (!storedLight::readChild(parent, key, set))
        return;
    ambientLight = storedLight::loadColour(set, "ambientLight");
    caustic = (float) set.getDoubleValue("caustic", 0.0);
    highlightWidth = (float) set.getDoubleValue("highlightWidth", 0.0);
    edgeIlliminate = set.getBoolValue("edgeIlliminate", false);
    illuminateAsTranslucent = set.getBoolValue("illuminateAsTranslucent", false);

    clearLights();
    // A damaged file must not ask for millions of lights: the count is capped and only the
    // entries present are read.
    const int count = std::clamp(set.getIntValue("lightCount", 0), 0, maximumStoredLights);
    for (int i = 0; i < count; ++i)
    {
        const auto lightKey = juce::String::formatted("light%d", i);
        if (!set.containsKey(lightKey))
            break;
        auto light = std::make_unique<SxLight>(makeStandardLight());
        light->loadFromPropertySet(set, lightKey);
        lights.push_back(std::move(light));
    }
}

void SxShading::prepare(const SxImageRgbaBytes& image, const SxMaterial*, bool normalise)
{
    for (auto& light : lights)
    {
        const float a = light->lightDirection.azimuth * 2.0f * (float) M_PI;
        // The lower modifier is added unscaled: stored lights are lit that way.
        const float lower = light->lightElevationLowerModifier, upper = light->lightElevationUpperModifier;
        const float e = (upper - lower) * light->lightDirection.elevation * (float) M_PI / 2.0f + lower;
        light->direction = { std::cos(a) * std::cos(e), std::sin(a) * std::cos(e), std::sin(e) };
        const auto c = unitBytes(light->lightColor);
        const float k = light->lightType == 0 ? light->lightStrength / 0.75f : 0.7f;
        const float colourGain = light->lightType == 0 ? k : 1.0f;
        light->preparedColour = { k * light->lightStrength * c[0], c[1] * colourGain, c[2] * colourGain,
                                  c[3] * colourGain };
    }

    const auto light = unitBytes(ambientLight);
    ambient = { light[0], light[0] * light[1], light[0] * light[2], light[0] * light[3] };

    exposure = 1.0f;
    if (normalise)
    {
        PackedColor probe = packed::make(255, 64, 64, 64);
        shadeLambert(probe, { 0.0f, 0.0f, 1.0f });
        const int grey = (packed::red(probe) + packed::green(probe) + packed::blue(probe)) / 3;
        // Black lights leave nothing to normalise: keep the exposure rather than divide by 0.
        if (grey > 0)
            exposure = 64.0f / (float) grey;
    }

    scale = (float) std::max(image.width, image.height) / 1024.0f;
    // A depth of 0 is the flattest relief, not an infinite normal.
    const float usedDepth = depth > 0.0f ? std::max(depth, 1.0e-6f) : 1.0e-6f;
    normalZ = scale > 0.0f ? 0.2f / scale / usedDepth : 0.02f;
    imageWidth = (float) image.width;
    imageHeight = (float) image.height;
    spare = { 1.0f, 0.0f, 0.0f, 0.0f };
}

void SxShading::shadeLambert(PackedColor& pixel, const std::array<float, 3>& normal) const noexcept
{
    const auto c = unitBytes(pixel);
    std::array<float, 4> acc;
    for (size_t i = 0; i < 4; ++i)
        acc[i] = c[i] * ambient[i];
    for (const auto& light : lights)
    {
        const float d = dot(normal, light->direction);
        if (light->lightType != 0 || d <= 0.0f)
            continue;
        for (size_t i = 0; i < 4; ++i)
            acc[i] += c[i] * light->preparedColour[i] * d;
    }
    pixel = packed::make(byteOf(c[0] + acc[0]), byteOf(acc[1]), byteOf(acc[2]), byteOf(acc[3]));
}

PackedColor SxShading::litColour(PackedColor working, const std::array<float, 3>& n, const SxMaterial& material,
                                 float x, float y) const noexcept
{
    const auto c = unitBytes(working);
    std::array<float, 4> acc, glow {};
    for (size_t i = 0; i < 4; ++i)
        acc[i] = c[i] * ambient[i];

    for (const auto& light : lights)
    {
        const auto& lc = light->preparedColour;
        if (light->lightType == 0)
        {
            const float d = dot(n, light->direction);
            if (d > 0.0f)
            {
                const float spec = specularTerm(d, material);
                for (size_t i = 0; i < 4; ++i)
                    acc[i] += lc[i] * c[i] * d + lc[i] * spec;
            }
            const auto& dir = light->direction;
            const float d2 = n[0] * dir[0] - n[1] * dir[1] + n[2] * dir[2];
            if (caustic > 0.0f && d2 > 0.0f)
            {
                const float k = std::max(std::sqrt(d2) * 0.16f + d2 * 0.84f - 0.024f, 0.0f) * caustic;
                const float s = light->lightStrength * 0.667f;
                const float q = std::pow(k, 2.346f * 2.346f) * 2.346f * 0.44f;
                for (size_t i = 0; i < 4; ++i)
                    acc[i] += s * c[i] * k + s * q;
            }
            continue;
        }
        const float reach = 1.4142133f;
        const float e = (float) M_PI / 2.0f * light->lightDirection.elevation;
        const float a = 2.0f * (float) M_PI * light->lightDirection.azimuth;
        const float px = std::clamp(std::cos(a) * std::cos(e) * reach, -reach, reach);
        const float py = std::clamp(std::sin(a) * std::cos(e) * reach, -reach, reach);
        const float cx = imageWidth / 2.0f * px + imageWidth / 2.0f, cy = imageHeight / 2.0f * py + imageHeight / 2.0f;
        const float b = glowFalloff(std::hypot(x - cx, y - cy), std::max(imageWidth, imageHeight) * light->featherDistance);
        for (size_t i = 0; i < 4; ++i)
            glow[i] += b * lc[i];
    }

    std::array<float, 4> lit;
    for (size_t i = 0; i < 4; ++i)
        lit[i] = exposure * acc[i];
    float alpha = lit[0];
    if (glow[0] > 0.0f)
    {
        alpha = (1.0f - lit[0]) * glow[0] + lit[0];
        for (size_t i = 1; i < 4; ++i)
            lit[i] = alpha != 0.0f ? (glow[i] * glow[0] + lit[i] * (alpha - glow[0])) / alpha : 0.0f;
    }
    return packed::make(byteOf(c[0] + alpha), byteOf(lit[1]), byteOf(lit[2]), byteOf(lit[3]));
}

void SxShading::shadePixel(const SxImageRgbaBytes* source, PackedColor& colour, const std::array<float, 3>& n,
                           const SxMaterial& material, float coverage, float height, float x, float y) const noexcept
{
    PackedColor working = colour;
    if (usePaperColour)
        blendColorOverPixel(working, paperColour, 1.0f);

    if (material.refraction > 0.0f && source != nullptr && !source->isEmpty())
    {
        const float sx = std::clamp(x - height * n[0] * material.refraction, 0.0f, (float) source->width - 1.0f);
        const float sy = std::clamp(y - height * n[1] * material.refraction, 0.0f, (float) source->height - 1.0f);
        PackedColor seen = source->getInterpolatedPixel(sx, sy, ResampleQuality::bilinear);
        if (usePaperColour)
            blendPixelOver(seen, paperColour);
        blendColorOverPixel(working, seen, 1.0f);
    }

    const float w = source != nullptr && source->width > 0 ? (float) source->width : imageWidth;
    const float h = source != nullptr && source->height > 0 ? (float) source->height : imageHeight;
    if (material.textureMix != 0.0f && material.texture != nullptr && !material.texture->isEmpty() && w > 0.0f && h > 0.0f)
    {
        const float tw = (float) material.texture->width, th = (float) material.texture->height;
        const float tx0 = tw / w * x, ty0 = th / h * y;
        const float tx = std::clamp(n[0] * (n[0] >= 0.0f ? tw - tx0 : tx0) + tx0, 0.0f, tw - 1.0f);
        const float ty = std::clamp(n[1] * (n[1] >= 0.0f ? th - ty0 : ty0) + ty0, 0.0f, th - 1.0f);
        mixColourBytes(working, material.texture->getInterpolatedPixel(tx, ty, ResampleQuality::bilinear), material.textureMix);
    }

    if (material.overlayMix != 0.0f && material.overlayTexture != nullptr && !material.overlayTexture->isEmpty())
    {
        const float ow = (float) material.overlayTexture->width, oh = (float) material.overlayTexture->height;
        const float tx = std::clamp(n[0] * 0.25f * (n[0] >= 0.0f ? ow - x : x) + x, 0.0f, ow - 1.0f);
        const float ty = std::clamp(n[1] * 0.25f * (n[1] >= 0.0f ? oh - y : y) + y, 0.0f, oh - 1.0f);
        mixColourBytes(working, material.overlayTexture->getInterpolatedPixel(tx, ty, ResampleQuality::bilinear),
                       material.overlayMix);
    }

    lerpPixel(colour, litColour(working, n, material, x, y), coverage);
}

namespace
{
    // Heights of one row for the render's three rotating buffers, clamped into the plane.
    void fetchHeightRow(std::vector<float>& row, const FloatPlane& plane, const SxMaterial& material, int y,
                        const IntRect& span, int targetWidth, int targetHeight)
    {
        const int py = std::clamp(y, 0, std::min(targetHeight, plane.height) - 1);
        const bool relief = material.hasRelief();
        for (int x = span.left; x <= span.right; ++x)
        {
            const int px = std::clamp(x, 0, std::min(targetWidth, plane.width) - 1);
            const float value = plane.values[(size_t) py * (size_t) plane.width + (size_t) px];
            row[(size_t) x] = relief ? value - material.sampleRelief((float) x, (float) py, (float) targetWidth,
                                                                     (float) targetHeight)
                                     : value;
        }
    }
}

void SxShading::render(const SxImageRgbaBytes* source, SxImageRgbaBytes& target, const SxImageAlphaByte* mask,
                       const FloatPlane& heightPlane, const SxMaterial& material, float coverage, SxRectF* area) const
{
    if (target.isEmpty() || heightPlane.values == nullptr)
        return;
    SxRectF bounds = source != nullptr && !source->isEmpty() ? SxRectF::ofImage(source->width, source->height)
                                                              : SxRectF::ofImage(target.width, target.height);
    if (area != nullptr)
    {
        SxRectF clipped = *area;
        clipped.clipTo(bounds);
        bounds = clipped;
        *area = clipped;
    }
    // Never outside the target or the plane, whatever the caller's area says.
    IntRect r;
    if (!clippedBounds(&bounds, std::min(target.width, heightPlane.width), std::min(target.height, heightPlane.height), r))
        return;
    if (mask != nullptr && (mask->width != target.width || mask->height != target.height))
        mask = nullptr;

    const int w = target.width, h = target.height;
    const IntRect span { std::max(r.left - 1, 0), 0, std::min(r.right + 1, w - 1), 0 };
    sx::forEachRowBandOf(r.bottom - r.top + 1, r.right - r.left + 1, [&](int first, int end) {
        std::vector<float> prev((size_t) w), cur((size_t) w), next((size_t) w);
        const int y0 = r.top + first;
        fetchHeightRow(prev, heightPlane, material, y0 - 1, span, w, h);
        fetchHeightRow(cur, heightPlane, material, y0, span, w, h);
        for (int y = y0; y < r.top + end; ++y)
        {
            fetchHeightRow(next, heightPlane, material, y + 1, span, w, h);
            auto* pixels = reinterpret_cast<PackedColor*>(target.getLinePointer(y));
            const uint8_t* maskRow = mask != nullptr ? mask->getLinePointer(y) : nullptr;
            for (int x = r.left; x <= r.right; ++x)
            {
                const int m = maskRow != nullptr ? maskRow[x] : 255;
                if (m == 0)
                    continue;
                const float hm = (float) m / 255.0f;
                const auto n = normalFromHeights(cur[(size_t) std::max(x - 1, 0)], cur[(size_t) std::min(x + 1, w - 1)],
                                                 prev[(size_t) x], next[(size_t) x], normalZ * 0.5f);
                PackedColor colour = pixels[x];
                if (usePaperColour)
                    colour = (paperColour & ~0xffu) | (PackedColor) (int) (packed::alpha(paperColour) * hm);
                PackedColor shaded = colour;
                shadePixel(source, shaded, n, material, hm * coverage, cur[(size_t) x], (float) x, (float) y);
                if (!illuminateAsTranslucent)
                    shaded = (shaded & ~0xffu) | packed::alpha(colour);
                pixels[x] = shaded;
            }
            std::swap(prev, cur);
            std::swap(cur, next);
        }
    });
}

void SxShading::computeLightPlanes(FloatPlane& diffusePlane, FloatPlane& specularPlane, const FloatPlane& heightPlane,
                                   const SxMaterial& material, int lightIndex, const SxRectF* area) const
{
    IntRect r;
    if (lightIndex < 0 || (size_t) lightIndex >= lights.size() || heightPlane.values == nullptr
        || !clippedBounds(area, heightPlane.width, heightPlane.height, r))
        return;
    ensurePlaneSize(diffusePlane, heightPlane.width, heightPlane.height);
    ensurePlaneSize(specularPlane, heightPlane.width, heightPlane.height);
    const auto& direction = lights[(size_t) lightIndex]->direction;
    sx::forEachRowBandOf(r.bottom - r.top + 1, r.right - r.left + 1, [&](int first, int end) {
        for (int y = r.top + first; y < r.top + end; ++y)
            for (int x = r.left; x <= r.right; ++x)
            {
                const auto n = normalAt(&heightPlane, material, x, y, heightPlane.width, heightPlane.height, normalZ * 0.5f);
                const float d = dot(n, direction);
                const size_t i = (size_t) y * (size_t) heightPlane.width + (size_t) x;
                diffusePlane.values[i] = d;
                specularPlane.values[i] = d > 0.0f ? specularTerm(d, material) : 0.0f;
            }
    });
}

void SxShading::applyLightPlanes(SxImageRgbaBytes& target, const FloatPlane& diffusePlane,
                                 const FloatPlane& specularPlane, int lightIndex, float mix, const SxRectF* area) const
{
    IntRect r;
    const int w = std::min({ target.width, diffusePlane.width, specularPlane.width });
    const int h = std::min({ target.height, diffusePlane.height, specularPlane.height });
    if (lightIndex < 0 || (size_t) lightIndex >= lights.size() || diffusePlane.values == nullptr
        || specularPlane.values == nullptr || !clippedBounds(area, w, h, r))
        return;
    const auto& lc = lights[(size_t) lightIndex]->preparedColour;
    sx::forEachRowBandOf(r.bottom - r.top + 1, r.right - r.left + 1, [&](int first, int end) {
        for (int y = r.top + first; y < r.top + end; ++y)
        {
            uint8_t* row = target.getLinePointer(y);
            for (int x = r.left; x <= r.right; ++x)
            {
                const float d = diffusePlane.values[(size_t) y * (size_t) diffusePlane.width + (size_t) x];
                const float s = specularPlane.values[(size_t) y * (size_t) specularPlane.width + (size_t) x];
                uint8_t* p = row + (size_t) x * 4;
                for (size_t i = 0; i < 4; ++i)
                {
                    const float c = p[i] / 255.0f;
                    float v = c * ambient[i];
                    if (d > 0.0f)
                        v += lc[i] * c * d + (s > 0.0f ? lc[i] * s : 0.0f);
                    const int lit = byteOf(exposure * v);
                    p[i] = (uint8_t) std::clamp((int) (lit * mix + p[i] * (1.0f - mix)), 0, 255);
                }
            }
        }
    });
}

void SxShading::makeReliefMask(SxImageAlphaByte& output, const FloatPlane* heightPlane, const SxMaterial& material,
                               const SxRectF* area) const
{
    IntRect r;
    if (!clippedBounds(area, output.width, output.height, r))
        return;
    // A fixed light from the upper left, 45° above the paper.
    const float a = -3.0f * (float) M_PI / 4.0f, e = (float) M_PI / 4.0f;
    const std::array<float, 3> light { std::cos(a) * std::cos(e), std::sin(a) * std::cos(e), std::sin(e) };
    sx::forEachRowBandOf(r.bottom - r.top + 1, r.right - r.left + 1, [&](int first, int end) {
        for (int y = r.top + first; y < r.top + end; ++y)
            for (int x = r.left; x <= r.right; ++x)
            {
                const bool inside = heightPlane != nullptr && x < heightPlane->width && y < heightPlane->height;
                const auto n = normalAt(inside ? heightPlane : nullptr, material, x, y, output.width, output.height,
                                        normalZ * 0.5f);
                const float d = dot(n, light);
                // A slope turned away has no highlight (a power of a negative base is no number).
                const float highlight = d > 0.0f ? specularTerm(d, material) * 0.5f : 0.0f;
                const float value = d != 0.0f ? d * 0.5f + 0.125f + highlight : 0.125f;
                output.getLinePointer(y)[x] = byteOf(value * exposure);
            }
    });
}
