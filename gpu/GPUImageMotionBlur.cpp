#include "GPUImageMotionBlur.h"
#include "GPUTiles.h"
#include "shaders/BilateralMotionShaderSources.h"
#include "shaders/ShaderSourceText.h"
#include <algorithm>
#include <cmath>

namespace
{
    float boundedLength(float value) noexcept
    {
        return std::isfinite(value) ? std::clamp(value, 0.0f, largestMotionBlurLength) : 0.0f;
    }

    // The trail variant reads the whole length behind the pixel; the others half on each side.
    constexpr int trailVariant = 2;
}

float motionBlurPassReach(float length, int variant) noexcept
{
    const float l = boundedLength(length);
    return variant == trailVariant ? l : 0.5f * l;
}

int motionBlurReach(float length, int variant, int iterations) noexcept
{
    const int passes = 2 * std::clamp(iterations, 1, largestMotionBlurIterations);
    return stageReach(passes, motionBlurPassReach(length, variant));
}

void GPUImageMotionBlur::setUpMotionBlur(float blurLength, int shaderVariant)
{
    variant = shaderVariant;
    length = boundedLength(blurLength);
    const auto fragment = motionBlurFragmentShaderSource(length, variant);
    initWithShaders(defaultVertexShaderSource, fragment, defaultVertexShaderSource, fragment);
    setAngle(0.0f);
    setIterations(1);
}

void GPUImageMotionBlur::setAngle(float radians)
{
    if (! std::isfinite(radians))
        return;
    angle = radians;
    // Reduced first, so that a and a + 2π give the same cosine and sine to the last bit.
    const double reduced = std::remainder(-(double) radians, 2.0 * juce::MathConstants<double>::pi);
    const auto c = (float) std::cos(reduced), s = (float) std::sin(reduced);
    setFloat(c, "cosa");
    setFloat(s, "sina");
    setFloat((float) reduced, "angle");
    setSecondFloat(c, "cosa");
    setSecondFloat(s, "sina");
    setSecondFloat((float) reduced, "angle");
}

void GPUImageMotionBlur::setIterations(int count)
{
    setPassCount(std::clamp(count, 1, largestMotionBlurIterations));
}

// Both passes step one texel in each axis; the angle alone sets the direction.
void GPUImageMotionBlur::setupFilterForSize(GPUSize size)
{
    const auto inverseWidth = (float) (1.0 / (double) size.width);
    const auto inverseHeight = (float) (1.0 / (double) size.height);
    setFloat(inverseWidth, "texelWidthOffset");
    setFloat(inverseHeight, "texelHeightOffset");
    setSecondFloat(inverseWidth, "texelWidthOffset");
    setSecondFloat(inverseHeight, "texelHeightOffset");
}
