#pragma once
#include "GPUImageBlurPassFilter.h"

// Blurs along one direction in two passes of the same program, the pair repeated for the
// iteration count. The length is baked into the program when it is set up; the direction is a
// uniform (radians, counter-clockwise on screen).
class GPUImageMotionBlur : public GPUImageBlurPassFilter
{
public:
    // Builds both programs for the length (bounded to 0 … largestMotionBlurLength; a value
    // that is not a number counts as 0) and the variant (1, 2, 3, or any other value for the
    // default body); then angle 0 and one iteration.
    virtual void setUpMotionBlur(float length, int variant);
    virtual void setAngle(float radians);
    // Bounded to 1 … largestMotionBlurIterations; 0 renders once, as 1 does.
    virtual void setIterations(int count);
    void setupFilterForSize(GPUSize size) override;

    float getLength() const noexcept { return length; }
    float getAngle() const noexcept { return angle; }
    int getVariant() const noexcept { return variant; }
    int getIterations() const noexcept { return getPassCount(); }

private:
    float length = 0.0f;
    float angle = 0.0f;
    int variant = 0;
};

constexpr float largestMotionBlurLength = 500.0f;
constexpr int largestMotionBlurIterations = 16;

// How far in pixels from the pixel it draws one pass of the blur reads.
float motionBlurPassReach(float length, int variant) noexcept;
// The reach of the whole filter (both passes of every iteration), plus a pixel for the linear
// reads: the overlap its tiles need.
int motionBlurReach(float length, int variant, int iterations = 1) noexcept;
