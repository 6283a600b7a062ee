#include "GPURendererPolicy.h"
#include "GPUImageOpenGLESContext.h"
#include <mutex>
#include <optional>

namespace
{
    std::mutex reportedLock;
    std::optional<juce::String> reportedRenderer;

    juce::String currentRenderer()
    {
        {
            const std::lock_guard<std::mutex> guard(reportedLock);
            if (reportedRenderer)
                return *reportedRenderer;
        }
        return GPUImageOpenGLESContext::getRendererString();
    }
}

bool isSoftwareRenderer(const juce::String& renderer)
{
    return renderer.containsIgnoreCase("llvmpipe");
}

bool preferCpuForPass(GPUPass pass, const juce::String& renderer)
{
    if (! isSoftwareRenderer(renderer))
        return false;
    switch (pass)
    {
        // The planned blur on all cores beats llvmpipe at every sigma measured (6000 x 4000,
        // 15 cores: sigma 2, 20, 200 in 0.49, 1.09, 3.4 s against 1.26, 2.13, 10.0 s).
        case GPUPass::gaussianBlur: return true;
        // No CPU road gives these passes' results yet, so there is nothing to choose.
        case GPUPass::structureTensorField:
        case GPUPass::anisotropicSmooth: return false;
        // The table-driven CPU conversion beats llvmpipe's upload, draw and read-back
        // (bench/gpu_colour_tone.cpp, 4000 x 3000, 15 cores: 0.27 s against 0.42 s), and keeps
        // the superpixel bins of existing renders as they were.
        case GPUPass::rgbToLab: return true;
        // The stylized watercolours' dab layer in row bands beats llvmpipe's pass, upload and
        // read-back included (bench/stylized_watercolour.cpp BM_DabPass, 15 cores, medians of
        // 5: 1500 x 1000 in 33 ms against 37 ms, 4000 x 3000 in 198 ms against 268 ms).
        case GPUPass::multiplyDabs: return true;
    }
    return false;
}

bool preferCpuForPass(GPUPass pass)
{
    return preferCpuForPass(pass, currentRenderer());
}

ScopedReportedRenderer::ScopedReportedRenderer(const juce::String& renderer)
{
    const std::lock_guard<std::mutex> guard(reportedLock);
    hadPrevious = reportedRenderer.has_value();
    previous = reportedRenderer.value_or(juce::String());
    reportedRenderer = renderer;
}

ScopedReportedRenderer::~ScopedReportedRenderer()
{
    const std::lock_guard<std::mutex> guard(reportedLock);
    if (hadPrevious)
        reportedRenderer = previous;
    else
        reportedRenderer.reset();
}
