#pragma once
#include <vector>
#include "SxPathPoint.h"

class SxPropertySet;
namespace juce
{
    class String;
}

// One anchor of a Bezier path: the point on the path and its two control points, mHandle1
// towards the previous anchor and mHandle2 towards the next. A corner has both handles on it.
struct BezierAnchor
{
    PathPoint mAnchor, mHandle1, mHandle2;

    BezierAnchor() noexcept = default;
    BezierAnchor(const PathPoint& anchor, const PathPoint& handle1, const PathPoint& handle2) noexcept
        : mAnchor(anchor), mHandle1(handle1), mHandle2(handle2)
    {
    }
    // All three points on one spot.
    explicit BezierAnchor(const PathPoint& corner) noexcept : BezierAnchor(corner, corner, corner) {}
};

// One cubic piece: its control points and polynomial coefficients, so that sampling costs
// three multiply-adds per coordinate: x(t) = ((ax·t + bx)·t + cx)·t + p0.x.
struct BezierSegment
{
    PathPoint p0, p1, p2, p3;
    double ax = 0, bx = 0, cx = 0, ay = 0, by = 0, cy = 0;

    // x(t) and y(t) as floats; the other fields come from the template point.
    PathPoint pointAt(double t, const PathPoint& fieldsFrom) const noexcept
    {
        PathPoint p = fieldsFrom;
        p.x = (float) (((ax * t + bx) * t + cx) * t + (double) p0.x);
        p.y = (float) (((ay * t + by) * t + cy) * t + (double) p0.y);
        return p;
    }
};

BezierSegment computeBezierSegment(const PathPoint& p0, const PathPoint& p1, const PathPoint& p2, const PathPoint& p3) noexcept;

// A Bezier path: the outline of a mask, a traced shape or the path of a stroke. Piece i runs
// from anchor i through its mHandle2 and the next anchor's mHandle1 to the next anchor; on a
// closed curve the last anchor's next one is anchor 0. A positive path encloses what it
// fills; a negative one is a hole.
class SxBezierCurve
{
public:
    std::vector<BezierAnchor> anchors;
    bool closed = false;
    bool positivePath = true;

    // n − 1 pieces for an open curve of n anchors, n for a closed one.
    int getNumPieces() const noexcept;
    // Piece i; the one piece of a single anchor A is (A, A.mHandle2, A, A).
    BezierSegment getSegment(int index) const noexcept;

    // Appends n + 1 points per piece (t = 0, 1/n, … 1), the points where pieces meet
    // repeated; a closed curve ends on its first point. Curves of fewer than two anchors
    // add nothing.
    void samplePoints(Path& out, float stepsPerPiece) const;
    // Walks the sampled points of every piece and cuts them into polylines each longer than
    // maxLength; the points after the last cut are dropped, so a short curve yields none.
    void sampleIntoPolylines(std::vector<Path>& out, float maxLength, float stepsPerPiece) const;
    // Points of a smooth curve through the anchor points, the handles ignored.
    void sampleSmoothThroughAnchors(Path& out, float stepsPerPiece) const;

    // Sets the handles of the inner anchors along the direction from the previous anchor to
    // the next, each half its distance to that neighbour, blended with the old handles by the
    // factor 0 … 1. An anchor whose neighbours coincide has no direction and keeps its handles.
    void smoothHandles(float factor);
    // Drops anchors closer than minDistance to the last kept one; the first and last stay.
    void thinAnchors(float minDistance);

    // The block under the key: int32 258, closed, positivePath, anchor count, then x and y
    // of anchor, handle1 and handle2 as six float32 per anchor.
    void saveToPropertySet(SxPropertySet& set, const juce::String& key) const;
    // Empties the anchors, then reads the block (its first int32 is not checked) or the older
    // nested set ("Closed", "PositivePath", "PointCount", "0mAnchor.x" …). Counts never exceed
    // what the data holds; a curve with a value that is not finite loads empty. With neither
    // form under the key both flags keep their values.
    void loadFromPropertySet(const SxPropertySet& set, const juce::String& key);
};

// Cuts an anchor list into open curves whose anchor-to-anchor length just exceeds maxLength,
// each next curve starting again on the anchor where the last one ended.
std::vector<SxBezierCurve> splitAnchorsByLength(const std::vector<BezierAnchor>& anchors, float maxLength);
// The centre of the box around the anchors and the handles that shape the path (the first
// anchor's mHandle1 and the last one's mHandle2 do not).
PathPoint anchorsBoundsCentre(const std::vector<BezierAnchor>& anchors) noexcept;
// Moves all three points of every anchor by the offset's x and y.
void translateAnchors(std::vector<BezierAnchor>& anchors, const PathPoint& offset) noexcept;
// Every point p becomes centre + scale · R(angle)(p − centre); angle in radians.
void rotateAnchors(std::vector<BezierAnchor>& anchors, double angle, const PathPoint& centre, float scale) noexcept;
