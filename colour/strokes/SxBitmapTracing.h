#pragma once
#include <vector>
#include "SxBezierCurve.h"

class SxImageAlphaByte;

// Bitmap tracing: the set pixels of a mask become closed outline curves, one per traced path
// in the order the tracer returns them, appended behind the curves already in the list.
// Coordinates are mask pixels with whole numbers on pixel corners, y down the rows. An outline
// around set pixels is a positive path, one around a hole a negative path.
//
// A pixel is set when low ≤ value ≤ high, or, when low is −1, when its value is 76 or more.
// turdSize is the area of the largest speck the tracer drops; alphaMax its corner threshold
// (lower keeps more corners).

enum class TraceStatus
{
    traced,              // also when nothing was set: an empty result is then no failure
    bitmapUnavailable,   // the bitmap could not be allocated
    parametersUnavailable,
    tracingFailed
};

// The curves pass through the tracer's second control points, with its end points as handles:
// each begins with a corner anchor on the path's start point, and is left open because its
// last anchor returns to that point.
TraceStatus traceMaskToBezierCurves(std::vector<SxBezierCurve>& curves, const SxImageAlphaByte& mask, int turdSize, int low,
                                    int high, float alphaMax);
// The tracer's own curves (alpha max 1), anchored on its segment end points and closed.
TraceStatus traceMaskToClosedCurves(std::vector<SxBezierCurve>& curves, const SxImageAlphaByte& mask, int turdSize, int low,
                                    int high);
// Traces the mask (the range test leaves its one-pixel border clear), smooths each outline
// by the factor 0 … 1 and fills it into the destination in list order: outlines with 255,
// holes with 0, so holes cut into the outlines filled before them.
TraceStatus smoothOutlinesInto(const SxImageAlphaByte& mask, SxImageAlphaByte& destination, int turdSize, int low, int high,
                               float smoothing);
