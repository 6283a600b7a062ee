/*
 * Checks fillPathIntoMask in three ways: pixel counts and chosen pixels on a square and an arch,
 * paths that reach far beyond the mask or miss it, and a byte-for-byte comparison with
 * referenceFill on random polygons. The fill covers the pixels strictly between a pair of edges
 * and leaves out the bottom row, which the expected counts rely on.
 */
#include <gtest/gtest.h>
#include <list>
#include <map>
#include <vector>
#include "SxGeometry.h"
#include "SxImageAlphaByte.h"

namespace
{
    Path makePath(std::initializer_list<PathPoint> points)
    {
        Path path;
        for (const auto& p : points)
            path.add(p);
        return path;
    }

    int countValue(const SxImageAlphaByte& mask, uint8_t value)
    {
        int count = 0;
        // The rows lie back to back in data, so one index runs through the whole mask.
        for (int i = 0; i < mask.width * mask.height; ++i)
            count += mask.data[i] == value ? 1 : 0;
        return count;
    }

    uint8_t at(const SxImageAlphaByte& mask, int x, int y) { return mask.getLinePointer(y)[x]; }

    // The fill exactly as written down, line by line with one bucket per scan line and the
    // edges stepped by their error terms: the reference the clipped fill must match.
    void referenceFill(Path path, SxImageAlphaByte& mask, uint8_t value)
    {
        struct Edge { long x, yEnd, dx, dy, error; };
        // path is a copy, so closing it here leaves the caller's polygon open for fillPathIntoMask
        // to close.
        if (path.getFirst() != path.getLast())
            path.add(path.getFirst());
        long yMin = 5000000, yMax = 0;
        for (const auto& p : path)
        {
            yMin = std::min(yMin, (long) p.y);
            yMax = std::max(yMax, (long) p.y);
        }
        std::map<long, std::list<Edge>> buckets;
        for (int i = 0; i < path.size(); ++i)
        {
            const auto& a = path[i];
            const auto& b = path[(i + 1) % path.size()];
            const long ya = (long) a.y, yb = (long) b.y;
            // A horizontal edge has no rows to step through. The pair made by wrapping from the
            // last point to the equal first one drops out here too.
            if (ya == yb)
                continue;
            const auto& top = ya < yb ? a : b;
            const auto& bottom = ya < yb ? b : a;
            const long yTop = std::min(ya, yb), yEnd = std::max(ya, yb);
            buckets[yTop].push_front({ (long) top.x, yEnd, (long) bottom.x - (long) top.x, yEnd - yTop, 0 });
        }
        std::list<Edge> active;
        for (long y = yMin; y <= yMax; ++y)
        {
            for (auto it = active.begin(); it != active.end();)
            {
                // An edge leaves before its end row is drawn, which is why a square from 0 to 10
                // fills rows 0 to 9.
                if (it->yEnd == y)
                {
                    it = active.erase(it);
                    continue;
                }
                // The steps land on the nearest column: dx = 5 over dy = 3 from x = 0 goes to 2, 3
                // and 5, where the exact line passes 1.67, 3.33 and 5. The remainder carries the
                // sign of dx, so there is one correction for each direction.
                it->x += it->dx / it->dy;
                it->error += 2 * (it->dx % it->dy);
                if (it->error > it->dy) { it->error -= 2 * it->dy; it->x += 1; }
                if (it->error < -it->dy) { it->error += 2 * it->dy; it->x -= 1; }
                ++it;
            }
            // New edges join after the stepping, so on its first row an edge stands unmoved at its
            // top point.
            for (const auto& e : buckets[y])
            {
                auto pos = active.begin();
                // Ties in x are ordered by slope dx / dy, compared by cross multiplication; both
                // dy are positive, so the inequality keeps its direction.
                while (pos != active.end() && !(pos->x > e.x || (pos->x == e.x && e.dx * pos->dy < pos->dx * e.dy)))
                    ++pos;
                active.insert(pos, e);
            }
            // Rows above the mask are skipped only now, after their edges were stepped, so an edge
            // starting up there enters row 0 at the right x.
            if (y < 0 || y >= mask.height)
                continue;
            for (auto it = active.begin(); it != active.end() && std::next(it) != active.end(); std::advance(it, 2))
                for (long x = it->x + 1; x <= std::next(it)->x - 1; ++x)
                    if (x >= 0 && x < mask.width)
                        mask.getLinePointer((int) y)[x] = value;
        }
    }
}

TEST(FillPathIntoMask, SquareSetsTheRowsAndColumnsInsideItsEdges)
{
    SxImageAlphaByte mask(20, 20);
    Path square = makePath({ { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } });
    fillPathIntoMask(square, mask, 255);

    ASSERT_EQ(square.size(), 5) << "the path is closed in place";
    EXPECT_EQ(square.getLast(), PathPoint(0, 0));
    // 10 rows times the 9 columns strictly between 0 and 10.
    EXPECT_EQ(countValue(mask, 255), 90);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(at(mask, x, y), (y <= 9 && x >= 1 && x <= 9) ? 255 : 0) << x << ", " << y;

    Path closed = square;
    fillPathIntoMask(closed, mask, 255);
    EXPECT_EQ(closed.size(), 5) << "a closed path gains nothing";
}

TEST(FillPathIntoMask, ConcaveArchLeavesItsNotchEmpty)
{
    // An arch 30 wide and 30 high with a notch 10 wide from the bottom up to y = 10.
    SxImageAlphaByte mask(40, 40);
    Path arch = makePath({ { 0, 0 }, { 30, 0 }, { 30, 30 }, { 20, 30 }, { 20, 10 }, { 10, 10 }, { 10, 30 }, { 0, 30 } });
    fillPathIntoMask(arch, mask, 200);

    // Rows 0 to 9 cover columns 1 to 29; rows 10 to 29 hold two legs of 9 columns, 1 to 9 and 21
    // to 29.
    EXPECT_EQ(countValue(mask, 200), 10 * 29 + 20 * 18);
    struct Case { int x, y; uint8_t value; };
    const Case cases[] = {
        { 15, 5, 200 },  // above the notch
        { 15, 15, 0 },   // in the notch
        { 5, 20, 200 },  // left leg
        { 25, 29, 200 }, // right leg, last row
        { 10, 20, 0 },   // under an edge
        { 5, 30, 0 },    // the bottom line is not covered
    };
    for (const auto& c : cases)
        EXPECT_EQ(at(mask, c.x, c.y), c.value) << c.x << ", " << c.y;
}

TEST(FillPathIntoMask, WritesOnlyInsideTheMaskHoweverFarThePathReaches)
{
    SxImageAlphaByte mask(16, 16);
    std::memset(mask.data, 7, 16 * 16);
    // The path is two hundred million rows tall, of which 16 meet the mask; its sides at −5 and 20
    // lie outside columns 0 to 15, so the whole mask is filled.
    Path huge = makePath({ { -5, -1.0e8f }, { 20, -1.0e8f }, { 20, 1.0e8f }, { -5, 1.0e8f } });
    fillPathIntoMask(huge, mask, 255);
    EXPECT_EQ(countValue(mask, 255), 16 * 16);

    SxImageAlphaByte small(8, 8);
    Path beside = makePath({ { 20, 0 }, { 30, 0 }, { 30, 10 }, { 20, 10 } });
    fillPathIntoMask(beside, small, 255);
    EXPECT_EQ(countValue(small, 0), 64);

    SxImageAlphaByte empty;
    Path any = makePath({ { 0, 0 }, { 5, 5 }, { 0, 5 } });
    fillPathIntoMask(any, empty, 255); // nothing to write into
}

TEST(FillPathIntoMask, MatchesTheLineByLineFillOnRandomPolygons)
{
    juce::Random random(2024);
    for (int round = 0; round < 300; ++round)
    {
        // Slanted, self-crossing and partly outside polygons, some starting above the mask.
        Path polygon;
        const int points = 3 + random.nextInt(7);
        // Coordinates run from −20 to 60 around a mask of 40 pixels. Braces evaluate left to
        // right, so x is drawn before y and the fixed seed gives the same polygons on each run.
        for (int i = 0; i < points; ++i)
            polygon.add({ random.nextFloat() * 80.0f - 20.0f, random.nextFloat() * 80.0f - 20.0f });

        SxImageAlphaByte actual(40, 40), expected(40, 40);
        referenceFill(polygon, expected, 255);
        fillPathIntoMask(polygon, actual, 255);
        ASSERT_EQ(std::memcmp(actual.data, expected.data, 40 * 40), 0) << "round " << round;
    }
}
