#pragma once

// Boolean operations on general polygons in double precision. A polygon is any number of
// contours, each implicitly closed (the last vertex joins the first); contours may be concave,
// self-intersecting, nested or touching. The filled area is decided by the even-odd rule over
// all contours of a polygon, so a hole is simply a contour inside another; the hole flags of
// an input are carried for the caller and do not change the area.
//
// Results are simple contours that may touch at vertices but never cross: outer contours run
// with positive signed (shoelace) area and carry hole flag 0, holes run the other way and carry
// hole flag 1. Consecutive collinear vertices are merged and contours of fewer than 3 vertices
// are dropped.
//
// The records are plain and the caller owns them: a polygon made by addContour or
// clipPolygons is released with freeClipPolygon.

struct ClipVertex
{
    double x = 0.0, y = 0.0;
};

struct ClipContour
{
    int vertexCount = 0;
    ClipVertex* vertices = nullptr;
};

struct ClipPolygon
{
    int contourCount = 0;
    int* holeFlags = nullptr; // one per contour; non-zero marks a hole
    ClipContour* contours = nullptr;
};

// The operation codes of clipPolygons.
namespace ClipOperation
{
    enum : int
    {
        difference = 0, // subject minus clip
        intersection = 1,
        exclusiveOr = 2,
        unite = 3
    };
}

// Appends a copy of the contour with its hole flag. False, with the polygon unchanged, when the
// contour is malformed (negative count, or vertices missing) or memory runs out.
bool addContour(ClipPolygon& polygon, const ClipContour& contour, bool hole);

// Writes operation(subject, clip) into result, releasing whatever result held before; result
// may be the subject or the clip itself. False, with result left empty (and an aliased input
// released), when the operation code or an input is malformed (a negative count, missing
// vertices, a coordinate that is not finite or lies beyond ±1e100) or memory runs out.
bool clipPolygons(int operation, const ClipPolygon& subject, const ClipPolygon& clip, ClipPolygon& result);

// Releases every contour's vertices, the hole flags and the contours; the count becomes 0.
void freeClipPolygon(ClipPolygon& polygon);

