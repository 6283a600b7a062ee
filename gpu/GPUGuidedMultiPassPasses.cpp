/*
 * Runs edge-guided and tensor-guided multi-pass filters over an image in overlapping tiles. Each
 * colour pass bounds its parameters and packs shader, guide, overlap and uniforms into a
 * GuidedRun; runGuided then plans the tiles, copies the image as the source and draws each tile
 * with a filter of its own. The alpha passes wrap the colour ones through a grey copy. The overlap
 * is worked out from the same bounded values that the shader receives, and the two must stay in
 * step or seams appear between tiles.
 */
#include "GPUGuidedTileRuns.h"
#include "GPUImageGuidedMultiPassFilter.h"
#include "GPUTensorSmoothingPasses.h"
#include "GPUTiledPassRunner.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "shaders/ShaderSourceText.h"
#include "shaders/StructureTensorShaderSources.h"
#include "shaders/TensorSmoothingShaderSources.h"
#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
    constexpr int guideUnit = 3;

    float boundedRadius(float radius) noexcept
    {
        // The finite test comes first because std::clamp hands a NaN back unchanged. Negative
        // radii become 0.
        return std::isfinite(radius) ? std::clamp(radius, 0.0f, largestGuidedRadius) : 0.0f;
    }

    float finiteOrZero(float value) noexcept { return std::isfinite(value) ? value : 0.0f; }

    // At least one pass always runs, even for a count of 0 or less.
    int boundedPasses(int passCount) noexcept { return std::clamp(passCount, 1, mostGuidedPasses); }

    // What differs from one guided pass to the next. The callbacks hold references to the
    // parameters and locals of the function that builds the run, so a run must not outlive that
    // call.
    struct GuidedRun
    {
        juce::String fragmentSource;
        const char* guideSampler;
        int passCount;
        // How many pixels a tile reads beyond the part it writes, over all its passes.
        float overlap;
        GPUSize guideSize; // the whole guide, cut per tile
        // The guide's part under a tile (kept alive by the caller for the render) and the
        // uniforms that depend on it.
        std::function<SxHeldImage<SxImageRgbaBytes>(const GPUTile&, GPUImageFilter&)> guideFor;
        // Called once for each tile, as each tile's filter starts without these values.
        std::function<void(GPUImageFilter&)> setUniforms;
    };

    bool runGuided(SxImageRgbaBytes& image, const GuidedRun& run, int tileLimit)
    {
        const ContextHold context;
        if (! context || image.isEmpty())
            return false;
        // The guide's size goes into the plan as well, since a part of the guide is uploaded for
        // each tile.
        const auto plan = planTilesWithSecondaries(sizeOfImage(image), run.overlap, tileLimit, queryMaxTextureSize(),
                                                   { run.guideSize });
        // Tiles are written back into image while later ones are still to be drawn. Reading from
        // this copy keeps their overlaps free of pixels that are already filtered.
        const SxHeldImage<SxImageRgbaBytes> source(image.clone());
        return runGuidedTiles(image, *source, plan,
                              [&](SxImageRgbaBytes& target, const SxImageRgbaBytes& from, const GPUTile& tile) {
                                  GPUImageGuidedMultiPassFilter filter;
                                  filter.useProgramCache = true;
                                  filter.checkCachedSource = true;
                                  filter.initWithShaders(defaultVertexShaderSource, run.fragmentSource, run.passCount);
                                  // The filter gets only the raw pointer, so this local has to
                                  // live until renderGuidedTile returns. The call may also set
                                  // uniforms, which is why it follows initWithShaders.
                                  const auto guide = run.guideFor(tile, filter);
                                  filter.setGuideImage(0, guide.get(), guideUnit);
                                  filter.setInteger(guideUnit, run.guideSampler);
                                  // A tensor run has already sent the same value through
                                  // sendFieldMapping; the edge runs get it only here.
                                  filter.setFloatVector({ tile.outer.left, tile.outer.top }, "tileOrigin");
                                  run.setUniforms(filter);
                                  return renderGuidedTile(target, from, tile, filter);
                              });
    }

    // The edge map's part under each tile as opaque grey, the map made grey once for all tiles.
    std::function<SxHeldImage<SxImageRgbaBytes>(const GPUTile&, GPUImageFilter&)>
        edgeGuide(const SxImageRgbaBytes& greyEdges)
    {
        // Keeps a reference, so the grey image must outlive the run; the callers hold it in a
        // local until runGuided returns. The tile's rectangle fits the map unchanged because the
        // callers insist on equal sizes.
        return [&greyEdges](const GPUTile& tile, GPUImageFilter&) { return copyOfTileRect(greyEdges, tile.outer); };
    }

    // The seed as the bodies get it, plus one added in single precision.
    float seedUniform(float seed) noexcept { return finiteOrZero(seed) + 1.0f; }

    // Lets a colour pass work on a mask. The mask is written back only when the pass succeeds, so
    // a failure leaves it as it was.
    template <typename Pass>
    bool onGreyCopy(SxImageAlphaByte& image, Pass pass)
    {
        SxImageRgbaBytes colour(image.width, image.height);
        colour.copyFromAlphaImage(image);
        if (! pass(colour))
            return false;
        image.copyFromRgbaImage(colour);
        return true;
    }
}

int guidedPassOverlap(float reachPerPass, int passCount) noexcept
{
    // Bounds the count just as the run does, so callers may pass it in raw; a reach that is not
    // finite counts as 0.
    return stageReach(boundedPasses(passCount), finiteOrZero(reachPerPass));
}

bool gpuEdgeJitter(SxImageRgbaBytes& image, const SxImageAlphaByte& edgeMap, float jitterRadius, float edgeDifference,
                   float seed, int passCount, int tileLimit)
{
    if (! sameSize(image, edgeMap))
        return false;
    // The bounded radius feeds both the overlap and the uniform. With the raw value in either
    // place, the shader could read past the tile's overlap.
    const float radius = boundedRadius(jitterRadius);
    const auto grey = greyImageOf(edgeMap);
    const GuidedRun run { edgeJitterFragmentShaderSource(), "edgeMap", boundedPasses(passCount),
                          (float) guidedPassOverlap(radius, passCount), sizeOfImage(image), edgeGuide(*grey),
                          [&](GPUImageFilter& filter) {
                              filter.setFloat(seedUniform(seed), "seed");
                              filter.setFloat(radius, "jitterRadius");
                              filter.setFloat(finiteOrZero(edgeDifference), "edgeDifference");
                          } };
    return runGuided(image, run, tileLimit);
}

bool gpuEdgeDiffuse(SxImageRgbaBytes& image, const SxImageAlphaByte& edgeMap, float diffuseRadius, float seed,
                    int passCount, int tileLimit)
{
    if (! sameSize(image, edgeMap))
        return false;
    // Bounded once for overlap and uniform alike, as in gpuEdgeJitter.
    const float radius = boundedRadius(diffuseRadius);
    const auto grey = greyImageOf(edgeMap);
    const GuidedRun run { edgeDiffuseFragmentShaderSource(), "edgeMap", boundedPasses(passCount),
                          (float) guidedPassOverlap(radius, passCount), sizeOfImage(image), edgeGuide(*grey),
                          [&](GPUImageFilter& filter) {
                              filter.setFloat(seedUniform(seed), "seed");
                              filter.setFloat(radius, "diffuseRadius");
                          } };
    return runGuided(image, run, tileLimit);
}

bool gpuTensorStrokes(SxImageRgbaBytes& image, const SxImageRgbaBytes& tensorImage, float length, float sigma,
                      float strokeScale, float seed, int passCount, int tileLimit)
{
    // Only an empty tensor image is refused: its size may differ from the image's, as the field
    // mapping converts between the two.
    if (tensorImage.isEmpty())
        return false;
    const float scale = bakedDocumentScale(strokeScale);
    // The start jitters by half a step: one more step of reach.
    const float reach = (float) (bakedStrokeLength(length) + 1) * scale;
    // The length goes into the shader source and not into a uniform, so the source can differ from
    // call to call.
    const GuidedRun run {
        tensorStrokesFragmentShaderSource(length), "tensors", boundedPasses(passCount),
        (float) guidedPassOverlap(reach, passCount), sizeOfImage(tensorImage),
        [&](const GPUTile& tile, GPUImageFilter& filter) {
            // Finds the tensor texels under this tile. The mapping and the copied part must come
            // from the same rectangle, or strokes would follow tensors from another place.
            const auto under = secondaryTileFor(tile.outer, sizeOfImage(image), sizeOfImage(tensorImage));
            sendFieldMapping(filter, fieldMappingUnderTile(tile, sizeOfImage(image), sizeOfImage(tensorImage), under));
            return copyOfTileRect(tensorImage, under.rect);
        },
        [&](GPUImageFilter& filter) {
            filter.setFloat(seedUniform(seed), "seed");
            filter.setFloat(finiteOrZero(sigma), "SIGMA");
            filter.setFloat(scale, "Scale");
        }
    };
    return runGuided(image, run, tileLimit);
}

bool gpuEdgeJitterAlpha(SxImageAlphaByte& image, const SxImageAlphaByte& edgeMap, float jitterRadius,
                        float edgeDifference, float seed, int passCount, int tileLimit)
{
    // A mask and edge map of different sizes are caught inside gpuEdgeJitter, since the grey copy
    // has the mask's size.
    return onGreyCopy(image, [&](SxImageRgbaBytes& colour) {
        return gpuEdgeJitter(colour, edgeMap, jitterRadius, edgeDifference, seed, passCount, tileLimit);
    });
}

bool gpuEdgeDiffuseAlpha(SxImageAlphaByte& image, const SxImageAlphaByte& edgeMap, float diffuseRadius, float seed,
                         int passCount, int tileLimit)
{
    return onGreyCopy(image, [&](SxImageRgbaBytes& colour) {
        return gpuEdgeDiffuse(colour, edgeMap, diffuseRadius, seed, passCount, tileLimit);
    });
}
