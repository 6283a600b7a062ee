/*
 * Presses creases into a height plane and, for folds, edits the picture as well. A crease is a
 * segment paired by index with a record; updateGeometry has to run on the segment, and prepare on
 * the record, before pixels are tested against a LineFrame. renderPaperCreases cuts the plane into
 * row bands, and each band adds the whole list within its own rows, so the bands can write side by
 * side without locks. renderCreaseFolds treats type 3 on its own, one fold after another: it
 * orients the line, clears the flap, marks where it lands and raises a ridge there.
 */
#include "SxPaperCreases.h"

#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxRowBands.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
    // The line of a refreshed segment (updateGeometry) as the distance tests want it.
    struct LineFrame
    {
        double x1, y1, x2, y2, ux, uy, length;

        // Copies the unit vector and length as they stand, so a segment moved since its last
        // updateGeometry gives wrong distances. The sign of side follows the direction: on a line
        // from (0, 20) toward larger x, the point (30, 25) gives +5.
        explicit LineFrame(const SxSegment& s) noexcept
            : x1(s.mPt1.x), y1(s.mPt1.y), x2(s.mPt2.x), y2(s.mPt2.y), ux(s.unitX), uy(s.unitY), length(s.length)
        {
        }
        double along(double x, double y) const noexcept { return (x - x1) * ux + (y - y1) * uy; }
        // Positive on the left of the direction of travel (y down).
        double side(double x, double y) const noexcept { return (y - y1) * ux - (x - x1) * uy; }
        // Distance to the segment, not to the endless line, which rounds the ends of a crease. For
        // a line from (0, 0) to (10, 0), the point (5, 4) gives 16 and (13, 4) gives 9 + 16 = 25.
        // It stays squared so that callers can reject pixels without a root.
        double squaredDistance(double x, double y) const noexcept
        {
            const double k = x - x1, l = y - y1, a = k * ux + l * uy;
            if (a < 0.0)
                return k * k + l * l;
            if (a > length)
                return (x - x2) * (x - x2) + (y - y2) * (y - y2);
            const double across = l * ux - k * uy;
            return across * across;
        }
    };

    // Inclusive pixel bounds.
    struct PixelBox
    {
        // The default box is empty, since right lies before left; a box of one pixel has right
        // equal to left.
        int left = 0, top = 0, right = -1, bottom = -1;
        bool isEmpty() const noexcept { return right < left || bottom < top; }
    };

    PixelBox boxAround(const SxSegment& s, double grow) noexcept
    {
        const double l = std::min(s.mPt1.x, s.mPt2.x) - grow, r = std::max(s.mPt1.x, s.mPt2.x) + grow;
        const double t = std::min(s.mPt1.y, s.mPt2.y) - grow, b = std::max(s.mPt1.y, s.mPt2.y) + grow;
        // Far-off lines must not overflow the int conversion.
        const auto toInt = [](double v) { return (int) std::clamp(v, -1.0e9, 1.0e9); };
        return { toInt(std::floor(l)), toInt(std::floor(t)), toInt(std::ceil(r)), toInt(std::ceil(b)) };
    }

    // right and bottom are the last pixels allowed, not sizes. A box wholly outside comes back
    // with its sides crossed, so callers test isEmpty before looping.
    PixelBox clipped(PixelBox box, int right, int bottom) noexcept
    {
        box.left = std::max(box.left, 0);
        box.top = std::max(box.top, 0);
        box.right = std::min(box.right, right);
        box.bottom = std::min(box.bottom, bottom);
        return box;
    }

    PixelBox clippedToBand(PixelBox box, const SxCreaseBand& band) noexcept
    {
        // Rounds inward, unlike boxAround, so that a pixel outside the band is never taken;
        // neighbouring bands would otherwise add the same row twice.
        box.left = std::max(box.left, (int) std::ceil(band.left));
        box.top = std::max(box.top, (int) std::ceil(band.top));
        box.right = std::min(box.right, (int) std::floor(band.right));
        box.bottom = std::min(box.bottom, (int) std::floor(band.bottom));
        return box;
    }

    // The box's rows in bands on all cores, each band as a box of its own.
    template <typename Body>
    void forEachRowBandOfBox(const PixelBox& box, Body&& body)
    {
        // The box must not be empty, or the row count would be zero or negative; both callers
        // return before that. A band's end is exclusive and the box's bottom inclusive: with top
        // 5, the band 0 to 4 becomes rows 5 to 8.
        sx::forEachRowBandOf(box.bottom - box.top + 1, box.right - box.left + 1, [&](int first, int end) {
            PixelBox rows = box;
            rows.top = box.top + first;
            rows.bottom = box.top + end - 1;
            body(rows);
        });
    }

    // 1 for a plane whose longer side is 1024, 2 for 2048. Noise coordinates are divided by it, so
    // the grain grows with the picture.
    float scaleOf(const FloatPlane& plane) noexcept { return (float) std::max(plane.width, plane.height) / 1024.0f; }

    float* rowOf(FloatPlane& plane, int y) noexcept { return plane.values + (size_t) y * (size_t) plane.width; }

    // The second plane only when it can take the same pixels.
    FloatPlane* usableSecond(const FloatPlane& heightPlane, FloatPlane* second) noexcept
    {
        // A second plane of another size is ignored rather than refused: the height plane is still
        // drawn.
        return second != nullptr && second->values != nullptr && second->width == heightPlane.width
                       && second->height == heightPlane.height
                   ? second
                   : nullptr;
    }

    float textureAt(const SxImageAlphaByte& texture, int x, int y, const FloatPlane& plane)
    {
        // Stretches the texture over the whole plane, whatever its proportions. The division needs
        // a plane that is not empty, and callers check usableTexture first.
        return (float) texture.getInterpolatedPixel((float) x * (float) texture.width / (float) plane.width,
                                                    (float) y * (float) texture.height / (float) plane.height,
                                                    ResampleQuality::bilinear);
    }

    bool usableTexture(const SxImageAlphaByte* texture) noexcept
    {
        return texture != nullptr && ! texture->isEmpty() && texture->width > 0 && texture->height > 0;
    }

    // A soft crease: a smooth trough (or ridge) of radius r around the line, with fine bumps
    // near the line and a noisy, textured falloff.
    struct SoftCrease
    {
        LineFrame line;
        float radius = 0.0f;    // whole pixels
        float bumpAmount = 0.0f;
        float strength = 0.0f;
        const SxCreaseData* record = nullptr;
    };

    // Adds to the planes without reading neighbouring pixels, so creases may overlap and bands may
    // run at once. Both planes get the same change. The box must lie inside the plane, as rows are
    // indexed unchecked.
    void pressSoftCrease(FloatPlane& plane, FloatPlane* second, const SoftCrease& c, const SxImageAlphaByte* texture,
                         const PixelBox& box)
    {
        const SxCreaseData& record = *c.record;
        const float s = scaleOf(plane);
        const double r2 = (0.75 * c.radius) * (0.75 * c.radius);
        // r2 ends the trough at three quarters of the radius, and near is a share of that reach.
        // Radius 40 at scale 1 reaches 30 pixels, with near 0.075, or 2.25 pixels.
        const float near = 3.0f * s / c.radius;
        const float sign = record.mWayup != 0 ? 1.0f : -1.0f;
        const bool textured = record.mUneven != 0.0f && usableTexture(texture);
        FractalNoise::CellCache unevenCells;
        for (int y = box.top; y <= box.bottom; ++y)
        {
            float* row = rowOf(plane, y);
            float* secondRow = second != nullptr ? rowOf(*second, y) : nullptr;
            for (int x = box.left; x <= box.right; ++x)
            {
                const double q = c.line.squaredDistance(x, y);
                if (! (q < r2))
                    continue;
                float change = 0.0f;
                float d = (float) std::sqrt(q / r2);
                if (d < near)
                {
                    const float p = d / near;
                    if (record.mBumps != 0.0f)
                        change -= (record.noise.sample((float) x * 0.15f / s, (float) y * 0.15f / s) - 0.5f)
                                  * (1.0f - p) * (1.0f - p) * sign * record.mBumps * c.bumpAmount / 7.0f;
                    // Rounds the bottom, which would otherwise come to a sharp point on the line.
                    // d runs from half of near at p = 0 to near at p = 1, where value and slope
                    // both meet the untouched falloff.
                    d = (0.5f * p * p + 0.5f) * near;
                }
                // The remap can lift d past 1 when the radius is small: radius 2 at scale 1 makes
                // near 1.5. The texture is left out there.
                if (textured && d < 1.0f)
                {
                    const float t = textureAt(*texture, x, y, plane);
                    // The texture shortens the distance and so strengthens the crease close to the
                    // line; the seventh power leaves under 1 % of that at d = 0.5. The clamp keeps
                    // d from turning negative.
                    d *= 1.0f - std::clamp(std::pow(1.0f - d, 7.0f) * t / 255.0f * record.mUneven, 0.0f, 1.0f);
                }
                float e = 1.0f - d;
                if (record.mUneven != 0.0f)
                    e *= 1.0f - (record.noise.sample((float) x * 0.0085f / s, (float) y * 0.0085f / s, unevenCells) - 0.5f) * 0.5f
                                    * record.mUneven * 0.25f;
                // The cubic falloff leaves an eighth of the strength at d = 0.5.
                change += sign * c.strength * e * e * e;
                row[x] += change;
                if (secondRow != nullptr)
                    secondRow[x] += change;
            }
        }
    }

    // Types 2 and 9: a ramp across the line, W pixels wide; type 2 on one side only, with noise.
    void pressStep(FloatPlane& plane, FloatPlane* second, const LineFrame& line, const SxCreaseData& record, int w,
                   bool oneSided, const PixelBox& box)
    {
        const float s = scaleOf(plane);
        const float sign = record.mWayup != 0 ? 1.0f : -1.0f;
        // The one-sided step keeps half its strength at depth 0, 3.5 of 7, while the two-sided one
        // vanishes.
        const float strength = oneSided ? 7.0f * (0.5f * record.mDepth + 0.5f) : 7.0f * record.mDepth;
        FractalNoise::CellCache cells;
        for (int y = box.top; y <= box.bottom; ++y)
        {
            float* row = rowOf(plane, y);
            float* secondRow = second != nullptr ? rowOf(*second, y) : nullptr;
            for (int x = box.left; x <= box.right; ++x)
            {
                // Measured from the endless line, so the step does not round off at the segment's
                // ends; the box alone stops it there.
                const float f = (float) line.side(x, y);
                if (oneSided && ! (f < 0.0f))
                    continue;
                // Zero on the line and 1 from w pixels on, so the step holds its full height out
                // to the edge of the box instead of falling back.
                const float c = std::clamp(std::abs(f) / (float) w, 0.0f, 1.0f);
                float a = c * c * c;
                if (oneSided)
                {
                    // Noise is read along and across the line, so its grain turns with the crease.
                    // With c 0.5, a sample of 0.5 and mUneven 1 the factor is 1.45 - 0.175 =
                    // 1.275.
                    if (record.mUneven != 0.0f)
                    {
                        const float along = (float) line.along(x, y);
                        a *= 1.45f - (1.0f - c) * record.noise.sample(along * 0.0075f / s, f * 0.0075f / s, cells)
                                         * 1.75f * record.mUneven * 0.4f;
                    }
                    a *= strength * sign;
                }
                else
                    a *= 1.45f * strength * sign;
                // The second plane moves the other way by a quarter, unlike under a soft crease:
                // +4 here is -1 there.
                row[x] += a;
                if (secondRow != nullptr)
                    secondRow[x] -= a / 4.0f;
            }
        }
    }

    // Segment and record come by value because both are refreshed here while other bands may be
    // reading the same lists.
    void renderOneCrease(FloatPlane& plane, FloatPlane* second, SxSegment segment, SxCreaseData record,
                         const SxImageAlphaByte* texture, const SxCreaseBand& band)
    {
        segment.updateGeometry();
        // Needs the length that updateGeometry has just set. Each band prepares from the same
        // seed, so the noise joins up across band borders.
        record.prepare(segment, record.mSeed);
        const LineFrame line(segment);
        const int side = std::max(plane.width, plane.height);
        // Types other than 0, 1, 2 and 9 draw nothing here; type 3 belongs to renderCreaseFolds.
        const int type = record.mCreaseType;
        if (type == 0 || type == 1)
        {
            float width, depth;
            if (type == 1)
            {
                width = 0.5f * record.mWidth + 0.125f;
                depth = (0.85f * record.mDepth + 0.15f) * (record.mWidth + 1.0f) * 0.5f;
            }
            else
            {
                depth = 0.1f * record.mDepth + 0.0125f;
                width = 0.2f * record.mWidth + 0.1f + 0.1f * depth;
            }
            // For types 0 and 1 mWidth is a share of the longer side. With mWidth 0.2, mDepth 0.5
            // and side 1024, type 1 gets width 0.225 and radius 115, type 0 gets 0.14625 and 74. A
            // radius under 1 is dropped, as pressSoftCrease divides by it.
            const float radius = (float) (int) (0.5f * width * (float) side);
            if (! (radius >= 1.0f))
                return;
            const SoftCrease crease { line, radius, depth, 7.0f * depth, &record };
            // The last row and column stay out: the normals read one pixel beyond.
            const PixelBox box = clippedToBand(clipped(boxAround(segment, radius), plane.width - 2, plane.height - 2), band);
            if (! box.isEmpty())
                pressSoftCrease(plane, second, crease, texture, box);
            return;
        }
        if (type == 2 || type == 9)
        {
            // A width under one pixel would divide by zero: such a crease draws nothing.
            const float w = std::floor(record.mWidth);
            // Here mWidth counts pixels, so 12.8 gives 12. The upper limit keeps the later cast to
            // int in range, and the negated test also turns NaN away.
            if (! (w >= 1.0f) || w > 1.0e6f)
                return;
            const PixelBox box = clippedToBand(clipped(boxAround(segment, w), plane.width - 1, plane.height - 1), band);
            if (! box.isEmpty())
                pressStep(plane, second, line, record, (int) w, type == 2, box);
        }
    }

    bool planeIsUsable(const FloatPlane& plane) noexcept
    {
        return plane.values != nullptr && plane.width > 0 && plane.height > 0;
    }

    SxCreaseBand rowsBand(int first, int end, int width) noexcept
    {
        // Turns the exclusive end into an inclusive bottom: rows 0 to 10 become 0 to 9.
        return { 0.0f, (float) first, (float) (width - 1), (float) (end - 1) };
    }
}

//==============================================================================
void SxCreaseData::prepare(const SxSegment& segment, int seedOffset)
{
    mLength = (float) segment.length;
    mWayupSign = mWayup != 0 ? 1.0f : -1.0f;
    // Callers in this code pass mSeed as the offset too, so seed 3 sets the noise to 3 + 99 = 102.
    // Changing either part changes the grain of existing creases.
    noise.setSeed(seedOffset + 33 * mSeed);
    noise.setWavelength(mFrequency / 25.0f * 0.5f);
    noise.setOctaveCount(7);
}

// The lists arrive by value and are moved in, so the caller may change its own afterwards. The
// plane's pixels and the texture are not copied and must outlive run.
PaperCreaseThread::PaperCreaseThread(FloatPlane& height, FloatPlane* second, std::vector<SxSegment> segmentCopies,
                                     std::vector<SxCreaseData> creaseCopies, const SxImageAlphaByte* textureToUse,
                                     const SxCreaseBand& rows)
    : heightPlane(height), secondPlane(second), segments(std::move(segmentCopies)), creases(std::move(creaseCopies)),
      texture(textureToUse), band(rows)
{
}

void PaperCreaseThread::run()
{
    renderCreaseBand(heightPlane, secondPlane, segments, creases, texture, band);
}

void renderCreaseBand(FloatPlane& heightPlane, FloatPlane* secondPlane, const std::vector<SxSegment>& segments,
                      const std::vector<SxCreaseData>& creases, const SxImageAlphaByte* texture,
                      const SxCreaseBand& band)
{
    if (! planeIsUsable(heightPlane))
        return;
    FloatPlane* second = usableSecond(heightPlane, secondPlane);
    // Pairs by index; entries beyond the shorter list are ignored.
    const size_t count = std::min(segments.size(), creases.size());
    for (size_t i = 0; i < count; ++i)
        renderOneCrease(heightPlane, second, segments[i], creases[i], texture, band);
}

void renderPaperCreases(FloatPlane& heightPlane, FloatPlane* secondPlane, const std::vector<SxSegment>& segments,
                        const std::vector<SxCreaseData>& creases, const SxImageAlphaByte* texture)
{
    if (! planeIsUsable(heightPlane))
        return;
    // Each pixel sums the creases in list order whatever the band, so the result does not
    // depend on how the rows are cut.
    sx::forEachRowBandOf(heightPlane.height, heightPlane.width, [&](int first, int end) {
        PaperCreaseThread worker(heightPlane, secondPlane, segments, creases, texture,
                                 rowsBand(first, end, heightPlane.width));
        // A plain call on the band's own thread, finished before the worker and its copies of the
        // lists go away.
        worker.run();
    });
}

void renderCreaseStrip(const SxSegment& segment, FloatPlane& heightPlane, const SxCreaseData& crease,
                       const SxImageAlphaByte* texture)
{
    if (! planeIsUsable(heightPlane))
        return;
    SxSegment line = segment;
    line.updateGeometry();
    SxCreaseData record = crease;
    record.prepare(line, record.mSeed);
    // The whole share of the longer side, not half of it: 0.0625 of 1024 is radius 64, and the
    // trough ends at 48 pixels. Strength is the bare depth, without the factor 7 of a listed
    // crease.
    const float radius = (float) (int) ((float) std::max(heightPlane.width, heightPlane.height) * record.mWidth);
    if (! (radius >= 1.0f))
        return;
    const SoftCrease strip { LineFrame(line), radius, record.mDepth, record.mDepth, &record };
    const PixelBox box = clipped(boxAround(line, radius), heightPlane.width - 1, heightPlane.height - 1);
    if (box.isEmpty())
        return;
    forEachRowBandOfBox(box, [&](const PixelBox& rows) { pressSoftCrease(heightPlane, nullptr, strip, texture, rows); });
}

//==============================================================================
bool extendSegmentToRect(SxSegment& segment, const SxRectF& rect)
{
    // Works on a refreshed copy, so a line that misses the rectangle leaves the caller's segment
    // as it was.
    SxSegment refreshed = segment;
    refreshed.updateGeometry();
    const LineFrame line(refreshed);
    const double mx = (line.x1 + line.x2) * 0.5, my = (line.y1 + line.y2) * 0.5;
    // Reaches 5000 each way from the middle, so the result is at most 10000 long and stops short
    // of an edge farther off.
    const double reach = 5000.0;
    const double ax = mx - reach * line.ux, ay = my - reach * line.uy;
    const double dx = 2.0 * reach * line.ux, dy = 2.0 * reach * line.uy;
    // The long segment a + t·d, t in 0 … 1, cut to the rectangle edge by edge.
    double t0 = 0.0, t1 = 1.0;
    // A negative p means the line enters across this edge and raises t0, a positive p means it
    // leaves and lowers t1. With x from 0 to 100 and the middle at 50, t runs from 0.495 to 0.505.
    // A parallel line passes only if it lies inside.
    const auto clip = [&](double p, double q) {
        if (p == 0.0)
            return q >= 0.0;
        const double t = q / p;
        if (p < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return t0 <= t1;
    };
    if (! (clip(-dx, ax - rect.left) && clip(dx, rect.right - ax) && clip(-dy, ay - rect.top) && clip(dy, rect.bottom - ay)))
        return false;
    // Only the end points change; unit vector and length stay stale until the caller runs
    // updateGeometry.
    segment.mPt1.x = (float) (ax + t0 * dx);
    segment.mPt1.y = (float) (ay + t0 * dy);
    segment.mPt2.x = (float) (ax + t1 * dx);
    segment.mPt2.y = (float) (ay + t1 * dy);
    return true;
}

// Walks the segment, finds the sample lying deepest inside the rectangle and returns the border
// point nearest to it. In a 100 × 60 rectangle, a level line at y = 20 first reaches its greatest
// depth at x = 20 and gives (20, 0).
PathPoint findFarthestBorderPoint(const SxSegment& segment, const SxRectF& rect, float step)
{
    SxSegment refreshed = segment;
    refreshed.updateGeometry();
    const LineFrame line(refreshed);
    // A step of zero or less would never finish the walk, so it becomes 1.
    const double stride = step > 0.0f ? (double) step : 1.0;
    PathPoint farthest(segment.mPt1.x, segment.mPt1.y, 1.0f);
    double best = -1.0;
    for (double walked = 0.0; walked <= line.length; walked += stride)
    {
        const float x = std::clamp((float) (line.x1 + walked * line.ux), rect.left, rect.right);
        const float y = std::clamp((float) (line.y1 + walked * line.uy), rect.top, rect.bottom);
        // The nearest of the four edges, and the point on it.
        const float toLeft = x - rect.left, toRight = rect.right - x, toTop = y - rect.top, toBottom = rect.bottom - y;
        const float nearest = std::min({ toLeft, toRight, toTop, toBottom });
        PathPoint edge(x, y, 1.0f);
        if (nearest == toLeft)
            edge.x = rect.left;
        else if (nearest == toRight)
            edge.x = rect.right;
        else if (nearest == toTop)
            edge.y = rect.top;
        else
            edge.y = rect.bottom;
        // Starting from -1 lets a first sample on the border count, and the strict comparison
        // keeps the earliest of equals.
        if (nearest > best)
        {
            best = nearest;
            farthest = edge;
        }
    }
    return farthest;
}

// Returns the flap's greatest width in whole pixels, rounded down, and 0 for an empty picture. It
// changes what it is given: the segment is stretched to the picture's borders and perhaps
// reversed, and the record is prepared for it.
int32_t SxCreaseData::measureFoldWidth(SxSegment& segment, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    const SxRectF picture(0.0f, 0.0f, (float) (width - 1), (float) (height - 1));
    extendSegmentToRect(segment, picture);
    segment.updateGeometry();
    prepare(segment, mSeed);
    const PathPoint far = findFarthestBorderPoint(segment, picture, 1.0f);
    // Puts the flap on the side where side is zero or negative, as foldRows expects. Swapping the
    // ends reverses the direction and with it the sign, once the geometry is refreshed.
    if (LineFrame(segment).side(far.x, far.y) > 0.0)
    {
        std::swap(segment.mPt1, segment.mPt2);
        segment.updateGeometry();
        prepare(segment, mSeed);
    }
    const LineFrame line(segment);
    std::atomic<double> widest { 0.0 };
    sx::forEachRowBandOf(height, width, [&](int first, int end) {
        // Each band keeps its own maximum and touches the shared one once, at the end.
        double bandWidest = 0.0;
        for (int y = first; y < end; ++y)
            for (int x = 0; x < width; ++x)
            {
                const double f = line.side(x, y), along = line.along(x, y);
                // Pixels beyond the ends are left out, so the distance is purely across the line.
                if (f <= 0.0 && along >= 0.0 && along <= line.length)
                    bandWidest = std::max(bandWidest, std::sqrt(line.squaredDistance(x, y)));
            }
        double seen = widest.load();
        // A failed exchange reloads seen, so the loop stops once the band's value is stored or
        // another band has stored one as large.
        while (bandWidest > seen && ! widest.compare_exchange_weak(seen, bandWidest)) {}
    });
    return (int32_t) widest.load();
}

namespace
{
    struct Fold
    {
        LineFrame line;
        // At least 1, since foldRidge divides by it.
        int reach;
        float strength, influence;
        const SxCreaseData* record;
    };

    // The ridge height a pixel on the landing side gets, at distance f from the fold line.
    float foldRidge(const Fold& fold, float f, float along, float s, const SxImageAlphaByte* texture,
                    int x, int y, const FloatPlane& plane, FractalNoise::CellCache& cells)
    {
        const SxCreaseData& record = *fold.record;
        const float g = std::abs(f) / (float) fold.reach, t = g - 1.0f;
        const float t2 = t * t, t3 = t2 * t;
        // The polynomial equals t²(1 + t)(1 + t²), zero both on the fold line (t = -1) and at the
        // flap's landing edge (t = 0). Halfway, at t = -0.5, it gives about 0.70.
        float a = std::min(std::clamp(4.5f * (t3 + t2 + t2 * t2 + t3 * t2), 0.0f, 1.0f), 1.0f);
        if (record.mUneven != 0.0f)
            a *= 1.45f - std::max(1.0f - g, 0.0f) * record.noise.sample(along * 0.0075f / s, f * 0.0075f / s, cells) * 1.75f
                             * record.mUneven * 0.4f;
        if (fold.influence != 0.0f && usableTexture(texture) && g < 1.0f)
        {
            // Mid-grey adds almost nothing, while darker and lighter texels both raise the ridge,
            // by 0.1 at most before the strength.
            const float tex = textureAt(*texture, x, y, plane);
            a += 0.1f * std::clamp(std::pow(1.0f - g, 7.0f) * std::abs(0.5f - tex / 255.0f) * fold.influence, 0.0f, 1.0f);
        }
        return a * fold.strength;
    }

    // Needs the segment as measureFoldWidth left it. Each band writes its own rows only; mirrored
    // reads go to the untouched original, because they cross into other bands' rows.
    void foldRows(SxImageRgbaBytes& picture, const SxImageRgbaBytes& original, SxImageRgbaBytes& marks,
                  FloatPlane& plane, const Fold& fold, const SxImageAlphaByte* texture, const PixelBox& box)
    {
        const float s = scaleOf(plane);
        const LineFrame& line = fold.line;
        const float maxX = (float) (picture.width - 1), maxY = (float) (picture.height - 1);
        FractalNoise::CellCache cells;
        for (int y = box.top; y <= box.bottom; ++y)
        {
            auto* pixels = reinterpret_cast<PackedColor*>(picture.getLinePointer(y));
            auto* markRow = reinterpret_cast<PackedColor*>(marks.getLinePointer(y));
            float* heights = rowOf(plane, y);
            for (int x = box.left; x <= box.right; ++x)
            {
                const double along = line.along(x, y), f = line.side(x, y);
                if (! (along >= 0.0 && along < line.length))
                    continue;
                if (f <= 0.0)
                {
                    // The flap has been folded away.
                    pixels[x] = packed::make(0, 0, 0, 0);
                    continue;
                }
                if (! (f < fold.reach))
                    continue;
                // Reflects the pixel across the fold line to find the part of the flap that lands
                // on it. With the line from (0, 20) toward larger x, pixel (30, 25) reads (30,
                // 15).
                const float mx = (float) (line.x1 + along * line.ux + f * line.uy);
                const float my = (float) (line.y1 + along * line.uy - f * line.ux);
                if (mx >= 0.0f && my >= 0.0f && mx <= maxX && my <= maxY)
                {
                    // Only the original's alpha is used, so transparent parts of the flap leave no
                    // mark.
                    const PackedColor seen = original.getInterpolatedPixel(mx, my, ResampleQuality::bilinear);
                    blendPixelOver(markRow[x], packed::make(packed::alpha(seen), 255, 0, 0));
                }
                // Added even where the mirrored point falls outside the picture and no mark is
                // made.
                heights[x] += foldRidge(fold, (float) f, (float) along, s, texture, x, y, plane, cells);
            }
        }
    }
}

bool renderCreaseFolds(SxImageRgbaBytes& picture, SxImageRgbaBytes& foldMarks, FloatPlane& heightPlane,
                       const std::vector<SxSegment>& segments, const std::vector<SxCreaseData>& creases,
                       const SxImageAlphaByte* texture, float foldAmount)
{
    const int w = heightPlane.width, h = heightPlane.height;
    // One x and y index the picture, the marks and the plane alike, so all three must agree in
    // size; otherwise nothing is touched and false is returned. A list without folds still gives
    // true.
    if (! planeIsUsable(heightPlane) || picture.isEmpty() || foldMarks.isEmpty() || picture.width != w
        || picture.height != h || foldMarks.width != w || foldMarks.height != h)
        return false;
    // The mirrored flap shows the picture as it was before any fold cleared part of it.
    const SxHeldImage<SxImageRgbaBytes> original(picture.clone());
    const size_t count = std::min(segments.size(), creases.size());
    for (size_t i = 0; i < count; ++i)
    {
        if (creases[i].mCreaseType != 3)
            continue;
        SxSegment segment = segments[i];
        SxCreaseData record = creases[i];
        segment.updateGeometry();
        // Runs before the Fold is built, because it may stretch and reverse the segment copy that
        // LineFrame reads.
        const int32_t foldWidth = record.measureFoldWidth(segment, w, h);
        // foldAmount is the share of the flap's width that is laid over: width 20 at 0.5 reaches
        // 10 pixels. Under one pixel the fold is skipped whole, so the picture is not cleared
        // either.
        const float reach = std::floor((float) foldWidth * foldAmount);
        if (! (reach >= 1.0f))
            continue;
        // Depth 0 still gives a ridge strength of 1.75, and depth 1 gives 6.3. The added 0.2 lets
        // the texture show on a record whose mUneven is 0.
        const Fold fold { LineFrame(segment), (int) reach, (0.65f * record.mDepth + 0.25f) * 7.0f, record.mUneven + 0.2f,
                          &record };
        const PixelBox box = clipped(boxAround(segment, reach), w - 1, h - 1);
        if (box.isEmpty())
            continue;
        forEachRowBandOfBox(box, [&](const PixelBox& rows) {
            foldRows(picture, *original, foldMarks, heightPlane, fold, texture, rows);
        });
    }
    return true;
}
