#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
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

    inline void fillRandom(SxImageRgbaBytes& image, unsigned seed)
    {
        std::mt19937 random(seed);
        for (size_t i = 0; i < image.getNumBytes(); ++i)
            image.data[i] = (uint8_t) random();
    }

    inline bool samePixels(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        return a.width == b.width && a.height == b.height
            && (a.getNumBytes() == 0 || std::memcmp(a.data, b.data, a.getNumBytes()) == 0);
    }
}
