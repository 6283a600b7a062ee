/*
 * Checks the two steps that give labelled image regions a limited set of colours.
 * computeStatistics() reduces an image and its label map to a weight, a mean and a representative
 * colour per region; group() then assigns the regions to at most the requested number of colours,
 * without mixing partitions. An error found in the first step travels inside the statistics and
 * comes back from group(). A region without a colour has index -1 in the result.
 */
#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include "RegionColorGrouping.h"
#include "SxRowBands.h"

using namespace RegionColorGrouping;

namespace
{
    // Channels are in the order red, green, blue, alpha. cv::Mat takes rows first, hence height
    // before width.
    cv::Mat solid(int width, int height, cv::Vec4b colour) { return cv::Mat(height, width, CV_8UC4, cv::Scalar(colour[0], colour[1], colour[2], colour[3])); }

    // Four quadrants of distinct colours, one region each.
    cv::Mat quadrants(int size)
    {
        cv::Mat image(size, size, CV_8UC4);
        const cv::Vec4b colours[4] = { { 200, 30, 30, 255 }, { 30, 200, 30, 255 }, { 30, 30, 200, 255 }, { 220, 220, 40, 255 } };
        // The two comparisons count as 0 or 1 and form the index: top left 0, top right 1, bottom
        // left 2, bottom right 3. With size 8, x = 6 and y = 1 give 1.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                image.at<cv::Vec4b>(y, x) = colours[(y >= size / 2) * 2 + (x >= size / 2)];
        return image;
    }

    // Uses the same index as quadrants(), so region r has exactly the colour at place r of its
    // table.
    cv::Mat quadrantLabels(int size)
    {
        cv::Mat labels(size, size, CV_32SC1);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                labels.at<int32_t>(y, x) = (y >= size / 2) * 2 + (x >= size / 2);
        return labels;
    }
}

TEST(RegionColorGrouping, EmptyLabellingGivesNoColoursAndNoError)
{
    // A label of -1 marks a cell that belongs to no region, so a map full of them goes with a
    // count of 0.
    const Statistics stats = computeStatistics(solid(4, 4, { 10, 20, 30, 255 }), cv::Mat(4, 4, CV_32SC1, cv::Scalar(-1)), 0, {});
    EXPECT_EQ(stats.error, "");
    EXPECT_TRUE(stats.regions.empty());
    const Result result = group(stats, 12);
    EXPECT_EQ(result.error, "");
    EXPECT_TRUE(result.colors.empty());
    EXPECT_TRUE(result.regionColor.empty());
}

TEST(RegionColorGrouping, InvalidInputsAreRefusedWithTheirMessages)
{
    const cv::Mat image = solid(4, 4, { 10, 20, 30, 255 });
    const cv::Mat labels(4, 4, CV_32SC1, cv::Scalar(0));
    const std::string invalid = "Invalid source image, labels or partition count.";
    struct Case { const char* name; cv::Mat image, labels; int count; std::vector<int32_t> partitions; std::string error; };
    // cv::Mat copies share their pixels. Without clone() the bad label would also land in the map
    // that the other cases use.
    cv::Mat minusTwo = labels.clone();
    minusTwo.at<int32_t>(3, 3) = -2;
    cv::Mat tooHigh = labels.clone();
    // With a count of 1 the only region label is 0, so 1 is already past the end.
    tooHigh.at<int32_t>(0, 1) = 1;
    // Each case breaks one condition and keeps the rest valid. The 4 × 4 map has 16 cells, so a
    // count of 17 could never be filled; one region with two partition entries fails on the
    // length.
    const Case cases[] = {
        { "empty image", cv::Mat(), labels, 1, {}, invalid },
        { "three channels", cv::Mat(4, 4, CV_8UC3), labels, 1, {}, invalid },
        { "float labels", image, cv::Mat(4, 4, CV_32FC1, cv::Scalar(0)), 1, {}, invalid },
        { "labels wider than the image", image, cv::Mat(4, 5, CV_32SC1, cv::Scalar(0)), 1, {}, invalid },
        { "negative count", image, labels, -1, {}, invalid },
        { "more regions than label cells", image, labels, 17, {}, invalid },
        { "partitions of the wrong length", image, labels, 1, { 0, 1 }, invalid },
        // A −2 in a label cell no pixel samples is still refused: the whole map is checked.
        { "label below -1", image, minusTwo, 1, {}, "Region labels are outside the declared range." },
        { "label past the count", image, tooHigh, 1, {}, "Region labels are outside the declared range." },
    };
    for (const Case& c : cases)
    {
        const Statistics stats = computeStatistics(c.image, c.labels, c.count, c.partitions);
        EXPECT_EQ(stats.error, c.error) << c.name;
        EXPECT_TRUE(stats.regions.empty()) << c.name;
        // group() must pass on the message it finds in the statistics instead of working on an
        // empty region list.
        EXPECT_EQ(group(stats, 4).error, c.error) << c.name;
    }
    // A label map smaller than the image goes through the same range check.
    cv::Mat unsampled(2, 2, CV_32SC1, cv::Scalar(0));
    unsampled.at<int32_t>(1, 1) = -2;
    EXPECT_EQ(computeStatistics(solid(4, 4, { 1, 2, 3, 255 }), unsampled, 1, {}).error, "Region labels are outside the declared range.");
}

TEST(RegionColorGrouping, SmallLabelMapIsSampledAtCellCentres)
{
    // Each label cell covers 2 × 2 pixels: columns 0 and 1 read label column 0, columns 2 and 3
    // read column 1. That gives every region a weight of 4 and one flat quadrant, so its
    // representative colour is exact.
    const Statistics stats = computeStatistics(quadrants(4), (cv::Mat_<int32_t>(2, 2) << 0, 1, 2, 3), 4, {});
    ASSERT_EQ(stats.error, "");
    ASSERT_EQ(stats.regions.size(), 4u);
    const uint8_t expected[4][3] = { { 200, 30, 30 }, { 30, 200, 30 }, { 30, 30, 200 }, { 220, 220, 40 } };
    for (int r = 0; r < 4; ++r)
    {
        EXPECT_DOUBLE_EQ(stats.regions[(size_t) r].weight, 4.0) << r;
        EXPECT_EQ(stats.regions[(size_t) r].repRed, expected[r][0]) << r;
        EXPECT_EQ(stats.regions[(size_t) r].repGreen, expected[r][1]) << r;
        EXPECT_EQ(stats.regions[(size_t) r].repBlue, expected[r][2]) << r;
    }
    const Result result = group(stats, 8);
    // The requested 8 is an upper limit; four regions of distinct colours give four.
    EXPECT_EQ(result.colors.size(), 4u);
    // Looked up through regionColor, so the test does not depend on the order of the colours.
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(result.colors[(size_t) result.regionColor[(size_t) r]], (RgbTriple { expected[r][0], expected[r][1], expected[r][2] }));
}

TEST(RegionColorGrouping, TransparentRegionGetsNoColour)
{
    cv::Mat image = quadrants(8);
    // Clears alpha in the top right quadrant, which is region 1.
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x)
            image.at<cv::Vec4b>(y, x)[3] = 0;
    const Statistics stats = computeStatistics(image, quadrantLabels(8), 4, {});
    ASSERT_EQ(stats.error, "");
    const RegionStats& clear = stats.regions[1];
    // No opaque pixel is left to add weight, so the means and the representative stay at zero
    // instead of being divided by a zero weight.
    EXPECT_EQ(clear.weight, 0.0);
    EXPECT_EQ(clear.meanL, 0.0);
    EXPECT_EQ(clear.repRed, 0);
    EXPECT_EQ(clear.repL, 0.0);
    const Result result = group(stats, 8);
    EXPECT_EQ(result.regionColor[1], -1);
    // The region must be absent from the member lists too, not only marked with -1.
    for (const auto& members : result.colorRegions)
        EXPECT_EQ(std::count(members.begin(), members.end(), 1), 0);
}

TEST(RegionColorGrouping, OneMeanColourGivesOneColourPerPartition)
{
    const cv::Mat image = solid(8, 8, { 90, 140, 60, 255 });
    const cv::Mat labels = quadrantLabels(8);
    const Statistics plain = computeStatistics(image, labels, 4, {});
    const Result one = group(plain, 40);
    ASSERT_EQ(one.error, "");
    EXPECT_EQ(one.colors.size(), 1u);
    EXPECT_EQ(one.colorRegions[0], (std::vector<int32_t> { 0, 1, 2, 3 }));

    // Regions 0 and 3 are in partition 0, regions 1 and 2 in partition 1. The colours are equal,
    // yet a colour may not serve two partitions, so two come out.
    const Statistics split = computeStatistics(image, labels, 4, { 0, 1, 1, 0 });
    const Result two = group(split, 40);
    ASSERT_EQ(two.error, "");
    ASSERT_EQ(two.colors.size(), 2u);
    EXPECT_EQ(two.colorPartition, (std::vector<int32_t> { 0, 1 }));
    EXPECT_EQ(two.colorRegions[0], (std::vector<int32_t> { 0, 3 }));
    EXPECT_EQ(two.colorRegions[1], (std::vector<int32_t> { 1, 2 }));
    // Two populated partitions need at least two colours. On refusal regionColor still has one
    // entry per region, each -1.
    EXPECT_EQ(group(split, 1).error, "Color count is smaller than the number of populated partitions.");
    EXPECT_EQ(group(split, 1).regionColor, (std::vector<int32_t>(4, -1)));
}

TEST(RegionColorGrouping, ColourCountRangeAndNonFiniteStatistics)
{
    const Statistics stats = computeStatistics(quadrants(8), quadrantLabels(8), 4, {});
    for (int count : { 0, 257, -3 })
    {
        const Result r = group(stats, count);
        EXPECT_EQ(r.error, "Color count must be between 1 and 256.") << count;
        // The requested count is reported back unchanged even when it is refused.
        EXPECT_EQ(r.colorCount, count);
    }
    const Result most = group(stats, 256);
    EXPECT_EQ(most.error, "");
    EXPECT_EQ(most.colors.size(), 4u);
    // Four colours squeezed into two: regions have to share, but none may be left without a
    // colour.
    const Result two = group(stats, 2);
    EXPECT_LE(two.colors.size(), 2u);
    for (int32_t c : two.regionColor)
        EXPECT_GE(c, 0);

    for (double bad : { -1.0, std::nan(""), HUGE_VAL })
    {
        // A fresh copy each time, so exactly one value is bad in each round.
        Statistics broken = stats;
        broken.regions[2].weight = bad;
        const Result r = group(broken, 4);
        EXPECT_EQ(r.error, "Region statistics must be finite with nonnegative weights.") << bad;
        EXPECT_EQ(r.regionColor, (std::vector<int32_t>(4, -1)));
    }
    Statistics brokenMean = stats;
    // The weights are fine here, so this shows that the check covers the colour values as well.
    brokenMean.regions[0].repA = std::nan("");
    EXPECT_EQ(group(brokenMean, 4).error, "Region statistics must be finite with nonnegative weights.");
}

TEST(RegionColorGrouping, SameStatisticsOnOneThreadAndOnAll)
{
    cv::Mat image(300, 301, CV_8UC4);
    cv::randu(image, 0, 256);
    cv::Mat labels(150, 151, CV_32SC1);
    for (int y = 0; y < labels.rows; ++y)
        for (int x = 0; x < labels.cols; ++x)
            labels.at<int32_t>(y, x) = (y / 10) * 16 + x / 10;
    // Rows 0 to 149 give 15 label rows and columns 0 to 150 give 16, the last only one cell wide.
    // The highest label is 14 * 16 + 15 = 239, just inside the count of 240.
    const int count = 15 * 16;
    Statistics single;
    sx::runWithThreadLimit(1, [&] { single = computeStatistics(image, labels, count, {}); });
    const Statistics all = computeStatistics(image, labels, count, {});
    ASSERT_EQ(all.regions.size(), single.regions.size());
    for (size_t r = 0; r < all.regions.size(); ++r)
    {
        // Compared exactly, not within a tolerance. Floating-point sums depend on the order of
        // adding, so the split of the work among threads must not change the result.
        EXPECT_EQ(all.regions[r].weight, single.regions[r].weight) << r;
        EXPECT_EQ(all.regions[r].meanL, single.regions[r].meanL) << r;
        EXPECT_EQ(all.regions[r].repRed, single.regions[r].repRed) << r;
        EXPECT_EQ(all.regions[r].repB, single.regions[r].repB) << r;
    }
    EXPECT_EQ(group(all, 20).regionColor, group(single, 20).regionColor);
}
