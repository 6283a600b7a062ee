/*
 * Checks colour conversions on single float triples and on whole images. For triples, convert
 * calls one conversion through a function pointer and returns its three outputs as a value, so a
 * forward and an inverse call can nest, and expectNear compares the result channel by channel. The
 * image tests go to Lab in byte or float form, and two of them come back to RGB within bounds that
 * allow for what truncation loses. Each test builds its own data, so none depends on another
 * having run.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "SxColorModels.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxImageRgbaFloat.h"
#include "SxLabImages.h"

namespace
{
    struct Triple
    {
        float a, b, c;
    };

    using Conversion = void (*)(float, float, float, float&, float&, float&) noexcept;

    Triple convert(Conversion f, Triple in)
    {
        Triple out {};
        f(in.a, in.b, in.c, out.a, out.b, out.c);
        return out;
    }

    // The bound is inclusive and shared by all three channels, so a tolerance of 0 asks for exact
    // equality.
    void expectNear(Triple actual, Triple expected, float tolerance, const std::string& what)
    {
        EXPECT_NEAR(actual.a, expected.a, tolerance) << what;
        EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
        EXPECT_NEAR(actual.c, expected.c, tolerance) << what;
    }

    SxImageRgbaBytes onePixel(PackedColor colour)
    {
        SxImageRgbaBytes image(1, 1);
        image.setPixel(colour, 0, 0);
        return image;
    }
}

TEST(ColorModels, WhiteInXyzAndLabIsCloseToButNotExactlyTheReference)
{
    const Triple xyz = convert(srgbToXyz, { 1.0f, 1.0f, 1.0f });
    expectNear(xyz, { 0.95047f, 0.99996f, 1.08898f }, 1e-5f, "XYZ of white");

    // Y falls short of 1, and L with it: 116 * cbrt(0.99996) - 16 = 99.998.
    const Triple lab = convert(xyzToLab, xyz);
    expectNear(lab, { 99.998f, 0.010f, -0.017f }, 1e-3f, "Lab of white");
}

TEST(ColorModels, LabBytesOfWhiteAndRedKeepAlpha)
{
    struct Case
    {
        PackedColor in;
        int l, a, b;
    };
    // L is scaled by 2.55, a and b are offset by 128, and the fraction is dropped. Red gives 53.23
    // * 2.55 = 135.7, so 135, and 80.12 + 128 = 208.12, so 208. White's b of -0.017 lands just
    // under 128 and becomes 127.
    const Case cases[] = {
        { packed::make(77, 255, 255, 255), 254, 128, 127 }, // L 99.998 truncates to 254
        { packed::make(200, 255, 0, 0), 135, 208, 195 },    // L 53.23, a 80.12, b 67.22
        { packed::make(0, 0, 0, 0), 0, 128, 128 },
    };
    for (const Case& c : cases)
    {
        const SxImageRgbaBytes source = onePixel(c.in);
        SxImageRgbaBytes lab(1, 1);
        convertToLabBytes(source, lab);
        const PackedColor out = lab.getPixel(0, 0);
        EXPECT_EQ(packed::alpha(out), packed::alpha(c.in));
        EXPECT_EQ(packed::red(out), c.l);
        EXPECT_EQ(packed::green(out), c.a);
        EXPECT_EQ(packed::blue(out), c.b);
    }
}

TEST(ColorModels, PixelToLabOfBlackLeavesTheFirstFloat)
{
    LabColor lab;
    // This value has to survive the call, while a and b start at 9 so that the zeros checked below
    // can only have been written by it.
    lab.first = 42.5f;
    lab.a = lab.b = 9.0f;
    pixelToLab(packed::make(255, 0, 0, 0), lab);
    EXPECT_EQ(lab.first, 42.5f);
    EXPECT_NEAR(lab.l, 0.0f, 1e-6f);
    EXPECT_EQ(lab.a, 0.0f);
    EXPECT_EQ(lab.b, 0.0f);
}

TEST(ColorModels, OutOfGamutXyzIsShiftedUpBeforeEncoding)
{
    // Pure X and Y without Z: the linear blue of the inverse matrix is negative.
    const float x = 0.5f, y = 0.5f, z = 0.0f;
    // Gives about 0.852, 0.453 and -0.074. Subtracting the lowest from all three makes blue
    // exactly 0 and red 0.926; clipping blue alone would leave red at 0.852 and miss the expected
    // value.
    const double lr = 3.2406 * x - 1.5372 * y, lg = -0.9689 * x + 1.8758 * y, lb = 0.0557 * x - 0.2040 * y;
    ASSERT_LT(lb, 0.0);

    const Triple rgb = convert(xyzToSrgb, { x, y, z });
    // The power part of the sRGB curve is enough, as both values encoded here lie far above the
    // linear part near black.
    const auto encode = [](double c) { return 1.055 * std::pow(c, 0.41666666) - 0.055; };
    EXPECT_EQ(rgb.c, 0.0f);
    EXPECT_NEAR(rgb.a, encode(lr - lb), 1e-5);
    EXPECT_NEAR(rgb.b, encode(lg - lb), 1e-5);
}

TEST(ColorModels, InverseMatricesAreExact)
{
    // The published inverse of the YUV matrix, to its seven decimals.
    expectNear(convert(yuvToSrgb, { 1.0f, 0.0f, 0.0f }), { 1.0f, 1.0f, 1.0f }, 1e-6f, "Y only");
    // A unit input picks out one column of the matrix, so a wrong coefficient shows in a single
    // channel of a single line.
    expectNear(convert(yuvToSrgb, { 0.0f, 1.0f, 0.0f }), { -0.0000394571f, -0.3946102f, 2.0320000f }, 1e-6f, "U only");
    expectNear(convert(yuvToSrgb, { 0.0f, 0.0f, 1.0f }), { 1.1398280f, -0.5805003f, -0.0004814f }, 1e-6f, "V only");

    // Video levels: black is Y 16, white Y 235, greys have Cb = Cr = 128.
    expectNear(convert(srgbToYcbcr, { 0.0f, 0.0f, 0.0f }), { 16.0f, 128.0f, 128.0f }, 1e-4f, "black");
    expectNear(convert(srgbToYcbcr, { 1.0f, 1.0f, 1.0f }), { 235.0f, 128.0f, 128.0f }, 1e-3f, "white");
    expectNear(convert(srgbToJpegYcbcr, { 1.0f, 1.0f, 1.0f }), { 1.0f, 0.5f, 0.5f }, 1e-5f, "JPEG white");
}

TEST(ColorModels, EveryModelRoundTrips)
{
    struct Model
    {
        const char* name;
        Conversion forward, inverse;
        float tolerance;
    };
    // The XYZ-based models go back through the rounded published sRGB matrix, hence the looser bound.
    const Model models[] = {
        { "YUV", srgbToYuv, yuvToSrgb, 1e-5f },
        { "YCbCr", srgbToYcbcr, ycbcrToSrgb, 1e-5f },
        { "YPbPr", srgbToYpbpr, ypbprToSrgb, 1e-5f },
        { "JPEG YCbCr", srgbToJpegYcbcr, jpegYcbcrToSrgb, 1e-5f },
        { "YDbDr", srgbToYdbdr, ydbdrToSrgb, 1e-5f },
        { "YIQ", srgbToYiq, yiqToSrgb, 1e-5f },
        { "HSV", srgbToHsv, hsvToSrgb, 1e-5f },
        { "HSL", srgbToHsl, hslToSrgb, 1e-5f },
        { "HSI", srgbToHsi, hsiToSrgb, 1e-5f },
        { "Lab", srgbToLab, labToSrgb, 1e-3f },
        { "Luv", srgbToLuv, luvToSrgb, 1e-3f },
        { "LCh", srgbToLch, lchToSrgb, 1e-3f },
        { "CAT02 LMS", srgbToCat02Lms, cat02LmsToSrgb, 1e-3f },
    };
    // Red, green and blue each lead once, to cover different parts of the hue circle. The grey has
    // no hue, 0.02 and 0.01 lie on the linear part of the sRGB curve with 0.05 just above it, and
    // yellow has two equal maxima and a minimum of 0.
    const Triple colours[] = { { 0.8f, 0.3f, 0.1f }, { 0.1f, 0.9f, 0.4f }, { 0.2f, 0.3f, 0.95f },
                               { 0.5f, 0.5f, 0.5f }, { 0.05f, 0.02f, 0.01f }, { 1.0f, 1.0f, 0.0f } };
    for (const Model& m : models)
        for (const Triple& c : colours)
            expectNear(convert(m.inverse, convert(m.forward, c)), c, m.tolerance, m.name);
}

TEST(ColorModels, HueModelsOfGreysAndBlack)
{
    expectNear(convert(srgbToHsv, { 0.4f, 0.4f, 0.4f }), { 0.0f, 0.0f, 0.4f }, 0.0f, "HSV grey");
    expectNear(convert(srgbToHsl, { 0.4f, 0.4f, 0.4f }), { 0.0f, 0.0f, 0.4f }, 0.0f, "HSL grey");
    expectNear(convert(srgbToHsi, { 0.0f, 0.0f, 0.0f }), { 0.0f, 0.0f, 0.0f }, 0.0f, "HSI black");

    const Triple at0 = convert(hsvToSrgb, { 0.0f, 0.7f, 0.9f });
    // The hue circle has six sectors of 60 degrees, numbered from 0, so 360 / 60 = 6 has to wrap
    // back to the first.
    const Triple at360 = convert(hsvToSrgb, { 360.0f, 0.7f, 0.9f });
    expectNear(at360, at0, 1e-6f, "hue 360 is hue 0");
    // A hue that is not a number has to give black, although lightness 0.5 alone would suggest a
    // mid grey.
    expectNear(convert(hslToSrgb, { std::nanf(""), 0.5f, 0.5f }), { 0.0f, 0.0f, 0.0f }, 0.0f, "no hue");
    expectNear(convert(srgbToHsv, { 0.0f, 0.0f, 1.0f }), { 240.0f, 1.0f, 1.0f }, 1e-5f, "blue");
    const Triple lch = convert(srgbToLch, { 0.5f, 0.5f, 0.5f });
    EXPECT_NEAR(lch.a, 53.389f, 0.01f);
    EXPECT_NEAR(lch.b, 0.0f, 0.02f); // the hue of a grey is rounding noise
}

TEST(LabImages, FloatImagesRoundTripWithinALevel)
{
    SxImageRgbaBytes source(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            source.setPixel(packed::make((uint8_t) (x * 16), (uint8_t) (x * 17), (uint8_t) (y * 17), (uint8_t) (255 - x * 8)), x, y);

    SxImageRgbaFloat lab(16, 16);
    convertToLabFloat(source, lab);
    // The source alpha is 5 * 16 = 80 and stays on the 0 to 255 scale instead of becoming 80 /
    // 255.
    EXPECT_EQ(lab.getPixel(5, 0).a, 80.0f); // the alpha byte value
    SxImageRgbaBytes back(16, 16);
    // The destination comes first here, while convertToLabFloat takes the source first.
    convertLabFloatToRgb(back, lab);

    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const PackedColor in = source.getPixel(x, y), out = back.getPixel(x, y);
            EXPECT_EQ(packed::alpha(out), packed::alpha(in));
            // Truncation on the way back and the published matrix's rounding: at most two levels.
            for (int shift = 8; shift < 32; shift += 8)
                EXPECT_NEAR((int) ((out >> shift) & 0xff), (int) ((in >> shift) & 0xff), 2) << x << "," << y;
        }
}

TEST(LabImages, ByteImagesOfGreysRoundTripWithinAFewLevels)
{
    // The byte form quantises L to 1/2.55 and a, b to whole units (white's b of −0.017 becomes
    // −1), so greys come back close but not exact.
    SxImageRgbaBytes source(256, 1);
    for (int x = 0; x < 256; ++x)
        source.setPixel(packed::make(200, (uint8_t) x, (uint8_t) x, (uint8_t) x), x, 0);
    SxImageRgbaBytes lab(256, 1), back(256, 1);
    convertToLabBytes(source, lab);
    convertLabBytesToRgb(back, lab);
    for (int x = 0; x < 256; ++x)
    {
        const PackedColor out = back.getPixel(x, 0);
        EXPECT_EQ(packed::alpha(out), 200);
        for (int shift = 8; shift < 32; shift += 8)
            EXPECT_NEAR((int) ((out >> shift) & 0xff), x, 4) << x;
    }
}

TEST(LabImages, LightnessMovesBetweenMaskAndFloatImage)
{
    SxImageRgbaFloat lab(3, 1);
    // The values run alpha, L, a, b, with L held in r. 50 * 2.55 = 127.5 is expected as 127.
    lab.setPixel({ 9.0f, 50.0f, 12.0f, -7.0f }, 0, 0);
    lab.setPixel({ 9.0f, 100.0f, 0.0f, 0.0f }, 1, 0);
    lab.setPixel({ 9.0f, 140.0f, 0.0f, 0.0f }, 2, 0); // beyond L 100: the byte clamps

    SxImageAlphaByte mask(3, 1);
    labLightnessToMask(lab, mask);
    EXPECT_EQ(mask.data[0], 127);
    EXPECT_EQ(mask.data[1], 255);
    EXPECT_EQ(mask.data[2], 255);

    // 51 / 2.55 = 20 has to replace the 50 in r, while alpha, g and b come through as they were
    // set.
    mask.data[0] = 51;
    maskToLabLightness(lab, mask);
    const SxImageRgbaFloat::Pixel p = lab.getPixel(0, 0);
    EXPECT_NEAR(p.r, 20.0f, 1e-4f);
    EXPECT_EQ(p.a, 9.0f);
    EXPECT_EQ(p.g, 12.0f);
    EXPECT_EQ(p.b, -7.0f);
}

TEST(LabImages, ImagesOfDifferentSizesConvertTheSharedExtent)
{
    // The images share only 2 by 2 pixels: (1, 1) is the last of them, and (1, 2) lies in the
    // destination but below the source.
    SxImageRgbaBytes source(4, 2), destination(2, 4);
    source.fill(packed::make(255, 255, 255, 255));
    convertToLabBytes(source, destination);
    EXPECT_EQ(packed::red(destination.getPixel(1, 1)), 254);
    EXPECT_EQ(destination.getPixel(1, 2), 0u); // outside the source: untouched
}
