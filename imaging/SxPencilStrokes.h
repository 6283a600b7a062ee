#pragma once
#include <vector>
#include "SxImageTypes.h"
#include "SxPathPoint.h"

class SxBrush;
class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxOilTipTable;
class SxStroke;

// Pencil-like painting of stroke lists: strokes in a random order, each a run of dabs whose
// opacity fades over the stroke's second half, painted onto a copy of the destination that is
// then composited over it.
//
// The order draws from the system generator, so two paintings of one list differ slightly, as
// two pencil drawings would.

// Pencil dabs with the paper strength as their gain; with a paper the copy's alpha is then
// thinned by the paper (soft, at strength × 0.75, tiled at the paper scale). With resample the
// points are first respaced at brush size × 0.0405.
void paintPencilStrokes(SxImageRgbaBytes& destination, const std::vector<SxStroke>& strokes, SxBrush& brush,
                        float paperStrength, const SxImageAlphaByte* paper, float paperScale, bool resample);
// The same with rotated-tip dabs at the strength and angle, and no paper.
void paintRotatedTipStrokes(SxImageRgbaBytes& destination, const std::vector<SxStroke>& strokes, SxBrush& brush,
                            bool resample, float strength, float angle, const SxOilTipTable* tips);

// One dab: the tip at the angle centred on the point; each tip value t lays the colour over
// the pixel at t × p × opacity / 65025, p = paper × (gain + 0.15) clamped to 255 with the
// paper tiled at its own size, or 255 without one.
void paintPencilDab(SxImageRgbaBytes& destination, const PathPoint& point, PackedColor colour, SxBrush& brush,
                    float opacity, float angle, float paperGain, const SxImageAlphaByte* paper);
// One dab of the tip turned to the whole degree of the angle (from the table, or sampled from
// the brush without one), laid over at t × strength / 255.
void paintRotatedTipDab(SxImageRgbaBytes& destination, const PathPoint& point, PackedColor colour, SxBrush& brush,
                        float strength, float angle, const SxOilTipTable* tips);
