#pragma once
#include <cstring>
#include <random>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"

// Small deterministic fixtures of the imaging tests.
namespace testimages
{
    inline void fillRandom(uint8_t* bytes, size_t count, unsigned seed)
    {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> byte(0, 255);
        for (size_t i = 0; i < count; ++i)
            bytes[i] = (uint8_t) byte(random);
    }

    inline void fillRandom(SxImageRgbaBytes& image, unsigned seed)
    {
        fillRandom(image.getLinePointer(0), (size_t) image.width * (size_t) image.height * 4, seed);
    }

    inline void fillRandom(SxImageAlphaByte& image, unsigned seed)
    {
        fillRandom(image.data, (size_t) image.width * (size_t) image.height, seed);
    }

    template <typename Image>
    size_t byteCount(const Image& image, int bytesPerPixel)
    {
        return (size_t) image.width * (size_t) image.height * (size_t) bytesPerPixel;
    }

    inline bool samePixels(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        return a.width == b.width && a.height == b.height
            && std::memcmp(a.getLinePointer(0), b.getLinePointer(0), byteCount(a, 4)) == 0;
    }

    inline bool samePixels(const SxImageAlphaByte& a, const SxImageAlphaByte& b)
    {
        return a.width == b.width && a.height == b.height && std::memcmp(a.data, b.data, byteCount(a, 1)) == 0;
    }

    inline void copyPixels(SxImageRgbaBytes& to, const SxImageRgbaBytes& from)
    {
        std::memcpy(to.getLinePointer(0), from.getLinePointer(0), byteCount(from, 4));
    }

    inline void copyPixels(SxImageAlphaByte& to, const SxImageAlphaByte& from)
    {
        std::memcpy(to.data, from.data, byteCount(from, 1));
    }
}
