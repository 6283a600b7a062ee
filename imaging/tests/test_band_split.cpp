// Every band-split kernel gives, on all threads, the image it gives on one thread, byte for
// byte. The picture is tall enough for several bands, the last one short, so halos cross band
// edges and a band may be lower than the halo it reads. The bands are the same on any thread
// count, so for the kernels that read only a bounded neighbourhood a second check moves the
// band edges: the picture less its top rows must give the same rows away from the ends.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include "ImagingTestImages.h"
#include "SxBevelProfiles.h"
#include "SxCImgBridge.h"
#include "SxColorMasks.h"
#include "SxFractionalUnsharp.h"
#include "SxGrain.h"
#include "SxHueSaturation.h"
#include "SxLevels.h"
#include "SxMedianFilter.h"
#include "SxNewsprintHalftone.h"
#include "SxOilBrush.h"
#include "SxOilPaint.h"
#include "SxOilStrokePainting.h"
#include "SxStroke.h"
#include "SxOutlines.h"
#include "SxPaletteMapping.h"
#include "SxPaperSupport.h"
#include "SxPaperTextures.h"
#include "SxPhotocopy.h"
#include "SxRadiusFilters.h"
#include "SxRowBands.h"
#include "SxScatterPixels.h"
#include "SxStackBlur.h"
#include "SxToneKernels.h"
#include "SxToneMaps.h"
#include "SxToneTint.h"
#include "SxUnsharpMask.h"
#include "SxWeightedBlurs.h"

using namespace testimages;

namespace
{
    constexpr int fixtureWidth = 150, fixtureHeight = 1333; // bands of 436 rows: 436, 436, 436, 25

    // Rows the shifted check drops at each end: more than any local case's reach.
    constexpr int shiftRows = 100, endRows = 200;

    // One filter under test. The filter changes the image it is given in place, and a case that
    // leaves out the last value is not local, so it gets no shifted check. Mark a case local only
    // if its result depends on nothing but nearby pixels: a seed, a tiled texture or a region
    // counted from the picture's corner can make the shifted picture come out differently.
    template <typename Image>
    struct BandCase
    {
        const char* name;
        std::function<void(Image&)> filter;
        bool local = false; // reads only a bounded neighbourhood, the same at every position
    };

    template <typename Image>
    size_t rowBytes(const Image& image)
    {
        // The step from one row to the next comes from the line pointers, so it fits colour images
        // and masks alike: 600 bytes for a colour row of 150 pixels without padding. The image
        // needs a second row.
        return (size_t) (image.getLinePointer(1) - image.getLinePointer(0));
    }

    // The rows from `first` on, as an image of their own.
    template <typename Image>
    SxHeldImage<Image> rowsFrom(const Image& image, int first)
    {
        // The part keeps the width, so its rows are as far apart as the old ones and the remaining
        // rows can be copied in one block. With first = 100 the fixture leaves 1233 rows.
        SxHeldImage<Image> part(new Image(image.width, image.height - first));
        std::memcpy(part->getLinePointer(0), image.getLinePointer(first), rowBytes(image) * (size_t) part->height);
        return part;
    }

    // The first row, away from the ends, where the filtered shifted picture differs; −1 if none.
    template <typename Image>
    int firstRowMovedByTheBands(const Image& filtered, const Image& shiftedFiltered)
    {
        // Row y of the whole picture is row y − 100 of the shifted one. The loop covers rows 300
        // to 1132, so it starts 200 rows below the top of the shifted picture, which has its
        // border where the whole picture still has rows above.
        for (int y = endRows + shiftRows; y < filtered.height - endRows; ++y)
            if (std::memcmp(filtered.getLinePointer(y), shiftedFiltered.getLinePointer(y - shiftRows), rowBytes(filtered)) != 0)
                return y;
        return -1;
    }

    SxImageAlphaByte paintTip()
    {
        SxImageAlphaByte tip(16, 16);
        fillRandom(tip, 5);
        return tip;
    }

    // Runs each case on all threads and on one and compares the bytes, then filters a shortened
    // picture if the case is local. The image type picks the colour or the mask form of
    // fillPhotoLike and samePixels. The checks are EXPECTs, so one failing case does not hide
    // those after it.
    template <typename Image>
    void expectOneThreadResult(const std::vector<BandCase<Image>>& cases)
    {
        Image picture(fixtureWidth, fixtureHeight);
        fillPhotoLike(picture, 42);
        for (const auto& c : cases)
        {
            // Both copies are made before the filter runs, and the picture itself is not filtered,
            // because the later checks still need its first state.
            SxHeldImage<Image> split(picture.clone()), single(picture.clone());
            c.filter(*split);
            sx::runWithThreadLimit(1, [&] { c.filter(*single); });
            EXPECT_TRUE(samePixels(*split, *single)) << c.name;
            // A filter that did nothing would pass the comparison above, so a case must also
            // change the picture. Choose settings that have an effect on it.
            EXPECT_FALSE(samePixels(*split, picture)) << c.name << " left the picture as it was";
            if (c.local)
            {
                // Cutting off 100 rows moves the content against the bands. If the bands stay 436
                // rows high, the edges at rows 436 and 872 of the shifted picture lie at rows 536
                // and 972 of the whole one. A halo read wrongly in the same way on one thread and
                // on many shows up here, not in the first check.
                SxHeldImage<Image> shifted = rowsFrom(picture, shiftRows);
                c.filter(*shifted);
                EXPECT_EQ(firstRowMovedByTheBands(*split, *shifted), -1) << c.name << " changes where the band edges move";
            }
        }
    }
}

namespace
{
    // Short strokes all over the fixture, so strokes cross every band edge.
    std::vector<SxStroke> strokesAllOver()
    {
        std::vector<SxStroke> strokes;
        for (int s = 0; s < 400; ++s)
        {
            Path points;
            // The factors 37 and 211 share no divisor with 150 and 1333, so the starts spread over
            // the picture and no two of the 400 strokes begin in the same row. Each stroke then
            // runs 18 pixels right and 13.5 down: stroke 21 goes from (27, 432) to (45, 445.5).
            // Strokes that start close to the right or bottom edge run out of the picture.
            const float x0 = (float) ((s * 37) % fixtureWidth), y0 = (float) ((s * 211) % fixtureHeight);
            for (int i = 0; i < 10; ++i)
                points.add(PathPoint(x0 + 2.0f * (float) i, y0 + 1.5f * (float) i));
            // The casts let the products wrap at 256: stroke 20 has 20 · 13 = 260, stored as 4.
            // Strokes next to each other in the list thus differ in colour, so painting crossing
            // strokes in another order can show in the bytes.
            strokes.emplace_back(points, packed::make(255, (uint8_t) (s * 13), (uint8_t) (s * 7), 90), 1.0f);
        }
        return strokes;
    }

    // Strokes down the left and the right side, one after the other in the list, and a few down
    // the middle: each band's dabs part at its middle, so the two sides paint side by side, and
    // the right side's dab rows end at the last column, just before the next row's first pixels,
    // which the left side paints.
    std::vector<SxStroke> strokesDownBothSides()
    {
        std::vector<SxStroke> strokes;
        // Adds one stroke straight down, ten points over 18 rows. The shade goes into one channel
        // and its complement into another, so 40 gives 40, 90 and 215, and the sides can be told
        // apart if one writes over the other.
        const auto down = [&](float x, int y0, uint8_t shade) {
            Path points;
            for (int i = 0; i < 10; ++i)
                points.add(PathPoint(x, (float) y0 + 2.0f * (float) i));
            strokes.emplace_back(points, packed::make(255, shade, 90, (uint8_t) (255 - shade)), 1.0f);
        };
        // The starts lie 12 rows apart and a stroke is 18 long, so it overlaps the next one on its
        // side by 6 rows. The columns are 2 and 147. The last pair starts at row 1332 and runs out
        // at the bottom.
        for (int y = 0; y < fixtureHeight; y += 12)
        {
            down(2.0f, y, 40);
            down((float) fixtureWidth - 3.0f, y, 200);
        }
        // These follow the side strokes in the list and stand at column 75. They start 60 rows
        // apart, which leaves 42 rows between the end of one and the start of the next.
        for (int y = 0; y < fixtureHeight; y += 60)
            down((float) fixtureWidth * 0.5f, y, 120);
        return strokes;
    }

    void paintOilStrokesOnto(SxImageRgbaBytes& image, std::vector<SxStroke> strokes)
    {
        // The brush is built anew in each call and the strokes are taken by value, so the run on
        // all threads and the run on one start from the same state. Keep updateBrushImage after
        // the settings and before the painting.
        SxOilBrush brush;
        brush.size = 9.0f, brush.softness = 0.5f, brush.opacity = 1.0f;
        brush.updateBrushImage();
        paintOilStrokes(image, strokes, brush, 1.0f, 5, true, 0.06f);
    }
}

// The oil painting's steps; the stroke bands depend on the brush, so the painting is not local.
TEST(BandSplit, OilPaintingStepsGiveTheOneThreadResult)
{
    // Filled once and captured by reference, so both runs of the displacement read the same
    // texture. It has to outlive the call below.
    SxImageAlphaByte texture(32, 32);
    fillRandom(texture, 9);
    expectOneThreadResult<SxImageRgbaBytes>({
        { "tone, tint and hue shift",
          [](SxImageRgbaBytes& image) { adjustToneColor(image, image, 0.1f, 0.2f, packed::make(255, 40, 15, 0), 0.5f, 0.05f); },
          true },
        { "displaced by a texture, source apart",
          [&](SxImageRgbaBytes& image) {
              // The displacement takes pixels from other places than the one it writes, so it
              // reads from a copy. Reading the image itself could pick up pixels already
              // displaced, depending on how far the other threads had come.
              const SxHeldImage<SxImageRgbaBytes> source(image.clone());
              displaceByTexture(*source, image, texture, 1.0f, 9.0f);
          } }, // the texture is tiled from the picture's corner: not the same at every position
        { "oil strokes", [](SxImageRgbaBytes& image) { paintOilStrokesOnto(image, strokesAllOver()); } },
        { "oil strokes down both sides", [](SxImageRgbaBytes& image) { paintOilStrokesOnto(image, strokesDownBothSides()); } },
    });
}

// The colour kernels in three tests, so each stays well within its time under the sanitizers.
TEST(BandSplit, ColourFiltersGiveTheOneThreadResult)
{
    // The radii below go from less than the last band's 25 rows to well over it. With r 60, row
    // 1300 in the third band reads through the whole last band, and row 1320 in the last reads
    // back up to row 1260. A reach of 60 still stays within the 200 rows dropped at each end, so
    // the case can be local.
    const SxImageAlphaByte tip = paintTip();
    expectOneThreadResult<SxImageRgbaBytes>({
        { "oil paint, mask", [&](SxImageRgbaBytes& image) { oilifyWithMaskColor(image, tip, 9.0f); }, true },
        { "oil paint, disc", [](SxImageRgbaBytes& image) { oilifyColor(image, 9.0f); }, true },
        { "box blur r 3", [](SxImageRgbaBytes& image) { boxBlurColor(image, image, 3.0f); }, true },
        { "box blur r 60, bands lower than the halo", [](SxImageRgbaBytes& image) { boxBlurColor(image, image, 60.0f); }, true },
        { "radius blur 7.5", [](SxImageRgbaBytes& image) { blurColorInterpolated(image, image, 7.5f); }, true },
        { "Gaussian kernel σ 2", [](SxImageRgbaBytes& image) { gaussianBlurColor(image, image, 2.0); }, true },
        { "Gaussian box passes σ 12", [](SxImageRgbaBytes& image) { gaussianBlurColor(image, image, 12.0); }, true },
        { "Gaussian unsharp", [](SxImageRgbaBytes& image) { gaussianUnsharpMaskColor(image, image, 3.0, 0.8); }, true },
        { "box unsharp", [](SxImageRgbaBytes& image) { unsharpMaskColor(image, image, 4.0, 1.5); }, true },
        { "median r 2", [](SxImageRgbaBytes& image) { medianFilterColor(image, image, 2); }, true },
        { "median r 50", [](SxImageRgbaBytes& image) { medianFilterColorThreaded(image, 50); }, true },
    });
}

TEST(BandSplit, ColourPixelPassesGiveTheOneThreadResult)
{
    // The seeds are fixed, so a seeded case gives equal images only if its random values do not
    // depend on which thread takes a row or on the rows that thread took before.
    expectOneThreadResult<SxImageRgbaBytes>({
        { "grain", [](SxImageRgbaBytes& image) { addGrainColor(image, nullptr, 20.0f, 1.0f, 7, 0.6f); } },
        { "grain per channel", [](SxImageRgbaBytes& image) { addGrainColorChannels(image, 12.0f, 1.0f, 3, 0.5f); } },
        { "nearest palette colour", [](SxImageRgbaBytes& image) {
             std::vector<PackedColor> palette = { 0xff102030u, 0xff80c040u, 0xfff0e0d0u, 0x80404040u };
             mapToNearestPaletteColorThreaded(image, palette, true);
         } },
        { "palette path", [](SxImageRgbaBytes& image) { snapToPalettePath(image, { 0xff000000u, 0xff2080ffu, 0xffffffffu }); } },
        { "hues to a list", [](SxImageRgbaBytes& image) { snapHuesToList({ 0, 120, 240 }, image); } },
        { "posterize", [](SxImageRgbaBytes& image) { posterizeColor(image, 5); } },
        // The screen is fixed to the picture's corner, so it is not the same at every position.
        { "halftone, one screen", [](SxImageRgbaBytes& image) {
             newsprintHalftoneColor(image, image, 7.0f, 2, halftonetype::singleAngle, spotfunction::line, 33);
         } },
        { "halftone, a screen a channel", [](SxImageRgbaBytes& image) {
             newsprintHalftoneColor(image, image, 5.0f, 2, halftonetype::perChannel, spotfunction::round, 0);
         } },
        { "stack blur", [](SxImageRgbaBytes& image) { stackBlurColor(image, image, 6.0f); }, true },
        { "fractional unsharp", [](SxImageRgbaBytes& image) { unsharpMaskFractional(image, image, nullptr, 0.7f, 3.4f); }, true },
        { "hue and saturation", [](SxImageRgbaBytes& image) {
             HueSaturationParams params;
             params.hue[0] = 40.0;
             params.saturation[2] = 60.0;
             params.lightness[0] = -20.0;
             params.apply(image, image);
         } },
        { "levels of a region", [](SxImageRgbaBytes& image) {
             // The region starts inside the first band and ends at row 1320, inside the short last
             // one, so it crosses the band edges at 436, 872 and 1308 and cuts two bands part of
             // the way. It is counted from the picture's corner, which is why the case is not
             // local.
             const SxRectF region(3.0f, 100.0f, 140.0f, 1320.0f);
             levelsColor(image, 20, 230, 1.4f, 0.8f, &region);
         } },
        { "Sobel edges", [](SxImageRgbaBytes& image) { sobelEdgesColor(image, image); }, true },
        { "below the local mean", [](SxImageRgbaBytes& image) { thresholdBelowLocalMeanColor(image, image, 12.0f, 0.4f); }, true },
        { "photocopy", [](SxImageRgbaBytes& image) { photocopyColor(image, image, 14.0f, 0.6f, 0.3f); } },
        { "random curves", [](SxImageRgbaBytes& image) { randomCurvesColor(image, image, 11, 0.5f, 0.3f, 0.7f); } },
        { "five-colour gradient map", [](SxImageRgbaBytes& image) {
             gradientMapFiveColors({ 0xff000000u, 0xff4000a0u, 0xffe04020u, 0xfff0f000u, 0xffffffffu }, image);
         } },
        { "brightness and contrast", [](SxImageRgbaBytes& image) { brightnessContrastPixels(image, 0.2f, 0.4f); } },
        { "gradient map", [](SxImageRgbaBytes& image) {
             std::vector<PackedColor> palette(16);
             // Sixteen entries keep the products within a byte: the last one has 240, 255 − 180 =
             // 75 and 105. A longer palette would wrap.
             for (size_t i = 0; i < palette.size(); ++i)
                 palette[i] = packed::make(255, (uint8_t) (i * 16), (uint8_t) (255 - i * 12), (uint8_t) (i * 7));
             gradientMapColor(image, palette);
         } },
    });
}

TEST(BandSplit, ColourTexturesSmoothingAndScatterGiveTheOneThreadResult)
{
    expectOneThreadResult<SxImageRgbaBytes>({
        { "glow from highlights", [](SxImageRgbaBytes& image) { glowFromHighlightsColor(image, image, 0xfff0e080u, 0.3f, 8.0f, 0.7f); } },
        { "hue shift", [](SxImageRgbaBytes& image) { shiftHueInto(image, image, 0.4f); } },
        { "tint multiplied through a mask", [](SxImageRgbaBytes& image) {
             // The mask is taken from the image before the tint writes to it, so each run
             // multiplies through the same grey.
             const SxImageAlphaByte grey(image);
             tintMultiplyThroughMask(image, grey, packed::make(200, 90, 40, 10));
         } },
        { "streamline smoothing", [](SxImageRgbaBytes& image) { anisotropicSmoothColor(image, 30.0f, 0.8f, 90.0f, 1.0f, nullptr, nullptr); } },
        { "bilateral", [](SxImageRgbaBytes& image) { bilateralFilterColor(image, 4.0f, 20.0f, 10.0f, 2); } },
        { "paper texture on alpha", [](SxImageRgbaBytes& image) {
             // The paper is made inside the filter from a fixed seed, so each run meets the same
             // one. Its 37 × 29 pixels fit a whole number of times into neither the width of 150
             // nor a band of 436 rows.
             SxImageAlphaByte paper(37, 29);
             fillRandom(paper, 3);
             applyPaperTextureToAlpha(image, image, paper, 1.5f, 0.6f, true);
         } },
        { "alpha-weighted box blur", [](SxImageRgbaBytes& image) { boxBlurColorAlphaWeighted(image, image, 6.0f); }, true },
        { "scatter", [](SxImageRgbaBytes& image) { scatterPixelsColor(image, 6.0f, 3); } },
        { "scatter 60 pixels", [](SxImageRgbaBytes& image) { scatterPixelsColor(image, 60.0f, 3); } },
        { "scatter within a spread", [](SxImageRgbaBytes& image) { scatterPixelsColor(image, image, 9.0f, 4); } },
    });
}

TEST(BandSplit, MaskKernelsGiveTheOneThreadResult)
{
    expectOneThreadResult<SxImageAlphaByte>({
        { "box blur r 5", [](SxImageAlphaByte& mask) { boxBlurAlpha(mask, mask, 5.0f); }, true },
        { "box blur of an area", [](SxImageAlphaByte& mask) {
             // The area begins in the first band and ends in the third, so the last band has
             // nothing to blur. In the shifted picture the same numbers would cover other content,
             // so the case is not local.
             const SxRectF area(10.0f, 300.0f, 120.0f, 1200.0f);
             boxBlurAlpha(mask, mask, 9.0f, &area);
         } },
        { "radius blur 4", [](SxImageAlphaByte& mask) { blurAlpha(mask, mask, 4.0f); }, true },
        { "Gaussian over runs", [](SxImageAlphaByte& mask) { gaussianBlurAlphaInPlace(mask, 6.0f); }, true },
        { "box unsharp", [](SxImageAlphaByte& mask) { unsharpMaskAlpha(mask, mask, 2.0, 1.0); }, true },
        { "median r 7", [](SxImageAlphaByte& mask) { medianFilterAlphaThreaded(mask, 7); }, true },
        { "scatter", [](SxImageAlphaByte& mask) { scatterPixelsAlpha(mask, 4.0f, 1); } },
        { "scatter within a spread", [](SxImageAlphaByte& mask) { scatterPixelsAlpha(mask, mask, 5.0f, 2); } },
        { "fractional unsharp", [](SxImageAlphaByte& mask) { unsharpMaskFractionalAlpha(mask, mask, 1.2f, 2.5f); }, true },
        { "levels", [](SxImageAlphaByte& mask) { levelsAlpha(mask, 30, 200, 0.7f, 1.0f, nullptr); } },
        { "mask growth r 12", [](SxImageAlphaByte& mask) { growMask(mask, mask, 12, true); }, true },
        { "mask shrink r 9, torn", [](SxImageAlphaByte& mask) {
             // Made anew for each run, so nothing it may hold carries over from the run on all
             // threads to the run on one.
             SxBevelRipInside torn(4, 0.5f);
             growMask(mask, mask, 9, false, &torn);
         } },
        { "soft threshold", [](SxImageAlphaByte& mask) {
             // This picture has the full fixture's size whatever the mask's, so the case must not
             // be marked local: the shifted mask has 1233 rows and would no longer match it.
             SxImageRgbaBytes picture(fixtureWidth, fixtureHeight);
             fillPhotoLike(picture, 7);
             thresholdMaskSoft(picture, mask, 80.0f, 160.0f, 20.0f);
         } },
        { "ink outline", [](SxImageAlphaByte& mask) { inkOutlineAlpha(mask, mask, 0.6f, 0.4f, 0.5f, false, 0.5f); }, true },
        { "normalised by the local mean", [](SxImageAlphaByte& mask) { normalizeByLocalMeanAlpha(mask, mask, 9.0f, 0.8f); }, true },
        { "photocopy", [](SxImageAlphaByte& mask) { photocopyAlpha(mask, mask, 20.0f, 0.3f, 0.4f); } },
        { "fractal noise", [](SxImageAlphaByte& mask) { fractalNoiseMask(mask, 4, 30.0f, 60.0f, 5, 1.0f); } },
        { "texture modulation", [](SxImageAlphaByte& mask) {
             // The texture is smaller than the mask and fits evenly into neither its width nor a
             // band: 150 = 3 · 41 + 27 and 436 = 18 · 23 + 22.
             SxImageAlphaByte texture(41, 23);
             fillRandom(texture, 8);
             modulateMaskByTexture(mask, texture, 1.3f, 0.5f, false, 0.7f);
         } },
        { "grain fill", [](SxImageAlphaByte& mask) { generateGrainAlpha(mask, 15.0f, 1.0f, 9); } },
        { "grain added", [](SxImageAlphaByte& mask) { addGrainAlpha(mask, nullptr, 15.0f, 1.0f, 9, 0.7f); } },
    });
}

// The float-plane blurs, on a plane made from the picture's mask.
TEST(BandSplit, PlaneKernelsGiveTheOneThreadResult)
{
    SxImageAlphaByte mask(fixtureWidth, fixtureHeight);
    fillPhotoLike(mask, 42);
    // The bytes become floats from 0 to 255 without scaling. The kernels read this one plane and
    // write to others, so it is the same input for each case and each run.
    std::vector<float> input(mask.data, mask.data + (size_t) fixtureWidth * fixtureHeight);
    // Starts in the first band and ends in the third, so the blur of an area is cut by two band
    // edges and leaves the last band alone.
    const IntRect area { 5, 200, 140, 1300 };
    const std::vector<std::pair<const char*, std::function<void(const FloatPlane&, FloatPlane&)>>> cases = {
        { "cosine window", [](const FloatPlane& from, FloatPlane& to) { cosineWindowBlurPlane(from, to, 7.0f); } },
        { "cosine window of an area", [&](const FloatPlane& from, FloatPlane& to) { cosineWindowBlurPlane(from, to, 4.0f, &area); } },
        { "box", [](const FloatPlane& from, FloatPlane& to) { boxBlurFloatPlane(from, to, 9.0f); } },
    };
    for (const auto& c : cases)
    {
        // Both results start at zero, so the pixels outside an area, which the kernel leaves
        // alone, are equal in both and the whole planes can be compared.
        std::vector<float> split(input.size()), single(input.size());
        const FloatPlane from(input.data(), fixtureWidth, fixtureHeight);
        // The planes write into the vectors' own memory, so the vectors must not be resized while
        // the planes are in use.
        FloatPlane splitPlane(split.data(), fixtureWidth, fixtureHeight), singlePlane(single.data(), fixtureWidth, fixtureHeight);
        c.second(from, splitPlane);
        sx::runWithThreadLimit(1, [&] { c.second(from, singlePlane); });
        // The bytes are compared, not the values: even a sum rounded differently in its last bit,
        // or a zero of the other sign, fails the check.
        EXPECT_TRUE(std::memcmp(split.data(), single.data(), split.size() * sizeof(float)) == 0) << c.first;
        // Two planes left at zero would also compare equal, so the result must hold something
        // else. It is not compared with the input, unlike in the image tests.
        EXPECT_NE(split, std::vector<float>(split.size(), 0.0f)) << c.first;
    }
}
