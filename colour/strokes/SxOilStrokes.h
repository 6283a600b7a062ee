#pragma once
#include <array>
#include <cstdint>
#include <vector>
#include "SxImageAlphaByte.h"
#include "SxPathPoint.h"
#include "SxSmartPtr.h"

class SxImageRgbaBytes;
class SxOilBrush;
class SxStroke;

// Building blocks of the oil-painting styles: strokes traced from grey bands of a picture, a
// seeded painting order, stroke colours from the picture, and the oil dab that picks wet paint
// up from the canvas into the brush's reservoir and deposits the reservoir back.

// Appends one stroke per traced piece of the mask's outline of values low … high, coloured by
// the image pixel under the piece's middle point.
void traceColoredStrokes(const SxImageRgbaBytes& image, const SxImageAlphaByte& mask, int low, int high,
                         std::vector<SxStroke>& out);

// Reorders the strokes as a fixed function of the seed and the count. It draws from a
// generator of its own, seeded exactly as the shared one would be, so no other thread can
// change the order.
void shuffleStrokes(std::vector<SxStroke>& strokes, int32_t seed);

// Undoes shuffleStrokes with the same seed: the strokes go back to the order they had before it.
void unshuffleStrokes(std::vector<SxStroke>& strokes, int32_t seed);

// A stroke with points takes the colour (all four bytes) of the image pixel under its middle
// point, clamped into the image.
void sampleStrokeColor(const SxImageRgbaBytes& image, SxStroke& stroke);

// The brush tip turned to every whole degree, built once per painting so that a dab's
// rotation is a table lookup.
class SxOilTipTable
{
public:
    static constexpr int numAngles = 360;

    // Tips of ceil(size) × ceil(size) pixels sampled from the brush at each degree.
    explicit SxOilTipTable(SxOilBrush& brush);

    const SxImageAlphaByte& tip(int degree) const noexcept { return *tips[(size_t) degree]; }

    // The columns [first, end) of a tip's row that hold anything: a dab walks only those.
    struct RowSpan
    {
        int16_t first = 0, end = 0;
    };
    const RowSpan* rowSpans(int degree) const noexcept { return spans[(size_t) degree].data(); }

private:
    std::array<SxHeldImage<SxImageAlphaByte>, numAngles> tips;
    std::array<std::vector<RowSpan>, numAngles> spans;
};

// The whole degree 0 … 359 of an angle in radians, truncated toward zero (−0.001 gives 0,
// −0.02 gives 359, 7 rad gives 41).
int oilTipDegree(float angle) noexcept;

// The three 256 × 256 byte tables of the oil blends, indexed [i · 256 + j]; built once on first
// use, safely from any number of threads.
struct OilBlendTables
{
    std::array<uint8_t, 65536> mul;  // round(j / 255 · i); a dab computes it in integers
    std::array<uint8_t, 65536> div;  // round(i / j · 255), clamped; 0 for j = 0
    std::array<uint8_t, 65536> over; // trunc((255 − i) · j / 255 + i)
    // What a blend at coverage j onto alpha i reads from the three above, in one entry: the new
    // alpha in the low byte, then the source's and the destination's weights.
    std::array<uint32_t, 65536> weights;
};
const OilBlendTables& buildOilBlendTables();

// One oil dab at the point: where the tip covers the canvas, wet canvas paint is first picked
// up into the reservoir (by the pick-up share of the canvas alpha), then the reservoir is
// deposited by tip × strength (never fully, so a dab always mixes). With no tip table the
// brush's rotated tip is sampled directly. The reservoir is at least the tip's size.
// wideLanes lets a dab through a tip table mix eight pixels at a time with 256-bit (AVX2)
// instructions, which the caller knows the processor has; the bytes are the same.
void paintOilDab(SxImageRgbaBytes& canvas, SxImageRgbaBytes& reservoir, const PathPoint& point, SxOilBrush& brush,
                 float strength, float angle, float pickup, const SxOilTipTable* tips, bool wideLanes = false);
