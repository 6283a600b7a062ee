/*
 * Both programs come from one kernel and the same source pair, so the two passes share tap
 * positions, and one stored scale value goes to both.
 */
#include "GPUImageTapBlurFilters.h"

void GPUImageTapBlurFilter::setUp(bool premultipliedVariant)
{
    premultiplied = premultipliedVariant;
    const auto vertexSource = tapBlurVertexShaderSource(kernel());
    const auto fragmentSource = tapBlurFragmentShaderSource(kernel(), premultiplied);
    initWithShaders(vertexSource, fragmentSource, vertexSource, fragmentSource);
    setTapScale(1.0f);
}

void GPUImageTapBlurFilter::setTapScale(float value)
{
    tapScale = value;
    setFloat(value, kernel().scaleUniform);
    setSecondFloat(value, kernel().scaleUniform);
}
