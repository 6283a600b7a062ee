#include <gtest/gtest.h>
#include <numeric>
#include <vector>
#include "ImagingTestImages.h"
#include "SxGaussianKernel.h"
#include "SxWideLanes.h"

TEST(GaussianKernel, LengthFollowsTheWidenedDeviation)
{
    // The deviation used is |sigma| + 1, reaching over 2 (|sigma| + 1) pixels.
    const struct { double sigma; int length; } cases[] = { { 0.0, 5 }, { 0.65, 7 }, { -0.65, 7 }, { 9.99, 45 } };
    for (const auto& c : cases)
    {
        std::vector<double> kernel;
        EXPECT_EQ(buildGaussianKernel(c.sigma, kernel), c.length) << c.sigma;
        ASSERT_EQ((int) kernel.size(), c.length);
        EXPECT_NEAR(std::accumulate(kernel.begin(), kernel.end(), 0.0), 1.0, 1e-12) << c.sigma;
        for (int i = 0; i < c.length / 2; ++i)
        {
            EXPECT_EQ(kernel[(size_t) i], kernel[(size_t) (c.length - 1 - i)]) << c.sigma;
            EXPECT_LT(kernel[(size_t) i], kernel[(size_t) (i + 1)]) << c.sigma; // rises to the middle
        }
    }
}

TEST(GaussianKernel, DeviationsFromTenSwitchToThreeBoxPasses)
{
    const struct { double sigma; bool boxes; int size; } cases[] = {
        { 0.65, false, 7 }, { 9.99, false, 45 }, { 10.0, true, 19 }, { 10.5, true, 20 }, { 11.0, true, 21 },
    };
    for (const auto& c : cases)
    {
        const GaussianLineBlur blur(c.sigma);
        EXPECT_EQ(blur.usesBoxPasses(), c.boxes) << c.sigma;
        EXPECT_EQ(c.boxes ? blur.getBoxWidth() : blur.getKernelLength(), c.size) << c.sigma;
    }
    EXPECT_EQ(gaussianBoxWidth(10.0), 19);
    EXPECT_EQ(gaussianBoxWidth(10.5), 20);
    EXPECT_EQ(gaussianBoxWidth(11.0), 21);
}

namespace
{
    // One moving average whose output o covers o − before … o + after, clipped to the line and
    // rounded half up: the windows the three passes are specified by.
    std::vector<int> averagePass(const std::vector<int>& line, int before, int after)
    {
        const int length = (int) line.size();
        std::vector<int> out(line.size());
        for (int o = 0; o < length; ++o)
        {
            int sum = 0, count = 0;
            for (int j = std::max(o - before, 0); j <= std::min(o + after, length - 1); ++j, ++count)
                sum += line[(size_t) j];
            out[(size_t) o] = (sum + count / 2) / count;
        }
        return out;
    }

    std::vector<int> threeWindowsReference(std::vector<int> line, int w)
    {
        if (w % 2 == 1)
        {
            for (int pass = 0; pass < 3; ++pass)
                line = averagePass(line, (w - 1) / 2, (w - 1) / 2);
            return line;
        }
        line = averagePass(line, w / 2 - 1, w / 2); // centred on the boundary to the right
        line = averagePass(line, w / 2, w / 2 - 1); // centred on the boundary to the left
        return averagePass(line, w / 2, w / 2);     // w + 1, centred
    }
}

TEST(GaussianKernel, BoxPassesAverageTheirWindowsOddAndEven)
{
    // Windows of up to 2048 pixels average through a product instead of a division: the widest
    // of them and the first past them too, on random lines and on bright ones (the largest sums).
    const struct { int w, length; } cases[] = { { 3, 1 },  { 3, 7 },  { 3, 64 },      { 4, 1 },     { 4, 7 },
                                                { 4, 64 }, { 19, 1 }, { 19, 7 },      { 19, 64 },   { 20, 1 },
                                                { 20, 7 }, { 20, 64 }, { 2047, 2500 }, { 2048, 2500 } };
    for (const auto& c : cases)
        for (bool bright : { false, true })
        {
            std::vector<uint8_t> line((size_t) c.length), scratch((size_t) c.length);
            testimages::fillRandom(line.data(), line.size(), (unsigned) (c.w * 100 + c.length));
            if (bright)
                for (uint8_t& v : line)
                    v = (uint8_t) (255 - v % 3);
            const std::vector<int> expected = threeWindowsReference(std::vector<int>(line.begin(), line.end()), c.w);

            boxBlurLineThreePasses(line.data(), scratch.data(), c.length, 1, c.w);
            EXPECT_EQ(std::vector<int>(scratch.begin(), scratch.end()), expected)
                << "w " << c.w << ", length " << c.length << (bright ? ", bright" : "");
        }
}

TEST(GaussianKernel, BoxPassesFilterEachByteOfAPixelAlone)
{
    // Four interleaved channels give the four single-channel results: the four-byte road's
    // windows inside the line run side by side, the narrowest and widest too, on random and on
    // bright lines, and on lines no longer than the window.
    const struct { int length, w; } cases[] = { { 40, 20 }, { 40, 1 }, { 40, 2 }, { 9, 19 }, { 20, 19 }, { 2500, 2047 } };
    for (const auto& c : cases)
        for (bool bright : { false, true })
        {
            std::vector<uint8_t> pixels((size_t) c.length * 4), scratch(pixels.size());
            testimages::fillRandom(pixels.data(), pixels.size(), (unsigned) (7 + c.w));
            if (bright)
                for (uint8_t& v : pixels)
                    v = (uint8_t) (255 - v % 3);
            std::vector<std::vector<uint8_t>> channels(4, std::vector<uint8_t>((size_t) c.length));
            for (int i = 0; i < c.length; ++i)
                for (int k = 0; k < 4; ++k)
                    channels[(size_t) k][(size_t) i] = pixels[(size_t) (i * 4 + k)];

            boxBlurLineThreePasses(pixels.data(), scratch.data(), c.length, 4, c.w);
            for (int k = 0; k < 4; ++k)
            {
                std::vector<uint8_t> single((size_t) c.length);
                boxBlurLineThreePasses(channels[(size_t) k].data(), single.data(), c.length, 1, c.w);
                for (int i = 0; i < c.length; ++i)
                    ASSERT_EQ(scratch[(size_t) (i * 4 + k)], single[(size_t) i])
                        << "length " << c.length << ", w " << c.w << (bright ? ", bright" : "") << ", channel " << k
                        << ", pixel " << i;
            }
        }
}

TEST(GaussianKernel, UniformLinesStayUniformUpToTheirEnds)
{
    // The kernel and the boxes renormalise over the pixels inside the line, also on lines
    // shorter than the kernel.
    for (double sigma : { 0.0, 0.65, 9.99, 10.0, 10.5 })
        for (int length : { 1, 3, 44, 200 })
        {
            GaussianLineBlur blur(sigma);
            std::vector<uint8_t> line((size_t) length * 4), scratch(line.size());
            for (size_t i = 0; i < line.size(); ++i)
                line[i] = (uint8_t) (i % 4 == 0 ? 255 : 37 * (i % 4));
            const std::vector<uint8_t> original = line;
            blur.blurLine(line.data(), scratch.data(), length, 4);
            EXPECT_EQ(scratch, original) << "sigma " << sigma << ", length " << length;
        }
}

TEST(GaussianKernel, KernelConvolutionWeighsTheNeighbours)
{
    // An impulse spreads into the kernel itself, rounded; the ends renormalise.
    std::vector<double> kernel;
    const int n = buildGaussianKernel(0.0, kernel);
    std::vector<uint8_t> line(11, 0), out(11, 0);
    line[5] = 200;
    convolveLineWithKernel(kernel.data(), n, line.data(), out.data(), 11, 1);
    for (int i = 0; i < 11; ++i)
    {
        const int offset = i - 5;
        const int expected = std::abs(offset) <= 2 ? (int) (200.0 * kernel[(size_t) (offset + 2)] + 0.5) : 0;
        EXPECT_EQ(out[(size_t) i], expected) << i;
    }

    // At the first pixel only the entries m … n − 1 count: 100 · k[3] / (k[2] + k[3] + k[4]).
    std::vector<uint8_t> edge { 0, 100, 0, 0, 0, 0 }, edgeOut(6);
    convolveLineWithKernel(kernel.data(), n, edge.data(), edgeOut.data(), 6, 1);
    EXPECT_EQ(edgeOut[0], (int) (100.0 * kernel[3] / (kernel[2] + kernel[3] + kernel[4]) + 0.5));
}

// Four-byte pixels are convolved four channels at once, in 256-bit lanes where the processor has
// them; each channel comes out as the one-channel line gives it, at kernel widths from short to
// the longest below the box path, on a line longer than the kernel and on one barely so.
TEST(GaussianKernel, FourChannelLinesEqualTheirChannelsConvolvedAlone)
{
    for (const double sigma : { 0.0, 1.7, 7.3, 9.99 })
        for (const int length : { 97, 24 })
            for (const bool wide : { true, false })
            {
                sx::allowWideLanes(wide);
                std::vector<double> kernel;
                const int n = buildGaussianKernel(sigma, kernel);
                std::vector<uint8_t> pixels((size_t) length * 4);
                for (size_t i = 0; i < pixels.size(); ++i)
                    pixels[i] = (uint8_t) ((i * 7919 + (i / 4) * (i / 4) * 31) % 256);
                pixels[40] = 255, pixels[44] = 0, pixels[48] = 255; // a saturated run in the first channel
                std::vector<uint8_t> together(pixels.size());
                convolveLineWithKernel(kernel.data(), n, pixels.data(), together.data(), length, 4);
                for (int c = 0; c < 4; ++c)
                {
                    std::vector<uint8_t> channel((size_t) length), alone((size_t) length);
                    for (int p = 0; p < length; ++p)
                        channel[(size_t) p] = pixels[(size_t) (p * 4 + c)];
                    convolveLineWithKernel(kernel.data(), n, channel.data(), alone.data(), length, 1);
                    for (int p = 0; p < length; ++p)
                        EXPECT_EQ(together[(size_t) (p * 4 + c)], alone[(size_t) p])
                            << "sigma " << sigma << ", length " << length << ", channel " << c << ", pixel " << p
                            << ", wide lanes " << wide;
                }
            }
    sx::allowWideLanes(true);
}
