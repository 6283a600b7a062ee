/*
 * Blurs through a chain of filters, one for each stage that planGaussianBlur returns, each stage
 * feeding the next. setBlurSigma builds the chain for use inside a filter graph, and
 * gpuGaussianBlurImage builds one for a single image and runs it in tiles unless the CPU is
 * preferred. The chain and the tile overlap must come from the same sigma and pass count, or tiles
 * would not cover what the blur reads. Masks take the same route inside a temporary colour image.
 */
#include "GPUImageGaussianBlur.h"
#include "GPUGaussianBlurOnCpu.h"
#include "GPUImageBoxBlur.h"
#include "GPUImageOpenGLESContext.h"
#include "GPUImageTapBlurFilters.h"
#include "GPURendererPolicy.h"
#include "GPUTiledPassRunner.h"
#include "GPUTiles.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxUtilities.h"
#include <cmath>

namespace
{
    // Single-processor machines keep tiles small so that each stays responsive.
    constexpr int singleProcessorTileEdge = 768;
    // Byte of an A, R, G, B pixel that carries a mask value.
    constexpr size_t maskByte = 1;

    template <typename TapFilter>
    std::unique_ptr<GPUImageOutput> makeTapStage(const GPUBlurStage& stage, bool premultiplied)
    {
        auto filter = std::make_unique<TapFilter>();
        filter->useProgramCache = true;
        filter->setUp(premultiplied);
        filter->setPassCount(stage.passCount);
        filter->setTapScale(stage.size);
        return filter;
    }
}

void GPUImageGaussianBlur::setBlurSigma(float sigma, int passCount, bool premultipliedVariant)
{
    if (outputTexture == 0)
        initializeOutputTexture();
    // Stored before buildPasses, because makeStage reads it for each stage.
    premultiplied = premultipliedVariant;
    buildPasses(sigma, passCount);
}

void GPUImageGaussianBlur::buildPasses(float sigma, int passCount)
{
    // A sigma of 6 gives a blurRadius of 3; the stages themselves are planned from sigma.
    blurRadius = sigma * 0.5f;
    deleteAllFilters();
    for (const auto& stage : planGaussianBlur(sigma, passCount))
    {
        auto filter = makeStage(stage);
        // Kept as a raw pointer for linking, since the move into addFilter below gives up
        // ownership.
        auto* added = filter.get();
        // A null terminalFilter marks the first stage, which takes the group's input; later stages
        // hang on the one before.
        if (terminalFilter != nullptr)
            terminalFilter->addTarget(added);
        else
            initialFilters.push_back(added);
        terminalFilter = added;
        addFilter(std::move(filter));
    }
}

std::unique_ptr<GPUImageOutput> GPUImageGaussianBlur::makeStage(const GPUBlurStage& stage)
{
    switch (stage.kind)
    {
        case GPUBlurStageKind::fractional: return makeTapStage<GPUImageFractionalBoxBlurFilter>(stage, premultiplied);
        case GPUBlurStageKind::eightTap: return makeTapStage<GPUImageBox8BlurFilter>(stage, premultiplied);
        case GPUBlurStageKind::twelveTap: return makeTapStage<GPUImageBox12BlurFilter>(stage, premultiplied);
        case GPUBlurStageKind::box: break;
    }
    auto box = std::make_unique<GPUImageBoxBlur>();
    box->checkCachedSource = true;
    // A named group shares its box-blur programs through the cache under its own key.
    box->useProgramCache = programName.isNotEmpty();
    if (box->useProgramCache)
        box->programName = programName + "GPUImageBoxBlur";
    box->setUp(stage.size, 1.0f, stage.passCount, premultiplied);
    return box;
}

bool gpuGaussianBlurImage(SxImageRgbaBytes& image, float sigma, bool premultiplied)
{
    constexpr int passCount = 2;
    if (! std::isfinite(sigma) || image.isEmpty())
        return false;
    if (preferCpuForPass(GPUPass::gaussianBlur))
    {
        blurAsPlannedOnCpu(image, planGaussianBlur(sigma, passCount), premultiplied);
        return true;
    }
    const ContextHold context;
    if (! context)
        return false;
    // Declared after the context hold, so it is destroyed first, while the context is still held.
    GPUImageGaussianBlur blur;
    blur.setBlurSigma(sigma, passCount, premultiplied);
    const int tileLimit = getCpuCount() < 2 ? singleProcessorTileEdge : preferredTileEdge;
    const float overlap = (float) reachOf(planGaussianBlur(sigma, passCount));
    const bool blurred = runFilterChainInTiles(image, blur, blur, overlap, tileLimit);
    blur.cleanup();
    return blurred;
}

bool gpuGaussianBlurMask(SxImageAlphaByte& mask, float sigma, bool premultiplied)
{
    if (mask.data == nullptr)
        return false;
    SxHeldImage<SxImageRgbaBytes> colour(new SxImageRgbaBytes(mask.width, mask.height));
    // Widened before multiplying: 50000 x 50000 is 2.5 billion, more than a 32-bit int holds.
    const size_t pixelCount = (size_t) mask.width * (size_t) mask.height;
    // Mask pixel 3 goes to byte 3 * 4 + 1 = 13.
    for (size_t i = 0; i < pixelCount; ++i)
        colour->data[i * 4 + maskByte] = mask.data[i];
    // Returning before the copy back leaves the mask as it was.
    if (! gpuGaussianBlurImage(*colour, sigma, premultiplied))
        return false;
    for (size_t i = 0; i < pixelCount; ++i)
        mask.data[i] = colour->data[i * 4 + maskByte];
    return true;
}
