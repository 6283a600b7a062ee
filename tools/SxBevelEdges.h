#pragma once
#include "SxFloatPlane.h"
#include "SxImageTypes.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxShading;

// Frames cut out of a shape mask, and soft capsule strokes scattered over a mask: the edges and
// strokes that frame and paper looks draw around a picture.

// The edge styles of drawBevelEdge.
enum SxBevelEdgeStyle : int
{
    bevelRippedPaperFrame = 0, // a torn paper frame with relief lit by the shading
    bevelStraight = 1,         // a straight band
    bevelRippedBorder = 2,     // a torn border
    bevelCutOut = 3            // the picture cut out by the shape, no border
};

struct SxBevelEdgeOptions
{
    float amount = 0.5f;     // 0 … 1: width of the band
    float roughness = 0.5f;  // 0 … 1: coarseness of the tears
    PackedColor colour = packed::make(255, 255, 255, 255); // the border's colour (its alpha is not used)
    int seed = 0;
    int style = bevelRippedPaperFrame;
    float heightScale = 1.0f; // relief height of the frame, style 0
    float scale = 1.0f;       // the document scale: radii grow with it
    bool plainRelief = false;
    float reliefDepth = 1.0f; // depth of the newsprint's fine relief, style 0 with a shading
};

// Draws the frame into the target: the border colour through the frame, the source through the
// window inside it. The shape (multiplied by the source's alpha first) becomes the union of the
// frame and the window. For style 0 the height plane, when given, receives the frame's relief
// (its values are made when it has none), and with a shading the border is lit. borderMask, when
// given, receives frame − window. Target, source and shape have one size. Returns false and
// changes nothing for another size or an unknown style; a shape with nothing in it draws nothing.
bool drawBevelEdge(SxImageRgbaBytes& target, const SxImageRgbaBytes& source, SxImageAlphaByte& shape,
                   FloatPlane* heightPlane, SxImageAlphaByte* borderMask, const SxBevelEdgeOptions& options,
                   SxShading* shading);

struct SxCapsuleScatterOptions
{
    float spacing = 10.0f;    // mean distance between capsules where the mask is full
    float length = 20.0f;     // reach of the two ends around their pixel
    bool sampleColour = false;
    PackedColor colour = packed::make(255, 0, 0, 0);
    float width = 2.0f;
    float scale = 1.0f; // the document scale
};

// Seeds a capsule at mask pixels with a probability that grows with the mask value, each
// coloured by the options or by the colour source under it; the same picture on any number of
// threads. False, drawing nothing, for a spacing or scale that is not positive.
bool scatterCapsules(SxImageRgbaBytes& target, const SxImageRgbaBytes* colourSource, const SxImageAlphaByte& mask,
                     const SxCapsuleScatterOptions& options);

// One capsule: a stroke from (x1, y1) to (x2, y2) whose half-width and opacity run from the
// first end's to the second's, rounded at both ends, never thinner than minWidth (thinner ones
// fade instead). A capsule of zero length is a round dot.
struct SxCapsule
{
    float x1 = 0, y1 = 0, width1 = 1, opacity1 = 1;
    float x2 = 0, y2 = 0, width2 = 1, opacity2 = 1;
    float minWidth = 1;
};
void drawCapsule(SxImageRgbaBytes& target, PackedColor colour, const SxCapsule& capsule);
// The same, writing only the rows [firstRow, endRow).
void drawCapsuleRows(SxImageRgbaBytes& target, PackedColor colour, const SxCapsule& capsule, int firstRow, int endRow);
