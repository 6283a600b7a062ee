#pragma once
#include <vector>

// Which passes approximate a Gaussian blur of a given sigma on the GPU. The blur radius
// r = sigma / 2 picks the kind: a three-tap fractional blur up to 1.5, a box blur generated for
// the radius up to 12, beyond that a spread eight-tap blur smoothed by a second, unspread one,
// and for 2r above 175 a spread eight-tap blur smoothed by a twelve-tap one.
enum class GPUBlurStageKind
{
    fractional,
    box,
    eightTap,
    twelveTap
};

struct GPUBlurStage
{
    GPUBlurStageKind kind;
    // The fractional blur's tap distance, the box blur's radius, or the tap filters' spread.
    float size;
    int passCount;
};

// The stages in the order they run; a sigma that is not a number blurs nothing (a
// fractional stage of size 0).
std::vector<GPUBlurStage> planGaussianBlur(float sigma, int passCount);

// How far, in texels, the farthest tap of one pass of the stage lies from the pixel it draws.
float farthestTapOf(const GPUBlurStage& stage);
// How far in pixels the planned blur reads from a pixel: for each stage its passes × farthest
// tap (rounded up) + 1, summed over the stages. A tiled blur needs at least this overlap.
int reachOf(const std::vector<GPUBlurStage>& stages);

// The weights of a generated box blur: the centre texel weighs 0.5, `pairs` tap pairs sit at
// 1.5, 3.5, … texels (each tap covering two texels through linear sampling), the outermost
// pair weighs `edgeWeight` and the others 1; `divisor` is the sum of all weights.
struct GPUBoxBlurWeights
{
    int pairs;
    float edgeWeight;
    float divisor;
};

GPUBoxBlurWeights boxBlurWeights(float radius);
