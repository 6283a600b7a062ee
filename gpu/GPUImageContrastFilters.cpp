/*
 * Prepares contrast and colour-tone filters whose set-up builds the program and then records the
 * starting uniforms by name, for the base filter to send at the draw. The luminance weights take
 * another path: they are kept as a member and written straight to the program at render time.
 */
#include "GPUImageContrastFilters.h"
#include "GPUImageOpenGLESContext.h"
#include "shaders/ColourToneShaderSources.h"
#include "shaders/ShaderSourceText.h"

void GPUImageContrast::initializeOutputTextureIfNeeded()
{
    initWithShaders(defaultVertexShaderSource, localContrastFragmentShaderSource());
    initSourceUniforms();
    // Sends the kept intensity again, so a value set before set-up survives it.
    setIntensity(intensity);
}

void GPUImageContrast::setSourcePixels(const uint8_t* pixels, int width, int height)
{
    setSourceImage(pixels, width, height);
}

void GPUImageContrast::setIntensity(float value)
{
    intensity = value;
    setFloat(value, "intensity");
}

void GPUImageContrastFilter::initializeOutputTextureIfNeeded()
{
    initWithFragmentShader(contrastFragmentShaderSource());
    setContrast(2.0f);
}

void GPUImageContrastFilter::setContrast(float value)
{
    contrast = value;
    setFloat(value, "contrast");
}

void GPUImageSaturateContrastGamma::initializeOutputTextureIfNeeded()
{
    initWithShaders(defaultVertexShaderSource, saturateContrastGammaFragmentShaderSource());
    // Set-up puts the default weights and neutral amounts back, so the caller's own values must be
    // set afterwards.
    conversionWeights = { 0.2125f, 0.7154f, 0.0721f };
    setSaturation(0.0f);
    setContrast(0.0f);
    setGamma(0.0f);
}

void GPUImageSaturateContrastGamma::setConversionWeights(const std::array<float, 4>& weights)
{
    // weights[0] is dropped: { 9, 0.3, 0.6, 0.1 } keeps 0.3, 0.6, 0.1.
    conversionWeights = { weights[1], weights[2], weights[3] };
}

void GPUImageSaturateContrastGamma::setSaturation(float value)
{
    setFloat(value, "saturateAmount");
}

void GPUImageSaturateContrastGamma::setContrast(float value)
{
    // A caller's 0.25 reaches the shader as 1.25.
    setFloat(value + 1.0f, "contrastAmount");
}

void GPUImageSaturateContrastGamma::setGamma(float value)
{
    setFloat(value + 1.0f, "gammaAmount");
}

void GPUImageSaturateContrastGamma::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                                    GLuint sourceTexture)
{
    const ContextHold context;
    if (hasUsableProgram() && context)
    {
        // glUniform3f writes to the program in use, hence use() first. The weights go out before
        // each draw because a cached program may hold another filter's values.
        program->use();
        glUniform3f(program->uniformIndex("CONVERSION_MATRIX"), conversionWeights[0], conversionWeights[1],
                    conversionWeights[2]);
    }
    GPUImageTextureSamplingFilter::renderToTexture(vertices, textureCoordinates, sourceTexture);
}
