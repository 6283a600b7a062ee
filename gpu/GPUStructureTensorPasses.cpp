#include "GPUStructureTensorPasses.h"
#include "GPUImageAnisotropicSmooth.h"
#include "GPUImageGaussianBlur.h"
#include "GPUImageOpenGLESContext.h"
#include "GPUImageRawDataInput.h"
#include "GPUImageStructureTensorFilters.h"
#include "GPUTiledPassRunner.h"
#include "SxImageRgbaBytes.h"
#include "shaders/StructureTensorShaderSources.h"
#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
    constexpr int workingFit = 999;
    // Beyond this the tensor blur only adds passes that change nothing visible; it also keeps
    // the pass count from growing without bound.
    constexpr float largestTensorBlur = 250.0f;
    // Each iteration is a full pass over every tile.
    constexpr int mostSmoothingIterations = 100;

    float finiteOrZero(float value) noexcept { return std::isfinite(value) ? value : 0.0f; }

    float documentScaleOf(const SxImageRgbaBytes& image) noexcept
    {
        return (float) std::max(image.width, image.height) / 1024.0f;
    }

    SxHeldImage<SxImageRgbaBytes> copyOfRect(const SxImageRgbaBytes& source, const SxRectF& rect)
    {
        const int width = (int) (rect.right - rect.left) + 1;
        const int height = (int) (rect.bottom - rect.top) + 1;
        SxHeldImage<SxImageRgbaBytes> copy(new SxImageRgbaBytes(width, height));
        blitPixelRect(*copy, source, rect, SxRectF::ofImage(width, height));
        return copy;
    }

    // The orientation pixels under a tile: the same column and row cut from the orientation
    // image at its scale. Where rounding runs past that image's edge, its last pixels serve.
    SxRectF orientationRectFor(const SxImageRgbaBytes& orientation, int tileEdge, int column, int row, int overlap)
    {
        SxRectF ignoredMargins { 0.0f, 0.0f, 0.0f, 0.0f };
        auto rect = getOverlappingTileRect(orientation.width, orientation.height, tileEdge, column, row, overlap,
                                           ignoredMargins);
        const float lastColumn = (float) orientation.width - 1.0f, lastRow = (float) orientation.height - 1.0f;
        rect.left = std::min(rect.left, lastColumn);
        rect.top = std::min(rect.top, lastRow);
        rect.right = std::max(rect.right, rect.left);
        rect.bottom = std::max(rect.bottom, rect.top);
        return rect;
    }

    struct SmoothingSettings
    {
        float length;
        float scale;
        int iterations;
    };

    void smoothTile(SxImageRgbaBytes& image, const SxImageRgbaBytes& source, const SxImageRgbaBytes& orientation,
                    const SxRectF& tileRect, const SxRectF& margins, const SxRectF& orientationRect,
                    const SmoothingSettings& settings)
    {
        const auto orientationTile = copyOfRect(orientation, orientationRect);
        GPUImageRawDataInput input;
        GPUImageAnisotropicSmooth filter;
        filter.useProgramCache = true;
        filter.checkCachedSource = true;
        filter.setTensorImage(*orientationTile, settings.length, settings.scale);
        filter.setPassCount(settings.iterations);
        {
            const auto tile = copyOfRect(source, tileRect);
            input.uploadBytes(tile->data, { (float) tile->width, (float) tile->height });
        }
        input.addTarget(&filter);
        input.processData();

        int rowStride = 0;
        const uint8_t* buffer = filter.readPixels(rowStride);
        const int tileWidth = (int) (tileRect.right - tileRect.left) + 1;
        if (buffer != nullptr && rowStride == tileWidth * 4)
            copyTileBack(image, buffer, rowStride, tileRect, margins);
        filter.freeReadPixels();
        input.cleanup();
        filter.cleanup();
    }
}

StructureTensorWorkingSize structureTensorWorkingSize(int width, int height) noexcept
{
    if (width <= 0 || height <= 0)
        return {};
    int64_t fittedWidth = workingFit;
    int64_t fittedHeight = (int64_t) height * workingFit / width;
    if (fittedHeight > workingFit)
    {
        fittedHeight = workingFit;
        fittedWidth = (int64_t) width * workingFit / height;
    }
    return { (int) fittedWidth + 1, (int) fittedHeight + 1 };
}

TensorBlurSettings tensorBlurSettings(float tensorBlur) noexcept
{
    const float b = std::clamp(finiteOrZero(tensorBlur), 0.0f, largestTensorBlur);
    if (b <= 12.0f)
        return { b * 0.125f, 1 };
    return { b / 20.0f, (int) (b / 10.0f + 1.0f) };
}

int anisotropicSmoothOverlap(float length, float scale, int iterations) noexcept
{
    const float a = std::clamp(finiteOrZero(length), 0.0f, (float) longestBakedStrokeLength);
    const float b = bakedDocumentScale(scale);
    const int twoStrokes = (int) (2.0f * a * b);
    // One more pixel for the bilinear read at a stroke's end.
    const float reachOfAllPasses = (float) std::max(iterations, 1) * (float) bakedStrokeLength(length) * b;
    return std::max(twoStrokes, (int) std::ceil(reachOfAllPasses) + 1);
}

void gpuStructureTensorField(SxImageRgbaBytes& image, float preBlurSigma, float tensorBlur, bool keepFullSize,
                             int tileLimit)
{
    if (image.isEmpty())
        return;
    if (! keepFullSize)
    {
        const auto working = structureTensorWorkingSize(image.width, image.height);
        image.resize(working.width, working.height, ResampleQuality::bilinear);
    }
    const float b = std::clamp(finiteOrZero(tensorBlur), 0.0f, largestTensorBlur);
    const float sigma = finiteOrZero(preBlurSigma);
    const float s = documentScaleOf(image);
    if (! GPUImageOpenGLESContext::acquire())
        return;

    std::unique_ptr<GPUImageGaussianBlur> preBlur;
    if (sigma > 0.0f)
    {
        preBlur = std::make_unique<GPUImageGaussianBlur>();
        preBlur->setBlurSigma(sigma, 2, false);
    }
    GPUImageGetTensors tensors;
    tensors.initializeOutputTextureIfNeeded();
    GPUImageBlurTensors tensorSmoothing;
    tensorSmoothing.initializeOutputTextureIfNeeded();
    const auto blur = tensorBlurSettings(b);
    tensorSmoothing.setBlurSize(blur.blurSize);
    tensorSmoothing.setPassCount(blur.passCount);
    GPUImageGetTensorsAngle angles;
    angles.initializeOutputTextureIfNeeded();

    if (preBlur != nullptr)
        preBlur->addTarget(&tensors);
    tensors.addTarget(&tensorSmoothing);
    tensorSmoothing.addTarget(&angles);
    GPUImageInput& first = preBlur != nullptr ? static_cast<GPUImageInput&>(*preBlur) : tensors;
    runFilterChainInTiles(image, first, angles, (2.0f * b + 5.0f) * s, tileLimit);

    tensors.cleanup();
    tensorSmoothing.cleanup();
    angles.cleanup();
    if (preBlur != nullptr)
        preBlur->cleanup();
    GPUImageOpenGLESContext::release();
}

void gpuAnisotropicSmooth(SxImageRgbaBytes& image, const SxImageRgbaBytes& orientation, float length, float scale,
                          int iterations, int tileLimit)
{
    if (image.isEmpty() || orientation.isEmpty() || ! GPUImageOpenGLESContext::acquire())
        return;
    const int tileEdge = tileEdgeFor(GPUImageOpenGLESContext::getMaxTextureSize(), tileLimit);
    if (tileEdge <= 0)
    {
        GPUImageOpenGLESContext::release();
        return;
    }
    const SmoothingSettings settings { length, scale, std::clamp(iterations, 1, mostSmoothingIterations) };
    const float k = (float) orientation.width / (float) image.width;
    const int overlap = anisotropicSmoothOverlap(length, scale, settings.iterations);
    const int orientationOverlap = (int) std::ceil((float) overlap * k);
    const int orientationTileEdge = std::max((int) ((float) tileEdge * k), 1);

    const GPUSize size { (float) image.width, (float) image.height };
    const auto counts = getTileCounts(size, tileEdge);
    const SxHeldImage<SxImageRgbaBytes> source(image.clone());
    for (int column = 0; column < counts.columns; ++column)
        for (int row = 0; row < counts.rows; ++row)
        {
            SxRectF margins { 0.0f, 0.0f, 0.0f, 0.0f };
            const auto tileRect = getOverlappingTileRect(size, tileEdge, column, row, overlap, margins);
            const auto orientationRect = orientationRectFor(orientation, orientationTileEdge, column, row,
                                                            orientationOverlap);
            smoothTile(image, *source, orientation, tileRect, margins, orientationRect, settings);
        }
    GPUImageOpenGLESContext::release();
}

FlowOrientation decodeFlowOrientation(const uint8_t* pixel) noexcept
{
    const float c = ((float) pixel[1] - 128.0f) / 127.0f;
    const float s = ((float) pixel[2] - 128.0f) / 127.0f;
    FlowOrientation orientation;
    orientation.coherence = (float) pixel[3] / 255.0f;
    orientation.defined = c * c + s * s >= 0.0025f;
    if (orientation.defined)
    {
        float angle = 0.5f * std::atan2(s, c);
        if (angle < 0.0f)
            angle += juce::MathConstants<float>::pi;
        orientation.angle = angle;
    }
    return orientation;
}
