/*
 * Checks how single brush dabs change byte masks, colour images and float planes, and how
 * drawStrokes replays whole strokes as dabs. Most tests paint with a FixedTipBrush, then compare
 * pixels or counts with values worked out by hand. They rely on new images starting at zero: an
 * untouched pixel reads 0, and a fresh guard mask blocks what it covers. The last tests hold
 * drawStrokes to a serial or dab-by-dab result, byte for byte.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <numeric>
#include <thread>
#include "SxBrush.h"
#include "SxDabPainting.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxStroke.h"

namespace
{
    // A brush whose stamp is a given image at every scale, so a test knows each tip value.
    class FixedTipBrush : public SxBrush
    {
    public:
        FixedTipBrush(int w, int h, uint8_t value) : stamp(w, h) { std::fill(stamp.data, stamp.data + w * h, value); }
        // Scale and angle are ignored, and the result refers to the member, so it is valid as long
        // as the brush lives.
        const SxImageAlphaByte& getBrushImage(float, float) override { return stamp; }
        SxImageAlphaByte stamp;
    };

    SxImageAlphaByte filledMask(int w, int h, uint8_t value)
    {
        SxImageAlphaByte mask(w, h);
        std::fill(mask.data, mask.data + w * h, value);
        return mask;
    }

    int countNonZero(const SxImageAlphaByte& mask)
    {
        // Reads the mask as one run of bytes, which relies on rows following each other without
        // padding.
        return (int) std::count_if(mask.data, mask.data + mask.width * mask.height, [](uint8_t v) { return v != 0; });
    }

    uint8_t at(const SxImageAlphaByte& mask, int x, int y) { return mask.getLinePointer(y)[x]; }

    SxStroke strokeAt(float x, float y, float opacity, float diameter, int style = SxStroke::paint)
    {
        Path points;
        points.add(PathPoint(x, y));
        SxStroke stroke(points, packed::make(255, 255, 255, 255), opacity);
        stroke.setDiameter(diameter);
        stroke.style = style;
        return stroke;
    }
}

TEST(DabRectangle, TruncatesTowardZeroAndClipsToTheImage)
{
    // x − tw/2 = −0.5 truncates to 0: tip column 0 lands on image column 0.
    const DabRectangle r = dabRectangle(1.5f, 1.5f, 4, 4, 20, 20);
    // Flooring −0.5 would give −1 and shift the tip by a column. x1 is the last column covered,
    // not one past it: 0 + 4 − 1 = 3.
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.x0, 0);
    EXPECT_EQ(r.x1, 3);

    const DabRectangle corner = dabRectangle(0.0f, 0.0f, 10, 10, 20, 20);
    // left keeps its place off the image while x0 is clipped, so x − left still gives the tip
    // column: image column 0 reads tip column 5.
    EXPECT_EQ(corner.left, -5);
    EXPECT_EQ(corner.x0, 0);
    EXPECT_EQ(corner.x1, 4);
}

TEST(DabPainting, CornerDabPaintsOnlyTheQuarterInsideTheImage)
{
    SxBrush brush;
    brush.size = 10.0f;
    brush.softness = 0.0f;
    brush.opacity = 1.0f;
    brush.updateBrushImage();
    const SxImageAlphaByte& tip = brush.getBrushImage(1.0f, 0.0f);

    // Centred on the image's corner, the tip starts at −5, so only its rows and columns 5 … 9
    // reach the image.
    int quarter = 0;
    for (int y = 5; y < 10; ++y)
        for (int x = 5; x < 10; ++x)
            quarter += tip.getLinePointer(y)[x] != 0;

    SxImageAlphaByte mask(20, 20);
    paintBrushDab(mask, nullptr, PathPoint(0.0f, 0.0f), 255, brush, 1.0f);
    EXPECT_EQ(countNonZero(mask), quarter);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(at(mask, x, y) != 0, tip.getLinePointer(y + 5)[x + 5] != 0) << x << "," << y;
}

TEST(DabPainting, DabsOutsideTheImagePaintNothing)
{
    // Converting NaN or 1e30 to int is undefined in C++, so a plain cast cannot place these dabs.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = 1.0e30f;
    FixedTipBrush brush(8, 8, 255);
    // The near misses are close: at y = −4.1 the top is −8.1, truncated to −8, and the last of 8
    // rows is −1, just above the image.
    for (const PathPoint p : { PathPoint(-5.0f, 10.0f), PathPoint(25.0f, 10.0f), PathPoint(10.0f, -4.1f), PathPoint(nan, 5.0f),
                               PathPoint(huge, huge), PathPoint(-huge, 3.0f) })
    {
        SxImageAlphaByte mask(20, 20);
        paintBrushDab(mask, nullptr, p, 255, brush, 1.0f);
        EXPECT_EQ(countNonZero(mask), 0) << p.x << "," << p.y;
    }
}

TEST(DabPainting, PaintRaisesTowardsTheValue)
{
    struct Case { uint8_t value, before, after; };
    FixedTipBrush fullTip(5, 5, 255);
    // The 5 × 5 tip at 4.5 covers columns 2 … 6, so (4, 4) is its middle. A weaker value does not
    // lower a pixel: 128 over 255 stays 255.
    for (const Case c : { Case { 255, 0, 255 }, Case { 255, 100, 255 }, Case { 255, 254, 255 }, Case { 128, 0, 128 },
                          Case { 128, 255, 255 }, Case { 0, 40, 40 } })
    {
        SxImageAlphaByte mask = filledMask(9, 9, c.before);
        paintBrushDab(mask, nullptr, PathPoint(4.5f, 4.5f), c.value, fullTip, 1.0f);
        EXPECT_EQ(at(mask, 4, 4), c.after) << (int) c.value << " over " << (int) c.before;
    }
}

TEST(DabPainting, EraseLowersByStrength)
{
    struct Case { float strength; uint8_t before, after; };
    FixedTipBrush fullTip(5, 5, 255);
    // Strength takes off an amount, not a share: at 0.5, 200 loses 128 and leaves 72, where
    // halving would leave 100. At 1.0 the result is held at 0 instead of wrapping below it.
    for (const Case c : { Case { 1.0f, 200, 0 }, Case { 1.0f, 255, 0 }, Case { 0.5f, 200, 72 }, Case { 0.0f, 90, 90 } })
    {
        SxImageAlphaByte mask = filledMask(9, 9, c.before);
        eraseBrushDab(mask, nullptr, PathPoint(4.5f, 4.5f), fullTip, c.strength);
        EXPECT_EQ(at(mask, 4, 4), c.after) << c.strength << " on " << (int) c.before;
    }
}

TEST(DabPainting, RestrictingMaskZeroProtectsItsPixels)
{
    FixedTipBrush fullTip(10, 10, 255);
    SxImageAlphaByte guard(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x)
            guard.getLinePointer(y)[x] = 255; // right half open, left half protected

    SxImageAlphaByte mask(10, 10);
    paintBrushDab(mask, &guard, PathPoint(5.0f, 5.0f), 255, fullTip, 1.0f);
    EXPECT_EQ(at(mask, 2, 5), 0);
    EXPECT_EQ(at(mask, 7, 5), 255);
}

TEST(DabPainting, RestrictingMaskSmallerThanTheDestinationIsIgnored)
{
    // Read at the destination's coordinates, a 3 × 3 mask would be read far past its end.
    FixedTipBrush fullTip(10, 10, 255);
    SxImageAlphaByte guard(3, 3);
    SxImageAlphaByte mask(10, 10);
    paintBrushDab(mask, &guard, PathPoint(5.0f, 5.0f), 255, fullTip, 1.0f);
    // The guard is all zero and would block pixels if it were used, so 10 · 10 painted pixels show
    // that it was left out.
    EXPECT_EQ(countNonZero(mask), 100);

    SxImageRgbaBytes image(10, 10);
    SxImageAlphaByte shortGuard(10, 4); // same width, too few rows
    stampBrushColor(image, &shortGuard, PathPoint(5.0f, 5.0f), packed::make(255, 9, 9, 9), fullTip, 1.0f);
    // Row 8 lies below the guard's last row, 3, so a matching width alone does not bring a guard
    // into use.
    EXPECT_EQ(image.getPixel(5, 8), packed::make(255, 9, 9, 9));
}

TEST(DabPainting, ColourStampSamplesAMaskOfAnotherWidthScaled)
{
    // A half-size guard whose left half is closed protects the left half of the image.
    FixedTipBrush fullTip(20, 20, 255);
    SxImageAlphaByte guard(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x)
            guard.getLinePointer(y)[x] = 255;

    SxImageRgbaBytes image(20, 20);
    const PackedColor red = packed::make(255, 255, 0, 0);
    stampBrushColor(image, &guard, PathPoint(10.0f, 10.0f), red, fullTip, 1.0f);
    // With 20 image columns over 10 guard columns, x = 3 reads guard column 1, which is closed,
    // and x = 16 reads column 8, which is open.
    EXPECT_EQ(image.getPixel(3, 10), 0u);
    EXPECT_EQ(image.getPixel(16, 10), red);
}

TEST(CompositePixelOver, CoverageWeighsTheColour)
{
    struct Case { int coverage; PackedColor expected; };
    const PackedColor red = packed::make(255, 255, 0, 0);
    // Over a clear pixel only alpha takes the coverage and red stays 255, so colours are stored
    // without being multiplied by alpha.
    for (const Case c : { Case { 128, packed::make(128, 255, 0, 0) }, Case { 255, red }, Case { 0, packed::make(0, 0, 0, 0) } })
    {
        PackedColor pixel = 0;
        compositePixelOver(reinterpret_cast<uint8_t*>(&pixel), red, c.coverage);
        EXPECT_EQ(pixel, c.expected) << c.coverage;
    }

    // Half red over opaque blue mixes the channels by the weights.
    PackedColor blue = packed::make(255, 0, 0, 255);
    // Red becomes 255 · 128 / 255 = 128 and blue keeps 255 · 127 / 255 = 127; alpha stays 255 over
    // an opaque pixel.
    compositePixelOver(reinterpret_cast<uint8_t*>(&blue), red, 128);
    EXPECT_EQ(blue, packed::make(255, 128, 0, 127));
}

TEST(DabPainting, EraseAlphaStopsAtZeroAndKeepsColour)
{
    FixedTipBrush fullTip(4, 4, 200);
    SxImageRgbaBytes image(4, 4);
    image.fill(packed::make(150, 10, 20, 30));
    eraseBrushAlpha(image, nullptr, PathPoint(2.0f, 2.0f), fullTip);
    EXPECT_EQ(image.getPixel(1, 1), packed::make(0, 10, 20, 30));
}

TEST(DabPainting, CloneCopiesTheSourceInsideTheClip)
{
    FixedTipBrush fullTip(10, 10, 255);
    SxImageRgbaBytes source(10, 10);
    source.fill(packed::make(255, 1, 2, 3));
    SxImageRgbaBytes image(10, 10);
    const SxRectF clip { 0.0f, 0.0f, 4.0f, 9.0f };
    stampBrushClone(image, source, nullptr, PathPoint(5.0f, 5.0f), fullTip, &clip, 1.0f);
    // The clip's limit is inclusive: with 4 as its third value, column 4 is painted and column 5
    // is not, though the tip covers both.
    EXPECT_EQ(image.getPixel(4, 5), packed::make(255, 1, 2, 3));
    EXPECT_EQ(image.getPixel(5, 5), 0u);

    SxImageRgbaBytes smallSource(5, 5);
    smallSource.fill(packed::make(255, 1, 2, 3));
    SxImageRgbaBytes untouched(10, 10);
    // Pixel (2, 2) exists in the 5 × 5 source too, so its staying clear shows that the size
    // mismatch stops more than the reads past the source's end.
    stampBrushClone(untouched, smallSource, nullptr, PathPoint(5.0f, 5.0f), fullTip, nullptr, 1.0f);
    EXPECT_EQ(untouched.getPixel(2, 2), 0u);
}

TEST(DabPainting, FloatDabRaisesTowardsOne)
{
    FixedTipBrush fullTip(2, 2, 255);
    std::vector<float> plane(16, 0.5f);
    // The 2 × 2 tip covers rows and columns 1 and 2. The value closes its share of the gap to one:
    // 0.5 + 0.5 · (1 − 0.5) = 0.75.
    paintBrushDabFloat(plane.data(), 4, 4, nullptr, PathPoint(2.0f, 2.0f), 0.5f, fullTip);
    EXPECT_FLOAT_EQ(plane[1 * 4 + 1], 0.75f);
    EXPECT_FLOAT_EQ(plane[0], 0.5f);
}

//==============================================================================
TEST(DrawStrokes, ReplaysOpacityAsLevel)
{
    // Opacities up to 1 are fractions, so 0.5 · 255 = 127.5 truncates to 127. Above 1 the number
    // is itself the level, so 30 paints 30; negative ones paint nothing.
    struct Case { float opacity; uint8_t level; };
    // Levels above 255 are held at 255 rather than wrapping to their low byte.
    for (const Case c : { Case { 0.5f, 127 }, Case { 1.0f, 255 }, Case { 30.0f, 30 }, Case { 300.0f, 255 }, Case { -2.0f, 0 } })
    {
        SxImageAlphaByte mask(20, 20);
        drawStrokes(mask, { strokeAt(10.0f, 10.0f, c.opacity, 10.0f) });
        EXPECT_EQ(at(mask, 10, 10), c.level) << c.opacity;
    }
}

TEST(DrawStrokes, EmptyListPaintsNothingAndEraseClears)
{
    SxImageAlphaByte mask = filledMask(20, 20, 200);
    drawStrokes(mask, {});
    EXPECT_EQ(at(mask, 10, 10), 200);

    drawStrokes(mask, { strokeAt(10.0f, 10.0f, 1.0f, 6.0f, SxStroke::erase) });
    EXPECT_EQ(at(mask, 10, 10), 0);
    EXPECT_EQ(at(mask, 0, 0), 200);
}

TEST(DrawStrokes, ConcurrentReplaysMatchASerialOne)
{
    // Replays on several threads share one brush while diameters keep changing it.
    const std::vector<SxStroke> strokes { strokeAt(10.0f, 10.0f, 0.6f, 7.0f), strokeAt(25.0f, 20.0f, 1.0f, 15.0f),
                                          strokeAt(18.0f, 14.0f, 0.7f, 11.0f, SxStroke::erase) };
    SxImageAlphaByte reference(40, 40);
    drawStrokes(reference, strokes);

    std::vector<std::thread> threads;
    // Sized before the threads start, and each thread writes only its own slot, so the counting
    // adds no data race of its own.
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round)
            {
                SxImageAlphaByte mask(40, 40);
                drawStrokes(mask, strokes);
                mismatches[(size_t) t] += !std::equal(mask.data, mask.data + 1600, reference.data);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(std::accumulate(mismatches.begin(), mismatches.end(), 0), 0);
}

TEST(DrawStrokes, ForgedDiametersPaintNothingOrABoundedTip)
{
    SxImageAlphaByte mask(20, 20);
    // NaN compares false with everything, so a check such as diameter <= 0 would let it through.
    drawStrokes(mask, { strokeAt(10.0f, 10.0f, 1.0f, std::numeric_limits<float>::quiet_NaN()),
                        strokeAt(10.0f, 10.0f, 1.0f, -40.0f) });
    EXPECT_EQ(countNonZero(mask), 0);
}

TEST(DrawStrokes, RowBandsGiveTheDabByDabReplay)
{
    // Tall enough for several bands; strokes cross the band edges and overlap, paint and erase,
    // with a change of diameter and a pen pressure below 1.
    const int width = 256, height = 1200;
    std::vector<SxStroke> strokes;
    // Strokes 2 and 5 erase. The last centre of stroke 5 is at 30 · 39 + 7 · 5 = 1205, below the
    // image, so clipping at the bottom is covered as well.
    for (int s = 0; s < 6; ++s)
    {
        SxStroke stroke;
        stroke.diameter = 20.0f + 9.0f * (float) s;
        stroke.opacity = s == 4 ? 0.6f : 0.8f;
        stroke.style = s % 3 == 2 ? SxStroke::erase : SxStroke::paint;
        for (int i = 0; i < 40; ++i)
            stroke.points.add(PathPoint(20.0f + 5.5f * (float) i, 30.0f * (float) i + 7.0f * (float) s, 0.5f + 0.01f * (float) i));
        strokes.push_back(stroke);
    }

    SxImageAlphaByte reference(width, height);
    for (const SxStroke& stroke : strokes)
    {
        SxBrush brush;
        // These settings must match the ones drawStrokes gives its brush, including the diameter
        // cut to a whole number, or the byte comparison fails. The stroke's opacity goes into the
        // dab instead: 0.8 paints level 204.
        brush.size = (float) (int) stroke.diameter;
        brush.softness = 0.5f;
        brush.opacity = 1.0f;
        brush.updateBrushImage();
        for (const PathPoint& p : stroke.points)
        {
            // Painting and erasing do not commute, so the bands have to keep the order of strokes
            // that this loop has.
            if (stroke.style == SxStroke::erase)
                eraseBrushDab(reference, nullptr, p, brush, stroke.opacity);
            else
                paintBrushDab(reference, nullptr, p, (uint8_t) (stroke.opacity * 255.0f), brush, 1.0f);
        }
    }

    SxImageAlphaByte banded(width, height);
    drawStrokes(banded, strokes);
    // Two blank masks would also be equal, so this makes sure that something was painted.
    EXPECT_GT(countNonZero(banded), 1000);
    EXPECT_TRUE(std::equal(banded.data, banded.data + width * height, reference.data));
}
