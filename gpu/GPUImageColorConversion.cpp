/*
 * Builds the program from whatever source the virtual fragmentSource returns, so a subclass
 * changes the conversion by overriding that one method and inherits the rest.
 */
#include "GPUImageColorConversion.h"
#include "shaders/ColourToneShaderSources.h"

void GPUImageColorConversion::initializeOutputTextureIfNeeded()
{
    initWithFragmentShader(fragmentSource());
}

juce::String GPUImageColorConversion::fragmentSource() const
{
    return colourConversionFragmentShaderSource();
}

juce::String GPUImageRGBToLabColorConversion::fragmentSource() const
{
    return rgbToLabFragmentShaderSource();
}

juce::String GPUImageLabToRGBColorConversion::fragmentSource() const
{
    return labToRgbFragmentShaderSource();
}
