#pragma once
// A drawn portrait for the painting styles' tests: a skin-toned face with hair, brows, a mouth
// and two eyes (white, a brown iris, a black pupil) on a muted background, with a little
// sensor noise. Sizes follow the picture, so the same face serves a preview and a full size.
#include "foundation/SxImageRgbaBytes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace paintedFace
{
    struct Eye
    {
        double x, y, irisRadius;
    };

    struct Face
    {
        int width, height;
        Eye left, right;
    };

    inline Face layout(int width, int height)
    {
        const double w = width, h = height;
        // A waist-up portrait's proportions: the face a fifth of the picture across.
        const double eyeY = 0.42 * h, iris = 0.0068 * w;
        return { width, height, { 0.462 * w, eyeY, iris }, { 0.538 * w, eyeY, iris } };
    }

    inline double ellipseDistance(double x, double y, double cx, double cy, double rx, double ry)
    {
        const double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return std::sqrt(dx * dx + dy * dy);
    }

    // Position-seeded noise in −1 … 1.
    inline double noiseAt(int x, int y)
    {
        uint32_t v = (uint32_t) x * 0x8da6b343u ^ (uint32_t) y * 0xd8163841u;
        v ^= v >> 16;
        v *= 0x21f0aaadu;
        v ^= v >> 15;
        return (double) (v & 0xffff) / 32767.5 - 1.0;
    }

    inline SxImageRgbaBytes* draw(int width, int height)
    {
        const Face face = layout(width, height);
        const double w = width, h = height;
        auto* image = new SxImageRgbaBytes(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // Background, then hair, face, brows, eyes and mouth over it.
                double r = 120 + 30 * y / h, g = 132 + 25 * y / h, b = 150 + 20 * y / h;
                const auto paint = [&](double cr, double cg, double cb) { r = cr, g = cg, b = cb; };
                if (ellipseDistance(x, y, 0.5 * w, 0.4 * h, 0.135 * w, 0.16 * h) < 1.0)
                    paint(88, 64, 40);
                if (ellipseDistance(x, y, 0.5 * w, 0.45 * h, 0.1 * w, 0.135 * h) < 1.0)
                {
                    const double shade = 1.0 - 0.15 * std::max(0.0, (x - 0.5 * w) / (0.1 * w));
                    paint(216 * shade, 172 * shade, 142 * shade);
                }
                for (const Eye& e : { face.left, face.right })
                {
                    const double dx = x - e.x, dy = y - e.y;
                    if (std::abs(dx) < 2.6 * e.irisRadius && std::abs(dy + 2.4 * e.irisRadius) < 0.35 * e.irisRadius)
                        paint(60, 42, 30); // brow
                    if (ellipseDistance(x, y, e.x, e.y, 2.2 * e.irisRadius, 1.05 * e.irisRadius) < 1.0)
                        paint(214, 204, 194);
                    const double d = std::hypot(dx, dy);
                    if (d < e.irisRadius)
                        paint(104, 72, 48);
                    if (d < 0.4 * e.irisRadius)
                        paint(24, 18, 16);
                }
                if (ellipseDistance(x, y, 0.5 * w, 0.53 * h, 0.03 * w, 0.008 * h) < 1.0)
                    paint(170, 70, 70);
                const double n = 3.0 * noiseAt(x, y);
                image->setPixel(packed::make(255, (uint8_t) std::clamp(r + n, 0.0, 255.0),
                                             (uint8_t) std::clamp(g + n, 0.0, 255.0),
                                             (uint8_t) std::clamp(b + n, 0.0, 255.0)),
                                x, y);
            }
        return image;
    }

    inline double lumaAt(const SxImageRgbaBytes& image, int x, int y)
    {
        const PackedColor p = image.getPixel(x, y);
        return 0.299 * packed::red(p) + 0.587 * packed::green(p) + 0.114 * packed::blue(p);
    }

    // The mean luma inside a disc.
    inline double discLuma(const SxImageRgbaBytes& image, double cx, double cy, double radius)
    {
        double sum = 0.0;
        int n = 0;
        for (int y = (int) (cy - radius); y <= (int) (cy + radius); ++y)
            for (int x = (int) (cx - radius); x <= (int) (cx + radius); ++x)
                if (std::hypot(x - cx, y - cy) <= radius && x >= 0 && y >= 0 && x < image.width && y < image.height)
                {
                    sum += lumaAt(image, x, y);
                    ++n;
                }
        return n > 0 ? sum / n : 0.0;
    }

    // How much darker an eye's iris is than the skin below it and beside it.
    inline double eyeContrast(const SxImageRgbaBytes& image, const Eye& e)
    {
        const double iris = discLuma(image, e.x, e.y, 0.7 * e.irisRadius);
        const double below = discLuma(image, e.x, e.y + 3.0 * e.irisRadius, 0.8 * e.irisRadius);
        const double outer = discLuma(image, e.x + (e.x < image.width * 0.5 ? -3.4 : 3.4) * e.irisRadius, e.y,
                                      0.8 * e.irisRadius);
        return 0.5 * (below + outer) - iris;
    }

    // How much lighter the bridge of the nose is than the darker iris: the eyes are two.
    inline double eyeSeparation(const SxImageRgbaBytes& image, const Face& face)
    {
        const double bridge = discLuma(image, 0.5 * face.width, face.left.y, 0.8 * face.left.irisRadius);
        return bridge - std::max(discLuma(image, face.left.x, face.left.y, 0.7 * face.left.irisRadius),
                                 discLuma(image, face.right.x, face.right.y, 0.7 * face.right.irisRadius));
    }
}
