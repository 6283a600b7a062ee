/*
 * Checks the coefficients of a Gaussian blur made of two recursions, one running forwards and one
 * backwards, whose outputs are added. The expected gains follow from feeding a constant line
 * through both. The last test covers the step that adds the two sums and stores them as bytes.
 */
#include <gtest/gtest.h>
#include "SxRecursiveGaussian.h"

namespace
{
    // The gains of a constant line through the causal and anti-causal recursions.
    struct LineGains
    {
        double causal, anticausal;
    };

    LineGains gainsOf(const RecursiveGaussianCoefficients& k)
    {
        // In the steady state output × (1 + sum of den) equals input × sum of num. The sum starts
        // at 1 for the current output, as den[0] is 0, and serves both directions because their
        // denominators are equal.
        double s = 1.0, p = 0.0, m = 0.0;
        for (int i = 0; i < 5; ++i)
        {
            s += k.causalDen[i];
            p += k.causalNum[i];
            m += k.anticausalNum[i];
        }
        return { p / s, m / s };
    }
}

TEST(RecursiveGaussian, ConstantLineGainsMatchTheGaussian)
{
    struct Case { double sigma, causal, anticausal; };
    for (const Case c : { Case { 1.0, 0.6996, 0.3006 }, Case { 10.0, 0.5201, 0.4802 } })
    {
        const RecursiveGaussianCoefficients k = recursiveGaussianCoefficients(c.sigma);
        const LineGains gains = gainsOf(k);
        EXPECT_NEAR(gains.causal, c.causal, 0.00015) << "sigma " << c.sigma;
        EXPECT_NEAR(gains.anticausal, c.anticausal, 0.00015) << "sigma " << c.sigma;
        if (c.sigma == 1.0) // a constant line comes back within 0.03 %
        {
            EXPECT_NEAR(gains.causal + gains.anticausal, 1.0, 0.0003);
        }
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_DOUBLE_EQ(k.anticausalDen[i], k.causalDen[i]);
            // Beyond the edge the line is taken as constant, so earlier outputs are gain × edge
            // pixel; multiplying by den in advance gives their feedback term.
            EXPECT_DOUBLE_EQ(k.causalEdge[i], k.causalDen[i] * gains.causal);
            EXPECT_DOUBLE_EQ(k.anticausalEdge[i], k.anticausalDen[i] * gains.anticausal);
        }
        EXPECT_EQ(k.causalNum[4], 0.0);
        // The current pixel enters through the causal pass alone, so it is not counted twice.
        EXPECT_EQ(k.anticausalNum[0], 0.0);
        EXPECT_EQ(k.causalDen[0], 0.0);
    }
}

TEST(RecursiveGaussian, ArrayFormAndPhotocopyNamesFillTheSameCoefficients)
{
    const RecursiveGaussianCoefficients k = recursiveGaussianCoefficients(2.5);
    double np[5], nm[5], dp[5], dm[5], bp[5], bm[5];
    iirGaussianConstants(2.5, np, nm, dp, dm, bp, bm);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(np[i], k.causalNum[i]);
        EXPECT_EQ(nm[i], k.anticausalNum[i]);
        EXPECT_EQ(dp[i], k.causalDen[i]);
        EXPECT_EQ(bm[i], k.anticausalEdge[i]);
    }
}

TEST(RecursiveGaussian, TransferClampsTruncatesAndSteps)
{
    const double causal[] = { -5.0, 150.0, 6.0, 0.0 };
    const double anticausal[] = { 2.0, 150.0, 6.9, -0.0 };
    // Four values written 3 bytes apart land at 0, 3, 6 and 9; the 99 marks untouched bytes.
    uint8_t column[4 * 3];
    std::fill(std::begin(column), std::end(column), 99);
    transferRecursiveSums(causal, anticausal, column, 3, 4);
    EXPECT_EQ(column[0], 0);   // −3
    EXPECT_EQ(column[3], 255); // 300
    EXPECT_EQ(column[6], 12);  // 12.9
    EXPECT_EQ(column[9], 0);
    EXPECT_EQ(column[1], 99); // between the steps nothing is written
}
