/*
 * Turns a tensor field into direction images on the CPU and draws stream-line averages with them,
 * summed over one pass per direction or in a single pass. A set-up call has to come first: it
 * keeps a pointer to the field and builds the program, and without a field a render draws nothing.
 * Each render sends the field mapping, makes and uploads the direction image, then draws. Both
 * filters share the image maker and the common uniforms.
 */
#include "GPUImageAnisotropic.h"
#include "GPUGuidedTileRuns.h"
#include "GPUImageGuidedMultiPassFilter.h"
#include "GPUImageOpenGLESContext.h"
#include "GPUQuadDrawing.h"
#include "SxImageRgbaBytes.h"
#include "SxImageRgbaFloat.h"
#include "SxRowBands.h"
#include "shaders/ShaderSourceText.h"
#include "shaders/TensorSmoothingShaderSources.h"
#include <algorithm>
#include <cmath>

namespace
{
    constexpr int inputUnit = 2;
    constexpr int sourceUnit = 3;
    constexpr int multiPassTensorUnit = 4;
    // Shares its number with sourceUnit, which is free here because the single-pass filter sets no
    // srcImageTexture.
    constexpr int singlePassTensorUnit = 3;
    constexpr GLfloat transparent[4] = { 0.0f, 0.0f, 0.0f, 0.0f };

    GPUSize sizeOfField(const SxImageRgbaFloat& field) noexcept { return { (float) field.width, (float) field.height }; }

    uint8_t directionByte(float component) noexcept
    {
        // Zero lands on 128. Components reach at most 1.1 in size, so the bytes run from 57 to 198
        // and stay clear of the clamp.
        return (uint8_t) std::clamp((int) (component * 64.0f + 128.0f), 0, 255);
    }

    void setCommonUniforms(GPUImageFilter& filter, float sigma, float precision, int tensorUnit)
    {
        filter.setInteger(tensorUnit, "tensorImageTexture");
        filter.setFloat(diffusionLoopBound(sigma, precision, false), "gauss_prec");
    }
}

int anisotropicPassCount(float angleStep) noexcept
{
    // The negated test also catches NaN, for which a plain "angleStep <= 0" would be false.
    if (! (angleStep > 0.0f))
        return 0;
    // Held in floating point first: a tiny step's quotient does not fit an int.
    const float directions = std::clamp(360.0f / angleStep, 1.0f, (float) mostDiffusionPasses);
    // The cast drops a partial step: 50 degrees gives 7.2, so 7 passes. A step of 0.5 is capped
    // from 720 to 360, and one of 400 is raised to a single pass.
    return (int) directions;
}

SxHeldImage<SxImageRgbaBytes> anisotropicOrientationImage(const SxImageRgbaFloat& field, float angleDegrees)
{
    SxHeldImage<SxImageRgbaBytes> image(new SxImageRgbaBytes(field.width, field.height));
    // The loop writes just the first two bytes of a pixel; the other two keep their cleared value.
    image->clear();
    const double radians = (double) angleDegrees * juce::MathConstants<double>::pi / 180.0;
    const float c = (float) std::cos((float) radians);
    const float s = (float) std::sin((float) radians);
    // A band writes its own rows alone and only reads the field, so bands need no locking between
    // them.
    sx::forEachRowBandOf(field.height, field.width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            const auto* tensor = field.getLinePointer(y);
            uint8_t* out = image->getLinePointer(y);
            for (int x = 0; x < field.width; ++x, out += 4)
            {
                const auto& t = tensor[x];
                // The product T · (c, s), with t11 in r, t12 in g and t22 in b. At angle 0 it is
                // simply (t11, t12).
                const float f = c * t.r + s * t.g;
                const float g = s * t.b + c * t.g;
                // The small constant keeps the root above zero, so an all-zero tensor gives the
                // vector (0, 0), bytes 128 and 128, instead of a division by zero. For (3, 4), k
                // is about 0.22 and the vector (0.66, 0.88), stored as 170 and 184.
                const float k = 1.1f / std::sqrt(f * f + 0.00001f + g * g);
                out[0] = directionByte(k * f);
                out[1] = directionByte(k * g);
            }
        }
    });
    return image;
}

bool GPUImageAnisotropic::setUpAnisotropic(const SxImageRgbaFloat& tensorField, float sigma, float second, float step,
                                           float precision)
{
    const int passes = anisotropicPassCount(step);
    // Refused before a member changes, so an earlier set-up stays intact.
    if (passes == 0)
        return false;
    field = &tensorField;
    secondArgument = second;
    angleStep = step;
    initWithShaders(defaultVertexShaderSource,
                    anisotropicFragmentShaderSource(diffusionLoopBound(sigma, precision, true)), passes);
    setCommonUniforms(*this, sigma, precision, multiPassTensorUnit);
    setInteger(sourceUnit, "srcImageTexture");
    setFloat((float) passes, "totalPasses");
    return true;
}

SxHeldImage<SxImageRgbaBytes> GPUImageAnisotropic::makeOrientationImage(float angle) const
{
    // Dereferences the field unchecked: call it only after a set-up. The render tests the pointer
    // first.
    return anisotropicOrientationImage(*field, angle);
}

// Every pass reads the unchanged input (the source, with the mask in its alpha) on its own
// unit, and the previous pass's sum as its input; each direction's image is made for its pass
// only, so a 360-pass diffusion never holds more than one.
void GPUImageAnisotropic::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                          GLuint sourceTexture)
{
    if (preventRendering)
        return;
    // Cleared up front so that every later early return, even a failed upload halfway through the
    // passes, leaves the output marked invalid.
    outputIsValid = false;
    const ContextHold context;
    if (field == nullptr || field->width <= 0 || field->height <= 0 || ! context || ! hasUsableProgram())
        return;
    bindFilterFramebuffer();
    if (! framebufferIsComplete || ! secondFramebufferIsComplete)
        return;
    sendFieldMapping(*this, fieldMapping.value_or(wholeFieldMapping(inputTextureSize, sizeOfField(*field))));
    const GLfloat* upright = textureCoordinatesForRotation(GPURotation::none);
    for (passIndex = 0; passIndex < passCount; ++passIndex)
    {
        const bool odd = passIndex % 2 == 1;
        // Even passes draw into the first framebuffer and odd ones into the second, so a pass does
        // not sample the texture it draws into. Three passes run source to first, first to second,
        // second to first.
        if (odd)
            bindSecondFramebuffer();
        else
            bindFilterFramebuffer();
        program->use();
        uploadUniforms();
        glUniform1i(filterPassUniform, passIndex);
        clearBoundFramebuffer(passIndex == 0 ? backgroundColor : transparent);
        // The angle grows by one step a pass: a step of 90 gives 0, 90, 180 and 270 degrees.
        const auto directions = makeOrientationImage((float) passIndex * angleStep);
        const BoundImageTexture tensor(multiPassTensorUnit, *directions);
        if (! tensor.isUploaded())
            return;
        glActiveTexture(GL_TEXTURE0 + sourceUnit);
        glBindTexture(GL_TEXTURE_2D, sourceTexture);
        const GLuint previous = passIndex == 0 ? sourceTexture : (odd ? outputTexture : secondTexture);
        // The caller's coordinates may rotate the input, so they apply to pass 0 alone; using them
        // again would turn the running sum once more in each pass.
        drawTexturedQuad(positionAttribute, textureCoordinateAttribute, vertices,
                         passIndex == 0 ? textureCoordinates : upright, previous, inputUnit, inputTextureUniform);
        // Waits for the GPU, so the direction image and its texture leave scope only after the
        // draw that reads them, and a long chain of passes does not pile up.
        glFinish();
    }
    glActiveTexture(GL_TEXTURE0 + sourceUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    outputIsValid = true;
}

void GPUImageAnisotropicSinglePass::setUpAnisotropic(const SxImageRgbaFloat& tensorField, float sigma, float second,
                                                     float precision, float startAngle)
{
    field = &tensorField;
    secondArgument = second;
    // Floored at one step: a line of no samples would divide by zero.
    initWithShaders(defaultVertexShaderSource,
                    anisotropicSinglePassFragmentShaderSource(diffusionLoopBound(sigma, precision, true)));
    setCommonUniforms(*this, sigma, precision, singlePassTensorUnit);
    // An infinite or NaN angle counts as 0. The shader receives radians: 90 degrees becomes about
    // 1.571.
    const float angle = std::isfinite(startAngle) ? startAngle : 0.0f;
    setFloat(angle * juce::MathConstants<float>::pi / 180.0f, "startAngle");
}

SxHeldImage<SxImageRgbaBytes> GPUImageAnisotropicSinglePass::makeOrientationImage(float angle) const
{
    return anisotropicOrientationImage(*field, angle);
}

void GPUImageAnisotropicSinglePass::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                                    GLuint sourceTexture)
{
    if (preventRendering)
        return;
    const ContextHold context;
    if (field == nullptr || field->width <= 0 || field->height <= 0 || ! context)
    {
        outputIsValid = false;
        return;
    }
    // Made for angle 0 whatever the start angle, which reaches the shader separately as a uniform.
    const auto directions = makeOrientationImage(0.0f);
    // Has to stay in scope until the base render returns, since that draw samples this unit.
    const BoundImageTexture tensor(singlePassTensorUnit, *directions);
    if (! tensor.isUploaded())
    {
        outputIsValid = false;
        return;
    }
    sendFieldMapping(*this, fieldMapping.value_or(wholeFieldMapping(inputTextureSize, sizeOfField(*field))));
    GPUImageTextureSamplingFilter::renderToTexture(vertices, textureCoordinates, sourceTexture);
}
