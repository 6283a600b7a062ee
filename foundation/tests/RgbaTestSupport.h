#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"

// Small fixtures shared by the colour-image tests.
namespace rgbatest
{
    struct Released
    {
        void operator()(SxSmartPtr* p) const { p->release(); }
    };
    using ImagePtr = std::unique_ptr<SxImageRgbaBytes, Released>;

    inline PackedColor argb(int a, int r, int g, int b)
    {
        return packed::make((uint8_t) a, (uint8_t) r, (uint8_t) g, (uint8_t) b);
    }

    // "(A, R, G, B)", so a failed comparison of pixels reads as bytes.
    inline std::string describe(PackedColor c)
    {
        return "(" + std::to_string(packed::alpha(c)) + ", " + std::to_string(packed::red(c)) + ", "
             + std::to_string(packed::green(c)) + ", " + std::to_string(packed::blue(c)) + ")";
    }

    inline SxImageRgbaBytes onePixel(PackedColor c)
    {
        SxImageRgbaBytes image(1, 1);
        image.setPixel(c, 0, 0);
        return image;
    }

    inline SxImageAlphaByte oneByte(int v)
    {
        SxImageAlphaByte mask(1, 1);
        mask.data[0] = (uint8_t) v;
        return mask;
    }

    inline void fillRandom(SxImageRgbaBytes& image, unsigned seed)
    {
        std::mt19937 random(seed);
        for (size_t i = 0; i < image.getNumBytes(); ++i)
            image.data[i] = (uint8_t) random();
    }

    // Ramps, a dark disc, seeded noise and a soft alpha: smooth areas and edges, as in a
    // photograph, for kernels whose output must not depend on how the rows are split.
    inline void fillPhotoLike(SxImageRgbaBytes& image, unsigned seed)
    {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> noise(-20, 20);
        const auto clamped = [](int v) { return (uint8_t) std::clamp(v, 0, 255); };
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                const int dx = x - image.width / 2, dy = y - image.height / 3;
                const bool inDisc = dx * dx + dy * dy < image.width * image.width / 9;
                const int alpha = 255 - 200 * x / std::max(1, image.width) * y / std::max(1, image.height);
                image.setPixel(argb(clamped(alpha + noise(random) / 4), clamped((inDisc ? 40 : 255 * x / image.width) + noise(random)),
                                    clamped(255 * y / image.height + noise(random)), clamped((inDisc ? 200 : 90) + noise(random))),
                               x, y);
            }
    }

    inline bool samePixels(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        return a.width == b.width && a.height == b.height
            && (a.getNumBytes() == 0 || std::memcmp(a.data, b.data, a.getNumBytes()) == 0);
    }
}
