/*
 * Runs the automatic masks, the trimap threshold, the OpenCV conversions, brush stamping, outline
 * tracing and the random selection on small synthetic pictures whose right answer is known
 * beforehand. Outputs are often filled with a marker such as 7 or 9 first, so that an untouched
 * pixel can be told from a written one. Traced outlines are judged by filling them again and
 * counting the pixels that differ from the mask, with an allowance along the borders. The random
 * selection draws from a shared generator, so its test seeds it, makes the same draws itself and
 * seeds it again before the call.
 */
#include <gtest/gtest.h>
#include "MaskTestSupport.h"
#include "SelectMaskParams.h"
#include "SxAutoMaskSelection.h"
#include "SxBrush.h"
#include "SxMaskMatrices.h"
#include "SxRowBands.h"
#include "SxSystemRandom.h"
#include <opencv2/imgproc.hpp>

using namespace masktest;

namespace
{
    // Left half busy noise, right half one flat colour: the focus mask's two sides.
    SxHeldImage<SxImageRgbaBytes> sharpLeftFlatRight(int width, int height)
    {
        SxHeldImage<SxImageRgbaBytes> image = uniformPicture(width, height, packed::make(255, 120, 120, 120));
        // A fixed start value gives the same noise on every run, so the exact counts in the focus
        // test can hold.
        uint32_t noise = 7u;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width / 2; ++x)
            {
                // The 32-bit product wraps, which is well defined for unsigned values. The top
                // byte is used because the low bits of such a generator repeat after short
                // periods.
                noise = noise * 1664525u + 1013904223u;
                const uint8_t v = (uint8_t) (noise >> 24);
                image->setPixel(packed::make(255, v, v, v), x, y);
            }
        return image;
    }

    // Counts over all rows but only columns x0 to x1 - 1, so (0, 50) on a mask 60 high can give at
    // most 3000. Each comparison adds 0 or 1.
    int countAtLeast(const SxImageAlphaByte& mask, int x0, int x1, uint8_t value)
    {
        int n = 0;
        for (int y = 0; y < mask.height; ++y)
            for (int x = x0; x < x1; ++x)
                n += mask.getLinePointer(y)[x] >= value;
        return n;
    }
}

TEST(AutomaticMasks, UniformPhotographGivesEmptyMasks)
{
    const auto image = uniformPicture(64, 48, packed::make(255, 90, 140, 200));
    for (const auto mask : { &cannyEdgeMask, &focusMask })
    {
        SxImageAlphaByte out(64, 48);
        fillMask(out, 7); // shows that the result was written
        mask(image.get(), &out);
        EXPECT_EQ(countValue(out, 0), 64 * 48);
    }
}

TEST(AutomaticMasks, MissingImagesAndOtherSizesLeaveTheOutput)
{
    const auto image = subjectPicture(64, 48, 32, 24, 15, 12);
    SxImageRgbaBytes empty;
    for (const auto mask : { &cannyEdgeMask, &focusMask })
    {
        // One output is a column too narrow, the other fits. The fitting one is paired with a null
        // and an empty source, so only the source can be the reason it stays at 7.
        SxImageAlphaByte wrong(63, 48), right(64, 48);
        fillMask(wrong, 7);
        fillMask(right, 7);
        mask(image.get(), &wrong);
        mask(nullptr, &right);
        mask(&empty, &right);
        // Nothing can be compared here; the call just has to return without writing through the
        // null pointer.
        mask(image.get(), nullptr);
        EXPECT_EQ(countValue(wrong, 7), 63 * 48);
        EXPECT_EQ(countValue(right, 7), 64 * 48);
    }
}

TEST(AutomaticMasks, EdgesFollowTheSubjectsOutline)
{
    const auto image = uniformPicture(80, 60, packed::make(255, 20, 20, 20));
    // The bright square covers columns 30 to 49 and rows 20 to 39. Point (40, 20) is thus on its
    // top row, and (40, 30) is at least 9 pixels from every side, out of reach of the widened
    // edge.
    for (int y = 20; y < 40; ++y)
        for (int x = 30; x < 50; ++x)
            image->setPixel(packed::make(255, 240, 240, 240), x, y);
    SxImageAlphaByte out(80, 60);
    cannyEdgeMask(image.get(), &out);
    EXPECT_EQ(out.getLinePointer(20)[40], 255); // on the edge
    EXPECT_EQ(out.getLinePointer(30)[40], 0);   // inside, beyond the dilation
    EXPECT_EQ(out.getLinePointer(5)[5], 0);     // far outside
    // The two counts have to add up to all 4800 pixels, which rules out any grey value between.
    EXPECT_EQ(countValue(out, 0) + countValue(out, 255), 80 * 60);
}

TEST(AutomaticMasks, FocusCoversTheSharpSide)
{
    const auto image = sharpLeftFlatRight(120, 60);
    SxImageAlphaByte out(120, 60);
    focusMask(image.get(), &out);
    // The noise ends at column 59. Columns 50 to 79 are left unchecked, since the sharpness
    // measure spreads over the border; up to 49 all has to be 255, from 80 on all 0.
    EXPECT_EQ(countAtLeast(out, 0, 50, 255), 50 * 60);
    EXPECT_EQ(countAtLeast(out, 80, 120, 1), 0);
}

TEST(AutomaticMasks, SaliencyReportsFailureAndModelPathNeedsAFile)
{
    const auto image = subjectPicture(32, 32, 16, 16, 8, 8);
    SxImageAlphaByte out(32, 32);
    fillMask(out, 3);
    // A failure is told by the return value alone, and the output keeps its 3s, so a caller can go
    // on using the old mask.
    EXPECT_FALSE(saliencyMask(image.get(), &out, "u2netp"));
    EXPECT_EQ(countValue(out, 3), 32 * 32);

    EXPECT_TRUE(saliencyModelPath("no-such-model-here").isEmpty());
    // The lookup adds ".onnx" to the name and searches beside the running program. Plain text is
    // enough as content because only the path is asked for, and the file is removed so that later
    // runs do not find it.
    const juce::File beside = juce::File::getSpecialLocation(juce::File::currentExecutableFile).getSiblingFile("masks-test-model.onnx");
    ASSERT_TRUE(beside.replaceWithText("stand-in"));
    EXPECT_EQ(saliencyModelPath("masks-test-model"), beside.getFullPathName());
    beside.deleteFile();
}

TEST(TrimapThreshold, MapsHighLowAndBetween)
{
    // With limits 170 and 40, both limits are inclusive: 170 gives 255 and 40 gives 128, while 169
    // and 41 fall between and give 0. The order of the outputs does not follow the inputs: the
    // lowest values get 128, not 0.
    const uint8_t in[] = { 200, 100, 30, 170, 40, 41, 169, 0, 255 };
    const uint8_t expected[] = { 255, 0, 128, 255, 128, 0, 0, 128, 255 };
    SxImageAlphaByte source(9, 1), out(9, 1);
    std::copy(std::begin(in), std::end(in), source.data);
    trimapThreshold(source, out, 170, 40);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(out.data[i], expected[i]) << "source " << (int) in[i];

    // An output one pixel shorter than the source is left as it was.
    SxImageAlphaByte other(8, 1);
    fillMask(other, 9);
    trimapThreshold(source, other, 170, 40);
    EXPECT_EQ(countValue(other, 9), 8);
}

TEST(MaskMatrices, ConversionsKeepChannelsAndLabels)
{
    const auto image = subjectPicture(37, 23, 18, 11, 9, 6);
    const cv::Mat bgr = imageToMat(*image);
    const PackedColor p = image->getPixel(20, 10);
    // OpenCV takes the row first, so at(10, 20) is the pixel x = 20, y = 10, and its channels run
    // blue, green, red.
    const cv::Vec3b v = bgr.at<cv::Vec3b>(10, 20);
    EXPECT_EQ(v[0], packed::blue(p));
    EXPECT_EQ(v[2], packed::red(p));
    const auto back = matToImage(bgr);
    // The comparison includes alpha, which the three-channel matrix does not carry, so matToImage
    // has to supply it.
    EXPECT_EQ(back->getPixel(20, 10), p);

    // marks: 255 sure foreground, 128 sure background; fill decides the unmarked ones.
    SxImageAlphaByte marks(4, 1), fill(4, 1);
    // The first two pairs contradict each other on purpose: a mark wins over the fill. The other
    // two are unmarked (7) and show the fill's limit, with 128 probable foreground and 127
    // probable background.
    const uint8_t m[] = { 255, 128, 7, 7 }, f[] = { 0, 255, 128, 127 };
    std::copy(std::begin(m), std::end(m), marks.data);
    std::copy(std::begin(f), std::end(f), fill.data);
    const cv::Mat labels = marksAndFillToGrabCutLabels(marks, &fill);
    const int expected[] = { cv::GC_FGD, cv::GC_BGD, cv::GC_PR_FGD, cv::GC_PR_BGD };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(labels.at<uint8_t>(0, i), expected[i]) << i;
    // Without a fill, an unmarked pixel counts as probable background.
    EXPECT_EQ(marksToGrabCutLabels(marks).at<uint8_t>(0, 2), cv::GC_PR_BGD);

    const auto mask = grabCutLabelsToMask(labels);
    const auto trimap = grabCutLabelsToTrimap(labels);
    // The mask joins sure and probable foreground into 255. The trimap keeps only the sure labels
    // and turns both probable ones into 0, so it can serve as marks again.
    const uint8_t maskExpected[] = { 255, 0, 255, 0 }, trimapExpected[] = { 255, 128, 0, 0 };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(mask->data[i], maskExpected[i]) << i;
        EXPECT_EQ(trimap->data[i], trimapExpected[i]) << i;
    }

    SxImageAlphaByte round(4, 1);
    EXPECT_TRUE(matToMask(maskToMat(fill), round));
    EXPECT_TRUE(sameBytes(round, fill));
    SxImageAlphaByte wrongSize(3, 1);
    EXPECT_FALSE(matToMask(maskToMat(fill), wrongSize));
}

TEST(MaskMatrices, BandSplitEqualsOneThread)
{
    const auto image = subjectPicture(300, 700, 150, 350, 100, 200);
    cv::Mat oneThread;
    sx::runWithThreadLimit(1, [&] { oneThread = imageToMat(*image); });
    const cv::Mat split = imageToMat(*image);
    // The infinity norm is the largest single difference, so 0 means that every byte is equal.
    EXPECT_EQ(cv::norm(oneThread, split, cv::NORM_INF), 0.0);
}

TEST(StampBrushValue, SetsPixelsUnderTheTipOnlyAndClipsAtTheEdge)
{
    SxBrush brush;
    brush.size = 9;
    brush.softness = 0.05f;
    brush.opacity = 1;
    // Has to come after the size, softness and opacity are set, since the tip is built from them.
    brush.updateBrushImage();

    SxImageAlphaByte mask(20, 20);
    fillMask(mask, 7);
    stampBrushValue(mask, PathPoint(1, 1), 255, brush);   // mostly off the mask
    stampBrushValue(mask, PathPoint(12, 12), 128, brush);
    EXPECT_EQ(mask.getLinePointer(1)[1], 255);
    EXPECT_EQ(mask.getLinePointer(12)[12], 128);
    EXPECT_EQ(mask.getLinePointer(12)[14], 128);
    EXPECT_EQ(mask.getLinePointer(12)[16], 7); // beyond the tip
    EXPECT_EQ(mask.getLinePointer(7)[7], 7);    // the tip's corner is outside its disc
    EXPECT_EQ(mask.getLinePointer(19)[19], 7);
    EXPECT_EQ(countValue(mask, 0), 0);          // nothing blends
}

TEST(TraceMaskIntoCurves, OutlinesFillBackToTheMask)
{
    SxImageAlphaByte mask(60, 40);
    // A block of 35 by 22 pixels with a hole of 9 by 7 (columns 21 to 29, rows 15 to 21). Values
    // 25 and 24 sit on either side of the limit.
    for (int y = 8; y < 30; ++y)
        for (int x = 10; x < 45; ++x)
            mask.getLinePointer(y)[x] = (x > 20 && x < 30 && y > 14 && y < 22) ? 24 : 25; // 24 counts as clear

    // Starting with three curves shows that old contents are replaced: the result has to be two,
    // the block's outline and the hole's.
    std::vector<SxBezierCurve> curves(3);
    traceMaskIntoCurves(mask, curves);
    ASSERT_EQ(curves.size(), 2u);
    SxImageAlphaByte expected(60, 40);
    for (int i = 0; i < 60 * 40; ++i)
        expected.data[i] = mask.data[i] >= 25 ? 255 : 0;
    // The allowance is both perimeters together, 2 * 73 = 146 pixels, or about one pixel of error
    // along each border.
    EXPECT_LE(differingPixels(filled(curves, 60, 40), expected), 2 * (35 + 22 + 9 + 7));
}

TEST(RandomMaskSelection, DrawsTheKindAndTheInversionAndStampsTheSource)
{
    const auto image = subjectPicture(96, 64, 48, 32, 24, 16);
    for (const int64_t seed : { 1, 2, 3, 4, 5, 6 })
    {
        setSystemRandomSeed(seed);
        // These two draws have to keep the order used by randomMaskSelection, first the kind and
        // then the inversion; swapped, the expected values would belong to the wrong choice.
        const bool useCanny = systemRandomFloat() > 0.5f;
        const bool invert = systemRandomFloat() > 0.5f;

        SxImageAlphaByte direct(96, 64);
        (useCanny ? cannyEdgeMask : focusMask)(image.get(), &direct);
        if (invert)
            direct.invert();

        // Seeding again replays the same two numbers inside the call.
        setSystemRandomSeed(seed);
        SelectMaskData data;
        SelectMaskParams params;
        // 9 is only a value the call has to replace; 3 is expected afterwards.
        params.bandCount = 9;
        randomMaskSelection(image.get(), data, params);
        EXPECT_EQ(params.mode, SelectMaskParams::randomSelection);
        EXPECT_EQ(params.useCanny, useCanny) << seed;
        EXPECT_EQ(params.invert, invert) << seed;
        EXPECT_EQ(params.bandCount, 3);
        EXPECT_EQ(params.sourceStamp, sourceFingerprint(image.get()));
        ASSERT_FALSE(data.curves.empty()) << seed;
        // The outlines follow pixel corners; a few per cent at the edges may differ.
        EXPECT_LT(differingPixels(filled(data.curves, 96, 64), direct), 96 * 64 / 20) << seed;
    }

    SelectMaskData untouched;
    untouched.curves.push_back(rectangleCurve(0, 0, 4, 4));
    SelectMaskParams params;
    randomMaskSelection(nullptr, untouched, params);
    EXPECT_EQ(untouched.curves.size(), 1u);
}
