// The further blend variants against pixels worked by hand: the neutral case, the extremes and
// a clamp for each, one pixel at a time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SxBlendModes.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "tests/RgbaTestSupport.h"

using rgbatest::argb;
using rgbatest::describe;
using rgbatest::oneByte;
using rgbatest::onePixel;

namespace
{
    struct MaskCase
    {
        const char* name;
        std::function<void(SxImageAlphaByte& destination)> blend;
        int expected;
    };

    using Masks = std::function<void(SxImageAlphaByte&, const SxImageAlphaByte&, const SxImageAlphaByte&)>;

    // Turns a blend of two masks into a case that needs only a destination. The lambda copies its
    // captures because it runs after this function has returned, when references to blend, a and b
    // would dangle.
    MaskCase maskCase(const char* name, Masks blend, int a, int b, int expected)
    {
        return { name, [=](SxImageAlphaByte& d) { blend(d, oneByte(a), oneByte(b)); }, expected };
    }

    struct PixelCase
    {
        const char* name;
        // Clear where the blend has to write the whole pixel, an opaque colour where the old pixel
        // has to survive or take part.
        PackedColor destination;
        std::function<void(SxImageRgbaBytes& destination)> blend;
        PackedColor expected;
    };

    // The opaque linear burn can be read off these two: 200 + 100 - 255 = 45, 100 + 200 - 255 = 45
    // and 30 + 250 - 255 = 25.
    const PackedColor warm = argb(255, 200, 100, 30), cool = argb(255, 100, 200, 250);
}

TEST(BlendVariants, MaskBlendsGiveTheirHandWorkedBytes)
{
    const auto screen = [](auto& d, auto& a, auto& b) { blendScreenAlpha(d, a, b); };
    const auto hard = [](auto& d, auto& a, auto& b) { blendHardLightAlpha(d, a, b); };
    const auto overlay = [](auto& d, auto& a, auto& b) { blendOverlayAlpha(d, a, b); };
    const auto multiply = [](auto& d, auto& a, auto& b) { blendMultiplyAlpha(d, a, b); };
    // Fixes the factor by copy, so the four-argument blend fits the three-argument Masks shape.
    const auto lighten = [](float factor) {
        return [factor](auto& d, auto& a, auto& w) { blendLightenAlpha(d, a, w, factor); };
    };
    // Fractions are dropped, not rounded: screen of 100 and 200 is 221.57 and gives 221. In hard
    // light 2 * 155 * 55 / 255 = 66.9 drops to 66 before the subtraction, so the result is 189,
    // not 188. Overlay of 127 and 255 gives 253 because 2 * 127 * 255 / 256 = 253.01; dividing by
    // 255 would give 254. Lighten by factor 2 ends at 221 since weight 200 covers only 200/255 of
    // the way from 100 to 255.
    const std::vector<MaskCase> cases {
        maskCase("screen 100, 200", screen, 100, 200, 221),
        maskCase("screen of black is the other", screen, 0, 77, 77),
        maskCase("screen of white is white", screen, 255, 3, 255),
        maskCase("hard light, light top", hard, 100, 200, 189),
        maskCase("hard light, dark top", hard, 100, 50, 39),
        maskCase("overlay by halves, dark base", overlay, 100, 200, 156),
        maskCase("overlay by halves, light base", overlay, 200, 100, 189),
        maskCase("overlay by halves, near the top of the dark branch", overlay, 127, 255, 253),
        maskCase("multiply divides by 256", multiply, 255, 255, 254),
        maskCase("multiply 100, 200", multiply, 100, 200, 78),
        // In place on a mask holding 100.
        maskCase("lighten towards the weight", lighten(1.0f), 50, 200, 178),
        maskCase("lighten with no weight keeps the mask", lighten(1.0f), 50, 0, 100),
        maskCase("lighten by a factor past white holds at 255", lighten(2.0f), 50, 200, 221),
    };
    for (const auto& c : cases)
    {
        // A fresh mask keeps one case from feeding the next. Only the lighten case without weight
        // expects 100 back, so in the others a blend that wrote nothing would fail.
        SxImageAlphaByte destination = oneByte(100);
        c.blend(destination);
        EXPECT_EQ(destination.data[0], c.expected) << c.name;
    }
}

TEST(BlendVariants, ImageBlendsGiveTheirHandWorkedPixels)
{
    // The cases capture this and withMask by reference, so both have to stay in scope until the
    // loop below has run.
    const PackedColor clear = argb(0, 0, 0, 0);
    const auto withMask = [](int m) { return oneByte(m); };
    // Colour burn gives 255 - 55 * 255 / 128 = 145 for red, while green and blue fall below 0 and
    // hold there. Reflect squares the second source and divides by 255 minus the first: 200 * 200
    // / 155 = 258 holds at 255, 30 * 30 / 5 = 180, and a first value of 255 would divide by 0, so
    // white is expected. Overlay at half opacity expects 127 and 43, one below the midpoints 128
    // and 44, so the effective weight is just under half.
    const std::vector<PixelCase> cases {
        { "linear burn, opaque top", warm, [&](auto& d) { blendLinearBurn(d, d, onePixel(cool)); }, argb(255, 45, 45, 25) },
        { "linear burn, half top", warm, [&](auto& d) { blendLinearBurn(d, d, onePixel(argb(128, 100, 200, 250))); },
          argb(255, 122, 72, 27) },
        { "linear burn, clear top leaves it", warm, [&](auto& d) { blendLinearBurn(d, d, onePixel(clear)); }, warm },
        { "alpha weighted, half over half", clear,
          [&](auto& d) { blendAlphaWeighted(d, onePixel(argb(128, 200, 100, 30)), onePixel(argb(128, 100, 50, 20))); },
          argb(143, 150, 74, 24) },
        { "alpha weighted, opaque pair holds at white", clear,
          [&](auto& d) { blendAlphaWeighted(d, onePixel(warm), onePixel(cool)); }, argb(255, 255, 255, 255) },
        { "alpha weighted, both clear (no division by zero)", warm,
          [&](auto& d) { blendAlphaWeighted(d, onePixel(clear), onePixel(clear)); }, warm },
        { "soft dodge: dodge, burn and a white a", clear,
          [&](auto& d) { blendSoftDodge(d, onePixel(argb(255, 100, 200, 255)), onePixel(argb(77, 100, 100, 0))); },
          argb(77, 82, 185, 255) },
        { "colour burn by the mask", clear,
          [&](auto& d) { blendColorBurnThroughMask(d, onePixel(warm), withMask(128), 1.0f); }, argb(255, 145, 0, 0) },
        { "colour burn where the mask is 0 is black", clear,
          [&](auto& d) { blendColorBurnThroughMask(d, onePixel(warm), withMask(0), 1.0f); }, argb(255, 0, 0, 0) },
        { "colour burn at amount 0 keeps the destination", cool,
          [&](auto& d) { blendColorBurnThroughMask(d, onePixel(warm), withMask(128), 0.0f); }, cool },
        { "multiply by a colour", clear,
          [&](auto& d) { blendMultiplyColorThroughMask(d, onePixel(warm), withMask(255), argb(255, 128, 255, 0)); },
          argb(255, 100, 100, 0) },
        { "multiply by a colour, mask 0", cool,
          [&](auto& d) { blendMultiplyColorThroughMask(d, onePixel(warm), withMask(0), argb(255, 128, 255, 0)); }, cool },
        { "multiply by grey", clear,
          [&](auto& d) { blendMultiplyByGray(d, onePixel(argb(200, 200, 100, 30)), withMask(128), 1.0f); },
          argb(200, 100, 50, 15) },
        { "multiply by grey, half amount", clear,
          [&](auto& d) { blendMultiplyByGray(d, onePixel(argb(200, 200, 100, 30)), withMask(128), 0.5f); },
          argb(200, 150, 75, 22) },
        { "multiply by grey, restricted away", cool,
          [&](auto& d) {
              // Named because the blend takes this mask by pointer, and a temporary has no address
              // to pass.
              const SxImageAlphaByte none = withMask(0);
              blendMultiplyByGrayMasked(d, onePixel(warm), withMask(128), &none, 1.0f);
          },
          cool },
        { "overlay at full opacity", warm,
          [&](auto& d) { blendOverlayWithOpacity(d, d, onePixel(cool), 1.0f); }, argb(255, 189, 156, 58) },
        { "overlay at half opacity", warm,
          [&](auto& d) { blendOverlayWithOpacity(d, d, onePixel(cool), 0.5f); }, argb(255, 194, 127, 43) },
        { "linear light by grey 128", argb(255, 100, 100, 100),
          [&](auto& d) { blendLinearLightGray(d, d, onePixel(argb(255, 128, 128, 128)), 1.0f); },
          argb(255, 180, 180, 180) },
        { "linear light by grey at amount 0 is the base", clear,
          [&](auto& d) { blendLinearLightGray(d, onePixel(warm), onePixel(argb(255, 128, 128, 128)), 0.0f); }, warm },
        { "overlay by grey distance, at the level", warm,
          [&](auto& d) { blendOverlayByGrayDistance(d, d, onePixel(argb(255, 0, 0, 0)), 1.0f, 0.0f); }, warm },
        { "overlay by grey distance, farthest", warm,
          [&](auto& d) { blendOverlayByGrayDistance(d, d, onePixel(argb(255, 0, 0, 0)), 2.0f, 255.0f); },
          argb(255, 146, 0, 0) },
        { "darken mix, half", clear,
          [&](auto& d) { blendDarkenMix(d, onePixel(warm), onePixel(argb(0, 100, 200, 250)), 0.5f); },
          argb(255, 150, 100, 30) },
        { "reflect: clamp, white top, quotient", clear,
          [&](auto& d) { blendReflect(d, onePixel(argb(9, 100, 255, 250)), onePixel(argb(128, 200, 100, 30))); },
          argb(128, 255, 255, 180) },
    };
    for (const auto& c : cases)
    {
        SxImageRgbaBytes destination = onePixel(c.destination);
        c.blend(destination);
        EXPECT_EQ(describe(destination.getPixel(0, 0)), describe(c.expected)) << c.name;
    }
}

TEST(BlendVariants, PixelDodgesAndGreyOverlay)
{
    PackedColor out = 0;
    // Each channel is divided by what the third argument leaves to white: 100 * 255 / 127 = 200.
    // Where that argument is 255 the divisor would be 0, and white is expected; its alpha of 0
    // plays no part.
    colorDodgeByColor(out, argb(77, 100, 200, 0), argb(0, 128, 255, 0));
    EXPECT_EQ(describe(out), describe(argb(77, 200, 255, 0)));
    // Now the third argument's alpha dodges all three channels and its black colour is ignored: 50
    // * 255 / 127 = 100. The green of 255 left in out has to be replaced.
    colorDodgeByAlpha(out, argb(77, 100, 50, 0), argb(128, 0, 0, 0));
    EXPECT_EQ(describe(out), describe(argb(77, 200, 100, 0)));

    PackedColor pixel = warm;
    // Grey 128 is almost neutral: 200 becomes 255 - 2 * 55 * 127 / 255 = 201, the quotient
    // dropping to 54, while 100 and 30 come back unchanged.
    blendPixelOverlayGray(pixel, warm, 128);
    EXPECT_EQ(describe(pixel), describe(argb(255, 201, 100, 30)));
    pixel = warm;
    blendPixelOverlayGray(pixel, argb(0, 1, 2, 3), 255); // a clear pixel puts nothing over
    EXPECT_EQ(describe(pixel), describe(warm));
}

TEST(BlendVariants, BlendsStayInsideImagesOfOtherSizes)
{
    // The 3 by 2 destination is larger than top and smaller than base, so a loop bounded by one
    // image alone would run outside another. No pixel value is checked.
    SxImageRgbaBytes destination(3, 2), base(5, 5), top(1, 1);
    rgbatest::fillRandom(base, 3);
    rgbatest::fillRandom(top, 4);
    SxImageAlphaByte small(2, 1), large(6, 6);
    blendReflect(destination, top, base);
    blendSoftDodge(destination, base, top);
    blendLinearLightGray(destination, base, top, 0.5f);
    blendColorBurnThroughMask(destination, base, small, 1.0f);
    blendMultiplyByGrayMasked(destination, base, small, &large, 1.0f);
    // Here small is destination and source at once beside a larger source; the next call has a
    // destination larger than both its sources.
    blendScreenAlpha(small, large, small);
    blendLightenAlpha(large, small, small, 3.0f);
    SUCCEED(); // the address checker in CI catches any read outside
}
