/*
 * Checks the noise passes from the inside out. The octave weights and permutation bytes are
 * compared with known values, then the mask and image passes are run on small pictures, and last
 * each pass is run tiled and untiled on one pattern image. The passes write into the image they
 * are given, so tests that compare results start each run from its own image or clone.
 */
#include "GPUGradientNoisePasses.h"
#include "GPUTiledPassRunner.h"
#include "GpuTestSupport.h"
#include "TiledRunSupport.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include <gtest/gtest.h>
#include <functional>
#include <numeric>

namespace
{
    std::vector<uint8_t> maskBytes(const SxImageAlphaByte& mask)
    {
        // The cast widens the width before the multiplication, so the byte count is worked out in
        // size_t. The copy takes the rows as lying back to back.
        return std::vector<uint8_t>(mask.data, mask.data + (size_t) mask.width * mask.height);
    }
}

TEST(GradientNoise, OctaveWeightsFollowTheRoughness)
{
    const auto smooth = noiseOctaveWeights(0.0f);
    // At roughness 0 each octave weighs about 0.55 of the one before, for example 0.457 × 0.55 ≈
    // 0.251, and the seven add up to 1.
    const float expected[7] = { 0.457f, 0.251f, 0.138f, 0.076f, 0.042f, 0.023f, 0.013f };
    for (size_t k = 0; k < 7; ++k)
        EXPECT_NEAR(smooth[k], expected[k], 0.001f) << k;
    const auto rough = noiseOctaveWeights(1.0f);
    EXPECT_NEAR(std::accumulate(rough.begin(), rough.end(), 0.0f), 1.0f, 1e-5f);
    for (size_t k = 1; k < 7; ++k)
        EXPECT_NEAR(rough[k] / rough[k - 1], 0.85f, 1e-4f) << k;
}

TEST(GradientNoise, PermutationTextureHoldsHashAndGradient)
{
    const auto bytes = permutationTextureBytes();
    ASSERT_EQ(bytes.size(), 256u * 256u * 4u);
    // Texel (0, 0): v = P[P[0]] = P[151] = 17; gradient G[17 mod 16] = (0, 1, −1).
    EXPECT_EQ(bytes[3], 17);
    // Each gradient component g is stored as (g + 1) × 64, so 0, 1 and −1 become 64, 128 and 0.
    EXPECT_EQ(bytes[0], 64);
    EXPECT_EQ(bytes[1], 128);
    EXPECT_EQ(bytes[2], 0);
    const ContextHold context;
    ASSERT_TRUE(context);
    const GLuint made = permutationTexture();
    EXPECT_NE(made, 0u);
    EXPECT_EQ(permutationTexture(), made) << "made again";
}

TEST(GradientNoise, OneSeedGivesOnePictureAndAMaskKeepsItsSize)
{
    SxImageAlphaByte first(160, 90), again(160, 90), other(160, 90);
    ASSERT_TRUE(gpuFractalNoiseMask(first, 1.0f, 0.5f, 3.0f));
    ASSERT_TRUE(gpuFractalNoiseMask(again, 1.0f, 0.5f, 3.0f));
    ASSERT_TRUE(gpuFractalNoiseMask(other, 1.0f, 0.5f, 4.0f));
    EXPECT_EQ(first.width, 160);
    EXPECT_EQ(first.height, 90);
    EXPECT_EQ(maskBytes(first), maskBytes(again));
    EXPECT_GT(largestDifference(maskBytes(first), maskBytes(other)), 20);
    const auto [lowest, highest] = std::minmax_element(first.data, first.data + 160 * 90);
    EXPECT_GT(*highest - *lowest, 60) << "hardly any noise";
}

TEST(GradientNoise, TiledEqualsUntiledForEveryPass)
{
    const auto picture = makePatternImage(700, 500);
    const std::pair<const char*, ImagePass> passes[] = {
        { "mask",
          [](SxImageRgbaBytes& image) {
              // The mask pass fills an alpha image, so its result is copied into the RGBA image to
              // fit the signature shared by the other passes.
              SxImageAlphaByte mask(image.width, image.height);
              if (! gpuFractalNoiseMask(mask, 2.0f, 0.7f, 9.0f))
                  return false;
              image.copyFromAlphaImage(mask);
              return true;
          } },
        { "noise A", [](SxImageRgbaBytes& image) { return gpuNoiseImageA(image, 2.0f, 0.8f, 0.7f, 9.0f); } },
        { "noise B", [](SxImageRgbaBytes& image) { return gpuNoiseImageB(image, 2.0f, 0.8f, 0.7f, 9.0f); } },
    };
    for (const auto& [name, pass] : passes)
        expectTiledEqualsUntiled(name, *picture, pass);
}

TEST(GradientNoise, StrengthZeroKeepsTheImageAndBadValuesAreRefused)
{
    const auto picture = makePatternImage(64, 48);
    HeldImage a(picture->clone()), b(picture->clone()), refused(picture->clone());
    ASSERT_TRUE(gpuNoiseImageA(*a, 1.0f, 0.0f, 0.5f, 1.0f));
    ASSERT_TRUE(gpuNoiseImageB(*b, 1.0f, 0.0f, 0.5f, 1.0f));
    EXPECT_LE(largestDifference(bytesOf(*a), bytesOf(*picture)), 1);
    EXPECT_LE(largestDifference(bytesOf(*b), bytesOf(*picture)), 1);
    // NAN has to be refused before any pixel is written, hence the exact comparison below instead
    // of a tolerance of 1.
    EXPECT_FALSE(gpuNoiseImageB(*refused, NAN, 1.0f, 0.5f, 1.0f));
    EXPECT_EQ(bytesOf(*refused), bytesOf(*picture));
}
