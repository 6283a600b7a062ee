#pragma once
#include "GPUTiles.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxImageRgbaFloat;
namespace cimg_library
{
    template <typename T>
    struct CImg;
}

// Smoothing passes guided by a tensor image or an edge map, in place, tile by tile through the
// tile planner on the calling thread. Each returns false and leaves the image as it was
// without the shared context, when no tile fits the texture limit, or for arguments it refuses
// (a mask or edge map of another size than the image, numbers that are not finite where they
// set a length or a count). Every tile overlaps its neighbours by the reach of all its passes
// in image pixels, so tiled and untiled runs agree.

// Makes the shared context current and releases it at once; false when it cannot be had.
bool touchGlContext();

// Edge flow: passCount passes (1 … 100) along the orientation image (any size, mapped onto the
// image per axis), each over length steps (baked as bakedStrokeLength) of documentScale pixels.
bool gpuEdgeFlow(SxImageRgbaBytes& image, const SxImageRgbaBytes& tensorImage, float length, int passCount,
                 float documentScale, int tileLimit = preferredTileEdge);
// The same along straight lines, each sample weighed by its edge-mask value's closeness to the
// pixel's (sigma in levels 0 … 255). The mask has the image's size.
bool gpuEdgeFlowEdgeAware(SxImageRgbaBytes& image, const SxImageRgbaBytes& tensorImage, const SxImageAlphaByte& edgeMask,
                          float length, float sigma, float documentScale, int passCount,
                          int tileLimit = preferredTileEdge);

// Anisotropic diffusion along a tensor field: three planes (t11, t12, t22) of any size, mapped
// onto the image per axis; none builds one from the image's grey (diffusionTensorsFromAlpha).
// Stream lines are sqrt(2 × sigma) × precision steps of about 1.1 pixels (at most 256),
// shortened by the mask (the image's size; none: the image's own alpha byte) and written
// with alpha 255. The second argument is kept for the callers' signature and changes nothing.
// Sigma 0 changes nothing and touches no GPU. The angle step must be above 0 (at most 360
// directions).
bool gpuAnisotropicDiffusion(SxImageRgbaBytes& image, float sigma, float secondArgument, float angleStep,
                             float precision, const cimg_library::CImg<float>* field, const SxImageAlphaByte* mask,
                             int tileLimit = 0);
// One direction, turned by the start angle (degrees).
bool gpuAnisotropicDiffusionSinglePass(SxImageRgbaBytes& image, float sigma, float secondArgument, float precision,
                                       float startAngle, const cimg_library::CImg<float>* field,
                                       const SxImageAlphaByte* mask, int tileLimit = 0);
// gpuAnisotropicDiffusion on the one tile (column, row) of edge tileEdge, with the tensor image
// (as tensorImageOfField makes it) given; the image outside that tile is not touched. Refused
// for a tile outside the image or an edge the texture limit cannot take with the overlap.
bool gpuAnisotropicDiffusionTile(SxImageRgbaBytes& image, float sigma, float secondArgument, float angleStep,
                                 float precision, const SxImageRgbaFloat& tensorImage, const SxImageAlphaByte& mask,
                                 int column, int row, int tileEdge);

// The field's planes as floats per pixel (0, t11, t12, t22); empty for fewer than three planes.
SxHeldImage<SxImageRgbaFloat> tensorImageOfField(const cimg_library::CImg<float>& field);
// The diffusion's tile edge when given none: 1000 on one core, else 2000.
int anisotropicDiffusionTileLimit();
// The reach of one stream line in image pixels (all directions read the same source).
int anisotropicDiffusionOverlap(float sigma, float precision) noexcept;

// The guided multi-pass passes, seeded by each pixel's place in the whole image, so any tiling
// gives the same result. Pass counts 1 … 100; radii and lengths that are not finite count as 0.
// Edge jitter: each pass moves pixels by up to the radius where the edge map changes by at
// most the edge difference (levels 0 … 255). The edge map has the image's size.
bool gpuEdgeJitter(SxImageRgbaBytes& image, const SxImageAlphaByte& edgeMap, float jitterRadius, float edgeDifference,
                   float seed, int passCount, int tileLimit = preferredTileEdge);
// Edge diffuse: each pass mixes pixels with neighbours up to the radius away, not across edges.
bool gpuEdgeDiffuse(SxImageRgbaBytes& image, const SxImageAlphaByte& edgeMap, float diffuseRadius, float seed,
                    int passCount, int tileLimit = preferredTileEdge);
// Tensor strokes: each pass averages along the orientation image's flow (any size, mapped per
// axis), length steps (baked) of strokeScale pixels, Gaussian over the steps by sigma.
bool gpuTensorStrokes(SxImageRgbaBytes& image, const SxImageRgbaBytes& tensorImage, float length, float sigma,
                      float strokeScale, float seed, int passCount, int tileLimit = preferredTileEdge);
// The edge passes on a mask, through an opaque grey colour image.
bool gpuEdgeJitterAlpha(SxImageAlphaByte& image, const SxImageAlphaByte& edgeMap, float jitterRadius,
                        float edgeDifference, float seed, int passCount, int tileLimit = preferredTileEdge);
bool gpuEdgeDiffuseAlpha(SxImageAlphaByte& image, const SxImageAlphaByte& edgeMap, float diffuseRadius, float seed,
                         int passCount, int tileLimit = preferredTileEdge);

constexpr int mostGuidedPasses = 100;
constexpr float largestGuidedRadius = 256.0f;
// The overlap of a guided pass: passCount (clamped as the passes do) times the reach of one.
int guidedPassOverlap(float reachPerPass, int passCount) noexcept;
