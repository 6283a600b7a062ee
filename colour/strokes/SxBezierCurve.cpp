/*
 * Samples, reshapes, splits, stores and loads curves made of anchors with two handles each.
 * Sampling asks getNumPieces how many cubic pieces there are and getSegment for each one, then
 * steps t along it; sampleSmoothThroughAnchors instead interpolates through the anchor points and
 * ignores the handles. Saving writes a base64 block, while loading accepts that block or a nested
 * property set and drops the anchors if a coordinate is not finite. The free functions at the end
 * work on plain anchor lists.
 */
#include "SxBezierCurve.h"
#include <algorithm>
#include <cmath>
#include "SxGeometry.h"
#include "SxPropertySet.h"
#include "SxStoredBlock.h"
#include "SxStoredNumber.h"

namespace
{
    // t = 0, step, 2·step … while t ≤ 1 + step / 10, accumulated in double, so an integral
    // step count visits both ends of the piece.
    template <typename Visit>
    void forEachPieceStep(double step, Visit&& visit)
    {
        // With 4 steps t takes five values from 0 to 1. With 2.5 steps the step is 0.4 and the
        // limit 1.04, so t stops at 0.8 and the end of the piece is not visited.
        for (double t = 0.0; t <= 1.0 + 0.1 * step; t += step)
            visit(t);
    }

    // Zero would divide by zero and an infinite count would make the step 0, so the sampling loops
    // would never end. NaN fails the first test.
    bool isUsableStepCount(float steps) noexcept { return steps > 0.0f && std::isfinite(steps); }

    PathPoint pointFromXY(double x, double y) noexcept { return PathPoint((float) x, (float) y); }

    // Moves the x and y of a handle to s·target + (1 − s)·old; z follows the anchor.
    void blendHandle(PathPoint& handle, float targetX, float targetY, float s, float anchorZ) noexcept
    {
        // s = 1 puts the handle on the target, s = 0 leaves its x and y alone.
        handle.x = s * targetX + (1.0f - s) * handle.x;
        handle.y = s * targetY + (1.0f - s) * handle.y;
        handle.z = anchorZ;
    }

    constexpr size_t bytesPerStoredAnchor = 6 * 4;
    constexpr int keysPerStoredAnchor = 6;
    // Far beyond any traced outline; only a forged count comes near it. Filling samples each
    // anchor many times over, so the cap also bounds what one stored curve can cost.
    constexpr int maxStoredAnchors = 1 << 16;

    // Only x and y are stored; the rest of each point takes its defaults.
    BezierAnchor anchorFromStored(const float (&v)[6]) noexcept
    {
        return BezierAnchor(PathPoint(v[0], v[1]), PathPoint(v[2], v[3]), PathPoint(v[4], v[5]));
    }

    bool isFinitePoint(const PathPoint& p) noexcept { return std::isfinite(p.x) && std::isfinite(p.y); }

    bool allFinite(const std::vector<BezierAnchor>& anchors) noexcept
    {
        return std::all_of(anchors.begin(), anchors.end(), [](const BezierAnchor& a) {
            return isFinitePoint(a.mAnchor) && isFinitePoint(a.mHandle1) && isFinitePoint(a.mHandle2);
        });
    }

    // The reads must keep the order in which saveToPropertySet writes: marker, closed,
    // positivePath, count, then six floats per anchor.
    void readBlockCurve(SxBezierCurve& curve, const juce::MemoryBlock& block)
    {
        sxblock::Reader reader { block };
        reader.readInt(); // the marker: older writers stored other values here
        curve.closed = reader.readInt() != 0;
        curve.positivePath = reader.readInt() != 0;
        // The count first: what remains is measured after it, whatever order a call's
        // arguments are evaluated in.
        const int32_t stored = reader.readInt();
        const int count = std::min(sxblock::boundedCount(stored, reader.remaining(), bytesPerStoredAnchor), maxStoredAnchors);
        curve.anchors.reserve((size_t) count);
        for (int i = 0; i < count; ++i)
        {
            float v[6];
            for (float& f : v)
                f = reader.readFloat();
            curve.anchors.push_back(anchorFromStored(v));
        }
    }

    void readNestedCurve(SxBezierCurve& curve, SxPropertySet nested)
    {
        static const char* const names[] = { "mAnchor.x", "mAnchor.y", "mHandle1.x", "mHandle1.y", "mHandle2.x", "mHandle2.y" };
        curve.closed = nested.getIntValue("Closed", 0) != 0;
        curve.positivePath = nested.getIntValue("PositivePath", 0) != 0;
        // Every anchor takes six keys, so the set's size bounds a forged count.
        const int keys = nested.getAllProperties().size();
        // A set of 15 keys, three for the header and twelve for coordinates, allows 15 / 6 = 2
        // anchors.
        const int count = readStoredInt(nested, "PointCount", 0, std::min(keys / keysPerStoredAnchor, maxStoredAnchors), 0);
        curve.anchors.reserve((size_t) count);
        for (int i = 0; i < count; ++i)
        {
            // Keys are the anchor's index followed by the name, such as "0mAnchor.x"; a missing
            // one reads as 0.
            const juce::String index(i);
            float v[6];
            for (size_t k = 0; k < 6; ++k)
                v[k] = (float) nested.getDoubleValue(index + names[k], 0.0);
            curve.anchors.push_back(anchorFromStored(v));
        }
    }

    // A positive angle turns +x towards +y: about (0, 0) with scale 2, a quarter turn takes (1, 0)
    // to (0, 2).
    void rotatePoint(PathPoint& p, double c, double s, const PathPoint& centre, float scale) noexcept
    {
        const double dx = (double) p.x - centre.x, dy = (double) p.y - centre.y;
        p = pointFromXY(centre.x + scale * (c * dx - s * dy), centre.y + scale * (s * dx + c * dy));
    }
}

BezierSegment computeBezierSegment(const PathPoint& p0, const PathPoint& p1, const PathPoint& p2, const PathPoint& p3) noexcept
{
    BezierSegment s;
    s.p0 = p0;
    s.p1 = p1;
    s.p2 = p2;
    s.p3 = p3;
    // Coefficients of x(t) = ax·t³ + bx·t² + cx·t + p0.x, and likewise for y. Each uses the ones
    // before it, so c, b, a must be computed in this order. Evenly spaced x values 0, 1, 2, 3 give
    // cx = 3, bx = 0, ax = 0, a straight run x = 3t.
    s.cx = 3.0 * ((double) p1.x - p0.x);
    s.bx = 3.0 * ((double) p2.x - p1.x) - s.cx;
    s.ax = (double) p3.x - p0.x - s.cx - s.bx;
    s.cy = 3.0 * ((double) p1.y - p0.y);
    s.by = 3.0 * ((double) p2.y - p1.y) - s.cy;
    s.ay = (double) p3.y - p0.y - s.cy - s.by;
    return s;
}

//==============================================================================
int SxBezierCurve::getNumPieces() const noexcept
{
    const int n = (int) anchors.size();
    // A closed curve has one more piece, from the last anchor back to the first. The max keeps an
    // empty open curve at 0 instead of −1.
    return closed ? n : std::max(n - 1, 0);
}

BezierSegment SxBezierCurve::getSegment(int index) const noexcept
{
    // The index is not checked: it must lie in 0 … getNumPieces() − 1, which also rules out an
    // empty list.
    const BezierAnchor& from = anchors[(size_t) index];
    if (anchors.size() == 1)
        return computeBezierSegment(from.mAnchor, from.mHandle2, from.mAnchor, from.mAnchor);

    // The remainder wraps the closing piece: with three anchors, index 2 runs from anchor 2 to
    // anchor 0.
    const BezierAnchor& to = anchors[((size_t) index + 1) % anchors.size()];
    return computeBezierSegment(from.mAnchor, from.mHandle2, to.mHandle1, to.mAnchor);
}

void SxBezierCurve::samplePoints(Path& out, float stepsPerPiece) const
{
    if (anchors.size() < 2 || !isUsableStepCount(stepsPerPiece))
        return;

    // Points are appended to whatever out already holds. Each piece samples both of its ends, so
    // joints appear twice: three closed pieces at 4 steps add 15 points before any closing point.
    const int firstIndex = out.size();
    const double step = 1.0 / (double) stepsPerPiece;
    for (int i = 0; i < getNumPieces(); ++i)
    {
        const BezierSegment segment = getSegment(i);
        forEachPieceStep(step, [&](double t) { out.add(segment.pointAt(t, segment.p2)); });
    }

    // Closing on this call's own first point, whatever the list held before.
    if (closed && out.size() > firstIndex)
    {
        const PathPoint first = out.getReference(firstIndex);
        const PathPoint& last = out.getReference(out.size() - 1);
        if (last.x != first.x || last.y != first.y)
            out.add(first);
    }
}

void SxBezierCurve::sampleIntoPolylines(std::vector<Path>& out, float maxLength, float stepsPerPiece) const
{
    if (anchors.size() < 2 || !isUsableStepCount(stepsPerPiece))
        return;

    const double step = 1.0 / (double) stepsPerPiece;
    Path current;
    float length = 0.0f;
    // Starting on the first sample makes its distance 0, so only real chords count towards the
    // length.
    PathPoint previous = getSegment(0).p0;

    for (int i = 0; i < getNumPieces(); ++i)
    {
        const BezierSegment segment = getSegment(i);
        forEachPieceStep(step, [&](double t) {
            const PathPoint p = segment.pointAt(t, segment.p0);
            current.add(p);
            length += distanceBetween(p, previous);
            // Length is summed over chords and tested after adding a point, so a polyline may
            // overshoot by part of one chord. With points 4 apart and maxLength 10 the cut falls
            // at 12. The cut point also starts the next polyline, so neighbours join without a
            // gap.
            if (length > maxLength)
            {
                out.push_back(std::move(current));
                current = Path();
                current.add(p);
                length = 0.0f;
            }
            previous = p;
        });
    }
}

void SxBezierCurve::sampleSmoothThroughAnchors(Path& out, float stepsPerPiece) const
{
    if (anchors.size() < 2 || !isUsableStepCount(stepsPerPiece))
        return;

    const int pieces = getNumPieces();
    // The anchor points and, behind them, the end of the last piece: anchor 0 on a closed
    // curve, so the curve comes back to its start. An open curve never reads this entry.
    std::vector<PathPoint> through;
    through.reserve(anchors.size() + 1);
    for (const BezierAnchor& a : anchors)
        through.push_back(a.mAnchor);
    through.push_back(getSegment(pieces - 1).p3);

    const int last = (int) through.size() - (closed ? 0 : 1);
    const double step = 1.0 / (double) stepsPerPiece;
    // Just under 1 + step, so rounding in the sum neither adds nor drops the end point.
    const double limit = 1.0 + step * (1.0 - 1.0e-9);

    for (int i = 0; i < pieces; ++i)
    {
        // The interpolation needs a neighbour on either side. The first piece repeats its start as
        // p0 and the last repeats its end as p3, on a closed curve too.
        const PathPoint& p0 = through[(size_t) std::max(i - 1, 0)];
        const PathPoint& p1 = through[(size_t) i];
        const PathPoint& p2 = through[(size_t) i + 1];
        const PathPoint& p3 = i < last - 2 ? through[(size_t) i + 2] : p2;
        for (double t = 0.0; t < limit; t += step)
            out.add(PathPoint(interpolateSmoothCurve((float) t, p0.x, p1.x, p2.x, p3.x),
                              interpolateSmoothCurve((float) t, p0.y, p1.y, p2.y, p3.y)));
    }
}

void SxBezierCurve::smoothHandles(float factor)
{
    // The first and last anchors keep their handles, even on a closed curve. Only handles are
    // written and only anchor points are read from the neighbours, so the order of the loop does
    // not affect the result.
    for (size_t i = 1; i + 1 < anchors.size(); ++i)
    {
        const PathPoint& previous = anchors[i - 1].mAnchor;
        const PathPoint& next = anchors[i + 1].mAnchor;
        const float dx = next.x - previous.x, dy = next.y - previous.y;
        const float span = std::sqrt(dx * dx + dy * dy);
        // Neighbours at the same place give no direction to align with; the negated test also
        // skips a NaN span.
        if (!(span > 0.0f))
            continue;

        BezierAnchor& a = anchors[i];
        const float ux = dx / span, uy = dy / span;
        // The handles go parallel to the line between the neighbours, each at half the distance to
        // its own neighbour. For (0, 0), (4, 3), (8, 0) and factor 1 the middle anchor's distances
        // are 5, so its handles land on (1.5, 3) and (6.5, 3).
        const float h = distanceBetween(a.mAnchor, previous) * 0.5f;
        const float k = distanceBetween(a.mAnchor, next) * 0.5f;
        blendHandle(a.mHandle1, a.mAnchor.x - ux * h, a.mAnchor.y - uy * h, factor, a.mAnchor.z);
        blendHandle(a.mHandle2, a.mAnchor.x + ux * k, a.mAnchor.y + uy * k, factor, a.mAnchor.z);
    }
}

void SxBezierCurve::thinAnchors(float minDistance)
{
    if (anchors.size() < 2)
        return;

    std::vector<BezierAnchor> kept { anchors.front() };
    // Distance is measured from the last anchor kept, not the one just before. With anchors at x =
    // 0, 3, 6, 7 and minDistance 5, 3 is dropped and 6 kept; 7 stays because the final anchor is
    // never dropped.
    for (size_t i = 1; i < anchors.size(); ++i)
        if (i + 1 == anchors.size() || distanceBetween(anchors[i].mAnchor, kept.back().mAnchor) >= minDistance)
            kept.push_back(anchors[i]);
    anchors = std::move(kept);
}

void SxBezierCurve::saveToPropertySet(SxPropertySet& set, const juce::String& key) const
{
    juce::MemoryOutputStream out;
    out.writeInt(sxblock::marker);
    out.writeInt(closed ? 1 : 0);
    out.writeInt(positivePath ? 1 : 0);
    // The count must come directly before the anchors, since readBlockCurve measures the remaining
    // bytes after reading it.
    out.writeInt((int) anchors.size());
    for (const BezierAnchor& a : anchors)
        for (const float v : { a.mAnchor.x, a.mAnchor.y, a.mHandle1.x, a.mHandle1.y, a.mHandle2.x, a.mHandle2.y })
            out.writeFloat(v);
    set.setStringValue(key, out.getMemoryBlock().toBase64Encoding());
}

void SxBezierCurve::loadFromPropertySet(const SxPropertySet& set, const juce::String& key)
{
    // Cleared first, so a key holding neither form leaves no anchors; closed and positivePath then
    // keep their previous values.
    anchors.clear();
    juce::MemoryBlock block;
    if (sxblock::holdsXml(set, key))
        readNestedCurve(*this, set.getPropertySetValue(key));
    else if (sxblock::decode(set, key, block))
        readBlockCurve(*this, block);

    // A damaged curve would reach the scan-line fill with coordinates it cannot cast.
    if (!allFinite(anchors))
        anchors.clear();
}

//==============================================================================
std::vector<SxBezierCurve> splitAnchorsByLength(const std::vector<BezierAnchor>& anchors, float maxLength)
{
    std::vector<SxBezierCurve> pieces;
    if (anchors.empty())
        return pieces;

    SxBezierCurve current;
    current.anchors.push_back(anchors.front());
    float length = 0.0f;

    for (size_t i = 1; i < anchors.size(); ++i)
    {
        // Straight distances between anchors are summed, not the length along the curve.
        length += distanceBetween(anchors[i - 1].mAnchor, anchors[i].mAnchor);
        current.anchors.push_back(anchors[i]);
        // The anchor that passes maxLength ends this piece and begins the next. With anchors 4
        // apart and maxLength 10, the first piece covers 0 to 12 and the second starts at 12.
        if (length > maxLength)
        {
            pieces.push_back(std::move(current));
            current = SxBezierCurve();
            current.anchors.push_back(anchors[i]);
            length = 0.0f;
        }
    }

    // Zero means no distance was covered since the last cut, so no further piece is added; a
    // single anchor therefore gives an empty result.
    if (length != 0.0f)
    {
        current.anchors.push_back(anchors.back());
        pieces.push_back(std::move(current));
    }
    return pieces;
}

PathPoint anchorsBoundsCentre(const std::vector<BezierAnchor>& anchors) noexcept
{
    // These starting values suit coordinates within ±50000. With no anchors they cancel out and
    // the centre is (0, 0).
    float minX = 50000.0f, minY = 50000.0f, maxX = -50000.0f, maxY = -50000.0f;
    const auto include = [&](const PathPoint& p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    };

    // The first anchor's mHandle1 and the last one's mHandle2 shape no piece of an open curve, so
    // they are left out. The box encloses control points and can be larger than the drawn curve.
    for (size_t i = 0; i < anchors.size(); ++i)
    {
        include(anchors[i].mAnchor);
        if (i > 0)
            include(anchors[i].mHandle1);
        if (i + 1 < anchors.size())
            include(anchors[i].mHandle2);
    }
    return PathPoint((minX + maxX) * 0.5f, (minY + maxY) * 0.5f);
}

void translateAnchors(std::vector<BezierAnchor>& anchors, const PathPoint& offset) noexcept
{
    // The offset is read again for each point, so it must not refer to a point inside anchors,
    // which would change it midway.
    for (BezierAnchor& a : anchors)
        for (PathPoint* p : { &a.mAnchor, &a.mHandle1, &a.mHandle2 })
        {
            p->x += offset.x;
            p->y += offset.y;
        }
}

void rotateAnchors(std::vector<BezierAnchor>& anchors, double angle, const PathPoint& centre, float scale) noexcept
{
    // The angle is in radians. Handles turn and scale with their anchors, which keeps the shape of
    // the curve.
    const double c = std::cos(angle), s = std::sin(angle);
    for (BezierAnchor& a : anchors)
        for (PathPoint* p : { &a.mAnchor, &a.mHandle1, &a.mHandle2 })
            rotatePoint(*p, c, s, centre, scale);
}
