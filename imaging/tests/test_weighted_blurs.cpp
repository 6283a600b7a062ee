/*
 * Checks the blur filters on images and planes small enough to work out by hand. The cases look at
 * what happens at borders, under a limiting area, with zero alpha and when source and destination
 * are the same. Destinations are often prefilled with −1 so that untouched values can be told from
 * computed ones.
 */
#include <gtest/gtest.h>
#include <vector>
#include "ImagingTestImages.h"
#include "SxImageRgbaBytes.h"
#include "SxWeightedBlurs.h"

namespace
{
    PackedColor rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return packed::make(a, r, g, b); }
}

TEST(AlphaWeightedBoxBlur, TransparentPixelsLendNoColour)
{
    SxImageRgbaBytes source(3, 1), destination(3, 1);
    source.setPixel(rgb(200, 0, 0, 255), 0, 0);
    source.setPixel(rgb(0, 255, 0, 0), 1, 0);
    source.setPixel(rgb(100, 0, 0, 85), 2, 0);
    boxBlurColorAlphaWeighted(source, destination, 1.0f);
    // x = 1 sees all three: alpha (255 + 0 + 85) / 3, red (255·200 + 85·100) / 340.
    EXPECT_EQ(destination.getPixel(1, 0), rgb(175, 0, 0, 113));
    // Only x = 0 and x = 1 count: alpha (255 + 0) / 2 = 127.5 is cut to 127, and red stays 200
    // because the clear pixel has no weight.
    EXPECT_EQ(destination.getPixel(0, 0), rgb(200, 0, 0, 127)); // the border window holds two pixels

    SxImageRgbaBytes clear(2, 2), out(2, 2);
    clear.fill(rgb(90, 90, 90, 0));
    boxBlurColorAlphaWeighted(clear, out, 3.0f);
    // With no alpha in the window there is nothing to divide by, so the result is fully zero and
    // the hidden grey 90 does not survive.
    EXPECT_EQ(out.getPixel(1, 1), 0u);

    boxBlurColorAlphaWeighted(source, source, 1.0f);
    EXPECT_TRUE(testimages::samePixels(source, destination));
}

TEST(CosineWindowBlur, FlatStaysFlatAndAreaLimitsTheWrite)
{
    std::vector<float> in(7 * 5, 0.25f), out(7 * 5, -1.0f);
    FloatPlane source(in.data(), 7, 5), destination(out.data(), 7, 5);
    // The rectangle holds first and last positions, both included: columns 2 … 3 and rows 1 … 2.
    const IntRect area { 2, 1, 3, 2 };
    cosineWindowBlurPlane(source, destination, 2.0f, &area);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
        {
            const bool inside = x >= 2 && x <= 3 && y >= 1 && y <= 2;
            EXPECT_FLOAT_EQ(out[(size_t) (y * 7 + x)], inside ? 0.25f : -1.0f) << x << "," << y;
        }

    // A spike spreads evenly to both sides and stays highest at its centre.
    std::fill(in.begin(), in.end(), 0.0f);
    in[2 * 7 + 3] = 1.0f;
    // Without an area the whole plane is written, so the values left by the first call are
    // replaced, including the −1 in the corner.
    cosineWindowBlurPlane(source, destination, 1.0f);
    EXPECT_FLOAT_EQ(out[2 * 7 + 2], out[2 * 7 + 4]);
    EXPECT_GT(out[2 * 7 + 3], out[2 * 7 + 2]);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
}

TEST(ColorDistanceFromMean, FlatImageStaysZeroAndTheOddPixelIsBrightest)
{
    SxImageRgbaBytes flat(8, 8), out(8, 8);
    flat.fill(rgb(120, 60, 30));
    // All distances are zero here, so scaling to the largest one must not divide by zero.
    colorDistanceFromMean(flat, out, 0.0f);
    EXPECT_EQ(packed::red(out.getPixel(3, 3)), 0);

    SxImageRgbaBytes odd(8, 8);
    odd.fill(rgb(120, 60, 30));
    odd.setPixel(rgb(0, 200, 255), 5, 5);
    colorDistanceFromMean(odd, out, 0.0f);
    EXPECT_EQ(packed::red(out.getPixel(5, 5)), 255);
    EXPECT_EQ(packed::green(out.getPixel(5, 5)), 255);
    // The odd pixel pulls the mean by 1/64 of its offset, so the others lie 1/64 away and it lies
    // 63/64 away. Scaled to 255 that leaves them at about 4.
    EXPECT_LT(packed::red(out.getPixel(0, 0)), 10);
}

TEST(PlaneBoxBlurs, AverageTheWindowThatExists)
{
    // A step 0 | 90 across a 4 × 1 plane, radius 1.
    std::vector<float> in { 0.0f, 0.0f, 90.0f, 90.0f }, out(4, -1.0f);
    FloatPlane source(in.data(), 4, 1), destination(out.data(), 4, 1);
    boxBlurFloatPlane(source, destination, 1.0f);
    // The ends average two values and the middle three: x = 1 gives 90 / 3 = 30 and x = 2 gives
    // 180 / 3 = 60.
    EXPECT_EQ(out, (std::vector<float> { 0.0f, 30.0f, 60.0f, 90.0f }));

    ShortPlane shorts(4, 1), blurred(4, 1);
    shorts.values = { 0, 0, 60000, 60000 };
    const IntRect area { 1, 0, 1, 0 };
    boxBlurShortPlane(shorts, blurred, 1.0f, &area);
    // The area is the single pixel x = 1, 60000 / 3 = 20000; the others keep the zeros of the new
    // plane.
    EXPECT_EQ(blurred.values, (std::vector<uint16_t> { 0, 20000, 0, 0 }));
    // A radius of 0.4 reaches no neighbour, so the plane is copied unchanged.
    boxBlurShortPlane(shorts, blurred, 0.4f);
    EXPECT_EQ(blurred.values, shorts.values);
}
