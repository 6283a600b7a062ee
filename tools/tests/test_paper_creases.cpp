// The crease renderers on small planes: which types draw, the direction sign, the second
// plane, widths under a pixel, zero-length lines, the band split, the line helpers and the
// fold-over's cleared flap and red mark.
#include "PaperPlanes.h"
#include "SxPaperCreases.h"

#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxRowBands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
    SxSegment line(float x1, float y1, float x2, float y2) { return { { x1, y1, 1.0f }, { x2, y2, 1.0f } }; }

    // Sets only the type, width and side, and leaves seed, unevenness and bumps at their defaults,
    // so two records from the same arguments draw the same crease.
    SxCreaseData crease(int type, float width, int wayup = 0)
    {
        SxCreaseData c;
        c.mCreaseType = type;
        c.mWidth = width;
        c.mWayup = wayup;
        return c;
    }

    bool allFinite(const OwnedPlane& p)
    {
        return std::all_of(p.values.begin(), p.values.end(), [](float v) { return std::isfinite(v); });
    }

    // NaN compares unequal to 0, so a plane with a NaN in it fails this check as well.
    bool allZero(const OwnedPlane& p)
    {
        return std::all_of(p.values.begin(), p.values.end(), [](float v) { return v == 0.0f; });
    }

    // Values are stored row by row, one plane width apart. The caller must keep x and y inside the
    // plane, as nothing is checked here.
    float at(const OwnedPlane& p, int x, int y) { return p.values[(size_t) y * (size_t) p.plane.width + (size_t) x]; }

    // A grey texture with some structure, for the unevenness paths.
    struct Texture
    {
        Texture() : image(64, 64)
        {
            // The grey changes by 37 per column and 91 per row, modulo 256, so neighbouring
            // samples differ clearly and the pattern is the same in each run.
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    image.data[y * 64 + x] = (uint8_t) ((x * 37 + y * 91) % 256);
        }
        SxImageAlphaByte image;
    };

    // Soft creases (0, 1) take their width as a share of the larger side, the others in pixels.
    float widthFor(int type) { return type == 0 || type == 1 ? 0.25f : 12.0f; }
}

// Draws the same line twice with only mWayup changed. The unevenness is the same in both, so the
// results must be exact negatives of each other and not merely similar.
TEST(PaperCreases, WayupOneRaisesByWhatWayupZeroLowersAndTheSecondPlaneFollows)
{
    Texture texture;
    for (const int type : { 0, 1, 2, 9 })
    {
        SCOPED_TRACE(type);
        OwnedPlane down(160, 120), up(160, 120), downSecond(160, 120), upSecond(160, 120);
        const std::vector<SxSegment> lines { line(20.0f, 30.0f, 140.0f, 90.0f) };
        renderPaperCreases(down.plane, &downSecond.plane, lines, { crease(type, widthFor(type), 0) }, &texture.image);
        renderPaperCreases(up.plane, &upSecond.plane, lines, { crease(type, widthFor(type), 1) }, &texture.image);
        ASSERT_TRUE(allFinite(down) && allFinite(up));
        double downSum = 0.0;
        for (size_t i = 0; i < down.values.size(); ++i)
        {
            ASSERT_EQ(up.values[i], -down.values[i]) << i;
            // Mirrored planes would also pass if both were empty or if the two directions were
            // swapped. A sum below 0 rules out both.
            downSum += down.values[i];
            // Soft creases press the same into both planes; steps and grooves a quarter, opposite.
            const float expectedSecond = type == 0 || type == 1 ? down.values[i] : -down.values[i] / 4.0f;
            ASSERT_NEAR(downSecond.values[i], expectedSecond, 1e-6f) << i;
            ASSERT_EQ(upSecond.values[i], -downSecond.values[i]) << i;
        }
        EXPECT_LT(downSum, 0.0) << "wayup 0 goes down";
    }
}

TEST(PaperCreases, OtherTypesAndWidthsUnderAPixelDrawNothing)
{
    // Unsupported types and widths too small to draw have to leave both planes at exactly 0.
    struct Case
    {
        const char* what;
        int type;
        float width;
    };
    // Types 2 and 9 divide by the whole-pixel width: under one pixel they must not write NaN.
    const Case cases[] = { { "type 5", 5, 0.25f },      { "type 3: only the fold renderer", 3, 0.25f },
                           { "type -1", -1, 0.25f },    { "type 2, width 0", 2, 0.0f },
                           { "type 2, width 0.99", 2, 0.99f }, { "type 9, width 0.5", 9, 0.5f },
                           { "type 9, negative width", 9, -4.0f },
                           { "type 2, NaN width", 2, std::nanf("") } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        OwnedPlane plane(80, 60), second(80, 60);
        renderPaperCreases(plane.plane, &second.plane, { line(10.0f, 10.0f, 70.0f, 50.0f) }, { crease(c.type, c.width) },
                           nullptr);
        EXPECT_TRUE(allZero(plane));
        EXPECT_TRUE(allZero(second));
    }
    // The smallest width that draws, to pin down the other side of the limit.
    OwnedPlane onePixel(80, 60);
    renderPaperCreases(onePixel.plane, nullptr, { line(10.0f, 10.0f, 70.0f, 50.0f) }, { crease(9, 1.0f) }, nullptr);
    EXPECT_TRUE(allFinite(onePixel));
    EXPECT_FALSE(allZero(onePixel)) << "a width of one pixel draws";
}

// A line with equal ends has no direction, and normalising its zero length would divide by 0. It
// is given a tiny length instead, so each type still draws finite values.
TEST(PaperCreases, AZeroLengthLineGetsADefinedDirectionAndDrawsFinitely)
{
    for (const int type : { 0, 1, 2, 9 })
    {
        SCOPED_TRACE(type);
        OwnedPlane plane(120, 100);
        renderPaperCreases(plane.plane, nullptr, { line(60.0f, 50.0f, 60.0f, 50.0f) }, { crease(type, widthFor(type)) },
                           nullptr);
        EXPECT_TRUE(allFinite(plane));
        // The pixel is 2 to the right and 2 up, at a right angle to a diagonal through the point,
        // so it lies beside the nudged line rather than on it.
        EXPECT_NE(at(plane, 62, 48), 0.0f) << "on the step's side of the nudged direction";
    }
    SxSegment point = line(60.0f, 50.0f, 60.0f, 50.0f);
    // When a test calls prepare directly, it brings the segment's geometry up to date first. The
    // renderers are given segments without that step.
    point.updateGeometry();
    SxCreaseData record;
    record.prepare(point, record.mSeed);
    // A nudge of 0.01 along both axes gives a length of 0.01 · √2, about 0.0141. The sign below is
    // −1 because the default wayup is 0, which lowers the paper.
    EXPECT_NEAR(record.mLength, 0.01f * std::sqrt(2.0f), 1e-4f);
    EXPECT_EQ(record.mWayupSign, -1.0f);
    EXPECT_EQ(record.noise.octaveCount, 7);
    // With the numbers put in, the noise seed is 170 and the wavelength is 50 / 25 · 0.5 = 1.
    EXPECT_EQ(record.noise.seed, (float) (5 + 33 * 5));
    EXPECT_FLOAT_EQ(record.noise.wavelength, 50.0f / 25.0f * 0.5f);
}

// Compares the default threads, a single thread and one band covering the whole plane.
// Floating-point sums depend on their order, so exact equality requires overlapping creases to be
// added in the same order in each band.
TEST(PaperCreases, OneThreadAndTheBandSplitGiveTheSameResults)
{
    Texture texture;
    // Tall enough for several bands; lines that cross band edges.
    const int w = 300, h = 900;
    std::vector<SxSegment> lines;
    std::vector<SxCreaseData> records;
    // Together with i % 2 as the side, this order draws each of the four types once downward and
    // once upward.
    const int types[] = { 0, 1, 2, 9, 1, 0, 9, 2 };
    for (int i = 0; i < 8; ++i)
    {
        lines.push_back(line(20.0f + 30.0f * (float) i, 40.0f + 100.0f * (float) i, 280.0f - 25.0f * (float) i,
                             860.0f - 90.0f * (float) i));
        records.push_back(crease(types[i], widthFor(types[i]), i % 2));
        records.back().mSeed = 3 + i;
    }
    OwnedPlane threaded(w, h), single(w, h), wholeBand(w, h), secondThreaded(w, h), secondSingle(w, h);
    renderPaperCreases(threaded.plane, &secondThreaded.plane, lines, records, &texture.image);
    sx::runWithThreadLimit(1, [&] { renderPaperCreases(single.plane, &secondSingle.plane, lines, records, &texture.image); });
    // The band's edges are inclusive, hence w − 1 and h − 1. Leaving out the second plane must not
    // change the first.
    renderCreaseBand(wholeBand.plane, nullptr, lines, records, &texture.image,
                     { 0.0f, 0.0f, (float) (w - 1), (float) (h - 1) });
    EXPECT_FALSE(allZero(threaded));
    EXPECT_EQ(threaded.values, single.values);
    EXPECT_EQ(threaded.values, wholeBand.values);
    EXPECT_EQ(secondThreaded.values, secondSingle.values);

    // The fold over the same rows: picture, marks and ridge alike on one thread and on all.
    const auto fold = [&](OwnedPlane& plane, SxImageRgbaBytes& picture, SxImageRgbaBytes& marks) {
        // The fold clears part of the picture in place, so each run has to start from a newly
        // filled one.
        picture.fill(packed::make(200, 30, 140, 90));
        SxCreaseData record = crease(3, 0.25f);
        EXPECT_TRUE(renderCreaseFolds(picture, marks, plane.plane, { line(0.0f, 700.0f, 280.0f, 100.0f) }, { record },
                                      &texture.image, 0.7f));
    };
    OwnedPlane foldThreaded(w, h), foldSingle(w, h);
    SxImageRgbaBytes pictureThreaded(w, h), pictureSingle(w, h), marksThreaded(w, h), marksSingle(w, h);
    fold(foldThreaded, pictureThreaded, marksThreaded);
    sx::runWithThreadLimit(1, [&] { fold(foldSingle, pictureSingle, marksSingle); });
    EXPECT_FALSE(allZero(foldThreaded));
    EXPECT_EQ(foldThreaded.values, foldSingle.values);
    EXPECT_EQ(0, std::memcmp(pictureThreaded.data, pictureSingle.data, pictureSingle.getNumBytes()));
    EXPECT_EQ(0, std::memcmp(marksThreaded.data, marksSingle.data, marksSingle.getNumBytes()));
}

// The line crosses rows 10 to 90, but the band covers only 40 to 59, both included. A write
// outside it would collide with a neighbouring band on another thread.
TEST(PaperCreases, ABandWritesOnlyItsOwnRows)
{
    OwnedPlane plane(100, 100);
    renderCreaseBand(plane.plane, nullptr, { line(10.0f, 10.0f, 90.0f, 90.0f) }, { crease(1, 0.25f) }, nullptr,
                     { 0.0f, 40.0f, 99.0f, 59.0f });
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
        {
            // Rows of the band itself are skipped here. The check after the loop makes sure that
            // something was drawn in them.
            if (y >= 40 && y <= 59)
                continue;
            ASSERT_EQ(at(plane, x, y), 0.0f) << x << ", " << y;
        }
    EXPECT_NE(at(plane, 50, 50), 0.0f);
}

TEST(PaperCreases, TheStripPressesASoftCreaseAlongItsLineOnly)
{
    OwnedPlane plane(200, 100);
    SxCreaseData record = crease(1, 0.1f, 1);
    // Unevenness and bumps are switched off, which leaves the plain profile that the formula below
    // describes.
    record.mUneven = 0.0f;
    record.mBumps = 0.0f;
    renderCreaseStrip(line(50.0f, 50.0f, 150.0f, 50.0f), plane.plane, record, nullptr);
    // R = 20: the crease reaches 15 pixels; on the line the distance is lifted to half the
    // near zone, 3 × scale ÷ R, so the top stays just under the depth.
    const float near = 3.0f * (200.0f / 1024.0f) / 20.0f;
    // With scale 200 / 1024 the near zone is about 0.0293, so the expected height is 0.5 · (1 −
    // 0.0146)³ ≈ 0.478. It is positive because the record was made with wayup 1.
    EXPECT_NEAR(at(plane, 100, 50), 0.5f * std::pow(1.0f - 0.5f * near, 3.0f), 1e-5f);
    EXPECT_GT(at(plane, 100, 60), 0.0f);
    EXPECT_LT(at(plane, 100, 60), at(plane, 100, 55));
    // Row 66 is 16 pixels from the line, one more than the crease reaches.
    EXPECT_EQ(at(plane, 100, 66), 0.0f);
    EXPECT_EQ(at(plane, 20, 50), 0.0f) << "beyond the end by more than the reach";
    EXPECT_TRUE(allFinite(plane));
}

// The diagonal has slope 1 and passes through (40, 30), so it meets y = 0 at x = 10 and y = 79 at
// x = 89. The ends keep their order, and a line that misses the rectangle is left unchanged.
TEST(PaperCreases, ExtendingALineCutsItAtTheRectangleAndMissesLeaveIt)
{
    const SxRectF rect(0.0f, 0.0f, 99.0f, 79.0f);
    SxSegment diagonal = line(40.0f, 30.0f, 50.0f, 40.0f);
    ASSERT_TRUE(extendSegmentToRect(diagonal, rect));
    EXPECT_NEAR(diagonal.mPt1.x, 10.0f, 1e-2f);
    EXPECT_NEAR(diagonal.mPt1.y, 0.0f, 1e-2f);
    EXPECT_NEAR(diagonal.mPt2.x, 89.0f, 1e-2f);
    EXPECT_NEAR(diagonal.mPt2.y, 79.0f, 1e-2f);

    SxSegment outside = line(200.0f, 10.0f, 200.0f, 60.0f);
    EXPECT_FALSE(extendSegmentToRect(outside, rect));
    EXPECT_EQ(outside.mPt1.x, 200.0f);
    EXPECT_EQ(outside.mPt2.y, 60.0f);

    // Along x = 30 the point deepest inside lies 30 from the left edge.
    const PathPoint far = findFarthestBorderPoint(line(30.0f, 0.0f, 30.0f, 79.0f), rect, 1.0f);
    EXPECT_EQ(far.x, 0.0f);
    // From row 30 to row 49 the left edge, 30 away, is at least as near as the top or bottom,
    // since 79 − 49 = 30. Several rows tie, so a range is accepted instead of one value.
    EXPECT_GT(far.y, 29.0f);
    EXPECT_LT(far.y, 50.0f);
}

// A vertical line at x = 30 leaves 30 columns on its left and about 70 on its right, so the left
// side becomes the flap. Mirrored in the line, it lands on columns 30 to 60.
TEST(PaperCreases, TheFoldClearsTheNarrowerSideAndMarksItsMirrorInRed)
{
    const int w = 100, h = 80;
    SxImageRgbaBytes picture(w, h), marks(w, h);
    picture.fill(packed::make(255, 20, 120, 200));
    OwnedPlane plane(w, h);
    SxCreaseData fold = crease(3, 0.25f);
    // Without unevenness the fold edge stays straight, so fixed pixels can be checked near it.
    fold.mUneven = 0.0f;

    SxSegment measured = line(30.0f, 20.0f, 30.0f, 60.0f);
    measured.updateGeometry();
    // The width is measured on a copy, so the record handed to the renderer has not been through
    // measureFoldWidth.
    SxCreaseData copy = fold;
    EXPECT_NEAR(copy.measureFoldWidth(measured, w, h), 30, 1);

    ASSERT_TRUE(renderCreaseFolds(picture, marks, plane.plane, { line(30.0f, 20.0f, 30.0f, 60.0f) }, { fold }, nullptr, 1.0f));
    // The line is drawn only from row 20 to row 60, so rows 1 and 78 show that it is extended to
    // the borders before folding.
    for (const int y : { 1, 40, 78 })
    {
        SCOPED_TRACE(y);
        EXPECT_EQ(packed::alpha(picture.getPixel(10, y)), 0) << "the flap is folded away";
        EXPECT_EQ(picture.getPixel(70, y), packed::make(255, 20, 120, 200));
        EXPECT_EQ(marks.getPixel(45, y), packed::make(255, 255, 0, 0)) << "the flap lands here";
        EXPECT_EQ(packed::alpha(marks.getPixel(70, y)), 0) << "beyond the flap's width";
        EXPECT_EQ(packed::alpha(marks.getPixel(10, y)), 0);
        // The raised paper follows the landed flap: column 45 is inside its 30 to 60, while 70 is
        // past it and 10 is on the side that was folded away.
        EXPECT_GT(at(plane, 45, y), 0.0f);
        EXPECT_EQ(at(plane, 70, y), 0.0f);
        EXPECT_EQ(at(plane, 10, y), 0.0f);
    }
    EXPECT_TRUE(allFinite(plane));

    // A half fold reaches half as far; another type folds nothing.
    SxImageRgbaBytes halfPicture(w, h), halfMarks(w, h);
    halfPicture.fill(packed::make(255, 20, 120, 200));
    OwnedPlane halfPlane(w, h);
    ASSERT_TRUE(renderCreaseFolds(halfPicture, halfMarks, halfPlane.plane, { line(30.0f, 20.0f, 30.0f, 60.0f) },
                                  { fold, crease(1, 0.25f) }, nullptr, 0.5f));
    // Half of the 30 columns is 15, so the mark ends near column 45, with 40 inside it and 50
    // outside. The second record is a soft crease and adds no mark here.
    EXPECT_EQ(packed::alpha(halfMarks.getPixel(40, 40)), 255);
    EXPECT_EQ(packed::alpha(halfMarks.getPixel(50, 40)), 0);

    // One extra row is enough for a refusal: the picture, the marks and the plane must share one
    // size, as they are addressed by the same coordinates.
    SxImageRgbaBytes wrongSize(w, h + 1);
    EXPECT_FALSE(renderCreaseFolds(wrongSize, marks, plane.plane, { line(30.0f, 20.0f, 30.0f, 60.0f) }, { fold }, nullptr, 1.0f));
}
