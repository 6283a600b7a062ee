#pragma once
#include <cstdint>
#include <vector>
#include "SxImageTypes.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxStroke;

// Pencil marks laid over a picture: straight or small curved marks on a grid, or straight marks
// at random places, coloured from the picture (or all in one colour). Their chance depends only
// on the seed.

// Kinds of mark of generatePencilStrokes.
enum PencilMarkKind : int32_t
{
    pencilGridLines = 0,    // a straight mark per grid cell, turned by the pixel's brightness
    pencilRandomLines = 1,  // straight marks at random places
    pencilGridLoops = 7,    // a small looping curve per cell
    pencilGridArcs = 9      // a small double arc per cell
};

// What generatePencilStrokes draws.
struct PencilMarkSettings
{
    int32_t kind = pencilGridLines;
    int32_t count = 0;        // grid cells (or marks of the random kind)
    int32_t seed = 0;
    float length = 0.0f;      // mark length in pixels
    float spread = 0.0f;      // 0 … 1: how far positions and lengths vary
    float diameter = 0.0f;    // the marks' diameter
    float angleOffset = 0.0f; // degrees added to the brightness angle
    float angleRange = 0.0f;  // degrees of turn from black to white
    bool opacityFromMask = false;
    bool colourFromImage = true; // false: every mark takes the fixed colour
    PackedColor fixedColour = 0;
};

// Replaces the list with the marks; a mark is kept only where the restricting mask (255
// without one) and its colour's alpha both exceed 10. Unknown kinds leave the list empty.
void generatePencilStrokes(const SxImageRgbaBytes& image, const SxImageAlphaByte* restrictMask,
                           const PencilMarkSettings& settings, std::vector<SxStroke>& strokes);
