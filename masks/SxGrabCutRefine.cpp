#include "SxGrabCutRefine.h"
#include <algorithm>
#include <opencv2/imgproc.hpp>
#include "SelectMaskData.h"
#include "SelectMaskParams.h"
#include "SxAutoMaskSelection.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxMaskMatrices.h"
#include "SxOpenCvGuard.h"
#include "SxSystemRandom.h"

namespace
{
    constexpr int grabCutIterations = 3;
    // GrabCut's rectangle keeps one pixel clear on each side, and its colour models need a
    // few pixels to cluster: below this half size there is nothing to refine.
    constexpr int smallestHalfSide = 4;
    // GrabCut's colour models and graph cut cost more than their pixels' worth: it runs at half
    // size, but never on a longer side than this, so a stroke on a 13-megapixel photo costs what
    // one on a screen-sized picture does. The mask is scaled back to the result's size.
    constexpr int largestWorkingSide = 512;

    struct WorkingSize
    {
        int width, height;
    };

    WorkingSize workingSize(int width, int height)
    {
        const double scale = std::min(0.5, (double) largestWorkingSide / (double) std::max(width, height));
        return { (int) (scale * width), (int) (scale * height) };
    }

    void prepareState(GrabCutState& state, int width, int height)
    {
        if (state.ready && state.labels.cols == width && state.labels.rows == height)
            return;
        // A source of another size cannot reuse the old labels and models.
        state.labels = cv::Mat::zeros(height, width, CV_8UC1);
        state.image = cv::Mat::zeros(height, width, CV_8UC3);
        state.backgroundModel = cv::Mat::zeros(1, 65, CV_64F);
        state.foregroundModel = cv::Mat::zeros(1, 65, CV_64F);
    }

    // The outlines filled at full size, then averaged down to the half size.
    SxHeldImage<SxImageAlphaByte> halfSizeFill(const std::vector<SxBezierCurve>& curves, int width, int height,
                                               int halfWidth, int halfHeight)
    {
        if (curves.empty())
            return nullptr;
        SxHeldImage<SxImageAlphaByte> fill(new SxImageAlphaByte(width, height));
        fillCurvesIntoMask(curves, *fill);
        fill->resize(halfWidth, halfHeight, ResampleQuality::areaAverage);
        return fill;
    }

    bool runGrabCut(GrabCutState& state)
    {
        return runOpenCvGuarded([&] {
            const cv::Rect inner(1, 1, state.labels.cols - 2, state.labels.rows - 2);
            cv::grabCut(state.image, state.labels, inner, state.backgroundModel, state.foregroundModel, grabCutIterations,
                        cv::GC_INIT_WITH_MASK);
        });
    }
}

bool grabCutRefine(GrabCutState& state, const SxImageRgbaBytes& source, const SxImageAlphaByte& marks,
                   std::vector<SxBezierCurve>& curves, SxImageAlphaByte& result)
{
    const auto [halfWidth, halfHeight] = workingSize(source.width, source.height);
    if (halfWidth < smallestHalfSide || halfHeight < smallestHalfSide || result.isEmpty() || marks.isEmpty())
        return false;

    SxHeldImage<SxImageRgbaBytes> halfSource(source.clone());
    halfSource->resize(halfWidth, halfHeight, ResampleQuality::areaAverage);
    // Nearest sampling: averaging would turn the rim of an "on" mark (255 beside 0) into 128,
    // the "off" value, and so into sure background.
    SxHeldImage<SxImageAlphaByte> halfMarks(marks.clone());
    halfMarks->resize(halfWidth, halfHeight, ResampleQuality::nearest);

    prepareState(state, halfWidth, halfHeight);
    state.image = imageToMat(*halfSource);
    const auto fill = halfSizeFill(curves, source.width, source.height, halfWidth, halfHeight);
    marksAndFillToGrabCutLabels(*halfMarks, fill.get()).copyTo(state.labels);

    const bool ran = runGrabCut(state);

    SxHeldImage<SxImageAlphaByte> mask = grabCutLabelsToMask(state.labels);
    mask->resize(result.width, result.height, ResampleQuality::bilinear);
    result.copyPixelsFrom(*mask);
    state.ready = true;
    traceMaskIntoCurves(result, curves);
    return ran;
}

bool saliencyMaskSelection(const SxImageRgbaBytes* source, SxImageAlphaByte& marks, GrabCutState& state,
                           SelectMaskParams& params)
{
    if (source == nullptr || source->width <= 0 || source->height <= 0)
        return false;
    SxImageAlphaByte saliency(source->width, source->height);
    if (!saliencyMask(source, &saliency, "u2netp"))
        return false;

    trimapThreshold(saliency, marks, 170, 40);
    state.ready = false;
    params.reset();
    params.mode = SelectMaskParams::saliencySelection;
    params.useCanny = systemRandomFloat() > 0.5f;
    params.bandCount = 1;
    params.intersect = 0;
    params.sourceStamp = sourceFingerprint(source);
    return true;
}
