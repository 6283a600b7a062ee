#include <gtest/gtest.h>
#include <vector>
#include "SxToneCurveLookup.h"

namespace
{
    std::vector<int> identityTable()
    {
        std::vector<int> t(256);
        for (int i = 0; i < 256; ++i)
            t[(size_t) i] = i;
        return t;
    }
}

TEST(ToneCurveLookup, SinglePointGivesAFlatCurve)
{
    const std::vector<int> table = buildToneCurveTable({ PathPoint(0.5f, 0.5f) });
    EXPECT_EQ(table, std::vector<int>(256, 127));
}

TEST(ToneCurveLookup, IdentityCurves)
{
    EXPECT_EQ(buildToneCurveTable({ PathPoint(0.0f, 0.0f), PathPoint(1.0f, 1.0f) }), identityTable());
    // No points at all: nothing to bend the levels.
    EXPECT_EQ(buildToneCurveTable({}), identityTable());
    EXPECT_FLOAT_EQ(evaluateToneCurve(0.3f, {}), 0.3f);
}

TEST(ToneCurveLookup, CallersPointsAreLeftAlone)
{
    const std::vector<PathPoint> points { PathPoint(1.5f, 0.8f), PathPoint(0.25f, 0.25f) };
    const std::vector<PathPoint> before = points;
    evaluateToneCurve(0.5f, points);
    buildToneCurveTable(points);
    EXPECT_EQ(points, before);
}

TEST(ToneCurveLookup, OvershootIsCutToWhite)
{
    // A steep rise and a fall: the spline bulges above 1 between the two high points.
    const std::vector<PathPoint> points { PathPoint(0.0f, 0.0f), PathPoint(0.3f, 1.0f), PathPoint(0.6f, 1.0f),
                                          PathPoint(1.0f, 0.0f) };
    const std::vector<int> table = buildToneCurveTable(points);
    EXPECT_EQ(table[115], 255);
    for (int v : table)
    {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 255);
    }
}

TEST(ToneCurveLookup, FourPointFormMatchesTheListForm)
{
    const PathPoint p0(0.0f, 0.1f), p1(0.3f, 0.4f), p2(0.7f, 0.6f), p3(1.0f, 0.9f);
    for (float x : { 0.0f, 0.2f, 0.45f, 0.8f })
        EXPECT_FLOAT_EQ(evaluateToneCurve4(x, p0, p1, p2, p3), evaluateToneCurve(x, { p0, p1, p2, p3 })) << x;
    // At the very end the four-point form finds no interval: the last point's level.
    EXPECT_FLOAT_EQ(evaluateToneCurve4(1.0f, p0, p1, p2, p3), 0.9f);
}

TEST(ToneCurveLookup, PointsFarOutsideTheRangeStillGiveALevel)
{
    // The walk along the level grid stops once a float step no longer moves it.
    const std::vector<PathPoint> points { PathPoint(0.0f, 0.0f), PathPoint(1.0e6f, 1.0f) };
    const float y = evaluateToneCurve(5.0e5f, points);
    EXPECT_GE(y, 0.0f);
    EXPECT_LE(y, 1.0f);
}
