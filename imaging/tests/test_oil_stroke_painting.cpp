#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <vector>
#include "SxImageRgbaBytes.h"
#include "SxOilBrush.h"
#include "SxOilStrokePainting.h"
#include "SxOilStrokes.h"
#include "SxSharedRandom.h"
#include "SxStroke.h"
#include "SxWideLanes.h"

namespace
{
    void makeBrush(SxOilBrush& brush, float size)
    {
        brush.size = size;
        brush.softness = 0.2f;
        brush.opacity = 1.0f;
        brush.updateBrushImage();
    }

    // Points 20 pixels apart along row 20, so that every dab leaves its own blob.
    SxStroke spacedStroke(int count)
    {
        Path points;
        for (int i = 0; i < count; ++i)
            points.add(PathPoint(10.0f + 20.0f * (float) i, 20.0f));
        return SxStroke(points, packed::make(255, 200, 40, 40), 1.0f);
    }

    int paintedRunsAlongRow(const SxImageRgbaBytes& canvas, int y)
    {
        int runs = 0;
        bool inside = false;
        for (int x = 0; x < canvas.width; ++x)
        {
            const bool painted = packed::alpha(canvas.getPixel(x, y)) != 0;
            runs += painted && !inside;
            inside = painted;
        }
        return runs;
    }

    std::vector<SxStroke> randomStrokes(unsigned seed)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> coordinate(0.0f, 120.0f);
        std::vector<SxStroke> strokes;
        for (int s = 0; s < 30; ++s)
        {
            Path points;
            PathPoint p(coordinate(random), coordinate(random));
            for (int i = 0; i < 12; ++i)
                points.add(p = PathPoint(p.x + 3.0f, p.y + (float) (i % 3)));
            strokes.emplace_back(points, packed::make(255, (uint8_t) random(), (uint8_t) random(), 90), 1.0f);
        }
        return strokes;
    }
}

TEST(OilStrokePainting, OnlyStrokesOfMoreThanFivePointsPaintOneDabPerPoint)
{
    struct Case { int points, blobs; };
    for (const Case c : { Case { 5, 0 }, Case { 6, 6 } })
    {
        SxOilBrush brush;
        makeBrush(brush, 8.0f);
        SxImageRgbaBytes canvas(140, 40);
        std::vector<SxStroke> strokes { spacedStroke(c.points) };
        paintOilStrokes(canvas, strokes, brush, 1.0f, 3, false, 0.0f);
        EXPECT_EQ(paintedRunsAlongRow(canvas, 20), c.blobs) << c.points << " points";
    }
}

TEST(OilStrokePainting, SameSeedPaintsIdenticalPictures)
{
    const auto paint = [](int32_t seed, bool resample) {
        SxOilBrush brush;
        makeBrush(brush, 7.0f);
        SxImageRgbaBytes canvas(128, 128);
        canvas.fill(packed::make(255, 240, 235, 220));
        auto strokes = randomStrokes(21);
        shuffleStrokes(strokes, seed);
        paintOilStrokes(canvas, strokes, brush, 1.0f, seed, resample, 0.06f);
        return std::vector<uint8_t>(canvas.data, canvas.data + canvas.getNumBytes());
    };

    for (const bool resample : { false, true })
    {
        const auto first = paint(77, resample);
        EXPECT_EQ(first, paint(77, resample));
        EXPECT_NE(first, paint(78, resample));
    }
}

TEST(OilStrokePainting, ShuffleFollowsTheSharedSequenceOfItsSeed)
{
    // The order is the one the shared generator gives after a reseed, without touching it.
    std::vector<SxStroke> strokes(9);
    for (int i = 0; i < 9; ++i)
        strokes[(size_t) i].setOpacity((float) i);
    std::vector<float> expected;
    for (const auto& s : strokes)
        expected.push_back(s.getOpacity());
    seedSharedRandom(4321);
    for (size_t i = 0; i + 1 < expected.size(); ++i)
        std::swap(expected[i], expected[(size_t) std::max((int) (sharedRandomFloat() * 9.0f - 1.0f), 0)]);

    shuffleStrokes(strokes, 4321);

    for (size_t i = 0; i < strokes.size(); ++i)
        EXPECT_EQ(strokes[i].getOpacity(), expected[i]) << i;
}

TEST(OilStrokePainting, BlankCanvasPaintsAsACanvasThatHoldsPaint)
{
    // Strokes cross the band rows at 64 and 128; a speck of paint far below them makes the
    // canvas not blank, which must change nothing but the speck itself.
    const auto paint = [](bool speck) {
        SxOilBrush brush;
        makeBrush(brush, 7.0f);
        SxImageRgbaBytes canvas(128, 256);
        if (speck)
            canvas.setPixel(packed::make(255, 10, 20, 30), 0, 255);
        auto strokes = randomStrokes(5);
        paintOilStrokes(canvas, strokes, brush, 1.0f, 9, true, 0.06f);
        canvas.setPixel(0, 0, 255);
        return std::vector<uint8_t>(canvas.data, canvas.data + canvas.getNumBytes());
    };

    const auto blank = paint(false);
    EXPECT_EQ(blank, paint(true));
    EXPECT_NE(std::count(blank.begin(), blank.end(), 0), (std::ptrdiff_t) blank.size()); // it painted
}

TEST(OilStrokePainting, PaintAwayFromTheStrokesStaysWhereverItLiesOnTheCanvas)
{
    // One byte set far below the strokes: the canvas is not blank, so the bands start from it
    // and the byte stays. An odd width leaves a row a tail shorter than eight bytes.
    struct Case
    {
        int x, y, channel;
    };
    for (const Case c : { Case { 0, 255, 0 }, Case { 126, 255, 3 }, Case { 126, 200, 1 }, Case { 63, 230, 2 } })
    {
        SxOilBrush brush;
        makeBrush(brush, 7.0f);
        SxImageRgbaBytes canvas(127, 256);
        canvas.getLinePointer(c.y)[c.x * 4 + c.channel] = 99;
        auto strokes = randomStrokes(5);
        paintOilStrokes(canvas, strokes, brush, 1.0f, 9, true, 0.06f);
        EXPECT_EQ(canvas.getLinePointer(c.y)[c.x * 4 + c.channel], 99) << c.x << ", " << c.y << " byte " << c.channel;
    }
}

// A band paints its two halves side by side between the strokes that cross its middle column,
// the column that parts its dabs in two equal shares: wherever the middle falls, the strokes
// must paint as one after another in list order. The same strokes followed by ever more strokes
// far to their right (which move the middle across them, and never reach their pixels) paint the
// same pixels, on the plain and the wide road.
TEST(OilStrokePainting, WhereverTheMiddleFallsStrokesPaintInListOrder)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<float> x(0.0f, 250.0f), y(0.0f, 100.0f), farX(340.0f, 400.0f);
    const auto strokeFrom = [&](PathPoint p) {
        Path points;
        for (int i = 0; i < 12; ++i)
            points.add(p = PathPoint(p.x + 3.0f, p.y + (float) (i % 3) - 1.0f));
        return SxStroke(points, packed::make(255, (uint8_t) random(), (uint8_t) random(), 90), 1.0f);
    };
    std::vector<SxStroke> strokes, farStrokes;
    for (int s = 0; s < 400; ++s)
        strokes.push_back(strokeFrom(PathPoint(x(random), y(random))));
    for (int s = 0; s < 800; ++s)
        farStrokes.push_back(strokeFrom(PathPoint(farX(random), y(random))));
    const auto paint = [&](size_t farCount) {
        SxOilBrush brush;
        makeBrush(brush, 7.0f);
        SxImageRgbaBytes canvas(460, 100);
        canvas.fill(packed::make(255, 240, 235, 220));
        // After the others, so that each of those keeps its place in the list (and its curl).
        auto copy = strokes;
        copy.insert(copy.end(), farStrokes.begin(), farStrokes.begin() + (ptrdiff_t) farCount);
        paintOilStrokes(canvas, copy, brush, 1.0f, 5, false, 0.3f);
        std::vector<uint8_t> left;
        for (int row = 0; row < canvas.height; ++row)
            left.insert(left.end(), canvas.getLinePointer(row), canvas.getLinePointer(row) + 300 * 4);
        return left;
    };
    for (const bool wide : { false, true })
    {
        sx::allowWideLanes(wide);
        const auto alone = paint(0);
        for (size_t farCount = 20; farCount <= 800; farCount += 60)
            EXPECT_EQ(paint(farCount), alone) << farCount << " strokes far right" << (wide ? " wide" : " plain");
    }
    sx::allowWideLanes(true);
}
