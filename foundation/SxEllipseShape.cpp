#include <cmath>
#include "SxEllipseRamp.h"
#include "SxGeometry.h"
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxEllipseMask.h"
#include "SxRowBands.h"

void EllipseShape::update() noexcept
{
    cosAngle = std::cos(angle);
    sinAngle = std::sin(angle);
    cosMinusAngle = std::cos(-angle);
    sinMinusAngle = std::sin(-angle);
    invRadiusX = 1.0 / (double) radii.x;
    invRadiusY = 1.0 / (double) radii.y;
}

void EllipseShape::toOwnAxes(double dx, double dy, double& lx, double& ly) const noexcept
{
    if (angle == 0.0)
    {
        lx = dx;
        ly = dy;
        return;
    }
    lx = dx * cosAngle + dy * sinAngle;
    ly = dy * cosAngle - dx * sinAngle;
}

PathPoint EllipseShape::fromOwnAxes(double lx, double ly) const noexcept
{
    return { (float) (lx * cosAngle - ly * sinAngle + centre.x), (float) (lx * sinAngle + ly * cosAngle + centre.y) };
}

double EllipseShape::normalizedDistance(const PathPoint& point) const noexcept
{
    double lx, ly;
    toOwnAxes((double) point.x - centre.x, (double) point.y - centre.y, lx, ly);
    const double nx = lx * invRadiusX, ny = ly * invRadiusY;
    return std::sqrt(nx * nx + ny * ny);
}

bool EllipseShape::contains(const PathPoint& point) const noexcept
{
    return 1.0 - ellipseRamp(normalizedDistance(point), hardness) > 0.0;
}

PathPoint EllipseShape::boxCornerPoint(int index) const noexcept
{
    const double sx = (index & 1) != 0 ? 1.0 : -1.0;
    const double sy = (index & 2) != 0 ? 1.0 : -1.0;
    return fromOwnAxes(sx * radii.x, sy * radii.y);
}

SxRectF EllipseShape::getBoundingBox() const noexcept
{
    const PathPoint corners[4] = { boxCornerPoint(0), boxCornerPoint(1), boxCornerPoint(2), boxCornerPoint(3) };
    return integerBoundsOfPoints(corners, 4);
}

PathPoint EllipseShape::getHandlePoint(int index) const noexcept
{
    switch (index)
    {
        case 0: return fromOwnAxes(0.0, -radii.y);
        case 1: return fromOwnAxes(radii.x, 0.0);
        case 2: return fromOwnAxes(0.0, radii.y);
        case 3: return fromOwnAxes(-radii.x, 0.0);
        default: return {};
    }
}

void EllipseShape::rescale(const PathPoint& to, const PathPoint& from, int mode) noexcept
{
    scaleByFitMode(centre, to, from, mode);
    scaleSizeByFitMode(radii, to, from, mode);
}

PathPoint EllipseShape::mapFromEllipseSpace(const PathPoint& unitPoint) const noexcept
{
    return fromOwnAxes((double) unitPoint.x * radii.x, (double) unitPoint.y * radii.y);
}

PathPoint EllipseShape::mapToEllipseSpace(const PathPoint& imagePoint) const noexcept
{
    double lx, ly;
    toOwnAxes((double) imagePoint.x - centre.x, (double) imagePoint.y - centre.y, lx, ly);
    return { (float) (lx * invRadiusX), (float) (ly * invRadiusY) };
}

double EllipseShape::radiusInDirection(double theta) const noexcept
{
    return std::hypot(std::cos(theta) * radii.x, std::sin(theta) * radii.y);
}

PathPoint EllipseShape::pointAtAngle(double theta) const noexcept
{
    return mapFromEllipseSpace({ (float) std::cos(theta), (float) std::sin(theta) });
}

void renderEllipseMask(EllipseShape& ellipse, SxImageAlphaByte& mask, bool invert, bool boxOnly, uint32_t ditherSeed)
{
    ellipse.update();
    if (mask.data == nullptr)
        return;

    // A box that misses the mask visits nothing: the pixels outside it stay as they are.
    const PixelSpan span = boxOnly ? spanInImage(ellipse.getBoundingBox(), mask.width, mask.height)
                                   : PixelSpan { 0, 0, mask.width - 1, mask.height - 1 };
    if (span.isEmpty())
        return;
    const EllipseShape& e = ellipse;
    const int rows = span.bottom - span.top + 1, columns = span.right - span.left + 1;
    sx::forEachRowBandOf(rows, columns, [&](int firstRow, int endRow) {
        for (int y = span.top + firstRow; y < span.top + endRow; ++y)
        {
            uint8_t* row = mask.getLinePointer(y);
            for (int x = span.left; x <= span.right; ++x)
                row[x] = ellipsemask::levelAt(e, x, y, invert, ditherSeed);
        }
    });
}
