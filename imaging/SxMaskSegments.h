#pragma once
#include <vector>
#include "SxPathPoint.h"
#include "SxSegment.h"

class SxImageAlphaByte;

// Straight segments of a line mask (values above 100), seeded on a grid, each from its seed to
// the farthest reachable pixel between 0.7 × minimum and 0.7 × maximum away that a straight run
// of line pixels joins to it. Pixels under a segment seed no further ones.
void extractMaskSegments(const SxImageAlphaByte& mask, std::vector<SxSegment>& segments, float minimumLength,
                         float maximumLength, float gridStep, float neighbourStep);
// Whether every mask pixel on the integer line from start to end (both included) is at least
// the threshold; a pixel outside the mask fails.
bool isLineAboveThreshold(const PathPoint& start, const PathPoint& end, int threshold, const SxImageAlphaByte& mask);
