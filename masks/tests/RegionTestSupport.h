#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>
#include "SxImageRgbaBytes.h"

namespace rgtest
{
    // An opaque image whose pixels have the colour values (R·65536 + G·256 + B) of the rows.
    inline SxImageRgbaBytes imageOfValues(std::initializer_list<std::initializer_list<uint32_t>> rows)
    {
        const int height = (int) rows.size(), width = (int) rows.begin()->size();
        SxImageRgbaBytes image(width, height);
        int y = 0;
        for (const auto& row : rows)
        {
            int x = 0;
            for (uint32_t v : row)
                image.setPixel(packed::make(255, (uint8_t) (v >> 16), (uint8_t) (v >> 8), (uint8_t) v), x++, y);
            ++y;
        }
        return image;
    }

    inline uint32_t valueAt(const SxImageRgbaBytes& image, int x, int y)
    {
        const PackedColor p = image.getPixel(x, y);
        return ((uint32_t) packed::red(p) << 16) | ((uint32_t) packed::green(p) << 8) | packed::blue(p);
    }

    // Random blobs of a few label colours: runs along rows with some rows repeated, so regions
    // touch in every direction and some are split into parts.
    inline SxImageRgbaBytes randomLabels(int width, int height, int colours, uint32_t seed)
    {
        SxImageRgbaBytes image(width, height);
        uint32_t state = seed;
        const auto next = [&] { state = state * 1664525u + 1013904223u; return state >> 8; };
        uint32_t value = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                if (next() % 3 == 0)
                    value = (next() % (uint32_t) colours) * 0x050301u + 0x102030u;
                const bool copyAbove = y > 0 && next() % 2 == 0;
                const uint32_t v = copyAbove ? valueAt(image, x, y - 1) : value;
                image.setPixel(packed::make(255, (uint8_t) (v >> 16), (uint8_t) (v >> 8), (uint8_t) v), x, y);
            }
        return image;
    }
}
