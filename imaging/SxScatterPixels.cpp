#include "SxScatterPixels.h"
#include <cmath>
#include <cstring>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxSharedRandom.h"

namespace
{
    constexpr double pi = 3.14159265358979323846;

    // Offsets are kept in float until they are known to land inside the image, so a huge or
    // NaN distance never overflows an integer.
    template <typename CopyPixel>
    void scatter(int width, int height, float distance, int seed, double turn, CopyPixel copyPixel)
    {
        seedSharedRandom(seed);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const float r1 = sharedRandomFloat(), r2 = sharedRandomFloat(), r3 = sharedRandomFloat();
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
