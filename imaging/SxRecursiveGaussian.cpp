/*
 * Derives the coefficients of a fourth-order recursive filter that approximates a Gaussian at a
 * fixed cost per sample, whatever sigma is. One causal and one anticausal pass each run over the
 * input, and transferRecursiveSums adds their results into bytes. Sigma must be above zero,
 * because every exponent and weight divides by it.
 */
#include "SxRecursiveGaussian.h"
#include <cmath>

void recursiveGaussianCoefficients(double causalNum[5], double anticausalNum[5], double causalDen[5],
                                   double anticausalDen[5], double causalEdge[5], double anticausalEdge[5],
                                   double sigma) noexcept
{
    const double div = 2.5066282746310002 * sigma; // sqrt(2π) · σ
    const double e0 = -1.783 / sigma, e1 = -1.723 / sigma;
    const double w0 = 0.6318 / sigma, w1 = 1.997 / sigma;
    const double a0 = 1.6803 / div, a1 = 3.735 / div;
    const double b0 = -0.6803 / div, b1 = -0.2598 / div;
    const double cos0 = std::cos(w0), sin0 = std::sin(w0), cos1 = std::cos(w1), sin1 = std::sin(w1);

    // The weights sum to 1 / div, the Gaussian's peak: for sigma 2 about 0.1995.
    causalNum[0] = a0 + b0;
    causalNum[1] = std::exp(e1) * (b1 * sin1 - (b0 + 2 * a0) * cos1) + std::exp(e0) * (a1 * sin0 - (2 * b0 + a0) * cos0);
    causalNum[2] = 2 * std::exp(e0 + e1) * ((a0 + b0) * cos1 * cos0 - a1 * cos1 * sin0 - b1 * cos0 * sin1)
                 + b0 * std::exp(2 * e0) + a0 * std::exp(2 * e1);
    causalNum[3] = std::exp(e1 + 2 * e0) * (b1 * sin1 - b0 * cos1) + std::exp(e0 + 2 * e1) * (a1 * sin0 - a0 * cos0);
    causalNum[4] = 0.0;

    causalDen[0] = 0.0;
    causalDen[1] = -2 * std::exp(e1) * cos1 - 2 * std::exp(e0) * cos0;
    causalDen[2] = 4 * cos1 * cos0 * std::exp(e0 + e1) + std::exp(2 * e1) + std::exp(2 * e0);
    causalDen[3] = -2 * cos0 * std::exp(e0 + 2 * e1) - 2 * cos1 * std::exp(e1 + 2 * e0);
    causalDen[4] = std::exp(2 * e0 + 2 * e1);

    for (int i = 0; i < 5; ++i)
        anticausalDen[i] = causalDen[i];
    // The centre sample belongs to the causal pass alone; a nonzero weight here would count it
    // twice.
    anticausalNum[0] = 0.0;
    for (int i = 1; i < 5; ++i)
        anticausalNum[i] = causalNum[i] - causalDen[i] * causalNum[0];

    // Gains of a constant line, so the recursions can start as if the line ran on beyond its ends.
    double s = 1.0, causalSum = 0.0, anticausalSum = 0.0;
    for (int i = 0; i < 5; ++i)
    {
        s += causalDen[i];
        causalSum += causalNum[i];
        anticausalSum += anticausalNum[i];
    }
    // s starts at 1 for the output's own coefficient, as causalDen[0] is 0. A constant line of
    // value v settles at p · v and m · v.
    const double p = causalSum / s, m = anticausalSum / s;
    for (int i = 0; i < 5; ++i)
    {
        // Multiplied by the border sample, this is the feedback term of an already settled output.
        causalEdge[i] = causalDen[i] * p;
        anticausalEdge[i] = anticausalDen[i] * m;
    }
}

RecursiveGaussianCoefficients recursiveGaussianCoefficients(double standardDeviation) noexcept
{
    RecursiveGaussianCoefficients k {};
    recursiveGaussianCoefficients(k.causalNum, k.anticausalNum, k.causalDen, k.anticausalDen, k.causalEdge,
                                  k.anticausalEdge, standardDeviation);
    return k;
}

void transferRecursiveSums(const double* causal, const double* anticausal, uint8_t* destination, int step,
                           int count) noexcept
{
    // Only the destination strides: step 4 fills one channel of four-byte pixels, while the sums
    // stay contiguous.
    for (int i = 0; i < count; ++i, destination += step)
        destination[0] = recursiveSumByte(causal[i] + anticausal[i]);
}
