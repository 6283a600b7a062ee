#pragma once
#include <vector>
#include "SxFloatPlane.h"
#include "SxImageTypes.h"
#include "SxPathPoint.h"

class SxImageAlphaByte;

// The regions of the mask at or above the threshold. With labelling, each connected region in
// the area (the whole mask when null) gets the next label (1, 2, …) in the label plane (made
// and dropped here when null) and adds its bounding box and the point it was found from; at
// most 1000 regions are collected. Without, one box of all such pixels (none when there are
// none), the pixels marked 1 in a given label plane.
void labelMaskRegions(const SxImageAlphaByte& mask, ShortPlane* labels, std::vector<SxRectF>& boxes,
                      std::vector<PathPoint>& seeds, int threshold, bool label, const IntRect* area = nullptr);

// Reduces the mask to black and white with at most the given number of regions, smoothing it
// once when it has more. False, with the mask unchanged, when it still has more or has none.
bool simplifyMaskRegions(SxImageAlphaByte& mask, int mostRegions);
