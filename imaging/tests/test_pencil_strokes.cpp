/*
 * Paints black strokes and dabs on small canvases and checks chosen pixels, or every pixel where
 * two painting routes are compared. On a white ground the red channel starts at 255 and falls as
 * black is laid on, so most checks read red alone; the paper test starts from a transparent ground
 * and reads alpha instead. Each test prepares its brush through makeBrush before painting, and
 * most build their strokes with strokeOf and horizontalLine.
 */
#include <gtest/gtest.h>
#include <vector>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxOilBrush.h"
#include "SxOilStrokes.h"
#include "SxPencilBrush.h"
#include "SxPencilStrokes.h"
#include "SxStroke.h"

namespace
{
    const PackedColor white = packed::make(255, 255, 255, 255);
    const PackedColor black = packed::make(255, 0, 0, 0);

    template <typename Brush>
    void makeBrush(Brush& brush, float size, float softness = 1.0f)
    {
        brush.size = size;
        brush.softness = softness;
        brush.opacity = 1.0f;
        // Comes last, so that the brush image is updated with the size, softness and opacity set
        // above and not with earlier ones.
        brush.updateBrushImage();
    }

    SxStroke strokeOf(Path points, PackedColor colour, float opacity = 1.0f) { return SxStroke(std::move(points), colour, opacity); }

    Path horizontalLine(float x0, float x1, float y)
    {
        Path p;
        // Both ends are included: 5 to 54 gives 50 points. An x1 below x0 gives an empty path.
        for (float x = x0; x <= x1; x += 1.0f)
            p.add(PathPoint(x, y));
        return p;
    }

    int red(const SxImageRgbaBytes& image, int x, int y) { return packed::red(image.getPixel(x, y)); }
}

TEST(PencilDab, LaysTheColourByTipAndPaper)
{
    SxBrush brush;
    makeBrush(brush, 5.0f, 0.0f); // a solid disc of 255
    struct Case
    {
        const char* name;
        float opacity;
        bool withPaper;
        uint8_t paperValue;
        float gain;
        // Half opacity leaves 255 × 0.5 = 127.5 of the white, hence 128 with a tolerance of 1.
        // Paper of 0 at gain 1 keeps the ink off altogether, while paper of 255 still takes it
        // fully at gain 0.85.
        int redAtCentre; // black laid on white
    };
    const Case cases[] {
        { "full", 1.0f, false, 0, 0.0f, 0 },
        { "half opacity", 0.5f, false, 0, 0.0f, 128 },
        { "black paper", 1.0f, true, 0, 1.0f, 255 },
        { "paper at gain 0.85", 1.0f, true, 255, 0.85f, 0 },
    };
    for (const Case& c : cases)
    {
        SxImageRgbaBytes canvas(9, 9);
        canvas.fill(white);
        SxImageAlphaByte paper(3, 3);
        std::fill(paper.data, paper.data + 9, c.paperValue);
        // The dab is centred on the middle of pixel (4, 4). The middle of pixel (0, 0) lies about
        // 5.7 px away, well beyond a tip 5 px across, so it must keep its white.
        paintPencilDab(canvas, PathPoint(4.5f, 4.5f), black, brush, c.opacity, 0.0f, c.gain, c.withPaper ? &paper : nullptr);
        EXPECT_NEAR(red(canvas, 4, 4), c.redAtCentre, 1) << c.name;
        EXPECT_EQ(red(canvas, 0, 0), 255) << c.name;
    }
}

TEST(PencilStrokes, LineFadesOverItsSecondHalf)
{
    SxPencilBrush brush;
    makeBrush(brush, 3.0f);
    SxImageRgbaBytes canvas(60, 9);
    canvas.fill(white);
    // Light strokes, so one dab does not darken its pixels fully.
    paintPencilStrokes(canvas, { strokeOf(horizontalLine(5.0f, 54.0f, 4.5f), black, 0.3f) }, brush, 0.0f, nullptr, 1.0f,
                       false);

    EXPECT_LT(red(canvas, 15, 4), 255);
    // The line runs from x = 5 to 54: x = 15 is a fifth of the way along, x = 45 about four fifths
    // and so inside the fading half.
    EXPECT_LT(red(canvas, 15, 4), red(canvas, 45, 4)) << "the tail fades";
    EXPECT_EQ(red(canvas, 15, 0), 255) << "nothing beyond the tip";
    EXPECT_EQ(packed::alpha(canvas.getPixel(15, 4)), 255);
}

TEST(PencilStrokes, OnePointStrokeIsOneDabAndNoStrokesChangeNothing)
{
    SxPencilBrush brush;
    makeBrush(brush, 4.0f);
    SxImageRgbaBytes canvas(10, 10);
    canvas.fill(white);
    paintPencilStrokes(canvas, {}, brush, 0.0f, nullptr, 1.0f, true);
    EXPECT_EQ(red(canvas, 5, 5), 255);

    paintPencilStrokes(canvas, { strokeOf({ PathPoint(5.0f, 5.0f) }, black) }, brush, 0.0f, nullptr, 1.0f, true);
    EXPECT_LT(red(canvas, 5, 5), 255);
    EXPECT_EQ(red(canvas, 0, 0), 255);
}

TEST(PencilStrokes, PaperThinsTheStrokes)
{
    SxPencilBrush brush;
    makeBrush(brush, 5.0f);
    const std::vector<SxStroke> strokes { strokeOf(horizontalLine(2.0f, 30.0f, 5.0f), black) };
    SxImageAlphaByte paper(4, 4); // all 0: a paper that takes no graphite

    SxImageRgbaBytes plain(32, 10), onPaper(32, 10);
    // On a transparent ground any alpha found later was put there by the strokes.
    plain.fill(packed::make(0, 0, 0, 0));
    onPaper.fill(packed::make(0, 0, 0, 0));
    paintPencilStrokes(plain, strokes, brush, 1.0f, nullptr, 1.0f, false);
    paintPencilStrokes(onPaper, strokes, brush, 1.0f, &paper, 1.0f, false);
    // The control: without it, a 0 on the paper could also come from strokes that paint nothing
    // anywhere.
    EXPECT_GT(packed::alpha(plain.getPixel(10, 5)), 0);
    EXPECT_EQ(packed::alpha(onPaper.getPixel(10, 5)), 0);
}

TEST(RotatedTipStrokes, TableAndBrushPaintAlike)
{
    SxOilBrush brush;
    makeBrush(brush, 6.0f, 0.5f);
    // Built after makeBrush, because the table is made from the brush as it stands at this moment.
    const SxOilTipTable tips(brush);
    const std::vector<SxStroke> strokes { strokeOf({ PathPoint(10.0f, 10.0f) }, black) };

    SxImageRgbaBytes fromTable(20, 20), fromBrush(20, 20);
    fromTable.fill(white);
    fromBrush.fill(white);
    paintRotatedTipStrokes(fromTable, strokes, brush, false, 0.8f, 0.0f, &tips);
    paintRotatedTipStrokes(fromBrush, strokes, brush, false, 0.8f, 0.0f, nullptr);
    // Shows that a mark was made, since two untouched canvases would also pass the comparison
    // below.
    EXPECT_LT(red(fromTable, 10, 10), 128);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_NEAR(red(fromTable, x, y), red(fromBrush, x, y), 3) << x << "," << y;
}
