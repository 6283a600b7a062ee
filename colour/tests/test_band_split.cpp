// Every colour pass that runs its rows in bands gives, on all threads, the image it gives on
// one thread, byte for byte. The picture is high enough for several bands, the last one
// shorter, and the regions and stretched tops start and end inside bands.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "SxBlendModes.h"
#include "SxHistogramMedian.h"
#include "SxHslPixel.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaFloat.h"
#include "SxLabImages.h"
#include "SxPaletteReduction.h"
#include "SxRowBands.h"
#include "SxToneAdjust.h"
#include "tests/RgbaTestSupport.h"
#include "tests/BandSplitTestSupport.h"

using namespace rgbatest;
using namespace bandsplit;

namespace
{
    // A constant with static lifetime, so the lambdas below reach it without a capture and can
    // pass its address however late they run.
    const SxRectF innerRegion { 17.0f, 100.0f, 260.0f, 480.0f };
}

// Walks the modes by number, so a mode added below compositeModeCount is tested without a change
// here; the mode's name labels its case.
TEST(BandSplit, EveryCompositeModeGivesTheOneThreadResult)
{
    std::vector<BandCase> cases;
    for (int mode = 0; mode < compositeModeCount; ++mode)
        cases.push_back({ getCompositeModeName((CompositeMode) mode), [mode](Images& i) {
                             // The picture is both an input and the destination, so the blend runs
                             // in place. The mode is captured by value because the cases are
                             // handed over after the loop has ended, when a reference to it would
                             // dangle.
                             blendWithCompositeMode((CompositeMode) mode, i.picture, i.picture, i.other, nullptr);
                         } });
    expectOneThreadResult(cases);
}

// The inputs vary here: with or without a region, a mask, a factor or a plain colour, in place or
// with inputs separate from the destination.
TEST(BandSplit, BlendsThroughMasksRegionsAndStretchedTopsGiveTheOneThreadResult)
{
    expectOneThreadResult({
        { "multiply in a region", [](Images& i) { blendMultiply(i.picture, i.picture, i.other, &innerRegion); } },
        { "overlay of a smaller top, stretched", [](Images& i) {
             // At 97 × 55 this top is smaller than the picture, so its rows do not match the
             // picture's rows one to one and have to be stretched over them. It is local to the
             // lambda, so each run builds its own.
             SxImageRgbaBytes small(97, 55);
             fillPhotoLike(small, 3);
             blendOverlay(i.picture, i.picture, small, nullptr);
         } },
        { "soft light in a region", [](Images& i) { blendSoftLight(i.picture, i.picture, i.other, &innerRegion); } },
        { "lighten by a factor", [](Images& i) { blendLighten(i.picture, i.other, i.other, 0.7f); } },
        { "screen a colour", [](Images& i) { blendScreenColor(i.picture, i.other, argb(180, 20, 200, 90)); } },
        { "multiply through a mask", [](Images& i) { blendMultiplyThroughMask(i.picture, i.other, i.mask, 0.75f); } },
        { "overlay through a mask", [](Images& i) {
             // The one case of this test that combines a mask with a region, and it runs in place
             // as well.
             blendOverlayThroughMask(i.picture, i.picture, i.other, i.mask, &innerRegion);
         } },
        { "overlay a colour through a mask", [](Images& i) {
             blendOverlayColorThroughMask(i.picture, i.picture, i.mask, argb(200, 250, 30, 60), nullptr);
         } },
    });
}

TEST(BandSplit, FurtherBlendVariantsGiveTheOneThreadResult)
{
    // The mask cases use the mask as destination and as one input, with a second mask made from
    // the picture; that temporary lives until the blend returns.
    expectOneThreadResult({
        { "screen masks", [](Images& i) { blendScreenAlpha(i.mask, i.mask, SxImageAlphaByte(i.picture)); } },
        { "hard light masks", [](Images& i) { blendHardLightAlpha(i.mask, i.mask, SxImageAlphaByte(i.picture)); } },
        { "overlay masks in a region", [](Images& i) {
             blendOverlayAlpha(i.mask, i.mask, SxImageAlphaByte(i.picture), &innerRegion);
         } },
        { "multiply masks", [](Images& i) { blendMultiplyAlpha(i.mask, i.mask, SxImageAlphaByte(i.picture)); } },
        { "lighten masks", [](Images& i) { blendLightenAlpha(i.mask, SxImageAlphaByte(i.picture), i.mask, 0.8f); } },
        { "linear burn", [](Images& i) { blendLinearBurn(i.picture, i.picture, i.other); } },
        { "alpha weighted", [](Images& i) { blendAlphaWeighted(i.picture, i.picture, i.other); } },
        { "soft dodge", [](Images& i) { blendSoftDodge(i.picture, i.picture, i.other); } },
        { "colour burn through a mask", [](Images& i) { blendColorBurnThroughMask(i.picture, i.other, i.mask, 0.6f); } },
        { "multiply a colour through a mask", [](Images& i) {
             blendMultiplyColorThroughMask(i.picture, i.other, i.mask, argb(200, 250, 30, 60));
         } },
        { "multiply by grey, restricted", [](Images& i) {
             // Named rather than built inside the call, because the blend takes this mask by
             // pointer; i.mask remains a separate input.
             const SxImageAlphaByte restricting(i.picture);
             blendMultiplyByGrayMasked(i.picture, i.other, i.mask, &restricting, 0.9f);
         } },
        { "overlay with opacity", [](Images& i) { blendOverlayWithOpacity(i.picture, i.picture, i.other, 0.7f); } },
        { "linear light by grey", [](Images& i) { blendLinearLightGray(i.picture, i.picture, i.other, 0.8f); } },
        { "overlay by grey distance", [](Images& i) { blendOverlayByGrayDistance(i.picture, i.picture, i.other, 1.5f, 90.0f); } },
        { "darken mix", [](Images& i) { blendDarkenMix(i.picture, i.picture, i.other, 0.4f); } },
        { "reflect", [](Images& i) { blendReflect(i.picture, i.other, i.picture); } },
    });
}

// The destinations differ in kind: the picture changed in place, the picture computed from the
// other image, or the mask computed from itself or from the picture.
TEST(BandSplit, HslToneAndLabPassesGiveTheOneThreadResult)
{
    expectOneThreadResult({
        { "hue shift", [](Images& i) { shiftHue(i.picture, 0.3f); } },
        { "lightness", [](Images& i) { blendLightness(i.picture, i.picture, i.other); } },
        { "lightness by top alpha", [](Images& i) { blendLightnessByTopAlpha(i.picture, i.picture, i.other); } },
        { "saturation and lightness", [](Images& i) { blendSaturationLightness(i.picture, i.picture, i.other); } },
        { "brightness and contrast in a region", [](Images& i) {
             adjustBrightnessContrast(i.picture, i.picture, 0.2f, 0.4f, &innerRegion);
         } },
        { "brightness as a percentage", [](Images& i) { adjustBrightnessContrastPercent(i.picture, i.other, -0.3f, 0.2f); } },
        { "mask brightness and contrast", [](Images& i) { adjustBrightnessContrastAlpha(i.mask, i.mask, 0.1f, 0.5f); } },
        { "channel mix to grey", [](Images& i) { channelMixToGray(i.picture, i.picture, 0.25f, 0.5f, 0.25f, 0.7f); } },
        { "channel mix into a mask", [](Images& i) { channelMixToAlpha(i.mask, i.picture, 0.3f, 0.6f, 0.1f, &innerRegion); } },
        { "gamma", [](Images& i) { applyGamma(i.picture, 1.8f); } },
        { "mask gamma", [](Images& i) { applyGammaAlpha(i.mask, 0.6f); } },
        { "solarize", [](Images& i) { solarize(i.picture, i.other); } },
        { "Lab bytes there and back", [](Images& i) {
             // The Lab image is local and carries the result of one pass to the next, so a row
             // that differs on the way there can show in the picture at the end.
             SxImageRgbaBytes lab(fixtureWidth, fixtureHeight);
             convertToLabBytes(i.picture, lab);
             // Changes the Lab bytes in between, so the way back does not simply undo the way
             // there.
             shiftHue(lab, 0.1f);
             convertLabBytesToRgb(i.picture, lab);
         } },
        { "Lab floats, lightness through a mask", [](Images& i) {
             SxImageRgbaFloat lab(fixtureWidth, fixtureHeight);
             convertToLabFloat(i.picture, lab);
             // The mask goes into the lightness first and is then read back from it, so both the
             // mask and the picture end up depending on the float image.
             maskToLabLightness(lab, i.mask);
             labLightnessToMask(lab, i.mask);
             convertLabFloatToRgb(i.picture, lab);
         } },
    });
}

TEST(BandSplit, LevelsAndMedianGiveTheOneThreadResult)
{
    // A median looks at the rows around its pixel, so a band needs rows that belong to its
    // neighbours; in place, the results agree only if those are read as they were before another
    // band wrote them. The sizes 4 and 90 put few and many such rows within reach.
    expectOneThreadResult({
        { "posterize levels, dithered", [](Images& i) { posterizeLevels(i.picture, 5, true); } },
        { "posterize levels", [](Images& i) { posterizeLevels(i.picture, 3, false); } },
        { "histogram median in place", [](Images& i) { medianFilterHistogram(i.picture, i.picture, 4.0f); } },
        { "histogram median wider than a band", [](Images& i) { medianFilterHistogram(i.other, i.picture, 90.0f); } },
    });
}
