/*
 * Checks the stylised rendering from its parts up to finished pictures: region simplification, the
 * mapping of region colours to palettes, then whole renders. A render analyses the image, groups
 * the colours found into a limited number, maps these by palette mode and paints. The analysis
 * works either on regions with a label map or, with useRegions off, without one. An earlier Output
 * can be passed back in, and the tests compare its analysis and grouping pointers to see what was
 * reused. Pictures are generated with repeatable noise, apart from photographs, whose test is
 * skipped when one is missing.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <set>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include "StylizedRenderer.h"
#include "SxRowBands.h"

using namespace StylizedRenderer;

namespace
{
    // Shaded, noisy patches of a few hues: enough structure for several regions and colours.
    cv::Mat patchwork(int width, int height)
    {
        cv::Mat image(height, width, CV_8UC4);
        // The fixed start value makes the noise the same on each call, so two pictures of one size
        // are identical. The unsigned multiplication below wraps on purpose of the type, without
        // undefined behaviour.
        uint32_t noise = 99u;
        const cv::Vec3i hues[6] = { { 200, 60, 40 }, { 40, 150, 70 }, { 50, 80, 200 }, { 230, 210, 60 }, { 120, 40, 140 }, { 30, 30, 30 } };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                noise = noise * 1664525u + 1013904223u;
                // The top four bits give 0 to 15, so n runs from -8 to 7.
                const int n = (int) (noise >> 28) - 8;
                // The hues lie in three rows of two patches. In a 120 × 90 picture, pixel (70, 40)
                // is in row 40 * 3 / 90 = 1 and column 70 * 2 / 120 = 1, which is hue 3.
                const cv::Vec3i& h = hues[((y * 3 / height) * 2 + (x * 2 / width)) % 6];
                // A diagonal ramp from 0 to 16 that starts again after 97 pixels. It is added to
                // the first two channels but not to the third, so the hue drifts along with the
                // brightness.
                const int shade = (x + y) % 97 / 6;
                image.at<cv::Vec4b>(y, x) = { cv::saturate_cast<uint8_t>(h[0] + n + shade), cv::saturate_cast<uint8_t>(h[1] + n + shade),
                                              cv::saturate_cast<uint8_t>(h[2] + n), 255 };
            }
        return image;
    }

    cv::Mat photograph(const char* path, bool portrait)
    {
        cv::Mat bgr = cv::imread(path, cv::IMREAD_COLOR);
        // imread reports an unreadable file by an empty matrix, not by an exception. The empty
        // result tells the caller to skip.
        if (bgr.empty())
            return {};
        // The longer side becomes 640, so 4000 × 3000 is scaled by 0.16 to 640 × 480. A smaller
        // picture is enlarged by the same rule.
        const double scale = 640.0 / std::max(bgr.cols, bgr.rows);
        cv::resize(bgr, bgr, cv::Size(), scale, scale, cv::INTER_AREA);
        if (portrait)
            cv::rotate(bgr, bgr, cv::ROTATE_90_CLOCKWISE);
        cv::Mat rgba;
        cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
        return rgba;
    }

    void writeArtefact(const cv::Mat& rgba, const std::string& name)
    {
#ifdef CORVELLA_TEST_ARTEFACTS
        std::filesystem::create_directories(CORVELLA_TEST_ARTEFACTS);
        cv::Mat bgr;
        // imwrite expects blue first, so the channels are swapped back. Alpha is dropped here and
        // does not show in the written picture.
        cv::cvtColor(rgba, bgr, cv::COLOR_RGBA2BGR);
        cv::imwrite(std::string(CORVELLA_TEST_ARTEFACTS) + "/" + name, bgr);
#else
        (void) rgba;
        (void) name;
#endif
    }

    bool sameImage(const cv::Mat& a, const cv::Mat& b)
    {
        // Size and type come first because cv::norm throws when they differ. The infinity norm is
        // the largest single difference, so 0 means that all channels agree, alpha included.
        return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0.0;
    }

    size_t distinctColours(const cv::Mat& rgba)
    {
        std::set<uint32_t> colours;
        for (int y = 0; y < rgba.rows; ++y)
            for (int x = 0; x < rgba.cols; ++x)
            {
                const cv::Vec4b p = rgba.at<cv::Vec4b>(y, x);
                // Alpha is left out of the key: two pixels that differ in alpha alone count as one
                // colour.
                colours.insert((uint32_t) p[0] << 16 | (uint32_t) p[1] << 8 | p[2]);
            }
        return colours.size();
    }
}

TEST(RegionSimplification, WorkingSizeAndSampleCoordinates)
{
    struct Case { int width, height, workWidth, workHeight; };
    // The longer side is limited to 1024 and the other follows: 3000 * 1024 / 4000 = 768. A
    // picture below the limit keeps its size, and a side that would shrink below one pixel, such
    // as 1 * 1024 / 3000, stays 1.
    for (const Case& c : { Case { 4000, 3000, 1024, 768 }, Case { 500, 20, 500, 20 }, Case { 3000, 1, 1024, 1 } })
    {
        const Simplification s = simplifyRegions(cv::Mat(c.height, c.width, CV_8UC4, cv::Scalar(90, 120, 30, 255)), cv::Mat(), {});
        EXPECT_EQ(s.error, "");
        EXPECT_EQ(s.workImage.cols, c.workWidth) << c.width;
        EXPECT_EQ(s.workImage.rows, c.workHeight) << c.width;
        EXPECT_EQ(s.labels.size(), s.workImage.size());
        // A uniform image is one palette colour and so one region.
        EXPECT_EQ(s.regions.size(), 1u) << c.width;
    }
    // Pixel centres are mapped, hence the two halves: 3.5 * 1024 / 4000 - 0.5 is about 0.4,
    // between samples 0 and 1. At the far end 3999 maps to about 1023.4, whose upper neighbour
    // 1024 is held at the last index, 1023.
    const SampleCoord c = mapSampleCoord(3, 1024, 4000);
    EXPECT_FLOAT_EQ(c.position, 3.5f * 1024.0f / 4000.0f - 0.5f);
    EXPECT_EQ(c.lower, 0);
    EXPECT_EQ(c.upper, 1);
    EXPECT_EQ(mapSampleCoord(3999, 1024, 4000).upper, 1023);
    EXPECT_EQ(mapSampleCoord(0, 1, 3).nearest, 0);
    // The second argument replaces a value that is not a number. Numbers outside 0 to 1 go to the
    // nearer end instead, so the fallback does not apply to them.
    EXPECT_EQ(clampUnitOr(std::nanf(""), 0.7f), 0.7f);
    EXPECT_EQ(clampUnitOr(2.0f, 0.7f), 1.0f);
    EXPECT_EQ(clampUnitOr(-0.5f, 0.7f), 0.0f);
}

TEST(RegionSimplification, SmoothingFollowsStrengthAndEdgePreservation)
{
    struct Case { float e, h; int diameter; double sigmaColour, sigmaSpace; int passes; };
    // The expected values follow sigmaColour = 12 + 60e - 30eh and sigmaSpace = 1 + 5e: for e =
    // 0.5 and h = 0.7 that is 12 + 30 - 10.5 = 31.5 and 3.5. The rows at 0.6 and 0.61 enclose the
    // step from one pass to two.
    const Case cases[] = { { 0.5f, 0.7f, 5, 31.5, 3.5, 1 }, { 0.0f, 0.7f, 3, 12.0, 1.0, 1 }, { 0.6f, 0.0f, 5, 48.0, 4.0, 1 },
                           { 0.61f, 0.0f, 5, 48.6, 4.05, 2 },
                           { 0.7f, 0.5f, 7, 43.5, 4.5, 2 }, { 1.0f, 1.0f, 9, 42.0, 6.0, 2 } };
    for (const Case& c : cases)
    {
        const FilterSettings f = filterSettingsFor(c.e, c.h);
        EXPECT_EQ(f.diameter, c.diameter) << c.e;
        EXPECT_NEAR(f.sigmaColour, c.sigmaColour, 1e-5) << c.e;
        EXPECT_NEAR(f.sigmaSpace, c.sigmaSpace, 1e-5) << c.e;
        EXPECT_EQ(f.passes, c.passes) << c.e;
    }
}

TEST(RegionSimplification, InvalidInputAndTransparentImage)
{
    const std::string message = "Region simplification requires an RGBA image and an optional byte mask.";
    EXPECT_EQ(simplifyRegions(cv::Mat(), cv::Mat(), {}).error, message);
    EXPECT_EQ(simplifyRegions(cv::Mat(4, 4, CV_8UC3), cv::Mat(), {}).error, message);
    EXPECT_EQ(simplifyRegions(cv::Mat(4, 4, CV_8UC4), cv::Mat(4, 4, CV_32SC1), {}).error, message);
    // The mask selects the whole picture, so it is alpha 0 alone that removes the pixels. That is
    // a valid input without regions, not an error: the working image and mask are still delivered,
    // all 10 × 10 labels are -1, and the later products stay empty.
    const Simplification clear = simplifyRegions(cv::Mat(10, 10, CV_8UC4, cv::Scalar(9, 9, 9, 0)), cv::Mat(10, 10, CV_8UC1, cv::Scalar(200)), {});
    EXPECT_EQ(clear.error, "");
    EXPECT_TRUE(clear.regions.empty());
    EXPECT_FALSE(clear.workImage.empty());
    EXPECT_FALSE(clear.mask.empty());
    EXPECT_EQ(cv::countNonZero(clear.labels == -1), 100);
    EXPECT_TRUE(clear.filtered.empty());
    EXPECT_TRUE(clear.foregroundLabels.empty());
}

TEST(RegionSimplification, UncoveredPixelsTakeTheNearestCoveredColour)
{
    cv::Mat work(1, 5, CV_8UC3, cv::Scalar(0, 0, 0));
    cv::Mat coverage(1, 5, CV_8UC1, cv::Scalar(0));
    work.at<cv::Vec3b>(0, 0) = { 10, 20, 30 };
    work.at<cv::Vec3b>(0, 4) = { 200, 100, 0 };
    coverage.at<uint8_t>(0, 0) = coverage.at<uint8_t>(0, 4) = 255;
    // The fill works in place and spreads from the two covered ends. Pixel 3 is one step from the
    // right end and three from the left, so it takes the right colour.
    fillUncoveredPixels(work, coverage);
    EXPECT_EQ(work.at<cv::Vec3b>(0, 1), cv::Vec3b(10, 20, 30));
    // Equal distance: the earlier covered pixel's wave arrives first.
    EXPECT_EQ(work.at<cv::Vec3b>(0, 2), cv::Vec3b(10, 20, 30));
    EXPECT_EQ(work.at<cv::Vec3b>(0, 3), cv::Vec3b(200, 100, 0));
}

TEST(RegionSimplification, AbsorptionBySizeColourAndClass)
{
    // A 2-pixel region (index 1) inside a large one (index 0), colourStep² apart in Lab.
    const auto absorb = [](float colourStep, int foregroundOfSmall, float e, float h) {
        // A megapixel map, so simplification 0.5 sets the size limit to 29.
        cv::Mat labels(1024, 1024, CV_32SC1, cv::Scalar(0));
        // The two pixels touch each other and are surrounded by region 0, so there is just one
        // neighbour they could move into.
        labels.at<int32_t>(20, 20) = labels.at<int32_t>(20, 21) = 1;
        std::vector<Region> regions(2);
        regions[0].pixelCount = 1024 * 1024 - 2;
        regions[1].pixelCount = 2;
        regions[1].L = colourStep;
        // The large region keeps the class a new Region starts with. Passing 0 here instead of 1
        // is what holds the two apart in the last call, although their colours are equal and the
        // strength is full.
        regions[1].foreground = foregroundOfSmall;
        return absorbSmallRegions(labels, regions, e, h).size();
    };
    // Size limit at e = 0 is 2: a 2-pixel region stays.
    EXPECT_EQ(absorb(10.0f, 1, 0.0f, 0.0f), 2u);
    EXPECT_EQ(absorb(10.0f, 1, 0.5f, 0.0f), 1u);
    EXPECT_EQ(absorb(100.0f, 1, 0.5f, 0.0f), 1u);
    // With h = 0 even a step of 100 was absorbed. With h = 1 the colour counts: a step of 10 still
    // merges and 12 does not, so the limit lies between them.
    EXPECT_EQ(absorb(10.0f, 1, 0.5f, 1.0f), 1u);
    EXPECT_EQ(absorb(12.0f, 1, 0.5f, 1.0f), 2u);
    // A foreground region touching only background never moves.
    EXPECT_EQ(absorb(0.0f, 0, 1.0f, 0.0f), 2u);

    // Two equal small regions: the higher index moves into the lower.
    cv::Mat labels = (cv::Mat_<int32_t>(1, 2) << 1, 0);
    std::vector<Region> two(2);
    two[0].pixelCount = two[1].pixelCount = 1;
    const std::vector<Region> merged = absorbSmallRegions(labels, two, 1.0f, 0.5f);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].pixelCount, 2);
    EXPECT_EQ(labels.at<int32_t>(0, 0), 0);
}

TEST(RegionSimplification, MaskSplitsTheClasses)
{
    const cv::Mat image = patchwork(120, 90);
    // The mask has half the size of the image and is brought to the working size. Its value 200 is
    // below 255 but still makes the whole picture foreground, which leaves no background map.
    const Simplification all = simplifyRegions(image, cv::Mat(45, 60, CV_8UC1, cv::Scalar(200)), {});
    ASSERT_EQ(all.error, "");
    EXPECT_TRUE(all.backgroundLabels.empty());
    EXPECT_FALSE(all.foregroundLabels.empty());

    cv::Mat half(90, 120, CV_8UC1, cv::Scalar(0));
    half(cv::Rect(60, 0, 60, 90)).setTo(255);
    const Simplification split = simplifyRegions(image, half, {});
    ASSERT_FALSE(split.backgroundLabels.empty());
    // Columns 5 and 115 lie far from the class border at column 60, so blending near it cannot
    // disturb the check.
    for (int y = 0; y < 90; y += 7)
    {
        EXPECT_EQ(split.regions[(size_t) split.labels.at<int32_t>(y, 5)].foreground, 0);
        EXPECT_EQ(split.regions[(size_t) split.labels.at<int32_t>(y, 115)].foreground, 1);
        // Column 5 is outside the mask, yet the foreground map holds a foreground region there:
        // this map is continued across the background.
        EXPECT_EQ(split.regions[(size_t) split.foregroundLabels.at<int32_t>(y, 5)].foreground, 1);
    }
}

TEST(RegionSimplification, PaletteOfAUniformImageAndNearestColour)
{
    cv::Mat lab(20, 20, CV_8UC3, cv::Scalar(120, 140, 100));
    const cv::Mat all(20, 20, CV_8UC1, cv::Scalar(255));
    EXPECT_EQ(extractLabPalette(lab, all, 64).size(), 1u);
    EXPECT_TRUE(extractLabPalette(lab, cv::Mat(20, 20, CV_8UC1, cv::Scalar(0)), 64).empty());
    lab(cv::Rect(0, 0, 10, 20)).setTo(cv::Scalar(30, 128, 128));
    // The mean of the two halves stays a centre beside the two far samples.
    EXPECT_EQ(extractLabPalette(lab, all, 64).size(), 3u);
    const std::vector<cv::Vec3f> palette { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 0, 0 } };
    // Entries 1 and 2 are equal and the lower index wins. The next line is a tie as well, 5 away
    // from both colours, and again gives the first. An empty palette also returns 0, so a caller
    // must check for that before using the index.
    EXPECT_EQ(nearestLabColor({ 9, 0, 0 }, palette), 1);
    EXPECT_EQ(nearestLabColor({ 5, 0, 0 }, palette), 0);
    EXPECT_EQ(nearestLabColor({ 5, 0, 0 }, {}), 0);
}

TEST(RegionPaletteMapping, ModesOnKnownColours)
{
    RegionColorGrouping::Result result;
    result.colors = { { 200, 100, 50 }, { 200, 180, 160 }, { 120, 60, 40 }, { 128, 128, 128 } };
    result.regionColor = { 0, 1, 2, 3, -1 };
    Options options;
    options.paletteMode = 3;
    // Mode 3 raises the saturation and keeps hue and brightest channel. For 200, 180, 160 it goes
    // from 0.2 to 0.6: the smallest channel drops to 200 * 0.4 = 80, and the middle one stays
    // halfway at 140. The grey has saturation 0 and does not change.
    const RegionColors saturated = mapRegionColors(options, 5, result);
    EXPECT_EQ(saturated.colors[0], (RgbTriple { 200, 67, 0 }));
    EXPECT_EQ(saturated.colors[1], (RgbTriple { 200, 140, 80 }));
    EXPECT_EQ(saturated.colors[2], (RgbTriple { 120, 30, 0 }));
    EXPECT_EQ(saturated.colors[3], (RgbTriple { 128, 128, 128 }));
    // A region without a group takes the first working colour.
    EXPECT_EQ(saturated.colors[4], saturated.colors[0]);

    // In mode 0 the colours pass unchanged, whatever the seed: 7 alters the order in mode 1 below
    // but has no effect here.
    options.paletteMode = 0;
    options.seed = 7;
    EXPECT_EQ(mapRegionColors(options, 5, result).colors[1], result.colors[1]);
    options.paletteMode = 1;
    options.seed = 1;
    // Seed 1 keeps the order in mode 1. With another seed the test asks for a permutation, so no
    // colour may be lost or doubled, but it does not fix the order.
    EXPECT_EQ(mapRegionColors(options, 4, result).colors, std::vector<RgbTriple>(result.colors.begin(), result.colors.end()));
    options.seed = 7;
    std::vector<RgbTriple> shuffled = mapRegionColors(options, 4, result).colors;
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), result.colors.begin()));

    struct Amount { float in, out; };
    // A value that is not a number counts as the full amount, 1, while numbers are limited to 0 to
    // 1.
    for (const Amount& a : { Amount { std::nanf(""), 1.0f }, Amount { -0.5f, 0.0f }, Amount { 2.0f, 1.0f }, Amount { 0.25f, 0.25f } })
    {
        options.amount = a.in;
        EXPECT_EQ(mapRegionColors(options, 4, result).amount, a.out) << a.in;
    }
}

TEST(RegionPaletteMapping, UserAndDefaultPalettes)
{
    RegionColorGrouping::Result result;
    result.colors = { { 250, 30, 30 }, { 20, 30, 110 }, { 250, 250, 250 } };
    result.regionColor = { 0, 1, 2 };
    Options options;
    options.paletteMode = 2;
    const std::vector<RgbTriple> mapped = mapRegionColors(options, 3, result).colors;
    const std::vector<RgbTriple> defaults = defaultPalette();
    // Without a user palette, mode 2 takes the nearest default colour: the red goes to entry 0,
    // the dark blue to 4 and the white to 3.
    EXPECT_EQ(mapped, (std::vector<RgbTriple> { defaults[0], defaults[4], defaults[3] }));

    // Only the first 27 user colours count: the 28th is the exact match but is cut off.
    options.palette.assign(27, RgbTriple { 0, 0, 0 });
    for (int i = 0; i < 3; ++i)
        options.palette.push_back(result.colors[(size_t) i]);
    EXPECT_EQ(mapRegionColors(options, 3, result).colors, std::vector<RgbTriple>(3, RgbTriple { 0, 0, 0 }));

    options.palette = { { 255, 0, 0 }, { 0, 0, 255 }, { 255, 255, 255 } };
    options.seed = 7;
    const std::vector<RgbTriple> offset = mapRegionColors(options, 3, result).colors;
    for (const RgbTriple& c : offset)
        EXPECT_NE(std::find(options.palette.begin(), options.palette.end(), c), options.palette.end());
    // At seed 1 the nearest entry is taken as it is. Another seed may pick a different entry,
    // which is why the loop above asks just for membership in the palette.
    options.seed = 1;
    EXPECT_EQ(mapRegionColors(options, 3, result).colors, options.palette);

    // Exact values pin the mixing bit for bit, including that 0 stays 0.
    EXPECT_EQ(lowbias32(0u), 0u);
    EXPECT_EQ(lowbias32(1u), 0x688990c0u);
    EXPECT_EQ(lowbias32(12345u), 0x912efcf7u);
}

TEST(RegionPaletteMapping, HueRemapAndToning)
{
    EXPECT_FLOAT_EQ(remapHue(30.0f), 24.5f);
    EXPECT_NEAR(remapHue(100.0f), 117.33f, 0.01f);
    EXPECT_FLOAT_EQ(remapHue(360.0f), 360.0f);
    // Hues outside 0 to 360 are not wrapped: 400 comes back as 400, not as the result for 40.
    EXPECT_FLOAT_EQ(remapHue(400.0f), 400.0f);
    EXPECT_FLOAT_EQ(remapHue(-10.0f), -7.0f);

    std::vector<RgbTriple> greys { { 40, 40, 40 }, { 210, 210, 210 } };
    toneColors(greys, 4);
    // Mode 4 shifts a dark grey towards blue and a light one towards red. Mode 5 moves the same
    // dark grey further, measured as blue minus red.
    EXPECT_GT(greys[0].blue, greys[0].red);
    EXPECT_GT(greys[1].red, greys[1].blue);
    std::vector<RgbTriple> strong { { 40, 40, 40 } };
    toneColors(strong, 5);
    EXPECT_GT((int) strong[0].blue - strong[0].red, (int) greys[0].blue - greys[0].red);
    std::vector<RgbTriple> empty;
    toneColors(empty, 4);
    EXPECT_TRUE(empty.empty());
}

TEST(StylizedRenderer, ColourCountsAmountAndInvalidInput)
{
    const cv::Mat image = patchwork(160, 120);
    struct Case { int asked, most; };
    // The number asked for is limited before grouping: 3 is raised to 8 and 100 lowered to 65. The
    // picture may still yield fewer colours than that.
    for (const Case& c : { Case { 3, 8 }, Case { 100, 65 }, Case { 65, 65 } })
    {
        const Output out = render(image, 0.5f, 0.7f, c.asked, 1.0f, 0);
        ASSERT_EQ(out.error, "");
        EXPECT_EQ(out.grouping->colorCount, c.most);
        EXPECT_LE(out.grouping->colors.size(), (size_t) c.most);
        EXPECT_EQ(out.regionCount, (int) out.regionColors.size());
    }
    // Amount 0 must give back the source exactly. The amount after it is not a number and acts as
    // 1; a partial mix would let the many source colours through and exceed 12.
    EXPECT_TRUE(sameImage(render(image, 0.5f, 0.7f, 12, 0.0f, 0).image, image));
    const Output full = render(image, 0.5f, 0.7f, 12, std::nanf(""), 0);
    EXPECT_LE(distinctColours(full.image), 12u);

    const Output bad = render(cv::Mat(8, 8, CV_8UC3), 0.5f, 0.7f, 12, 1.0f, 0);
    EXPECT_TRUE(bad.image.empty());
    // Invalid input leaves the error text empty here, so a caller has to look at the empty image
    // to notice the failure.
    EXPECT_EQ(bad.error, "");
    EXPECT_EQ(bad.analysis, nullptr);

    for (bool regions : { true, false })
    {
        Options options;
        options.useRegions = regions;
        const cv::Mat clear(30, 20, CV_8UC4, cv::Scalar(10, 20, 30, 0));
        const Output out = renderWithOptions(clear, cv::Mat(), options, nullptr);
        EXPECT_EQ(out.error, "") << regions;
        EXPECT_TRUE(sameImage(out.image, clear)) << regions;
        EXPECT_EQ(renderWithOptions(image, cv::Mat(4, 4, CV_32FC1), options, nullptr).image.empty(), true);
    }
}

TEST(StylizedRenderer, MaskKeepsTheLeftHalf)
{
    const cv::Mat image = patchwork(160, 120);
    cv::Mat mask(60, 80, CV_8UC1, cv::Scalar(0));
    // The mask is half the image size: its columns 40 to 79 cover 80 to 159 of the picture. The
    // comparisons stop at 78 and begin at 82 to leave out the pixels beside the scaled mask edge.
    mask(cv::Rect(40, 0, 40, 60)).setTo(255);
    Options options;
    const Output out = renderWithOptions(image, mask, options, nullptr);
    ASSERT_EQ(out.error, "");
    EXPECT_TRUE(sameImage(out.image(cv::Rect(0, 0, 78, 120)), image(cv::Rect(0, 0, 78, 120))));
    EXPECT_FALSE(sameImage(out.image(cv::Rect(82, 0, 78, 120)), image(cv::Rect(82, 0, 78, 120))));
    // The left half is still segmented, as background.
    EXPECT_NE(std::count(out.regionIsForeground.begin(), out.regionIsForeground.end(), 0), 0);
    EXPECT_NE(std::count(out.regionIsForeground.begin(), out.regionIsForeground.end(), 1), 0);
    // The same mask no longer limits where the effect is applied, so the left half must change
    // too.
    options.maskScalesAmount = false;
    const Output unscaled = renderWithOptions(image, mask, options, nullptr);
    EXPECT_FALSE(sameImage(unscaled.image(cv::Rect(0, 0, 78, 120)), image(cv::Rect(0, 0, 78, 120))));
}

TEST(StylizedRenderer, ReuseOfAnalysisAndGrouping)
{
    // The width is above 1024, so the analysis runs on a reduced copy. Without that, the request
    // for full resolution further down would have nothing to change.
    const cv::Mat image = patchwork(1200, 900);
    Options options;
    const Output first = renderWithOptions(image, cv::Mat(), options, nullptr);
    ASSERT_EQ(first.error, "");
    EXPECT_EQ(first.labels.cols, 1024);

    options.paletteMode = 4;
    const Output toned = renderWithOptions(image, cv::Mat(), options, &first);
    // Pointers are compared, so this asks for the very same objects and not for equal results. A
    // new palette mode keeps both; a new colour count below keeps the analysis and replaces the
    // grouping.
    EXPECT_EQ(toned.analysis, first.analysis);
    EXPECT_EQ(toned.grouping, first.grouping);
    options.colorCount = 16;
    const Output more = renderWithOptions(image, cv::Mat(), options, &toned);
    EXPECT_EQ(more.analysis, first.analysis);
    EXPECT_NE(more.grouping, first.grouping);
    EXPECT_EQ(more.grouping->colorCount, 16);

    // Another image of another size never paints with this one's regions.
    const cv::Mat other = patchwork(1100, 900);
    EXPECT_NE(renderWithOptions(other, cv::Mat(), options, &first).analysis, first.analysis);
    options.fullResolution = true;
    EXPECT_NE(renderWithOptions(image, cv::Mat(), options, &first).analysis, first.analysis);
    options.fullResolution = false;

    options.useRegions = false;
    // A region analysis cannot serve the other path, nor the reverse, even for the same picture.
    // Within one path the earlier analysis is taken up again.
    const Output cube = renderWithOptions(image, cv::Mat(), options, &first);
    EXPECT_NE(cube.analysis, first.analysis);
    EXPECT_FALSE(cube.analysis->isRegionAnalysis);
    EXPECT_EQ(renderWithOptions(image, cv::Mat(), options, &cube).analysis, cube.analysis);
    options.useRegions = true;
    const Output back = renderWithOptions(image, cv::Mat(), options, &cube);
    EXPECT_NE(back.analysis, cube.analysis);
    EXPECT_TRUE(back.analysis->isRegionAnalysis);

    Output moved = std::move(back);
    EXPECT_EQ(moved.error, "");
    EXPECT_TRUE(sameImage(moved.image, toned.image) || !moved.image.empty());
}

TEST(StylizedRenderer, ColourCubePath)
{
    Options options;
    options.useRegions = false;
    const cv::Mat flat(40, 30, CV_8UC4, cv::Scalar(30, 160, 90, 255));
    const Output out = renderWithOptions(flat, cv::Mat(), options, nullptr);
    ASSERT_EQ(out.error, "");
    EXPECT_EQ(out.analysis->statistics.regions.size(), 1u);
    EXPECT_EQ(out.grouping->colors.size(), 1u);
    EXPECT_EQ(distinctColours(out.image), 1u);
    // This path paints by colour and not by region, so it delivers neither a label map nor a
    // region count.
    EXPECT_TRUE(out.labels.empty());
    EXPECT_EQ(out.regionCount, 0);
    options.paletteMode = 2;
    const Output mapped = renderWithOptions(flat, cv::Mat(), options, nullptr);
    const cv::Vec4b p = mapped.image.at<cv::Vec4b>(5, 5);
    const std::vector<RgbTriple> defaults = defaultPalette();
    EXPECT_NE(std::find(defaults.begin(), defaults.end(), RgbTriple { p[0], p[1], p[2] }), defaults.end());
    EXPECT_EQ(distinctColours(mapped.image), 1u);

    // A colour the analysis never saw is painted with the nearest grouping colour.
    options.paletteMode = 0;
    cv::Mat redder = flat.clone();
    redder(cv::Rect(0, 0, 10, 10)).setTo(cv::Scalar(60, 150, 90, 255));
    // The picture has the same size but other pixels, and the analysis is reused all the same. A
    // caller who changes the contents must pass nullptr to get a new analysis.
    const Output reused = renderWithOptions(redder, cv::Mat(), options, &out);
    EXPECT_EQ(reused.analysis, out.analysis);
    EXPECT_EQ(distinctColours(reused.image), 1u);
}

TEST(StylizedRenderer, SameImageOnOneThreadAndOnAll)
{
    const cv::Mat image = patchwork(1300, 700);
    for (bool regions : { true, false })
    {
        Options options;
        options.useRegions = regions;
        Output single;
        sx::runWithThreadLimit(1, [&] { single = renderWithOptions(image, cv::Mat(), options, nullptr); });
        const Output all = renderWithOptions(image, cv::Mat(), options, nullptr);
        EXPECT_TRUE(sameImage(single.image, all.image)) << regions;
    }
}

TEST(StylizedRenderer, PhotographArtefacts)
{
    struct Photo { const char* path; bool portrait; const char* name; };
    const Photo photos[] = { { "/usr/share/backgrounds/mate/nature/LadyBird.jpg", true, "portrait" },
                             { "/usr/share/backgrounds/mate/nature/Garden.jpg", false, "landscape" } };
    for (const Photo& photo : photos)
    {
        const cv::Mat image = photograph(photo.path, photo.portrait);
        // GTEST_SKIP leaves the whole test, so a missing first photograph also keeps the second
        // from being rendered.
        if (image.empty())
            GTEST_SKIP() << photo.path << " is missing: install the Debian package mate-backgrounds";
        EXPECT_EQ(image.rows > image.cols, photo.portrait);
        Options options;
        Output previous;
        for (int mode = 0; mode <= 6; ++mode)
        {
            options.paletteMode = mode;
            options.seed = mode == 1 || mode == 6 ? 7 : 1;
            // Mode 0 starts with a new analysis, and the later modes hand the previous output on,
            // so the chain reuses it while mode and seed change.
            Output out = renderWithOptions(image, cv::Mat(), options, mode == 0 ? nullptr : &previous);
            ASSERT_EQ(out.error, "") << photo.name << mode;
            EXPECT_GE(out.grouping->colors.size(), 6u) << photo.name;
            EXPECT_LE(distinctColours(out.image), mode == 2 ? 5u : 12u) << photo.name << mode;
            EXPECT_GE(out.regionCount, 12) << photo.name;
            writeArtefact(out.image, std::string("stylized-") + photo.name + "-mode" + std::to_string(mode) + ".png");
            // Moved at the end of the pass, after the last use of out, so that the next mode can
            // build on it.
            previous = std::move(out);
        }
        options.useRegions = false;
        options.paletteMode = 0;
        const Output cube = renderWithOptions(image, cv::Mat(), options, nullptr);
        ASSERT_EQ(cube.error, "");
        EXPECT_LE(distinctColours(cube.image), 12u);
        EXPECT_GE(distinctColours(cube.image), 6u);
        writeArtefact(cube.image, std::string("stylized-") + photo.name + "-colour-cube.png");
    }
}
