#pragma once
// The one-thread comparison of the passes that run their rows in bands: on all threads a pass
// must give, byte for byte, the image it gives on one thread. The picture is high enough for
// several bands, the last one shorter.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "RgbaTestSupport.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"

namespace bandsplit
{
    constexpr int fixtureWidth = 300, fixtureHeight = 611; // bands of 218 rows: 218, 218, 175

    // What a pass writes: the picture in place, or the mask (each case says which it changes).
    struct Images
    {
        SxImageRgbaBytes picture { photoLike(42, false) };
        SxImageRgbaBytes other { photoLike(7, true) }; // its edges fall elsewhere than the picture's
        SxImageAlphaByte mask { other };

        static SxImageRgbaBytes photoLike(unsigned seed, bool flipped)
        {
            SxImageRgbaBytes image(fixtureWidth, fixtureHeight);
            rgbatest::fillPhotoLike(image, seed);
            if (flipped)
                image.flip(true);
            return image;
        }
    };

    struct BandCase
    {
        const char* name;
        std::function<void(Images&)> pass;
    };

    inline bool sameMask(const SxImageAlphaByte& a, const SxImageAlphaByte& b)
    {
        return a.width == b.width && a.height == b.height
            && std::equal(a.data, a.data + (size_t) a.width * (size_t) a.height, b.data);
    }

    inline void expectOneThreadResult(const std::vector<BandCase>& cases)
    {
        ASSERT_GT(fixtureHeight, 2 * sx::rowBandHeight(fixtureWidth)) << "the fixture must span several bands";
        const Images untouched;
        for (const auto& c : cases)
        {
            Images split, single;
            c.pass(split);
            sx::runWithThreadLimit(1, [&] { c.pass(single); });
            EXPECT_TRUE(rgbatest::samePixels(split.picture, single.picture)) << c.name;
            EXPECT_TRUE(sameMask(split.mask, single.mask)) << c.name;
            EXPECT_FALSE(rgbatest::samePixels(split.picture, untouched.picture) && sameMask(split.mask, untouched.mask))
                << c.name << " left the images as they were";
        }
    }
}
