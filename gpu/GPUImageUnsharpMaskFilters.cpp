/*
 * Assembles a blur and a two-input filter into a group that sharpens. The sharpening filter takes
 * the group's input at index 0 and the blurred copy at index 1; the public set-up methods differ
 * only in the shader and the intensities they send.
 */
#include "GPUImageUnsharpMaskFilters.h"
#include "GPUGaussianBlurPlan.h"
#include "GPUImageGaussianBlur.h"
#include "GPUImageTwoInputFilter.h"
#include "shaders/ColourToneShaderSources.h"
#include <cmath>

namespace
{
    constexpr int blurPassCount = 2;
}

GPUImageTwoInputFilter& GPUImageUnsharpMaskFilter::buildChain(float blurSigma, const juce::String& key,
                                                               const juce::String& fragmentSource)
{
    if (outputTexture == 0)
        initializeOutputTexture();
    // Removes the chain of an earlier set-up, so calling this again does not stack filters.
    deleteAllFilters();
    sigma = blurSigma;

    auto blur = std::make_unique<GPUImageGaussianBlur>();
    if (programName.isNotEmpty())
        blur->programName = programName + "GPUImageGaussianBlur";
    blur->setBlurSigma(blurSigma, blurPassCount, false);
    blurFilter = blur.get();

    auto sharpening = std::make_unique<GPUImageTwoInputFilter>();
    sharpening->useProgramCache = true;
    sharpening->programName = key;
    sharpening->initWithFragmentShader(fragmentSource);
    sharpeningFilter = sharpening.get();

    blurFilter->addTarget(sharpeningFilter, 1);
    initialFilters = { blurFilter, sharpeningFilter };
    terminalFilter = sharpeningFilter;
    // Otherwise the sharpening filter could draw when the sharp frame arrives, before the blur of
    // that frame exists.
    inputFilterToIgnoreForUpdates = sharpeningFilter;
    // Ownership moves to the group; the raw pointers taken above stay valid because the filter
    // objects themselves do not move.
    addFilter(std::move(blur));
    addFilter(std::move(sharpening));
    return *sharpeningFilter;
}

void GPUImageUnsharpMaskFilter::setUpFilters(float blurSigma, float amount)
{
    intensity = amount;
    buildChain(blurSigma, "UnsharpMaskFilter", unsharpMaskFragmentShaderSource()).setFloat(amount, "intensity");
}

void GPUImageUnsharpMaskChannelFilter::setUpFilters(float blurSigma, float red, float green, float blue)
{
    auto& sharpening = buildChain(blurSigma, "UnsharpMaskChannelFilter", unsharpMaskChannelFragmentShaderSource());
    sharpening.setFloat(red, "intensityRed");
    sharpening.setFloat(green, "intensityGreen");
    sharpening.setFloat(blue, "intensityBlue");
}

int unsharpMaskReach(float blurSigma) noexcept
{
    // Uses the pass count of buildChain, so the reach matches the blur drawn. A sigma that is
    // zero, negative or not finite reaches 0 pixels.
    return std::isfinite(blurSigma) && blurSigma > 0.0f ? reachOf(planGaussianBlur(blurSigma, blurPassCount)) : 0;
}
