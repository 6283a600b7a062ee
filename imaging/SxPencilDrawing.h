#pragma once
#include <vector>
#include "SxImageTypes.h"
#include "SxPencilMarks.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxStroke;

// Pencil renderings of a picture: strokes from the generators, painted with the pencil tip
// (of the brush size truncated to whole pixels, softness 1, opacity 1).

// How the strokes are laid down (see paintPencilStrokes).
struct PencilPaintSettings
{
    float paperStrength = 0.0f;
    const SxImageAlphaByte* paper = nullptr; // not owned; none paints without paper
    float paperScale = 1.0f;
    bool resample = false;
};

// Grid marks coloured from the source (full opacity, brightness turning a mark through 360°)
// plus hatching of the source, painted onto the destination, which may be the source.
void drawPencilStrokesTwoPass(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination,
                              const PencilMarkSettings& marks, const PencilPaintSettings& paint, float brushSize);
// Hatching of the source alone, painted onto the destination.
void drawPencilStrokes(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, const PencilPaintSettings& paint,
                       float brushSize);

// The size the fitted generator works at: the long side 1500, the short side in proportion,
// both one pixel larger, so a 3000 × 2000 picture is worked at 1501 × 1001.
struct PencilWorkingSize
{
    int width, height;
};
PencilWorkingSize pencilWorkingSize(int width, int height) noexcept;

// Hatching from the picture's ink outline, found at the working size so that the line weight
// does not follow the photograph's resolution, appended in the picture's own coordinates and
// all in the colour.
void generatePencilStrokesFitted(const SxImageRgbaBytes& image, std::vector<SxStroke>& strokes, float brushSize,
                                 PackedColor colour);
// generatePencilStrokesFitted of the image, painted onto the destination.
void drawPencilStrokesFitted(const SxImageRgbaBytes& image, SxImageRgbaBytes& destination, const PencilPaintSettings& paint,
                             float brushSize, PackedColor colour);
