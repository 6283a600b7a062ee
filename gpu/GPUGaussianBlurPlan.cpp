/*
 * Turns a sigma into blur stages and works out how far those stages read. planGaussianBlur halves
 * sigma and takes the first limit that fits; farthestTapOf finds one pass's reach from the tap
 * kernels or the box weights, and reachOf adds the stages up. Nothing is kept between calls.
 */
#include "GPUGaussianBlurPlan.h"
#include "GPUTiles.h"
#include "shaders/BlurShaderSources.h"
#include <algorithm>
#include <cmath>

namespace
{
    constexpr float fractionalLimit = 1.5f;
    constexpr float boxLimit = 12.0f;
    constexpr float eightTapPairLimit = 175.0f; // on the diameter 2r
    // Very large radii: the spread eight-tap stage runs four times, the smoothing stage three.
    constexpr int spreadStagePasses = 4;
    constexpr int smoothingStagePasses = 3;
    constexpr float largeSpreadScale = 0.7f;
}

std::vector<GPUBlurStage> planGaussianBlur(float sigma, int passCount)
{
    const float r = std::isfinite(sigma) ? sigma * 0.5f : 0.0f;
    if (r <= fractionalLimit)
        return { { GPUBlurStageKind::fractional, r, passCount } };
    if (r <= boxLimit)
        return { { GPUBlurStageKind::box, r, passCount } };
    if (2.0f * r <= eightTapPairLimit)
        return { { GPUBlurStageKind::eightTap, r / 10.0f, passCount }, { GPUBlurStageKind::eightTap, 1.0f, passCount } };
    // The caller's passCount is not used here; both counts are fixed. Sigma 200 gives r = 100 and
    // 2r = 200, so four passes at spread 100 / 10 × 0.7 = 7 run first, then three at spread 1.
    return { { GPUBlurStageKind::eightTap, r / 10.0f * largeSpreadScale, spreadStagePasses },
             { GPUBlurStageKind::twelveTap, 1.0f, smoothingStagePasses } };
}

float farthestTapOf(const GPUBlurStage& stage)
{
    const auto tapKernelReach = [&](const GPUTapBlurKernel& kernel) {
        // Relies on the kernel listing its distances with the farthest last.
        return kernel.distances.back() * (kernel.scaleApplied ? stage.size : 1.0f);
    };
    switch (stage.kind)
    {
        case GPUBlurStageKind::fractional: return tapKernelReach(fractionalBlurKernel());
        case GPUBlurStageKind::eightTap: return tapKernelReach(eightTapBlurKernel());
        case GPUBlurStageKind::twelveTap: return tapKernelReach(twelveTapBlurKernel());
        case GPUBlurStageKind::box: break;
    }
    // Pairs at 1.5, 3.5, … texels at unit spacing.
    return 2.0f * (float) boxBlurWeights(stage.size).pairs - 0.5f;
}

int reachOf(const std::vector<GPUBlurStage>& stages)
{
    int reach = 0;
    for (const auto& stage : stages)
        reach += stageReach(std::max(stage.passCount, 1), farthestTapOf(stage)); // a stage runs at least once
    return reach;
}

GPUBoxBlurWeights boxBlurWeights(float radius)
{
    // Radius 5 gives a half radius of 2.5, so 3 pairs, edge weight 0.5 and divisor 0.5 + 4 + 1 =
    // 5.5. Radius 0 still gets one pair, with edge weight 0.
    const float halfRadius = std::min(radius, boxLimit) * 0.5f;
    const int pairs = std::max(1, (int) std::ceil(halfRadius));
    const float edgeWeight = 1.0f - ((float) pairs - halfRadius);
    return { pairs, edgeWeight, 0.5f + 2.0f * (float) (pairs - 1) + 2.0f * edgeWeight };
}
