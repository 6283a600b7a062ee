/*
 * Runs line-art effects on a reduced copy of a mask and resamples the result to the size of the
 * target. The two scaled outlines share one path: a fitted copy is made, edges are found on it
 * with radii tied to its size, and the result is drawn over the full-size mask. The flow line mask
 * instead keeps its lines at full size and reduces only the steering field. Its GPU passes come
 * through one process-wide pointer, which must be installed before the overload without a passes
 * argument can succeed.
 */
#include <algorithm>
#include <atomic>
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxOutlines.h"
#include "SxRadiusFilters.h"

// The outline variants that work at a reduced size and resample back, and the flow line mask.

namespace
{
    void drawWhole(SxImageAlphaByte& destination, const SxImageAlphaByte& source, int quality)
    {
        SxRectF from = SxRectF::ofImage(source.width, source.height);
        SxRectF to = SxRectF::ofImage(destination.width, destination.height);
        destination.drawImage(source, from, to, quality);
    }

    // The mask fitted into workSize × workSize (ratio int(fitted width + 1) / width); null when
    // the work size or the mask leaves no pixels.
    SxHeldImage<SxImageAlphaByte> atWorkSize(const SxImageAlphaByte& mask, float workSize)
    {
        // Written as a negated comparison so that a NaN work size is refused as well.
        if (mask.isEmpty() || !(workSize >= 2.0f))
            return nullptr;
        SxRectF fitted = SxRectF::ofImage(mask.width, mask.height);
        fitted.fitInside(SxRectF(0.0f, 0.0f, workSize - 1.0f, workSize - 1.0f));
        // One ratio serves both sides. A 2048 × 1024 mask fitted to a width of 511 gives 512 /
        // 2048 = 0.25, hence a copy of 512 × 256.
        const float ratio = (float) truncToInt(fitted.right - fitted.left + 1.0f) / (float) mask.width;
        const int w = truncToInt((float) mask.width * ratio), h = truncToInt((float) mask.height * ratio);
        // Truncation can take the short side of a very thin mask to 0: 3 rows at ratio 0.25 give
        // 0.75, so no copy is made.
        if (w < 1 || h < 1)
            return nullptr;
        SxHeldImage<SxImageAlphaByte> work(new SxImageAlphaByte(w, h));
        drawWhole(*work, mask, ResampleQuality::automatic);
        return work;
    }

    // The longer side of the work copy against the nominal work size (0.93 of it).
    float workScale(const SxImageAlphaByte& work, float workSize) noexcept
    {
        return (float) std::max(work.width, work.height) / (workSize * 0.93f);
    }

    // Clamping comes before the narrowing to a byte, so strong edges saturate instead of wrapping:
    // at gain 5 a value of 60 gives 300 and is stored as 255.
    void amplifyNonZero(SxImageAlphaByte& mask, float gain) noexcept
    {
        const size_t count = (size_t) mask.width * (size_t) mask.height;
        for (size_t i = 0; i < count; ++i)
            if (mask.data[i] != 0)
                mask.data[i] = (uint8_t) std::clamp(truncToInt((float) mask.data[i] * gain), 0, 255);
    }

    std::atomic<FlowFieldPasses*> flowFieldPasses { nullptr };

    // Walks both buffers as one run from row 0, so the image must have the mask's dimensions and
    // its rows must lie end to end. Byte 0 of each pixel, the alpha, is left out of the mean.
    void greyFromColor(SxImageAlphaByte& mask, const SxImageRgbaBytes& image)
    {
        const size_t count = (size_t) mask.width * (size_t) mask.height;
        const uint8_t* pixel = image.getLinePointer(0);
        for (size_t i = 0; i < count; ++i, pixel += 4)
            mask.data[i] = (uint8_t) ((pixel[1] + pixel[2] + pixel[3]) / 3);
    }
}

void inkOutlineAlphaScaled(SxImageAlphaByte& mask, float strength, float detailAmount, float workSize)
{
    SxHeldImage<SxImageAlphaByte> work = atWorkSize(mask, workSize);
    if (!work)
        return;
    SxHeldImage<SxImageAlphaByte> outline(work->clone());
    // More detail means a smaller median: at scale 1.075, detailAmount 0 passes 1.0 and gives
    // radius 12, while detailAmount 1 passes 0.15 and gives radius 4.
    inkOutlineAlpha(*work, *outline, strength, 1.0f - detailAmount * 0.85f, 0.0f, true, workScale(*work, workSize));
    drawWhole(mask, *outline, ResampleQuality::automatic);
}

void edgeOutlineAlphaScaled(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float strength,
                            float workSize)
{
    SxHeldImage<SxImageAlphaByte> work = atWorkSize(source, workSize);
    if (!work || destination.isEmpty())
        return;
    SxImageAlphaByte edges(work->width, work->height);
    sobelEdgesAlpha(*work, edges);
    amplifyNonZero(edges, strength * 5.0f);
    // The work copy is no longer needed as a picture, so it becomes the blur's input while edges
    // receives the output.
    work->copyPixelsFrom(edges);
    blurAlpha(*work, edges, (float) std::max(work->width, work->height) / (workSize * 0.93f) * 1.5f);
    drawWhole(destination, edges, ResampleQuality::bilinear);
}

bool flowLineMask(SxImageAlphaByte& mask, float strength, float meanRadius, float tensorBlur, bool fullSize,
                  FlowFieldPasses& passes)
{
    if (mask.isEmpty())
        return true;
    const float s = (float) std::max(mask.width, mask.height) / 1024.0f;

    // The steering field, at most 1000 pixels on its longer side.
    SxImageRgbaBytes field;
    if (fullSize)
    {
        field.resize(mask.width, mask.height, ResampleQuality::resizeOnly);
        field.copyFromAlphaImage(mask);
    }
    else
    {
        SxRectF fitted(0.0f, 0.0f, (float) mask.width, (float) mask.height);
        fitted.fitInside(SxRectF(0.0f, 0.0f, 999.0f, 999.0f));
        SxImageAlphaByte small(truncToInt(fitted.right - fitted.left + 1.0f), truncToInt(fitted.bottom - fitted.top + 1.0f));
        drawWhole(small, mask, ResampleQuality::bilinear);
        field.resize(small.width, small.height, ResampleQuality::resizeOnly);
        field.copyFromAlphaImage(small);
    }
    if (!passes.structureTensorField(field, 0.0f, tensorBlur, fullSize))
        return false;

    // All steps up to the last run on copies, so a failing pass can return without having touched
    // the mask.
    SxImageAlphaByte lines(mask);
    SxImageRgbaBytes grey(mask.width, mask.height);
    grey.copyFromAlphaImage(lines);
    if (!passes.anisotropicSmooth(grey, field, 7.5f, s, std::max(truncToInt(strength * 5.0f + 1.0f), 1)))
        return false;
    greyFromColor(lines, grey);

    SxImageAlphaByte mean(lines.width, lines.height);
    blurAlpha(lines, mean, s * meanRadius);
    // Darker than the local mean by more than 10.2 becomes a line; lines end up 255 on 0.
    const size_t count = (size_t) lines.width * (size_t) lines.height;
    // With a mean of 120 the limit is 109.8: a pixel of 109 becomes 255 and one of 110 becomes 0.
    // Where the mean is 10 or less no pixel can become a line.
    for (size_t i = 0; i < count; ++i)
        lines.data[i] = (float) mean.data[i] - 10.2f > (float) lines.data[i] ? 255 : 0;

    grey.copyFromAlphaImage(lines);
    if (!passes.anisotropicSmooth(grey, field, 3.5f, s * 0.5f, 1))
        return false;
    greyFromColor(mask, grey);
    return true;
}

bool flowLineMask(SxImageAlphaByte& mask, float strength, float meanRadius, float tensorBlur, bool fullSize)
{
    // The pointer is read once, so the null test and the call use the same object even if another
    // thread installs different passes in between.
    FlowFieldPasses* passes = installedFlowFieldPasses();
    return passes != nullptr && flowLineMask(mask, strength, meanRadius, tensorBlur, fullSize, *passes);
}

void installFlowFieldPasses(FlowFieldPasses* passes) noexcept
{
    flowFieldPasses.store(passes);
}

FlowFieldPasses* installedFlowFieldPasses() noexcept
{
    return flowFieldPasses.load();
}
