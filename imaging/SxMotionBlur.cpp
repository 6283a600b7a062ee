/*
 * Blurs along a line by averaging, for every destination pixel, the source pixels met on a
 * straight walk from it. The walk adds alpha and alpha-weighted colour into a record that starts
 * empty for each pixel; a second walk the opposite way may add to the same record before the sums
 * are divided.
 */
#include "SxMotionBlur.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "SxImageRgbaBytes.h"
#include "SxSourceCopy.h"

namespace
{
    int signOf(int v) noexcept { return (v > 0) - (v < 0); }

    // Sums of alpha and alpha-weighted colour along one walk.
    struct Gathered
    {
        long long alpha = 0, red = 0, green = 0, blue = 0;
        int count = 0;
    };

    // A Bresenham walk of the offset (dx, dy), at most `steps` samples, from (x, y).
    void walk(const SxImageRgbaBytes& image, int x, int y, int dx, int dy, int steps, Gathered& g) noexcept
    {
        const bool xMajor = std::abs(dx) >= std::abs(dy);
        const int major = xMajor ? std::abs(dx) : std::abs(dy), minor = xMajor ? std::abs(dy) : std::abs(dx);
        const int majorStep = signOf(xMajor ? dx : dy), minorStep = signOf(xMajor ? dy : dx);
        // References to the by-value x and y, so stepping them also moves the position the loop
        // tests and reads.
        int& majorCoord = xMajor ? x : y;
        int& minorCoord = xMajor ? y : x;
        // For offset (4, 1) the error starts at -2, giving samples (0,0), (1,0), (2,1), (3,1).
        int error = 2 * minor - major;
        for (int i = 0; i < steps && image.contains(x, y); ++i)
        {
            const uint8_t* p = image.getLinePointer(y) + (size_t) x * 4;
            g.alpha += p[0];
            g.red += p[0] * p[1];
            g.green += p[0] * p[2];
            g.blue += p[0] * p[3];
            ++g.count;
            // With a zero offset the error stays 0, so without the major test this loop would
            // never end.
            while (error >= 0 && major != 0)
            {
                minorCoord += minorStep;
                error -= 2 * major;
            }
            majorCoord += majorStep;
            error += 2 * minor;
        }
    }
}

void motionBlurColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float length, float angle,
                     bool bothDirections)
{
    const int steps = (int) length;
    if (steps < 1 || source.isEmpty() || destination.isEmpty())
        return;
    // Only the slope matters: length 10 at 45 degrees gives (7, 7), yet the walk still takes up to
    // 10 samples.
    const int dx = (int) ((double) std::cos(angle) * steps), dy = (int) ((double) std::sin(angle) * steps);
    SxHeldImage<SxImageRgbaBytes> copy;
    const SxImageRgbaBytes& from = readableSource(source, destination, copy);
    const int width = std::min(from.width, destination.width), height = std::min(from.height, destination.height);

    for (int y = 0; y < height; ++y)
    {
        uint8_t* out = destination.getLinePointer(y);
        for (int x = 0; x < width; ++x, out += 4)
        {
            Gathered g;
            walk(from, x, y, dx, dy, steps, g);
            if (bothDirections)
                walk(from, x, y, -dx, -dy, steps, g);
            // The start pixel lies inside the image, so count is at least 1.
            out[0] = (uint8_t) (g.alpha / g.count);
            if (out[0] == 0)
                continue; // nothing visible to average: the colour stays
            // A nonzero mean means the alpha sum is nonzero too. Opaque 200 averaged with a
            // transparent pixel stays 200, at alpha 127.
            out[1] = (uint8_t) (g.red / g.alpha);
            out[2] = (uint8_t) (g.green / g.alpha);
            out[3] = (uint8_t) (g.blue / g.alpha);
        }
    }
}
