#pragma once
#include <cstdint>
#include <vector>
#include "SxImageTypes.h"
#include "SxPathPoint.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

// Grain: a seeded multi-octave value noise as a mask in which 127 leaves a pixel unchanged,
// lower darkens and higher lightens. The noise is a function of absolute pixel coordinates,
// so rows generated separately join without a seam.

// Rows of a mask that a grain pass fills: `rowCount` rows of `width` bytes from `firstRow`,
// borrowed from the mask that owns them.
struct GrainRows
{
    uint8_t* firstRow = nullptr;
    int width = 0;
    int rowCount = 0;
};

// Fills the whole mask (every grain fill runs its rows in bands on all cores).
void generateGrainAlpha(SxImageAlphaByte& mask, float grainSize, float scale, int seed);
// Fills the rows with grain sampled at their pixels offset by the origin (the rows' place in the whole mask).
void generateGrainRows(const GrainRows& rows, float grainSize, float scale, int seed, const PathPoint& origin);
// The same over a whole mask at origin (0, 0).
void generateGrainRows(SxImageAlphaByte& mask, float grainSize, float scale, int seed);
// generateGrainRows under its second name.
void generateGrainRegionAlpha(const GrainRows& rows, float grainSize, float scale, int seed, const PathPoint& origin);

// Adds the grain (generated when null) to R, G and B inside the area (the whole image when null).
void addGrainColor(SxImageRgbaBytes& image, const SxImageAlphaByte* grainMask, float grainSize, float scale,
                   int seed, float strength, const SxRectF* area = nullptr);
// What addGrainColor makes of each colour byte under each grain level at one strength, at
// [level · 256 + byte]: for a pass of a caller's own that adds the grain beside other work.
std::vector<uint8_t> grainColorLevels(float strength);
// Adds grain (generated and softened when null) to a mask, mixed with its old values by the strength.
void addGrainAlpha(SxImageAlphaByte& mask, const SxImageAlphaByte* grainMask, float grainSize, float scale,
                   int seed, float strength);
// Three independent grain fields (seeds seed, seed + 1, seed + 2) on R, G and B.
void addGrainColorChannels(SxImageRgbaBytes& image, float grainSize, float scale, int seed, float strength);
// A finer single-thread grain with its own octave count and persistence.
void generateGrainRowsFine(SxImageAlphaByte& mask, float grainSize, float scale, int octaveCount, float persistence,
                           int seed);

// Grain on one pixel (R, G, B each + grain − 127), mixed with the unchanged pixel by the amount.
void addGrainToPixel(PackedColor& pixel, uint8_t grain, float amount) noexcept;
// The same with a grain byte per channel.
void addGrainToPixelChannels(PackedColor& pixel, uint8_t grainR, uint8_t grainG, uint8_t grainB, float amount) noexcept;
