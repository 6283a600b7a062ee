#include "GPUFlowFieldPasses.h"
#include "GPUStructureTensorPasses.h"

bool GPUFlowFieldPasses::structureTensorField(SxImageRgbaBytes& image, float preBlur, float tensorBlur, bool fullSize)
{
    return gpuStructureTensorField(image, preBlur, tensorBlur, fullSize);
}

bool GPUFlowFieldPasses::anisotropicSmooth(SxImageRgbaBytes& image, const SxImageRgbaBytes& field, float length,
                                           float scale, int iterations)
{
    return gpuAnisotropicSmooth(image, field, length, scale, iterations);
}

void installGpuFlowFieldPasses()
{
    // Kept for the life of the process: renders on any thread may still be using it at exit.
    static GPUFlowFieldPasses passes;
    installFlowFieldPasses(&passes);
}
