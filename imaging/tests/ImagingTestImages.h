/*
 * Fills colour images and masks with repeatable pixels, and compares and copies them for tests.
 * The filling starts from a seed, so a test can make the same picture again, either as pure noise
 * or as a picture with shapes in it. The helpers that fill with noise, compare or copy treat an
 * image as one block of bytes from its first line on, so they rely on lines that follow one
 * another without a gap.
 */
#pragma once
#include <algorithm>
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
        // Each factor is widened before the product, so the count of a large image does not
        // overflow int.
        return (size_t) image.width * (size_t) image.height * (size_t) bytesPerPixel;
    }

    inline bool samePixels(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        // The sizes are compared first because the byte count comes from a alone: with a smaller
        // b, memcmp would read past its end.
        return a.width == b.width && a.height == b.height
            && std::memcmp(a.getLinePointer(0), b.getLinePointer(0), byteCount(a, 4)) == 0;
    }

    inline bool samePixels(const SxImageAlphaByte& a, const SxImageAlphaByte& b)
    {
        return a.width == b.width && a.height == b.height && std::memcmp(a.data, b.data, byteCount(a, 1)) == 0;
    }

    inline void copyPixels(SxImageRgbaBytes& to, const SxImageRgbaBytes& from)
    {
        // The target must already have the source's size, since the count comes from the source.
        std::memcpy(to.getLinePointer(0), from.getLinePointer(0), byteCount(from, 4));
    }

    inline void copyPixels(SxImageAlphaByte& to, const SxImageAlphaByte& from)
    {
        std::memcpy(to.data, from.data, byteCount(from, 1));
    }

    // A photo-like picture: gradients, a hard-edged disc and bar, and noise, with alpha
    // varying across it, so filters meet flat areas, edges and texture alike.
    inline void fillPhotoLike(SxImageRgbaBytes& image, unsigned seed)
    {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> noise(-20, 20);
        const auto clampByte = [](int v) { return (uint8_t) std::clamp(v, 0, 255); };
        const int w = image.width, h = image.height;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const int dx = x - w / 3, dy = y - h / 2;
                // The disc's centre is a third across and halfway down. At 150 × 1333 that is (50,
                // 666), with a radius of 150 / 4 = 37, so the edge lies where dx² + dy² reaches
                // 1369.
                const bool disc = dx * dx + dy * dy < (w / 4) * (w / 4);
                const bool bar = x > w * 2 / 3 && x < w * 2 / 3 + 9;
                uint8_t* p = image.getLinePointer(y) + (size_t) x * 4;
                // Noise is drawn once for each byte in a fixed order, so adding or moving a draw
                // changes the pixels after it. This byte starts at 140 at the left and would reach
                // 274 at the right of a 150-pixel row, which the clamp holds to 255.
                p[0] = clampByte(160 + (x * 95) / w + noise(random));
                p[1] = clampByte((disc ? 220 : (x * 200) / w) + noise(random));
                p[2] = clampByte((bar ? 20 : (y * 255) / h) + noise(random));
                p[3] = clampByte((disc ? 40 : ((x + y) * 255) / (w + h)) + noise(random));
            }
    }

    // Its mask: the green channel of the photo-like picture.
    inline void fillPhotoLike(SxImageAlphaByte& mask, unsigned seed)
    {
        SxImageRgbaBytes picture(mask.width, mask.height);
        fillPhotoLike(picture, seed);
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width; ++x)
                mask.getLinePointer(y)[x] = picture.getLinePointer(y)[x * 4 + 2];
    }
}
