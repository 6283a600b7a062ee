#include "SxPolygonFillAlpha.h"
#include "SxBlendArithmetic.h"
#include "SxGeometry.h"
#include "SxImageAlphaByte.h"

void fillPolygonAlpha(SxImageAlphaByte& mask, const Path& points, float value)
{
    Path polygon(points); // the fill closes its path in place; the caller's points stay as given
    fillPathIntoMask(polygon, mask, blendmath::truncToByte(value <= 1.0f ? value * 255.0f : value));
}
