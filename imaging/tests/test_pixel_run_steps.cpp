/*
 * Runs a colour pass with a per-pixel step handed to it, then the same pass followed by a separate
 * call for that step, and asks for identical bytes. The saturation, local equalisation and
 * sharpening passes are each covered, with a grey mix or a luminance tint as the step. Every test
 * gives the two forms as lambdas to expectSameAsTwoPasses, which feeds both the same seeded
 * picture at each size. The two lambdas of a pair must keep the same parameters, or the comparison
 * means nothing.
 */
#include <gtest/gtest.h>
#include <functional>
#include "ImagingTestImages.h"
#include "SxHueSaturation.h"
#include "SxLocalContrast.h"
#include "SxLuminanceTint.h"
#include "SxUnsharpMask.h"
#include "colour/SxToneAdjust.h"

// A step run inside a pass must leave the bytes the pass and then the step's own walk leave:
// on widths that are no multiple of a run or a vector, single rows and columns, and on both
// sides of the size from which the passes switch to their tables.
namespace
{
    struct Size
    {
        int width, height;
    };
    constexpr Size sizes[] = { { 1, 1 }, { 37, 1 }, { 1, 23 }, { 131, 67 }, { 640, 420 } };

    using Fused = std::function<void(const SxImageRgbaBytes& source, SxImageRgbaBytes& out)>;

    // Each form writes to an output of its own and gets the source as const, so the second starts
    // from the same pixels as the first.
    void expectSameAsTwoPasses(const Fused& fused, const Fused& twoPasses, unsigned seed)
    {
        for (const Size size : sizes)
        {
            SxImageRgbaBytes source(size.width, size.height), one(size.width, size.height),
                two(size.width, size.height);
            testimages::fillPhotoLike(source, seed);
            fused(source, one);
            twoPasses(source, two);
            EXPECT_TRUE(testimages::samePixels(one, two)) << size.width << " x " << size.height;
        }
    }

    struct Weights
    {
        float r, g, b;
    };
    // The sums are 1.0, 1.2 and 0.7. With the second set white would come to 306 and pure red to
    // -102, so results beyond both ends of a byte are covered too.
    constexpr Weights weightSets[] = { { 0.2f, 0.2f, 0.6f }, { -0.4f, 0.9f, 0.7f }, { 1.3f, -0.1f, -0.5f } };
}

TEST(PixelRunSteps, GreyAfterTheSaturationInItsPass)
{
    for (const Weights w : weightSets)
    {
        expectSameAsTwoPasses(
            [w](const SxImageRgbaBytes& source, SxImageRgbaBytes& out) {
                adjustSaturationTwice(source, out, 1.0f, 0.5f, channelMixToGrayStep(w.r, w.g, w.b));
            },
            [w](const SxImageRgbaBytes& source, SxImageRgbaBytes& out) {
                adjustSaturationTwice(source, out, 1.0f, 0.5f);
                // Reads and writes the same image: the grey mix has to start from the saturated
                // pixels, not from the source.
                channelMixToGray(out, out, w.r, w.g, w.b, 1.0f);
            },
            11);
        // Master, reds and yellows as the near-infrared boost sets them.
        const auto boost = [w] {
            HueSaturationParams p;
            p.saturation[0] = 68.0 * w.r;
            p.saturation[1] = 68.0 * w.g;
            p.saturation[2] = 68.0 * w.b;
            return p;
        };
        // Capturing by reference is enough here, as both lambdas are called before
        // expectSameAsTwoPasses returns, while boost and w still exist.
        expectSameAsTwoPasses(
            [&](const SxImageRgbaBytes& source, SxImageRgbaBytes& out) {
                boost().apply(source, out, channelMixToGrayStep(w.r, w.g, w.b));
            },
            [&](const SxImageRgbaBytes& source, SxImageRgbaBytes& out) {
                boost().apply(source, out);
                channelMixToGray(out, out, w.r, w.g, w.b, 1.0f);
            },
            12);
    }
}

TEST(PixelRunSteps, TintAfterTheEqualisationInItsPass)
{
    const PackedColor colour = packed::make(255, 55, 155, 25);
    for (const float windowScale : { 0.3875f, 0.05f })
        expectSameAsTwoPasses(
            [&](const SxImageRgbaBytes& source, SxImageRgbaBytes& out) {
                // The equalisation is called with one image as input and output, and the source is
                // const, so its pixels are copied over first.
                testimages::copyPixels(out, source);
                equalizeLocalHistogram(out, out, windowScale, 0.8f, 0.84f, 0.4f, 0.0f, luminanceTintStep(colour, 0.6f));
            },
            [&](const SxImageRgbaBytes& source, SxImageRgbaBytes& out) {
                testimages::copyPixels(out, source);
                equalizeLocalHistogram(out, out, windowScale, 0.8f, 0.84f, 0.4f, 0.0f);
                tintColorByLuminance(out, colour, 0.6f);
            },
            13);
}

TEST(PixelRunSteps, TintAfterTheSharpeningInItsPass)
{
    const PackedColor colour = packed::make(255, 225, 85, 65);
    // The radii go from below one pixel to 40, which is more than the width or height of the
    // narrow pictures.
    for (const double radius : { 0.5, 3.0, 40.0 })
        expectSameAsTwoPasses(
            [&](const SxImageRgbaBytes& source, SxImageRgbaBytes& out) {
                // The destination comes first in this call, unlike in adjustSaturationTwice, where
                // the source does.
                unsharpMaskColor(out, source, radius, 0.75, luminanceTintStep(colour, 0.875f));
            },
            [&](const SxImageRgbaBytes& source, SxImageRgbaBytes& out) {
                unsharpMaskColor(out, source, radius, 0.75);
                tintColorByLuminance(out, colour, 0.875f);
            },
            14);
}
