/*
 * Makes seeded value noise as bytes around a neutral 127 and adds it to colour images, masks or
 * single pixels. A noise record and a cell scale form a GrainField, which sums its octaves into a
 * row of ints; fillRows turns those sums into mask bytes, while addGrainColorChannels adds them
 * straight to the image with no mask between. addGrainColor and addGrainAlpha use the caller's
 * mask or build one that lives for the length of the call. Image work runs in row bands that share
 * read-only fields and tables, so these must be complete before the bands start.
 */
#include "SxGrain.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "SxFractalNoise.h"
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxRadiusFilters.h"
#include "SxRowBands.h"
#include "SxSmartPtr.h" // SxHeldImage

namespace
{
    constexpr uint8_t neutralGrain = 127;
    // Finer cells than this only alias; it also keeps the lattice coordinates far from overflow.
    constexpr double finestCellScale = 1.0 / 1024.0;

    // A noise record set up by init(seed), then wavelength, period, octave count and persistence.
    FractalNoise noiseRecord(int seed, float wavelength, float period, int octaveCount, float persistence) noexcept
    {
        FractalNoise noise;
        noise.init(seed);
        noise.setWavelength(wavelength);
        noise.setPeriod(period);
        noise.setOctaveCount(octaveCount);
        noise.setPersistence(persistence);
        return noise;
    }

    // The noise of one grain field at one cell scale.
    struct GrainField
    {
        FractalNoise noise;
        double cellScale = 0.0; // grain size / 15 · scale; the field is neutral when not positive

        // Keeps its own copy of the record, so a caller can reseed its record afterwards without
        // changing this field; addGrainColorChannels depends on that.
        GrainField(const FractalNoise& record, float grainSize, float scale) : noise(record)
        {
            // Grain size 15 at scale 1 gives 1, and so does size 30 at scale 0.5. The octave
            // frequencies are divided by this value, so a larger one spreads each noise cell over
            // more pixels.
            const double s = (double) (grainSize / 15.0f * scale);
            cellScale = s > 0.0 ? std::max(s, finestCellScale) : 0.0; // NaN stays 0
        }

        bool isNeutral() const noexcept { return !(cellScale > 0.0); }

        uint32_t rowKey(int64_t cellRow) const noexcept
        {
            const float seed = noise.seed;
            // The seed goes both into the hash and onto its result, and the low 16 bits become the
            // key. The casts pass through int64_t because a negative float cast straight to an
            // unsigned type is undefined, while a negative int64_t wraps.
            const float keyed = (float) noiseLatticeHash16((uint32_t) cellRow, (uint32_t) (int64_t) seed) + seed;
            return (uint32_t) (int64_t) keyed & 0xffffu;
        }

        // Adds every octave of row y into acc (one int per column). The left lattice values of
        // the current cell are carried along the row instead of being hashed again.
        void accumulateRow(double y, double originX, std::vector<int>& acc) const
        {
            // Callers reuse one buffer for many rows, so the old sums must go first. The buffer's
            // size also sets how many columns are computed.
            std::fill(acc.begin(), acc.end(), 0);
            // The count indexes the record's frequency and amplitude tables, so it is held to
            // their maximum.
            const int octaves = std::clamp((int) noise.octaveCount, 0, (int) FractalNoise::maxOctaves);
            for (int i = 0; i < octaves; ++i)
            {
                const double step = (double) noise.octaveFrequency[i] / cellScale;
                const double amplitude = noise.octaveAmplitude[i];
                const double fy = y * noise.octaveFrequency[i] / cellScale;
                const int64_t gy = (int64_t) fy;
                // Smoothstep weight: it flattens at both ends of a cell so that neighbouring cells
                // meet without a crease. A fraction of 0.25 gives 0.0625 · 2.5 = 0.15625.
                const double ty = fy - (double) gy, sy = ty * ty * (3.0 - 2.0 * ty);
                const uint32_t keyTop = rowKey(gy), keyBottom = rowKey(gy + 1);
                int leftTop = noiseLatticeHash16(0, keyTop), leftBottom = noiseLatticeHash16(0, keyBottom);
                const int width = (int) acc.size();
                for (int x = 0; x < width; ++x)
                {
                    const double fx = ((double) x + originX) * step;
                    const int64_t gx = (int64_t) fx;
                    const float tx = (float) (fx - (double) gx), sx = tx * tx * (3.0f - 2.0f * tx);
                    const int rightTop = noiseLatticeHash16((uint32_t) (gx + 1), keyTop);
                    const int rightBottom = noiseLatticeHash16((uint32_t) (gx + 1), keyBottom);
                    const int top = (int) ((float) leftTop + (float) (rightTop - leftTop) * sx);
                    const int bottom = (int) ((float) leftBottom + (float) (rightBottom - leftBottom) * sx);
                    // The running sum is cut to an int after each octave, so octave order and
                    // operation order affect the last digit. With top 1000, bottom 2000, sy 0.5,
                    // amplitude 0.5 and 300 already summed, the new sum is 1050.
                    acc[(size_t) x] = (int) ((top + (bottom - top) * sy) * amplitude + acc[(size_t) x]);
                    // Repeats the next pixel's fx calculation term for term, so the corners are
                    // handed over at exactly the pixel where gx steps on.
                    if ((int64_t) (((double) x + 1.0 + originX) * step) > gx)
                    {
                        leftTop = rightTop;
                        leftBottom = rightBottom;
                    }
                }
            }
        }
    };

    inline uint8_t grainByte(int accumulated) noexcept
    {
        // 257 is 65535 / 255, so a full 16-bit sum maps to 255, and the middle value 32768 gives
        // 127.5, cut to the neutral 127. Sums outside that range are clamped.
        return (uint8_t) std::clamp((int) (accumulated / 257.0), 0, 255);
    }

    inline uint8_t clampByte(float v) noexcept { return (uint8_t) std::clamp(truncToInt(v), 0, 255); }

    void fillRows(const GrainRows& rows, const GrainField& field, const PathPoint& origin)
    {
        // Has to come before the size_t casts below, which would turn a negative width or row
        // count into a huge length.
        if (rows.firstRow == nullptr || rows.width <= 0 || rows.rowCount <= 0)
            return;
        // One memset covers all the rows because GrainRows has no stride: each row starts exactly
        // width bytes after the one before.
        if (field.isNeutral())
            return (void) std::memset(rows.firstRow, neutralGrain, (size_t) rows.width * (size_t) rows.rowCount);
        sx::forEachRowBandOf(rows.rowCount, rows.width, [&](int first, int end) {
            // One buffer per band, since bands may run at the same time and each overwrites its
            // sums row by row.
            std::vector<int> acc((size_t) rows.width);
            for (int y = first; y < end; ++y)
            {
                // y counts from the start of the whole block, not of the band, so the way rows are
                // split into bands does not affect the noise.
                field.accumulateRow((double) y + origin.y, origin.x, acc);
                uint8_t* out = rows.firstRow + (size_t) y * (size_t) rows.width;
                for (int x = 0; x < rows.width; ++x)
                    out[x] = grainByte(acc[(size_t) x]);
            }
        });
    }

    GrainRows wholeMask(SxImageAlphaByte& mask) noexcept { return { mask.data, mask.width, mask.height }; }

    SxImageAlphaByte* newGrainMask(int width, int height, float grainSize, float scale, int seed)
    {
        // The caller owns the new mask; both callers hand it straight to an SxHeldImage.
        auto* mask = new SxImageAlphaByte(width, height);
        generateGrainAlpha(*mask, grainSize, scale, seed);
        return mask;
    }
}

void generateGrainRows(const GrainRows& rows, float grainSize, float scale, int seed, const PathPoint& origin)
{
    fillRows(rows, GrainField(noiseRecord(seed, 5.0f, 20.0f, 7, 0.75f), grainSize, scale), origin);
}

void generateGrainRows(SxImageAlphaByte& mask, float grainSize, float scale, int seed)
{
    generateGrainRows(wholeMask(mask), grainSize, scale, seed, PathPoint(0.0f, 0.0f));
}

void generateGrainRegionAlpha(const GrainRows& rows, float grainSize, float scale, int seed, const PathPoint& origin)
{
    generateGrainRows(rows, grainSize, scale, seed, origin);
}

void generateGrainAlpha(SxImageAlphaByte& mask, float grainSize, float scale, int seed)
{
    if (mask.isEmpty() || mask.width <= 0 || mask.height <= 0)
        return;
    generateGrainRows(mask, grainSize, scale, seed);
}

void generateGrainRowsFine(SxImageAlphaByte& mask, float grainSize, float scale, int octaveCount, float persistence,
                           int seed)
{
    // At least one octave is used even for a zero or negative count. The persistence is passed on
    // as given.
    const FractalNoise noise = noiseRecord(seed, 20.0f, 10.0f, std::clamp(octaveCount, 1, (int) FractalNoise::maxOctaves), persistence);
    fillRows(wholeMask(mask), GrainField(noise, grainSize, scale), PathPoint(0.0f, 0.0f));
}

namespace
{
    uint8_t grainedByte(int grainLevel, uint8_t value, float strength) noexcept
    {
        // Grain 147 on value 100 at strength 0.5 gives 100 + 20 · 0.5 = 110. Grain 127 adds
        // nothing at any finite strength, and a negative strength swaps lightening and darkening.
        return clampByte((float) value + (float) (grainLevel - neutralGrain) * strength);
    }
}

std::vector<uint8_t> grainColorLevels(float strength)
{
    // One row of 256 results for each grain level, 65536 bytes in all. The table holds for this
    // one strength only.
    std::vector<uint8_t> table(256 * 256);
    for (int level = 0; level < 256; ++level)
        for (int value = 0; value < 256; ++value)
            table[(size_t) (level * 256 + value)] = grainedByte(level, (uint8_t) value, strength);
    return table;
}

void addGrainColor(SxImageRgbaBytes& image, const SxImageAlphaByte* grainMask, float grainSize, float scale, int seed,
                   float strength, const SxRectF* area)
{
    if (image.isEmpty())
        return;
    SxHeldImage<SxImageAlphaByte> generated;
    // Generated at the full image size even when an area is given, so the grain in the area
    // matches that of a whole-image pass with the same settings.
    if (grainMask == nullptr)
        generated.reset(newGrainMask(image.width, image.height, grainSize, scale, seed));
    const SxImageAlphaByte& grain = grainMask != nullptr ? *grainMask : *generated;
    if (grain.isEmpty())
        return;

    // A caller's mask smaller than the image covers only its own pixels.
    const PixelSpan span = clippedRegionSpan(area, std::min(image.width, grain.width), std::min(image.height, grain.height));
    if (span.isEmpty())
        return;
    // From a quarter of a million pixels on, each (grain, channel) pair is looked up in a table
    // of the same expression rather than computed in float per byte.
    std::vector<uint8_t> table;
    // The span's bottom row is inclusive, hence the + 1. A 512 × 512 span has exactly 262144
    // pixels and already takes the table.
    if ((int64_t) span.getWidth() * (span.bottom - span.top + 1) >= 256 * 1024)
        table = grainColorLevels(strength);
    sx::forEachRowBandOf(span.bottom - span.top + 1, span.getWidth(), [&](int first, int end) {
        for (int y = span.top + first; y < span.top + end; ++y)
        {
            uint8_t* pixel = image.getLinePointer(y) + (size_t) span.left * 4;
            const uint8_t* g = grain.getLinePointer(y);
            for (int x = span.left; x <= span.right; ++x, pixel += 4)
                if (! table.empty())
                {
                    const uint8_t* levels = table.data() + (size_t) g[x] * 256;
                    // Byte 0 is alpha and is left alone; bytes 1 to 3 are the colour channels.
                    for (int c = 1; c < 4; ++c)
                        pixel[c] = levels[pixel[c]];
                }
                else
                    for (int c = 1; c < 4; ++c)
                        pixel[c] = grainedByte(g[x], pixel[c], strength);
        }
    });
}

void addGrainAlpha(SxImageAlphaByte& mask, const SxImageAlphaByte* grainMask, float grainSize, float scale, int seed,
                   float strength)
{
    if (mask.isEmpty())
        return;
    SxHeldImage<SxImageAlphaByte> generated;
    if (grainMask == nullptr)
    {
        generated.reset(newGrainMask(mask.width, mask.height, grainSize, scale, seed));
        // Only generated grain is softened, in place; a mask from the caller is used as it is.
        blurAlphaInterpolated(*generated, *generated, scale * 1.5f);
    }
    const SxImageAlphaByte& grain = grainMask != nullptr ? *grainMask : *generated;
    // The old value's share in 256ths: strength 0.25 keeps 192, strength 0 keeps all 256, and
    // strengths above 1 act like 1.
    const int keep = std::clamp(truncToInt((1.0f - strength) * 256.0f), 0, 256);
    const int w = std::min(mask.width, grain.width), h = std::min(mask.height, grain.height);
    sx::forEachRowBandOf(h, w, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            uint8_t* m = mask.getLinePointer(y);
            const uint8_t* g = grain.getLinePointer(y);
            for (int x = 0; x < w; ++x)
            {
                const int grained = std::clamp(g[x] - neutralGrain + m[x], 0, 255);
                // Both shares add up to 256, so the mix stays within a byte, and the 127 rounds to
                // the nearest level. With keep 192, old value 100 and grained value 120 this is
                // (7680 + 19200 + 127) >> 8 = 105.
                m[x] = (uint8_t) (((256 - keep) * grained + keep * m[x] + 127) >> 8);
            }
        }
    });
}

void addGrainColorChannels(SxImageRgbaBytes& image, float grainSize, float scale, int seed, float strength)
{
    if (image.isEmpty() || image.width <= 0)
        return;
    // One record whose seed moves on by one for each further channel; the tables stay the same.
    FractalNoise noise = noiseRecord(seed, 5.0f, 20.0f, 4, 0.75f);
    const GrainField red(noise, grainSize, scale);
    noise.setSeed(seed + 1);
    const GrainField green(noise, grainSize, scale);
    noise.setSeed(seed + 2);
    const GrainField fields[3] = { red, green, GrainField(noise, grainSize, scale) };
    sx::forEachRowBandOf(image.height, image.width, [&](int first, int end) {
        std::vector<int> acc((size_t) image.width);
        for (int y = first; y < end; ++y)
            for (int c = 0; c < 3; ++c)
            {
                // The three fields share one cell scale, so either all of them are skipped and the
                // image stays unchanged, or none is.
                if (fields[c].isNeutral())
                    continue;
                fields[c].accumulateRow((double) y, 0.0, acc);
                uint8_t* channel = image.getLinePointer(y) + 1 + c;
                for (int x = 0; x < image.width; ++x, channel += 4)
                    *channel = clampByte((float) ((int) (acc[(size_t) x] / 257) - neutralGrain) * strength + (float) *channel);
            }
    });
}

void addGrainToPixelChannels(PackedColor& pixel, uint8_t grainR, uint8_t grainG, uint8_t grainB, float amount) noexcept
{
    const uint8_t grains[3] = { grainR, grainG, grainB };
    // Starting from a copy keeps the alpha in the low byte equal on both sides of the final mix.
    PackedColor grained = pixel;
    for (int c = 0; c < 3; ++c)
    {
        const int shift = 8 * (c + 1);
        // Clamped before it is packed, as a value past 255 would spill into the neighbouring
        // channel: 250 with grain 147 makes 270, stored as 255.
        const int v = std::clamp((int) ((pixel >> shift) & 0xff) + grains[c] - neutralGrain, 0, 255);
        grained = (grained & ~((PackedColor) 0xff << shift)) | ((PackedColor) v << shift);
    }
    lerpPixel(pixel, grained, amount);
}

void addGrainToPixel(PackedColor& pixel, uint8_t grain, float amount) noexcept
{
    addGrainToPixelChannels(pixel, grain, grain, grain, amount);
}
