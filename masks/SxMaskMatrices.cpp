/*
 * Converts between the program's images and masks and OpenCV matrices, and between user marks and
 * GrabCut labels. The single-byte conversions share mapRows, which applies a small rule to each
 * byte; the colour ones reorder channels in loops of their own. Marks become labels before GrabCut
 * runs, and its labels become a plain mask or marks again afterwards. The functions keep no state
 * between calls.
 */
#include "SxMaskMatrices.h"
#include <opencv2/imgproc.hpp>
#include "SxRowBands.h"

namespace
{
    // out(x, y) = rule(in(x, y)) over two single-byte planes of equal size; rows in bands.
    template <typename In, typename Out, typename Rule>
    void mapRows(int width, int height, In&& inRow, Out&& outRow, Rule&& rule)
    {
        // A band writes its own output rows and no others, so the order in which bands run does
        // not change the result.
        sx::forEachRowBandOf(height, width, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y)
            {
                // Both pointers are fetched anew for each row, so the two planes may have
                // different padding at the row ends.
                const uint8_t* in = inRow(y);
                uint8_t* out = outRow(y);
                for (int x = 0; x < width; ++x)
                    out[x] = rule(in[x]);
            }
        });
    }

    // A matrix of another type raises cv::Exception before the mask is allocated.
    template <typename Rule>
    SxHeldImage<SxImageAlphaByte> labelsToMask(const cv::Mat& labels, Rule&& rule)
    {
        CV_Assert(labels.type() == CV_8UC1);
        SxHeldImage<SxImageAlphaByte> mask(new SxImageAlphaByte(labels.cols, labels.rows));
        mapRows(labels.cols, labels.rows, [&](int y) { return labels.ptr<uint8_t>(y); },
                [&](int y) { return mask->getLinePointer(y); }, rule);
        return mask;
    }

    template <typename Rule>
    cv::Mat maskToLabels(const SxImageAlphaByte& mask, Rule&& rule)
    {
        cv::Mat labels(mask.height, mask.width, CV_8UC1);
        mapRows(mask.width, mask.height, [&](int y) { return mask.getLinePointer(y); },
                [&](int y) { return labels.ptr<uint8_t>(y); }, rule);
        return labels;
    }

    // These values are compared exactly: a mark of 200 counts as no mark at all.
    constexpr uint8_t markOn = 255, markOff = 128;
}

cv::Mat imageToMat(const SxImageRgbaBytes& image)
{
    cv::Mat bgr(image.height, image.width, CV_8UC3);
    sx::forEachRowBandOf(image.height, image.width, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
        {
            const uint8_t* in = image.getLinePointer(y); // A, R, G, B
            uint8_t* out = bgr.ptr<uint8_t>(y);
            for (int x = 0; x < image.width; ++x, in += 4, out += 3)
            {
                // Alpha is dropped and the colour order reversed: bytes 255, 10, 20, 30 (A, R, G,
                // B) become 30, 20, 10.
                out[0] = in[3];
                out[1] = in[2];
                out[2] = in[1];
            }
        }
    });
    return bgr;
}

SxHeldImage<SxImageRgbaBytes> matToImage(const cv::Mat& bgr)
{
    CV_Assert(bgr.type() == CV_8UC3);
    SxHeldImage<SxImageRgbaBytes> image(new SxImageRgbaBytes(bgr.cols, bgr.rows));
    sx::forEachRowBandOf(bgr.rows, bgr.cols, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
        {
            const uint8_t* in = bgr.ptr<uint8_t>(y);
            uint8_t* out = image->getLinePointer(y);
            for (int x = 0; x < bgr.cols; ++x, in += 3, out += 4)
            {
                // The matrix carries no alpha, so each pixel is made opaque.
                out[0] = 255;
                out[1] = in[2];
                out[2] = in[1];
                out[3] = in[0];
            }
        }
    });
    return image;
}

cv::Mat maskToMat(const SxImageAlphaByte& mask)
{
    return maskToLabels(mask, [](uint8_t v) { return v; });
}

bool matToMask(const cv::Mat& matrix, SxImageAlphaByte& mask)
{
    // All checks come before the first write, which is what leaves the mask unchanged on failure.
    if (matrix.type() != CV_8UC1 || matrix.cols != mask.width || matrix.rows != mask.height)
        return false;
    mapRows(mask.width, mask.height, [&](int y) { return matrix.ptr<uint8_t>(y); },
            [&](int y) { return mask.getLinePointer(y); }, [](uint8_t v) { return v; });
    return true;
}

cv::Mat marksToGrabCutLabels(const SxImageAlphaByte& marks)
{
    return marksAndFillToGrabCutLabels(marks, nullptr);
}

cv::Mat marksAndFillToGrabCutLabels(const SxImageAlphaByte& marks, const SxImageAlphaByte* fill)
{
    // A fill of another size is ignored rather than reported, and each unmarked pixel then becomes
    // probable background.
    const bool useFill = fill != nullptr && fill->width == marks.width && fill->height == marks.height;
    cv::Mat labels(marks.height, marks.width, CV_8UC1);
    sx::forEachRowBandOf(marks.height, marks.width, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
        {
            const uint8_t* m = marks.getLinePointer(y);
            const uint8_t* f = useFill ? fill->getLinePointer(y) : nullptr;
            uint8_t* out = labels.ptr<uint8_t>(y);
            for (int x = 0; x < marks.width; ++x)
            {
                // Marks win over the fill: a pixel marked 128 is sure background even where the
                // fill is 255. The fill decides for unmarked pixels alone, where 127 gives
                // probable background and 128 probable foreground.
                if (m[x] == markOn)
                    out[x] = cv::GC_FGD;
                else if (m[x] == markOff)
                    out[x] = cv::GC_BGD;
                else
                    out[x] = f != nullptr && f[x] >= 128 ? cv::GC_PR_FGD : cv::GC_PR_BGD;
            }
        }
    });
    return labels;
}

SxHeldImage<SxImageAlphaByte> grabCutLabelsToMask(const cv::Mat& labels)
{
    return labelsToMask(labels, [](uint8_t l) -> uint8_t { return l == cv::GC_FGD || l == cv::GC_PR_FGD ? 255 : 0; });
}

SxHeldImage<SxImageAlphaByte> grabCutLabelsToTrimap(const cv::Mat& labels)
{
    // Both probable labels become 0, so turning the result back with marksToGrabCutLabels makes
    // them all probable background.
    return labelsToMask(labels, [](uint8_t l) -> uint8_t { return l == cv::GC_BGD ? markOff : l == cv::GC_FGD ? markOn : 0; });
}
