/*
 * Turns depth planes into byte images on the CPU and draws shadow coverage from them with a
 * program built for one light. Each setUpShadow finds the plane's range, fills depthImage, asks
 * the shading for a displacement and passes both on to buildShadowProgram. At draw time
 * bindExtraInputs uploads the whole image or the current tile's part, and renderToTexture frees
 * that texture afterwards. A filter without a depth image marks its output invalid instead of
 * drawing.
 */
#include "GPUImageShadowFilters.h"
#include "GPUImageOpenGLESContext.h"
#include "GPUShadowLights.h"
#include "GPUTiles.h"
#include "SxRowBands.h"
#include "shaders/ReliefShadowShaderSources.h"
#include "shaders/ShaderSourceText.h"
#include <algorithm>
#include <cmath>

namespace
{
    constexpr float bytesPerRange = 255.0f;
    // A range of 0 … 1 in the shaders: the depth bytes already span the plane's range.
    constexpr float shaderMinDepth = 0.0f;
    constexpr float shaderMaxDepth = 1.0f;
    constexpr float singleDepthScaler = 0.01f;
    constexpr float paperHeightFactor = 0.1f;
    constexpr float dualHeightFactor = 0.021568628f; // 5.5 / 255: the full march spans 5.5 × range
    constexpr float closenessAccuracy = 3.0f;

    bool hasValues(const FloatPlane& plane) noexcept
    {
        return plane.values != nullptr && plane.width > 0 && plane.height > 0;
    }

    float rangeOf(const FloatRange& r) noexcept { return std::fabs(r.maximum - r.minimum); }

    // Bytes of one or two planes (second: green) in the first plane's range, rows in bands.
    SxHeldImage<SxImageRgbaBytes> makeDepthImage(const FloatPlane& first, const FloatPlane* second, const FloatRange& range)
    {
        SxHeldImage<SxImageRgbaBytes> image(new SxImageRgbaBytes(first.width, first.height));
        const float r = rangeOf(range);
        // Each output row is written from its own source rows alone, so the bands do not depend on
        // one another.
        sx::forEachRowBandOf(first.height, first.width, [&](int begin, int end) {
            for (int y = begin; y < end; ++y)
            {
                // The casts come before the multiplication, so the row offset of a large plane is
                // not computed in int.
                const float* a = first.values + (size_t) y * (size_t) first.width;
                const float* b = second != nullptr ? second->values + (size_t) y * (size_t) second->width : nullptr;
                uint8_t* p = image->getLinePointer(y);
                for (int x = 0; x < first.width; ++x, p += 4)
                {
                    p[0] = 0;
                    p[1] = depthByteOf(a[x], range.minimum, r);
                    // The second depth is scaled by the first plane's range and clamped to it:
                    // with a range of 0 to 10, a second depth of 12 gives 306 and is stored as
                    // 255.
                    p[2] = b != nullptr ? depthByteOf(b[x], range.minimum, r) : 0;
                    p[3] = 0;
                }
            }
        });
        return image;
    }

    void shadowOffset(const GPUShadowLights& shading, float height, int lightIndex, float& dx, float& dy)
    {
        // Starts at zero, so the displacement is defined even if the shading writes nothing.
        float offset[2] = { 0.0f, 0.0f };
        shading.getShadowOffset(offset, height, lightIndex);
        dx = offset[0];
        dy = offset[1];
    }
}

uint8_t depthByteOf(float depth, float minimum, float range) noexcept
{
    // Written as a negated comparison so that a NaN range is caught along with 0 and negative
    // ones.
    if (! (range > 0.0f))
        return 0;
    // With minimum 0 and range 10, a depth of 5 gives 127.5 and is stored as 127.
    const float v = (depth - minimum) / (range / bytesPerRange);
    // Also sends NaN to 0; converting NaN to an integer is undefined.
    if (! (v > 0.0f))
        return 0;
    // The cap comes before the cast, because converting a float beyond the byte's range is
    // undefined.
    return v >= 255.0f ? 255 : (uint8_t) v;
}

GPUImageShadowFilter::~GPUImageShadowFilter()
{
    // Returning here spares filters with no texture left from acquiring, and perhaps creating, the
    // context just to be destroyed.
    if (depthTexture.getName() == 0)
        return;
    const ContextHold context;
    if (context)
        depthTexture.release(depthTextureUnit);
}

void GPUImageShadowFilter::deleteOutputTexture()
{
    // Once the depth images below are gone, renderToTexture refuses to draw until setUpShadow has
    // run again.
    GPUImageTextureSamplingFilter::deleteOutputTexture();
    depthImage.reset();
    depthPart.reset();
}

void GPUImageShadowFilter::setDepthRegion(const SxRectF& rect)
{
    if (depthImage == nullptr)
        return;
    // The right and bottom edges may fall one pixel short: for an image 100 wide, right = 99 still
    // counts as whole, and no copy is made.
    const bool whole = rect.left <= 0.0f && rect.top <= 0.0f && rect.right >= (float) (depthImage->width - 1)
                       && rect.bottom >= (float) (depthImage->height - 1);
    // Replaces the previous tile's part; null makes bindExtraInputs use the full image again.
    depthPart = whole ? nullptr : copyOfTileRect(*depthImage, rect);
}

void GPUImageShadowFilter::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture)
{
    if (depthImage == nullptr)
    {
        outputIsValid = false; // not set up: there is nothing to cast
        return;
    }
    GPUImageTextureSamplingFilter::renderToTexture(vertices, textureCoordinates, sourceTexture);
    depthTexture.release(depthTextureUnit);
}

void GPUImageShadowFilter::bindExtraInputs()
{
    // Relies on renderToTexture having turned away a null depthImage before the draw began.
    const SxImageRgbaBytes& depth = depthPart != nullptr ? *depthPart : *depthImage;
    depthTexture.upload(depthTextureUnit, depth.data, depth.width, depth.height, true);
}

void GPUImageShadowFilter::buildShadowProgram(const juce::String& fragmentSource, float dx, float dy, float scaler)
{
    // Kept beside the uniforms for the getters; getDepthClosenessCheck also computes from
    // depthScaler.
    displaceX = dx;
    displaceY = dy;
    depthScaler = scaler;
    initWithShaders(defaultVertexShaderSource, fragmentSource);
    setInteger(depthTextureUnit, "depthImageTexture");
    setFloat(shaderMinDepth, "minDepth");
    setFloat(shaderMaxDepth, "maxDepth");
    setFloat(scaler, "depthScaler");
    setFloat(dx, "shadowDisplaceX");
    setFloat(dy, "shadowDisplaceY");
    // About one march step a pixel of the displacement, at most the 64 the bodies allow.
    const float reach = std::max(std::fabs(dx), std::fabs(dy));
    // A reach of 12.3 gives 13 steps, 0.2 gives 1 and 200 gives 64. A reach that is not finite
    // falls back to 1, as it could not be clamped sensibly.
    setFloat(std::isfinite(reach) ? std::clamp(std::ceil(reach), 1.0f, 64.0f) : 1.0f, "shadowSteps");
}

void GPUImageRenderShadowPaper::setUpShadow(const FloatPlane& depth, const GPUShadowLights& shading, int lightIndex,
                                            float scale)
{
    // An empty plane leaves the filter as it was; if it was never set up, depthImage stays null
    // and renders yield no valid output.
    if (! hasValues(depth))
        return;
    const FloatRange range = findFloatRange(depth);
    depthImage = makeDepthImage(depth, nullptr, range);
    float dx = 0.0f, dy = 0.0f;
    // The height is in the plane's own depth units: a range of 2 at scale 1 asks for the shadow of
    // a relief 0.2 high.
    shadowOffset(shading, rangeOf(range) * paperHeightFactor * scale, lightIndex, dx, dy);
    buildShadowProgram(renderShadowPaperFragmentShaderSource(), dx, dy, singleDepthScaler);
}

void GPUImageDropShadow::setUpShadow(const FloatPlane& depth, const GPUShadowLights& shading, int lightIndex, float scale)
{
    if (! hasValues(depth))
        return;
    const FloatRange range = findFloatRange(depth);
    depthImage = makeDepthImage(depth, nullptr, range);
    // A plane of 2048 × 1024 gives 2 and one of 512 × 512 gives 0.5, so the height follows the
    // longer side.
    const float sizeScale = (float) std::max(depth.width, depth.height) / 1024.0f;
    float dx = 0.0f, dy = 0.0f;
    shadowOffset(shading, rangeOf(range) * paperHeightFactor * scale * sizeScale, lightIndex, dx, dy);
    buildShadowProgram(dropShadowFragmentShaderSource(), dx, dy, singleDepthScaler);
}

void GPUImageRenderShadowPaperDualDepth::setUpShadow(const FloatPlane& first, const FloatPlane& second,
                                                     const GPUShadowLights& shading, int lightIndex, float firstScale,
                                                     float secondScale)
{
    // The sizes must match because makeDepthImage walks the second plane with the first one's
    // width and height.
    if (! hasValues(first) || second.values == nullptr || second.width != first.width || second.height != first.height)
        return;
    const FloatRange range = findFloatRange(first);
    const float r = rangeOf(range);
    depthImage = makeDepthImage(first, &second, range);
    // s = step / range in single precision; a flat plane (0 / 0) takes the step of one byte,
    // and its bytes are all 0, so nothing is cast.
    const float step = r / bytesPerRange;
    const float quotient = step / r;
    // The quotient is about 1/255 whatever the range. The extra tests catch an infinite range,
    // where it is NaN, and one so tiny that step underflows to 0.
    const float s = r > 0.0f && std::isfinite(quotient) && quotient > 0.0f ? quotient : 1.0f / bytesPerRange;
    // Truncates, so the length is normally 255, but rounding that left 1 / s just under 255 would
    // give 254.
    marchLength = (int) (1.0f / s);
    float dx = 0.0f, dy = 0.0f;
    shadowOffset(shading, r * dualHeightFactor * firstScale * secondScale, lightIndex, dx, dy);
    // The length becomes part of the source text, so it must be replaced before the program is
    // built and cannot change afterwards as a uniform could.
    const auto source = renderShadowPaperDualDepthFragmentShaderSource().replace("HARD_CODED_LENGTH", juce::String(marchLength));
    buildShadowProgram(source, dx, dy, s);
    // Must follow buildShadowProgram, which stores s as depthScaler: the check is four steps,
    // about 4/255 or 0.0157.
    setFloat(getDepthClosenessCheck(), "depthClosenessCheck");
    setFloat(closenessAccuracy, "closenessAccuracy");
}
