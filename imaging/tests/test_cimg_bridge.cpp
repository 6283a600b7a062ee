#include <gtest/gtest.h>
#include "ImagingTestImages.h"
#include "SxBilateralGrid.h"
#include "SxCImgBridge.h"
#include "SxWideLanes.h"
#include "SxCImgSupport.h"
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include "tests/LargePageTestSupport.h"

using cimg_library::CImg;

namespace
{
    SxImageRgbaBytes filled(int w, int h, PackedColor colour)
    {
        SxImageRgbaBytes image(w, h);
        image.fill(colour);
        return image;
    }

    // The streamline walk's forms: eight-wide gathered or read lane by lane, and the portable one.
    struct WalkForm
    {
        bool wide, gathered;
        const char* name;
    };
    const WalkForm walkForms[] = { { true, true, "gathered" }, { true, false, "lane by lane" }, { false, false, "portable" } };
    const WalkForm startingWalkForm { true, cimgsupport::gatheredWalks(), "as started" };

    void takeWalkForm(const WalkForm& form)
    {
        sx::allowWideLanes(form.wide);
        cimgsupport::takeGatheredWalks(form.gathered);
    }

    // A field whose tensors are all the same.
    CImg<float> uniformField(int w, int h, float a, float b, float c)
    {
        CImg<float> field(w, h, 1, 3);
        field.get_shared_channel(0).fill(a);
        field.get_shared_channel(1).fill(b);
        field.get_shared_channel(2).fill(c);
        return field;
    }
}

TEST(CImgBridge, WorkingSizeFitsTheLongerSideToOneThousandPlusOne)
{
    struct Case
    {
        int width, height, workWidth, workHeight;
        bool fullSize;
    };
    const Case cases[] = {
        { 4000, 3000, 1001, 751, false },
        { 3000, 4000, 751, 1001, false },
        { 1000, 600, 1001, 601, true },
        { 800, 600, 1001, 751, true }, // small images are enlarged for the tensor builders
        { 1200, 1200, 1001, 1001, false },
    };
    for (const Case& c : cases)
    {
        const CImgWorkingSize size = cimgWorkingSize(c.width, c.height);
        EXPECT_EQ(size.width, c.workWidth) << c.width << "x" << c.height;
        EXPECT_EQ(size.height, c.workHeight) << c.width << "x" << c.height;
        EXPECT_EQ(anisotropicSmoothAlphaAtFullSize(c.width, c.height), c.fullSize) << c.width << "x" << c.height;
    }
}

TEST(CImgBridge, StylesPickTheAngleStepAndPrecision)
{
    struct Case
    {
        int style;
        float angleStep, precision;
    };
    for (const Case c : { Case { 2, 70.0f, 1.1f }, Case { 1, 95.0f, 1.1f }, Case { 5, 130.0f, 0.65f }, Case { 0, 130.0f, 0.65f } })
    {
        EXPECT_EQ(anisotropicStyle(c.style).angleStep, c.angleStep) << c.style;
        EXPECT_EQ(anisotropicStyle(c.style).precision, c.precision) << c.style;
    }
}

TEST(CImgBridge, ColourRoundTripKeepsAlphaAndFloatFormSetsIt)
{
    // A small picture, and one of several row bands (the turns run in bands, the last short).
    for (const auto& size : { std::pair { 5, 4 }, std::pair { 300, 700 } })
    {
        const int w = size.first, h = size.second;
        SxImageRgbaBytes picture(w, h);
        testimages::fillRandom(picture, 11);
        CImg<unsigned char> planes;
        colorToCImg(picture, planes);
        ASSERT_EQ(planes.spectrum(), 3);
        SxImageRgbaBytes back = filled(w, h, 0);
        cimgToColor(planes, back);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const PackedColor p = back.getPixel(x, y), o = picture.getPixel(x, y);
                ASSERT_EQ(planes(x, y, 0, 1), packed::green(o)) << w << " × " << h << " at " << x << ", " << y;
                ASSERT_EQ(p & 0xffffff00u, o & 0xffffff00u) << w << " × " << h << " at " << x << ", " << y;
                ASSERT_EQ(packed::alpha(p), 0); // the destination's own alpha stays
            }
    }

    SxImageRgbaBytes image(5, 4);
    testimages::fillRandom(image, 11);
    const SxImageRgbaBytes original(image);
    SxImageRgbaBytes back = filled(5, 4, 0);
    CImg<float> unit;
    colorToCImgFloat(image, unit);
    cimgFloatToColor(unit, back);
    EXPECT_EQ(back.getPixel(3, 3), (original.getPixel(3, 3) & 0xffffff00u) | 255u);
}

TEST(CImgBridge, MaskConversionsScaleByByteRange)
{
    SxImageAlphaByte mask(3, 2);
    mask.data[0] = 0, mask.data[1] = 51, mask.data[5] = 255;
    CImg<float> plane;
    alphaToCImgFloat(mask, plane);
    EXPECT_FLOAT_EQ(plane(1, 0), 0.2f);
    SxImageAlphaByte back(3, 2);
    cimgFloatToAlpha(plane, back);
    EXPECT_TRUE(testimages::samePixels(back, mask));
}

TEST(BilateralFilter, ZeroPassesIsTheIdentity)
{
    SxImageRgbaBytes image(32, 24);
    testimages::fillRandom(image, 4);
    const SxImageRgbaBytes before(image);
    EXPECT_TRUE(bilateralFilterColor(image, 5.0f, 18.0f, 15.0f, 0));
    EXPECT_TRUE(testimages::samePixels(image, before));
}

TEST(BilateralFilter, NegativeSpatialSigmaIsAPercentageOfTheLongerSide)
{
    EXPECT_FLOAT_EQ(bilateralSpatialSigma(-2.0f, 1000, 600), 20.0f);
    EXPECT_FLOAT_EQ(bilateralSpatialSigma(5.5f, 1000, 600), 5.5f);
}

TEST(BilateralFilter, SmoothsNoiseButKeepsAStrongEdgeAndAlpha)
{
    SxImageRgbaBytes image(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
        {
            const uint8_t v = (uint8_t) ((x < 20 ? 40 : 210) + ((x * 13 + y * 7) % 9) - 4);
            image.setPixel(packed::make(77, v, v, v), x, y);
        }
    ASSERT_TRUE(bilateralFilterColor(image, 3.0f, 18.0f, 15.0f, 1));
    EXPECT_NEAR(packed::red(image.getPixel(5, 20)), 40, 4);
    EXPECT_NEAR(packed::red(image.getPixel(34, 20)), 210, 4);
    EXPECT_EQ(packed::alpha(image.getPixel(34, 20)), 77);
}

// The channels filtered side by side give what CImg gives filtering them together: each keeps
// the whole guide's value range. Pass after pass (each against the last pass's result, its range
// narrowing, so the grid a channel keeps between passes changes size) the bytes stay CImg's.
TEST(BilateralFilter, ChannelsSideBySideEqualOneJointCall)
{
    for (const int passes : { 1, 3 })
    {
        SxImageRgbaBytes image(61, 47);
        testimages::fillRandom(image, 9);
        for (int y = 0; y < 47; ++y) // a green that spans less than the other channels
            for (int x = 0; x < 61; ++x)
                image.getLinePointer(y)[x * 4 + 2] = (uint8_t) (100 + (x + y) % 40);
        CImg<unsigned char> planes;
        colorToCImg(image, planes);
        for (int pass = 0; pass < passes; ++pass)
        {
            const CImg<unsigned char> guide(planes);
            unsigned char low = 0;
            const unsigned char high = guide.max_min(low);
            // The samplings bilateralFilterColor takes at 15 %: 9 and 7 cells across, 32 over the range.
            planes.blur_bilateral(guide, 3.0f, 3.0f, 3.0f, 18.0f, 61.0f / 9.0f, 47.0f / 7.0f, 1.0f,
                                  (float) (high - low) / 32.0f);
        }
        SxImageRgbaBytes joint(image);
        cimgToColor(planes, joint);

        ASSERT_TRUE(bilateralFilterColor(image, 3.0f, 18.0f, 15.0f, passes));
        EXPECT_TRUE(testimages::samePixels(image, joint)) << passes << " passes";
    }
}

TEST(LineIntegralSmooth, RejectsAStepOrAngleStepThatCannotEnd)
{
    SxImageRgbaBytes image(8, 8);
    testimages::fillRandom(image, 2);
    const SxImageRgbaBytes before(image);
    const CImg<float> field = uniformField(8, 8, 1.0f, 0.0f, 1.0f);
    struct Case
    {
        float step, angleStep;
    };
    for (const Case c : { Case { 0.0f, 60.0f }, Case { -1.0f, 60.0f }, Case { 1.1f, 0.5f }, Case { 1.1f, 0.0f },
                          Case { 1.1f, 1.0e12f } })
    {
        EXPECT_FALSE(anisotropicSmoothColor(image, 20.0f, c.step, c.angleStep, 1.0f, &field, nullptr));
        EXPECT_TRUE(testimages::samePixels(image, before)) << c.step << " " << c.angleStep;
    }
}

TEST(LineIntegralSmooth, UniformImageStaysUniformAndAZeroMaskGivesBlack)
{
    SxImageRgbaBytes image = filled(24, 16, packed::make(99, 120, 60, 180));
    // A field of half the size, read through the size ratios.
    const CImg<float> field = uniformField(12, 8, 1.0f, 0.2f, 0.5f);
    ASSERT_TRUE(anisotropicSmoothColor(image, 30.0f, 1.1f, 60.0f, 1.0f, &field, nullptr));
    EXPECT_EQ(image.getPixel(12, 8), packed::make(99, 120, 60, 180));

    const SxImageAlphaByte zeros(24, 16);
    ASSERT_TRUE(anisotropicSmoothColor(image, 30.0f, 1.1f, 60.0f, 1.0f, &field, &zeros));
    EXPECT_EQ(image.getPixel(5, 5), packed::make(99, 0, 0, 0));
}

TEST(LineIntegralSmooth, AKeptRoomGivesTheBytesOfFreshBuffersWhateverItHeldBefore)
{
    // One room through pictures of new pixels, a new mask, another size and back: a buffer
    // left holding the last call's colours, steps or size shows as a picture unlike the fresh one.
    struct Case
    {
        int w, h;
        unsigned seed;
        bool masked;
    };
    StreamlineRoom room;
    for (const Case c : { Case { 64, 48, 1, false }, Case { 64, 48, 2, false }, Case { 64, 48, 3, true },
                          Case { 40, 70, 4, true }, Case { 64, 48, 5, false } })
    {
        SxImageRgbaBytes image(c.w, c.h);
        testimages::fillRandom(image, c.seed);
        SxImageAlphaByte grey(c.w, c.h), mask(c.w, c.h);
        testimages::fillRandom(grey, c.seed + 10);
        testimages::fillRandom(mask, c.seed + 20);
        CImg<float> field;
        ASSERT_TRUE(diffusionTensorsFromAlpha(field, grey));
        SxImageRgbaBytes fresh(image), kept(image);
        const SxImageAlphaByte* const usedMask = c.masked ? &mask : nullptr;
        ASSERT_TRUE(anisotropicSmoothColor(fresh, 30.0f, 1.1f, 60.0f, 1.0f, &field, usedMask));
        ASSERT_TRUE(anisotropicSmoothColor(kept, 30.0f, 1.1f, 60.0f, 1.0f, &field, usedMask, room));
        EXPECT_FALSE(testimages::samePixels(fresh, image)) << c.seed;
        EXPECT_TRUE(testimages::samePixels(kept, fresh)) << c.seed;
    }
}

namespace
{
    // The smoothing as its definition reads: for each angle in turn, one walk at a time from
    // every pixel, nearest samples, the mean over the angle count truncated into the sum.
    CImg<unsigned char> walkedOneByOne(const CImg<unsigned char>& planes, const CImg<float>& field, float amplitude,
                                       float step, float angleStep, float lengthScale, const SxImageAlphaByte* mask)
    {
        const int w = planes.width(), h = planes.height(), fw = field.width(), fh = field.height();
        CImg<unsigned char> result(w, h, 1, 3, 0);
        const float mx = (float) fw / (float) w, my = (float) fh / (float) h;
        const auto at = [&](int x, int y) {
            return (size_t) std::min((int) ((float) y * my), fh - 1) * (size_t) fw
                   + (size_t) std::min((int) ((float) x * mx), fw - 1);
        };
        const float baseLength = std::sqrt(2.0f * std::max(amplitude, 0.0f)) * lengthScale;
        const float angleCount = 360.0f / angleStep;
        const auto quantised = [](double v) { return std::clamp((int) (v * 64.0 + 128.0), 0, 255); };
        std::vector<float> dx((size_t) fw * fh), dy((size_t) fw * fh);
        for (float theta = (float) (360 % (int) angleStep) * 0.5f; theta < 360.0f; theta += angleStep)
        {
            const double r = theta * 3.14159265358979323846 / 180.0, c = std::cos(r), n = std::sin(r);
            for (size_t i = 0; i < dx.size(); ++i)
            {
                const double a = field.data()[i], b = field.data()[dx.size() + i], e = field.data()[2 * dx.size() + i];
                const double u = b * n + a * c, v = e * n + b * c, k = 1.1 / std::sqrt(u * u + 1.0e-5 + v * v);
                dx[i] = ((float) quantised(k * u) - 128.0f) / 64.0f;
                dy[i] = ((float) quantised(k * v) - 128.0f) / 64.0f;
            }
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    const size_t f = at(x, y);
                    float length = std::sqrt(dx[f] * dx[f] + 1.0e-5f + dy[f] * dy[f]) * baseLength;
                    if (mask != nullptr)
                        length *= (float) mask->getLinePointer(y)[x] / 255.0f;
                    if (!(length > 0.0f))
                        continue;
                    float X = (float) x, Y = (float) y, walked = 0.0f, sum[3] = {};
                    int count = 0;
                    while (X >= 0.0f && X <= (float) (w - 1) && Y >= 0.0f && Y <= (float) (h - 1))
                    {
                        const int px = (int) (X + 0.5f), py = (int) (Y + 0.5f);
                        for (int ch = 0; ch < 3; ++ch)
                            sum[ch] += planes(px, py, 0, ch);
                        ++count;
                        walked += step;
                        const size_t g = at(px, py);
                        X += dx[g];
                        Y += dy[g];
                        if (!(length > walked))
                            break;
                    }
                    for (int ch = 0; ch < 3; ++ch)
                        result(x, y, 0, ch) = (unsigned char) std::clamp(
                            truncToInt((float) result(x, y, 0, ch) + sum[ch] / (float) count / angleCount),
                            0, 255);
                }
        }
        return result;
    }
}

// The walks are batched, taken in columns, stepped in 64ths and their directions stored
// compactly: none of that may change a byte, on one thread or all, with or without a mask, with
// a field of another size, and with so many angles that they take several passes.
TEST(LineIntegralSmooth, MatchesTheWalksTakenOneByOne)
{
    struct Case
    {
        int w, h, fw, fh;
        float amplitude, step, angleStep, lengthScale;
        bool masked;
    };
    const Case cases[] = {
        { 61, 47, 61, 47, 40.0f, 1.1f, 60.0f, 1.0f, false },
        { 80, 33, 27, 12, 90.0f, 0.8f, 45.0f, 2.4f, true },
        { 24, 20, 400, 330, 12.0f, 1.1f, 1.0f, 1.0f, true }, // 360 angles of a large field: several passes
        { 600, 40, 150, 10, 60.0f, 1.1f, 60.0f, 2.0f, true }, // rows wider than one column of walks, the last one short
        // Masked lengths from none to about 430 samples: walks either side of the longest whose
        // channel sums are packed, which go on one by one.
        { 320, 40, 80, 10, 40000.0f, 1.0f, 90.0f, 1.4f, true },
    };
    for (const Case& c : cases)
    {
        CImg<unsigned char> planes(c.w, c.h, 1, 3);
        cimg_forXYC(planes, x, y, ch) planes(x, y, 0, ch) = (unsigned char) ((x * 37 + y * 91 + ch * 53 + x * y) % 256);
        CImg<float> field(c.fw, c.fh, 1, 3);
        cimg_forXY(field, x, y)
        {
            field(x, y, 0, 0) = 1.0f + std::sin((float) x * 0.3f);
            field(x, y, 0, 1) = 0.8f * std::cos((float) (x + 2 * y) * 0.21f);
            field(x, y, 0, 2) = 1.0f + std::cos((float) y * 0.17f);
        }
        SxImageAlphaByte mask(c.w, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                mask.getLinePointer(y)[x] = (uint8_t) ((x * 29 + y * 13) % 256);
        const SxImageAlphaByte* usedMask = c.masked ? &mask : nullptr;
        const CImg<unsigned char> expected =
            walkedOneByOne(planes, field, c.amplitude, c.step, c.angleStep, c.lengthScale, usedMask);
        // The sixteen-lane walk where the processor has it, and the plain one.
        for (const bool wide : { true, false })
            for (const int threads : { 1, 8 })
            {
                sx::allowWideLanes(wide);
                CImg<unsigned char> smoothed(planes);
                bool done = false;
                sx::runWithThreadLimit(threads, [&] {
                    done = lineIntegralSmooth(smoothed, field, c.amplitude, c.step, c.angleStep, c.lengthScale, usedMask);
                });
                sx::allowWideLanes(true);
                ASSERT_TRUE(done);
                EXPECT_TRUE(smoothed == expected)
                    << c.w << "x" << c.h << " angle step " << c.angleStep << " threads " << threads << " wide " << wide;
            }
    }
}

TEST(LineIntegralSmooth, AMaskOfAnotherSizeIsRefused)
{
    SxImageRgbaBytes image = filled(8, 8, packed::make(255, 10, 10, 10));
    const CImg<float> field = uniformField(8, 8, 1.0f, 0.0f, 1.0f);
    const SxImageAlphaByte mask(4, 4);
    EXPECT_FALSE(anisotropicSmoothColor(image, 30.0f, 1.1f, 60.0f, 1.0f, &field, &mask));
    EXPECT_EQ(image.getPixel(1, 1), packed::make(255, 10, 10, 10));
}

TEST(DiffusionTensors, BuiltAtTheWorkingSizeUnlessResizedBack)
{
    SxImageRgbaBytes image(200, 100);
    testimages::fillRandom(image, 8);
    CImg<float> field;
    ASSERT_TRUE(diffusionTensorsFromColor(field, image, 1.75f, 1.0f, false, false));
    EXPECT_EQ(field.width(), 1001);
    EXPECT_EQ(field.height(), 501);
    EXPECT_EQ(field.spectrum(), 3);

    ASSERT_TRUE(diffusionTensorsFromColor(field, image, 1.75f, 1.0f, true, false));
    EXPECT_EQ(field.width(), 200);
    ASSERT_TRUE(diffusionTensorsFromColor(field, image, 1.75f, 1.0f, false, true));
    EXPECT_EQ(field.width(), 200);
}

TEST(AnisotropicSmoothAlpha, KeepsAUniformMaskAndSmoothsNoise)
{
    SxImageAlphaByte uniform(48, 32);
    std::fill(uniform.data, uniform.data + 48 * 32, 140);
    ASSERT_TRUE(anisotropicSmoothAlpha(uniform, 1.0f, 10.0f, false, 1, 1));
    EXPECT_EQ(uniform.getLinePointer(16)[24], 140);

    SxImageAlphaByte noisy(48, 32);
    testimages::fillRandom(noisy, 21);
    const SxImageAlphaByte before(noisy);
    ASSERT_TRUE(anisotropicSmoothAlpha(noisy, 1.0f, 10.0f, false, 2, 2));
    EXPECT_FALSE(testimages::samePixels(noisy, before));
}

TEST(CImgBridge, ColourPassesKeepAlpha)
{
    SxImageRgbaBytes image(40, 30);
    testimages::fillRandom(image, 31);
    const SxImageRgbaBytes before(image);
    ASSERT_TRUE(anisotropicSmoothColorCImg(image, 1.0f, 1.0f, 1));
    ASSERT_TRUE(anisotropicSmoothColor(image, 10.0f, 1.1f, 60.0f, 1.0f, nullptr, nullptr));
    for (int i = 0; i < 40 * 30; ++i)
        ASSERT_EQ(packed::alpha(image.getPixel(i % 40, i / 40)), packed::alpha(before.getPixel(i % 40, i / 40)));
}

TEST(DiffusionTensors, GreyMaskMatchesTheSameGreyAsColour)
{
    SxImageAlphaByte mask(60, 40);
    testimages::fillRandom(mask, 41);
    SxImageRgbaBytes grey(60, 40);
    grey.copyFromAlphaImage(mask);
    CImg<float> fromGrey, fromColour;
    ASSERT_TRUE(diffusionTensorsFromGrey(fromGrey, mask, 1.0f, 1.0f, true, false));
    ASSERT_TRUE(diffusionTensorsFromColor(fromColour, grey, 1.0f, 1.0f, true, false));
    ASSERT_TRUE(fromGrey.is_sameXYZC(fromColour));
    EXPECT_EQ((fromGrey - fromColour).abs().max(), 0.0f);
}

TEST(AnisotropicSmoothAlpha, SharpenedAndTwoStageFormsKeepAUniformMask)
{
    SxImageAlphaByte sharpened(50, 30), twoStage(50, 30);
    std::fill(sharpened.data, sharpened.data + 50 * 30, 90);
    std::fill(twoStage.data, twoStage.data + 50 * 30, 90);
    ASSERT_TRUE(anisotropicSmoothAlphaSharpened(sharpened, 1.0f, false));
    ASSERT_TRUE(anisotropicSmoothAlphaTwoStage(twoStage, 1.0f, 1.0f, 3));
    EXPECT_EQ(sharpened.getLinePointer(15)[25], 90);
    EXPECT_EQ(twoStage.getLinePointer(15)[25], 90);
}

TEST(StructureTensors, BuiltAtTheWorkingSize)
{
    SxImageRgbaBytes image(300, 150);
    testimages::fillRandom(image, 43);
    CImg<float> tensors;
    ASSERT_TRUE(structureTensorsFromColor(tensors, image, 1.0f, 0.5f));
    EXPECT_EQ(tensors.width(), 1001);
    EXPECT_EQ(tensors.height(), 501);
    EXPECT_EQ(tensors.spectrum(), 3);
}

TEST(LineIntegralBlur, TheRowSharedBlurEqualsTheToolkitsOwnToTheBit)
{
    // A grey and a colour picture of rings and noise, under the field of their own structure,
    // at the settings the smoothers use; also with one thread. The wider pictures are walked
    // in several blocks of columns, the last one short, with streamlines crossing between them.
    struct Case { float amplitude, dl, da, precision; int channels, width; };
    const Case cases[] = { { 30.0f, 2.0f, 130.0f, 0.65f, 1, 157 }, { 30.0f, 2.0f, 70.0f, 1.1f, 1, 157 },
                           { 30.0f, 0.8f, 30.0f, 1.1f, 1, 157 },   { 60.0f, 0.8f, 30.0f, 1.1f, 3, 157 },
                           { 30.0f, 1.1f, 75.0f, 1.1f, 1, 533 },   { 30.0f, 2.0f, 135.0f, 0.65f, 3, 300 } };
    for (const auto& c : cases)
    {
        CImg<unsigned char> picture(c.width, 93, 1, c.channels);
        cimg_forXYC(picture, x, y, k)
        {
            const double ring = std::sin(std::hypot(x - 70.0, y - 40.0) * 0.4 + k);
            picture(x, y, 0, k) = (unsigned char) std::clamp(128.0 + 90.0 * ring + ((x * 31 + y * 17) % 23), 0.0, 255.0);
        }
        CImg<float> field(picture);
        field.diffusion_tensors(0.0f, 1.0f, 0.0f, 2.0f, false);
        CImg<unsigned char> expected(picture);
        expected.blur_anisotropic(field, c.amplitude, c.dl, c.da, c.precision);
        // The eight-wide walk where the processor has it, gathered and read lane by lane, and the
        // portable one.
        for (const WalkForm form : walkForms)
        {
            takeWalkForm(form);
            CImg<unsigned char> shared(picture), single(picture);
            cimgsupport::blurAnisotropicRows(shared, field, c.amplitude, c.dl, c.da, c.precision);
            sx::runWithThreadLimit(1, [&] { cimgsupport::blurAnisotropicRows(single, field, c.amplitude, c.dl, c.da, c.precision); });
            EXPECT_TRUE(shared == expected) << c.da << " " << c.channels << " " << c.width << " " << form.name;
            EXPECT_TRUE(single == expected) << c.da << " " << c.channels << " " << c.width << " " << form.name;
        }
        takeWalkForm(startingWalkForm);
    }
}

TEST(LineIntegralBlur, ASmallerFieldWalksAsItsNearestNeighbourResize)
{
    // The toolkit's blur under the field resized to the picture is what walking the small field
    // must give: ratios that are not whole, one of 1, a single-row field; grey (the eight-wide
    // walk and the portable one) and colour; all threads and one.
    struct Case { int width, height, fieldWidth, fieldHeight, channels; float da, precision; };
    const Case cases[] = { { 157, 93, 40, 25, 1, 70.0f, 1.1f }, { 533, 93, 133, 24, 1, 130.0f, 0.65f },
                           { 157, 93, 157, 31, 1, 70.0f, 1.1f }, { 120, 77, 33, 1, 1, 70.0f, 1.1f },
                           { 157, 93, 50, 29, 3, 135.0f, 0.65f } };
    for (const auto& c : cases)
    {
        CImg<unsigned char> picture(c.width, c.height, 1, c.channels);
        cimg_forXYC(picture, x, y, k)
        {
            const double ring = std::sin(std::hypot(x - 70.0, y - 40.0) * 0.4 + k);
            picture(x, y, 0, k) = (unsigned char) std::clamp(128.0 + 90.0 * ring + ((x * 31 + y * 17) % 23), 0.0, 255.0);
        }
        CImg<float> field(picture.get_resize(c.fieldWidth, c.fieldHeight, -100, -100, 1, 0));
        field.diffusion_tensors(0.0f, 1.0f, 0.0f, 2.0f, false);
        field *= 3.0f; // as the working-size fields are scaled up to the picture
        const CImg<float> resized = field.get_resize(c.width, c.height, -100, -100, 1, 0);
        CImg<unsigned char> expected(picture);
        expected.blur_anisotropic(resized, 30.0f, 2.0f, c.da, c.precision);
        for (const WalkForm form : walkForms)
        {
            takeWalkForm(form);
            CImg<unsigned char> shared(picture), single(picture);
            cimgsupport::blurAnisotropicRows(shared, field, 30.0f, 2.0f, c.da, c.precision);
            sx::runWithThreadLimit(1, [&] { cimgsupport::blurAnisotropicRows(single, field, 30.0f, 2.0f, c.da, c.precision); });
            const auto where = [&] { return testing::Message() << c.width << "x" << c.height << " from " << c.fieldWidth << "x" << c.fieldHeight << " " << c.channels << " " << form.name; };
            EXPECT_TRUE(shared == expected) << where();
            EXPECT_TRUE(single == expected) << where();
        }
        takeWalkForm(startingWalkForm);
    }
}

TEST(DiffusionTensors, TheBandSharedFieldEqualsTheToolkitsOwnToTheBit)
{
    // Grey and colour pictures of rings and noise, a single row and a single column among
    // them, at the smoothers' settings and with a gradient blur, a relative sigma and a sigma
    // the toolkit hands to its other filter; on all threads and on one.
    struct Case { int width, height, channels; float sharpness, anisotropy, alpha, sigma; bool isSqrt; };
    const Case cases[] = { { 157, 93, 1, 0.0f, 1.0f, 0.0f, 2.0f, false },  { 300, 61, 3, 0.0f, 1.0f, 0.0f, 1.1f, false },
                           { 1, 77, 1, 0.0f, 1.0f, 0.0f, 3.0f, false },    { 90, 1, 3, 0.0f, 1.0f, 0.0f, 3.0f, false },
                           { 130, 70, 3, 0.7f, 0.6f, 0.6f, 1.1f, true },   { 64, 200, 1, 0.3f, 0.8f, 1.5f, -2.0f, false },
                           { 50, 40, 1, 0.0f, 1.0f, 0.3f, 0.3f, false },   { 2, 2, 1, 0.0f, 1.0f, 0.0f, 5.0f, false } };
    for (const auto& c : cases)
    {
        CImg<float> picture(c.width, c.height, 1, c.channels);
        cimg_forXYC(picture, x, y, k)
        {
            const double ring = std::sin(std::hypot(x - 40.0, y - 30.0) * 0.4 + k);
            picture(x, y, 0, k) = (float) std::clamp(128.0 + 90.0 * ring + ((x * 31 + y * 17) % 23), 0.0, 255.0);
        }
        CImg<float> expected(picture), shared(picture), single(picture);
        expected.diffusion_tensors(c.sharpness, c.anisotropy, c.alpha, c.sigma, c.isSqrt);
        cimgsupport::diffusionTensorsRows(shared, c.sharpness, c.anisotropy, c.alpha, c.sigma, c.isSqrt);
        sx::runWithThreadLimit(1, [&] {
            cimgsupport::diffusionTensorsRows(single, c.sharpness, c.anisotropy, c.alpha, c.sigma, c.isSqrt);
        });
        for (const CImg<float>* made : { &shared, &single })
        {
            ASSERT_TRUE(made->is_sameXYZC(expected)) << c.width << "x" << c.height;
            EXPECT_EQ(std::memcmp(made->data(), expected.data(), expected.size() * sizeof(float)), 0)
                << c.width << "x" << c.height << " sigma " << c.sigma << " alpha " << c.alpha;
        }
    }
}

TEST(CImgBridgeLargePages, FullSizePlanesAndGridRoomAskForLargePages)
{
    if (! largepages::kernelHasLargePages())
        GTEST_SKIP() << "the kernel gives no large pages";
    // The planes and the filter's grid are fresh memory each render, written once through.
    CImg<unsigned char> planes;
    colorToCImg(SxImageRgbaBytes(4000, 3000), planes);
    EXPECT_TRUE(largepages::asksForLargePages(largepages::firstWholePage(planes.data())));
    BilateralGridCells grid;
    EXPECT_TRUE(largepages::asksForLargePages(largepages::firstWholePage(grid.take((size_t) 4 << 20))));
}
