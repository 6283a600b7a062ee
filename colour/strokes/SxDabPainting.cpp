#include "SxDabPainting.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include "SxBlendArithmetic.h"
#include "SxBrush.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"
#include "SxStroke.h"

namespace
{
    using blendmath::mulDiv255;
    using blendmath::truncToByte;

    // The low byte of a float truncated toward zero. Values beyond the int range (a forged z
    // in a stored stroke) would make the conversion undefined, so they are held at its ends.
    uint8_t lowByteOf(float v) noexcept
    {
        if (!(v == v))
            return 0;
        const float limit = 2147483520.0f; // the largest float below 2^31
        return (uint8_t) ((uint32_t) (int32_t) std::clamp(v, -limit, limit) & 0xffu);
    }

    // How a dab reads its restricting mask.
    enum class Restriction
    {
        none,
        direct, // at the destination pixel's own coordinates
        scaled  // bilinear at the position scaled by the width ratio
    };

    Restriction restrictionFor(const SxImageAlphaByte* mask, int width, int height, bool mayScale) noexcept
    {
        if (mask == nullptr || mask->isEmpty())
            return Restriction::none;
        if (mayScale && mask->width != width)
            return Restriction::scaled;
        // A smaller mask would be read past its end.
        return mask->width >= width && mask->height >= height ? Restriction::direct : Restriction::none;
    }

    // Calls apply(px, py, k) for every pixel of the dab with a non-zero tip and mask value.
    template <typename MaskAt, typename Apply>
    void walkDab(const DabRectangle& r, const SxImageAlphaByte& tip, MaskAt&& maskAt, Apply&& apply)
    {
        for (int py = r.y0; py <= r.y1; ++py)
        {
            const uint8_t* tipRow = tip.getLinePointer(py - r.top);
            for (int px = r.x0; px <= r.x1; ++px)
            {
                const int t = tipRow[px - r.left];
                if (t == 0)
                    continue;
                const int m = maskAt(px, py);
                // t·255/255 is t exactly; without a mask this folds the rounding away.
                if (m != 0)
                    apply(px, py, m == 255 ? t : mulDiv255(t, m));
            }
        }
    }

    template <typename Apply>
    void paintDab(const DabRectangle& r, const SxImageAlphaByte& tip, const SxImageAlphaByte* mask, Restriction restriction,
                  int width, Apply&& apply)
    {
        if (r.isEmpty())
            return;

        switch (restriction)
        {
            case Restriction::none:
                walkDab(r, tip, [](int, int) { return 255; }, apply);
                break;
            case Restriction::direct:
                walkDab(r, tip, [mask](int px, int py) { return (int) mask->getLinePointer(py)[px]; }, apply);
                break;
            case Restriction::scaled:
            {
                const float ratio = (float) mask->width / (float) width;
                const float maxX = (float) (mask->width - 1), maxY = (float) (mask->height - 1);
                walkDab(r, tip, [=](int px, int py) {
                    return (int) mask->getInterpolatedPixel(std::min((float) px * ratio, maxX), std::min((float) py * ratio, maxY),
                                                            ResampleQuality::bilinear);
                }, apply);
                break;
            }
        }
    }

    PackedColor pixelAt(const uint8_t* bytes) noexcept
    {
        PackedColor c;
        std::memcpy(&c, bytes, sizeof c);
        return c;
    }

    // A clip rectangle given to the clone stamp, limited to the destination, truncated.
    void limitToClip(DabRectangle& r, SxRectF clip, int width, int height) noexcept
    {
        clip.clipTo(SxRectF::ofImage(width, height));
        r.x0 = std::max(r.x0, (int) clip.left);
        r.x1 = std::min(r.x1, (int) clip.right);
        r.y0 = std::max(r.y0, (int) clip.top);
        r.y1 = std::min(r.y1, (int) clip.bottom);
    }

    // One axis of the dab rectangle: the start truncated toward zero, the covered range
    // limited to the destination and to the tip.
    void dabSpan(float centre, int tipSize, int size, int& start, int& first, int& last) noexcept
    {
        start = 0;
        first = 0;
        last = -1;
        // Far outside (or not a number): nothing to paint, and no conversion to overflow.
        if (!(centre > -(float) tipSize - 1.0f && centre < (float) size + (float) tipSize + 1.0f) || size <= 0)
            return;

        start = (int) ((double) centre - tipSize * 0.5);
        const int end = (int) ((double) centre + tipSize * 0.5);
        first = std::clamp(start, 0, size - 1);
        last = std::min(std::clamp(end, 0, size - 1), start + tipSize - 1);
        // Destination pixels before the tip's first column are not under the tip.
        first = std::max(first, start);
    }
}

DabRectangle dabRectangle(float x, float y, int tipWidth, int tipHeight, int width, int height) noexcept
{
    DabRectangle r;
    dabSpan(x, tipWidth, width, r.left, r.x0, r.x1);
    dabSpan(y, tipHeight, height, r.top, r.y0, r.y1);
    return r;
}

void compositePixelOver(uint8_t* pixel, PackedColor colour, int coverage) noexcept
{
    const int a = mulDiv255(packed::alpha(colour), coverage);
    if (a == 0)
        return;
    if (a == 255)
    {
        std::memcpy(pixel, &colour, sizeof colour);
        return;
    }

    const int r = mulDiv255(255 - a, pixel[0]);
    const float q = (float) (1.0 / (double) (a + r));
    const int channels[3] = { packed::red(colour), packed::green(colour), packed::blue(colour) };
    pixel[0] = (uint8_t) (a + r);
    for (int c = 0; c < 3; ++c)
        pixel[c + 1] = truncToByte((float) (channels[c] * a + pixel[c + 1] * r) * q);
}

void stampBrushColor(SxImageRgbaBytes& destination, const SxImageAlphaByte* restrictMask, const PathPoint& point,
                     PackedColor colour, SxBrush& brush, float scale)
{
    const SxImageAlphaByte& tip = brush.getBrushImage(scale, 0.0f);
    const DabRectangle r = dabRectangle(point.x, point.y, tip.width, tip.height, destination.width, destination.height);
    const float z = point.z;
    paintDab(r, tip, restrictMask, restrictionFor(restrictMask, destination.width, destination.height, true), destination.width,
             [&](int px, int py, int k) {
                 compositePixelOver(destination.getLinePointer(py) + px * 4, colour, lowByteOf((float) k * z));
             });
}

void stampBrushClone(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, const SxImageAlphaByte* restrictMask,
                     const PathPoint& point, SxBrush& brush, const SxRectF* clip, float scale)
{
    if (source.width < destination.width || source.height < destination.height)
        return;

    const SxImageAlphaByte& tip = brush.getBrushImage(scale, 0.0f);
    DabRectangle r = dabRectangle(point.x, point.y, tip.width, tip.height, destination.width, destination.height);
    if (clip != nullptr)
        limitToClip(r, *clip, destination.width, destination.height);

    const float z = point.z;
    paintDab(r, tip, restrictMask, restrictionFor(restrictMask, destination.width, destination.height, true), destination.width,
             [&](int px, int py, int k) {
                 compositePixelOver(destination.getLinePointer(py) + px * 4, pixelAt(source.getLinePointer(py) + px * 4),
                                    lowByteOf((float) k * z));
             });
}

void eraseBrushAlpha(SxImageRgbaBytes& destination, const SxImageAlphaByte* restrictMask, const PathPoint& point, SxBrush& brush)
{
    const SxImageAlphaByte& tip = brush.getBrushImage(1.0f, 0.0f);
    const DabRectangle r = dabRectangle(point.x, point.y, tip.width, tip.height, destination.width, destination.height);
    paintDab(r, tip, restrictMask, restrictionFor(restrictMask, destination.width, destination.height, false), destination.width,
             [&](int px, int py, int k) {
                 uint8_t& alpha = destination.getLinePointer(py)[px * 4];
                 alpha = (uint8_t) std::max((int) alpha - k, 0);
             });
}

namespace
{
    // Rows first … last of a dab on the mask: a replay split into row bands paints each dab
    // band by band, and each pixel still sees the dabs in stroke order.
    struct RowRange
    {
        int first, last;
    };

    DabRectangle dabRowsOf(const SxImageAlphaByte& mask, const PathPoint& point, const SxImageAlphaByte& tip, RowRange rows) noexcept
    {
        DabRectangle r = dabRectangle(point.x, point.y, tip.width, tip.height, mask.width, mask.height);
        r.y0 = std::max(r.y0, rows.first);
        r.y1 = std::min(r.y1, rows.last);
        return r;
    }

    void paintDabRows(SxImageAlphaByte& mask, const SxImageAlphaByte* restrictMask, const PathPoint& point, uint8_t value,
                      const SxImageAlphaByte& tip, RowRange rows)
    {
        const DabRectangle r = dabRowsOf(mask, point, tip, rows);
        if (r.isEmpty())
            return;
        // The weight depends on the coverage alone within one dab: one table instead of two
        // float conversions per pixel.
        std::array<uint8_t, 256> weightOf;
        const float level = (float) value, z = point.z;
        for (int k = 0; k < 256; ++k)
            weightOf[(size_t) k] = lowByteOf((float) lowByteOf((float) k / 255.0f * level) * z);

        paintDab(r, tip, restrictMask, restrictionFor(restrictMask, mask.width, mask.height, false), mask.width,
                 [&](int px, int py, int k) {
                     uint8_t& v = mask.getLinePointer(py)[px];
                     v = (uint8_t) (v + weightOf[(size_t) k] * (255 - v) / 255);
                 });
    }

    void eraseDabRows(SxImageAlphaByte& mask, const SxImageAlphaByte* restrictMask, const PathPoint& point,
                      const SxImageAlphaByte& tip, float strength, RowRange rows)
    {
        const DabRectangle r = dabRowsOf(mask, point, tip, rows);
        const float z = point.z;
        paintDab(r, tip, restrictMask, restrictionFor(restrictMask, mask.width, mask.height, false), mask.width,
                 [&](int px, int py, int k) {
                     uint8_t& v = mask.getLinePointer(py)[px];
                     v = truncToByte((float) v - (float) k * strength * z);
                 });
    }

    RowRange allRowsOf(const SxImageAlphaByte& mask) noexcept { return { 0, mask.height - 1 }; }
}

void paintBrushDab(SxImageAlphaByte& mask, const SxImageAlphaByte* restrictMask, const PathPoint& point, uint8_t value,
                   SxBrush& brush, float scale)
{
    paintDabRows(mask, restrictMask, point, value, brush.getBrushImage(scale, 0.0f), allRowsOf(mask));
}

void eraseBrushDab(SxImageAlphaByte& mask, const SxImageAlphaByte* restrictMask, const PathPoint& point, SxBrush& brush,
                   float strength)
{
    eraseDabRows(mask, restrictMask, point, brush.getBrushImage(1.0f, 0.0f), strength, allRowsOf(mask));
}

void paintBrushDabFloat(float* plane, int width, int height, const SxImageAlphaByte* restrictMask, const PathPoint& point,
                        float amount, SxBrush& brush)
{
    const SxImageAlphaByte& tip = brush.getBrushImage(1.0f, 0.0f);
    const DabRectangle r = dabRectangle(point.x, point.y, tip.width, tip.height, width, height);
    paintDab(r, tip, restrictMask, restrictionFor(restrictMask, width, height, false), width, [&](int px, int py, int k) {
        float& v = plane[(size_t) py * (size_t) width + (size_t) px];
        v = v + (float) k / 255.0f * amount * (1.0f - v);
    });
}

//==============================================================================
namespace
{
    // Replayed strokes come from stored projects: a diameter beyond this would ask for a tip
    // of gigabytes, so such strokes are drawn with a tip of this size.
    constexpr float largestReplayDiameter = 8192.0f;

    std::unique_ptr<SxBrush> replayTip(float diameter)
    {
        auto brush = std::make_unique<SxBrush>();
        brush->size = (float) (int) std::clamp(diameter, 0.0f, largestReplayDiameter);
        brush->softness = 0.5f;
        brush->opacity = 1.0f;
        brush->updateBrushImage();
        return brush;
    }

    // Opacities up to 1 are a fraction of full strength; above 1 they are the level itself,
    // held at 255 rather than wrapping.
    uint8_t replayLevel(float opacity) noexcept
    {
        return truncToByte(opacity <= 1.0f ? opacity * 255.0f : opacity);
    }
}

void drawStrokes(SxImageAlphaByte& mask, const std::vector<SxStroke>& strokes)
{
    if (strokes.empty() || mask.data == nullptr)
        return;

    // Every stroke's tip is made before the bands start, one per diameter (strokes that go back
    // and forth between two sizes share two tips), so the bands only read them and each call
    // has its own.
    std::map<float, std::unique_ptr<SxBrush>> brushes;
    std::vector<const SxImageAlphaByte*> tips(strokes.size(), nullptr);
    for (size_t i = 0; i < strokes.size(); ++i)
    {
        const float diameter = strokes[i].diameter;
        // A stored diameter that is not a number describes no brush.
        if (!std::isfinite(diameter))
            continue;
        std::unique_ptr<SxBrush>& brush = brushes[diameter];
        if (!brush)
            brush = replayTip(diameter);
        tips[i] = &brush->getBrushImage(1.0f, 0.0f);
    }

    sx::forEachRowBandOf(mask.height, mask.width, [&](int firstRow, int endRow) {
        const RowRange rows { firstRow, endRow - 1 };
        for (size_t i = 0; i < strokes.size(); ++i)
        {
            if (tips[i] == nullptr)
                continue;
            const SxStroke& stroke = strokes[i];
            if (stroke.style == SxStroke::erase)
            {
                for (const PathPoint& p : stroke.points)
                    eraseDabRows(mask, nullptr, p, *tips[i], stroke.opacity, rows);
                continue;
            }
            const uint8_t level = replayLevel(stroke.opacity);
            for (const PathPoint& p : stroke.points)
                paintDabRows(mask, nullptr, p, level, *tips[i], rows);
        }
    });
}

void stampDabRuns(SxImageAlphaByte& mask, const std::vector<DabRun>& runs)
{
    if (runs.empty() || mask.data == nullptr)
        return;
    sx::forEachRowBandOf(mask.height, mask.width, [&](int firstRow, int endRow) {
        const RowRange rows { firstRow, endRow - 1 };
        for (const DabRun& run : runs)
        {
            if (run.points == nullptr || run.tip == nullptr)
                continue;
            for (const PathPoint& p : *run.points)
                if (run.erase)
                    eraseDabRows(mask, nullptr, p, *run.tip, run.strength, rows);
                else
                    paintDabRows(mask, nullptr, p, run.value, *run.tip, rows);
        }
    });
}
