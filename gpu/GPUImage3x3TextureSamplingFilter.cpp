/*
 * Keeps the neighbour distances of the 3 × 3 vertex shader in step with the frame size until a
 * setter fixes them.
 */
#include "GPUImage3x3TextureSamplingFilter.h"
#include "shaders/SamplingShaderSources.h"

void GPUImage3x3TextureSamplingFilter::initWithFragmentShader(const juce::String& fragmentSource)
{
    initWithShaders(threeByThreeVertexShaderSource, fragmentSource);
}

void GPUImage3x3TextureSamplingFilter::setupFilterForSize(GPUSize size)
{
    // One flag covers both axes, so fixing one distance also holds the other at its last value.
    // Otherwise a width of 200 gives 0.005.
    if (! hasOverriddenTexelSize)
    {
        texelWidth = (float) (1.0 / (double) size.width);
        texelHeight = (float) (1.0 / (double) size.height);
    }
    setFloat(texelWidth, "texelWidth");
    setFloat(texelHeight, "texelHeight");
}

void GPUImage3x3TextureSamplingFilter::setTexelWidth(float value)
{
    texelWidth = value;
    hasOverriddenTexelSize = true;
    setFloat(value, "texelWidth");
}

void GPUImage3x3TextureSamplingFilter::setTexelHeight(float value)
{
    texelHeight = value;
    hasOverriddenTexelSize = true;
    setFloat(value, "texelHeight");
}
