/*
 * Lights an image as if a height map stood out of it, in two ways. The additive relief compares
 * how each pixel's normal faces the light with how a flat surface would, and brightens or darkens
 * by the difference, directly, from stored facings, or through a grey mask. The emboss multiplies
 * the channels through a table picked by an integer shade. Both fit the height map to the output's
 * size first, then work in bands of rows that write only their own row. Byte 0 of a pixel stays as
 * it is; bytes 1 to 3 are shaded.
 */
#include "SxReliefLighting.h"
#include "SxRowBands.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "SxBlendArithmetic.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxLight.h"
#include "SxWideLanes.h"
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define SX_RELIEF_WIDE_ROAD 1
#endif

namespace
{
constexpr double degreesToRadians = M_PI / 180.0;

// The light of the relief: azimuth shifted a quarter turn and both angles taken as fractions
// of a turn, the elevation of a quarter turn.
SxLight reliefLight(float azimuth, float elevation)
{
    SxLight light(0.0f, 0.0f, packed::make(255, 255, 255, 255));
    const double a = 2.0 * M_PI * ((azimuth - 90.0) / 360.0);
    // An elevation of 360 puts the light straight overhead and 180 puts it at 45 degrees, where
    // the direction's third component is about 0.707.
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
    // Written as "greater than" so that NaN, which fails the comparison, also yields 0.001.
    return value > (T) 0.001 ? value : (T) 0.001;
}

// The normal's height: deeper reliefs and larger images tilt the normals more.
float reliefNormalZ(int width, int height, float depth) noexcept
{
    // For a 1024 pixel image at depth 10 the term is (1 + 1) * 0.5 * 10 * 0.4 = 4 and the height
    // 637.5. Depth 0 falls to the floor of 0.001, giving about 2.5 million, which leaves the
    // normals practically upright.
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
    // The returned reference then points into the caller's holder, so tiled has to live as long as
    // the map is read.
    tiled.reset(new SxImageAlphaByte(width, height));
    tileTextureIntoAlphaImage(*tiled, heightMap, scale, SxRectF(0.0f, 0.0f, 0.0f, 0.0f));
    return *tiled;
}

// Takes the normal from three rows around y and the columns x, x + 1 and x + 2, so the window lies
// to the right of the pixel rather than around it. Rows are clamped at the top and bottom of the
// map. A flat window gives (0, 0, 1), and a positive nz keeps the length above zero.
std::array<float, 3> normalAt(const SxImageAlphaByte& map, int x, int y, float nz) noexcept
{
    const int ya = std::max(y - 1, 0), yb = std::min(y + 1, map.height - 1);
    const int right = map.width - x - 1;
    // Near the right edge the window shrinks instead of reading past the row. In a map 10 wide, x
    // = 6 still reads columns 6, 7 and 8, x = 7 reads 7 and 8, and x = 8 and 9 read only
    // themselves, so their gx is 0.
    const int far = right > 2 ? 2 : (right == 2 ? 1 : 0);
    const int mid = right > 1 ? 1 : 0;
    const uint8_t* ra = map.getLinePointer(ya);
    const uint8_t* r = map.getLinePointer(y);
    const uint8_t* rb = map.getLinePointer(yb);

    // Near side minus far side: heights that rise to the right give a negative gx, so the normal
    // leans away from the slope. gy does the same from top to bottom.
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
// row(y, left, right) for every row of the area in bands, and pixel(x, y, unit normal) for the
// pixels from the x row returns to right.
template <typename RowStart, typename PixelBody>
void forEachReliefRow(const SxImageAlphaByte& map, const SxRectF& area, float nz, RowStart row, PixelBody pixel)
{
    const int top = (int) area.top, left = (int) area.left;
    // The rectangle's right and bottom are inclusive, hence the 1; an area from row 3 to row 3 is
    // one row.
    const int rows = (int) area.bottom - top + 1, right = (int) area.right;
    if (rows <= 0 || right < left)
        return;
    // The row callback may finish a leading part of the row itself and return the x where the
    // pixel callback takes over, which is how the eight-lane code fits in. Both callbacks may
    // write only to row y, since other bands can be at work on the rest.
    sx::forEachRowBandOf(rows, right - left + 1, [&](int first, int end) {
        for (int y = top + first; y < top + end; ++y)
            for (int x = row(y, left, right); x <= right; ++x)
                pixel(x, y, normalAt(map, x, y, nz));
    });
}

template <typename PixelBody>
void forEachReliefNormal(const SxImageAlphaByte& map, const SxRectF& area, float nz, PixelBody pixel)
{
    forEachReliefRow(map, area, nz, [](int, int left, int) { return left; }, pixel);
}

// Callers reject NaN and infinite edges with this before the edges are cast to int, a cast that is
// undefined for such values.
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
        // A flat surface's normal is (0, 0, 1), so its dot product with the light is exactly l[2].
        // Measuring from there leaves flat areas unchanged apart from the brightness.
        if (c > l[2])
        {
            const float d = c - l[2];
            // With white light, strength 1, brightness 0 and highlight 0.25, a channel of 100 with
            // d = 0.25 gains 63.75 here and 255 * 16 * 0.0625 * 0.25 = 63.75 below, ending at 227.
            // The same difference on the dark side gives 36.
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

#if SX_RELIEF_WIDE_ROAD
#pragma GCC push_options
#pragma GCC target("avx2")
// Eight bytes from p as 32-bit lanes.
inline __m256i eightBytes(const uint8_t* p) noexcept
{
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}

// truncToByte in each lane: 0 for anything not above 0 (NaN too), 255 from 255 on.
inline __m256i truncatedBytes(__m256 v) noexcept
{
    // The mask has to come before the conversion: a negative lane would turn into an integer with
    // its high bits set and spill over the other channels when the bytes are combined.
    const __m256 positive = _mm256_and_ps(_mm256_cmp_ps(v, _mm256_setzero_ps(), _CMP_GT_OQ), v);
    return _mm256_cvttps_epi32(_mm256_min_ps(positive, _mm256_set1_ps(255.0f)));
}

// The highlight's double sum of shadeFacingPixel for four lanes.
inline __m128 highlightedQuarter(__m128 v, __m128 d, __m128 strength, double k, double highlight) noexcept
{
    const __m256d dd = _mm256_cvtps_pd(d);
    // The factors are multiplied in the same order as in shadeFacingPixel; regrouping them could
    // round differently and change a byte.
    const __m256d term = _mm256_mul_pd(
        _mm256_mul_pd(_mm256_set1_pd(k),
                      _mm256_mul_pd(_mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(16.0), dd), dd), _mm256_set1_pd(highlight))),
        _mm256_cvtps_pd(strength));
    return _mm256_cvtpd_ps(_mm256_add_pd(_mm256_cvtps_pd(v), term));
}

// applyReliefLighting's pixels x … of one row, eight at a time with the plain road's float
// steps in the same order, so the bytes are the same. It stops before the last three columns
// of the map (their gradient reads fewer columns) and before right; returns the next x.
int shadeReliefRowWide(const SxImageAlphaByte& map, int y, int x, int right, float nz, const uint8_t* maskRow,
                       uint8_t* pixels, const SxLight& light, float brightness, float highlight) noexcept
{
    // An exclusive end. At x = map.width - 4 three columns still follow, so normalAt would use its
    // full window too. For a map 20 wide and right = 19 the end is 17: blocks start at 0 and 8,
    // and 16 is returned for the plain loop to finish.
    const int end = std::min(right + 1, map.width - 3);
    if (x + 8 > end)
        return x;
    // The row above and the row below are clamped as in normalAt, so the first and last rows can
    // be shaded here too.
    const uint8_t* ra = map.getLinePointer(std::max(y - 1, 0));
    const uint8_t* r = map.getLinePointer(y);
    const uint8_t* rb = map.getLinePointer(std::min(y + 1, map.height - 1));
    const auto& l = light.direction;
    const __m256 nzSquared = _mm256_set1_ps(nz * nz), nzLane = _mm256_set1_ps(nz);
    const __m256 l0 = _mm256_set1_ps(l[0]), l1 = _mm256_set1_ps(l[1]), l2 = _mm256_set1_ps(l[2]);
    const __m256 lift = _mm256_set1_ps(255.0f * brightness);
    const float k[3] = { (float) packed::red(light.lightColor), (float) packed::green(light.lightColor),
                         (float) packed::blue(light.lightColor) };
    const __m256i byte = _mm256_set1_epi32(0xff);
    for (; x + 8 <= end; x += 8)
    {
        const __m256i a0 = eightBytes(ra + x), a1 = eightBytes(ra + x + 1), a2 = eightBytes(ra + x + 2);
        // The centre column of the middle row is not loaded because neither gradient uses it.
        const __m256i m0 = eightBytes(r + x), m2 = eightBytes(r + x + 2);
        const __m256i b0 = eightBytes(rb + x), b1 = eightBytes(rb + x + 1), b2 = eightBytes(rb + x + 2);
        const __m256i gxi = _mm256_sub_epi32(_mm256_add_epi32(_mm256_add_epi32(a0, m0), b0),
                                             _mm256_add_epi32(_mm256_add_epi32(a2, m2), b2));
        const __m256i gyi = _mm256_sub_epi32(_mm256_add_epi32(_mm256_add_epi32(a0, a1), a2),
                                             _mm256_add_epi32(_mm256_add_epi32(b0, b1), b2));
        const __m256 gx = _mm256_cvtepi32_ps(gxi), gy = _mm256_cvtepi32_ps(gyi);
        const __m256 length = _mm256_sqrt_ps(
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(gx, gx), _mm256_mul_ps(gy, gy)), nzSquared));
        const __m256 c = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_div_ps(gx, length), l0),
                                                     _mm256_mul_ps(_mm256_div_ps(gy, length), l1)),
                                       _mm256_mul_ps(_mm256_div_ps(nzLane, length), l2));
        __m256 strength = _mm256_set1_ps(1.0f);
        // Mask bytes weaken the light as in the plain road: 0 leaves strength 1 and 255 makes it
        // 0.
        if (maskRow != nullptr)
            strength = _mm256_sub_ps(strength, _mm256_div_ps(_mm256_cvtepi32_ps(eightBytes(maskRow + x)),
                                                             _mm256_set1_ps(255.0f)));
        // Both outcomes are computed for all lanes and this mask picks one at the end. An equal or
        // unordered comparison picks the darker branch, matching the else of the plain code.
        const __m256 lit = _mm256_cmp_ps(c, l2, _CMP_GT_OQ);
        const __m256 d = _mm256_sub_ps(c, l2), away = _mm256_sub_ps(l2, c);

        uint8_t* p = pixels + (size_t) x * 4;
        const __m256i source = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        // Keeps only byte 0 of each pixel, the lowest byte of its little-endian lane; the loop
        // then adds channel i at bit 8 * (i + 1).
        __m256i shaded = _mm256_and_si256(source, byte);
        for (int i = 0; i < 3; ++i)
        {
            const __m256 kLane = _mm256_set1_ps(k[i]);
            const __m256 v = _mm256_add_ps(
                _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(source, 8 * (i + 1)), byte)), lift);
            __m256 brighter = _mm256_add_ps(v, _mm256_mul_ps(_mm256_mul_ps(kLane, d), strength));
            if (highlight > 0.0f)
                brighter = _mm256_set_m128(
                    highlightedQuarter(_mm256_extractf128_ps(brighter, 1), _mm256_extractf128_ps(d, 1),
                                       _mm256_extractf128_ps(strength, 1), k[i], highlight),
                    highlightedQuarter(_mm256_castps256_ps128(brighter), _mm256_castps256_ps128(d),
                                       _mm256_castps256_ps128(strength), k[i], highlight));
            const __m256 darker = _mm256_sub_ps(v, _mm256_mul_ps(_mm256_mul_ps(kLane, away), strength));
            const __m256i bytes = truncatedBytes(_mm256_blendv_ps(darker, brighter, lit));
            shaded = _mm256_or_si256(shaded, _mm256_slli_epi32(bytes, 8 * (i + 1)));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), shaded);
    }
    return x;
}
#pragma GCC pop_options
#endif
} // namespace

// Gives callers with their own normal the same step the relief uses. The normal is expected to
// have unit length. strength scales the light and the highlight but not the brightness.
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
    // A mask of another size is ignored as a whole, so the relief then applies at full strength
    // everywhere in the area.
    if (mask != nullptr && (mask->width != image.width || mask->height != image.height || mask->isEmpty()))
        mask = nullptr;

    SxRectF bounds = area != nullptr ? *area : SxRectF::ofImage(image.width, image.height);
    bounds.clipTo(SxRectF::ofImage(image.width, image.height));

    const SxLight light = reliefLight(azimuth, elevation);
    const float nz = reliefNormalZ(image.width, image.height, depth);
    // Asked once, before the bands start, so all rows of a call take the same road.
    const bool wide = sx::wideLanesTaken();
    const auto wideRowStart = [&](int y, int left, int right) {
#if SX_RELIEF_WIDE_ROAD
        if (wide)
            return shadeReliefRowWide(map, y, left, right, nz, mask != nullptr ? mask->getLinePointer(y) : nullptr,
                                      image.getLinePointer(y), light, brightness, highlight);
#endif
        (void) y, (void) right;
        // Without the wide road, starting at left makes the plain loop shade the whole row.
        return left;
    };
    forEachReliefRow(map, bounds, nz, wideRowStart, [&](int x, int y, const std::array<float, 3>& normal) {
        // The mask works inverted: 0 gives full relief, 255 none, and 51 gives 0.8. Brightness
        // still reaches fully masked pixels.
        const float strength = mask != nullptr ? 1.0f - (float) mask->getLinePointer(y)[x] / 255.0f : 1.0f;
        shadePixel(image.getLinePointer(y) + (size_t) x * 4, normal, strength, light, brightness, highlight);
    });
}

// Stores the light's dot product for each pixel, row by row, so that brightness and highlight can
// change later without reading the map again. Map, scale, depth, angles and size are fixed in the
// result; a change to one of them needs a new table. The caller owns the returned object and gets
// null for an empty map or size.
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
    // The light is rebuilt from the angles kept with the facings, because l[2] must belong to the
    // light that the dot products were made with.
    const SxLight light = reliefLight(facing.azimuth, facing.elevation);
    sx::forEachRowBandOf(image.height, image.width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            const float* c = facing.facing.data() + (size_t) y * (size_t) image.width;
            uint8_t* pixel = image.getLinePointer(y);
            // Strength is fixed at 1, as this road has no mask.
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
                            // Flat ground gives 128. A facing 0.5 above flat gives 191.5, stored
                            // as 191, and 0.5 below gives 64.5, stored as 64; truncToByte holds
                            // the ends of the range.
                            output.getLinePointer(y)[x] = blendmath::truncToByte(128.0f + 127.0f * (dot(normal, l) - l[2]));
                        });
}

void applyShadingMask(SxImageRgbaBytes& image, const SxImageAlphaByte& shading, float strength, const SxRectF* area)
{
    if (image.isEmpty() || shading.width != image.width || shading.height != image.height
        || (area != nullptr && !isUsableArea(*area)))
        return;

    SxRectF bounds = area != nullptr ? *area : SxRectF::ofImage(image.width, image.height);
    // Cut to whole pixels before clipping, so the clip works on the edges the loops will use.
    bounds = { std::trunc(bounds.left), std::trunc(bounds.top), std::trunc(bounds.right), std::trunc(bounds.bottom) };
    bounds.clipTo(SxRectF::ofImage(image.width, image.height));

    const int left = (int) bounds.left, right = (int) bounds.right, top = (int) bounds.top;
    const int rows = (int) bounds.bottom - top + 1;
    if (rows <= 0 || right < left)
        return;
    // 256 shifts, one per shading byte: the pixels then only add.
    std::array<float, 256> shift {};
    // At strength 0.5 a shading byte of 177 adds 50 and one of 77 takes 50 away.
    for (int s = 0; s < 256; ++s)
        shift[(size_t) s] = (float) (s - 127) * strength * 2.0f;

    sx::forEachRowBandOf(rows, right - left + 1, [&](int first, int end) {
        for (int y = top + first; y < top + end; ++y)
        {
            const uint8_t* s = shading.getLinePointer(y);
            uint8_t* pixel = image.getLinePointer(y) + (size_t) left * 4;
            // Starting at channel 1 leaves byte 0 of the pixel alone.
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
        // Flat spots are frequent in a height map and skip the square root. The early return is
        // also needed when nz has been truncated to 0: the length would be 0 as well, and the
        // division below undefined.
        if (nx == 0 && ny == 0)
            return (uint8_t) flatShade;
        const int64_t nDotL = nx * lx + ny * ly + nzLz;
        // A slope turned away from the light gets one fixed shade, however steep it is.
        if (nDotL < 0)
            return (uint8_t) backShade;
        // Squared as doubles because nz can reach about 1.8 million, whose square is far beyond 32
        // bits.
        const double length = std::sqrt((double) nx * nx + (double) ny * ny + (double) nz * nz);
        return (uint8_t) std::clamp((int64_t) ((double) nDotL / length), (int64_t) 0, (int64_t) 255);
    }
};

// Shades outside 0 … 255 are held there: the low byte alone would turn a deep back shade bright.
int heldShade(double shade) noexcept
{
    // The finite test comes first because casting NaN to int is undefined; such shades become 0.
    return std::isfinite(shade) ? (int) std::clamp(shade, 0.0, 255.0) : 0;
}

EmbossShadingLight embossShadingLight(float azimuth, float elevation, float depth, int width, int height, double sinE,
                                      float backShade)
{
    const double a = azimuth * degreesToRadians, e = elevation * degreesToRadians;
    EmbossShadingLight light;
    // The factor 255.9 lets a component of 1 become 255 after truncation, while values just below
    // 1 still reach 255.
    light.lx = (int64_t) (std::cos(a) * std::cos(e) * 255.9);
    light.ly = (int64_t) (std::sin(a) * std::cos(e) * 255.9);
    const int64_t lz = (int64_t) (sinE * 255.9);
    const float term = (float) std::max(width, height) / 1024.0f * depth;
    // For a 1024 pixel image at depth 5 the term is 5 and nz is 357. A larger term lowers nz, so
    // the same height difference tilts the normal more.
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
    // The window needs three columns and reads two rows below the first shaded row, row 1, so
    // smaller images are left untouched.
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
        // In an image 10 high this covers rows 1 to 7, and row 7 reads map row 9, the last one.
        // Row 0 and the last two rows keep their pixels.
        for (int y = 1 + first; y < 1 + end; ++y)
        {
            const uint8_t* t = map.getLinePointer(y);
            const uint8_t* m = map.getLinePointer(y + 1);
            const uint8_t* b = map.getLinePointer(y + 2);
            uint8_t* pixel = image.getLinePointer(y);
            // x is the middle column of the window, while pixel starts at column 0; the pixel
            // written is therefore the window's top left corner, and the last two columns stay
            // unshaded.
            for (int x = 1; x < image.width - 1; ++x, pixel += 4)
            {
                const int nx = (t[x - 1] + m[x - 1] + b[x - 1]) - (t[x + 1] + m[x + 1] + b[x + 1]);
                // Bottom minus top, the opposite sign of gy in normalAt, so the relief and the
                // emboss do not share a vertical light direction.
                const int ny = (b[x - 1] + b[x] + b[x + 1]) - (t[x - 1] + t[x] + t[x + 1]);
                // One shade selects a row of 256 bytes that serves all three channels, so the
                // division by the flat level is not repeated per pixel.
                const uint8_t* row = light.scaled.data() + (size_t) light.shadeOf(nx, ny) * 256;
                pixel[1] = row[pixel[1]];
                pixel[2] = row[pixel[2]];
                pixel[3] = row[pixel[3]];
            }
        }
    });
}
