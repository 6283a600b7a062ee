/*
 * Checks how a byte mask is split into connected regions and how it is reduced to a clean
 * two-valued mask. Small rectangles are painted at chosen values, then the boxes, labels or bytes
 * that come back are compared with positions known from the painting. The masks are expected to
 * start at zero, since the tests paint only the regions.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include "ImagingTestImages.h"
#include "SxImageAlphaByte.h"
#include "SxMaskRegions.h"

namespace
{
    // Both corners are included, hence the + 1 for std::fill's open end. Nothing is clipped, so
    // the block must lie inside the mask.
    void fillBlock(SxImageAlphaByte& mask, int left, int top, int right, int bottom, uint8_t value)
    {
        for (int y = top; y <= bottom; ++y)
            std::fill(mask.getLinePointer(y) + left, mask.getLinePointer(y) + right + 1, value);
    }
}

TEST(LabelMaskRegions, EachConnectedRegionGetsItsLabelAndBox)
{
    SxImageAlphaByte mask(20, 10);
    fillBlock(mask, 1, 1, 4, 3, 255);
    fillBlock(mask, 10, 2, 12, 8, 210);
    fillBlock(mask, 12, 8, 18, 8, 230); // joins the second block at its corner row
    mask.getLinePointer(0)[19] = 150;   // below the threshold

    ShortPlane labels(20, 10);
    std::vector<SxRectF> boxes;
    std::vector<PathPoint> seeds;
    labelMaskRegions(mask, &labels, boxes, seeds, 200, true);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], SxRectF(1, 1, 4, 3));
    EXPECT_EQ(boxes[1], SxRectF(10, 2, 18, 8));
    EXPECT_EQ(seeds[1], PathPoint(10.0f, 2.0f));
    // Labels start at 1 because 0 means no region, so label n belongs to boxes[n - 1].
    EXPECT_EQ(labels.row(2)[3], 1);
    EXPECT_EQ(labels.row(8)[17], 2);
    EXPECT_EQ(labels.row(0)[19], 0);

    // Without labelling: one box around all of them, marked 1.
    ShortPlane marks(20, 10);
    // Cleared so that the count below speaks for this call alone.
    boxes.clear();
    labelMaskRegions(mask, &marks, boxes, seeds, 200, false);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], SxRectF(1, 1, 18, 8));
    EXPECT_EQ(marks.row(8)[17], 1);

    // An area limits where regions are looked for; an empty mask finds none.
    boxes.clear();
    // Runs past the 20 × 10 mask on purpose; starting at column 9 it leaves out the first block,
    // which ends at column 4.
    const IntRect right { 9, 0, 40, 40 };
    labelMaskRegions(mask, nullptr, boxes, seeds, 200, true, &right);
    EXPECT_EQ(boxes.size(), 1u);
    SxImageAlphaByte empty(5, 5);
    boxes.clear();
    labelMaskRegions(empty, nullptr, boxes, seeds, 200, false);
    EXPECT_TRUE(boxes.empty());
}

TEST(SimplifyMaskRegions, KeepsFewRegionsAndRefusesTooManyOrNone)
{
    SxImageAlphaByte empty(16, 16);
    EXPECT_FALSE(simplifyMaskRegions(empty, 5));

    SxImageAlphaByte three(16, 16);
    fillBlock(three, 1, 1, 3, 3, 180);
    fillBlock(three, 6, 6, 8, 8, 255);
    fillBlock(three, 11, 11, 13, 13, 140);
    three.getLinePointer(15)[0] = 100; // below half: dropped
    SxImageAlphaByte before(three);
    // Three regions exceed the limit of 2, and a refusal must leave the mask's bytes as they were.
    EXPECT_FALSE(simplifyMaskRegions(three, 2));
    EXPECT_TRUE(testimages::samePixels(three, before));

    // A count equal to the limit is accepted. The faint pixel must not count as a fourth region,
    // and the blocks of 180 and 140 both come out as 255.
    EXPECT_TRUE(simplifyMaskRegions(three, 3));
    EXPECT_EQ(three.getLinePointer(2)[2], 255);
    EXPECT_EQ(three.getLinePointer(12)[12], 255);
    EXPECT_EQ(three.getLinePointer(15)[0], 0);

    // A mask that reaches every edge turns inside out: its hole is the region.
    SxImageAlphaByte holed(16, 16);
    fillBlock(holed, 0, 0, 15, 15, 255);
    fillBlock(holed, 5, 5, 9, 9, 0);
    EXPECT_TRUE(simplifyMaskRegions(holed, 1));
    EXPECT_EQ(holed.getLinePointer(7)[7], 255);
    EXPECT_EQ(holed.getLinePointer(0)[0], 0);
}
