#include "GPUImageResize.h"
#include "shaders/ColourToneShaderSources.h"
#include "shaders/ShaderSourceText.h"

void GPUImageResize::initializeOutputTextureIfNeeded()
{
    initWithShaders(defaultVertexShaderSource, resizeFragmentShaderSource());
    initSourceUniforms();
}

void GPUImageResize::setResizeSource(const uint8_t* pixels, int width, int height, int type)
{
    setSourceImage(pixels, width, height);
    resizeType = type;
}

void GPUImageResize::bindExtraInputs()
{
    // The scale of the part of the source under the frame, so a tile decides as the whole
    // image would.
    const float coveredWidth = (float) getSourceWidth() * getSourceScale().x;
    scale = coveredWidth > 0.0f ? inputTextureSize.width / coveredWidth : 1.0f;
    setNearestSampling(resizeType == nearestWhenEnlarging && scale > 1.0f);
    GPUImageSourceImageFilter::bindExtraInputs();
}
