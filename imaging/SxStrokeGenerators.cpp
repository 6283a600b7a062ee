/*
 * Turns a picture into lists of strokes by two routes. The outline functions trace a mask into
 * Bézier curves, run OutlineCleanup over them, sample them into point paths and colour each path
 * from the picture. The hatch functions gather straight segments of line masks into one list,
 * which chainSegmentsIntoStrokes links end to start into longer strokes. Masks come from altered
 * copies or from the caller, while colours are read from the picture passed in. Results are
 * appended to the caller's vector, and an empty picture leaves it untouched.
 */
#include "SxStrokeGenerators.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "SxBezierCurve.h"
#include "SxBitmapTracing.h"
#include "SxBlendModes.h"
#include "SxBrush.h"
#include "SxGeometry.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxMaskSegments.h"
#include "SxOutlines.h"
#include "SxPhotocopy.h"
#include "SxRadiusFilters.h"
#include "SxSharedRandom.h"
#include "SxSmartPtr.h"
#include "SxStroke.h"
#include "SxStrokeGeneratorSupport.h"
#include "SxToneAdjust.h"

namespace
{
    using namespace strokegen;

    constexpr int defaultTraceLevel = -1; // trace values of 76 and more

    using HeldMask = SxHeldImage<SxImageAlphaByte>;
    using HeldImage = SxHeldImage<SxImageRgbaBytes>;

    // ---- Traced outlines ----

    std::vector<SxBezierCurve> traceOutlines(const SxImageAlphaByte& mask, int turdSize)
    {
        std::vector<SxBezierCurve> curves;
        traceMaskToBezierCurves(curves, mask, turdSize, defaultTraceLevel, 255, 1.0f);
        return curves;
    }

    // Sums the straight distances between neighbouring anchors and ignores the handles, so a
    // bulging curve counts as shorter than it is drawn. With one anchor or none the sum is 0.
    float anchorPolylineLength(const SxBezierCurve& curve) noexcept
    {
        float length = 0.0f;
        for (size_t i = 1; i < curve.anchors.size(); ++i)
            length += distanceBetween(curve.anchors[i - 1].mAnchor, curve.anchors[i].mAnchor);
        return length;
    }

    // The order of the steps matters: length is measured on the anchors left after thinning, and
    // handles are smoothed last, just for the curves that survive.
    struct OutlineCleanup
    {
        float anchorSpacing, smoothing, minimumLength;

        void apply(std::vector<SxBezierCurve>& curves) const
        {
            if (anchorSpacing != 0.0f)
                for (auto& c : curves)
                    c.thinAnchors(anchorSpacing);
            // Equality counts as too short, so any positive minimum also drops a curve with a
            // single anchor, whose length is 0.
            if (minimumLength != 0.0f)
                curves.erase(std::remove_if(curves.begin(), curves.end(),
                                            [this](const SxBezierCurve& c) { return anchorPolylineLength(c) <= minimumLength; }),
                             curves.end());
            if (smoothing != 0.0f)
                for (auto& c : curves)
                    c.smoothHandles(smoothing);
        }
    };

    void strokesFromSampledCurves(const SxImageRgbaBytes& image, const std::vector<SxBezierCurve>& curves, float steps,
                                  std::vector<SxStroke>& strokes)
    {
        for (const SxBezierCurve& curve : curves)
        {
            Path points;
            curve.samplePoints(points, steps);
            // middleOf reads element size / 2, which an empty path does not have.
            if (!points.isEmpty())
            {
                // Read in a statement of its own because the path is moved into the stroke; as
                // arguments of one call the move and the lookup could run in either order.
                const PackedColor colour = pixelAt(image, middleOf(points));
                appendStroke(strokes, std::move(points), colour);
            }
        }
    }

    // Each curve becomes one to ten copies, every anchor moved by up to 2.5 pixels on each axis,
    // less where its neighbour is close, so that short details keep their shape.
    std::vector<SxBezierCurve> jitteredCopies(const std::vector<SxBezierCurve>& curves)
    {
        // One counter with the fixed seed 0 runs through all curves and copies. The order of the
        // draws is therefore part of the result: an extra draw, or x and y swapped, changes the
        // offsets that follow.
        int k = 0;
        const auto draw = [&k] { return seededRandomAt(k++, 0); };

        std::vector<SxBezierCurve> out;
        for (const SxBezierCurve& curve : curves)
        {
            const size_t n = curve.anchors.size();
            std::vector<float> reach(n, 0.125f);
            // The distance is taken to the previous anchor, for the first one to the next. A lone
            // anchor has no neighbour to index and keeps 0.125.
            for (size_t a = 0; a < n && n > 1; ++a)
            {
                const float d = distanceBetween(curve.anchors[a].mAnchor, curve.anchors[a == 0 ? 1 : a - 1].mAnchor);
                // From 30 pixels on the reach is the full 1; 15 pixels give 0.5, so a shift of at
                // most 1.25 pixels; below 3.75 the floor of 0.125 still allows about 0.31.
                reach[a] = std::max(std::min(d / 30.0f, 1.0f), 0.125f);
            }

            // A draw of 0.37 gives 4.7, cut to 4 copies; the added 1 guarantees at least one.
            const int copies = (int) (draw() * 10.0f + 1.0f);
            for (int c = 0; c < copies; ++c)
            {
                // Starts from the untouched curve, so jitter does not add up from copy to copy.
                SxBezierCurve copy = curve;
                for (size_t a = 0; a < n; ++a)
                {
                    copy.anchors[a].mAnchor.x += (draw() * 5.0f - 2.5f) * reach[a];
                    copy.anchors[a].mAnchor.y += (draw() * 5.0f - 2.5f) * reach[a];
                }
                out.push_back(std::move(copy));
            }
        }
        return out;
    }

    // The photocopy of the image (sharpness 1) as line art: inverted, so dark lines are high.
    HeldMask photocopyLineMask(const SxImageRgbaBytes& image, float radius, float whiteShare)
    {
        // The mask has the picture's size, so positions traced in it serve directly as picture
        // positions. The tone adjustment works in place after the inversion, so its shift acts on
        // values where the lines are high.
        HeldMask mask(new SxImageAlphaByte(image.width, image.height));
        photocopyColorToAlpha(image, *mask, radius, 1.0f, whiteShare);
        mask->invert();
        adjustBrightnessContrastAlpha(*mask, *mask, 0.4f, 0.95f);
        return mask;
    }

    // The image inverted and box-blurred, with the unchanged image overlaid on top: the broad
    // shapes' edges, for a second, coarser outline pass.
    HeldImage invertedBlurOverlay(const SxImageRgbaBytes& image, float blurRadius)
    {
        // Works on a clone because the picture is needed unchanged as the overlay's other input,
        // and later by the callers for colours.
        HeldImage inverted(image.clone());
        inverted->invert();
        boxBlurColor(*inverted, *inverted, blurRadius);
        HeldImage out(new SxImageRgbaBytes(image.width, image.height));
        blendOverlay(*out, *inverted, image);
        return out;
    }

    // ---- Hatching ----

    float segmentDirection(const PathPoint& from, const PathPoint& to) noexcept
    {
        // x is passed first, so the angle is measured from the y axis: straight down the image
        // gives 0, straight right π / 2. Chaining compares such angles only with one another, so
        // the choice of axis does not matter there.
        return std::atan2(to.x - from.x, to.y - from.y);
    }

    // Segments of the mask with the hatching's lengths and steps.
    void appendHatchSegments(const SxImageAlphaByte& mask, std::vector<SxSegment>& segments)
    {
        extractMaskSegments(mask, segments, 5.0f, 50.0f, 4.0f, 1.0f);
    }

    // A chain of segments as pencil strokes: the anchors jittered, a smooth curve through them
    // cut into five consecutive strokes.
    void appendChainStrokes(const SxImageRgbaBytes& image, const Path& chain, int32_t seed, int& jitterIndex,
                            float diameter, std::vector<SxStroke>& strokes)
    {
        SxBezierCurve curve;
        for (const PathPoint& p : chain)
        {
            PathPoint moved = p;
            // The draw is mapped to −1 … 1, then to 2.5 pixels either way. The index belongs to
            // the caller and runs on across chains, so chains do not share one set of offsets.
            moved.x += (seededRandomAt(jitterIndex++, seed) * 2.0f - 1.0f) * 2.5f;
            moved.y += (seededRandomAt(jitterIndex++, seed) * 2.0f - 1.0f) * 2.5f;
            curve.anchors.emplace_back(moved);
        }
        Path points;
        curve.sampleSmoothThroughAnchors(points, 5.0f);

        constexpr int parts = 5;
        const int n = points.size();
        for (int part = 0; part < parts; ++part)
        {
            // Integer bounds cover the points without gap or overlap: 12 points split at 0, 2, 4,
            // 7, 9, 12. With fewer than five points some parts are empty and are skipped, so
            // middleOf gets at least one point.
            const int from = part * n / parts, to = (part + 1) * n / parts;
            if (to <= from)
                continue;
            Path piece;
            for (int i = from; i < to; ++i)
                piece.add(points.getReference(i));
            const PackedColor colour = pixelAt(image, middleOf(piece));
            appendStroke(strokes, std::move(piece), colour, diameter);
        }
    }

    // Every stride-th segment starts a chain, which twice over the list takes up segments that
    // begin close to its end and keep roughly its direction.
    void chainSegmentsIntoStrokes(const SxImageRgbaBytes& image, const std::vector<SxSegment>& segments, int32_t density,
                                  int32_t seed, float diameter, std::vector<SxStroke>& strokes)
    {
        // Density 100 gives 10, then a stride of 6, so segments 0, 6, 12 … start chains. Density 0
        // or below counts as 1 (stride 666), and from 500 upwards each segment starts one.
        const int perThousand = std::max((int) (1000 / std::max(density, 1)), 1);
        const size_t stride = (size_t) std::max((int) ((float) perThousand / 1.5f), 1);
        int jitterIndex = 0;

        for (size_t i = 0; i < segments.size(); i += stride)
        {
            const SxSegment& first = segments[i];
            Path chain { first.mPt1, first.mPt2 };
            PathPoint end = first.mPt2;
            float direction = segmentDirection(first.mPt1, first.mPt2);

            // A single pass would miss segments that lie earlier in the list than the one that
            // moved the end; the second pass picks up some of these. Segments are not marked as
            // used, so one may serve several chains.
            for (int pass = 0; pass < 2; ++pass)
                for (size_t j = 0; j < segments.size(); ++j)
                {
                    const SxSegment& next = segments[j];
                    // Points less than 5 apart are also within 8.75 on both axes, so the axis
                    // tests reject nothing the distance test would accept; they just spare its
                    // cost.
                    if (j == i || std::abs(next.mPt1.x - end.x) >= 8.75f || std::abs(next.mPt1.y - end.y) >= 8.75f
                        || distanceBetween(next.mPt1, end) >= 5.0f)
                        continue;
                    const float nextDirection = segmentDirection(next.mPt1, next.mPt2);
                    // About 50 degrees, measured against the last link and not the first, so a
                    // chain can bend gradually far from its starting direction.
                    if (std::abs(nextDirection - direction) >= 0.875f)
                        continue;
                    // Only the far end is added; the small gap to the segment's own start is
                    // bridged by the line.
                    chain.add(next.mPt2);
                    end = next.mPt2;
                    direction = nextDirection;
                }

            // More than two points means at least one segment was linked. An unlinked one is kept
            // when longer than 10 pixels, drawn straight without jitter; mPt2 is also what
            // middleOf would pick from two points.
            if (chain.size() > 2)
                appendChainStrokes(image, chain, seed, jitterIndex, diameter, strokes);
            else if (distanceBetween(first.mPt1, first.mPt2) > 10.0f)
                appendStroke(strokes, chain, pixelAt(image, first.mPt2), diameter);
        }
    }

}

// ---- Traced outlines ----

void traceJitteredOutlineStrokes(const SxImageRgbaBytes& image, std::vector<SxStroke>& strokes, float anchorSpacing,
                                 float smoothing, float minimumLength)
{
    if (image.isEmpty())
        return;

    SxImageAlphaByte mask(image.width, image.height);
    // The radius grows with the picture's width: 24 at 1024 pixels, 48 at 2048. The photocopy is
    // not inverted here, unlike in photocopyLineMask.
    photocopyColorToAlpha(image, mask, (float) image.width / 1024.0f * 24.0f, 0.95f, 0.65f);
    adjustBrightnessContrastAlpha(mask, mask, -0.25f, 0.95f);

    const OutlineCleanup cleanup { anchorSpacing, smoothing, minimumLength };
    std::vector<SxBezierCurve> curves = traceOutlines(mask, 10);
    cleanup.apply(curves);

    std::vector<SxBezierCurve> pieces;
    for (const SxBezierCurve& curve : curves)
        for (SxBezierCurve& piece : splitAnchorsByLength(curve.anchors, 200.0f))
            pieces.push_back(std::move(piece));

    std::vector<SxBezierCurve> copies = jitteredCopies(pieces);
    // A second cleanup, because splitting and jittering changed the lengths: a short remainder of
    // a long outline is measured on its own here and may be dropped.
    cleanup.apply(copies);
    strokesFromSampledCurves(image, copies, 20.0f, strokes);
}

void tracePhotocopyOutlineStrokes(const SxImageRgbaBytes& image, std::vector<SxStroke>& strokes, float radius,
                                  float anchorSpacing, float smoothing, float minimumLength)
{
    if (image.isEmpty())
        return;

    // The temporary mask lives until the end of the full expression, so it is still valid while
    // being traced.
    std::vector<SxBezierCurve> curves = traceOutlines(*photocopyLineMask(image, radius, 0.3625f), 10);
    const HeldImage broad = invertedBlurOverlay(image, 3.0f);
    for (SxBezierCurve& c : traceOutlines(*photocopyLineMask(*broad, radius, 0.23625f), 10))
        curves.push_back(std::move(c));

    // Both sets of outlines are cleaned together, and their colours come from the picture itself,
    // not from the inverted overlay.
    OutlineCleanup { anchorSpacing, smoothing, minimumLength }.apply(curves);
    strokesFromSampledCurves(image, curves, 5.0f, strokes);
}

void traceMaskStrokes(const SxImageRgbaBytes& image, const SxImageAlphaByte& mask, std::vector<SxStroke>& strokes,
                      float anchorSpacing, float smoothing, float minimumLength)
{
    // Beyond not being empty, mask and picture need not match in size. Mask positions are used
    // unscaled, and pixelAtClamped needs a width and height of at least 1 for its clamp range to
    // be valid.
    if (image.isEmpty() || mask.isEmpty())
        return;

    std::vector<SxBezierCurve> curves = traceOutlines(mask, 5);
    OutlineCleanup { anchorSpacing, smoothing, minimumLength }.apply(curves);
    for (const SxBezierCurve& curve : curves)
    {
        std::vector<Path> pieces;
        curve.sampleIntoPolylines(pieces, 20.0f, 5.0f);
        for (Path& piece : pieces)
            if (!piece.isEmpty())
            {
                const PackedColor colour = pixelAtClamped(image, middleOf(piece));
                appendStroke(strokes, std::move(piece), colour);
            }
    }
}

// ---- Hatching ----

void hatchStrokesFromPhotocopy(const SxImageRgbaBytes& image, std::vector<SxStroke>& strokes, int32_t density,
                               int32_t seed, float radius, const SxBrush& brush)
{
    if (image.isEmpty())
        return;

    std::vector<SxSegment> segments;
    appendHatchSegments(*photocopyLineMask(image, radius, 0.3625f), segments);

    const HeldImage broad = invertedBlurOverlay(image, 6.0f);
    HeldImage doubled(new SxImageRgbaBytes(image.width, image.height));
    // Overlaying the image on itself strengthens its contrast before the second line mask is made.
    blendOverlay(*doubled, *broad, *broad);
    appendHatchSegments(*photocopyLineMask(*doubled, radius, 0.3625f), segments);

    // Both masks feed one list, so a chain may pass from a segment of one into a segment of the
    // other.
    chainSegmentsIntoStrokes(image, segments, density, seed, brush.size, strokes);
}

void hatchStrokesFromOutline(const SxImageRgbaBytes& image, std::vector<SxStroke>& strokes, int32_t density,
                             int32_t seed, const SxBrush& brush, float detail)
{
    if (image.isEmpty())
        return;

    SxImageAlphaByte grey(image);
    SxImageAlphaByte outline(image.width, image.height);
    // The last argument follows the longer side: 1 at 1400 pixels, 2 at 2800.
    inkOutlineAlpha(grey, outline, 0.75f, detail, 0.0f, true, (float) std::max(image.width, image.height) / 1400.0f);

    std::vector<SxSegment> segments;
    appendHatchSegments(outline, segments);
    chainSegmentsIntoStrokes(image, segments, density, seed, brush.size, strokes);
}
