/*
 * Paints lists of strokes by stamping a brush tip along their points. Both stroke painters clone
 * the destination, let paintStrokesOnCopy shuffle the strokes and choose where dabs fall, and
 * composite the clone back at the end. The dab functions do the pixel work: they clip the tip to
 * the image and blend the colour in proportion to the tip value. They can also be called directly,
 * and then write straight to the image they are given.
 */
#include "SxPencilStrokes.h"
#include <algorithm>
#include <cmath>
#include "SxBrush.h"
#include "SxDabPainting.h"
#include "SxGeometry.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxOilStrokes.h"
#include "SxPaperTextures.h"
#include "SxSmartPtr.h"
#include "SxStroke.h"
#include "SxSystemRandom.h"
#include "SxToneMaps.h"

namespace
{
    // A brush of size 20 is respaced at 0.81 pixels, close enough for neighbouring dabs to merge
    // into a line.
    constexpr float resampleSpacingPerSize = 0.135f * 0.3f;

    // The painting order: the swap rule of the seeded stroke shuffle, drawn from the system
    // generator.
    std::vector<const SxStroke*> randomOrder(const std::vector<SxStroke>& strokes)
    {
        std::vector<const SxStroke*> order;
        order.reserve(strokes.size());
        for (const SxStroke& s : strokes)
            order.push_back(&s);
        const size_t n = order.size();
        // Written as i + 1 < n because n − 1 would wrap round for an empty list.
        for (size_t i = 0; i + 1 < n; ++i)
        {
            // The partner comes from the whole list, not just the part still to be visited. With 5
            // strokes a draw of 0.5 gives 1.5, so index 1; a draw of 0 gives −1, which the maximum
            // lifts to 0.
            const int g = std::max((int) (systemRandomFloat() * (float) n - 1.0f), 0);
            std::swap(order[i], order[(size_t) g]);
        }
        return order;
    }

    // The opacity factor of point j of n: full over the first half, fading to 0 at the end.
    float fadeAt(int j, int n) noexcept
    {
        // For n = 10 the fade starts after j = 5: j = 7 gives 0.6² = 0.36 and the last point, j =
        // 9, gives 0.04. With n = 2 the only dabbed point is j = 1 = h, so an unresampled
        // two-point stroke does not fade.
        const int h = n / 2;
        if (j <= h)
            return 1.0f;
        const float f = 1.0f - (float) (j - h) / (float) (n - h);
        return f * f;
    }

    // Walks every stroke in a random order and calls dab(canvas, point, colour, opacity) where
    // the stroke has moved: a one-point stroke gets one dab; in a longer one each point that
    // differs from the one before it (the first point never does).
    template <typename Dab>
    void paintStrokesOnCopy(SxImageRgbaBytes& canvas, const std::vector<SxStroke>& strokes, float spacing, bool resample,
                            Dab&& dab)
    {
        for (const SxStroke* stroke : randomOrder(strokes))
        {
            Path points = stroke->points;
            // A brush size of 0 gives no usable spacing, so the points then stay as they are.
            // Resampling replaces the local path and leaves the caller's stroke alone.
            if (resample && spacing > 0.0f && points.size() > 1)
                points = resamplePath(points, spacing);

            const int n = points.size();
            if (n == 1)
            {
                dab(canvas, points.getReference(0), stroke->colour, stroke->opacity);
                continue;
            }
            // An empty path falls through here without a dab.
            for (int j = 1; j < n; ++j)
            {
                const PathPoint& p = points.getReference(j);
                const PathPoint& previous = points.getReference(j - 1);
                // Repeated points would darken one spot by stacking dabs. A skipped point still
                // counts in j and n, so the fade follows the point index, not the number of dabs.
                if (p.x != previous.x || p.y != previous.y)
                    dab(canvas, p, stroke->colour, fadeAt(j, n) * stroke->opacity);
            }
        }
    }

    // Lays the colour over the pixel with the effective alpha int(colour alpha × opacity).
    inline void layColour(uint8_t* pixel, PackedColor colour, float opacity) noexcept
    {
        // The product is truncated, so alpha 255 at opacity 0.5 lays 127, and a product below 1
        // lays alpha 0.
        blendColorOverPixelAtAlpha(pixel, colour, (int) ((float) packed::alpha(colour) * opacity));
    }

    // Calls lay(pixel, x, y, t) for every pixel under a non-zero tip value.
    template <typename Lay>
    void forEachTipPixel(SxImageRgbaBytes& destination, const PathPoint& point, const SxImageAlphaByte& tip, Lay&& lay)
    {
        // x0 … x1 and y0 … y1 are the clipped range, both ends included, while left and top are
        // the tip's unclipped corner. With left = −3 and x0 = 0 the first tip column read is 3, so
        // a dab over the border is cut off, not shifted.
        const DabRectangle r = dabRectangle(point.x, point.y, tip.width, tip.height, destination.width, destination.height);
        for (int y = r.y0; y <= r.y1; ++y)
        {
            const uint8_t* tipRow = tip.getLinePointer(y - r.top);
            uint8_t* pixel = destination.getLinePointer(y) + (size_t) r.x0 * 4;
            for (int x = r.x0; x <= r.x1; ++x, pixel += 4)
                if (const int t = tipRow[x - r.left]; t != 0)
                    lay(pixel, x, y, t);
        }
    }
}

void paintPencilDab(SxImageRgbaBytes& destination, const PathPoint& point, PackedColor colour, SxBrush& brush,
                    float opacity, float angle, float paperGain, const SxImageAlphaByte* paper)
{
    const SxImageAlphaByte& tip = brush.getBrushImage(1.0f, angle);
    // An empty paper counts as none, which also keeps the remainders below from dividing by 0.
    const bool withPaper = paper != nullptr && !paper->isEmpty();
    // 65025 is 255 × 255, since tip and paper values both run to 255; full values at opacity 1
    // give exactly the colour's own alpha.
    const float k = opacity / 65025.0f;
    forEachTipPixel(destination, point, tip, [&](uint8_t* pixel, int x, int y, int t) {
        // The paper is tiled from the image's corner, not the dab's, so overlapping dabs meet the
        // same grain. A paper value of 200 with gain 0.35 gives 200 × 0.5 = 100.
        const float p = withPaper ? std::clamp((float) paper->getLinePointer(y % paper->height)[x % paper->width] * (paperGain + 0.15f),
                                               0.0f, 255.0f)
                                  : 255.0f;
        layColour(pixel, colour, (float) t * p * k);
    });
}

void paintRotatedTipDab(SxImageRgbaBytes& destination, const PathPoint& point, PackedColor colour, SxBrush& brush,
                        float strength, float angle, const SxOilTipTable* tips)
{
    const float k = strength / 255.0f;
    // With a table the brush is not consulted at all: the dab's size and shape come from the
    // table's tip.
    if (tips != nullptr)
    {
        forEachTipPixel(destination, point, tips->tip(oilTipDegree(angle)),
                        [&](uint8_t* pixel, int, int, int t) { layColour(pixel, colour, (float) t * k); });
        return;
    }

    // Without a table the brush turns its own tip; its samples are read through the brush.
    const SxImageAlphaByte& tip = brush.getBrushImage(1.0f, angle);
    const DabRectangle r = dabRectangle(point.x, point.y, tip.width, tip.height, destination.width, destination.height);
    for (int y = r.y0; y <= r.y1; ++y)
    {
        uint8_t* pixel = destination.getLinePointer(y) + (size_t) r.x0 * 4;
        for (int x = r.x0; x <= r.x1; ++x, pixel += 4)
            if (const int t = brush.sampleBrushImage((float) (x - r.left), (float) (y - r.top)); t != 0)
                layColour(pixel, colour, (float) t * k);
    }
}

void paintPencilStrokes(SxImageRgbaBytes& destination, const std::vector<SxStroke>& strokes, SxBrush& brush,
                        float paperStrength, const SxImageAlphaByte* paper, float paperScale, bool resample)
{
    if (destination.isEmpty() || strokes.empty())
        return;

    // The clone starts with the destination's pixels, so dabs blend with the picture and with
    // earlier strokes, while the destination itself stays untouched until the final composite.
    SxHeldImage<SxImageRgbaBytes> canvas(destination.clone());
    paintStrokesOnCopy(*canvas, strokes, brush.size * resampleSpacingPerSize, resample,
                       [&](SxImageRgbaBytes& c, const PathPoint& p, PackedColor colour, float opacity) {
                           // Without a paper each dab takes the tip value in full. The grain is
                           // applied once to the finished copy instead, so overlapping dabs cannot
                           // fill it in.
                           paintPencilDab(c, p, colour, brush, opacity, 0.0f, paperStrength, nullptr);
                       });
    // This has to precede the composite: where the paper lowers the copy's alpha, the untouched
    // destination shows through the strokes.
    if (paper != nullptr)
        applyPaperTextureToAlpha(*canvas, *canvas, *paper, paperScale, paperStrength * 0.75f, true);
    compositeImageOver(destination, *canvas);
}

void paintRotatedTipStrokes(SxImageRgbaBytes& destination, const std::vector<SxStroke>& strokes, SxBrush& brush,
                            bool resample, float strength, float angle, const SxOilTipTable* tips)
{
    if (destination.isEmpty() || strokes.empty())
        return;

    SxHeldImage<SxImageRgbaBytes> canvas(destination.clone());
    paintStrokesOnCopy(*canvas, strokes, brush.size * resampleSpacingPerSize, resample,
                       [&](SxImageRgbaBytes& c, const PathPoint& p, PackedColor colour, float opacity) {
                           // The stroke's faded opacity scales the strength, and the angle is the
                           // same for every dab, whatever the stroke's direction.
                           paintRotatedTipDab(c, p, colour, brush, strength * opacity, angle, tips);
                       });
    compositeImageOver(destination, *canvas);
}
