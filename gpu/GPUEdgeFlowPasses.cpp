/*
 * Smooths an image along the directions held in a tensor image, in tiles, with or without an edge
 * mask. Both entry points hold the context, clamp the pass count, clone the image as the source
 * and plan overlapping tiles. For a tile they cut out the matching part of the tensor image, set
 * up a filter with it and render from the clone into the image. The plan and the filter must be
 * given the same length, scale and passes, since the overlap is worked out from them.
 */
#include "GPUGuidedTileRuns.h"
#include "GPUImageEdgeFlow.h"
#include "GPUImageOpenGLESContext.h"
#include "GPUStructureTensorPasses.h"
#include "GPUTensorSmoothingPasses.h"
#include "GPUTiledPassRunner.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include <algorithm>

namespace
{
    // Each pass is a full pass over every tile.
    constexpr int mostEdgeFlowPasses = 100;

    // The part of the tensor image under a tile, and where the tile lies in it.
    struct TensorTile
    {
        // Describes the rectangle that pixels was copied from; the field mapping is wrong if the
        // two come from different tiles.
        GPUSecondaryTile under;
        SxHeldImage<SxImageRgbaBytes> pixels;
    };

    TensorTile tensorTileFor(const GPUTile& tile, const SxImageRgbaBytes& image, const SxImageRgbaBytes& tensorImage)
    {
        TensorTile part;
        part.under = secondaryTileFor(tile.outer, sizeOfImage(image), sizeOfImage(tensorImage));
        part.pixels = copyOfTileRect(tensorImage, part.under.rect);
        return part;
    }

    // Takes the clamped pass count, because the overlap is computed from it. The tensor image's
    // size goes in as well, so that the plan allows for the part of it under a tile.
    GPUTilePlan edgeFlowPlan(const SxImageRgbaBytes& image, const SxImageRgbaBytes& tensorImage, float length,
                             float scale, int passes, int tileLimit)
    {
        return planTilesWithSecondaries(sizeOfImage(image), (float) anisotropicSmoothOverlap(length, scale, passes),
                                        tileLimit, queryMaxTextureSize(), { sizeOfImage(tensorImage) });
    }
}

bool touchGlContext()
{
    // A failed acquire is not paired with a release; a successful one is given back at once, so
    // the call leaves no hold behind.
    if (! GPUImageOpenGLESContext::acquire())
        return false;
    GPUImageOpenGLESContext::release();
    return true;
}

bool gpuEdgeFlow(SxImageRgbaBytes& image, const SxImageRgbaBytes& tensorImage, float length, int passCount,
                 float documentScale, int tileLimit)
{
    const ContextHold context;
    if (! context || image.isEmpty() || tensorImage.isEmpty())
        return false;
    // A count of 0 or −3 runs one pass, and 500 runs 100.
    const int passes = std::clamp(passCount, 1, mostEdgeFlowPasses);
    // Tiles overlap, so reading from the image being written would feed pixels already smoothed by
    // one tile into its neighbour. The clone keeps the input the same for all of them.
    const SxHeldImage<SxImageRgbaBytes> source(image.clone());
    return runGuidedTiles(image, *source, edgeFlowPlan(image, tensorImage, length, documentScale, passes, tileLimit),
                          [&](SxImageRgbaBytes& target, const SxImageRgbaBytes& from, const GPUTile& tile) {
                              const auto part = tensorTileFor(tile, from, tensorImage);
                              // A new filter is built for every tile; the program cache spares it
                              // a new shader build each time.
                              GPUImageEdgeFlow filter;
                              filter.useProgramCache = true;
                              filter.checkCachedSource = true;
                              filter.setUpEdgeFlow(*part.pixels, length, passes, documentScale);
                              filter.setFieldMapping(fieldMappingUnderTile(tile, sizeOfImage(from),
                                                                           sizeOfImage(tensorImage), part.under));
                              return renderGuidedTile(target, from, tile, filter);
                          });
}

bool gpuEdgeFlowEdgeAware(SxImageRgbaBytes& image, const SxImageRgbaBytes& tensorImage, const SxImageAlphaByte& edgeMask,
                          float length, float sigma, float documentScale, int passCount, int tileLimit)
{
    const ContextHold context;
    // The mask is cut with the tile's own image coordinates and no scaling, so it must match the
    // image in size. The tensor image may differ, as it is mapped.
    if (! context || image.isEmpty() || tensorImage.isEmpty() || ! sameSize(image, edgeMask))
        return false;
    const int passes = std::clamp(passCount, 1, mostEdgeFlowPasses);
    const SxHeldImage<SxImageRgbaBytes> source(image.clone());
    return runGuidedTiles(image, *source, edgeFlowPlan(image, tensorImage, length, documentScale, passes, tileLimit),
                          [&](SxImageRgbaBytes& target, const SxImageRgbaBytes& from, const GPUTile& tile) {
                              const auto part = tensorTileFor(tile, from, tensorImage);
                              // The right and bottom edges are inclusive: a tile from 0 to 511
                              // needs 512 columns. The mask tile is declared before the filter and
                              // so outlives it.
                              SxImageAlphaByte maskTile((int) (tile.outer.right - tile.outer.left) + 1,
                                                        (int) (tile.outer.bottom - tile.outer.top) + 1);
                              // Works on a copy, so that tile.outer stays as planned for the
                              // mapping and the render below.
                              SxRectF rect = tile.outer;
                              maskTile.copyRegion(edgeMask, rect, PathPoint());
                              GPUImageEdgeFlowEdgeAware filter;
                              filter.useProgramCache = true;
                              filter.checkCachedSource = true;
                              filter.setUpEdgeFlow(*part.pixels, maskTile, length, sigma, documentScale);
                              // The set-up call here takes no pass count, unlike the one in
                              // gpuEdgeFlow, so it is given separately and must equal the planned
                              // one.
                              filter.setPassCount(passes);
                              sendFieldMapping(filter, fieldMappingUnderTile(tile, sizeOfImage(from),
                                                                             sizeOfImage(tensorImage), part.under));
                              return renderGuidedTile(target, from, tile, filter);
                          });
}
