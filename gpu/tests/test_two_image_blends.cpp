/*
 * Checks the GPU passes that combine a base image with a second one, and the lookup-table pass, by
 * comparing result bytes with known colours, CPU blends, untiled runs or the untouched base. A
 * pass overwrites its base and returns whether it ran, so most tests blend into a clone. Small
 * adapters give the mask blend and the hand tint the same signature as the other blends, which
 * lets one table or loop drive them all. Lowering the reported texture limit for a scope forces
 * tiling or refusal without needing huge pictures.
 */
#include "GPUTwoImageBlendPasses.h"
#include "GPUTiles.h"
#include "GpuTestSupport.h"
#include "TiledRunSupport.h"
#include "SxBlendModes.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace
{
    using Pixel = std::array<uint8_t, 4>; // A, R, G, B

    HeldImage filled(int width, int height, Pixel pixel)
    {
        return makeTestImage(width, height, [pixel](int, int, uint8_t* p) { std::copy(pixel.begin(), pixel.end(), p); });
    }

    Pixel pixelAt(const SxImageRgbaBytes& image, int x, int y)
    {
        const uint8_t* p = image.getLinePointer(y) + (size_t) x * 4;
        return { p[0], p[1], p[2], p[3] };
    }

    // Gives the largest difference over the four channels, alpha included: { 255, 200, 90, 30 }
    // against { 255, 198, 90, 33 } gives 3.
    int pixelDifference(const Pixel& a, const Pixel& b)
    {
        int largest = 0;
        for (size_t i = 0; i < 4; ++i)
            largest = std::max(largest, std::abs((int) a[i] - (int) b[i]));
        return largest;
    }

    // Opaque gradients that cross in every channel, so both branches of each blend show.
    HeldImage opaqueGradient(int width, int height, bool reversed)
    {
        return makeTestImage(width, height, [=](int x, int y, uint8_t* p) {
            // Dividing by the side less one makes the last column and row reach exactly 255: at
            // width 64, x = 63 gives 63 * 255 / 63. Both sides must therefore be at least 2, or
            // this divides by zero.
            const int u = x * 255 / (width - 1), v = y * 255 / (height - 1);
            p[0] = 255;
            p[1] = (uint8_t) (reversed ? 255 - u : u);
            p[2] = (uint8_t) (reversed ? v : 255 - v);
            p[3] = (uint8_t) ((u + v) / 2);
        });
    }

    using BlendPass = std::function<bool(SxImageRgbaBytes&, const SxImageRgbaBytes&, float)>;

    // Wraps the mask blend as a BlendPass with a uniform mask. The mask is built at call time in
    // the size of the base, because the blend refuses a mask of another size.
    BlendPass maskBlendWith(uint8_t maskValue)
    {
        return [maskValue](SxImageRgbaBytes& base, const SxImageRgbaBytes& source, float s) {
            SxImageAlphaByte mask(base.width, base.height);
            std::fill(mask.data, mask.data + (size_t) mask.width * mask.height, maskValue);
            return gpuMaskBlend(base, source, mask, s);
        };
    }

    // Fixes the variant argument at 0 so that the hand tint fits BlendPass.
    bool handTint(SxImageRgbaBytes& base, const SxImageRgbaBytes& source, float s)
    {
        return gpuHandTintComposite(base, source, 0, s);
    }

    // Every blend pass by name, the mask blend through the given mask.
    std::vector<std::pair<const char*, BlendPass>> everyBlend(const SxImageAlphaByte& mask)
    {
        // The mask entry holds a reference, so the mask passed in must outlive the returned list.
        return {
            { "mask", [&mask](SxImageRgbaBytes& b, const SxImageRgbaBytes& s, float k) { return gpuMaskBlend(b, s, mask, k); } },
            { "overlay", gpuOverlayBlend },
            { "overlay-multiply", gpuOverlayMultiplyBlend },
            { "lighten", gpuLightenBlend },
            { "vivid light", gpuVividLightBurnBlend },
            { "hand tint", handTint },
        };
    }
}

TEST(TwoImageBlends, EdgeCasesOfEachBlend)
{
    struct Case
    {
        const char* name;
        BlendPass pass;
        Pixel base, source;
        float strength;
        Pixel expected;
    };
    const Pixel base { 255, 200, 90, 30 }, source { 255, 40, 170, 220 };
    // The mask blend runs the other way from the rest: mask value and strength both raise the
    // share of the base, so strength 0 yields the source, where the other blends keep the base. In
    // the last case red has source 0 and burns to 0, green has source 255 over base 0 and stays 0,
    // and blue has source 255 over base 90 and becomes 255.
    const Case cases[] = {
        { "overlay at strength 0 keeps the base", gpuOverlayBlend, base, source, 0.0f, base },
        { "overlay-multiply at strength 0 keeps the base", gpuOverlayMultiplyBlend, base, source, 0.0f, base },
        { "vivid light at strength 0 keeps the base", gpuVividLightBurnBlend, base, source, 0.0f, base },
        { "mask blend at strength 0 takes the source", maskBlendWith(255), base, source, 0.0f, source },
        { "a full mask keeps the base", maskBlendWith(255), base, source, 1.0f, base },
        { "an empty mask takes the source", maskBlendWith(0), base, source, 1.0f, source },
        { "overlay on mid-grey gives the source", gpuOverlayBlend, { 255, 128, 128, 128 }, source, 1.0f, source },
        { "hand tint on mid-grey gives the source", handTint, { 255, 128, 128, 128 }, source, 1.0f, source },
        { "hand tint at strength 0 keeps the base", handTint, base, source, 0.0f, base },
        { "hand tint on black with an opaque source gives black", handTint, { 255, 0, 0, 0 }, source, 1.0f, { 255, 0, 0, 0 } },
        { "lighten with a transparent source gives that source", gpuLightenBlend, base, { 0, 40, 170, 220 }, 1.0f,
          { 0, 40, 170, 220 } },
        { "lighten takes the larger channel", gpuLightenBlend, base, source, 1.0f, { 255, 200, 170, 220 } },
        // A source of 0 burns to 0; of 1 dodges to 1 unless the base is 0: no division by zero.
        { "vivid light at a source of 0 and 1", gpuVividLightBurnBlend, { 255, 200, 0, 90 }, { 255, 0, 255, 255 }, 1.0f,
          { 255, 0, 0, 255 } },
    };
    for (const Case& c : cases)
    {
        // Both images are one flat colour, so a single inner pixel is enough to judge the blend.
        auto image = filled(8, 6, c.base);
        const auto second = filled(8, 6, c.source);
        ASSERT_TRUE(c.pass(*image, *second, c.strength)) << c.name;
        // The margin of 2 absorbs rounding and the fact that 128 is slightly more than half of
        // 255. With the usual overlay formula, a source of 40 over 128 gives 255 - 2 * 127 * 215 /
        // 255, about 40.8 and not exactly 40.
        EXPECT_LE(pixelDifference(pixelAt(*image, 3, 2), c.expected), 2) << c.name;
    }
}

TEST(TwoImageBlends, OverlayAndLightenAgreeWithTheCpuBlends)
{
    const auto base = opaqueGradient(64, 48, false);
    const auto top = opaqueGradient(64, 48, true);
    struct Case
    {
        const char* name;
        BlendPass gpu;
        // Takes destination, base and top separately, unlike the GPU pass, which reads its base
        // from the image it overwrites.
        std::function<void(SxImageRgbaBytes&, const SxImageRgbaBytes&, const SxImageRgbaBytes&)> cpu;
    };
    const Case cases[] = {
        { "overlay", gpuOverlayBlend,
          [](SxImageRgbaBytes& d, const SxImageRgbaBytes& b, const SxImageRgbaBytes& t) { blendOverlay(d, b, t); } },
        { "lighten", gpuLightenBlend,
          [](SxImageRgbaBytes& d, const SxImageRgbaBytes& b, const SxImageRgbaBytes& t) { blendLighten(d, b, t, 1.0f); } },
    };
    for (const Case& c : cases)
    {
        // The CPU copy only needs the right size to write into; its base is passed separately
        // below.
        HeldImage onGpu(base->clone()), onCpu(base->clone());
        ASSERT_TRUE(c.gpu(*onGpu, *top, 1.0f)) << c.name;
        c.cpu(*onCpu, *base, *top);
        EXPECT_LE(largestDifference(bytesOf(*onGpu), bytesOf(*onCpu)), 2) << c.name;
    }
}

// A source of half the base's size is stretched over it, in one tile and in several.
TEST(TwoImageBlends, ASmallerSourceIsStretchedOverTheBase)
{
    // The colour edge at source column 10 of 20 lands at column 20 of the 40-wide base. The
    // columns sampled below, 5 and 35, lie well away from it, so filtering across the edge cannot
    // disturb them.
    const auto halves = makeTestImage(20, 15, [](int x, int, uint8_t* p) {
        const Pixel colour = x < 10 ? Pixel { 255, 250, 0, 0 } : Pixel { 255, 0, 0, 250 };
        std::copy(colour.begin(), colour.end(), p);
    });
    // At 16384 the 40 × 30 base fits in one texture; at 16 it has to be split in both directions.
    for (const int limit : { 16384, 16 })
    {
        const ScopedReportedTextureLimit lowered(limit);
        auto image = filled(40, 30, { 255, 90, 90, 90 });
        // An empty mask shows the source alone, so the result is the stretched picture itself.
        ASSERT_TRUE(maskBlendWith(0)(*image, *halves, 1.0f)) << limit;
        EXPECT_LE(pixelDifference(pixelAt(*image, 5, 25), { 255, 250, 0, 0 }), 1) << limit;
        EXPECT_LE(pixelDifference(pixelAt(*image, 35, 3), { 255, 0, 0, 250 }), 1) << limit;
        auto overlaid = filled(40, 30, { 255, 128, 128, 128 });
        ASSERT_TRUE(gpuVividLightBurnBlend(*overlaid, *halves, 0.5f)) << limit;
        // The base is one flat grey, so only the source can make the two halves differ.
        EXPECT_NE(pixelAt(*overlaid, 5, 25), pixelAt(*overlaid, 35, 25)) << limit << ": no source reached the right half";
    }
}

TEST(TwoImageBlends, TiledEqualsUntiledForEveryPass)
{
    const auto base = makePatternImage(700, 500);
    // The base is 2 times as wide but about 1.92 times as high, so tile edges can fall between
    // source rows.
    const auto source = opaqueGradient(350, 260, true);
    SxImageAlphaByte mask(700, 500);
    // The cast wraps at 256, for example x = 85, y = 1 gives 0, which puts sharp steps in the mask
    // as well as ramps.
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            mask.getLinePointer(y)[x] = (uint8_t) (x * 3 + y);
    // The capture &pass = pass gives the lambda a name of its own for the pass, since C++17 does
    // not let a lambda capture a structured binding directly. Strength 0.8 keeps both images in
    // play for the blends.
    for (const auto& [name, pass] : everyBlend(mask))
        expectTiledEqualsUntiled(name, *base, [&, &pass = pass](SxImageRgbaBytes& image) { return pass(image, *source, 0.8f); });
}

// On a photograph, with a second image larger than the lowered texture limit: every tile gets
// only the part of it under the tile, so tiles of 300, a limit of 512 and one tile agree.
TEST(TwoImageBlends, OnAPhotographTheSecondImageIsCutToEachTileUnderALoweredLimit)
{
    const auto base = photographAt(640, 400), source = photographAt(1500, 940);
    // The photograph is optional test data, so its absence skips the test instead of failing it.
    if (base == nullptr || source == nullptr)
        GTEST_SKIP() << "no photograph (mate-backgrounds) installed";
    // Turned round and its bytes reversed: another picture than the base, its alpha varying.
    std::reverse(source->data, source->data + source->getNumBytes());
    SxImageAlphaByte mask(640, 400);
    // Taking the mask from the base gives it the matching size and detail that follows the
    // picture.
    mask.copyFromRgbaImage(*base);
    for (const auto& [name, pass] : everyBlend(mask))
        expectTiledEqualsUntiled(name, *base, [&, &pass = pass](SxImageRgbaBytes& image) { return pass(image, *source, 0.8f); });
}

// A second image longer than any texture (17000 pixels against the GL's 16384, or 2000 against
// a lowered 512): cut to the tiles, it blends as a small image of the same colour does; or the
// pass is refused and the base kept. Never a picture drawn from a texture GL refused.
TEST(TwoImageBlends, ASecondImageBeyondTheTextureLimitIsCutOrRefused)
{
    const struct
    {
        const char* name;
        // A limit of 0 means the reported limit is left alone.
        int sourceWidth, sourceHeight, limit;
    } cases[] = { { "17000 x 4", 17000, 4, 0 }, { "2000 x 2000 under 512", 2000, 2000, 512 } };
    const std::pair<const char*, BlendPass> passes[] = {
        { "mask", maskBlendWith(128) }, { "overlay", gpuOverlayBlend }, { "lighten", gpuLightenBlend },
        { "vivid light", gpuVividLightBurnBlend }, { "hand tint", handTint },
    };
    for (const auto& c : cases)
        for (const auto& [name, pass] : passes)
        {
            const auto base = opaqueGradient(120, 90, false);
            HeldImage expected(base->clone()), image(base->clone());
            // Must run before the limit is lowered, so the reference comes from an ordinary draw.
            // The source is one flat colour, so stretching 8 × 8 gives the same colours as any
            // larger source would.
            ASSERT_TRUE(pass(*expected, *filled(8, 8, { 255, 200, 120, 40 }), 0.8f)) << name;
            // Declared inside the loop so that a lowered limit ends with each iteration and does
            // not affect the next reference.
            std::optional<ScopedReportedTextureLimit> lowered;
            if (c.limit > 0)
                lowered.emplace(c.limit);
            const auto wide = filled(c.sourceWidth, c.sourceHeight, { 255, 200, 120, 40 });
            // Either outcome is accepted, but each has its own check: success must match the
            // small-source result within 1, and refusal must leave the base byte for byte.
            if (pass(*image, *wide, 0.8f))
                EXPECT_LE(largestDifference(bytesOf(*image), bytesOf(*expected)), 1) << c.name << ", " << name;
            else
                EXPECT_EQ(bytesOf(*image), bytesOf(*base)) << c.name << ", " << name;
        }
}

TEST(TwoImageBlends, RefusedArgumentsLeaveTheBaseAsItWas)
{
    const auto source = filled(8, 8, { 255, 10, 20, 30 });
    const SxImageRgbaBytes empty;
    SxImageAlphaByte smallMask(4, 8);
    // Each case spoils one argument and keeps the others usable, so a refusal points to the
    // condition it names.
    const std::pair<const char*, std::function<bool(SxImageRgbaBytes&)>> cases[] = {
        { "a mask of another size", [&](SxImageRgbaBytes& b) { return gpuMaskBlend(b, *source, smallMask, 1.0f); } },
        { "hand-tint variant 1", [&](SxImageRgbaBytes& b) { return gpuHandTintComposite(b, *source, 1, 1.0f); } },
        { "no source", [&](SxImageRgbaBytes& b) { return gpuOverlayBlend(b, empty, 1.0f); } },
        { "a strength that is not a number", [&](SxImageRgbaBytes& b) { return gpuLightenBlend(b, *source, NAN); } },
        { "a lookup image of 256 × 256",
          [&](SxImageRgbaBytes& b) { return gpuApplyLookupTable(b, *filled(256, 256, { 255, 0, 0, 0 }), 1.0f); } },
    };
    for (const auto& [name, run] : cases)
    {
        const auto base = makePatternImage(8, 8);
        // A fresh clone per case keeps one case's writes from showing up in another.
        HeldImage image(base->clone());
        EXPECT_FALSE(run(*image)) << name;
        EXPECT_EQ(bytesOf(*image), bytesOf(*base)) << name;
    }
}

namespace
{
    // Square k (row k / 8, column k % 8) holds blue k / 63, red across and green down.
    HeldImage identityLookup()
    {
        return makeTestImage(lookupImageSide, lookupImageSide, [](int x, int y, uint8_t* p) {
            // Squares run left to right, then down, eight to a row. For x = 130, y = 70 this is 1
            // * 8 + 2 = 10, so blue is 10 * 255 / 63, about 40; the position inside the square is
            // (2, 6), giving red 8 and green 24.
            const int square = (y / 64) * 8 + x / 64;
            p[0] = 255;
            p[1] = (uint8_t) std::lround((x % 64) * 255.0 / 63.0);
            p[2] = (uint8_t) std::lround((y % 64) * 255.0 / 63.0);
            p[3] = (uint8_t) std::lround(square * 255.0 / 63.0);
        });
    }
}

TEST(LookupTable, IdentityLookupReturnsTheImageAndStrengthZeroChangesNothing)
{
    const auto lookup = identityLookup();
    const auto picture = makePatternImage(1200, 800);
    HeldImage looked(picture->clone()), untouched(picture->clone());
    ASSERT_TRUE(gpuApplyLookupTable(*looked, *lookup, 1.0f));
    // The table stores 64 levels per channel, about 4 apart, so most byte values fall between two
    // entries; the bound of 2 is about half a step.
    EXPECT_LE(largestDifference(bytesOf(*looked), bytesOf(*picture)), 2);
    ASSERT_TRUE(gpuApplyLookupTable(*untouched, *lookup, 0.0f));
    EXPECT_LE(largestDifference(bytesOf(*untouched), bytesOf(*picture)), 0);
    // Each tile binds the lookup image again; a limit below the lookup image's side refuses.
    HeldImage tiled(picture->clone()), refused(picture->clone());
    {
        // The lookup image just fits this limit while the 1200 × 800 picture does not, so the
        // picture is tiled and the table stays whole.
        const ScopedReportedTextureLimit lowered(lookupImageSide);
        ASSERT_TRUE(gpuApplyLookupTable(*tiled, *lookup, 1.0f));
    }
    EXPECT_LE(largestDifference(bytesOf(*tiled), bytesOf(*looked)), 1);
    // One less than the side is enough for refusal: unlike the second image of a blend, the table
    // is not cut to fit. This limit stays in force until the test ends.
    const ScopedReportedTextureLimit tooLow(lookupImageSide - 1);
    EXPECT_FALSE(gpuApplyLookupTable(*refused, *lookup, 1.0f));
    EXPECT_EQ(bytesOf(*refused), bytesOf(*picture));
}
