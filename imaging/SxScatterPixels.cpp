#include "SxScatterPixels.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <juce_core/juce_core.h>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"

namespace
{
    constexpr double pi = 3.14159265358979323846;

    // Offsets are kept in float until they are known to land inside the image, so a huge or
    // NaN distance never overflows an integer.
    template <typename CopyPixel>
    void scatter(int width, int height, float distance, int seed, double turn, CopyPixel copyPixel)
    {
        // A local generator seeded as the shared one would be: the same picture for the seed,
        // also while other threads (the other half of a split render) draw random numbers.
        juce::Random random((juce::int64) seed);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const float r1 = random.nextFloat(), r2 = random.nextFloat(), r3 = random.nextFloat();
                const float a = (float) ((double) r1 * turn - pi);
                const float tx = (float) x + std::floor(std::sin(a) * (2.0f * r2 * distance - distance));
                const float ty = (float) y + std::floor(std::cos(a) * (2.0f * r3 * distance - distance));
                if (tx >= 0.0f && ty >= 0.0f && tx < (float) width && ty < (float) height)
                    copyPixel(x, y, (int) tx, (int) ty);
            }
    }
}

void scatterPixelsAlpha(SxImageAlphaByte& mask, float distance, int seed)
{
    if (mask.isEmpty())
        return;
    scatter(mask.width, mask.height, distance, seed, 2.0 * pi, [&](int x, int y, int tx, int ty) {
        mask.getLinePointer(ty)[tx] = mask.getLinePointer(y)[x];
    });
}

void scatterPixelsColor(SxImageRgbaBytes& image, float distance, int seed)
{
    if (image.isEmpty())
        return;
    scatter(image.width, image.height, distance, seed, pi, [&](int x, int y, int tx, int ty) {
        std::memcpy(image.getLinePointer(ty) + (size_t) tx * 4, image.getLinePointer(y) + (size_t) x * 4, 4);
    });
}

namespace
{
    // Each source pixel in row order to (int(r1 · spread + x − spread / 2), int(r2 · spread + y − spread / 2)).
    template <typename CopyPixel>
    void scatterWithin(int width, int height, float spread, int seed, CopyPixel copyPixel)
    {
        juce::Random random((juce::int64) seed); // as the shared generator seeded with the seed
        const float half = spread * 0.5f;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const float r1 = random.nextFloat(), r2 = random.nextFloat();
                const float tx = std::trunc(r1 * spread + (float) x - half), ty = std::trunc(r2 * spread + (float) y - half);
                if (tx >= 0.0f && ty >= 0.0f && tx < (float) width && ty < (float) height)
                    copyPixel(x, y, (int) tx, (int) ty);
            }
    }
}

void scatterPixelsColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float spread, int seed)
{
    if (source.isEmpty() || destination.isEmpty())
        return;
    if (&source != &destination)
        destination.copyPixelsFrom(source);
    const int width = std::min(source.width, destination.width), height = std::min(source.height, destination.height);
    scatterWithin(width, height, spread, seed, [&](int x, int y, int tx, int ty) {
        std::memcpy(destination.getLinePointer(ty) + (size_t) tx * 4, source.getLinePointer(y) + (size_t) x * 4, 4);
    });
}

void scatterPixelsAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float spread, int seed)
{
    if (source.isEmpty() || destination.isEmpty())
        return;
    if (&source != &destination)
        destination.copyPixelsFrom(source);
    const int width = std::min(source.width, destination.width), height = std::min(source.height, destination.height);
    scatterWithin(width, height, spread, seed, [&](int x, int y, int tx, int ty) {
        destination.getLinePointer(ty)[tx] = source.getLinePointer(y)[x];
    });
}
