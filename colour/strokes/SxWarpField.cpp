/*
 * Turns warp strokes into a per-pixel displacement field and redraws an image through it. A stroke
 * of several points is resampled into spaced dabs, and each dab blends the field under the brush
 * tip towards a target that depends on the mode and on the displacement already there, so strokes
 * build on one another and their order matters. Images come in only at the last step, which can be
 * repeated with another amount without painting the field again.
 */
#include "SxWarpField.h"
#include <algorithm>
#include <cmath>
#include "SxBrush.h"
#include "SxDabPainting.h"
#include "SxGeometry.h"
#include "SxImageRgbaBytes.h"
#include "SxSmartPtr.h"

namespace
{
    // The factor B of a mode at the dab's amount.
    float modeFactor(int32_t mode, float amount) noexcept
    {
        // At amount 1 relax gives 0.5, push 0.5, expand 0.9 and contract 1.1; both twist modes
        // take the default and get the amount itself.
        switch (mode)
        {
            case warpRelax:    return 1.0f - 0.5f * amount;
            case warpPush:     return 0.5f * amount;
            case warpExpand:   return 1.0f - 0.1f * amount;
            case warpContract: return 1.0f + 0.1f * amount;
            default:           return amount;
        }
    }

    // Everything the target of one pixel depends on besides the pixel itself.
    struct DabGeometry
    {
        PathPoint centre;
        float halfWidth, halfHeight;
        float factor;
        float moveX, moveY; // the dab's movement scaled by the factor
        int32_t mode;
    };

    // The displacement the mode wants at field pixel (i, v), which holds (dx, dy).
    void targetDisplacement(const DabGeometry& g, int i, int v, float dx, float dy, float& ax, float& ay) noexcept
    {
        const float offsetX = (float) i - g.centre.x, offsetY = (float) v - g.centre.y;
        switch (g.mode)
        {
            case warpRelax:
                ax = g.factor * dx;
                ay = g.factor * dy;
                return;
            case warpPush:
                // Minus, because the field says where a pixel reads from: a dab moving 10 to the
                // right at factor 0.5 gives dx − 5, so content travels right.
                ax = dx - g.moveX;
                ay = dy - g.moveY;
                return;
            case warpExpand:
            case warpContract:
                // Expand's factor 0.9 makes a pixel 20 right of the centre read 2 further left;
                // contract's 1.1 makes it read 2 further right.
                ax = dx + offsetX * (g.factor - 1.0f);
                ay = dy + offsetY * (g.factor - 1.0f);
                return;
            case warpTwistLeft:
            case warpTwistRight:
            {
                const float X = offsetX / g.halfWidth, Y = offsetY / g.halfHeight;
                const float Z = std::sqrt(X * X + Y * Y);
                // The turn grows outwards: at factor 1 it is 0.1 radians in the centre and 0.4 at
                // Z = 1.
                const float turn = 0.1f * g.factor * (Z + 1.0f) * (Z + 1.0f);
                // The angle is counted from the y axis, so sine goes with x and cosine with y
                // below; without a turn the added terms would cancel and leave dx and dy.
                const float theta = std::atan2(X, Y) + (g.mode == warpTwistLeft ? -turn : turn);
                ax = dx + g.centre.x + std::sin(theta) * Z * g.halfWidth - (float) i;
                ay = dy + g.centre.y + std::cos(theta) * Z * g.halfHeight - (float) v;
                return;
            }
            default: // no defined effect
                ax = dx;
                ay = dy;
                return;
        }
    }

    bool sameSize(const SxImageRgbaBytes& image, const DisplacementField& field) noexcept
    {
        return image.width == field.width && image.height == field.height;
    }
}

// The vector is declared before the sizes and so initialised first, which is why it works from the
// parameters; a negative size gives an empty field.
DisplacementField::DisplacementField(int fieldWidth, int fieldHeight)
    : data((size_t) std::max(fieldWidth, 0) * (size_t) std::max(fieldHeight, 0) * 2, 0.0f),
      width(std::max(fieldWidth, 0)),
      height(std::max(fieldHeight, 0))
{
}

void paintWarpStrokes(DisplacementField& field, const std::vector<WarpStroke>& strokes)
{
    for (const WarpStroke& stroke : strokes)
        paintWarpStroke(field, stroke);
}

void paintWarpStroke(DisplacementField& field, const WarpStroke& stroke)
{
    if (stroke.points.isEmpty())
        return;

    SxBrush brush;
    brush.size = std::trunc(stroke.diameter);
    brush.softness = 1.0f;
    // Strength acts only through the tip, since the dabs below are painted with amount 1.
    brush.opacity = stroke.strength;
    brush.updateBrushImage();

    if (stroke.points.size() == 1)
    {
        const PathPoint& only = stroke.points.getReference(0);
        applyWarpDab(field, only, only, 1.0f, brush, stroke.mode);
        return;
    }

    Path points = stroke.points;
    // A tip 50 wide gives a spacing of 10.
    const float spacing = (float) brush.getBrushImage(1.0f, 0.0f).width / 5.0f;
    const Path spaced = resamplePath(points, spacing);
    // The first dab is its own predecessor, so it has no movement and a push changes nothing
    // there.
    for (int i = 0; i < spaced.size(); ++i)
        applyWarpDab(field, spaced.getReference(i), spaced.getReference(std::max(i - 1, 0)), 1.0f, brush, stroke.mode);
}

void applyWarpDab(DisplacementField& field, const PathPoint& point, const PathPoint& previous, float amount, SxBrush& brush,
                  int32_t mode)
{
    const SxImageAlphaByte& tip = brush.getBrushImage(1.0f, 0.0f);
    const DabRectangle r = dabRectangle(point.x, point.y, tip.width, tip.height, field.width, field.height);
    if (r.isEmpty())
        return;

    DabGeometry g;
    g.centre = point;
    g.halfWidth = (float) tip.width * 0.5f;
    g.halfHeight = (float) tip.height * 0.5f;
    g.factor = modeFactor(mode, amount);
    g.moveX = (point.x - previous.x) * g.factor;
    g.moveY = (point.y - previous.y) * g.factor;
    g.mode = mode;

    for (int v = r.y0; v <= r.y1; ++v)
    {
        // Subtracting r.top and r.left turns field positions into tip positions, so a dab cut off
        // at the border still reads the matching part of its tip.
        const uint8_t* tipRow = tip.getLinePointer(v - r.top);
        for (int i = r.x0; i <= r.x1; ++i)
        {
            const int t = tipRow[i - r.left];
            if (t == 0)
                continue;
            float* d = field.at(i, v);
            float ax, ay;
            targetDisplacement(g, i, v, d[0], d[1], ax, ay);
            // A tip value of 51 gives weight 0.2: a displacement of 10 with target 5 becomes 9.
            const float w = (float) t / 255.0f;
            d[0] = (1.0f - w) * d[0] + w * ax;
            d[1] = (1.0f - w) * d[1] + w * ay;
        }
    }
}

void warpImageByField(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, const DisplacementField& field,
                      float amount, const SxRectF* region)
{
    if (source.isEmpty() || !sameSize(source, field) || !sameSize(destination, field))
        return;

    // Drawing an image through a field onto itself would read pixels already moved.
    SxHeldImage<SxImageRgbaBytes> ownCopy(&destination == &source ? source.clone() : nullptr);
    const SxImageRgbaBytes& src = ownCopy ? *ownCopy : source;

    SxRectF area = region != nullptr ? *region : SxRectF::empty();
    if (area.isEmpty())
        area = SxRectF::ofImage(source.width, source.height);
    else
        area.clipTo(SxRectF::ofImage(source.width, source.height));

    const int x0 = (int) area.left, x1 = (int) area.right, y0 = (int) area.top, y1 = (int) area.bottom;
    for (int i = y0; i <= y1; ++i)
        for (int j = x0; j <= x1; ++j)
        {
            const float* d = field.at(j, i);
            const float u = (float) j + amount * d[0], w = (float) i + amount * d[1];
            // These comparisons fail for a position that is not a number, so such a pixel also
            // takes the source's own colour.
            const bool inside = u >= 0.0f && u < (float) src.width && w >= 0.0f && w < (float) src.height;
            destination.setPixel(inside ? src.getInterpolatedPixel(u, w, 1) : src.getPixel(j, i), j, i);
        }
}
