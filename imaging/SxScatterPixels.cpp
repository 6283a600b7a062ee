#include "SxScatterPixels.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"
#include "SxSourceCopy.h"

namespace
{
    constexpr double pi = 3.14159265358979323846;

    inline uint64_t mixBits(uint64_t z) noexcept
    {
        z += 0x9e3779b97f4a7c15ull;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    // The draws of one pixel: floats in [0, 1) that depend only on (seed, x, y), so a band
    // draws what a single pass would, whichever thread runs it.
    class PixelDraws
    {
    public:
        PixelDraws(int seed, int x, int y) noexcept
            : key(mixBits(mixBits((uint32_t) seed) ^ ((uint64_t) (uint32_t) x << 32 | (uint32_t) y)))
        {
        }

        float operator[](int k) const noexcept
        {
            return (float) (mixBits(key + (uint64_t) k) >> 40) * (1.0f / 16777216.0f);
        }

    private:
        uint64_t key;
    };

    // Rows a move can reach: a distance (or half-spread) d moves at most floor(d) + 1 rows.
    // Beyond the image every move of far pixels lands outside, so the reach is capped there.
    int rowReach(float d, int height) noexcept
    {
        const float reach = std::abs(d) + 2.0f;
        return reach < (float) height ? (int) reach : height; // NaN takes the height too
    }

    // Every pixel of the source, in row order, is copied to its target when target(x, y, tx, ty)
    // puts one inside the image: the later pixel wins where two land on one place. A band of
    // destination rows replays the source rows within the reach around it and keeps only the
    // moves that land in its own rows, so bands write apart and give the single pass's image.
    template <typename Target, typename CopyPixel>
    void scatterRows(int width, int height, int reach, Target target, CopyPixel copyPixel)
    {
        const int bandRows = std::max(sx::rowBandHeight(width), 8 * reach); // replays stay a quarter of the work
        sx::forEachRowBand(height, bandRows, [&](int first, int end) {
            for (int y = std::max(first - reach, 0); y < std::min(end + reach, height); ++y)
                for (int x = 0; x < width; ++x)
                {
                    float tx, ty;
                    target(x, y, tx, ty);
                    // Kept in float until known to land inside, so a huge or NaN offset never
                    // overflows an integer.
                    if (tx >= 0.0f && ty >= (float) first && tx < (float) width && ty < (float) end)
                        copyPixel(x, y, (int) tx, (int) ty);
                }
        });
    }

    // A move by up to the distance at a random angle of the turn (a whole or an upper half).
    template <typename CopyPixel>
    void scatter(int width, int height, float distance, int seed, double turn, CopyPixel copyPixel)
    {
        const auto target = [&](int x, int y, float& tx, float& ty) {
            const PixelDraws r(seed, x, y);
            const float a = (float) ((double) r[0] * turn - pi);
            tx = (float) x + std::floor(std::sin(a) * (2.0f * r[1] * distance - distance));
            ty = (float) y + std::floor(std::cos(a) * (2.0f * r[2] * distance - distance));
        };
        scatterRows(width, height, rowReach(distance, height), target, copyPixel);
    }

    // Each pixel to (int(r1 · spread + x − spread / 2), int(r2 · spread + y − spread / 2)).
    template <typename CopyPixel>
    void scatterWithin(int width, int height, float spread, int seed, CopyPixel copyPixel)
    {
        const float half = spread * 0.5f;
        const auto target = [&](int x, int y, float& tx, float& ty) {
            const PixelDraws r(seed, x, y);
            tx = std::trunc(r[0] * spread + (float) x - half);
            ty = std::trunc(r[1] * spread + (float) y - half);
        };
        scatterRows(width, height, rowReach(half, height), target, copyPixel);
    }

    void copyPixel(const SxImageRgbaBytes& from, SxImageRgbaBytes& to, int x, int y, int tx, int ty) noexcept
    {
        std::memcpy(to.getLinePointer(ty) + (size_t) tx * 4, from.getLinePointer(y) + (size_t) x * 4, 4);
    }

    void copyPixel(const SxImageAlphaByte& from, SxImageAlphaByte& to, int x, int y, int tx, int ty) noexcept
    {
        to.getLinePointer(ty)[tx] = from.getLinePointer(y)[x];
    }

    // The moves read an unchanged copy, so no pixel moves twice and bands can run apart.
    template <typename Image>
    void scatterInPlace(Image& image, float distance, int seed, double turn)
    {
        if (image.isEmpty())
            return;
        const SxHeldImage<Image> source(image.clone());
        scatter(image.width, image.height, distance, seed, turn,
                [&](int x, int y, int tx, int ty) { copyPixel(*source, image, x, y, tx, ty); });
    }

    template <typename Image>
    void scatterInto(const Image& source, Image& destination, float spread, int seed)
    {
        if (source.isEmpty() || destination.isEmpty())
            return;
        SxHeldImage<Image> copy;
        const Image& readable = readableSource(source, destination, copy);
        if (&source != &destination)
            destination.copyPixelsFrom(source);
        const int width = std::min(source.width, destination.width), height = std::min(source.height, destination.height);
        scatterWithin(width, height, spread, seed,
                      [&](int x, int y, int tx, int ty) { copyPixel(readable, destination, x, y, tx, ty); });
    }
}

void scatterPixelsAlpha(SxImageAlphaByte& mask, float distance, int seed)
{
    scatterInPlace(mask, distance, seed, 2.0 * pi);
}

void scatterPixelsColor(SxImageRgbaBytes& image, float distance, int seed)
{
    scatterInPlace(image, distance, seed, pi);
}

void scatterPixelsColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float spread, int seed)
{
    scatterInto(source, destination, spread, seed);
}

void scatterPixelsAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float spread, int seed)
{
    scatterInto(source, destination, spread, seed);
}
