/*
 * Runs the direction-guided smoothing, jitter and diffusion passes on synthetic images and on a
 * photograph, and checks the numbers written into their shader text. The passes work in place and
 * return whether they ran, so the tests keep a byte copy or an untouched clone to compare with.
 * The helpers build the inputs: images as A, R, G, B bytes, tensor fields as three float channels
 * (xx, xy, yy), and flow images with the direction in R and G. The tiling tests run the same pass
 * under a large and a small tile limit and compare the results.
 */
#include "SxCImgSupport.h"
#include "GPUImageAnisotropic.h"
#include "GPUStructureTensorPasses.h"
#include "GPUTensorSmoothingPasses.h"
#include "GpuTestSupport.h"
#include "SxCImgBridge.h"
#include "SxImageAlphaByte.h"
#include "SxOutlines.h"
#include "TiledRunSupport.h"
#include "SxImageRgbaFloat.h"
#include "shaders/TensorSmoothingShaderSources.h"
#include <cmath>
#include <limits>

namespace
{
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    // The sketch pre-pass's diffusion, at a precision that keeps the tests quick.
    constexpr float sketchSigma = 30.24f, sketchStep = 1.1f, sketchAngleStep = 60.0f, testPrecision = 2.0f;

    // Horizontal stripes four rows high, dark and light, with noise along each row.
    HeldImage stripes(int width, int height)
    {
        return makeTestImage(width, height, [](int x, int y, uint8_t* p) {
            // The noise runs from -20 to 20, so values stay within 40 … 210 and the byte cast
            // never wraps. At x = 1, y = 0 it is 37 - 20 = 17, giving 77.
            const int base = (y / 4) % 2 == 0 ? 60 : 190;
            const int noise = ((x * 37 + y * 11) % 41) - 20;
            p[0] = 255;
            p[1] = p[2] = p[3] = (uint8_t) (base + noise);
        });
    }

    // A field whose tensors all point along x: T = [[1, 0], [0, 0]].
    cimg_library::CImg<float> horizontalField(int width, int height)
    {
        cimg_library::CImg<float> field(width, height, 1, 3, 0.0f);
        // The shared channel is a view onto the field's own memory, so filling it sets xx to 1 in
        // the field itself; xy and yy keep the 0 from the constructor.
        field.get_shared_channel(0).fill(1.0f);
        return field;
    }

    // Orientation bytes (A, R, G, B) saying "flow along x, fully coherent".
    HeldImage horizontalFlow(int width, int height)
    {
        return makeTestImage(width, height, [](int, int, uint8_t* p) {
            // R and G hold the cosine and sine of the direction as 128 + 127 × value: 255 stands
            // for cosine 1 and 128 for sine 0.
            p[0] = 255;
            p[1] = 255;
            p[2] = 128;
            p[3] = 255;
        });
    }

    // Mean variance of the red byte along rows, and the mean gap between neighbouring stripes.
    struct StripeStatistics
    {
        double alongRows = 0.0, acrossStripes = 0.0;
    };

    // Separates the two things smoothing may change. The noise is measured as the variance within
    // each row, averaged over the rows, and the contrast as the difference between means of rows
    // in neighbouring stripes.
    StripeStatistics statisticsOf(const SxImageRgbaBytes& image)
    {
        StripeStatistics s;
        std::vector<double> rowMeans;
        for (int y = 0; y < image.height; ++y)
        {
            double sum = 0.0, squares = 0.0;
            for (int x = 0; x < image.width; ++x)
            {
                const double v = image.getLinePointer(y)[x * 4 + 1];
                sum += v;
                squares += v * v;
            }
            const double mean = sum / image.width;
            rowMeans.push_back(mean);
            // Variance as the mean of the squares minus the square of the mean, which needs just
            // one walk along the row.
            s.alongRows += squares / image.width - mean * mean;
        }
        s.alongRows /= image.height;
        // Rows y and y + 4 sit at the same place in two adjacent stripes, away from their upper
        // edge. For 64 rows the pairs start at 2, 10 … 58, eight of them, which matches the
        // divisor 64 / 8.
        for (int y = 2; y + 4 < image.height; y += 8)
            s.acrossStripes += std::abs(rowMeans[(size_t) y + 4] - rowMeans[(size_t) y]);
        s.acrossStripes /= (double) (image.height / 8);
        return s;
    }

    SxImageAlphaByte filledMask(int width, int height, uint8_t value)
    {
        SxImageAlphaByte mask(width, height);
        // One memset covers the mask because its rows follow each other without padding, one byte
        // per pixel; edgesFor indexes its data the same way.
        std::memset(mask.data, value, (size_t) width * (size_t) height);
        return mask;
    }

    // Colours that change smoothly, as in a photograph: a pattern that jumps by a hundred
    // levels between neighbours would turn the bilinear reads' last bit into whole levels.
    HeldImage smoothImage(int width, int height)
    {
        return makeTestImage(width, height, [](int x, int y, uint8_t* p) {
            p[0] = (uint8_t) (200 + x % 50);
            // A swing of 100 around 128 keeps the colours within 28 … 228, so no cast wraps and
            // creates the very jump this image has to avoid.
            p[1] = (uint8_t) (128.0 + 100.0 * std::sin(x / 9.0) * std::cos(y / 13.0));
            p[2] = (uint8_t) (128.0 + 100.0 * std::sin((x + y) / 17.0));
            p[3] = (uint8_t) (128.0 + 100.0 * std::cos(x / 23.0 - y / 7.0));
        });
    }

    // Averaging equal pixels gives the same pixel, so a pass that alters this image has weights
    // that do not add up to 1 or has read from outside the image. Three different colour bytes
    // make a channel swap visible.
    HeldImage uniformImage(int width, int height)
    {
        return makeTestImage(width, height, [](int, int, uint8_t* p) {
            p[0] = 255;
            p[1] = 90;
            p[2] = 140;
            p[3] = 200;
        });
    }

    // Edges: a vertical line and a circle's worth of values, so the edge bodies branch.
    SxImageAlphaByte edgesFor(int width, int height)
    {
        SxImageAlphaByte edges(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                edges.data[(size_t) y * (size_t) width + (size_t) x] = (uint8_t) (x % 97 < 3 ? 255 : (x * y) % 64);
        return edges;
    }
}

TEST(TensorSmoothingBaking, PassCountsAndLoopBounds)
{
    // The count is 360 divided by the step, cut to a whole number and held within 1 … 360: 360 / 7
    // = 51.4 gives 51, 360 / 0.5 = 720 gives 360, and 360 / 400 gives 1. A step of 0, a negative
    // one or NaN gives 0 passes, which the diffusion refuses.
    const struct
    {
        float angleStep;
        int passes;
    } cases[] = { { 360.0f, 1 }, { 90.0f, 4 }, { 7.0f, 51 }, { 0.5f, 360 }, { 1.0e-7f, 360 }, { 1.0e-30f, 360 },
                  { 400.0f, 1 }, { std::numeric_limits<float>::infinity(), 1 }, { 0.0f, 0 }, { -5.0f, 0 },
                  { notANumber, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(anisotropicPassCount(c.angleStep), c.passes) << c.angleStep;

    // The bound is the product of the first two arguments, 2 × 3 = 6, held between 1 and
    // longestDiffusionLoopBound. NaN falls to the lower end, so the shader text never receives a
    // number it cannot parse.
    EXPECT_FLOAT_EQ(diffusionLoopBound(2.0f, 3.0f, true), 6.0f);
    EXPECT_FLOAT_EQ(diffusionLoopBound(0.0f, 3.0f, true), 1.0f);
    EXPECT_FLOAT_EQ(diffusionLoopBound(1.0e9f, 100.0f, true), longestDiffusionLoopBound);
    EXPECT_FLOAT_EQ(diffusionLoopBound(notANumber, 1.0f, true), 1.0f);
    // The decimals matter: GLSL ES 1.00 does not convert an integer literal to float.
    EXPECT_TRUE(anisotropicFragmentShaderSource(6.0f).contains("loopBound = 6.0000;"));
}

TEST(TensorSmoothingBaking, LengthsAndScaleInTheBodies)
{
    // The length is cut to whole steps and held within 1 … 64, so 3.9 bakes 3 steps, 0.4 still
    // bakes one, and NaN counts as the shortest. Both sources have to bake the same number.
    const struct
    {
        float length;
        const char* baked;
    } cases[] = { { 0.4f, "strokeSteps = 1;" }, { 3.9f, "strokeSteps = 3;" }, { notANumber, "strokeSteps = 1;" },
                  { 1.0e9f, "strokeSteps = 64;" } };
    for (const auto& c : cases)
    {
        EXPECT_TRUE(tensorStrokesFragmentShaderSource(c.length).contains(c.baked)) << c.length;
        EXPECT_TRUE(edgeFlowEdgeAwareFragmentShaderSource(c.length, 1.0f).contains(c.baked)) << c.length;
    }
    const auto edgeAware = edgeFlowEdgeAwareFragmentShaderSource(2.0f, 1.0f);
    EXPECT_TRUE(edgeAware.contains("docScale = 1.00;"));
    // The scale is written in place of a placeholder; one left in the text would be an undeclared
    // name when the shader compiles.
    EXPECT_FALSE(edgeAware.contains("DOC_SCALE"));
    EXPECT_FALSE(tensorStrokesFragmentShaderSource(2.0f).contains("tensorImageTexture"));
}

TEST(TensorSmoothingBaking, OrientationImageBytes)
{
    SxImageRgbaFloat field(3, 1);
    field.data[0] = { 0.0f, 0.0f, 0.0f, 0.0f }; // zero tensor
    field.data[1] = { 0.0f, 1.0f, 0.0f, 0.0f }; // along x only
    field.data[2] = { 0.0f, 1.0f, 0.0f, 1.0f }; // isotropic
    // Each direction byte is 128 plus between 70 and 71 times the cosine or sine, truncated: 198
    // at full positive, 57 at full negative. The zero tensor stays at 128 whatever the angle. At
    // 180° the single-precision sine also lies just below 0, hence 127 for y.
    const struct
    {
        float angle;
        int pixel;
        uint8_t x, y;
    } cases[] = { { 0.0f, 0, 128, 128 }, { 90.0f, 0, 128, 128 }, { 0.0f, 1, 198, 128 },
                  // The single-precision cosine of 90° lies just below 0, and bytes truncate.
                  { 90.0f, 1, 127, 128 }, { 90.0f, 2, 128, 198 }, { 180.0f, 2, 57, 127 } };
    for (const auto& c : cases)
    {
        const auto image = anisotropicOrientationImage(field, c.angle);
        const uint8_t* p = image->data + c.pixel * 4;
        EXPECT_EQ(p[0], c.x) << c.angle << " " << c.pixel;
        EXPECT_EQ(p[1], c.y) << c.angle << " " << c.pixel;
        EXPECT_EQ(p[2], 0);
        EXPECT_EQ(p[3], 0);
    }
}

// Sigma 0 must not even take the context: it succeeds while another thread holds it.
TEST(TensorSmoothingPasses, DiffusionAtSigmaZeroTouchesNothing)
{
    const auto image = makePatternImage(40, 30);
    const auto before = bytesOf(*image);
    const ContextHeldByAnotherThread holder;
    ASSERT_TRUE(holder.isHeld());
    EXPECT_TRUE(gpuAnisotropicDiffusion(*image, 0.0f, 1.1f, 60.0f, 2.0f, nullptr, nullptr));
    EXPECT_EQ(bytesOf(*image), before);
}

class TensorSmoothingGpu : public SharedContextTest
{
};

TEST_F(TensorSmoothingGpu, RefusedArgumentsLeaveTheImage)
{
    const int w = 48, h = 32;
    const auto image = makePatternImage(w, h);
    const auto before = bytesOf(*image);
    const auto wrongMask = filledMask(w / 2, h, 255);
    const auto rightMask = filledMask(w, h, 255);
    const auto flow = horizontalFlow(w, h);
    // Each case breaks one argument, so a refusal can be put down to that argument.
    const struct
    {
        const char* name;
        std::function<bool()> run;
    } cases[] = {
        { "angle step 0", [&] { return gpuAnisotropicDiffusion(*image, 4.0f, 1.1f, 0.0f, 2.0f, nullptr, nullptr); } },
        { "angle step NaN", [&] { return gpuAnisotropicDiffusion(*image, 4.0f, 1.1f, notANumber, 2.0f, nullptr, nullptr); } },
        { "sigma NaN", [&] { return gpuAnisotropicDiffusion(*image, notANumber, 1.1f, 60.0f, 2.0f, nullptr, nullptr); } },
        { "diffusion mask size", [&] { return gpuAnisotropicDiffusion(*image, 4.0f, 1.1f, 60.0f, 2.0f, nullptr, &wrongMask); } },
        { "single pass mask size",
          [&] { return gpuAnisotropicDiffusionSinglePass(*image, 4.0f, 1.1f, 2.0f, 0.0f, nullptr, &wrongMask); } },
        { "tile outside", [&] {
              // With tiles of 16 the 48-pixel width holds columns 0 to 2; column 3 would begin at
              // x = 48, the first one past the image. The mask has the right size, so the tile
              // index is what gets refused.
              SxImageRgbaFloat field(w, h);
              return gpuAnisotropicDiffusionTile(*image, 4.0f, 1.1f, 60.0f, 2.0f, field, rightMask, 3, 0, 16);
          } },
        { "edge-aware mask size", [&] { return gpuEdgeFlowEdgeAware(*image, *flow, wrongMask, 3.0f, 20.0f, 1.0f, 1); } },
        { "jitter edge size", [&] { return gpuEdgeJitter(*image, wrongMask, 2.0f, 10.0f, 1.0f, 1); } },
        { "diffuse edge size", [&] { return gpuEdgeDiffuse(*image, wrongMask, 2.0f, 1.0f, 1); } },
        { "strokes empty tensor", [&] { return gpuTensorStrokes(*image, SxImageRgbaBytes(), 3.0f, 2.0f, 1.0f, 1.0f, 1); } },
    };
    // All cases share one image, which works because none may change it. A case that did would
    // make the ones after it fail their byte comparison too.
    for (const auto& c : cases)
    {
        EXPECT_FALSE(c.run()) << c.name;
        EXPECT_EQ(bytesOf(*image), before) << c.name;
    }
}

// Along the stripes the noise is smoothed away; across them the stripes stay apart.
TEST_F(TensorSmoothingGpu, SmoothsAlongStripesAndKeepsThemApart)
{
    const int w = 96, h = 64;
    // The reference values are taken before any smoothing. The stripes' means lie about 130 levels
    // apart (190 - 60), so the 0.9 below lets them approach each other by some 13 levels at most,
    // while the noise variance has to fall below half.
    const auto original = statisticsOf(*stripes(w, h));
    const auto field = horizontalField(w, h);
    const auto flow = horizontalFlow(w, h);
    const auto edges = filledMask(w, h, 0);
    const struct
    {
        const char* name;
        std::function<bool(SxImageRgbaBytes&)> run;
    } cases[] = {
        { "diffusion", [&](SxImageRgbaBytes& i) {
              return gpuAnisotropicDiffusion(i, sketchSigma, sketchStep, sketchAngleStep, testPrecision, &field, nullptr);
          } },
        { "single pass", [&](SxImageRgbaBytes& i) {
              return gpuAnisotropicDiffusionSinglePass(i, sketchSigma, sketchStep, testPrecision, 0.0f, &field, nullptr);
          } },
        { "edge flow", [&](SxImageRgbaBytes& i) { return gpuEdgeFlow(i, *flow, 6.0f, 2, 1.0f); } },
        { "edge-aware flow", [&](SxImageRgbaBytes& i) { return gpuEdgeFlowEdgeAware(i, *flow, edges, 6.0f, 20.0f, 1.0f, 2); } },
        { "tensor strokes", [&](SxImageRgbaBytes& i) { return gpuTensorStrokes(i, *flow, 6.0f, 3.0f, 1.0f, 4.0f, 2); } },
    };
    for (const auto& c : cases)
    {
        // Every case starts from fresh stripes, since the passes overwrite the image and a second
        // one would find the noise already reduced.
        const auto image = stripes(w, h);
        ASSERT_TRUE(c.run(*image)) << c.name;
        const auto smoothed = statisticsOf(*image);
        EXPECT_LT(smoothed.alongRows, original.alongRows * 0.5) << c.name;
        EXPECT_GT(smoothed.acrossStripes, original.acrossStripes * 0.9) << c.name;
    }
}

// Mask 0 gives every stream line one sample: the colours stay (the per-direction shares are
// rounded to bytes, one level each).
TEST_F(TensorSmoothingGpu, MaskedOutPixelsStay)
{
    const int w = 64, h = 48;
    const auto image = stripes(w, h);
    const auto before = bytesOf(*image);
    const auto field = horizontalField(w, h);
    const auto mask = filledMask(w, h, 0);
    ASSERT_TRUE(gpuAnisotropicDiffusion(*image, sketchSigma, sketchStep, sketchAngleStep, testPrecision, &field, &mask));
    int largest = 0;
    for (size_t i = 0; i < before.size(); i += 4)
        for (size_t c = 1; c < 4; ++c)
            largest = std::max(largest, std::abs((int) image->data[i + c] - (int) before[i + c]));
    // A step of 60° means 360 / 60 = 6 directions, so the rounding may add up to 6 levels.
    EXPECT_LE(largest, anisotropicPassCount(sketchAngleStep));
}

// A field at half the resolution maps onto the image per axis: the same result within a few
// levels (its bilinear reads fall between other texels).
TEST_F(TensorSmoothingGpu, HalfResolutionFieldMatchesFullResolution)
{
    const int w = 96, h = 64;
    const auto full = stripes(w, h);
    const auto half = stripes(w, h);
    // Both fields hold the same tensor at every texel, so the two runs can differ only through the
    // way the pass handles the field's size.
    const auto fullField = horizontalField(w, h);
    const auto halfField = horizontalField(w / 2, h / 2);
    ASSERT_TRUE(gpuAnisotropicDiffusion(*full, sketchSigma, sketchStep, sketchAngleStep, testPrecision, &fullField, nullptr));
    ASSERT_TRUE(gpuAnisotropicDiffusion(*half, sketchSigma, sketchStep, sketchAngleStep, testPrecision, &halfField, nullptr));
    EXPECT_LE(largestDifference(bytesOf(*full), bytesOf(*half)), 3);
}

TEST_F(TensorSmoothingGpu, JitterAndDiffuseKeepAUniformImageUniform)
{
    const int w = 80, h = 60;
    const auto edges = edgesFor(w, h);
    const auto before = bytesOf(*uniformImage(w, h));
    auto mask = filledMask(w, h, 77);
    // The one-channel version has to return each of the 4800 values exactly, while the colour
    // versions below are allowed one level of rounding.
    ASSERT_TRUE(gpuEdgeJitterAlpha(mask, edges, 5.0f, 30.0f, 3.0f, 10));
    for (int i = 0; i < w * h; ++i)
        ASSERT_EQ(mask.data[i], 77);
    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // two would have different types and could not stand in one braced list.
    for (auto* pass : { +[](SxImageRgbaBytes& i, const SxImageAlphaByte& e) { return gpuEdgeJitter(i, e, 5.0f, 30.0f, 3.0f, 10); },
                        +[](SxImageRgbaBytes& i, const SxImageAlphaByte& e) { return gpuEdgeDiffuse(i, e, 5.0f, 3.0f, 10); } })
    {
        const auto image = uniformImage(w, h);
        ASSERT_TRUE(pass(*image, edges));
        EXPECT_LE(largestDifference(bytesOf(*image), before), 1);
    }
}

// Every pass at tile limit 300 against one tile, with reaches that cross the tile borders.
TEST_F(TensorSmoothingGpu, TiledEqualsUntiled)
{
    const int w = 640, h = 400;
    const auto field = horizontalField(w / 2, h / 2);
    cimg_library::CImg<float> varied(w / 2, h / 2, 1, 3, 0.0f);
    // Each tensor is the product of the unit vector (cos, sin) with itself, so it points fully
    // along one direction, which turns by 0.05 radians per texel. A tile that read the field at a
    // wrong offset would therefore smooth along another angle.
    cimg_forXY(varied, x, y)
    {
        const float angle = (float) (x + y) * 0.05f;
        varied(x, y, 0, 0) = std::cos(angle) * std::cos(angle);
        varied(x, y, 0, 1) = std::cos(angle) * std::sin(angle);
        varied(x, y, 0, 2) = std::sin(angle) * std::sin(angle);
    }
    // A third of the size is 213 × 133, so the ratios are not whole numbers and differ slightly
    // between the axes. A tile has to map its position with the full image's ratio for each axis
    // to meet its neighbours.
    const auto flow = makeTestImage(w / 3, h / 3, [](int x, int y, uint8_t* p) {
        const float angle = (float) (x * 2 + y) * 0.07f;
        p[0] = 255;
        // The range of 1 … 255 fits the byte, with 128 as zero.
        p[1] = (uint8_t) (128.0f + 127.0f * std::cos(angle));
        p[2] = (uint8_t) (128.0f + 127.0f * std::sin(angle));
        p[3] = 255;
    });
    const auto edges = edgesFor(w, h);
    const auto mask = filledMask(w, h, 200);
    // Each direction's share of the diffusion is rounded to a byte on its own, so there a
    // last-bit difference in a bilinear read may show as up to one level per direction, in a
    // few scattered pixels; a seam would show along whole tile borders.
    const int diffusionTolerance = anisotropicPassCount(sketchAngleStep);
    const struct
    {
        const char* name;
        int tolerance;
        std::function<bool(SxImageRgbaBytes&, int)> run;
    } cases[] = {
        { "diffusion", diffusionTolerance, [&](SxImageRgbaBytes& i, int limit) {
              return gpuAnisotropicDiffusion(i, sketchSigma, sketchStep, sketchAngleStep, 3.0f, &varied, &mask, limit);
          } },
        { "single pass", 1, [&](SxImageRgbaBytes& i, int limit) {
              return gpuAnisotropicDiffusionSinglePass(i, sketchSigma, sketchStep, 3.0f, 30.0f, &field, nullptr, limit);
          } },
        { "edge flow", 1, [&](SxImageRgbaBytes& i, int limit) { return gpuEdgeFlow(i, *flow, 8.0f, 3, 1.5f, limit); } },
        { "edge-aware flow", 1,
          [&](SxImageRgbaBytes& i, int limit) { return gpuEdgeFlowEdgeAware(i, *flow, edges, 8.0f, 20.0f, 1.5f, 3, limit); } },
        { "jitter", 1, [&](SxImageRgbaBytes& i, int limit) { return gpuEdgeJitter(i, edges, 6.0f, 40.0f, 2.0f, 10, limit); } },
        { "diffuse", 1, [&](SxImageRgbaBytes& i, int limit) { return gpuEdgeDiffuse(i, edges, 6.0f, 2.0f, 10, limit); } },
        { "strokes", 1,
          [&](SxImageRgbaBytes& i, int limit) { return gpuTensorStrokes(i, *flow, 5.0f, 3.0f, 1.2f, 2.0f, 10, limit); } },
    };
    for (const auto& c : cases)
    {
        const auto untiled = smoothImage(w, h);
        const auto tiled = smoothImage(w, h);
        // At a limit of 2000 the 640 × 400 image fits in one tile; at 300 it needs at least three
        // columns and two rows.
        ASSERT_TRUE(c.run(*untiled, 2000)) << c.name;
        ASSERT_TRUE(c.run(*tiled, 300)) << c.name;
        const auto a = bytesOf(*untiled), b = bytesOf(*tiled);
        EXPECT_LE(largestDifference(a, b), c.tolerance) << c.name;
        // This second bound matters for the diffusion, the one case allowed more than one level.
        // The image has 1,024,000 bytes, so 1024 may be off by more than 1, while a single seam
        // column of 400 pixels in three colours would already make 1200.
        size_t offByMore = 0;
        for (size_t i = 0; i < a.size(); ++i)
            offByMore += std::abs((int) a[i] - (int) b[i]) > 1 ? 1u : 0u;
        EXPECT_LE(offByMore, a.size() / 1000) << c.name;
        // A pass that returned true without doing anything would agree with itself in any tiling,
        // so the image must also have changed.
        EXPECT_NE(bytesOf(*untiled), bytesOf(*smoothImage(w, h))) << c.name;
    }
}

// One tile of the tile pass changes only that tile's pixels.
TEST_F(TensorSmoothingGpu, TilePassTouchesOnlyItsTile)
{
    const int w = 120, h = 80, edge = 64;
    const auto image = makePatternImage(w, h);
    const auto before = bytesOf(*image);
    // The tile pass takes the tensors of the whole image, not just those of its tile, and the mask
    // likewise covers the full size.
    const auto tensors = tensorImageOfField(horizontalField(w, h));
    const auto mask = filledMask(w, h, 255);
    // 100 is less than the image's width of 120, so the pass cannot rely on holding the whole
    // image in one texture. The limit stays lowered until the test ends.
    const ScopedReportedTextureLimit limit(100);
    ASSERT_TRUE(gpuAnisotropicDiffusionTile(*image, 4.0f, 1.1f, 90.0f, 2.0f, *tensors, mask, 1, 0, edge));
    bool changedInside = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t i = ((size_t) y * (size_t) w + (size_t) x) * 4;
            // Tile (1, 0) covers x from 64 and y below 64. It needs no right-hand bound because
            // the image ends at 120, inside that column.
            const bool inside = x >= edge && y < edge;
            const bool same = std::equal(before.begin() + (long) i, before.begin() + (long) i + 4, image->data + i);
            if (! inside)
            {
                ASSERT_TRUE(same) << x << "," << y;
            }
            changedInside = changedInside || ! same;
        }
    // Guards against a pass that writes nothing, which would satisfy the check on the outside
    // pixels.
    EXPECT_TRUE(changedInside);
}

// The guided passes on a photograph with the orientation field gpuStructureTensorField makes
// of it (1000 × 624 for 900 × 562: finer than the picture) and an edge map of its own, in
// tiles of 300 and under a reported texture limit of 512, against one tile. A pixel that sat on a field texel's border in one tiling and
// read the neighbouring texel in another would show as a whole stroke turned the other way.
TEST_F(TensorSmoothingGpu, TiledEqualsUntiledOnAPhotographWithItsOwnField)
{
    const int w = 900, h = 562;
    const auto photo = photographAt(w, h);
    if (photo == nullptr)
        GTEST_SKIP() << "no photograph (mate-backgrounds) installed";
    HeldImage field(photo->clone());
    // The field replaces the image it is made from, so it starts as a clone and the photograph
    // stays available as the input of each case.
    ASSERT_TRUE(gpuStructureTensorField(*field, 0.0f, 6.0f, false));
    ASSERT_EQ(field->width, 1000);
    SxImageAlphaByte grey(w, h), edges(w, h);
    grey.copyFromRgbaImage(*photo);
    // The edges come from the grey copy, so that has to be filled first; both are at the
    // photograph's size, which the guided passes require of an edge map.
    sobelEdgesAlpha(grey, edges);
    // Resizing works in place, so a copy is halved to 450 × 281 and the full-size grey stays as it
    // is.
    SxImageAlphaByte halfGrey(grey);
    halfGrey.resize(w / 2, h / 2, ResampleQuality::bilinear);
    cimg_library::CImg<float> halfField;
    ASSERT_TRUE(diffusionTensorsFromAlpha(halfField, halfGrey));

    const struct
    {
        const char* name;
        std::function<bool(SxImageRgbaBytes&, int)> run;
    } cases[] = {
        { "tensor strokes", [&](SxImageRgbaBytes& i, int limit) { return gpuTensorStrokes(i, *field, 5.0f, 3.0f, 1.2f, 2.0f, 4, limit); } },
        { "edge flow", [&](SxImageRgbaBytes& i, int limit) { return gpuEdgeFlow(i, *field, 8.0f, 3, 1.5f, limit); } },
        { "edge-aware flow",
          [&](SxImageRgbaBytes& i, int limit) { return gpuEdgeFlowEdgeAware(i, *field, edges, 8.0f, 20.0f, 1.5f, 3, limit); } },
        { "flow smoothing", [&](SxImageRgbaBytes& i, int limit) { return gpuAnisotropicSmooth(i, *field, 7.5f, 0.9f, 3, limit); } },
        { "jitter", [&](SxImageRgbaBytes& i, int limit) { return gpuEdgeJitter(i, edges, 6.0f, 40.0f, 2.0f, 4, limit); } },
        { "diffuse", [&](SxImageRgbaBytes& i, int limit) { return gpuEdgeDiffuse(i, edges, 6.0f, 2.0f, 4, limit); } },
        { "diffusion", [&](SxImageRgbaBytes& i, int limit) {
              return gpuAnisotropicDiffusion(i, sketchSigma, sketchStep, sketchAngleStep, testPrecision, &halfField,
                                             nullptr, limit);
          } },
    };
    for (const auto& c : cases)
    {
        // Three clones, since each run overwrites its input: one tile, tiles of 300, and the
        // lowered texture limit.
        HeldImage untiled(photo->clone()), tiled(photo->clone()), limited(photo->clone());
        ASSERT_TRUE(c.run(*untiled, 2000)) << c.name;
        ASSERT_TRUE(c.run(*tiled, 300)) << c.name;
        // One level is allowed for the diffusion as well, tighter than the 6 of the synthetic test
        // above.
        EXPECT_LE(largestDifference(bytesOf(*untiled), bytesOf(*tiled)), 1) << c.name;
        EXPECT_NE(bytesOf(*untiled), bytesOf(*photo)) << c.name << " changed nothing";
        // Under a reported limit of 512 the 1000-texel field is cut to the tiles as well.
        const ScopedReportedTextureLimit lowered(512);
        // The tile argument is again 2000, so any tiling here comes from the reported limit: both
        // the 900-pixel image and its field exceed 512.
        ASSERT_TRUE(c.run(*limited, 2000)) << c.name;
        EXPECT_LE(largestDifference(bytesOf(*untiled), bytesOf(*limited)), 1) << c.name << " under 512";
    }
}
