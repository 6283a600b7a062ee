/*
 * Runs anisotropic diffusion on the GPU tile by tile, guided by a field of tensors that is either
 * given or derived from the grey image. The entry points check their arguments, hold the GL
 * context, prepare a tensor image and a masked copy of the picture, and plan overlapping tiles.
 * For each tile the matching piece of the field is cut out and handed to a filter together with a
 * mapping between the two. Tiles read from the copy and render towards the caller's image, so the
 * order of tiles does not affect their input.
 */
#include "SxCImgSupport.h"
#include "GPUGuidedTileRuns.h"
#include "GPUImageAnisotropic.h"
#include "GPUTensorSmoothingPasses.h"
#include "GPUTiledPassRunner.h"
#include "SxCImgBridge.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxImageRgbaFloat.h"
#include "SxRowBands.h"
#include "shaders/TensorSmoothingShaderSources.h"
#include <cmath>

namespace
{
    GPUSize sizeOfField(const SxImageRgbaFloat& field) noexcept { return { (float) field.width, (float) field.height }; }

    // The mask's strength into byte 0 (alpha) of every pixel.
    void writeMaskIntoAlpha(SxImageRgbaBytes& image, const SxImageAlphaByte& mask)
    {
        sx::forEachRowBandOf(image.height, image.width, [&](int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y)
            {
                uint8_t* pixel = image.getLinePointer(y);
                // Mask rows are packed without padding, so row y starts at y × width. The strides
                // match because acceptable has already required mask and image to be the same
                // size.
                const uint8_t* strength = mask.data + (size_t) y * (size_t) mask.width;
                for (int x = 0; x < image.width; ++x)
                    pixel[(size_t) x * 4] = strength[x];
            }
        });
    }

    // The source every tile reads: the image with the mask, when there is one, in its alpha.
    SxHeldImage<SxImageRgbaBytes> maskedSource(const SxImageRgbaBytes& image, const SxImageAlphaByte* mask)
    {
        // The copy keeps the input fixed for the whole run. If tiles read the image being written,
        // the overlap of one tile would pick up the finished pixels of its neighbour. Without a
        // mask the copy keeps the image's own alpha.
        SxHeldImage<SxImageRgbaBytes> source(image.clone());
        if (mask != nullptr)
            writeMaskIntoAlpha(*source, *mask);
        return source;
    }

    // A given field is used as it is. If it is empty or has fewer than three channels the result
    // is null, with no fall back to the grey image. The grey path also ends in null when no
    // tensors can be built.
    SxHeldImage<SxImageRgbaFloat> givenOrGreyField(const SxImageRgbaBytes& image, const cimg_library::CImg<float>* field)
    {
        if (field != nullptr)
            return tensorImageOfField(*field);
        SxImageAlphaByte grey(image.width, image.height);
        grey.copyFromRgbaImage(image);
        cimg_library::CImg<float> built;
        if (! diffusionTensorsFromAlpha(built, grey))
            return {};
        return tensorImageOfField(built);
    }

    SxHeldImage<SxImageRgbaFloat> fieldTile(const SxImageRgbaFloat& field, const GPUSecondaryTile& under)
    {
        // The edges of the rectangle are inclusive, hence the + 1: left 4 and right 9 cover six
        // columns.
        SxHeldImage<SxImageRgbaFloat> tile(new SxImageRgbaFloat((int) (under.rect.right - under.rect.left) + 1,
                                                                (int) (under.rect.bottom - under.rect.top) + 1));
        tile->copyRegion(field, under.rect, PathPoint());
        return tile;
    }

    struct DiffusionSettings
    {
        float sigma, secondArgument, angleStep, precision;
    };

    bool diffuseTile(SxImageRgbaBytes& image, const SxImageRgbaBytes& source, const SxImageRgbaFloat& field,
                     const GPUTile& tile, const DiffusionSettings& settings)
    {
        // The field may differ in size from the image, so the tile's outer rectangle, overlap
        // included, is first translated into the field's own pixels.
        const auto under = secondaryTileFor(tile.outer, sizeOfImage(source), sizeOfField(field));
        const auto tensors = fieldTile(field, under);
        GPUImageAnisotropic filter;
        filter.useProgramCache = true;
        filter.checkCachedSource = true;
        if (! filter.setUpAnisotropic(*tensors, settings.sigma, settings.secondArgument, settings.angleStep,
                                      settings.precision))
            return false;
        // The filter sees just the cut-out piece, so its lookups have to be mapped from the image
        // tile to that piece. A mapping meant for the whole field would read the wrong tensors.
        filter.setFieldMapping(fieldMappingUnderTile(tile, sizeOfImage(source), sizeOfField(field), under));
        return renderGuidedTile(image, source, tile, filter);
    }

    bool acceptable(const SxImageRgbaBytes& image, float sigma, float precision, const SxImageAlphaByte* mask) noexcept
    {
        // The finite checks reject NaN and infinity. Sigma must also not be negative, while
        // precision may have any finite value here. The angle step is judged separately by the
        // callers that use one.
        return ! image.isEmpty() && std::isfinite(sigma) && sigma >= 0.0f && std::isfinite(precision)
               && (mask == nullptr || sameSize(image, *mask));
    }

    // What every tile of a run reads: the tensor image and the source with the mask.
    struct DiffusionInputs
    {
        SxHeldImage<SxImageRgbaFloat> tensors;
        SxHeldImage<SxImageRgbaBytes> source;
        explicit operator bool() const noexcept { return tensors != nullptr && source != nullptr; }
    };

    DiffusionInputs diffusionInputs(const SxImageRgbaBytes& image, const cimg_library::CImg<float>* field,
                                    const SxImageAlphaByte* mask)
    {
        DiffusionInputs inputs;
        inputs.tensors = givenOrGreyField(image, field);
        // The picture is copied only once tensors exist. On failure source stays null, so the
        // inputs convert to false and callers need a single check.
        if (inputs.tensors != nullptr)
            inputs.source = maskedSource(image, mask);
        return inputs;
    }

    // The one place where tiles are planned, shared by all the entry points so that they cut
    // alike. A tile limit of 0 or less selects the default. The field's size goes in too, since
    // each tile also needs a texture for its piece of the field.
    GPUTilePlan diffusionPlan(const SxImageRgbaBytes& image, const SxImageRgbaFloat& field, float sigma, float precision,
                              int tileLimit)
    {
        return planTilesWithSecondaries(sizeOfImage(image), (float) anisotropicDiffusionOverlap(sigma, precision),
                                        tileLimit > 0 ? tileLimit : anisotropicDiffusionTileLimit(), queryMaxTextureSize(),
                                        { sizeOfField(field) });
    }
}

SxHeldImage<SxImageRgbaFloat> tensorImageOfField(const cimg_library::CImg<float>& field)
{
    if (field.is_empty() || field.spectrum() < 3)
        return {};
    SxHeldImage<SxImageRgbaFloat> image(new SxImageRgbaFloat(field.width(), field.height()));
    sx::forEachRowBandOf(image->height, image->width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            auto* pixel = image->getLinePointer(y);
            const auto row = (unsigned) y;
            // The three tensor channels go into the last three components in order, and the first
            // is filled with 0.
            for (unsigned x = 0; x < (unsigned) image->width; ++x)
                pixel[x] = { 0.0f, field(x, row, 0, 0), field(x, row, 0, 1), field(x, row, 0, 2) };
        }
    });
    return image;
}

int anisotropicDiffusionTileLimit()
{
    return juce::SystemStats::getNumCpus() < 2 ? 1000 : preferredTileEdge;
}

int anisotropicDiffusionOverlap(float sigma, float precision) noexcept
{
    // The margin is based on how far the sampling loop can walk, its bound on steps times the
    // longest step. Changing the loop in the shader without changing this bound could make tile
    // borders visible.
    return stageReach(1, diffusionLoopBound(sigma, precision, true) * largestDiffusionStep);
}

bool gpuAnisotropicDiffusion(SxImageRgbaBytes& image, float sigma, float secondArgument, float angleStep,
                             float precision, const cimg_library::CImg<float>* field, const SxImageAlphaByte* mask,
                             int tileLimit)
{
    // Zero strength counts as success with the image untouched. It is tested before everything
    // else, so even an empty image or a mask of the wrong size returns true here.
    if (sigma == 0.0f)
        return true;
    if (! acceptable(image, sigma, precision, mask) || anisotropicPassCount(angleStep) == 0)
        return false;
    // The hold lasts until the function returns, which covers the texture size query in the plan
    // as well as every tile.
    const ContextHold context;
    // Without a context neither the tensors nor the copy are built, and the empty inputs lead to
    // the same failure return.
    const auto inputs = context ? diffusionInputs(image, field, mask) : DiffusionInputs {};
    if (! inputs)
        return false;
    const DiffusionSettings settings { sigma, secondArgument, angleStep, precision };
    return runGuidedTiles(image, *inputs.source, diffusionPlan(image, *inputs.tensors, sigma, precision, tileLimit),
                          [&](SxImageRgbaBytes& target, const SxImageRgbaBytes& from, const GPUTile& tile) {
                              return diffuseTile(target, from, *inputs.tensors, tile, settings);
                          });
}

bool gpuAnisotropicDiffusionSinglePass(SxImageRgbaBytes& image, float sigma, float secondArgument, float precision,
                                       float startAngle, const cimg_library::CImg<float>* field,
                                       const SxImageAlphaByte* mask, int tileLimit)
{
    // Unlike the full diffusion, a sigma of 0 is not answered early here: it passes this check and
    // the pass is run. A start angle takes the place of the angle step, so there is no pass count
    // to test.
    if (! acceptable(image, sigma, precision, mask))
        return false;
    const ContextHold context;
    const auto inputs = context ? diffusionInputs(image, field, mask) : DiffusionInputs {};
    if (! inputs)
        return false;
    return runGuidedTiles(image, *inputs.source, diffusionPlan(image, *inputs.tensors, sigma, precision, tileLimit),
                          [&](SxImageRgbaBytes& target, const SxImageRgbaBytes& from, const GPUTile& tile) {
                              const auto under = secondaryTileFor(tile.outer, sizeOfImage(from), sizeOfField(*inputs.tensors));
                              const auto tensorTile = fieldTile(*inputs.tensors, under);
                              GPUImageAnisotropicSinglePass filter;
                              filter.useProgramCache = true;
                              filter.checkCachedSource = true;
                              filter.setUpAnisotropic(*tensorTile, sigma, secondArgument, precision, startAngle);
                              filter.setFieldMapping(fieldMappingUnderTile(tile, sizeOfImage(from),
                                                                           sizeOfField(*inputs.tensors), under));
                              return renderGuidedTile(target, from, tile, filter);
                          });
}

// Renders one tile of the grid, for a caller that steps through the tiles itself. The tensor image
// comes ready made and the mask is required. The result is false, before anything is drawn, when
// the arguments, the context or the plan do not fit.
bool gpuAnisotropicDiffusionTile(SxImageRgbaBytes& image, float sigma, float secondArgument, float angleStep,
                                 float precision, const SxImageRgbaFloat& tensorImage, const SxImageAlphaByte& mask,
                                 int column, int row, int tileEdge)
{
    if (! acceptable(image, sigma, precision, &mask) || anisotropicPassCount(angleStep) == 0 || tensorImage.width <= 0
        || tensorImage.height <= 0 || tileEdge <= 0)
        return false;
    const ContextHold context;
    if (! context)
        return false;
    const auto plan = diffusionPlan(image, tensorImage, sigma, precision, tileEdge);
    // A plan that had to shrink the edge would cut other tiles than the caller's.
    const bool fits = ! plan.isRefused() && (plan.isSingleTile() || plan.tileEdge == tileEdge);
    // The valid columns and rows follow from the caller's own edge length, so the indices mean the
    // same tiles on both sides.
    const auto counts = getTileCounts(sizeOfImage(image), tileEdge);
    if (! fits || column < 0 || row < 0 || column >= counts.columns || row >= counts.rows)
        return false;
    const auto source = maskedSource(image, &mask);
    // A single-tile plan has only tile (0, 0), which stands for the whole image, so the caller's
    // indices are replaced rather than passed on.
    const auto tile = plan.isSingleTile() ? plan.tile(0, 0) : plan.tile(column, row);
    return diffuseTile(image, *source, tensorImage, tile, { sigma, secondArgument, angleStep, precision });
}
