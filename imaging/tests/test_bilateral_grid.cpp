// The banded bilateral grid gives CImg's blur_bilateral byte for byte, on one core or many.
#include "SxBilateralGrid.h"
#include "SxCImgBridge.h"
#include "SxCImgSupport.h"
#include "SxRowBands.h"
#include "SxWideLanes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include "foundation/SxImageRgbaBytes.h"

using cimg_library::CImg;

namespace
{
    // Gradients with edges and position-hashed noise.
    CImg<unsigned char> makePlane(int width, int height, int lowest, int highest)
    {
        CImg<unsigned char> plane(width, height, 1, 1);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const uint32_t hash = ((uint32_t) x * 73856093u) ^ ((uint32_t) y * 19349663u);
                const int noise = (int) ((hash * 2654435761u) >> 27) - 16;
                const int edge = (x > width / 3 && y < height / 2) ? 90 : 0;
                const int span = highest - lowest;
                const int v = lowest + (span > 0 ? (x * 7 + y * 3 + edge + noise + 64) % (span + 1) : 0);
                plane(x, y) = (unsigned char) std::clamp(v, lowest, highest);
            }
        return plane;
    }

    // What the filter was handed before: CImg's own filter, told the range by a second guide
    // channel holding only the lowest and the highest value.
    CImg<unsigned char> cimgReference(const CImg<unsigned char>& plane, uint8_t low, uint8_t high, float sigma,
                                      float sigmaRange, float samplingX, float samplingY, float samplingRange)
    {
        CImg<unsigned char> guide(plane.width(), plane.height(), 1, 2, low);
        std::copy_n(plane.data(), plane.size(), guide.data(0, 0, 0, 0));
        guide.data(0, 0, 0, 1)[plane.size() - 1] = high;
        CImg<unsigned char> out(plane);
        out.blur_bilateral(guide, sigma, sigma, sigma, sigmaRange, samplingX, samplingY, 1.0f, samplingRange);
        return out;
    }
}

// Also in one room kept across every case: grids and turned rows of other shapes left in it
// change nothing.
TEST(BilateralGrid, MatchesCImgByteForByteOnAnyNumberOfThreads)
{
    struct Case
    {
        const char* name;
        int width, height, lowest, highest;
        uint8_t low, high;
        float sigma, sigmaRange, samplingX, samplingY, samplingRange;
    };
    const Case cases[] = {
        { "fine grid", 150, 97, 0, 255, 0, 255, 7.5f, 3.6f, 5.5f, 5.6f, 255.0f / 32 },
        { "coarse grid, wide range sigma", 211, 64, 20, 230, 0, 250, 18.0f, 30.0f, 12.4f, 12.8f, 250.0f / 32 },
        { "default samplings", 80, 61, 10, 200, 10, 200, 4.0f, 20.0f, 0.0f, 0.0f, 0.0f },
        { "range wider than the plane's", 64, 40, 100, 140, 0, 255, 3.0f, 2.0f, 3.0f, 3.0f, 8.0f },
        { "flat range: a plain blur", 50, 30, 77, 77, 77, 77, 2.0f, 5.0f, 3.0f, 3.0f, 1.0f },
        { "one row", 90, 1, 0, 255, 0, 255, 2.0f, 5.0f, 3.0f, 1.0f, 8.0f },
        { "no spatial sigma", 40, 30, 0, 255, 0, 255, 0.0f, 5.0f, 3.0f, 3.0f, 8.0f },
    };
    BilateralGridCells kept;
    for (const auto& c : cases)
    {
        const CImg<unsigned char> plane = makePlane(c.width, c.height, c.lowest, c.highest);
        const CImg<unsigned char> expected = cimgReference(plane, c.low, c.high, c.sigma, c.sigmaRange, c.samplingX,
                                                           c.samplingY, c.samplingRange);
        // The plane may be its own guide (the passes of the colour filter give it so).
        for (const int threads : { 1, 8 })
            for (const bool wide : { true, false })
                for (const bool ownGuide : { false, true })
                    for (const bool keptRoom : { false, true })
                    {
                        sx::allowWideLanes(wide);
                        CImg<unsigned char> banded(plane);
                        const uint8_t* guide = ownGuide ? banded.data() : plane.data();
                        sx::runWithThreadLimit(threads, [&] {
                            bilateralGridPlane(banded, guide, c.low, c.high, c.sigma, c.sigmaRange, c.samplingX,
                                               c.samplingY, c.samplingRange, keptRoom ? &kept : nullptr);
                        });
                        EXPECT_TRUE(banded == expected) << c.name << " on " << threads << " threads, wide lanes "
                                                        << wide << ", own guide " << ownGuide << ", kept room "
                                                        << keptRoom;
                    }
        sx::allowWideLanes(true);
    }
}

namespace
{
    // A picture whose three channels carry the plane (grey), or the plane with blue shifted.
    SxImageRgbaBytes pictureOf(const CImg<unsigned char>& plane, int blueShift)
    {
        SxImageRgbaBytes image(plane.width(), plane.height());
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                uint8_t* pixel = image.getLinePointer(y) + (size_t) x * 4;
                const uint8_t v = plane(x, y);
                pixel[0] = (uint8_t) (x * 5 + y);
                pixel[1] = pixel[2] = v;
                pixel[3] = (uint8_t) std::clamp(v + blueShift, 0, 255);
            }
        return image;
    }
}

// The grey filter gives the colour filter's bytes: alpha untouched, channels equal, on one core
// or many; a picture in colour (one pixel's blue off) is filtered as colour.
TEST(BilateralGrid, GreyFilterGivesTheColourFiltersBytes)
{
    struct Case
    {
        const char* name;
        int width, height, lowest, highest, blueShift;
        float sigma, sigmaRange, gridPercent;
        int passes;
    };
    const Case cases[] = {
        { "six passes, fine grid", 151, 97, 0, 255, 0, 9.0f, 4.2f, 18.0f, 6 },
        { "narrow range, coarse grid", 120, 70, 90, 140, 0, 12.0f, 6.0f, 8.0f, 2 },
        { "flat picture", 40, 30, 77, 77, 0, 5.0f, 5.0f, 10.0f, 3 },
        { "one row", 90, 1, 0, 255, 0, 3.0f, 5.0f, 18.0f, 2 },
        { "one pixel", 1, 1, 50, 50, 0, 3.0f, 5.0f, 18.0f, 2 },
        { "relative sigma", 80, 60, 0, 255, 0, -4.0f, 5.0f, 10.0f, 2 },
        { "in colour", 100, 64, 0, 255, 9, 8.0f, 4.0f, 18.0f, 3 },
    };
    for (const auto& c : cases)
    {
        const SxImageRgbaBytes picture = pictureOf(makePlane(c.width, c.height, c.lowest, c.highest), c.blueShift);
        SxImageRgbaBytes expected(picture.width, picture.height);
        expected.copyPixelsFrom(picture);
        ASSERT_TRUE(bilateralFilterColor(expected, c.sigma, c.sigmaRange, c.gridPercent, c.passes)) << c.name;
        for (const int threads : { 1, 8 })
        {
            SxImageRgbaBytes grey(picture.width, picture.height);
            grey.copyPixelsFrom(picture);
            sx::runWithThreadLimit(threads, [&] {
                EXPECT_TRUE(bilateralFilterGreyColor(grey, c.sigma, c.sigmaRange, c.gridPercent, c.passes)) << c.name;
            });
            EXPECT_TRUE(grey.isEqualTo(expected)) << c.name << " on " << threads << " threads";
        }
    }
}
