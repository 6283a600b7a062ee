#include <gtest/gtest.h>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include "MaskTestSupport.h"
#include "SelectMaskParams.h"
#include "SxBrush.h"
#include "SxGrabCutRefine.h"
#include "SxAutoMaskSelection.h"

using namespace masktest;

namespace
{
    // The photograph: no Debian package the build installs ships one, so the subject is a
    // shaded, textured ellipse on a striped, noisy background.
    constexpr int width = 240, height = 180;
    constexpr float cx = 118, cy = 92, rx = 62, ry = 44;

    bool insideSubject(int x, int y, float scale = 1.0f)
    {
        const float dx = ((float) x + 0.5f - cx) / (rx * scale), dy = ((float) y + 0.5f - cy) / (ry * scale);
        return dx * dx + dy * dy <= 1.0f;
    }

    SxImageAlphaByte subjectTruth()
    {
        SxImageAlphaByte truth(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                truth.getLinePointer(y)[x] = insideSubject(x, y) ? 255 : 0;
        return truth;
    }

    struct HardBrush : SxBrush
    {
        explicit HardBrush(float diameter)
        {
            size = diameter;
            softness = 0.05f;
            opacity = 1.0f;
            updateBrushImage();
        }
    };

    // Marks along an ellipse around the subject's centre at the scale of its radii.
    void markRing(SxImageAlphaByte& marks, float scale, uint8_t value, HardBrush& brush)
    {
        for (int i = 0; i < 48; ++i)
        {
            const double a = i * 2.0 * M_PI / 48.0;
            stampBrushValue(marks, PathPoint(cx + (float) (scale * rx * std::cos(a)), cy + (float) (scale * ry * std::sin(a))), value, brush);
        }
    }

    int countLabel(const cv::Mat& labels, int label)
    {
        return cv::countNonZero(labels == label);
    }

    void writeArtefact(const SxImageAlphaByte& mask, const char* name)
    {
#ifdef CORVELLA_TEST_ARTEFACTS
        const juce::File folder(CORVELLA_TEST_ARTEFACTS);
        folder.createDirectory();
        juce::Image picture;
        mask.toJuceImage(picture);
        const juce::File file = folder.getChildFile(name);
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(picture, out);
#endif
    }

    void writeArtefact(const SxImageRgbaBytes& image, const char* name)
    {
        SxImageAlphaByte grey(image);
        writeArtefact(grey, name);
    }
}

TEST(GrabCutRefine, MarksOnAPhotographSelectTheSubject)
{
    const auto photo = subjectPicture(width, height, cx, cy, rx, ry);
    SxImageAlphaByte marks(width, height);
    HardBrush brush(9);
    // Scribbles over the subject, as a user paints them, and a ring of "off" marks around it.
    for (const float scale : { 0.3f, 0.6f, 0.85f })
        markRing(marks, scale, 255, brush);
    stampBrushValue(marks, PathPoint(cx, cy), 255, brush);
    markRing(marks, 1.3f, 128, brush);

    GrabCutState state;
    std::vector<SxBezierCurve> curves;
    SxImageAlphaByte result(width, height);
    ASSERT_TRUE(grabCutRefine(state, *photo, marks, curves, result));
    EXPECT_TRUE(state.ready);

    const SxImageAlphaByte truth = subjectTruth();
    const SxImageAlphaByte refilled = filled(curves, width, height);
    writeArtefact(*photo, "photograph.png");
    writeArtefact(marks, "marks.png");
    writeArtefact(result, "refined.png");
    writeArtefact(refilled, "curves-filled.png");

    // The subject's outline is about 340 pixels long: the refined mask may miss a pixel or
    // two along it at half size, and the traced outline a pixel more.
    const int outline = 340;
    EXPECT_LT(differingPixels(result, truth), 3 * outline);
    EXPECT_LT(differingPixels(refilled, result), 2 * outline);
    EXPECT_GT(countValue(result, 255), countValue(truth, 255) * 9 / 10);

    // A second render reuses the models; a source of another size starts them over.
    ASSERT_TRUE(grabCutRefine(state, *photo, marks, curves, result));
    EXPECT_LT(differingPixels(result, truth), 3 * outline);
    const auto smaller = subjectPicture(200, 150, 100, 75, 50, 35);
    SxImageAlphaByte smallMarks(200, 150), smallResult(200, 150);
    stampBrushValue(smallMarks, PathPoint(100, 75), 255, brush);
    EXPECT_TRUE(grabCutRefine(state, *smaller, smallMarks, curves, smallResult));
    EXPECT_EQ(state.labels.cols, 100);
}

// A photo larger than a screen refines on a working picture of bounded size, not at half its
// own: the labels are no longer than 512 on a side, and the mask, scaled back to the photo's
// size, still selects the subject.
TEST(GrabCutRefine, ALargePhotographRefinesOnABoundedWorkingPicture)
{
    const float s = 6.0f; // 1440 × 1080
    const int w = (int) (width * s), h = (int) (height * s);
    const auto photo = subjectPicture(w, h, cx * s, cy * s, rx * s, ry * s);
    SxImageAlphaByte marks(w, h);
    HardBrush brush(9 * s);
    for (int i = 0; i < 48; ++i)
    {
        const double a = i * 2.0 * M_PI / 48.0;
        for (const double ring : { 0.3, 0.6, 0.85 })
            stampBrushValue(marks, PathPoint(cx * s + (float) (ring * s * rx * std::cos(a)), cy * s + (float) (ring * s * ry * std::sin(a))),
                            255, brush);
        stampBrushValue(marks, PathPoint(cx * s + (float) (1.3 * s * rx * std::cos(a)), cy * s + (float) (1.3 * s * ry * std::sin(a))),
                        128, brush);
    }

    GrabCutState state;
    std::vector<SxBezierCurve> curves;
    SxImageAlphaByte result(w, h);
    ASSERT_TRUE(grabCutRefine(state, *photo, marks, curves, result));
    EXPECT_EQ(state.labels.cols, 512);
    EXPECT_EQ(state.labels.rows, 384);

    SxImageAlphaByte truth(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            truth.getLinePointer(y)[x] = insideSubject((int) ((float) x / s), (int) ((float) y / s)) ? 255 : 0;
    // The outline is about 340 × 6 pixels long; a working pixel is almost three of the photo's.
    const int outline = 340 * 6;
    EXPECT_LT(differingPixels(result, truth), 6 * outline);
    EXPECT_GT(countValue(result, 255), countValue(truth, 255) * 9 / 10);
}

TEST(GrabCutRefine, HalvingKeepsOnlyRealMarkValues)
{
    // The rims of "on" marks would average to the "off" value; an odd size puts the half-size
    // pixels across every rim position.
    const int w = 2 * 97 + 1, h = 2 * 71 + 1;
    const auto photo = subjectPicture(w, h, 97, 71, 50, 35);
    SxImageAlphaByte marks(w, h);
    HardBrush brush(7);
    for (int i = 0; i < 12; ++i)
        stampBrushValue(marks, PathPoint(60 + 6.3f * (float) i, 71 + (float) (i % 3)), 255, brush);

    GrabCutState state;
    std::vector<SxBezierCurve> curves;
    SxImageAlphaByte result(w, h);
    grabCutRefine(state, *photo, marks, curves, result);
    EXPECT_EQ(countLabel(state.labels, cv::GC_BGD), 0);
    EXPECT_GT(countLabel(state.labels, cv::GC_FGD), 0);
}

TEST(GrabCutRefine, OutlinesMakeTheirInsideProbableForeground)
{
    const auto photo = subjectPicture(width, height, cx, cy, rx, ry);
    SxImageAlphaByte marks(width, height);
    HardBrush brush(9);
    stampBrushValue(marks, PathPoint(cx, cy), 255, brush);
    std::vector<SxBezierCurve> curves = { rectangleCurve(cx - rx, cy - ry, cx + rx, cy + ry) };

    GrabCutState state;
    SxImageAlphaByte result(width, height);
    ASSERT_TRUE(grabCutRefine(state, *photo, marks, curves, result));
    // Outside the outline nothing was probable foreground, and GrabCut only relabels the
    // probable pixels: the far corner stays background.
    EXPECT_EQ(result.getLinePointer(5)[5], 0);
    EXPECT_GT(countValue(result, 255), 0);
}

TEST(GrabCutRefine, OffMarksOnlyReportOpenCvsErrorAndEmptyTheCurves)
{
    const auto photo = subjectPicture(width, height, cx, cy, rx, ry);
    SxImageAlphaByte marks(width, height);
    HardBrush brush(9);
    markRing(marks, 1.3f, 128, brush);

    GrabCutState state;
    std::vector<SxBezierCurve> curves(2);
    SxImageAlphaByte result(width, height);
    fillMask(result, 200);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(grabCutRefine(state, *photo, marks, curves, result));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.rfind("exception caught: ", 0), 0u) << printed;
    EXPECT_EQ(countValue(result, 0), width * height);
    EXPECT_TRUE(curves.empty());
}

TEST(GrabCutRefine, TooSmallASourceChangesNothing)
{
    for (const int side : { 7, 1 })
    {
        const auto tiny = uniformPicture(side, 20, packed::make(255, 1, 2, 3));
        SxImageAlphaByte marks(side, 20), result(side, 20);
        fillMask(marks, 255);
        fillMask(result, 9);
        std::vector<SxBezierCurve> curves = { rectangleCurve(0, 0, 3, 3) };
        GrabCutState state;
        EXPECT_FALSE(grabCutRefine(state, *tiny, marks, curves, result)) << side;
        EXPECT_EQ(countValue(result, 9), side * 20);
        EXPECT_EQ(curves.size(), 1u);
        EXPECT_FALSE(state.ready);
    }
}

TEST(SaliencySelection, WithoutAModelNothingChanges)
{
    const auto photo = subjectPicture(64, 48, 32, 24, 16, 12);
    SxImageAlphaByte marks(64, 48);
    fillMask(marks, 5);
    GrabCutState state;
    state.ready = true;
    SelectMaskParams params;
    params.mode = SelectMaskParams::randomSelection;
    EXPECT_FALSE(saliencyMaskSelection(photo.get(), marks, state, params));
    EXPECT_EQ(countValue(marks, 5), 64 * 48);
    EXPECT_TRUE(state.ready);
    EXPECT_EQ(params.mode, SelectMaskParams::randomSelection);
}
