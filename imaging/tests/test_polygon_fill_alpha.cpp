/*
 * Fills polygons into byte masks and checks which pixels take the value, which stay as they were,
 * and how the value becomes a byte. A polygon reaching far outside the mask and a mask without
 * pixels cover the edge cases.
 */
#include <gtest/gtest.h>
#include "SxImageAlphaByte.h"
#include "SxPolygonFillAlpha.h"

TEST(PolygonFillAlpha, FillsBetweenTheEdgesWithTheValue)
{
    struct Case
    {
        float value;
        uint8_t expected;
    };
    // Up to 1 the value is a fraction of 255; above, a byte value, capped at 255.
    const Case cases[] = { { 1.0f, 255 }, { 0.5f, 127 }, { 200.0f, 200 }, { 1000.0f, 255 }, { -3.0f, 0 } };
    const Path square { PathPoint(10, 10), PathPoint(20, 10), PathPoint(20, 20), PathPoint(10, 20) };
    for (const Case& c : cases)
    {
        SxImageAlphaByte mask(30, 30);
        // A mark outside the square: it must survive, which shows that the fill does not clear the
        // rest of the mask. The loop below starts at column 1 to leave it out.
        mask.data[0] = 9;
        fillPolygonAlpha(mask, square, c.value);
        for (int y = 0; y < 30; ++y)
            for (int x = 1; x < 30; ++x)
            {
                // The corners lie at 10 and 20, yet column 10, column 20 and row 20 stay empty
                // while row 10 is filled. A fill of 0.5 gives 127.5, cut to 127.
                const bool inside = x >= 11 && x <= 19 && y >= 10 && y <= 19;
                ASSERT_EQ(mask.getLinePointer(y)[x], inside ? c.expected : 0) << x << "," << y << " value " << c.value;
            }
        EXPECT_EQ(mask.data[0], 9);
    }
    EXPECT_EQ(square.size(), 4); // the caller's points are not closed in place
}

TEST(PolygonFillAlpha, PartsOutsideTheMaskAreSkipped)
{
    SxImageAlphaByte mask(8, 8);
    fillPolygonAlpha(mask, { PathPoint(-50, -50), PathPoint(5, -50), PathPoint(5, 4), PathPoint(-50, 4) }, 1.0f);
    EXPECT_EQ(mask.getLinePointer(2)[0], 255);
    EXPECT_EQ(mask.getLinePointer(2)[4], 255);
    // The right edge lies at x = 5, so column 4 is the last one filled.
    EXPECT_EQ(mask.getLinePointer(2)[5], 0);
    EXPECT_EQ(mask.getLinePointer(5)[1], 0);

    // Nothing to compare here: the call only has to return when the mask has no pixels.
    SxImageAlphaByte empty;
    fillPolygonAlpha(empty, { PathPoint(0, 0), PathPoint(5, 0), PathPoint(5, 5) }, 1.0f);
}
