#include "GPUImageStructureTensorFilters.h"
#include "shaders/ShaderSourceText.h"
#include "shaders/StructureTensorShaderSources.h"

void GPUImageGetTensors::initializeOutputTextureIfNeeded()
{
    useProgramCache = true;
    initWithShaders(tensorNeighbourVertexShaderSource, getTensorsFragmentShaderSource());
}

void GPUImageBlurTensors::initializeOutputTextureIfNeeded()
{
    useProgramCache = true;
    const auto fragmentSource = blurTensorsFragmentShaderSource();
    initWithShaders(sevenTapVertexShaderSource, fragmentSource, sevenTapVertexShaderSource, fragmentSource);
    setBlurSize(1.0f);
}

// Kept in the uniform stores rather than sent once: the programs are shared through the cache
// by filters with other sizes.
void GPUImageBlurTensors::setBlurSize(float size)
{
    blurSize = size;
    setFloat(size, "blurSpread");
    setSecondFloat(size, "blurSpread");
}

void GPUImageGetTensorsAngle::initializeOutputTextureIfNeeded()
{
    useProgramCache = true;
    initWithShaders(defaultVertexShaderSource, getTensorsAngleFragmentShaderSource());
}
