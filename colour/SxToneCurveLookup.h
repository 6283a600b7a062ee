#pragma once
#include <vector>
#include "SxPathPoint.h"

// Tone curves: a natural cubic spline through control points (x = input level, y = output
// level, both 0 … 1, x increasing), evaluated on the grid of 8-bit levels.
//
// Before evaluating, a curve that does not start at x = 0 gains a point (0, first y) and one
// that does not end at x = 1 a point (1, last y), so the ends stay flat. The caller's list is
// never changed: the end points are added to a private copy.

// The curve at x, clamped to 0 … 1. The curve is read at the first grid level (a multiple of
// 1/255) at or above x. No points is the identity curve.
float evaluateToneCurve(float x, const std::vector<PathPoint>& points);
// The same through four points of a curve editor.
float evaluateToneCurve4(float x, PathPoint p0, PathPoint p1, PathPoint p2, PathPoint p3);
// Entry i = trunc(curve(i / 255) · 255), each point's x first clamped into 0 … 1. No points
// gives the identity table.
std::vector<int> buildToneCurveTable(const std::vector<PathPoint>& points);
