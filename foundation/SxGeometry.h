#pragma once
#include <cstdint>
#include "SxImageTypes.h"
#include "SxPathPoint.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

// The geometry vocabulary that tools, effects, masks and the placement transforms share.
// Image pixels as 32-bit floats, x to the right and y downwards. A point that a helper
// creates has z = 1 and the further floats 0; a point that a helper keeps is copied whole.

// ---- Points and vectors ----

float square(float x) noexcept;
float distanceBetween(const PathPoint& a, const PathPoint& b) noexcept;
float squaredDistance(const PathPoint& a, const PathPoint& b) noexcept;
PathPoint midpoint(const PathPoint& a, const PathPoint& b) noexcept;
// (x, y, z) divided by its length; a zero vector stays as it is.
void normalizeVector3(PathPoint& v) noexcept;
bool isZeroPoint(const PathPoint& p) noexcept;
float vectorLength(const PathPoint& v) noexcept;
// x clamped into left … right, y into top … bottom.
PathPoint clampPointToRect(const PathPoint& p, const SxRectF& rect) noexcept;
// Distance of p from the infinite line through a and b.
float distanceToLine(const PathPoint& p, const PathPoint& a, const PathPoint& b) noexcept;
// (y, −x) when the flag is set, else (−y, x).
PathPoint perpendicular(const PathPoint& v, bool flag) noexcept;
// Turns (x, y) by the angle in place: (x·cos − y·sin, y·cos + x·sin).
void rotateVector(PathPoint& v, float angle) noexcept;
void rotatePointAround(PathPoint& p, const PathPoint& centre, float angle) noexcept;

// Integer pixel box of points: accumulators start at 50000 (minima) and 0 (maxima) and take
// truncated coordinates; the result's right and bottom are the maxima − 1.
SxRectF integerBoundsOfPoints(const PathPoint* points, int count) noexcept;

// ---- Fit modes: how size-dependent geometry follows a change of image size ----

namespace FitMode
{
    enum : int
    {
        stretch = 1,      // per axis
        fill = 2,         // the larger ratio
        fit = 3,          // the smaller ratio
        fitAndCentre = 4  // the smaller ratio, centred: for points
    };
}

// Only x and y of the value change; an unknown mode leaves it as it is.
void scaleByFitMode(PathPoint& value, const PathPoint& to, const PathPoint& from, int mode) noexcept;
// The same for a width and height: fit and centre scales a size like fit, since the
// centring offset belongs to positions only.
void scaleSizeByFitMode(PathPoint& size, const PathPoint& to, const PathPoint& from, int mode) noexcept;

// ---- Curves ----

// Smooth interpolation between p1 (t = 0) and p2 (t = 1) with end tangents (p2 − p0)/2 and
// (p3 − p1)/2, in single precision.
float interpolateSmoothCurve(float t, float p0, float p1, float p2, float p3) noexcept;
PathPoint interpolateSmoothPoint(float t, const PathPoint& p0, const PathPoint& p1,
                                 const PathPoint& p2, const PathPoint& p3) noexcept;

// ---- Paths ----

// Keeps the first point, then each point at least `spacing` from the last kept one, and the
// last point always.
void decimatePath(Path& path, float spacing);
// Thins the caller's path, then walks it in steps of exactly `spacing`, cutting the inner
// corners; the result ends with the thinned path's last point.
Path resamplePath(Path& path, float spacing);
void translatePath(Path& path, const PathPoint& offset);
// Each inner point moves towards the average of its neighbours by the fraction, in order.
void smoothPath(Path& path, float fraction);
// 20 samples of the smooth curve per inner segment; a path with no inner segment stays.
void smoothResamplePath(Path& path);
// Every segment split into `steps` equal steps; steps ≤ 1 copies the path.
Path subdividePath(const Path& path, int steps);
// Removes the inner points where the path turns back and re-averages their neighbours, or
// (without the flag) the points closer than 4 pixels to their predecessor.
void cleanPath(Path& path, bool removeTurnBacks);

// Separating-axis test of two convex point lists.
bool convexPolygonsOverlap(const Path& a, const Path& b);
// A random point on one of the four sides, from the system random generator.
PathPoint randomPointOnRectBorder(const SxRectF& rect) noexcept;

// ---- Rasterising ----

// Scan-line fill with an integer edge table. The path is closed in place when its ends
// differ. Each edge covers its lines from its upper end to one above its lower end, and the
// pixels under the edges themselves are not set. Writes only inside the mask.
void fillPathIntoMask(Path& path, SxImageAlphaByte& mask, uint8_t value);
// The segments of the path thinned at spacing 1, as one-pixel lines.
void drawPolylineRgba(const Path& path, SxImageRgbaBytes& image, PackedColor colour);
void drawPolylineAlpha(const Path& path, SxImageAlphaByte& mask);

// ---- Ellipse ----

// The ellipse record of the ellipse (spotlight) tools and effects. The owner sets centre,
// radii, angle and hardness and calls update(); the per-pixel tests then use the cached
// trigonometry and reciprocal radii only.
struct EllipseShape
{
    PathPoint centre;
    PathPoint radii;          // along the ellipse's own x and y axes
    double angle = 0.0;       // radians
    double hardness = 0.0;    // fraction of the normalised radius inside which the mask is flat
    bool ellipseSelected = false;  // the canvas tools' selection
    uint8_t reserved[7] = {};
    double cosAngle = 1.0, sinAngle = 0.0;
    double cosMinusAngle = 1.0, sinMinusAngle = 0.0;
    double invRadiusX = 0.0, invRadiusY = 0.0;

    void update() noexcept;
    // 1 on the rim, in double precision.
    double normalizedDistance(const PathPoint& point) const noexcept;
    // Strictly inside the rim.
    bool contains(const PathPoint& point) const noexcept;
    SxRectF getBoundingBox() const noexcept;
    // The edge midpoints of the turned box: 0 top, 1 right, 2 bottom, 3 left (own axes).
    PathPoint getHandlePoint(int index) const noexcept;
    void rescale(const PathPoint& to, const PathPoint& from, int mode) noexcept;

    // A point of the unit circle to the image, and back.
    PathPoint mapFromEllipseSpace(const PathPoint& unitPoint) const noexcept;
    PathPoint mapToEllipseSpace(const PathPoint& imagePoint) const noexcept;
    double radiusInDirection(double theta) const noexcept;
    // Corner 0 … 3 of the turned box: (−,−), (+,−), (−,+), (+,+) in own axes.
    PathPoint boxCornerPoint(int index) const noexcept;
    PathPoint pointAtAngle(double theta) const noexcept;

    // The rim as line segments: 255, or 0 to erase.
    void drawOutlineAlpha(SxImageAlphaByte& mask, bool erase) const;
    void drawOutlineRgba(SxImageRgbaBytes& image, PackedColor colour) const;
    // A cross of `crossSize` at the centre, an optional centre dot and a dot at each handle.
    void drawWithHandles(SxImageRgbaBytes& image, PackedColor colour, float crossSize, bool centreDot) const;
    // The colour composited over the image, weighted by the soft mask (opaque in the core).
    void fillColor(SxImageRgbaBytes& image, PackedColor colour) const;

private:
    void toOwnAxes(double dx, double dy, double& lx, double& ly) const noexcept;
    PathPoint fromOwnAxes(double lx, double ly) const noexcept;
    template <typename Draw>
    void forEachRimSegment(Draw&& draw) const;
};

// The soft mask: 0 over the flat core rising smoothly to 255 at the rim and beyond (255
// inside and 0 outside with invert), dithered by ±1.5 levels drawn from the pixel's position
// and ditherSeed (the same mask on any number of threads; masks meant to be merged take
// different seeds). With boxOnly only the pixels of the ellipse's bounding box are written.
// Runs over the rows in bands on all cores (SxEllipseMask.h has the level of one pixel).
void renderEllipseMask(EllipseShape& ellipse, SxImageAlphaByte& mask, bool invert, bool boxOnly,
                       uint32_t ditherSeed = 0);
