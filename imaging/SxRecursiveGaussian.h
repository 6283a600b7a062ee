#pragma once
#include <cstdint>

// Fourth-order recursive (IIR) approximation of a Gaussian, with the constants of the
// photocopy filter (Young and van Vliet's form as GIMP uses it). The filters run the causal
// recursion forward and the anti-causal one backward over each line with these coefficients
// and add the two results.
struct RecursiveGaussianCoefficients
{
    double causalNum[5];
    double anticausalNum[5];
    double causalDen[5];
    double anticausalDen[5];
    double causalEdge[5]; // what a line continuing its first value contributes before it starts
    double anticausalEdge[5];
};

// Index 0 … 4 of each array is the delay.
void recursiveGaussianCoefficients(double causalNum[5], double anticausalNum[5], double causalDen[5],
                                   double anticausalDen[5], double causalEdge[5], double anticausalEdge[5],
                                   double standardDeviation) noexcept;
RecursiveGaussianCoefficients recursiveGaussianCoefficients(double standardDeviation) noexcept;

// The byte of a place whose recursions sum to v: trunc(clamp(v, 0, 255)), NaN to 0.
inline uint8_t recursiveSumByte(double v) noexcept
{
    // The comparisons also send NaN to 0.
    return v >= 255.0 ? 255 : (v > 0.0 ? (uint8_t) v : 0);
}

// destination[i · step] = recursiveSumByte(causal[i] + anticausal[i]) for i < count; the step
// is 1 along a mask row and the row length down a column.
void transferRecursiveSums(const double* causal, const double* anticausal, uint8_t* destination, int step,
                           int count) noexcept;

// The names the photocopy code uses (standard deviation first).
inline void iirGaussianConstants(double standardDeviation, double causalNum[5], double anticausalNum[5],
                                 double causalDen[5], double anticausalDen[5], double causalEdge[5],
                                 double anticausalEdge[5]) noexcept
{
    recursiveGaussianCoefficients(causalNum, anticausalNum, causalDen, anticausalDen, causalEdge, anticausalEdge,
                                  standardDeviation);
}

inline void iirTransferPixels(const double* causal, const double* anticausal, uint8_t* destination, int step,
                              int count) noexcept
{
    transferRecursiveSums(causal, anticausal, destination, step, count);
}
