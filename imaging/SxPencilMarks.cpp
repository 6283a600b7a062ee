/*
 * Turns a picture into a list of short strokes, straight or curved, set on a jittered grid or at
 * random places. generatePencilStrokes picks the layout by kind, and each mark takes its place,
 * turn and length from one shared MarkRandom before its colour is read and faint marks are
 * dropped. The order of the draws is therefore part of the result: a call added, removed or moved
 * changes the marks that follow it. Straight kinds end in appendStraightMark, while curved kinds
 * stamp copies of one prepared shape and sample them into points.
 */
#include "SxPencilMarks.h"
#include <algorithm>
#include <cmath>
#include "SxBezierCurve.h"
#include "SxGeometry.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxSharedRandom.h"
#include "SxStroke.h"
#include "SxStrokeGeneratorSupport.h"

namespace
{
    using namespace strokegen;

    constexpr double pi = 3.14159265358979323846;

    // The chance of generatePencilStrokes: one running index into the seeded position values.
    struct MarkRandom
    {
        int32_t seed;
        // Advances with each draw, so the generator has to be passed by reference; a copy would
        // hand out the same values again.
        int index = 0;

        float operator()() noexcept { return seededRandomAt(index++, seed); }
    };

    // Sizes and offsets of the marks under the spread setting. It keeps a reference to the
    // settings, which must outlive it.
    struct MarkGeometry
    {
        const PencilMarkSettings& settings;
        // A spread of 0 … 1 becomes 0.2 … 0.9, so some variation remains even at spread 0.
        float s; // spread × 0.7 + 0.2

        explicit MarkGeometry(const PencilMarkSettings& p) : settings(p), s(p.spread * 0.7f + 0.2f) {}

        // Only the share s of the length is left to chance: with length 100 and spread 1, s is 0.9
        // and a draw of 0.5 gives 45 + 10 = 55.
        float length(MarkRandom& r) const noexcept { return r() * settings.length * s + (1.0f - s) * settings.length; }
        PathPoint jittered(float x, float y, MarkRandom& r) const noexcept
        {
            // Two statements fix the order of the draws, x before y; as arguments of one call
            // their order would be unspecified. The offset scales with the diameter, not the
            // length.
            const float jx = r() * settings.diameter * s;
            const float jy = r() * settings.diameter * s;
            return PathPoint(x + jx, y + jy);
        }
    };

    // Positions outside the mask count as 0, so a straight mark tested there is dropped. The mask
    // is read in the picture's own coordinates, without scaling.
    int maskValueAt(const SxImageAlphaByte* mask, const PathPoint& p) noexcept
    {
        if (mask == nullptr)
            return 255;
        // Floor rather than a plain cast: −0.5 must become −1 and fall outside, where a cast would
        // give 0 and read the edge pixel.
        const int x = (int) std::floor(p.x), y = (int) std::floor(p.y);
        return mask->contains(x, y) ? mask->getLinePointer(y)[x] : 0;
    }

    // Adds a straight mark with its colour and mask value read at the position.
    void appendStraightMark(const SxImageRgbaBytes& image, const SxImageAlphaByte* mask, const PencilMarkSettings& p,
                            const PathPoint& start, const PathPoint& end, const PathPoint& colourAt, const PathPoint& maskAt,
                            std::vector<SxStroke>& strokes)
    {
        const PackedColor colour = p.colourFromImage ? pixelAt(image, colourAt) : p.fixedColour;
        const int m = maskValueAt(mask, maskAt);
        // The alpha test covers the fixed colour too, so a nearly transparent one yields no marks
        // at all.
        if (m <= 10 || packed::alpha(colour) <= 10)
            return;
        // With opacityFromMask a mask value of 51 gives an opacity of 0.2; otherwise the mask only
        // decides whether the mark exists.
        appendStroke(strokes, Path { start, end }, colour, p.diameter, p.opacityFromMask ? (float) m / 255.0f : 1.0f);
    }

    PathPoint pointAlong(const PathPoint& start, float length, float angle) noexcept
    {
        return PathPoint(start.x + length * std::cos(angle), start.y + length * std::sin(angle));
    }

    // The fixed curve of a curved kind, centred on the origin.
    std::vector<BezierAnchor> markShape(int32_t kind)
    {
        const auto anchor = [](float x, float y, float inX, float inY, float outX, float outY) {
            return BezierAnchor(PathPoint(x, y), PathPoint(inX, inY), PathPoint(outX, outY));
        };
        std::vector<BezierAnchor> shape;
        if (kind == pencilGridLoops)
            shape = { anchor(50, 50, 50, 25, 75, 75), anchor(75, 75, 25, 50, 25, 100), anchor(50, 100, 75, 50, 50, 125) };
        else
            shape = { anchor(704, 158, 707, 207, 701, 109), anchor(635, 158.2774f, 633, 116, 638, 200) };

        // Centring on the origin lets the caller move the shape straight to a mark's position and
        // then turn and scale it about that same point.
        const PathPoint centre = anchorsBoundsCentre(shape);
        translateAnchors(shape, PathPoint(-centre.x, -centre.y));
        // With no turn this only scales the loops to 0.75, on top of the scaling by length each
        // mark gets later.
        if (kind == pencilGridLoops)
            rotateAnchors(shape, 0.0, PathPoint(0.0f, 0.0f), 0.75f);
        return shape;
    }

    // Calls mark(x, y) for every cell position of the grid.
    template <typename Mark>
    void forEachGridCell(const SxImageRgbaBytes& image, const PencilMarkSettings& p, Mark&& mark)
    {
        // A count of 100 on a 200 × 100 picture gives root 10 and aspect 2, so 20 columns and 5
        // rows with cells 10 wide and 20 high. The minimum of 1 keeps the cell sizes finite when a
        // small count or a long picture truncates to 0.
        const float w = (float) image.width, h = (float) image.height, aspect = w / h;
        const float root = std::sqrt((float) p.count);
        const int columns = std::max((int) (root * aspect), 1), rows = std::max((int) (root / aspect), 1);
        const float cellWidth = w / (float) columns, cellHeight = h / (float) rows;
        // Starting half a length outside lets marks reach over the left and top borders. It can
        // also add positions: in the 200 × 100 example with length 10, x runs −5, 5 … 195, which
        // is 21 places for 20 columns.
        const float first = -p.length / 2.0f;
        for (float y = first; y < h; y += cellHeight)
            for (float x = first; x < w; x += cellWidth)
                mark(x, y);
    }
}

void generatePencilStrokes(const SxImageRgbaBytes& image, const SxImageAlphaByte* restrictMask,
                           const PencilMarkSettings& settings, std::vector<SxStroke>& strokes)
{
    // Cleared before the checks, so an empty picture or a count of 0 also leaves an empty list,
    // not the previous marks.
    strokes.clear();
    if (image.isEmpty() || settings.count <= 0)
        return;

    const PencilMarkSettings& p = settings;
    const MarkGeometry geometry(p);
    MarkRandom r { p.seed };

    switch (p.kind)
    {
        case pencilGridLines:
            forEachGridCell(image, p, [&](float x, float y) {
                // Each cell draws three values, x, y and length, before any test can drop its
                // mark, so a different mask does not shift the other marks.
                const PathPoint start = geometry.jittered(x, y, r);
                const PackedColor under = pixelAt(image, start);
                const float grey = (float) ((packed::red(under) + packed::green(under) + packed::blue(under)) / 3);
                // Dividing by 360 before multiplying by pi makes a range of 360 sweep half a turn,
                // which already covers every direction of an undirected line. Grey 128 with that
                // range and no offset comes out at about 90°.
                const float angle = (float) ((grey / 255.0f * p.angleRange + p.angleOffset) / 360.0f * pi);
                const PathPoint end = pointAlong(start, geometry.length(r), angle);
                appendStraightMark(image, restrictMask, p, start, end, start, midpoint(start, end), strokes);
            });
            return;

        case pencilRandomLines:
            for (int i = 0; i < p.count; ++i)
            {
                const float x = (float) (int) (r() * (float) image.width);
                const float y = (float) (int) (r() * (float) image.height);
                const PathPoint start(x, y);
                const float angle = (float) (r() * pi);
                const PathPoint end = pointAlong(start, geometry.length(r), angle);
                const PathPoint middle = midpoint(start, end);
                // A mark near the border can have its middle outside the picture, so the start and
                // then the end stand in. Colour and mask are read at the same point here, unlike
                // the grid lines.
                const PathPoint& at = insideImage(image, middle) ? middle : insideImage(image, start) ? start : end;
                appendStraightMark(image, restrictMask, p, start, end, at, at, strokes);
            }
            return;

        case pencilGridLoops:
        case pencilGridArcs:
        {
            const std::vector<BezierAnchor> shape = markShape(p.kind);
            forEachGridCell(image, p, [&](float x, float y) {
                const PathPoint position = geometry.jittered(x, y, r);
                SxBezierCurve mark;
                mark.anchors = shape;
                translateAnchors(mark.anchors, position);
                // Drawn in its own statement so that the turn comes before the length in the
                // sequence.
                const double turn = 2.0 * pi * (double) r();
                // A length of 70 keeps the prepared shape's size and 35 halves it.
                rotateAnchors(mark.anchors, turn, position, geometry.length(r) / 70.0f);

                Path points;
                mark.samplePoints(points, 20.0f);
                // Leaves only this cell; the end points read below need at least one point.
                if (points.isEmpty())
                    return;
                // This refers into the points, so the colour must be read before they are moved
                // into the stroke.
                const PathPoint& at = insideImage(image, points.getFirst()) ? points.getReference(0) : points.getReference(points.size() - 1);
                const PackedColor colour = p.colourFromImage ? pixelAt(image, at) : p.fixedColour;
                if (packed::alpha(colour) > 10)
                    appendStroke(strokes, std::move(points), colour, p.diameter);
            });
            return;
        }

        default:
            return; // other kinds draw nothing
    }
}
