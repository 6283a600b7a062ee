#pragma once
#include "SxPathPoint.h"

class SxImageAlphaByte;

// Scan-line fill of the closed polygon through the points (closed when the last point differs
// from the first) into the mask. A value up to 1 is a fraction of 255, a larger one a byte
// value (clamped to 255). The pixels under the edges themselves are not set; pixels outside
// the mask are skipped.
void fillPolygonAlpha(SxImageAlphaByte& mask, const Path& points, float value);
