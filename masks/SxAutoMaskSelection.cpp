/*
 * Makes selection masks from an image without user strokes, by edges or by local sharpness, and
 * turns masks into curves, marks or brush stamps. The randomize routine ties these together: it
 * draws a detector, fills a mask, perhaps inverts it, records the choice with a fingerprint of the
 * source, and traces the mask into curves. The OpenCV work runs inside a guard, and its output is
 * written as the last step.
 */
#include "SxAutoMaskSelection.h"
#include <algorithm>
#include <opencv2/imgproc.hpp>
#include "SelectMaskData.h"
#include "SelectMaskParams.h"
#include "SxBitmapTracing.h"
#include "SxBrush.h"
#include "SxMaskMatrices.h"
#include "SxOpenCvGuard.h"
#include "SxRowBands.h"
#include "SxSystemRandom.h"

namespace
{
    constexpr uint32_t fnvPrime = 16777619u;
    constexpr uint32_t fnvOffsetBasis = 2166136261u;
    constexpr int fingerprintGrid = 64;

    // Takes a whole word per step, where byte-wise FNV-1a would split a width into four bytes, so
    // other FNV code may give different values. Unsigned overflow wraps, as the hash needs.
    void hashWord(uint32_t& h, uint32_t word) noexcept { h = (h ^ word) * fnvPrime; }

    // The grid line i of a side of n pixels, as the float arithmetic of the stored stamps had it.
    int gridLine(int i, int n) noexcept { return (int) (((float) i + 0.5f) / (float) fingerprintGrid * (float) n); }

    bool hasPixels(const SxImageRgbaBytes* image) noexcept
    {
        return image != nullptr && image->data != nullptr && image->width > 0 && image->height > 0;
    }

    bool fitsImage(const SxImageRgbaBytes* image, const SxImageAlphaByte* out) noexcept
    {
        return hasPixels(image) && out != nullptr && out->width == image->width && out->height == image->height;
    }

    cv::Mat greyOf(const SxImageRgbaBytes& image)
    {
        cv::Mat grey;
        cv::cvtColor(imageToMat(image), grey, cv::COLOR_BGR2GRAY);
        return grey;
    }
}

uint32_t sourceFingerprint(const SxImageRgbaBytes* image)
{
    if (!hasPixels(image))
        return 0;

    uint32_t h = fnvOffsetBasis;
    // The size goes in first, so images of different sizes with equal samples still get different
    // input.
    hashWord(h, (uint32_t) image->width);
    hashWord(h, (uint32_t) image->height);
    for (int i = 0; i < fingerprintGrid; ++i)
    {
        // Samples sit at the middle of 64 equal strips: a height of 640 gives rows 5, 15, up to
        // 635. Sides under 64 pixels repeat some lines.
        const int y = gridLine(i, image->height);
        for (int k = 0; k < fingerprintGrid; ++k)
        {
            const PackedColor c = image->getPixel(gridLine(k, image->width), y);
            // Alpha is left out, so a change in transparency alone keeps the fingerprint.
            hashWord(h, packed::red(c));
            hashWord(h, packed::green(c));
            hashWord(h, packed::blue(c));
        }
    }
    return h & 0x7fffffffu;
}

// An OpenCV failure leaves the output as it was.
void cannyEdgeMask(const SxImageRgbaBytes* image, SxImageAlphaByte* out)
{
    if (!fitsImage(image, out))
        return;
    runOpenCvGuarded([&] {
        cv::Mat edges;
        // Gradients above 200 start an edge, and those between 100 and 200 count only when
        // connected to one.
        cv::Canny(greyOf(*image), edges, 100, 200, 3, false);
        // A line one pixel wide becomes five wide, which gives the tracer an area to outline.
        cv::dilate(edges, edges, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5)));
        matToMask(edges, *out);
    });
}

void focusMask(const SxImageRgbaBytes* image, SxImageAlphaByte* out)
{
    if (!fitsImage(image, out))
        return;
    runOpenCvGuarded([&] {
        cv::Mat response, energy, local, focus;
        // Float output keeps the negative responses, which an 8-bit result would clip to 0;
        // squaring then makes both signs count.
        cv::Laplacian(greyOf(*image), response, CV_32F, 1, 1.0, 0.0, cv::BORDER_REFLECT_101);
        cv::multiply(response, response, energy);
        cv::boxFilter(energy, local, -1, cv::Size(31, 31), cv::Point(-1, -1), true, cv::BORDER_REFLECT_101);
        // The stretch is relative to this image's own range, so the cut at 40 selects its sharper
        // parts, not an absolute sharpness. The comparison is strict: 40 becomes 0 and 41 becomes
        // 255.
        cv::normalize(local, focus, 0, 255, cv::NORM_MINMAX, CV_8U);
        cv::threshold(focus, focus, 40, 255, cv::THRESH_BINARY);
        cv::morphologyEx(focus, focus, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(9, 9)));
        matToMask(focus, *out);
    });
}

bool saliencyMask(const SxImageRgbaBytes*, SxImageAlphaByte*, const juce::String&)
{
    // saliencyMaskSelection stops on this false before it touches its marks or parameters.
    return false;
}

juce::String saliencyModelPath(const juce::String& modelName)
{
    const juce::String fileName = modelName + ".onnx";
    // On macOS the application file is the bundle and the executable lies inside it, so the two
    // folders differ there.
    for (const auto where : { juce::File::currentApplicationFile, juce::File::currentExecutableFile })
    {
        const juce::File candidate = juce::File::getSpecialLocation(where).getParentDirectory().getChildFile(fileName);
        if (candidate.existsAsFile())
            return candidate.getFullPathName();
    }
    return {};
}

void trimapThreshold(const SxImageAlphaByte& source, SxImageAlphaByte& out, int high, int low)
{
    if (source.width != out.width || source.height != out.height || source.height <= 0 || source.isEmpty())
        return;
    sx::forEachRowBandOf(source.height, source.width, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
        {
            const uint8_t* in = source.getLinePointer(y);
            uint8_t* o = out.getLinePointer(y);
            // High is tested first and wins if the limits overlap. With 170 and 40, 200 gives 255,
            // 30 gives 128 and 100 gives 0.
            for (int x = 0; x < source.width; ++x)
                o[x] = in[x] >= high ? 255 : in[x] <= low ? 128 : 0;
        }
    });
}

void traceMaskIntoCurves(const SxImageAlphaByte& mask, std::vector<SxBezierCurve>& curves)
{
    // The old outline is lost here, so a caller that still needs it, as grabCutRefine does for its
    // fill, must use it beforehand.
    curves.clear();
    traceMaskToBezierCurves(curves, mask, 0, 25, 256, 0.4f);
}

void stampBrushValue(SxImageAlphaByte& mask, const PathPoint& position, uint8_t value, SxBrush& brush)
{
    const SxImageAlphaByte& tip = brush.getBrushImage(1.0f, 0.0f);
    // The corner may be negative, and the loop limits clip the tip to the mask. A tip 9 wide at x
    // = 2 gives left = -2, so tip column 2 lands on mask column 0.
    const int left = (int) (position.x - (float) tip.width / 2.0f);
    const int top = (int) (position.y - (float) tip.height / 2.0f);
    const int x0 = std::max(0, -left), x1 = std::min(tip.width, mask.width - left);
    for (int ty = std::max(0, -top); ty < std::min(tip.height, mask.height - top); ++ty)
    {
        const uint8_t* t = tip.getLinePointer(ty);
        uint8_t* m = mask.getLinePointer(top + ty);
        // The cutoff gives a hard edge even for a soft tip, as no partial values are blended in.
        for (int tx = x0; tx < x1; ++tx)
            if (t[tx] > 24)
                m[left + tx] = value;
    }
}

void randomMaskSelection(const SxImageRgbaBytes* source, SelectMaskData& data, SelectMaskParams& params)
{
    if (!hasPixels(source))
        return;

    SxImageAlphaByte mask(source->width, source->height);
    const bool useCanny = systemRandomFloat() > 0.5f;
    if (useCanny)
        cannyEdgeMask(source, &mask);
    else
        focusMask(source, &mask);
    const bool invert = systemRandomFloat() > 0.5f;
    if (invert)
        mask.invert();

    // The reset comes before the assignments, which it would otherwise wipe out.
    params.reset();
    params.mode = SelectMaskParams::randomSelection;
    params.useCanny = useCanny;
    params.invert = invert;
    params.sourceStamp = sourceFingerprint(source);
    // Tracing follows the inversion, so the curves already include it.
    traceMaskIntoCurves(mask, data.curves);
}
