/*
 * Tests the oil painting steps from stroke order to canvas pixels, with inputs small enough to
 * work out the expected result by hand. Strokes are shuffled and put back by seed, given a colour
 * from the image, and painted as dabs that blend a reservoir of paint into a canvas and, with
 * pick-up, canvas paint into the reservoir. A brush must have its image built before a tip table
 * is made from it or a dab is painted with it. Dabs change canvas and reservoir in place, so tests
 * that compare take copies first.
 */
#include <gtest/gtest.h>
#include <future>
#include <random>
#include <vector>
#include "SxImageRgbaBytes.h"
#include "SxOilBrush.h"
#include "SxOilStrokes.h"
#include "SxStroke.h"

namespace
{
    PackedColor argb(int a, int r, int g, int b)
    {
        return packed::make((uint8_t) a, (uint8_t) r, (uint8_t) g, (uint8_t) b);
    }

    // The fields are set before updateBrushImage, which builds the tip from them; a size set
    // afterwards would not be in the image that the tip table reads.
    void makeBrush(SxOilBrush& brush, float size)
    {
        brush.size = size;
        brush.softness = 0.3f;
        brush.opacity = 1.0f;
        brush.updateBrushImage();
    }

    // Each stroke carries its index as its opacity, so a list's order can be read back after a
    // shuffle. These are labels, not opacities to paint with, and floats hold whole numbers of
    // this size exactly.
    std::vector<SxStroke> numberedStrokes(int count)
    {
        std::vector<SxStroke> strokes;
        for (int i = 0; i < count; ++i)
        {
            SxStroke s;
            s.setOpacity((float) i);
            strokes.push_back(s);
        }
        return strokes;
    }

    std::vector<float> orderOf(const std::vector<SxStroke>& strokes)
    {
        std::vector<float> order;
        for (const auto& s : strokes)
            order.push_back(s.getOpacity());
        return order;
    }
}

TEST(OilStrokes, TipDegreeTruncatesAndWraps)
{
    struct Case { float angle; int degree; };
    // Degrees are cut towards zero and then wrapped into 0 to 359. So −0.02 radians is −1.146
    // degrees, cut to −1 and wrapped to 359, while −0.001 is −0.057 degrees and becomes 0. An
    // angle of 7.0 is 401.07 degrees, which gives 401 − 360 = 41.
    for (const Case c : { Case { -0.02f, 359 }, Case { -0.001f, 0 }, Case { 6.2831855f, 0 }, Case { 7.0f, 41 },
                          Case { 0.0f, 0 }, Case { 3.1415927f, 180 } })
        EXPECT_EQ(oilTipDegree(c.angle), c.degree) << c.angle;
}

TEST(OilStrokes, ShuffleIsAFixedFunctionOfSeedAndCount)
{
    auto a = numberedStrokes(40), b = numberedStrokes(40), other = numberedStrokes(40);
    shuffleStrokes(a, 1234);
    shuffleStrokes(b, 1234);
    shuffleStrokes(other, 99);
    EXPECT_EQ(orderOf(a), orderOf(b));
    // A shuffle that moved nothing would pass the equality above, so the order must also differ
    // from the unshuffled one, and from that of another seed.
    EXPECT_NE(orderOf(a), orderOf(numberedStrokes(40)));
    EXPECT_NE(orderOf(a), orderOf(other));

    // With no stroke or one stroke there is nothing to swap, and the list must come back as it
    // was.
    for (const int n : { 0, 1 })
    {
        auto small = numberedStrokes(n);
        shuffleStrokes(small, 5);
        EXPECT_EQ(orderOf(small), orderOf(numberedStrokes(n)));
    }
}

TEST(OilStrokes, UnshuffleGivesBackTheOrderBeforeTheShuffle)
{
    // A new variation reorders a traced list from the old order instead of tracing again.
    for (const int n : { 0, 1, 2, 3, 17, 2000 })
        for (const int seed : { 0, 13, 35, 100 })
        {
            auto strokes = numberedStrokes(n);
            shuffleStrokes(strokes, seed);
            // The inverse gets only the seed and the list, so it must be called with the same seed
            // and an unchanged number of strokes to retrace the swaps.
            unshuffleStrokes(strokes, seed);
            EXPECT_EQ(orderOf(strokes), orderOf(numberedStrokes(n))) << n << " strokes, seed " << seed;
        }
}

TEST(OilStrokes, StrokeColourIsThePixelUnderTheMiddleClamped)
{
    SxImageRgbaBytes image(4, 4);
    image.setPixel(argb(200, 1, 2, 3), 0, 0);
    image.setPixel(argb(255, 9, 8, 7), 3, 1);
    std::vector<SxStroke> strokes(3);
    // Three points: the middle index is 3 / 2 = 1, so the second point gives the colour, not the
    // mean of the points.
    strokes[0].points = { PathPoint(-5.0f, -3.0f), PathPoint(-4.0f, -2.0f), PathPoint(1.0f, 1.0f) };
    // With two points, 2 / 2 = 1 picks the last one. Its y of 1.9 has to be cut to row 1; rounding
    // would read row 2, where no colour was set.
    strokes[1].points = { PathPoint(0.0f, 0.0f), PathPoint(10.0f, 1.9f) };
    const PackedColor untouched = strokes[2].getColor();

    for (SxStroke& stroke : strokes)
        sampleStrokeColor(image, stroke);

    EXPECT_EQ(strokes[0].getColor(), argb(200, 1, 2, 3)); // middle (−4, −2) clamps to (0, 0)
    EXPECT_EQ(strokes[1].getColor(), argb(255, 9, 8, 7)); // middle (10, 1.9) clamps to (3, 1)
    EXPECT_EQ(strokes[2].getColor(), untouched);          // no points
}

// Eight calls compete to be the first to build the tables, and each must return the address of the
// same object. The entries checked afterwards are the ends of the ranges, where a division or a
// blend needs its own rule.
TEST(OilStrokes, BlendTablesBuiltOnceForAllThreads)
{
    std::vector<std::future<const OilBlendTables*>> calls;
    // The async policy makes each call run on a thread of its own. Left to the default, a call
    // could be put off until get() and run on this thread, with no competition at all.
    for (int i = 0; i < 8; ++i)
        calls.push_back(std::async(std::launch::async, [] { return &buildOilBlendTables(); }));
    // A future gives up its result once, so the first is taken here and the loop starts at 1.
    const OilBlendTables* first = calls[0].get();
    for (size_t i = 1; i < calls.size(); ++i)
        EXPECT_EQ(calls[i].get(), first);

    // The first operand is the row and the second the column. Dividing by 0 gives 0, and 100 · 255
    // / 50 = 510 is held at 255.
    EXPECT_EQ(first->mul[255 * 256 + 128], 128);
    EXPECT_EQ(first->div[7 * 256 + 0], 0);
    EXPECT_EQ(first->div[100 * 256 + 50], 255);
    EXPECT_EQ(first->over[0 * 256 + 77], 77);
    EXPECT_EQ(first->over[255 * 256 + 3], 255);
}

TEST(OilStrokes, PickUpZeroKeepsTheReservoirColour)
{
    SxOilBrush brush;
    makeBrush(brush, 9.0f);
    const SxOilTipTable tips(brush);
    SxImageRgbaBytes canvas(30, 30), reservoir(10, 10);
    canvas.fill(argb(255, 10, 200, 30));
    reservoir.fill(argb(255, 250, 0, 0));
    const SxImageRgbaBytes reservoirBefore(reservoir);

    // The pick-up is the argument after the angle, 0 here. The ten centres run from x = 10 to 19,
    // so the 9 pixel tip stays on the canvas and each dab really meets paint it could pick up.
    for (int i = 0; i < 10; ++i)
        paintOilDab(canvas, reservoir, PathPoint(10.0f + (float) i, 15.0f), brush, 1.0f, 0.3f, 0.0f, &tips);

    EXPECT_TRUE(std::equal(reservoir.data, reservoir.data + reservoir.getNumBytes(), reservoirBefore.data));

    // With pick-up the reservoir takes on canvas paint.
    paintOilDab(canvas, reservoir, PathPoint(15.0f, 15.0f), brush, 1.0f, 0.3f, 0.5f, &tips);
    EXPECT_FALSE(std::equal(reservoir.data, reservoir.data + reservoir.getNumBytes(), reservoirBefore.data));
}

TEST(OilStrokes, FullDepositStillMixes)
{
    // A solid tip at full strength over an opaque canvas: coverage stays below 255, so the
    // canvas moves towards the paint but never becomes it in one dab.
    SxOilBrush brush;
    brush.size = 6.0f, brush.softness = 0.0f, brush.opacity = 1.0f;
    brush.updateBrushImage();
    SxImageRgbaBytes canvas(12, 12), reservoir(7, 7);
    canvas.fill(argb(255, 0, 0, 0));
    reservoir.fill(argb(255, 255, 255, 255));

    // Without a tip table the dab has to get its tip from the brush itself, so this also covers
    // the null case.
    paintOilDab(canvas, reservoir, PathPoint(6.0f, 6.0f), brush, 1.0f, 0.0f, 0.0f, nullptr);

    // Full reservoir, tip and strength: coverage (255 · 255 · 255) >> 16 = 253.
    EXPECT_EQ(canvas.getPixel(6, 6), argb(255, 253, 253, 253));
}

TEST(OilStrokes, BlendTablesHoldWhatTheDabsShortcutsAssume)
{
    // A dab's product is the table's, and onto opaque paint it takes alpha
    // 255 and the weights coverage and 255 − coverage without looking them up.
    const OilBlendTables& t = buildOilBlendTables();
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 256; ++j)
        {
            ASSERT_EQ(t.mul[(size_t) (i * 256 + j)], t.mul[(size_t) (j * 256 + i)]) << i << " · " << j;
            // A dab computes the product rather than reading it: the integer rounding of i · j / 255.
            const int v = i * j + 128;
            ASSERT_EQ(t.mul[(size_t) (i * 256 + j)], (v + (v >> 8)) >> 8) << i << " · " << j;
        }
    // Coverages 0 and 255 are left out: the rules checked here and below are for partial coverage
    // only.
    for (int coverage = 1; coverage < 255; ++coverage)
    {
        ASSERT_EQ(t.over[(size_t) (255 * 256 + coverage)], 255) << coverage;
        ASSERT_EQ(t.div[(size_t) (coverage * 256 + 255)], coverage) << coverage;
        ASSERT_EQ(t.div[(size_t) ((255 - coverage) * 256 + 255)], 255 - coverage) << coverage;
    }
    // The wide road computes the weights of every other alpha rather than reading them.
    for (int alpha = 0; alpha < 256; ++alpha)
        for (int coverage = 1; coverage < 255; ++coverage)
        {
            // For alpha 128 and coverage 100, na is 128 + 12700 / 255 = 177 and ws is 51177 / 354
            // = 144, which leaves 111 for the canvas. Coverage of at least 1 keeps na above 0, so
            // the division holds, and na is not less than coverage, so ws stays within its byte.
            const int na = alpha + (255 - alpha) * coverage / 255;
            const int ws = (510 * coverage + na) / (2 * na);
            ASSERT_EQ(t.weights[(size_t) (alpha * 256 + coverage)], (uint32_t) (na | ws << 8 | (255 - ws) << 16))
                << "alpha " << alpha << ", coverage " << coverage;
        }
}

TEST(OilStrokes, WideDabsMixAsPlainDabs)
{
#if defined(__GNUC__) && defined(__x86_64__)
    // GTEST_SKIP returns from the test, so the comparison below runs only where the processor has
    // these lanes.
    if (__builtin_cpu_supports("avx2") == 0)
        GTEST_SKIP() << "no 256-bit lanes on this processor";
#else
    GTEST_SKIP() << "no 256-bit road on this processor";
#endif
    // Canvas and reservoir pixels of every kind a dab meets: transparent, opaque and partly
    // covered, so every branch of the plain blend is taken, or all opaque (as paint from a
    // photo is); dabs of 21 pixels (rows of eight and a remainder) at many angles, some past
    // the canvas edges.
    std::mt19937 random(7);
    // One of three kinds is drawn per pixel, so fully transparent and fully opaque ones are
    // common; a plain random alpha would hit 0 or 255 only about twice in 256.
    const auto pixel = [&random](bool opaque) {
        const int kind = opaque ? 1 : (int) (random() % 3);
        const int alpha = kind == 0 ? 0 : kind == 1 ? 255 : (int) (random() % 256);
        return argb(alpha, (int) (random() % 256), (int) (random() % 256), (int) (random() % 256));
    };
    const auto fillRandomly = [&pixel](SxImageRgbaBytes& image, bool opaque) {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                image.setPixel(pixel(opaque), x, y);
    };
    SxOilBrush brush;
    makeBrush(brush, 21.0f);
    const SxOilTipTable tips(brush);

    struct Case
    {
        float strength, pickup;
        bool opaque;
    };
    for (const Case c : { Case { 0.6f, 0.06f, false }, Case { 1.0f, 1.0f, false }, Case { 0.25f, 0.5f, false },
                          Case { 1.0f, 0.0f, false }, Case { 0.6f, 0.06f, true }, Case { 1.0f, 1.0f, true } })
    {
        SxImageRgbaBytes plainCanvas(48, 40), plainReservoir(22, 22);
        fillRandomly(plainCanvas, c.opaque);
        fillRandomly(plainReservoir, c.opaque);
        // Both roads start from equal copies of canvas and reservoir, so a later difference can
        // only come from the blending.
        SxImageRgbaBytes wideCanvas(plainCanvas), wideReservoir(plainReservoir);
        const SxImageRgbaBytes before(plainCanvas);
        for (int i = 0; i < 40; ++i)
        {
            // Centres run from −6 to 53 across a canvas 48 wide and from −5 to 44 down one 40
            // high, so some dabs are clipped at each edge.
            const PathPoint at((float) (i * 7 % 60) - 6.0f, (float) (i * 11 % 50) - 5.0f);
            const float angle = (float) i * 0.37f;
            paintOilDab(plainCanvas, plainReservoir, at, brush, c.strength, angle, c.pickup, &tips, false);
            paintOilDab(wideCanvas, wideReservoir, at, brush, c.strength, angle, c.pickup, &tips, true);
            // Compared after each dab, because each one builds on the last: the first mismatch
            // names the dab that caused it, before the error spreads.
            ASSERT_TRUE(std::equal(plainCanvas.data, plainCanvas.data + plainCanvas.getNumBytes(), wideCanvas.data))
                << "strength " << c.strength << ", pick-up " << c.pickup << ", dab " << i;
            ASSERT_TRUE(std::equal(plainReservoir.data, plainReservoir.data + plainReservoir.getNumBytes(),
                                   wideReservoir.data))
                << "strength " << c.strength << ", pick-up " << c.pickup << ", dab " << i;
        }
        // Two roads that both painted nothing would agree too, so the canvas must have changed.
        EXPECT_FALSE(std::equal(before.data, before.data + before.getNumBytes(), wideCanvas.data));
    }
}

TEST(OilStrokes, TipTableTurnsTheTip)
{
    // A tip that is a vertical bar lies horizontal a quarter turn later.
    SxImageAlphaByte bar(9, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 3; x <= 5; ++x)
            bar.getLinePointer(y)[x] = 255;
    SxOilBrush brush;
    brush.size = 9.0f, brush.softness = 0.0f, brush.opacity = 1.0f;
    // The brush is given a pointer to a local image, which is declared before the brush and so
    // outlives it.
    brush.setTipTexture(&bar);
    brush.updateBrushImage();

    const SxOilTipTable tips(brush);
    const auto& upright = tips.tip(0);
    const auto& turned = tips.tip(90);
    // Pixel (4, 1) lies in the upright bar and (1, 4) beside it; a quarter turn exchanges them.
    // The bar is symmetric about its centre (4, 4), so the checks hold for either direction of
    // turn.
    EXPECT_GT(upright.getLinePointer(1)[4], 0);
    EXPECT_EQ(upright.getLinePointer(4)[1], 0);
    EXPECT_GT(turned.getLinePointer(4)[1], 0);
    EXPECT_EQ(turned.getLinePointer(1)[4], 0);
}

TEST(OilStrokes, TracedStrokesTakeTheColourUnderTheirMiddle)
{
    // A bright square in a dark mask, over an image that is red left of x = 20 and blue right.
    SxImageAlphaByte mask(40, 40);
    for (int y = 8; y < 32; ++y)
        for (int x = 8; x < 32; ++x)
            mask.getLinePointer(y)[x] = 200;
    SxImageRgbaBytes image(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixel(x < 20 ? argb(255, 255, 0, 0) : argb(255, 0, 0, 255), x, y);

    // The list already holds one stroke. Tracing must append to it, so the loop below starts at 1
    // and the count must pass 2 to show at least two traced strokes.
    std::vector<SxStroke> strokes(1);
    traceColoredStrokes(image, mask, 128, 255, strokes);

    ASSERT_GT(strokes.size(), 2u);
    for (size_t i = 1; i < strokes.size(); ++i)
    {
        const SxStroke& s = strokes[i];
        ASSERT_FALSE(s.points.isEmpty());
        const PathPoint& middle = s.points.getReference(s.points.size() / 2);
        // The sampled column is the whole part of x, so an x of 19.9 still reads red column 19 and
        // the comparison with 20 matches the image's edge.
        EXPECT_EQ(s.getColor(), middle.x < 20.0f ? argb(255, 255, 0, 0) : argb(255, 0, 0, 255));
        EXPECT_EQ(s.getOpacity(), 1.0f);
    }
}
