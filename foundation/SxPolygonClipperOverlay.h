#pragma once
#include <vector>
#include "SxPolygonClipper.h"

// The clipper's working half, kept apart from the plain records it reads and writes.
//
// Both polygons' edges are cut at every crossing, touching vertex and shared stretch, with
// points closer than a small tolerance (relative to the polygons' extent) welded into one, so
// coincident edges become the very same piece and pieces meet only at their ends. One sweep
// upward through the scan beams between vertex heights then finds the even-odd inside state of
// subject and clip on both sides of every piece; the operation says whether the result is
// inside on each side, and the pieces where the two differ are the result's boundary, directed
// with the inside on their left. Those are linked into contours by always taking the sharpest
// left turn, which walks each face on its own, so touching results come out as separate
// contours rather than crossing ones.
//
// Cutting first and classifying afterwards keeps the degenerate inputs a single-pass sweep
// finds hard (shared edges, vertices on edges, repeated points) ordinary. Finding the cuts
// tests the edge pairs whose x ranges meet, which is quadratic only for outlines whose edges
// all span the same x range; the sweep is O(n log n) in the pieces.
namespace polygon_overlay
{
    struct Point
    {
        double x = 0.0, y = 0.0;
    };

    struct Ring
    {
        std::vector<Point> points;
        bool hole = false;
    };

    // The contours of operation(subject, clip). The inputs must be valid (see clipPolygons).
    // Throws std::bad_alloc when memory runs out.
    std::vector<Ring> overlay(int operation, const ClipPolygon& subject, const ClipPolygon& clip);
}
