/*
 * Exercises GPUImageFilter on a real GL context, from shader set-up and uniforms through sizing,
 * rotation and target chains to reading back and sharing programs. A test initialises a filter,
 * feeds it texture, size and frame in that order through render, and fetches the bytes with
 * readBack, which also ends the read. Recording targets and a logger capture what a filter passes
 * on and reports. Filters are cleaned up in the test body, while the context that TearDown
 * detaches is still current. The last test needs a process of its own, in which no driver can be
 * found.
 */
#include "GPUImageFilter.h"
#include "GPUImageOpenGLESContext.h"
#include "GpuTestSupport.h"
#include "ProgramCache.h"
#include "SxImageRgbaBytes.h"
#include "shaders/ShaderSourceText.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
    using Bytes = std::vector<uint8_t>;

    // Every byte different, so any misplaced byte shows.
    Bytes distinctBytes(int width, int height)
    {
        Bytes bytes((size_t) (width * height * 4));
        // The step 9 is odd, so the values repeat only after 256 bytes, which is 64 pixels. Larger
        // images would contain equal bytes.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = (uint8_t) (17 + i * 9);
        return bytes;
    }

    juce::String fragmentWithMain(const char* mainBody)
    {
        // The text is appended after the shared declarations, so it may begin with uniforms of its
        // own before main.
        return juce::String(swizzlePrelude) + "varying vec2 textureCoordinate;\nuniform sampler2D inputImageTexture;\n" + mainBody;
    }

    // A filter set up with one fragment source, counting how often it is set up for a size.
    class ShaderFilter : public GPUImageFilter
    {
    public:
        explicit ShaderFilter(juce::String fragment = passThroughFragmentShaderSource()) : fragmentSource(std::move(fragment)) {}

        // Left to the test to call, after construction, so that programName and the cache switches
        // can be set before the program is chosen.
        void initializeOutputTextureIfNeeded() override { initWithFragmentShader(fragmentSource); }
        void setupFilterForSize(GPUSize size) override
        {
            // The filter calls this when it takes on a new size, so the count tells a rebuild from
            // a size that was merely repeated.
            ++setupCount;
            lastSetupSize = size;
        }

        int setupCount = 0;
        GPUSize lastSetupSize;

    private:
        juce::String fragmentSource;
    };

    // Two classes of their own, so their program names are theirs alone in the shared cache.
    class CachedFilter : public ShaderFilter
    {
    public:
        using ShaderFilter::ShaderFilter;
    };
    // Programs are cached under the class name by default. The source check replaces what is
    // stored under a name, so sharing one class with the unchecked tests would let them disturb
    // each other through the process-wide cache.
    class CheckedCachedFilter : public ShaderFilter
    {
    public:
        using ShaderFilter::ShaderFilter;
    };

    // Records what an output tells it.
    struct RecordingInput : GPUImageInput
    {
        void setInputTexture(GLuint texture, int index) override { lastTexture = texture, lastTextureIndex = index; }
        void setInputSize(GPUSize size, int) override { lastSize = size; }
        // The answer an output gets when it is connected without being told which texture slot to
        // use.
        int nextAvailableTextureIndex() override { return nextIndex; }
        void newFrameReady() override { ++frames; }

        // The starting values differ from the 0 and the zero size that a disconnect sends, so an
        // input that was never touched can be told from one that was reset.
        GLuint lastTexture = 99;
        int lastTextureIndex = -1;
        GPUSize lastSize { -1.0f, -1.0f };
        int nextIndex = 0;
        int frames = 0;
    };

    // An image released through its reference count at the end of the test.
    struct TestImage
    {
        TestImage(int width, int height, uint8_t fill) : image(new SxImageRgbaBytes(width, height))
        {
            std::memset(image->data, fill, bytes());
        }
        ~TestImage() { image->release(); }
        size_t bytes() const { return (size_t) image->width * (size_t) image->height * 4; }
        Bytes contents() const { return Bytes(image->data, image->data + bytes()); }

        // Holds the one reference that the destructor gives back, so a TestImage must not be
        // copied.
        SxImageRgbaBytes* image;
    };

    class GPUImageFilterTest : public ::testing::Test
    {
    protected:
        // A fatal failure here skips the test body, so no test goes on without a context.
        void SetUp() override { ASSERT_TRUE(GPUImageOpenGLESContext::acquire()) << "no EGL/GLES2 implementation"; }
        void TearDown() override { GPUImageOpenGLESContext::detachFromThread(); }

        // Renders the texture through the filter at the given size.
        static void render(GPUImageFilter& filter, const TestTexture& texture, GPUSize size)
        {
            // The order matters: the size makes the filter prepare its framebuffer, and
            // newFrameReady then draws the texture into it.
            filter.setInputTexture(texture.name, 0);
            filter.setInputSize(size, 0);
            filter.newFrameReady();
        }

        static Bytes readBack(GPUImageFilter& filter, int& stride)
        {
            const auto size = filter.outputFrameSize();
            const uint8_t* pixels = filter.readPixels(stride);
            Bytes result;
            // The bytes are copied out here because the pointer is good only until freeReadPixels.
            // With no output the result stays empty, which the callers see as a wrong size.
            if (pixels != nullptr)
                result.assign(pixels, pixels + (size_t) stride * (size_t) size.height);
            // Called after a null result as well. A read left open would stop the filter from
            // drawing the next frame.
            filter.freeReadPixels();
            return result;
        }

        static Bytes readBack(GPUImageFilter& filter)
        {
            int stride = 0;
            return readBack(filter, stride);
        }

        // As a member it exists before SetUp runs, so messages from acquiring the context are
        // recorded too.
        RecordingLogger logger;
    };
}

TEST_F(GPUImageFilterTest, PassThroughReturnsTheImageBytesUnchanged)
{
    const auto input = distinctBytes(3, 2);
    TestTexture texture(input, 3, 2);
    ShaderFilter filter;
    filter.initializeOutputTextureIfNeeded();
    render(filter, texture, { 3, 2 });

    int stride = 0;
    const auto output = readBack(filter, stride);
    // Three pixels of 4 bytes give 12 bytes per row, and two rows give the 24 bytes checked next.
    EXPECT_EQ(stride, 12);
    EXPECT_EQ(output.size(), 24u);
    EXPECT_EQ(output, input);

    TestImage image(3, 2, 0);
    EXPECT_TRUE(filter.readIntoImage(*image.image));
    EXPECT_EQ(image.contents(), input);
    EXPECT_TRUE(logger.messages().isEmpty());
    filter.cleanup();
}

TEST_F(GPUImageFilterTest, ReadIntoImageOfAnotherSizeLeavesTheImageUnchanged)
{
    TestTexture texture(distinctBytes(3, 2), 3, 2);
    ShaderFilter filter;
    filter.initializeOutputTextureIfNeeded();
    render(filter, texture, { 3, 2 });

    // The size 3 × 3 agrees in width and differs only in height, so comparing widths alone would
    // not be enough.
    const std::pair<int, int> otherSizes[] = { { 2, 2 }, { 3, 3 }, { 1, 1 } };
    for (const auto& [width, height] : otherSizes)
    {
        TestImage image(width, height, 0x5a);
        const auto before = image.contents();
        EXPECT_FALSE(filter.readIntoImage(*image.image)) << width << " x " << height;
        EXPECT_EQ(image.contents(), before);
    }
    filter.cleanup();
}

TEST_F(GPUImageFilterTest, TheSwizzlePreludeGivesShadersTheTrueChannels)
{
    // One pixel A = 10, R = 200, G = 30, B = 40 in memory; the shader keeps only true red.
    const Bytes pixel = { 10, 200, 30, 40 };
    TestTexture texture(pixel, 1, 1);
    ShaderFilter filter(fragmentWithMain(R"(
        void main()
        {
            vec4 c = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
            gl_FragColor = swizzleOut(vec4(c.r, 0.0, 0.0, 1.0));
        })"));
    filter.initializeOutputTextureIfNeeded();
    render(filter, texture, { 1, 1 });

    // Alpha 1.0 comes back as 255 in the first byte and red keeps its 200. Without the swizzles
    // the shader's r would hold the first byte in memory, the 10.
    EXPECT_EQ(readBack(filter), (Bytes { 255, 200, 0, 0 }));
    filter.cleanup();
}

TEST_F(GPUImageFilterTest, EachRotationModeReadsTheInputThroughItsCoordinateTable)
{
    // A 2 × 2 image of pixels a b / c d (first row first), each one byte value repeated.
    const uint8_t a = 10, b = 20, c = 30, d = 40;
    // All four bytes of a pixel are equal, so channel order plays no part and one byte identifies
    // the pixel.
    Bytes input;
    for (const uint8_t v : { a, b, c, d })
        input.insert(input.end(), 4, v);
    TestTexture texture(input, 2, 2);

    struct Case
    {
        int mode;
        uint8_t expected[4];
    };
    // Expected pixels are listed first row first. For rotateLeft the rows a b / c d become b d / a
    // c, a quarter turn anticlockwise; for rotateRightFlipVertically they become a c / b d, the
    // image mirrored along its diagonal.
    const Case cases[] = {
        { GPURotation::none, { a, b, c, d } },
        { GPURotation::rotateLeft, { b, d, a, c } },
        { GPURotation::rotateRight, { c, a, d, b } },
        { GPURotation::flipVertically, { c, d, a, b } },
        { GPURotation::flipHorizontally, { b, a, d, c } },
        { GPURotation::rotateRightFlipVertically, { a, c, b, d } },
        { 9, { a, c, b, d } }, // unknown modes read like the last one
    };
    ShaderFilter filter;
    filter.initializeOutputTextureIfNeeded();
    for (const auto& testCase : cases)
    {
        // The same filter is used for all modes, so a mode must also replace the one before it.
        // The image is square, so quarter turns need no exchange of width and height here.
        filter.setInputRotation(testCase.mode, 0);
        render(filter, texture, { 2, 2 });
        const auto output = readBack(filter);
        ASSERT_EQ(output.size(), 16u);
        for (int pixel = 0; pixel < 4; ++pixel)
            EXPECT_EQ(output[(size_t) pixel * 4], testCase.expected[pixel]) << "mode " << testCase.mode << ", pixel " << pixel;
    }
    filter.cleanup();
}

TEST_F(GPUImageFilterTest, UniformsOfEachKindReachTheShaderAndTheLastValueOfANameWins)
{
    TestTexture texture(Bytes(4, 0), 1, 1);
    ShaderFilter filter(fragmentWithMain(R"(
        uniform float level;
        uniform int count;
        uniform vec2 offset;
        void main() { gl_FragColor = vec4(level, offset.x, offset.y, float(count) / 4.0); }
        )"));
    filter.initializeOutputTextureIfNeeded();
    filter.setFloat(0.2f, "level");
    filter.setFloatVector({ 0.25f, 0.5f }, "offset");
    filter.setInteger(3, "count");
    // Replaces the 0.2 set above before anything is drawn; the old value would come out as 51
    // instead of 204.
    filter.setFloat(0.8f, "level");
    render(filter, texture, { 1, 1 });

    const auto output = readBack(filter);
    ASSERT_EQ(output.size(), 4u);
    // A channel is its value times 255: 0.8 gives 204, 0.25 gives 63.75, 0.5 gives 127.5 and 3 / 4
    // gives 191.25. The tolerance of 1 covers either way of rounding.
    EXPECT_NEAR(output[0], 204, 1);
    EXPECT_NEAR(output[1], 64, 1);
    EXPECT_NEAR(output[2], 128, 1);
    EXPECT_NEAR(output[3], 191, 1);
    filter.cleanup();
}

TEST_F(GPUImageFilterTest, ANewInputSizeRebuildsTheFramebufferOnceAndTheSameSizeLeavesIt)
{
    TestTexture texture(distinctBytes(4, 4), 4, 4);
    ShaderFilter filter;
    filter.initializeOutputTextureIfNeeded();
    // The texture is 4 × 4, but the output follows the size the filter is told, here 3 × 2.
    render(filter, texture, { 3, 2 });
    EXPECT_EQ(filter.setupCount, 1);
    const GLuint firstFramebuffer = filter.getFramebuffer();

    // The same size again must not replace the framebuffer, which would throw away the picture
    // already drawn in it.
    filter.setInputSize({ 3, 2 }, 0);
    EXPECT_EQ(filter.setupCount, 1);
    EXPECT_EQ(filter.getFramebuffer(), firstFramebuffer);

    render(filter, texture, { 4, 4 });
    EXPECT_EQ(filter.setupCount, 2);
    EXPECT_EQ(filter.lastSetupSize, (GPUSize { 4, 4 }));
    int stride = 0;
    EXPECT_EQ(readBack(filter, stride), distinctBytes(4, 4));
    EXPECT_EQ(stride, 16);
    filter.cleanup();
}

TEST_F(GPUImageFilterTest, WhileAReadBackIsOutstandingTheFilterNeitherDrawsNorResizes)
{
    const auto first = distinctBytes(2, 2);
    TestTexture firstTexture(first, 2, 2);
    TestTexture secondTexture(Bytes(16, 7), 2, 2);
    ShaderFilter filter;
    filter.initializeOutputTextureIfNeeded();
    render(filter, firstTexture, { 2, 2 });

    int stride = 0;
    // Leaves the read open on purpose. Until freeReadPixels the returned bytes have to stay as
    // they are, so the new texture and the new size given next must both be ignored.
    ASSERT_NE(filter.readPixels(stride), nullptr);
    render(filter, secondTexture, { 4, 4 });
    EXPECT_EQ(filter.outputFrameSize(), (GPUSize { 2, 2 }));
    filter.freeReadPixels();
    // The ignored frame is dropped and not made up for later: the first picture is still there
    // after the release.
    EXPECT_EQ(readBack(filter), first);

    render(filter, secondTexture, { 2, 2 });
    EXPECT_EQ(readBack(filter), Bytes(16, 7));
    filter.cleanup();
}

TEST_F(GPUImageFilterTest, WithoutAnInputSizeThereIsNothingToReadBack)
{
    TestTexture texture(distinctBytes(2, 2), 2, 2);
    ShaderFilter filter;
    filter.initializeOutputTextureIfNeeded();
    filter.setInputTexture(texture.name, 0);
    // A frame without a size has no framebuffer to go to, so it must pass without drawing and
    // without failing.
    filter.newFrameReady();

    int stride = -1;
    EXPECT_EQ(filter.readPixels(stride), nullptr);
    EXPECT_EQ(stride, 0);
    EXPECT_FALSE(filter.hasValidOutput());
    filter.cleanup();
}

TEST_F(GPUImageFilterTest, AChainRendersThroughEveryFilterAndSkipsTheTargetToIgnore)
{
    const auto input = distinctBytes(3, 2);
    TestTexture texture(input, 3, 2);
    ShaderFilter first, second;
    first.initializeOutputTextureIfNeeded();
    second.initializeOutputTextureIfNeeded();
    RecordingInput end;
    first.addTarget(&second);
    second.addTarget(&end, 0);
    // Only the first filter is driven. The second gets texture, size and frame from it, and passes
    // size and frame on to the recorder in turn.
    render(first, texture, { 3, 2 });

    EXPECT_EQ(readBack(second), input);
    EXPECT_EQ(end.frames, 1);
    EXPECT_EQ(end.lastSize, (GPUSize { 3, 2 }));

    ShaderFilter quiet;
    // Set before the filter is connected, so that neither connecting nor rendering reaches it. Its
    // setupCount of 0 shows that even the size is held back.
    quiet.shouldIgnoreUpdatesToThisTarget = true;
    first.addTarget(&quiet);
    render(first, texture, { 3, 2 });
    EXPECT_EQ(quiet.setupCount, 0);
    EXPECT_EQ(end.frames, 2);

    for (auto* filter : { &first, &second, &quiet })
        filter->cleanup();
}

TEST_F(GPUImageFilterTest, TargetsAreListedOnceAndRemovingOneLeavesItToItsOwner)
{
    ShaderFilter source;
    source.initializeOutputTextureIfNeeded();
    RecordingInput target, other;
    // Since addTarget is called without an index, the output asks the target for its next free
    // slot and has to use this 1.
    target.nextIndex = 1;

    source.addTarget(&target);
    // A target already listed keeps its entry and its slot; the 5 is not taken over.
    source.addTarget(&target, 5);
    ASSERT_EQ(source.getTargetCount(), 1);
    EXPECT_EQ(source.getTargetTextureIndex(0), 1);
    EXPECT_EQ(target.lastTexture, source.getOutputTexture());
    EXPECT_EQ(target.lastTextureIndex, 1);

    source.removeTarget(&other);
    EXPECT_EQ(source.getTargetCount(), 1);
    // Still the starting value: removing an input that was never connected must not reset it.
    EXPECT_EQ(other.lastTexture, 99u);

    source.removeTarget(&target);
    EXPECT_EQ(source.getTargetCount(), 0);
    // On removal the target is told texture 0 and a zero size for the slot it had, so it does not
    // go on reading a texture that belongs to the source. The target itself lives on the stack
    // here and must not be deleted.
    EXPECT_EQ(target.lastTexture, 0u);
    EXPECT_EQ(target.lastTextureIndex, 1);
    EXPECT_TRUE(target.lastSize.isZero());
    source.cleanup();
}

TEST_F(GPUImageFilterTest, FiltersOfOneClassShareOneCachedProgramForTheSameSource)
{
    CachedFilter first, second;
    // Has to come before initialisation, which decides whether to look in the cache or build a
    // program.
    first.useProgramCache = second.useProgramCache = true;
    first.initializeOutputTextureIfNeeded();
    second.initializeOutputTextureIfNeeded();

    // No name was set, so the filter took that of its class.
    EXPECT_EQ(first.programName, "CachedFilter");
    ASSERT_NE(first.getProgram(), nullptr);
    EXPECT_EQ(first.getProgram(), second.getProgram());

    // Clean-up leaves the program in the cache for the next filter.
    const auto program = first.getProgram();
    first.cleanup();
    second.cleanup();
    // The lookup takes the name together with both shader texts, so this finds the program only if
    // all three agree.
    EXPECT_EQ(ProgramCache::shared().find("CachedFilter", defaultVertexShaderSource, passThroughFragmentShaderSource()), program);
    CachedFilter third;
    third.useProgramCache = true;
    third.initializeOutputTextureIfNeeded();
    EXPECT_EQ(third.getProgram(), program);
    third.cleanup();
}

TEST_F(GPUImageFilterTest, AFilterWithOtherSourceNeverGetsAProgramBuiltFromDifferentText)
{
    const auto white = fragmentWithMain("void main() { gl_FragColor = vec4(1.0); }");
    CachedFilter passThrough;
    CachedFilter whiteFilter(white);
    for (auto* filter : { &passThrough, &whiteFilter })
    {
        filter->useProgramCache = true;
        filter->initializeOutputTextureIfNeeded();
    }
    EXPECT_NE(passThrough.getProgram(), whiteFilter.getProgram());

    TestTexture texture(Bytes(4, 0), 1, 1);
    // The input is all zeros, so a pass-through program handed out by mistake would give 0 where
    // white gives 255.
    render(whiteFilter, texture, { 1, 1 });
    EXPECT_EQ(readBack(whiteFilter), Bytes(4, 255));
    // Without the source check both programs stay kept under the one name.
    EXPECT_NE(ProgramCache::shared().find("CachedFilter", defaultVertexShaderSource, passThroughFragmentShaderSource()), nullptr);
    EXPECT_NE(ProgramCache::shared().find("CachedFilter", defaultVertexShaderSource, white), nullptr);
    passThrough.cleanup();
    whiteFilter.cleanup();
}

TEST_F(GPUImageFilterTest, WithTheSourceCheckAChangedSourceReplacesTheCachedProgram)
{
    const auto white = fragmentWithMain("void main() { gl_FragColor = vec4(1.0); }");
    CheckedCachedFilter original, changed(white), again(white);
    for (auto* filter : { &original, &changed, &again })
    {
        // The filters are set up in list order: the second has other text and replaces the first
        // one's program under the shared name, then the third finds that replacement and shares
        // it.
        filter->useProgramCache = filter->checkCachedSource = true;
        filter->initializeOutputTextureIfNeeded();
    }
    EXPECT_NE(original.getProgram(), changed.getProgram());
    EXPECT_EQ(changed.getProgram(), again.getProgram());
    auto& cache = ProgramCache::shared();
    EXPECT_EQ(cache.find("CheckedCachedFilter", defaultVertexShaderSource, passThroughFragmentShaderSource()), nullptr);
    EXPECT_EQ(cache.find("CheckedCachedFilter", defaultVertexShaderSource, white), changed.getProgram());

    // The replaced program stays valid for the filter that still uses it.
    const auto input = distinctBytes(2, 1);
    TestTexture texture(input, 2, 1);
    render(original, texture, { 2, 1 });
    EXPECT_EQ(readBack(original), input);
    for (auto* filter : { &original, &changed, &again })
        filter->cleanup();
}

TEST_F(GPUImageFilterTest, WithoutTheCacheEachFilterBuildsItsOwnProgramAndFreesItInCleanup)
{
    ShaderFilter first, second;
    // A name alone does not put a program in the cache; useProgramCache is left off here.
    first.programName = second.programName = "UncachedPassThrough";
    first.initializeOutputTextureIfNeeded();
    second.initializeOutputTextureIfNeeded();
    EXPECT_NE(first.getProgram(), second.getProgram());
    EXPECT_EQ(ProgramCache::shared().find("UncachedPassThrough", defaultVertexShaderSource, passThroughFragmentShaderSource()), nullptr);

    // A weak pointer does not keep the program alive. That it has expired after cleanup shows that
    // the filter held the last reference.
    std::weak_ptr<GLProgram> program = first.getProgram();
    first.cleanup();
    EXPECT_TRUE(program.expired());
    second.cleanup();
}

TEST_F(GPUImageFilterTest, AShaderThatFailsLogsOnceAndLeavesTheOutputUnchangedDownTheChain)
{
    const auto broken = fragmentWithMain("void main() { gl_FragColor = undefinedThing; }");
    CachedFilter failing(broken), failingToo(broken);
    ShaderFilter next;
    const auto cacheKey = "BrokenShader" + juce::Uuid().toString(); // built afresh on every run of the test
    for (auto* filter : { &failing, &failingToo })
    {
        filter->programName = cacheKey;
        filter->useProgramCache = true;
        filter->initializeOutputTextureIfNeeded();
    }
    next.initializeOutputTextureIfNeeded();

    const auto messages = logger.messages();
    // Two filters tried the same broken text, yet there is one message: the failure is remembered
    // under the name, and the second filter does not report it again.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("fragment shader")) << messages[0];
    EXPECT_TRUE(messages[0].contains("undefinedThing")) << messages[0];

    TestTexture texture(distinctBytes(3, 2), 3, 2);
    failing.addTarget(&next);
    render(failing, texture, { 3, 2 });
    // The filter after the failing one has a working shader but received no picture, so it too
    // must report no output and leave the image's bytes alone.
    for (auto* filter : { static_cast<GPUImageFilter*>(&failing), static_cast<GPUImageFilter*>(&next) })
    {
        TestImage image(3, 2, 0x33);
        EXPECT_FALSE(filter->readIntoImage(*image.image));
        EXPECT_EQ(image.contents(), Bytes(24, 0x33));
        int stride = -1;
        EXPECT_EQ(filter->readPixels(stride), nullptr);
        filter->freeReadPixels();
    }
    // Rendering and reading with the failed program add no further messages, so a filter that runs
    // every frame does not flood the log.
    EXPECT_EQ(logger.messages().size(), 1);
    for (auto* filter : { static_cast<GPUImageFilter*>(&failing), static_cast<GPUImageFilter*>(&failingToo), static_cast<GPUImageFilter*>(&next) })
        filter->cleanup();
}

// In a fresh process in which EGL finds no driver: filters run their steps but read nothing back.
TEST(GPUImageFilterWithoutDriver, LeavesItsImageUnchanged)
{
    // In this style the child process starts the test program anew instead of continuing from a
    // fork, so it has not inherited an EGL already loaded by earlier tests and the variable set
    // inside still takes effect.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child answers through its exit code: 0 only if the image kept its 0x44 bytes, readPixels
    // gave null with a stride of 0, and exactly one line was logged. The count also goes to
    // stderr, where the last argument looks for it. The changed environment ends with the child.
    EXPECT_EXIT(
        {
            setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/no_vendor.json", 1);
            RecordingLogger logger;
            ShaderFilter filter;
            filter.initializeOutputTextureIfNeeded();
            filter.setInputSize({ 3, 2 }, 0);
            filter.newFrameReady();
            TestImage image(3, 2, 0x44);
            int stride = -1;
            const bool untouched = ! filter.readIntoImage(*image.image) && image.contents() == Bytes(24, 0x44)
                                   && filter.readPixels(stride) == nullptr && stride == 0;
            filter.freeReadPixels();
            filter.cleanup();
            fprintf(stderr, "log lines: %d\n", logger.messages().size());
            std::exit(untouched && logger.messages().size() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "log lines: 1");
}
