/*
 * Turns the frame size into the step between neighbouring texels: a frame 500 pixels wide gives
 * texelWidth 0.002.
 */
#include "GPUImageTextureSamplingFilter.h"

void GPUImageTextureSamplingFilter::setupFilterForSize(GPUSize size)
{
    texelWidth = (float) (1.0 / (double) size.width);
    texelHeight = (float) (1.0 / (double) size.height);
    setFloat(texelWidth, "texelWidth");
    setFloat(texelHeight, "texelHeight");
}

void GPUImageTextureSamplingFilter::setStrength(float value)
{
    setFloat(value, "strength");
}
