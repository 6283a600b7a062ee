#include "SxReliefLighting.h"
#include "SxRowBands.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "SxBlendArithmetic.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxLight.h"

namespace
{
constexpr double degreesToRadians = M_PI / 180.0;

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

// A divisor that stays positive and finite whatever depth a preset holds.
template <typename T>
T atLeastOneThousandth(T value) noexcept
{
    return value > (T) 0.001 ? value : (T) 0.001;
}

// The normal's height: deeper reliefs and larger images tilt the normals more.
float reliefNormalZ(int width, int height, float depth) noexcept
{
    const float scaleTerm = ((float) std::max(width, height) / 1024.0f + 1.0f) * 0.5f * depth * 0.4f;
    return 2550.0f / atLeastOneThousandth(scaleTerm);
}

// The height map the relief reads: the caller's when it has the output's size at scale 1 (its
// tiling would be the identity: bilinear taps at whole positions), else the map tiled over the
// output's size into `tiled`.
const SxImageAlphaByte& fittedHeightMap(const SxImageAlphaByte& heightMap, int width, int height, float scale,
                                        SxHeldImage<SxImageAlphaByte>& tiled)
{
    if (heightMap.width == width && heightMap.height == height && scale == 1.0f)
        return heightMap;
    tiled.reset(new SxImageAlphaByte(width, height));
    tileTextureIntoAlphaImage(*tiled, heightMap, scale, SxRectF(0.0f, 0.0f, 0.0f, 0.0f));
    return *tiled;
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

float dot(const std::array<float, 3>& a, const std::array<float, 3>& b) noexcept
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The shading of a pixel whose normal's dot product with the light is c.
inline void shadeFacingPixel(uint8_t* pixel, float c, float strength, const SxLight& light, float brightness,
                             float highlight) noexcept;

// Calls pixel(x, y, unit normal) for every pixel of the area (inside the map), rows in bands:
// each pixel reads the height map only, so rows are independent.
template <typename PixelBody>
void forEachReliefNormal(const SxImageAlphaByte& map, const SxRectF& area, float nz, PixelBody pixel)
{
    const int top = (int) area.top, left = (int) area.left;
    const int rows = (int) area.bottom - top + 1, right = (int) area.right;
    if (rows <= 0 || right < left)
        return;
    sx::forEachRowBandOf(rows, right - left + 1, [&](int first, int end) {
        for (int y = top + first; y < top + end; ++y)
            for (int x = left; x <= right; ++x)
                pixel(x, y, normalAt(map, x, y, nz));
    });
}

bool isUsableArea(const SxRectF& area) noexcept
{
    return std::isfinite(area.left) && std::isfinite(area.top) && std::isfinite(area.right)
        && std::isfinite(area.bottom);
}

// The pixel step, visible to the relief's loop so that it is inlined there.
inline void shadePixel(uint8_t* pixel, const std::array<float, 3>& n, float strength, const SxLight& light,
                       float brightness, float highlight) noexcept
{
    shadeFacingPixel(pixel, dot(n, light.direction), strength, light, brightness, highlight);
}

inline void shadeFacingPixel(uint8_t* pixel, float c, float strength, const SxLight& light, float brightness,
                             float highlight) noexcept
{
    const auto& l = light.direction;
    const uint8_t k[3] = { packed::red(light.lightColor), packed::green(light.lightColor),
                           packed::blue(light.lightColor) };
    for (int i = 0; i < 3; ++i)
    {
        float v = (float) pixel[i + 1] + 255.0f * brightness;
        if (c > l[2])
        {
            const float d = c - l[2];
            v += (float) k[i] * d * strength;
            // The highlight is summed in double: on steep lit slopes its rounding in float
            // moves the truncated byte.
            if (highlight > 0.0f)
                v = (float) ((double) v + (double) k[i] * (16.0 * (double) d * d * highlight) * strength);
        }
        else
            v -= (float) k[i] * (l[2] - c) * strength;
        pixel[i + 1] = blendmath::truncToByte(v);
    }
}
} // namespace

void shadeReliefPixel(uint8_t* pixel, const std::array<float, 3>& normal, float strength, const SxLight& light,
                      float brightness, float highlight) noexcept
{
    shadePixel(pixel, normal, strength, light, brightness, highlight);
}

void applyReliefLighting(SxImageRgbaBytes& image, const SxImageAlphaByte& heightMap, const SxImageAlphaByte* mask,
                         float heightMapScale, float azimuth, float elevation, float depth, float brightness,
                         float highlight, const SxRectF* area)
{
    if (image.isEmpty() || heightMap.isEmpty() || (area != nullptr && !isUsableArea(*area)))
        return;

    SxHeldImage<SxImageAlphaByte> tiled;
    const SxImageAlphaByte& map = fittedHeightMap(heightMap, image.width, image.height, heightMapScale, tiled);
    if (mask != nullptr && (mask->width != image.width || mask->height != image.height || mask->isEmpty()))
        mask = nullptr;

    SxRectF bounds = area != nullptr ? *area : SxRectF::ofImage(image.width, image.height);
    bounds.clipTo(SxRectF::ofImage(image.width, image.height));

    const SxLight light = reliefLight(azimuth, elevation);
    forEachReliefNormal(map, bounds, reliefNormalZ(image.width, image.height, depth),
                        [&](int x, int y, const std::array<float, 3>& normal) {
                            const float strength =
                                mask != nullptr ? 1.0f - (float) mask->getLinePointer(y)[x] / 255.0f : 1.0f;
                            shadePixel(image.getLinePointer(y) + (size_t) x * 4, normal, strength, light,
                                       brightness, highlight);
                        });
}

SxReliefFacing* makeReliefFacing(const SxImageAlphaByte& heightMap, int width, int height, float heightMapScale,
                                 float azimuth, float elevation, float depth)
{
    if (width <= 0 || height <= 0 || heightMap.isEmpty())
        return nullptr;
    SxHeldImage<SxImageAlphaByte> tiled;
    const SxImageAlphaByte& map = fittedHeightMap(heightMap, width, height, heightMapScale, tiled);
    auto* made = new SxReliefFacing(width, height, azimuth, elevation);
    const std::array<float, 3> l = reliefLight(azimuth, elevation).direction;
    forEachReliefNormal(map, SxRectF::ofImage(width, height), reliefNormalZ(width, height, depth),
                        [&](int x, int y, const std::array<float, 3>& normal) {
                            made->facing[(size_t) y * (size_t) width + (size_t) x] = dot(normal, l);
                        });
    return made;
}

void applyReliefFacing(SxImageRgbaBytes& image, const SxReliefFacing& facing, float brightness, float highlight)
{
    if (image.isEmpty() || image.width != facing.width || image.height != facing.height)
        return;
    const SxLight light = reliefLight(facing.azimuth, facing.elevation);
    sx::forEachRowBandOf(image.height, image.width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            const float* c = facing.facing.data() + (size_t) y * (size_t) image.width;
            uint8_t* pixel = image.getLinePointer(y);
            for (int x = 0; x < image.width; ++x, pixel += 4)
                shadeFacingPixel(pixel, c[x], 1.0f, light, brightness, highlight);
        }
    });
}

void makeReliefShadingMask(SxImageAlphaByte& output, const SxImageAlphaByte& heightMap, float heightMapScale,
                           float azimuth, float elevation, float depth, const SxRectF* area)
{
    if (output.isEmpty() || heightMap.isEmpty() || (area != nullptr && !isUsableArea(*area)))
        return;

    SxHeldImage<SxImageAlphaByte> tiled;
    const SxImageAlphaByte& map = fittedHeightMap(heightMap, output.width, output.height, heightMapScale, tiled);
    SxRectF bounds = area != nullptr ? *area : SxRectF::ofImage(output.width, output.height);
    bounds.clipTo(SxRectF::ofImage(output.width, output.height));

    const std::array<float, 3> l = reliefLight(azimuth, elevation).direction;
    forEachReliefNormal(map, bounds, reliefNormalZ(output.width, output.height, depth),
                        [&](int x, int y, const std::array<float, 3>& normal) {
                            output.getLinePointer(y)[x] = blendmath::truncToByte(128.0f + 127.0f * (dot(normal, l) - l[2]));
                        });
}

void applyShadingMask(SxImageRgbaBytes& image, const SxImageAlphaByte& shading, float strength, const SxRectF* area)
{
    if (image.isEmpty() || shading.width != image.width || shading.height != image.height
        || (area != nullptr && !isUsableArea(*area)))
        return;

    SxRectF bounds = area != nullptr ? *area : SxRectF::ofImage(image.width, image.height);
    bounds = { std::trunc(bounds.left), std::trunc(bounds.top), std::trunc(bounds.right), std::trunc(bounds.bottom) };
    bounds.clipTo(SxRectF::ofImage(image.width, image.height));

    const int left = (int) bounds.left, right = (int) bounds.right, top = (int) bounds.top;
    const int rows = (int) bounds.bottom - top + 1;
    if (rows <= 0 || right < left)
        return;
    // 256 shifts, one per shading byte: the pixels then only add.
    std::array<float, 256> shift {};
    for (int s = 0; s < 256; ++s)
        shift[(size_t) s] = (float) (s - 127) * strength * 2.0f;

    sx::forEachRowBandOf(rows, right - left + 1, [&](int first, int end) {
        for (int y = top + first; y < top + end; ++y)
        {
            const uint8_t* s = shading.getLinePointer(y);
            uint8_t* pixel = image.getLinePointer(y) + (size_t) left * 4;
            for (int x = left; x <= right; ++x, pixel += 4)
                for (int c = 1; c < 4; ++c)
                    pixel[c] = blendmath::truncToByte((float) pixel[c] + shift[s[x]]);
        }
    });
}

namespace
{
// The integer light of the multiplicative emboss, and the byte each shade makes of each channel.
struct EmbossShadingLight
{
    int64_t lx = 0, ly = 0, nz = 0, nzLz = 0;
    int flatShade = 0, backShade = 0;
    std::vector<uint8_t> scaled; // 256 × 256: [shade][channel]

    uint8_t shadeOf(int nx, int ny) const noexcept
    {
        if (nx == 0 && ny == 0)
            return (uint8_t) flatShade;
        const int64_t nDotL = nx * lx + ny * ly + nzLz;
        if (nDotL < 0)
            return (uint8_t) backShade;
        const double length = std::sqrt((double) nx * nx + (double) ny * ny + (double) nz * nz);
        return (uint8_t) std::clamp((int64_t) ((double) nDotL / length), (int64_t) 0, (int64_t) 255);
    }
};

// Shades outside 0 … 255 are held there: the low byte alone would turn a deep back shade bright.
int heldShade(double shade) noexcept
{
    return std::isfinite(shade) ? (int) std::clamp(shade, 0.0, 255.0) : 0;
}

EmbossShadingLight embossShadingLight(float azimuth, float elevation, float depth, int width, int height, double sinE,
                                      float backShade)
{
    const double a = azimuth * degreesToRadians, e = elevation * degreesToRadians;
    EmbossShadingLight light;
    light.lx = (int64_t) (std::cos(a) * std::cos(e) * 255.9);
    light.ly = (int64_t) (std::sin(a) * std::cos(e) * 255.9);
    const int64_t lz = (int64_t) (sinE * 255.9);
    const float term = (float) std::max(width, height) / 1024.0f * depth;
    light.nz = (int64_t) (1785.0f / atLeastOneThousandth(term));
    light.nzLz = light.nz * lz;
    light.flatShade = heldShade((double) lz);
    light.backShade = heldShade(sinE * backShade);

    light.scaled.resize(256 * 256);
    const double flat = sinE * 255.0;
    for (int s = 0; s < 256; ++s)
        for (int c = 0; c < 256; ++c)
            light.scaled[(size_t) (s * 256 + c)] = (uint8_t) heldShade((double) (c * s) / flat);
    return light;
}
} // namespace

void applyEmbossShading(SxImageRgbaBytes& image, const SxImageAlphaByte& heightMap, float heightMapScale,
                        float azimuth, float elevation, float depth, float backShade)
{
    if (image.isEmpty() || heightMap.isEmpty() || image.height <= 3 || image.width < 3)
        return;
    const double sinE = std::sin(elevation * degreesToRadians);
    if (!(sinE != 0.0) || !std::isfinite(azimuth))
        return; // a light on the horizon lights nothing (and would divide by zero)

    SxHeldImage<SxImageAlphaByte> tiled;
    const SxImageAlphaByte& map = fittedHeightMap(heightMap, image.width, image.height, heightMapScale, tiled);
    const EmbossShadingLight light =
        embossShadingLight(azimuth, elevation, depth, image.width, image.height, sinE, backShade);

    // Rows 1 … height − 3 each read map rows y … y + 2 and write only their own image row.
    sx::forEachRowBandOf(image.height - 3, image.width, [&](int first, int end) {
        for (int y = 1 + first; y < 1 + end; ++y)
        {
            const uint8_t* t = map.getLinePointer(y);
            const uint8_t* m = map.getLinePointer(y + 1);
            const uint8_t* b = map.getLinePointer(y + 2);
            uint8_t* pixel = image.getLinePointer(y);
            for (int x = 1; x < image.width - 1; ++x, pixel += 4)
            {
                const int nx = (t[x - 1] + m[x - 1] + b[x - 1]) - (t[x + 1] + m[x + 1] + b[x + 1]);
                const int ny = (b[x - 1] + b[x] + b[x + 1]) - (t[x - 1] + t[x] + t[x + 1]);
                const uint8_t* row = light.scaled.data() + (size_t) light.shadeOf(nx, ny) * 256;
                pixel[1] = row[pixel[1]];
                pixel[2] = row[pixel[2]];
                pixel[3] = row[pixel[3]];
            }
        }
    });
}
