#pragma once
#include <functional>
#include <cstdint>
#include <vector>
#include "SxPathPoint.h"

class SxImageRgbaBytes;
class SxOilBrush;
class SxStroke;

// Paints the strokes in list order onto the canvas with the oil brush: the brush's reservoir is
// filled with each stroke's colour, and every point of a stroke of more than 5 points gets one
// oil dab, turned along the stroke's direction plus a curl that grows by a seeded amount at
// each point. Strength per stroke is opacity × factor × 0.6. With resample the strokes' points
// are first replaced by evenly spaced ones for the brush size.
//
// It lives with the toolkit's random helpers because the seeded curl of each stroke is their
// position value; the draws come from a generator of the call's own, seeded exactly as the
// shared one, so a seed paints the same picture whatever other threads draw.
// rowsPainted (when given) is called with each band of rows [first, end) as soon as they are
// final, from the thread that painted them, while other bands still paint.
void paintOilStrokes(SxImageRgbaBytes& canvas, std::vector<SxStroke>& strokes, SxOilBrush& brush, float factor,
                     int32_t seed, bool resample, float pickup,
                     const std::function<void(int first, int end)>& rowsPainted = {});

// The evenly spaced points paintOilStrokes puts in place of a stroke's points when it
// resamples for a brush of that size (none for none). The points are thinned on the way.
Path resampledForOilBrush(Path& points, float brushSize);
