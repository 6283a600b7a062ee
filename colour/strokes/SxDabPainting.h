#pragma once
#include <cstdint>
#include <vector>
#include "SxImageTypes.h"
#include "SxPathPoint.h"

class SxBrush;
class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxStroke;

// Brush dabs: one stamp of a brush tip centred on a point, into a mask, a colour image or a
// float plane. Every dab walks only the tip's rectangle and weighs the tip value t by the
// restricting mask's value m (255 without a mask): k = t·m/255 rounded exactly. A pixel with
// t = 0 or m = 0 is left alone, and a dab wholly outside its destination paints nothing.
//
// A restricting mask is read at the destination pixel's own coordinates and so must be at
// least the destination's size; one that is smaller cannot guard the destination and is
// ignored. The colour stamps alone also take a mask of another width, sampled bilinearly at
// the destination position scaled by mask width / destination width.
//
// Dabs write in place without locks: one destination must not be painted from two threads.

// The pixels a tip of tw × th centred on (x, y) covers in a width × height destination:
// columns x0 … x1 and rows y0 … y1 (none when x0 > x1 or y0 > y1). Destination pixel (px, py)
// reads tip pixel (px − left, py − top); left and top are truncated toward zero.
struct DabRectangle
{
    int left = 0, top = 0;
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;

    bool isEmpty() const noexcept { return x0 > x1 || y0 > y1; }
};

DabRectangle dabRectangle(float x, float y, int tipWidth, int tipHeight, int width, int height) noexcept;

// 8-bit source-over of a colour (bytes A, R, G, B) onto a pixel at a coverage of 0 … 255.
void compositePixelOver(uint8_t* pixel, PackedColor colour, int coverage) noexcept;

// Composites the colour through the tip taken at the scale; z of the point scales coverage.
void stampBrushColor(SxImageRgbaBytes& destination, const SxImageAlphaByte* restrictMask, const PathPoint& point,
                     PackedColor colour, SxBrush& brush, float scale);
// Composites the source's pixel at the same position through the tip, inside the optional
// clip rectangle. A source smaller than the destination has nothing to give: no dab.
void stampBrushClone(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, const SxImageAlphaByte* restrictMask,
                     const PathPoint& point, SxBrush& brush, const SxRectF* clip, float scale);
// Lowers the alpha byte by the coverage (tip at scale 1); colour bytes stay.
void eraseBrushAlpha(SxImageRgbaBytes& destination, const SxImageAlphaByte* restrictMask, const PathPoint& point, SxBrush& brush);

// Raises the mask towards 255 with the byte value weighted by coverage and z.
void paintBrushDab(SxImageAlphaByte& mask, const SxImageAlphaByte* restrictMask, const PathPoint& point, uint8_t value,
                   SxBrush& brush, float scale);
// Lowers the mask by coverage × strength × z (tip at scale 1).
void eraseBrushDab(SxImageAlphaByte& mask, const SxImageAlphaByte* restrictMask, const PathPoint& point, SxBrush& brush,
                   float strength);
// Raises the values of a row-major float plane (stride = width) towards 1 (tip at scale 1).
void paintBrushDabFloat(float* plane, int width, int height, const SxImageAlphaByte* restrictMask, const PathPoint& point,
                        float amount, SxBrush& brush);

// Replays the strokes in order into the mask, one dab per recorded point: erase strokes
// lower it by their opacity, the others paint with their opacity as a level. The colour and
// softness of a stroke play no part. Safe to call from several threads at once.
void drawStrokes(SxImageAlphaByte& mask, const std::vector<SxStroke>& strokes);

// One run of a replay: a tip stamped at each point, painting towards the value or erasing by
// the strength.
struct DabRun
{
    const Path* points = nullptr;
    const SxImageAlphaByte* tip = nullptr;
    bool erase = false;
    uint8_t value = 255;
    float strength = 1.0f;
};

// Stamps the runs in order, split into row bands over all cores; every pixel sees the dabs in
// run order, so the result equals stamping them one by one. The tips are only read.
void stampDabRuns(SxImageAlphaByte& mask, const std::vector<DabRun>& runs);
