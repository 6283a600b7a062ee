#pragma once
#include "SxImageTypes.h"
#include "SxPathPoint.h"
#include "SxQuadMapping.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

// The geometry of everything placed on an image as a turned rectangle: a centre, a width and
// height and an angle, with the four corners and the unit-square mapping derived from them.
//
// Corner i stands at local offset (±w/2, ±h/2): 0 (−,−), 1 (−,+), 2 (+,−), 3 (+,+), so at
// orientation 0 they are top-left, bottom-left, top-right, bottom-right, and corner i is
// (u, v) = (i div 2, i mod 2) of the unit square. The outline runs 0 → 1 → 3 → 2 → 0, its
// edges numbered 0 (0–1), 1 (1–3), 2 (3–2), 3 (2–0). Drag handles 0 … 3 are the corners;
// 4 top (0–2), 5 bottom (1–3), 6 left (0–1) and 7 right (2–3) are the edge midpoints.
//
// The corners and mapping terms are valid after updateCorners(); the value constructor,
// rescale and dragHandle change centre and size only, and their callers update next.
class SxTransform
{
public:
    PathPoint center;
    double orientation = 0.0; // radians
    PathPoint scale { 100.0f, 100.0f }; // width and height in pixels
    PathPoint corners[4];
    SxQuadMapping mapping;

    SxTransform() noexcept = default;
    SxTransform(const PathPoint& centre, double angle, const PathPoint& size) noexcept;
    SxTransform(const SxTransform&) noexcept = default;
    SxTransform& operator=(const SxTransform&) noexcept = default;
    virtual ~SxTransform() = default;

    virtual void updateCorners() noexcept;
    // Centre and size follow an image size change by a fit mode; the corners are not updated.
    virtual void rescale(const PathPoint& to, const PathPoint& from, int mode) noexcept;

    // Integer pixel box of the corners, inclusive bounds.
    SxRectF getBoundingBox() const noexcept;
    // 1 inside, 0 outside; with soft a falling partial coverage up to one pixel outside.
    float getCoverage(float x, float y, bool soft) const noexcept;
    bool containsPoint(const PathPoint& point) const noexcept;
    // Does the quad touch the rectangle: a corner of either inside the other, or crossing outlines.
    bool intersectsRect(const SxRectF& rect) const noexcept;

    PathPoint getHandlePoint(int handle) const noexcept;
    // Moves one handle to the point: with flag, corners keep the aspect ratio and edges move
    // symmetrically about the centre; keepCentre holds the centre for corner handles.
    // Sizes never fall below minimumSize. The corners are not updated.
    void dragHandle(int handle, const PathPoint& point, bool flag, bool keepCentre, const PathPoint& minimumSize) noexcept;

    void mapToUnitSquare(float& x, float& y) const noexcept { mapping.mapToUnitSquare(x, y); }
    void mapFromUnitSquare(float& u, float& v) const noexcept;

    // Re-expresses this transform, given in the frame `from`, in the frame `to`.
    void remap(SxTransform to, SxTransform from) noexcept;

    // True when one quad holds all four corners of the other (soft coverage), or else when the
    // two share some area.
    bool overlaps(const SxTransform& other) const;
    // The box of the first outline of the area the two quads share (float bounds of its
    // vertices), or the empty rectangle when they share none.
    SxRectF getIntersectionBounds(const SxTransform& other) const;

    // Rendering through the quad: each walks the bounding box (grown by 2 pixels) clipped to
    // the destination and the optional clip rectangle.
    void drawImage(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, int quality,
                   bool soft, float opacity, const SxRectF* clip = nullptr) const;
    // The source mapped by sourceTransform, drawn only where the pixel also lies in this quad.
    void drawImageWithin(const SxTransform& sourceTransform, SxImageRgbaBytes& destination,
                         const SxImageRgbaBytes& source, int quality, bool soft, float opacity,
                         const SxRectF* clip = nullptr) const;
    // d + (255 − d)·s/255 for an alpha source.
    void drawAlphaImage(SxImageAlphaByte& destination, const SxImageAlphaByte& source, int quality,
                        bool soft, float opacity, const SxRectF* clip = nullptr) const;
    // The soft coverage times the value, screened into the mask.
    void fillCoverage(SxImageAlphaByte& destination, uint8_t value, const SxRectF* clip = nullptr) const;
    // One colour composited over the image, weighted by the alpha image mapped through the quad.
    void drawColorThroughAlpha(SxImageRgbaBytes& destination, const SxImageAlphaByte& alpha,
                               PackedColor colour, const SxRectF* clip = nullptr) const;
    // A band of width 0.08·amount·max(w, h) along the quad's edges, with a one-pixel falling
    // inner edge, times the soft coverage; 0 elsewhere and everywhere for amount ≤ 0.05.
    void drawBorder(SxImageAlphaByte& destination, float amount, const SxRectF* clip = nullptr) const;

private:
    // Walks the destination pixels the renderers visit, calling visit(x, y).
    template <typename Visit>
    void forEachPixelNear(int width, int height, const SxRectF* clip, Visit&& visit) const;
};
