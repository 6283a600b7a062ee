/*
 * Runs the canvas, gouache and realism emboss passes over one fixed noise picture and compares
 * whole buffers rather than single pixels. The textures come from a resource pack that
 * useGeneratedPack or useEmptyPack selects for the calls that follow, so each test makes its own
 * choice first. An identity pass through the same helper gives the untouched picture that results
 * are compared with.
 */
#include <gtest/gtest.h>
#include <functional>
#include <random>
#include <vector>
#include "GeneratedPack.h"
#include "SxImageRgbaBytes.h"
#include "SxOilReliefs.h"
#include "SxResourcePack.h"

namespace
{
    const juce::String pack = "Oil_Effect_General";

    std::vector<uint8_t> relief(const std::function<void(SxImageRgbaBytes&)>& pass)
    {
        SxImageRgbaBytes image(96, 64);
        std::mt19937 random(3);
        // Bytes lie between 64 and 191, which leaves room for a relief to lighten or darken them
        // without being lost at 0 or 255.
        for (size_t i = 0; i < image.getNumBytes(); ++i)
            image.data[i] = (uint8_t) (64 + random() % 128);
        pass(image);
        return std::vector<uint8_t>(image.data, image.data + image.getNumBytes());
    }

    // Gives the three functions one signature, so the tests can loop over them with only the seed
    // varying.
    const std::vector<std::function<void(SxImageRgbaBytes&, int32_t)>> passes {
        [](SxImageRgbaBytes& im, int32_t seed) { embossCanvasTexture(im, seed, 0.5f, pack, "Black_Straight", 1.0f); },
        [](SxImageRgbaBytes& im, int32_t seed) { embossGouacheTexture(im, seed, 0.5f, 1.0f, pack, false, 0.8f); },
        [](SxImageRgbaBytes& im, int32_t seed) { embossRealismTexture(im, seed, 0.5f, 1.0f, pack); },
    };
}

TEST(OilReliefs, SameSeedSameReliefAndTheReliefShows)
{
    useGeneratedPack();
    const auto untouched = relief([](SxImageRgbaBytes&) {});
    for (size_t p = 0; p < passes.size(); ++p)
    {
        const auto a = relief([&](SxImageRgbaBytes& im) { passes[p](im, 12); });
        EXPECT_EQ(a, relief([&](SxImageRgbaBytes& im) { passes[p](im, 12); })) << "pass " << p;
        // Equal results alone would also come from a pass that draws nothing.
        EXPECT_NE(a, untouched) << "pass " << p;
    }
}

TEST(OilReliefs, MissingTexturesLeaveThePainting)
{
    useEmptyPack();
    const auto untouched = relief([](SxImageRgbaBytes&) {});
    for (size_t p = 0; p < passes.size(); ++p)
        EXPECT_EQ(relief([&](SxImageRgbaBytes& im) { passes[p](im, 5); }), untouched) << "pass " << p;
    // The pack choice outlasts a test, so the generated one is put back. It also lets the next
    // check cover a family missing from a pack that does have textures.
    useGeneratedPack();
    EXPECT_EQ(relief([](SxImageRgbaBytes& im) { embossCanvasTexture(im, 5, 0.5f, pack, "No_Such_Family", 1.0f); }),
              untouched);
}

TEST(OilReliefs, TextureScaleAboveOneUsesTheWholeTexture)
{
    useGeneratedPack();
    const auto whole = relief([](SxImageRgbaBytes& im) { embossCanvasTexture(im, 8, 0.5f, pack, "Black_Circle", 1.0f); });
    // A scale of 3 must act like 1. The check with 0.5 after it shows that the scale is not simply
    // ignored.
    EXPECT_EQ(relief([](SxImageRgbaBytes& im) { embossCanvasTexture(im, 8, 0.5f, pack, "Black_Circle", 3.0f); }), whole);
    EXPECT_NE(relief([](SxImageRgbaBytes& im) { embossCanvasTexture(im, 8, 0.5f, pack, "Black_Circle", 0.5f); }), whole);
}
