/*
 * Ellipse geometry in image coordinates, and the drawing of its soft mask. Points pass between the
 * image and the ellipse's own unrotated axes through two inverse rotations, on which the distance
 * tests, handles, corners and mappings are built. They read sines, cosines and reciprocal radii
 * cached by update(), which must run after the angle or radii change.
 */
#include <cmath>
#include "SxEllipseRamp.h"
#include "SxGeometry.h"
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxRowBands.h"
#include "SxSystemRandom.h"

void EllipseShape::update() noexcept
{
    cosAngle = std::cos(angle);
    sinAngle = std::sin(angle);
    cosMinusAngle = std::cos(-angle);
    sinMinusAngle = std::sin(-angle);
    // A zero radius gives an infinite reciprocal; distances then come out infinite or NaN, and
    // ellipseRamp counts both as outside.
    invRadiusX = 1.0 / (double) radii.x;
    invRadiusY = 1.0 / (double) radii.y;
}

// Takes an offset from the centre, not an image point, and turns it by minus the angle.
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

// 1 on the rim, whatever the radii: with radii 20 and 10, an offset of (10, 0) along the own axes
// gives 0.5.
double EllipseShape::normalizedDistance(const PathPoint& point) const noexcept
{
    double lx, ly;
    toOwnAxes((double) point.x - centre.x, (double) point.y - centre.y, lx, ly);
    const double nx = lx * invRadiusX, ny = ly * invRadiusY;
    return std::sqrt(nx * nx + ny * ny);
}

// True across the soft edge too; a point exactly on the rim is out, since its ramp is 1.
bool EllipseShape::contains(const PathPoint& point) const noexcept
{
    return 1.0 - ellipseRamp(normalizedDistance(point), hardness) > 0.0;
}

// Bit 0 of the index picks the x side and bit 1 the y side, so index 1 is (+x, −y) before
// rotation.
PathPoint EllipseShape::boxCornerPoint(int index) const noexcept
{
    const double sx = (index & 1) != 0 ? 1.0 : -1.0;
    const double sy = (index & 2) != 0 ? 1.0 : -1.0;
    return fromOwnAxes(sx * radii.x, sy * radii.y);
}

// Bounds the rotated rectangle around the ellipse, so it can be loose: a circle of radius 10
// turned 45 degrees reaches about 14.1 from its centre.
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
    // The cached reciprocals are not refreshed here, so update() has to follow before the next
    // distance test.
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

// The distance from the centre to pointAtAngle(theta). Theta is applied before the radii stretch
// the circle, so it is not the angle seen in the image: radii 20 and 10 at 45 degrees give about
// 15.8.
double EllipseShape::radiusInDirection(double theta) const noexcept
{
    return std::hypot(std::cos(theta) * radii.x, std::sin(theta) * radii.y);
}

PathPoint EllipseShape::pointAtAngle(double theta) const noexcept
{
    return mapFromEllipseSpace({ (float) std::cos(theta), (float) std::sin(theta) });
}

namespace
{
    // A dither value in 0 … 1 from the call's seed and the pixel's place: the mask is the same
    // whichever band or thread writes a row, and no pixel waits on the process's generator.
    float ditherAt(uint32_t seed, int x, int y) noexcept
    {
        uint32_t h = seed ^ ((uint32_t) x * 0x9e3779b1u) ^ ((uint32_t) y * 0x85ebca77u);
        h ^= h >> 16;
        h *= 0x7feb352du;
        h ^= h >> 15;
        h *= 0x846ca68bu;
        h ^= h >> 16;
        return (float) (h >> 8) * (1.0f / 16777216.0f);
    }
}

void renderEllipseMask(EllipseShape& ellipse, SxImageAlphaByte& mask, bool invert, bool boxOnly)
{
    ellipse.update();
    if (mask.data == nullptr)
        return;

    // A box that misses the mask visits nothing: the pixels outside it stay as they are.
    const PixelSpan span = boxOnly ? spanInImage(ellipse.getBoundingBox(), mask.width, mask.height)
                                   : PixelSpan { 0, 0, mask.width - 1, mask.height - 1 };
    if (span.bottom < span.top || span.right < span.left)
        return;
    // One draw of the process's generator per call seeds the dither of every pixel.
    const auto seed = (uint32_t) (systemRandomFloat() * 4294967040.0f);
    const float hardness = (float) ellipse.hardness;
    const EllipseShape& shape = ellipse;
    // Bands count rows from span.top with an exclusive end, while the span's own edges are
    // inclusive. The workers share only values they read, and each row is written by one band.
    sx::forEachRowBandOf(span.bottom - span.top + 1, span.right - span.left + 1, [&](int first, int end) {
        for (int y = span.top + first; y < span.top + end; ++y)
        {
            uint8_t* row = mask.getLinePointer(y);
            for (int x = span.left; x <= span.right; ++x)
            {
                const double t = ellipseRamp(shape.normalizedDistance({ (float) x, (float) y }), (double) hardness);
                const float ramp = smoothStep((float) t);
                const float level = invert ? 1.0f - ramp : ramp;
                // Shifts the level by up to 1.5 steps either way to break up banding: level 0.5 is
                // 127.5, which lands on 126, 127 or 128 after truncation. Near 0 and 255 the sum
                // can leave the byte range, hence the limit before the cast.
                const float dithered = (ditherAt(seed, x, y) - 0.5f) * 3.0f + level * 255.0f;
                row[x] = (uint8_t) juce::jlimit(0.0f, 255.0f, dithered);
            }
        }
    });
}
