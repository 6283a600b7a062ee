/*
 * Wraps the boolean operations whose geometry polygon_overlay works out, and manages the raw
 * arrays of the polygon records. clipPolygons validates both inputs, skips the overlay when the
 * result is plainly empty, and otherwise copies the returned rings into newly allocated arrays.
 * The records have no destructors, so ownership moves by plain copying and freeClipPolygon does
 * the releasing.
 */
#include "SxPolygonClipper.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include "SxPolygonClipperOverlay.h"

namespace
{
    // Products of coordinate differences must stay finite.
    constexpr double largestCoordinate = 1.0e100;

    // Two usable coordinates differ by at most 2e100, so a product of two differences stays within
    // 4e200, well inside a double's range.
    bool isUsableCoordinate(double v) noexcept { return std::isfinite(v) && std::abs(v) <= largestCoordinate; }

    bool isValidContour(const ClipContour& contour) noexcept
    {
        return contour.vertexCount >= 0 && (contour.vertexCount == 0 || contour.vertices != nullptr);
    }

    bool isValidPolygon(const ClipPolygon& polygon) noexcept
    {
        if (polygon.contourCount < 0 || (polygon.contourCount > 0 && (polygon.contours == nullptr || polygon.holeFlags == nullptr)))
            return false;
        for (int c = 0; c < polygon.contourCount; ++c)
        {
            const auto& contour = polygon.contours[c];
            if (!isValidContour(contour))
                return false;
            for (int i = 0; i < contour.vertexCount; ++i)
                if (!isUsableCoordinate(contour.vertices[i].x) || !isUsableCoordinate(contour.vertices[i].y))
                    return false;
        }
        return true;
    }

    bool isEmpty(const ClipPolygon& polygon) noexcept { return polygon.contourCount == 0; }

    // The operations whose result is empty without any work.
    bool hasEmptyResult(int operation, const ClipPolygon& subject, const ClipPolygon& clip) noexcept
    {
        if (isEmpty(subject) && isEmpty(clip))
            return true;
        // Difference with an empty clip, and exclusiveOr or unite with one side empty, still run
        // the overlay, which resolves the other polygon into simple contours.
        if (isEmpty(subject) && (operation == ClipOperation::intersection || operation == ClipOperation::difference))
            return true;
        return isEmpty(clip) && operation == ClipOperation::intersection;
    }

    // The rings as a polygon; throws std::bad_alloc, releasing what it had made.
    ClipPolygon toPolygon(const std::vector<polygon_overlay::Ring>& rings)
    {
        if (rings.empty())
            return {};
        ClipPolygon polygon;
        try
        {
            polygon.contours = new ClipContour[rings.size()];
            polygon.holeFlags = new int[rings.size()];
            for (const auto& ring : rings)
            {
                auto& contour = polygon.contours[polygon.contourCount];
                contour.vertices = new ClipVertex[ring.points.size()];
                contour.vertexCount = (int) ring.points.size();
                for (size_t i = 0; i < ring.points.size(); ++i)
                    contour.vertices[i] = { ring.points[i].x, ring.points[i].y };
                // The contour is counted only once its vertices are filled in. If an allocation
                // throws earlier, this count and the null pointers let freeClipPolygon release
                // exactly what was made.
                polygon.holeFlags[polygon.contourCount++] = ring.hole ? 1 : 0;
            }
        }
        catch (const std::bad_alloc&)
        {
            freeClipPolygon(polygon);
            throw;
        }
        return polygon;
    }
}

bool addContour(ClipPolygon& polygon, const ClipContour& contour, bool hole)
{
    if (!isValidContour(contour) || polygon.contourCount < 0)
        return false;
    const int count = polygon.contourCount;
    // Every allocation is made and checked before polygon is touched, so an early return frees the
    // new arrays and leaves it as it was.
    std::unique_ptr<ClipContour[]> contours(new (std::nothrow) ClipContour[(size_t) count + 1]);
    std::unique_ptr<int[]> holeFlags(new (std::nothrow) int[(size_t) count + 1]);
    std::unique_ptr<ClipVertex[]> vertices(contour.vertexCount > 0 ? new (std::nothrow) ClipVertex[(size_t) contour.vertexCount] : nullptr);
    if (contours == nullptr || holeFlags == nullptr || (contour.vertexCount > 0 && vertices == nullptr))
        return false;

    std::copy(polygon.contours, polygon.contours + count, contours.get());
    std::copy(polygon.holeFlags, polygon.holeFlags + count, holeFlags.get());
    // The vertices are copied before the old arrays go, so contour may be a record inside polygon
    // itself.
    std::copy(contour.vertices, contour.vertices + contour.vertexCount, vertices.get());
    contours[(size_t) count] = { contour.vertexCount, vertices.release() };
    holeFlags[(size_t) count] = hole ? 1 : 0;

    // The old arrays go, the contours' vertex arrays now belong to the new ones.
    delete[] polygon.contours;
    delete[] polygon.holeFlags;
    polygon.contours = contours.release();
    polygon.holeFlags = holeFlags.release();
    polygon.contourCount = count + 1;
    return true;
}

bool clipPolygons(int operation, const ClipPolygon& subject, const ClipPolygon& clip, ClipPolygon& result)
{
    // The range test relies on the codes running without gaps from 0 to 3.
    const bool validOperation = operation >= ClipOperation::difference && operation <= ClipOperation::unite;
    ClipPolygon made;
    bool succeeded = validOperation && isValidPolygon(subject) && isValidPolygon(clip);
    // An operation known to give nothing still counts as a success, with made left empty.
    if (succeeded && !hasEmptyResult(operation, subject, clip))
    {
        try
        {
            made = toPolygon(polygon_overlay::overlay(operation, subject, clip));
        }
        catch (const std::bad_alloc&)
        {
            succeeded = false;
        }
    }
    // Only now, with the inputs read, may the result (which can be one of them) be released.
    freeClipPolygon(result);
    // Hands over the arrays by copying their pointers; made has no destructor that would free
    // them.
    result = made;
    return succeeded;
}

void freeClipPolygon(ClipPolygon& polygon)
{
    for (int c = 0; c < polygon.contourCount; ++c)
        delete[] polygon.contours[c].vertices;
    delete[] polygon.contours;
    delete[] polygon.holeFlags;
    // Clears the pointers along with the count, so a second call finds nothing to release.
    polygon = {};
}
