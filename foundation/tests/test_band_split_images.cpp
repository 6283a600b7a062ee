// The image types' passes that run their rows in bands (resampling up and down, compositing,
// mixing, channel copies) give, on all threads, the image they give on one thread, byte for
// byte. The picture is high enough for several bands, the last one shorter, and the scaled
// drawings start and end inside bands.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "RgbaTestSupport.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"
#include "BandSplitTestSupport.h"

using namespace rgbatest;
using namespace bandsplit;

namespace
{
    // The picture drawn from the other one at another size and back, so the result keeps
    // the fixture's size and both directions of the scale are covered.
    void resizedThereAndBack(Images& i, int width, int height, int quality)
    {
        SxImageRgbaBytes scaled(i.other);
        scaled.resize(width, height, quality);
        // The target is about 285 by 550. A 131 by 257 source is therefore enlarged some 2.1
        // times, a 433 by 917 one is reduced, and a 211 by 700 one is widened but made lower. A
        // wrong row from either the resize or the drawing ends up in the picture.
        i.picture.drawImage(scaled, SxRectF::ofImage(width, height), SxRectF { 5.0f, 40.0f, 290.0f, 590.0f }, quality);
    }

    // The same round trip for the one-channel image type, built here from the other picture, with
    // the result left in the mask.
    void maskResizedThereAndBack(Images& i, int width, int height, int quality)
    {
        SxImageAlphaByte scaled(i.other);
        scaled.resize(width, height, quality);
        // About 293 by 570, so the 97 by 301 case is enlarged and the 401 by 900 and 350 by 650
        // cases are reduced.
        SxRectF from = SxRectF::ofImage(width, height), to { 3.0f, 30.0f, 296.0f, 600.0f };
        i.mask.drawImage(scaled, from, to, quality);
    }

    // Left, top, right, bottom. Cases that pass its address start at row 100 and column 17 rather
    // than at the image's corner; the others pass null or have no region argument.
    const SxRectF innerRegion { 17.0f, 100.0f, 260.0f, 480.0f };
}

// The sizes give scale factors that are not whole numbers, such as 550 / 257, so neighbouring rows
// fall on different source positions and a band that began from a wrong offset would differ.
TEST(BandSplit, ResamplingGivesTheOneThreadResult)
{
    // Each case is a name and a function that changes the images it is given. The functions
    // capture nothing, so a case can be run repeatedly without carrying anything over.
    expectOneThreadResult({
        { "area average down, bilinear up", [](Images& i) { resizedThereAndBack(i, 131, 257, ResampleQuality::areaAverage); } },
        { "bilinear up and down", [](Images& i) { resizedThereAndBack(i, 433, 917, ResampleQuality::bilinear); } },
        { "nearest", [](Images& i) { resizedThereAndBack(i, 211, 700, ResampleQuality::nearest); } },
        { "mask area average", [](Images& i) { maskResizedThereAndBack(i, 97, 301, ResampleQuality::areaAverage); } },
        { "mask bilinear", [](Images& i) { maskResizedThereAndBack(i, 401, 900, ResampleQuality::bilinear); } },
        { "mask bicubic", [](Images& i) { maskResizedThereAndBack(i, 350, 650, ResampleQuality::bicubic); } },
        { "picture drawn into a mask as grey", [](Images& i) {
             // Here the source is the whole picture and the target only part of the mask, starting
             // at its first row.
             drawImageAsGrey(i.mask, i.picture, SxRectF::ofImage(fixtureWidth, fixtureHeight),
                             SxRectF { 0.0f, 0.0f, 150.0f, 500.0f }, ResampleQuality::areaAverage);
         } },
        { "texture tiled into a mask", [](Images& i) {
             SxImageAlphaByte texture(i.picture);
             // At 64 by 48 the texture has to repeat to cover the mask, so a band can begin in the
             // middle of a tile.
             texture.resize(64, 48, ResampleQuality::areaAverage);
             tileTextureIntoAlphaImage(i.mask, texture, 1.7f, SxRectF { 5.0f, 9.0f, 0.0f, 0.0f });
         } },
    });
}

// Opacities and mix amounts lie strictly between 0 and 1. At either end a pass could leave or
// replace the pixels outright, and an error in the blending or its rounding would not show.
TEST(BandSplit, CompositingMixingAndChannelCopiesGiveTheOneThreadResult)
{
    // Most cases leave their result in the picture, but copying a channel or the grey into the
    // mask leaves it there, so both images matter to the comparison.
    expectOneThreadResult({
        { "over in a region", [](Images& i) { compositeImageOver(i.picture, i.other, &innerRegion); } },
        { "over at an opacity", [](Images& i) { compositeImageOverWithOpacity(i.picture, i.other, 0.6f, nullptr); } },
        { "over through a mask", [](Images& i) { compositeImageOverThroughMask(i.picture, i.other, i.mask, nullptr); } },
        { "under", [](Images& i) { compositeImageUnder(i.picture, i.other, 0.8f, nullptr); } },
        { "alpha times another's", [](Images& i) { i.picture.multiplyAlphaByImage(i.other, &innerRegion); } },
        { "alpha times a mask", [](Images& i) { i.picture.multiplyAlphaByMask(i.mask); } },
        { "fade", [](Images& i) { fadeImage(i.picture, 0.3f, nullptr); } },
        { "mix with another", [](Images& i) { i.picture.mixWith(i.other, 0.4f, nullptr); } },
        { "mix with a colour", [](Images& i) { i.picture.mixWithColor(argb(255, 250, 240, 230), 0.35f); } },
        { "mix through a mask", [](Images& i) { i.picture.mixWithThroughMask(i.other, i.mask, 0.9f); } },
        { "raise alpha", [](Images& i) { i.picture.raiseAlpha(0.5f); } },
        { "a channel into a mask", [](Images& i) { i.picture.copyChannelToAlphaImage(i.mask, 2); } },
        { "a mask into a channel", [](Images& i) { i.picture.copyChannelFromAlphaImage(i.mask, 0); } },
        { "a picture's grey into a mask", [](Images& i) { i.mask.copyFromRgbaImage(i.picture); } },
    });
}

// The second mask is a temporary made from the picture inside the call; it lives until the call
// returns, and only the fixture's own mask is changed.
TEST(BandSplit, MaskCombinationsGiveTheOneThreadResult)
{
    expectOneThreadResult({
        { "invert in a region", [](Images& i) { i.mask.invert(&innerRegion); } },
        { "mix with another mask", [](Images& i) { i.mask.mixWith(SxImageAlphaByte(i.picture), 0.35f); } },
        { "screen in a region", [](Images& i) { screenAlphaImage(i.mask, SxImageAlphaByte(i.picture), &innerRegion); } },
        { "multiply", [](Images& i) { multiplyAlphaImage(i.mask, SxImageAlphaByte(i.picture), nullptr); } },
        { "fade", [](Images& i) { fadeAlphaImage(i.mask, 0.3f, nullptr); } },
    });
}
