/*
 * Pushes images of a few pixels through the filter base classes and compares the bytes read back
 * with values worked out by hand. The shaders write pass numbers, texel offsets or uniform values
 * into the colour channels, so the pixels themselves show what each program was given. In most
 * tests runThrough uploads the bytes, attaches the filter, triggers the render and reads the
 * result; the filter must have its shaders by then, and the test cleans it up afterwards.
 */
#include "GPUImage3x3ConvolutionFilter.h"
#include "GPUImageFilter.h"
#include "GPUImageMultiPassTextureSamplingFilter.h"
#include "GPUImageRawDataInput.h"
#include "GPUImageTwoInputFilter.h"
#include "GPUImageTwoPassTextureSamplingFilter.h"
#include "GpuTestSupport.h"
#include "shaders/ShaderSourceText.h"

namespace
{
    using Bytes = std::vector<uint8_t>;

    const char* const samplerHeader = "varying vec2 textureCoordinate;\nuniform sampler2D inputImageTexture;\n";

    // The body must not declare textureCoordinate or inputImageTexture again, since the header
    // already does. The two-input test needs a second pair and so writes out its own declarations.
    juce::String fragment(const char* body)
    {
        return juce::String(swizzlePrelude) + samplerHeader + body;
    }

    class PassThroughFilter : public GPUImageFilter
    {
    public:
        void initializeOutputTextureIfNeeded() override { initWithFragmentShader(passThroughFragmentShaderSource()); }
    };

    // Each pass adds 10 to the first byte and writes its pass number into the second.
    class CountingPassesFilter : public GPUImageMultiPassTextureSamplingFilter
    {
    public:
        explicit CountingPassesFilter(int count) : passes(count) {}
        void initializeOutputTextureIfNeeded() override
        {
            // One step of a byte channel is 1 / 255, so red rises by exactly 10 in every pass
            // while green is overwritten and keeps only the last pass number. Red therefore tells
            // how many passes ran, and green how they were numbered.
            initWithShaders(defaultVertexShaderSource, fragment(R"(
                uniform int filterPass;
                void main()
                {
                    vec4 c = texture2D(inputImageTexture, textureCoordinate);
                    gl_FragColor = vec4(c.r + 10.0 / 255.0, float(filterPass) / 255.0, c.b, 1.0);
                })"), passes);
        }
        int passes;
    };

    // Runs the bytes through the filter (set up by the caller) from a raw-data input.
    Bytes runThrough(GPUImageOutput& filter, GPUImageInput& head, const Bytes& bytes, int width, int height)
    {
        // The head is where the bytes enter and the filter is where they are read, so a chain
        // could be given as its two ends. The head has to be attached before processData, which
        // sends the uploaded texture to the targets.
        GPUImageRawDataInput input;
        input.uploadBytes(bytes.data(), { (float) width, (float) height });
        input.addTarget(&head);
        input.processData();
        HeldImage result(new SxImageRgbaBytes(width, height));
        filter.readIntoImage(*result);
        input.cleanup();
        return bytesOf(*result);
    }

    GLint boundFramebuffer()
    {
        GLint name = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &name);
        return name;
    }

    using FilterBasesTest = SharedContextTest;
}

TEST_F(FilterBasesTest, MultiPassResultsAlternateBetweenTheTwoFramebuffers)
{
    // One to four passes cover both parities twice, so a result that merely stays in the second
    // framebuffer after pass two would be noticed at three.
    for (int passes = 1; passes <= 4; ++passes)
    {
        CountingPassesFilter filter(passes);
        filter.initializeOutputTextureIfNeeded();
        PassThroughFilter downstream;
        downstream.initializeOutputTextureIfNeeded();
        filter.addTarget(&downstream);
        const Bytes pixel = { 50, 0, 77, 255 };

        for (int run = 0; run < 2; ++run) // the pass numbers start again at every render
        {
            const auto result = runThrough(filter, filter, pixel, 1, 1);
            // Pass one draws into the first framebuffer and pass two into the second, so an even
            // count ends in the second. Three passes end in the first, with red 50 + 30 = 80 and
            // green 2.
            const bool inSecond = passes % 2 == 0;
            EXPECT_EQ(boundFramebuffer(), (GLint) (inSecond ? filter.getSecondFramebuffer() : filter.getFramebuffer()))
                << passes << " passes";
            EXPECT_EQ(result, (Bytes { (uint8_t) (50 + 10 * passes), (uint8_t) (passes - 1), 77, 255 })) << passes << " passes";
            EXPECT_EQ(filter.resultTexture(), inSecond ? filter.getSecondTexture() : filter.getOutputTexture());
            // The target was handed the texture that holds the result.
            HeldImage seen(new SxImageRgbaBytes(1, 1));
            EXPECT_TRUE(downstream.readIntoImage(*seen));
            EXPECT_EQ(bytesOf(*seen), result) << passes << " passes, downstream";
        }
        downstream.cleanup();
        filter.cleanup();
    }
}

TEST_F(FilterBasesTest, MultiPassAppliesTheInputRotationOnce)
{
    // The count must be even: a flip repeated in both passes would cancel itself and leave a in
    // front, giving 30 and 120 instead of 120 and 30.
    CountingPassesFilter filter(2);
    filter.initializeOutputTextureIfNeeded();
    filter.setInputRotation(GPURotation::flipHorizontally, 0);
    const Bytes input = { 10, 0, 0, 255, 100, 0, 0, 255 }; // pixels a b
    const auto result = runThrough(filter, filter, input, 2, 1);
    ASSERT_EQ(result.size(), 8u);
    EXPECT_EQ(result[0], 120); // b, flipped once, after two passes
    EXPECT_EQ(result[4], 30);
    filter.cleanup();
}

TEST_F(FilterBasesTest, TwoInputFilterTakesItsInputsInTheOrderTheyAreAdded)
{
    GPUImageTwoInputFilter filter;
    filter.initWithFragmentShader(juce::String(swizzlePrelude) + R"(
        varying vec2 textureCoordinate;
        varying vec2 textureCoordinate2;
        uniform sampler2D inputImageTexture;
        uniform sampler2D inputImageTexture2;
        void main()
        {
            gl_FragColor = vec4(texture2D(inputImageTexture, textureCoordinate).r,
                                texture2D(inputImageTexture2, textureCoordinate2).r, 0.0, 1.0);
        })");
    const Bytes firstPixel = { 40, 0, 0, 255 }, secondPixel = { 90, 0, 0, 255 };
    GPUImageRawDataInput first, second;
    first.uploadBytes(firstPixel.data(), { 1, 1 });
    second.uploadBytes(secondPixel.data(), { 1, 1 });

    EXPECT_EQ(filter.nextAvailableTextureIndex(), 0);
    first.addTarget(&filter);
    EXPECT_EQ(filter.nextAvailableTextureIndex(), 1);
    second.addTarget(&filter);
    EXPECT_EQ(first.getTargetTextureIndex(0), 0);
    EXPECT_EQ(second.getTargetTextureIndex(0), 1);
    // The texture is handed over when the target is added, before anything has been processed.
    EXPECT_EQ(filter.getSecondInputTexture(), second.getOutputTexture());

    // Processed in the reverse of the order they were added, to show that the channel each input
    // lands in depends on its index and not on which one arrives first.
    second.processData();
    first.processData();
    HeldImage result(new SxImageRgbaBytes(1, 1));
    EXPECT_TRUE(filter.readIntoImage(*result));
    EXPECT_EQ(bytesOf(*result), (Bytes { 40, 90, 0, 255 }));

    // A zero size on input 0 frees it: the next output added feeds input 0 again.
    filter.setInputSize({}, 0);
    EXPECT_EQ(filter.nextAvailableTextureIndex(), 0);
    EXPECT_EQ(filter.rotatedSize({ 4, 3 }, 0), (GPUSize { 4, 3 }));
    // Rotation is kept per input: turning input 1 swaps its 4 × 3 to 3 × 4, while input 0 above
    // kept its size.
    filter.setInputRotation(GPURotation::rotateLeft, 1);
    EXPECT_EQ(filter.rotatedSize({ 4, 3 }, 1), (GPUSize { 3, 4 }));

    first.cleanup();
    second.cleanup();
    filter.cleanup();
}

TEST_F(FilterBasesTest, TwoPassSamplingSetsColumnOffsetsFirstAndRowOffsetsSecond)
{
    // The first program writes its offsets; the second keeps them and adds its own.
    const auto firstFragment = fragment(R"(
        uniform float texelWidthOffset;
        uniform float texelHeightOffset;
        void main() { gl_FragColor = vec4(texelWidthOffset, texelHeightOffset, 0.0, 1.0); })");
    // Red and green carry the first pass's offsets through and blue and alpha take the second's,
    // so one pixel shows all four uniforms.
    const auto secondFragment = fragment(R"(
        uniform float texelWidthOffset;
        uniform float texelHeightOffset;
        void main()
        {
            vec4 c = texture2D(inputImageTexture, textureCoordinate);
            gl_FragColor = vec4(c.r, c.g, texelWidthOffset, texelHeightOffset);
        })");
    struct Case
    {
        int rotation;
        Bytes expected; // 1 / height = 0.5 → 128, 1 / width = 0.25 → 64
    };
    // The input is 4 × 2, so the two reciprocals differ and cannot be confused. A rotation that
    // swaps the axes moves the first pass's 0.5 from the height offset to the width offset, hence
    // 128 in red instead of green. The second pass reads an already turned texture, so its 0.25
    // stays in the width offset.
    const Case cases[] = {
        { GPURotation::none, { 0, 128, 64, 0 } },
        { GPURotation::flipVertically, { 0, 128, 64, 0 } },
        { GPURotation::rotateLeft, { 128, 0, 64, 0 } },
        { GPURotation::rotateRightFlipVertically, { 128, 0, 64, 0 } },
    };
    for (const auto& c : cases)
    {
        GPUImageTwoPassTextureSamplingFilter filter;
        filter.initWithFragmentShaders(firstFragment, secondFragment);
        filter.setInputRotation(c.rotation, 0);
        // The first shader never samples its input, so zeros will do. Its output is the same for
        // every pixel, which is why comparing the first four bytes is enough.
        const auto result = runThrough(filter, filter, Bytes(4 * 2 * 4, 0), 4, 2);
        ASSERT_EQ(result.size(), 32u);
        EXPECT_EQ(Bytes(result.begin(), result.begin() + 4), c.expected) << "rotation " << c.rotation;
        filter.cleanup();
    }
}

TEST_F(FilterBasesTest, SecondUniformsReachTheSecondProgramWhateverItsLocations)
{
    // The second program declares two more uniforms ahead of level, so its location may differ
    // from the one in the first program. A value sent to a location looked up in the wrong program
    // could land in another uniform.
    GPUImageTwoPassFilter filter;
    filter.initWithFragmentShaders(fragment(R"(
        uniform float level;
        void main() { gl_FragColor = vec4(level, 0.0, 0.0, 1.0); })"),
                                   fragment(R"(
        uniform float unrelated;
        uniform float another;
        uniform float level;
        void main()
        {
            vec4 c = texture2D(inputImageTexture, textureCoordinate);
            gl_FragColor = vec4(c.r, level, unrelated + another, 1.0);
        })"));
    filter.setFloat(0.25f, "level");
    filter.setSecondFloat(0.75f, "level");
    filter.setSecondFloat(0.0f, "unrelated");
    // Both extra uniforms feed the blue channel, which keeps the linker from dropping them as
    // inactive and lets their sum of 0.5 be checked as 128.
    filter.setSecondFloat(0.5f, "another");
    const auto result = runThrough(filter, filter, Bytes(4, 0), 1, 1);
    ASSERT_EQ(result.size(), 4u);
    // Red is 0.25 × 255 = 63.75, written by the first program and copied by the second; green is
    // 0.75 × 255 = 191.25 from the second. The same name thus holds a separate value in each
    // program.
    EXPECT_NEAR(result[0], 64, 1);
    EXPECT_NEAR(result[1], 191, 1);
    EXPECT_NEAR(result[2], 128, 1);
    // Targets receive the second pass's texture.
    PassThroughFilter target;
    filter.addTarget(&target);
    GLuint handed = 0;
    struct Probe : GPUImageInput
    {
        GLuint* into;
        void setInputTexture(GLuint texture, int) override { *into = texture; }
    } probe;
    probe.into = &handed;
    filter.addTarget(&probe);
    // No render follows addTarget, so the probe's texture can only have come from the attaching
    // itself.
    EXPECT_EQ(handed, filter.getSecondOutputTexture());
    target.cleanup();
    filter.cleanup();
}

TEST_F(FilterBasesTest, ThreeByThreeConvolutionWeighsTheNeighboursRowByRow)
{
    // One row of three pixels whose first bytes are 30, 60, 90; the edges clamp.
    const Bytes input = { 30, 0, 0, 0, 60, 0, 0, 0, 90, 0, 0, 0 };
    struct Case
    {
        const char* name;
        GPUImage3x3ConvolutionFilter::Kernel kernel;
        uint8_t expected[3];
    };
    // Weights run row by row with the pixel itself fifth, so the sixth picks the right neighbour:
    // 30, 60, 90 becomes 60, 90 and, clamped at the edge, 90 again. With a single row, the row
    // above clamps to the same pixels and returns them unchanged.
    const Case cases[] = {
        { "identity", { 0, 0, 0, 0, 1, 0, 0, 0, 0 }, { 30, 60, 90 } },
        { "right neighbour", { 0, 0, 0, 0, 0, 1, 0, 0, 0 }, { 60, 90, 90 } },
        { "left neighbour", { 0, 0, 0, 1, 0, 0, 0, 0, 0 }, { 30, 30, 60 } },
        { "top row", { 0, 1, 0, 0, 0, 0, 0, 0, 0 }, { 30, 60, 90 } },
    };
    GPUImage3x3ConvolutionFilter filter;
    filter.initializeOutputTextureIfNeeded();
    EXPECT_EQ(runThrough(filter, filter, input, 3, 1), input); // the identity after set-up
    for (const auto& c : cases)
    {
        // The kernel is replaced on a filter that has already rendered, so each case also shows
        // that the new weights reach the program without another set-up.
        filter.setConvolutionKernel(c.kernel);
        const auto result = runThrough(filter, filter, input, 3, 1);
        ASSERT_EQ(result.size(), 12u);
        for (int x = 0; x < 3; ++x)
            EXPECT_NEAR(result[(size_t) x * 4], c.expected[x], 1) << c.name << ", pixel " << x;
    }
    filter.cleanup();
}
