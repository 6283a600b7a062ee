/*
 * Generates one vertex and one fragment shader from the stored settings and uses the pair for both
 * blur passes.
 */
#include "GPUImageBoxBlur.h"
#include "shaders/BlurShaderSources.h"

void GPUImageBoxBlur::setUp(float blurRadius, float tapSpacing, int passCount, bool premultipliedVariant)
{
    // Members are stored first because the two source methods read them; built earlier, the
    // shaders would carry the previous settings.
    radius = blurRadius;
    spacing = tapSpacing;
    setPassCount(passCount);
    premultiplied = premultipliedVariant;
    const auto vertexSource = vertexShaderSource();
    const auto fragmentSource = fragmentShaderSource();
    initWithShaders(vertexSource, fragmentSource, vertexSource, fragmentSource);
}

juce::String GPUImageBoxBlur::vertexShaderSource() const
{
    return boxBlurVertexShaderSource(spacing);
}

juce::String GPUImageBoxBlur::fragmentShaderSource() const
{
    return boxBlurFragmentShaderSource(radius, premultiplied);
}
