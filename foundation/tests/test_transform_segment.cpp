/*
 * Checks SxSegment through its results: distances, rounded crossing points, edges taken from a
 * transform, storage in property sets, and the length and direction that updateGeometry derives.
 * The end points are the stored state. Length, unit vector and inverse length follow from them
 * once updateGeometry has run; a copy carries them along, while saving and loading do not. Most
 * numeric checks run over small tables whose label is printed when a row fails.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "SxPropertySet.h"
#include "SxSegment.h"
#include "SxTransform.h"

TEST(Segment, DistanceToSegment)
{
    struct Case { const char* what; SxSegment a, b; float distance; };
    // The last row lies 100000 apart but expects 65535, so a result of 65535 can stand for a
    // larger gap and must not be read as an exact distance.
    const Case cases[] = {
        { "crossing", { { 0, 0 }, { 10, 10 } }, { { 0, 10 }, { 10, 0 } }, 0 },
        { "touching ends", { { 0, 0 }, { 10, 0 } }, { { 10, 0 }, { 10, 10 } }, 0 },
        { "parallel 10 apart", { { 0, 0 }, { 100, 0 } }, { { 0, 10 }, { 100, 10 } }, 10 },
        { "collinear, apart", { { 0, 0 }, { 10, 0 } }, { { 13, 0 }, { 20, 0 } }, 3 },
        { "end to segment", { { 0, 0 }, { 100, 0 } }, { { 50, 4 }, { 50, 30 } }, 4 },
        { "farther than 65535", { { 0, 0 }, { 0, 10 } }, { { 100000, 0 }, { 100000, 10 } }, 65535 },
    };
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(c.a.distanceToSegment(c.b), c.distance) << c.what;
        // The swap matters for rows such as "end to segment", where the nearest point is an end of
        // one segment but the middle of the other. Each order puts the end on a different side of
        // the call.
        EXPECT_FLOAT_EQ(c.b.distanceToSegment(c.a), c.distance) << c.what << ", swapped";
    }
}

TEST(Segment, DistanceToPoint)
{
    const SxSegment s({ 0, 0 }, { 10, 0 });
    struct Case { PathPoint p; float distance; };
    // The first two points lie beyond an end, so the distance runs to that end: from (-3, 4) to
    // (0, 0) it is sqrt(9 + 16) = 5. The point (5, -2) projects between the ends, which leaves the
    // perpendicular distance 2.
    const Case cases[] = { { { -3, 4 }, 5 }, { { 13, 4 }, 5 }, { { 5, -2 }, 2 }, { { 0, 0 }, 0 } };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(s.distanceToPoint(c.p), c.distance) << c.p.x << ", " << c.p.y;
    // A segment without length has no direction to project on, so the distance must fall back to
    // its single point: (1, 1) to (4, 5) is 3 across and 4 down, hence 5.
    EXPECT_FLOAT_EQ(SxSegment({ 1, 1 }, { 1, 1 }).distanceToPoint({ 4, 5 }), 5) << "ends that coincide";
}

TEST(Segment, CrossingPointIsRoundedOnTruncatedCoordinates)
{
    float x = 0, y = 0;
    ASSERT_TRUE(SxSegment({ 0, 0 }, { 3, 1 }).intersects(SxSegment({ 0, 1 }, { 3, 0 }), x, y));
    EXPECT_EQ(x, 2.0f); // 1.5 rounds away from zero
    EXPECT_EQ(y, 1.0f); // 0.5 likewise

    // Truncation turns the ends into (0, 0)-(10, 10) and (0, 10)-(10, 0), which cross at 5.
    // Without it the lines would meet at 5.5 and round to 6.
    ASSERT_TRUE(SxSegment({ 0.9f, 0.9f }, { 10.9f, 10.9f }).intersects(SxSegment({ 0.5f, 10.5f }, { 10.5f, 0.5f }), x, y));
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(y, 5.0f);

    // These overlap from x = 5 to x = 10, so there is no single crossing point to hand back and
    // the answer is false.
    EXPECT_FALSE(SxSegment({ 0, 0 }, { 10, 0 }).intersects(SxSegment({ 5, 0 }, { 15, 0 }), x, y)) << "collinear";
    EXPECT_FALSE(SxSegment({ 0, 0 }, { 10, 0 }).intersects(SxSegment({ 0, 1 }, { 10, 2 }), x, y));

    // Coordinates far beyond any image neither overflow nor cross by accident.
    EXPECT_FALSE(SxSegment({ -1e30f, 0 }, { 1e30f, 1 }).intersects(SxSegment({ -1e30f, 5 }, { 1e30f, 6 }), x, y));
}

TEST(Segment, EdgesOfATransform)
{
    SxTransform t;
    t.updateCorners();
    // Walking around the outline visits the corners as 0, 1, 3, 2. Edge 1 therefore ends at corner
    // 3, and edge 3 closes the loop from 2 back to 0.
    const int ends[4][2] = { { 0, 1 }, { 1, 3 }, { 3, 2 }, { 2, 0 } };
    for (int edge = 0; edge < 4; ++edge)
    {
        const SxSegment s(t, edge);
        EXPECT_EQ(s.mPt1, t.corners[ends[edge][0]]) << "edge " << edge;
        EXPECT_EQ(s.mPt2, t.corners[ends[edge][1]]) << "edge " << edge;
    }
}

TEST(Segment, Persistence)
{
    SxPropertySet set;
    SxSegment saved({ 1.5f, -2 }, { 300, 4.25f });
    saved.saveToPropertySet(set, "edge");
    const SxPropertySet child = set.getPropertySetValue("edge");
    // The point and axis names are the keys of the nested set, so renaming them would make
    // segments that are already stored read as 0.
    EXPECT_EQ(child.getValue("mPt1.x"), "1.5");
    EXPECT_EQ(child.getValue("mPt2.y"), "4.25");

    SxSegment loaded({ 0, 0 }, { 0, 0 });
    loaded.loadFromPropertySet(set, "edge");
    EXPECT_EQ(loaded.mPt1, saved.mPt1);
    EXPECT_EQ(loaded.mPt2, saved.mPt2);

    // A missing key or text that is not a stored set leaves the segment unchanged.
    set.setValue("notAPlist", "garbage <plist");
    for (const char* key : { "missing", "notAPlist" })
    {
        SxSegment unchanged({ 7, 8 }, { 9, 10 });
        unchanged.loadFromPropertySet(set, key);
        EXPECT_EQ(unchanged.mPt1, PathPoint(7, 8)) << key;
        EXPECT_EQ(unchanged.mPt2, PathPoint(9, 10)) << key;
    }

    // Values that are missing, malformed or not finite read as 0.
    SxPropertySet damaged;
    // Here the set exists, so loading replaces the old ends instead of keeping them. 1e99 is a
    // valid double but exceeds the range of float, and mPt2.y is left out on purpose to cover the
    // missing value.
    damaged.setStringValue("mPt1.x", "abc");
    damaged.setStringValue("mPt1.y", "nan");
    damaged.setStringValue("mPt2.x", "1e99");
    set.setPropertySetValue("damaged", damaged);
    SxSegment fromDamaged({ 7, 8 }, { 9, 10 });
    fromDamaged.loadFromPropertySet(set, "damaged");
    EXPECT_EQ(fromDamaged.mPt1, PathPoint(0, 0));
    EXPECT_EQ(fromDamaged.mPt2, PathPoint(0, 0));
}

TEST(Segment, PersistsIntoAPlainToolkitPropertySet)
{
    juce::PropertySet plain;
    const SxSegment saved({ 1.5f, -2 }, { 300, 4.25f });
    saved.saveToPropertySet(plain, "edge");
    SxSegment loaded({ 0, 0 }, { 0, 0 });
    loaded.loadFromPropertySet(plain, "edge");
    EXPECT_EQ(loaded.mPt1, saved.mPt1);
    EXPECT_EQ(loaded.mPt2, saved.mPt2);

    SxSegment unchanged({ 7, 8 }, { 9, 10 });
    unchanged.loadFromPropertySet(plain, "missing");
    EXPECT_EQ(unchanged.mPt1, PathPoint(7, 8));
}

TEST(Segment, UpdateGeometryNudgesSharedCoordinatesAndDerivesTheDirection)
{
    struct Case { const char* what; PathPoint start, end, movedEnd; double length, unitX, unitY; };
    // Where both ends share a coordinate, the end point moves by 0.01 on that axis. The vertical
    // row thus gets unitX = 0.01 / 100 = 0.0001, and the coincident row gets the length sqrt(0.01²
    // + 0.01²) = 0.0141421.
    const Case cases[] = {
        { "3-4-5", { 10, 20 }, { 13, 24 }, { 13, 24 }, 5.0, 0.6, 0.8 },
        { "backwards", { 13, 24 }, { 10, 20 }, { 10, 20 }, 5.0, -0.6, -0.8 },
        { "vertical", { 5, 0 }, { 5, 100 }, { 5.01f, 100 }, 100.0, 0.0001, 1.0 },
        { "horizontal", { 0, 7 }, { -40, 7 }, { -40, 7.01f }, 40.0, -1.0, 0.00025 },
        { "coincident", { 50, 60 }, { 50, 60 }, { 50.01f, 60.01f }, 0.0141421, 0.7071068, 0.7071068 },
    };
    for (const auto& c : cases)
    {
        SxSegment s(c.start, c.end);
        const double length = s.updateGeometry();
        EXPECT_EQ(s.mPt1, c.start) << c.what;
        EXPECT_EQ(s.mPt2, c.movedEnd) << c.what;
        EXPECT_EQ(s.length, length) << c.what;
        // The tolerance covers float rounding of the moved end: floats near 50 are 2^-18 apart, so
        // 50.01f - 50 is about 0.0099983 rather than 0.01.
        EXPECT_NEAR(length, c.length, 1e-5) << c.what;
        EXPECT_NEAR(s.unitX, c.unitX, 1e-5) << c.what;
        EXPECT_NEAR(s.unitY, c.unitY, 1e-5) << c.what;
        // The 64-bit values come from the float end points as they now stand.
        EXPECT_EQ(s.dx, (double) s.mPt2.x - (double) s.mPt1.x) << c.what;
        EXPECT_EQ(s.dy, (double) s.mPt2.y - (double) s.mPt1.y) << c.what;
        EXPECT_DOUBLE_EQ(s.inverseLength * length, 1.0) << c.what;
    }
}

TEST(Segment, DerivedValuesAreCopiedButNeverStored)
{
    // The ends share neither x nor y, so nothing is nudged and the length can be compared with
    // exactly 5.
    SxSegment s({ 0, 0 }, { 3, 4 });
    s.updateGeometry();
    const SxSegment copy = s;
    EXPECT_EQ(copy.length, 5.0);
    EXPECT_EQ(copy.inverseLength, 0.2);

    SxPropertySet set;
    s.saveToPropertySet(set, "edge");
    // The four entries are the coordinates of the two ends. Loading fills in nothing else, so the
    // length of a loaded segment stays 0 until updateGeometry is called.
    EXPECT_EQ(set.getPropertySetValue("edge").getAllProperties().size(), 4);
    SxSegment loaded({ 0, 0 }, { 0, 0 });
    loaded.loadFromPropertySet(set, "edge");
    EXPECT_EQ(loaded.length, 0.0);
}
