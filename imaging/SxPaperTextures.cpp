/*
 * Makes fractal noise and grain papers, and lets tiled textures thin out masks and the alpha of
 * images. A new grain paper is computed from a noise image and a grain image, kept in one
 * process-wide cache behind a mutex, and copied into the mask that asked for it. The two
 * operations that weight pixels by a texture first scale it with resizedTile, then wrap it by
 * taking x and y modulo its size. Rows are worked in bands, which needs each row to depend only on
 * its own y and on inputs that stay fixed during the pass.
 */
#include "SxPaperTextures.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>
#include <juce_core/juce_core.h>
#include "SxFractalNoise.h"
#include "SxGrain.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxResourcePack.h"
#include "SxRowBands.h"
#include "SxSmartPtr.h"
#include "SxToneAdjust.h"

namespace
{
    constexpr const char* grainPack = "General_Vellumark_Content";
    constexpr const char* grainEntry = "GrainF_t";

    // The low 16 bits of the lattice row key of row y, as the noise record forms it.
    uint32_t latticeRowKey(int y, int32_t seed) noexcept
    {
        // The sum is made in float, which rounds seeds beyond 2^24; an integer sum could give
        // other keys there, and so another picture for the same seed.
        return (uint32_t) (int) ((float) noiseLatticeHash16((uint32_t) seed, (uint32_t) y) + (float) seed) & 0xffffu;
    }

    // One octave of value noise along a row: each cell is interpolated between its left and
    // right lattice values in both rows (looked up once per cell), then between the rows; the
    // running sum is cut to an integer after every octave.
    void accumulateOctave(std::vector<int>& sum, int y, float frequency, float amplitude, float cellSize, int32_t seed)
    {
        const float fy = (float) y * frequency / cellSize;
        const int Y = (int) fy;
        const float ty = fy - (float) Y;
        // The weight 3t² − 2t³ is flat at both ends, so neighbouring cells join without a crease:
        // t = 0.25 gives 0.15625, t = 0.5 gives 0.5.
        const float sy = ty * ty * (3.0f - 2.0f * ty);
        const uint32_t rowKeys[2] = { latticeRowKey(Y, seed), latticeRowKey(Y + 1, seed) };

        // Pixel 0 lies in cell 0, so −1 makes the first pass load the corners.
        int cell = -1;
        float left[2] {}, right[2] {};
        for (size_t x = 0; x < sum.size(); ++x)
        {
            const float fx = (float) x * frequency / cellSize;
            const int X = (int) fx;
            if (X != cell)
            {
                for (int r = 0; r < 2; ++r)
                {
                    left[r] = (float) noiseLatticeHash16((uint32_t) X, rowKeys[r]);
                    right[r] = (float) noiseLatticeHash16((uint32_t) (X + 1), rowKeys[r]);
                }
                cell = X;
            }
            const float u = fx - (float) X;
            // The same smooth weight across the cell: corners 100 and 200 at u = 0.5 give 0.25 ×
            // 100 × 2 + 100 = 150.
            const float e0 = std::trunc(u * u * (right[0] - left[0]) * (3.0f - 2.0f * u) + left[0]);
            const float e1 = std::trunc(u * u * (right[1] - left[1]) * (3.0f - 2.0f * u) + left[1]);
            // As the fraction is dropped at each octave, adding the octaves in another order can
            // change the result.
            sum[x] = (int) (((e1 - e0) * sy + e0) * amplitude + (float) sum[x]);
        }
    }

    // Adjusts a mask in place.
    void tone(SxImageAlphaByte& mask, float brightness, float contrast) noexcept
    {
        adjustBrightnessContrastAlpha(mask, mask, brightness, contrast);
    }

    // Returns a new image that the caller owns; makeGrainPaperMask hands it to the cache. The
    // noise image lives only for the length of the call.
    SxImageAlphaByte* computeGrainPaper(int width, int height, int32_t seed, float scale)
    {
        SxImageAlphaByte noise(width, height);
        fillFractalNoise(noise, 6.0f, scale, seed);
        tone(noise, -0.06f, 1.0f);

        auto* grain = new SxImageAlphaByte(width, height);
        generateGrainAlpha(*grain, 60.0f, scale, seed);
        tone(*grain, -0.06f, 0.45f);

        const size_t n = (size_t) width * (size_t) height;
        // The difference is taken in int and stops at 0: grain 100 less noise 130 gives 0, where a
        // byte would wrap to 226.
        for (size_t i = 0; i < n; ++i)
            grain->data[i] = (uint8_t) std::max((int) grain->data[i] - (int) noise.data[i], 0);
        tone(*grain, 0.04f, 0.0f);
        return grain;
    }

    // The last grain paper made and what it was made for; every access holds the lock.
    struct GrainPaperCache
    {
        std::mutex lock;
        SxHeldImage<SxImageAlphaByte> paper;
        int32_t seed = 0;
        float scale = 0.0f;
        // Atomic because grainPaperBuildCount reads it without taking the lock.
        std::atomic<int> builds { 0 };

        // Call with the lock held. The null test comes first, as there is no paper before the
        // first build. The scale must match exactly, so even a tiny change of it means a new
        // paper.
        bool holds(const SxImageAlphaByte& mask, int32_t s, float sc) const noexcept
        {
            return paper && paper->width == mask.width && paper->height == mask.height && seed == s && scale == sc;
        }
    };

    GrainPaperCache& grainPaperCache()
    {
        static GrainPaperCache cache;
        return cache;
    }

    // The share 0 … 255 of a pixel's alpha that a paper value v lets through at threshold c.
    int paperPass(int v, int c, float strength, bool soft) noexcept
    {
        if (v < c)
            return 0;
        // Needs c below 255, which applyPaperTextureToAlpha ensures by returning early. With c =
        // 127, a paper value of 191 gives 64 / 128 × 255 = 127.5, cut to 127.
        if (soft)
            return std::clamp((int) ((double) (v - c) / (double) (255 - c) * 255.0), 0, 255);
        if (strength == 1.0f)
            return 255;
        return std::clamp((int) ((float) (v - c) / (float) c), 0, 255);
    }
}

void fillFractalNoise(SxImageAlphaByte& mask, float scale, float factor, int32_t seed)
{
    if (mask.isEmpty())
        return;

    FractalNoise noise;
    noise.init(seed);
    noise.setWavelength(5.0f);
    noise.setPeriod(20.0f);
    noise.setOctaveCount(4);
    noise.setPersistence(0.75f);
    // Cells far below a thousandth of a pixel would put lattice coordinates beyond int range.
    const float cellSize = scale / 15.0f * factor;
    // Written as a negated comparison so that a NaN size returns here too, along with zero and
    // negative ones.
    if (!(cellSize >= 0.001f))
        return;

    sx::forEachRowBandOf(mask.height, mask.width, [&](int first, int end) {
        // Each band has its own running sum, so bands share nothing they write except the mask,
        // where their rows are separate.
        std::vector<int> sum((size_t) mask.width);
        for (int y = first; y < end; ++y)
        {
            // accumulateOctave adds to what is there, so the sum must start from 0 on each row.
            std::fill(sum.begin(), sum.end(), 0);
            for (int o = 0; o < noise.octaveCount; ++o)
                accumulateOctave(sum, y, noise.octaveFrequency[o], noise.octaveAmplitude[o], cellSize, seed);

            uint8_t* row = mask.getLinePointer(y);
            // Dividing by 257 takes the 16-bit range to bytes, 65535 / 257 = 255; sums of several
            // octaves can go beyond that and are clamped.
            for (int x = 0; x < mask.width; ++x)
                row[x] = (uint8_t) std::clamp(sum[(size_t) x] / 257, 0, 255);
        }
    });
}

void makeGrainPaperMask(SxImageAlphaByte& mask, int32_t seed, float scale)
{
    if (mask.isEmpty())
        return;

    GrainPaperCache& cache = grainPaperCache();
    // Held through both the build and the copy: a second caller waits instead of building the same
    // paper, and the paper can't be replaced while it is being copied.
    const std::lock_guard<std::mutex> hold(cache.lock);
    if (!cache.holds(mask, seed, scale))
    {
        cache.paper.reset(computeGrainPaper(mask.width, mask.height, seed, scale));
        // The key changes only once the new paper is in place; if the build throws, the old paper
        // still stands with its own key. There is one slot, so callers alternating between two
        // sizes rebuild each time.
        cache.seed = seed;
        cache.scale = scale;
        ++cache.builds;
    }
    mask.copyPixelsFrom(*cache.paper);
}

int grainPaperBuildCount() noexcept
{
    return grainPaperCache().builds.load();
}

void tileGrainTexture(SxImageAlphaByte& mask, int32_t offsetFactor, float scale)
{
    const SxImageAlphaByte* texture = getCachedResourceAlphaImage(grainPack, grainEntry);
    if (texture == nullptr || texture->isEmpty() || mask.isEmpty())
        return;

    // The texture's width cancels out: width × tileScale is 675 × scale for a texture of any size.
    const float tileScale = 4500.0f / (float) texture->width * 0.15f * scale;
    const SxRectF offset((float) (offsetFactor * texture->width), (float) (offsetFactor * texture->height), 0.0f, 0.0f);
    tileTextureIntoAlphaImage(mask, *texture, tileScale, offset);
}

SxHeldImage<SxImageAlphaByte> resizedTile(const SxImageAlphaByte& texture, float scale, int quality)
{
    // Fractions are cut off, so 100 pixels at 0.333 become 33; the floor of 1 keeps the callers'
    // modulo from dividing by zero.
    const int width = std::max((int) ((float) texture.width * scale), 1);
    const int height = std::max((int) ((float) texture.height * scale), 1);
    SxHeldImage<SxImageAlphaByte> resized;
    // An empty result means the size did not change; callers must test for it and tile the texture
    // they passed in.
    if (width != texture.width || height != texture.height)
    {
        // resize works in place, so it runs on a clone and the caller's texture stays as it was.
        resized.reset(texture.clone());
        resized->resize(width, height, quality);
    }
    return resized;
}

void applyPaperTextureToAlpha(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, const SxImageAlphaByte& paper,
                              float scale, float strength, bool soft)
{
    if (source.isEmpty() || destination.width != source.width || destination.height != source.height)
        return;

    // Strength 0 puts the threshold at 255, where the soft ramp would divide by zero: no paper.
    const int c = (int) (255.0f - strength * 255.0f);
    if (paper.isEmpty() || !(scale > 0.0f) || (soft && c >= 255))
    {
        if (&destination != &source)
            destination.copyPixelsFrom(source);
        return;
    }

    const SxHeldImage<SxImageAlphaByte> resized = resizedTile(paper, scale, ResampleQuality::bilinear);
    const SxImageAlphaByte* tiled = resized != nullptr ? resized.get() : &paper;
    sx::forEachRowBandOf(destination.height, destination.width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            // The tile row comes from the image's y, not the band's, so the pattern runs on across
            // band edges.
            const uint8_t* paperRow = tiled->getLinePointer(y % tiled->height);
            const uint8_t* s = source.getLinePointer(y);
            uint8_t* d = destination.getLinePointer(y);
            for (int x = 0; x < destination.width; ++x, s += 4, d += 4)
            {
                const int b = paperPass(paperRow[x % tiled->width], c, strength, soft);
                d[1] = s[1];
                d[2] = s[2];
                d[3] = s[3];
                // Byte 0 holds the alpha; the colour bytes are copied unscaled. A share of 127 on
                // alpha 200 gives 99. Each pixel reads only its own place in the source, so source
                // and destination may be one image.
                d[0] = (uint8_t) (int) ((float) b / 255.0f * (float) s[0]);
            }
        }
    });
}

void modulateMaskByTexture(SxImageAlphaByte& mask, const SxImageAlphaByte& texture, float scale, float gain, bool linear,
                           float amount)
{
    if (mask.isEmpty() || texture.isEmpty() || !(scale > 0.0f))
        return;

    // The curve form depends on the texture value alone: one table for all pixels.
    int curve[256];
    // In the linear form a gain of 0.25 halves the texture, 200 becoming 100; high gains are
    // clamped at 255.
    for (int g = 0; g < 256; ++g)
        curve[g] = linear ? std::clamp((int) ((float) g * (gain + 0.25f)), 0, 255)
                          : (int) (255.0f * brightnessContrastValue(brightnessContrastValue((float) g / 255.0f, -0.15f, 0.0f),
                                                                    0.0f, 0.45f));

    const SxHeldImage<SxImageAlphaByte> resized = resizedTile(texture, scale, ResampleQuality::bilinear);
    const SxImageAlphaByte* tiled = resized != nullptr ? resized.get() : &texture;
    sx::forEachRowBandOf(mask.height, mask.width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            const uint8_t* textureRow = tiled->getLinePointer(y % tiled->height);
            uint8_t* row = mask.getLinePointer(y);
            for (int x = 0; x < mask.width; ++x)
            {
                const float h = (float) curve[textureRow[x % tiled->width]];
                const float v = (float) row[x];
                // With curve value 51, mask 200 and amount 0.5 this is 20 + 100 = 120. An amount
                // of 0 keeps the mask; the clamp catches amounts outside 0 to 1.
                row[x] = (uint8_t) std::clamp((int) (h / 255.0f * v * amount + (1.0f - amount) * v), 0, 255);
            }
        }
    });
}
