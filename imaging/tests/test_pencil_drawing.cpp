/*
 * Draws simple dark shapes on white, runs the pencil stroke generators and drivers on them, and
 * checks where strokes land and how much they darken. Exact pixels are not compared; the tests
 * rely on bounds, counts and comparisons between drivers. The fitted variant works at a size of
 * its own, so several checks make sure that its points return in image coordinates.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "SxImageRgbaBytes.h"
#include "SxPencilDrawing.h"
#include "SxStroke.h"

namespace
{
    const PackedColor white = packed::make(255, 255, 255, 255);
    const PackedColor ink = packed::make(255, 30, 30, 30);

    // A disc on the left and an upright bar on the right, both in proportion to the size. At 3000
    // × 2000 the bar spans x 1800–2700 and y 300–1700.
    SxImageRgbaBytes drawing(int w, int h)
    {
        SxImageRgbaBytes image(w, h);
        image.fill(white);
        image.fillCircle(PathPoint((float) w * 0.3f, (float) h * 0.5f), (float) h * 0.3f, ink);
        SxRectF bar((float) w * 0.6f, (float) h * 0.15f, (float) w * 0.9f, (float) h * 0.85f);
        image.fillRect(bar, ink);
        return image;
    }

    // Judges by red alone: ink has 30 and white 255, so faint strokes of 200 or more are not
    // counted.
    long darkPixels(const SxImageRgbaBytes& image)
    {
        long n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                n += packed::red(image.getPixel(x, y)) < 200 ? 1 : 0;
        return n;
    }
}

TEST(PencilDrawing, WorkingSizes)
{
    struct Case
    {
        int w, h, workW, workH;
    };
    // The longer side becomes 1501 and the other follows the ratio, for small pictures too: 3 ·
    // 1500 / 1000 = 4.5, cut to 4, plus 1 gives 5.
    for (const Case c : { Case { 3000, 2000, 1501, 1001 }, Case { 2000, 3000, 1001, 1501 }, Case { 750, 750, 1501, 1501 },
                          Case { 1000, 3, 1501, 5 } })
    {
        const PencilWorkingSize s = pencilWorkingSize(c.w, c.h);
        EXPECT_EQ(s.width, c.workW) << c.w << "x" << c.h;
        EXPECT_EQ(s.height, c.workH) << c.w << "x" << c.h;
    }
}

TEST(PencilDrawing, FittedStrokesComeBackAtTheImageSize)
{
    const SxImageRgbaBytes image = drawing(3000, 2000);
    const PackedColor colour = packed::make(255, 90, 60, 30);
    std::vector<SxStroke> strokes;
    generatePencilStrokesFitted(image, strokes, 3.0f, colour);
    ASSERT_FALSE(strokes.empty());

    float maxX = 0.0f, maxY = 0.0f;
    for (const SxStroke& s : strokes)
    {
        EXPECT_EQ(s.colour, colour);
        for (const PathPoint& p : s.points)
        {
            // Points may overshoot the picture by up to 10 pixels at its borders.
            EXPECT_GE(p.x, -10.0f);
            EXPECT_GE(p.y, -10.0f);
            EXPECT_LT(p.x, 3010.0f);
            EXPECT_LT(p.y, 2010.0f);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
    // The bar's right edge lies at x = 2700, far beyond the working width.
    EXPECT_GT(maxX, 2500.0f);
    // The working height is only 1001, so points left unscaled could not reach this far down
    // either.
    EXPECT_GT(maxY, 1500.0f);
}

TEST(PencilDrawing, DriversDrawOntoTheDestination)
{
    const SxImageRgbaBytes source = drawing(240, 160);
    PencilMarkSettings marks;
    marks.kind = pencilGridLines;
    marks.count = 200;
    marks.seed = 4;
    marks.length = 12.0f;
    marks.spread = 0.5f;
    marks.diameter = 2.0f;
    PencilPaintSettings paint;
    paint.resample = true; // a pencil tip this small needs closely spaced dabs to show

    SxImageRgbaBytes twoPass(240, 160), hatchOnly(240, 160), fitted(240, 160);
    // The drivers add to what the destination holds, so it starts white and each dark pixel
    // counted later comes from a stroke.
    for (SxImageRgbaBytes* d : { &twoPass, &hatchOnly, &fitted })
        d->fill(white);
    drawPencilStrokesTwoPass(source, twoPass, marks, paint, 3.0f);
    drawPencilStrokes(source, hatchOnly, paint, 3.0f);
    drawPencilStrokesFitted(source, fitted, paint, 3.0f, ink);
    // Both share the source, paint settings and last argument, so the surplus comes from the marks
    // of the extra pass.
    EXPECT_GT(darkPixels(twoPass), darkPixels(hatchOnly));
    EXPECT_GT(darkPixels(hatchOnly), 0);
    EXPECT_GT(darkPixels(fitted), 0);

    // Drawn in place, the hatching reads the unchanged picture.
    SxImageRgbaBytes inPlace(240, 160);
    inPlace.copyPixelsFrom(source);
    drawPencilStrokesTwoPass(inPlace, inPlace, marks, paint, 3.0f);
    EXPECT_FALSE(inPlace.isEqualTo(source));
}

// The outline behind the fitted strokes keeps detail of a few pixels at the working size: a row
// of narrow bars gives strokes along most bars (the hatching starts only every so many
// segments), where an outline smoothed over hundreds of pixels gives none at all.
TEST(PencilDrawing, FittedStrokesFollowFineDetail)
{
    // Bars of 24 pixels with gaps of 36. At 1500 × 1000 the working size is almost the image size,
    // so the bars stay about as narrow there.
    constexpr int bars = 12, period = 60, barWidth = 24;
    SxImageRgbaBytes image(1500, 1000);
    image.fill(white);
    for (int b = 0; b < bars; ++b)
    {
        SxRectF bar((float) (60 + b * period), 200.0f, (float) (60 + b * period + barWidth), 800.0f);
        image.fillRect(bar, ink);
    }
    std::vector<SxStroke> strokes;
    generatePencilStrokesFitted(image, strokes, 3.0f, ink);

    std::vector<int> strokesAtBar(bars, 0);
    for (const SxStroke& s : strokes)
        for (const PathPoint& p : s.points)
        {
            // Half the gap, 18 pixels, is added so that a point beside a bar still counts for it:
            // x = 150 gives 108 / 60 = 1.8, so bar 1, which spans 120–144. The range check below
            // keeps points past the last bar out of the vector.
            const int bar = (int) ((p.x - 60.0f + (float) (period - barWidth) / 2.0f) / (float) period);
            if (bar >= 0 && bar < bars && p.y > 150.0f && p.y < 850.0f)
                ++strokesAtBar[(size_t) bar];
        }
    // The counts rise per point, not per stroke, so only whether a bar has any is used.
    const auto barsDrawn = std::count_if(strokesAtBar.begin(), strokesAtBar.end(), [](int n) { return n > 0; });
    EXPECT_GE(barsDrawn, bars / 2) << "strokes: " << strokes.size();
}
