#include "GPUImage3x3ConvolutionFilter.h"
#include "GPUImageOpenGLESContext.h"
#include "shaders/SamplingShaderSources.h"

GPUImage3x3ConvolutionFilter::GPUImage3x3ConvolutionFilter()
{
    convolutionKernel.fill(-1.0f);
}

void GPUImage3x3ConvolutionFilter::initializeOutputTextureIfNeeded()
{
    initWithFragmentShader(threeByThreeConvolutionFragmentShaderSource());
    setConvolutionKernel({ 0, 0, 0, 0, 1, 0, 0, 0, 0 });
}

void GPUImage3x3ConvolutionFilter::setConvolutionKernel(const Kernel& kernel)
{
    convolutionKernel = kernel;
}

// Sent with the other uniforms before each draw, so a shared cached program always draws
// with this filter's kernel.
void GPUImage3x3ConvolutionFilter::uploadUniforms()
{
    GPUImage3x3TextureSamplingFilter::uploadUniforms();
    const ContextHold context;
    if (program == nullptr || ! context)
        return;
    // A row-major kernel sent untransposed: matrix[row][column] in the shader is element
    // row × 3 + column, as the shader's sum expects.
    glUniformMatrix3fv(program->uniformIndex("convolutionMatrix"), 1, GL_FALSE, convolutionKernel.data());
}
