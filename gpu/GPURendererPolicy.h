#pragma once
#include <juce_core/juce_core.h>

// Which road a pass takes on the renderer at hand. Mesa's llvmpipe rasterises on the CPU, and
// there some passes run faster as plain CPU code over all cores than through GL (measured in
// bench/gpu_blur.cpp and bench/structure_tensor.cpp). The rule lives here only.

enum class GPUPass
{
    gaussianBlur,
    structureTensorField,
    anisotropicSmooth,
    rgbToLab,
    multiplyDabs
};

// Whether the GL_RENDERER string names a software rasteriser (llvmpipe).
bool isSoftwareRenderer(const juce::String& renderer);

// Whether the pass should run on the CPU with this renderer. Only passes with a CPU road that
// gives the GPU's result (within one level) and is faster on it say yes.
bool preferCpuForPass(GPUPass pass, const juce::String& renderer);
// The same for the renderer of the shared context (or the one a test reports).
bool preferCpuForPass(GPUPass pass);

// While it lives, the shared context is taken to report this renderer: tests drive the GPU
// road on llvmpipe, or the CPU road, at will.
class ScopedReportedRenderer
{
public:
    explicit ScopedReportedRenderer(const juce::String& renderer);
    ~ScopedReportedRenderer();
    ScopedReportedRenderer(const ScopedReportedRenderer&) = delete;
    ScopedReportedRenderer& operator=(const ScopedReportedRenderer&) = delete;

private:
    juce::String previous;
    bool hadPrevious;
};
