// Every band-split kernel gives, on all threads, the image it gives on one thread, byte for
// byte. The picture is tall enough for several bands, the last one short, so halos cross band
// edges and a band may be lower than the halo it reads.
#include <gtest/gtest.h>
#include <functional>
#include "ImagingTestImages.h"
#include "SxOilPaint.h"
#include "SxRowBands.h"

using namespace testimages;

namespace
{
    constexpr int fixtureWidth = 150, fixtureHeight = 1333; // bands of 436 rows: 436, 436, 436, 25

    template <typename Image>
    struct BandCase
    {
        const char* name;
        std::function<void(Image&)> filter;
    };

    SxImageAlphaByte paintTip()
    {
        SxImageAlphaByte tip(16, 16);
        fillRandom(tip, 5);
        return tip;
    }

    template <typename Image>
    void expectOneThreadResult(const std::vector<BandCase<Image>>& cases)
    {
        Image picture(fixtureWidth, fixtureHeight);
        fillPhotoLike(picture, 42);
        for (const auto& c : cases)
        {
            SxHeldImage<Image> split(picture.clone()), single(picture.clone());
            c.filter(*split);
            sx::runWithThreadLimit(1, [&] { c.filter(*single); });
            EXPECT_TRUE(samePixels(*split, *single)) << c.name;
            EXPECT_FALSE(samePixels(*split, picture)) << c.name << " left the picture as it was";
        }
    }
}

TEST(BandSplit, ColourKernelsGiveTheOneThreadResult)
{
    const SxImageAlphaByte tip = paintTip();
    expectOneThreadResult<SxImageRgbaBytes>({
        { "oil paint, mask", [&](SxImageRgbaBytes& image) { oilifyWithMaskColor(image, tip, 14.0f); } },
        { "oil paint, disc", [](SxImageRgbaBytes& image) { oilifyColor(image, 9.0f); } },
    });
}
