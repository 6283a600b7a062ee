/*
 * Adds a second texture with its own coordinates to a filter's draw. Index 0 addresses the first
 * input and other indexes the second; a texture at index 0 marks the first input as taken. Only
 * index 0 sets the frame size. While drawing, bindExtraInputs puts the second image on a separate
 * unit.
 */
#include "GPUImageTwoInputFilter.h"
#include "shaders/SamplingShaderSources.h"

namespace
{
    constexpr int secondSourceUnit = 3;
}

void GPUImageTwoInputFilter::initWithFragmentShader(const juce::String& fragmentSource)
{
    initWithShaders(twoInputVertexShaderSource, fragmentSource);
}

void GPUImageTwoInputFilter::initWithShaders(const juce::String& vertexSource, const juce::String& fragmentSource)
{
    GPUImageFilter::initWithShaders(vertexSource, fragmentSource);
    // Reset ahead of the program check, so the filter starts with its first input free even when
    // no program was built.
    secondInputRotation = GPURotation::none;
    hasReceivedFirstTexture = false;
    if (program == nullptr)
        return;
    secondCoordinateAttribute = program->attributeIndex("inputTextureCoordinate2");
    secondTextureUniform = program->uniformIndex("inputImageTexture2");
}

void GPUImageTwoInputFilter::initializeAttributes()
{
    GPUImageFilter::initializeAttributes();
    program->addAttribute("inputTextureCoordinate2");
}

void GPUImageTwoInputFilter::setInputTexture(GLuint texture, int textureIndex)
{
    if (textureIndex == 0)
    {
        inputTexture = texture;
        hasReceivedFirstTexture = true;
    }
    else
    {
        secondInputTexture = texture;
    }
}

void GPUImageTwoInputFilter::setInputSize(GPUSize size, int textureIndex)
{
    // The second image's size is ignored, so it cannot change the frame's size.
    if (textureIndex != 0)
        return;
    GPUImageFilter::setInputSize(size, textureIndex);
    if (size.isZero())
        hasReceivedFirstTexture = false;
}

void GPUImageTwoInputFilter::setInputRotation(int rotationMode, int textureIndex)
{
    if (textureIndex == 0)
        inputRotation = rotationMode;
    else
        secondInputRotation = rotationMode;
}

GPUSize GPUImageTwoInputFilter::rotatedSize(GPUSize size, int textureIndex)
{
    const int mode = textureIndex == 0 ? inputRotation : secondInputRotation;
    // With a mode that swaps the sides, 640 × 480 becomes 480 × 640.
    return GPURotation::swapsWidthAndHeight(mode) ? GPUSize { size.height, size.width } : size;
}

void GPUImageTwoInputFilter::bindExtraInputs()
{
    glActiveTexture(GL_TEXTURE0 + secondSourceUnit);
    glBindTexture(GL_TEXTURE_2D, secondInputTexture);
    glUniform1i(secondTextureUniform, secondSourceUnit);
    // A negative index means the program has no such attribute; cast to GLuint it would become a
    // huge, invalid index.
    if (secondCoordinateAttribute < 0)
        return;
    glEnableVertexAttribArray((GLuint) secondCoordinateAttribute);
    glVertexAttribPointer((GLuint) secondCoordinateAttribute, 2, GL_FLOAT, GL_FALSE, 0,
                          textureCoordinatesForRotation(secondInputRotation));
}
