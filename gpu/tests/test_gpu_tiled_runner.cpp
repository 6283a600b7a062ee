/*
 * Runs filter chains over images on the shared GL context and compares the bytes that come back
 * with the original or with a run in a single tile. runFilterChainInTiles works on the image it is
 * given, so each run gets a clone and the original stays as the reference. The helper filters
 * watch or disturb that run: one notes frame sizes, which shows how the image was cut, and one
 * drops a chosen frame. Filters are initialised before a run and cleaned up after it, by the test
 * itself or by the chain's constructor and destructor.
 */
#include "GPUImage3x3ConvolutionFilter.h"
#include "GPUImageFilter.h"
#include "GPUTiledPassRunner.h"
#include "GpuTestSupport.h"
#include "shaders/ShaderSourceText.h"
#include <juce_events/juce_events.h>
#include <thread>

namespace
{
    class PassThroughFilter : public GPUImageFilter
    {
    public:
        void initializeOutputTextureIfNeeded() override { initWithFragmentShader(passThroughFragmentShaderSource()); }
    };

    // A 3 × 3 box average that notes the size of every frame it renders.
    class AveragingFilter : public GPUImage3x3ConvolutionFilter
    {
    public:
        // The nine weights of 1/9 add up to 1, so flat areas keep their value and only detail
        // changes.
        void initializeOutputTextureIfNeeded() override
        {
            GPUImage3x3ConvolutionFilter::initializeOutputTextureIfNeeded();
            Kernel average;
            average.fill(1.0f / 9.0f);
            setConvolutionKernel(average);
        }
        void newFrameReady() override
        {
            // One entry per frame and so one per tile; the tests read the number and order of
            // tiles from the first filter's list.
            frameSizes.push_back(inputTextureSize);
            GPUImage3x3ConvolutionFilter::newFrameReady();
        }
        std::vector<GPUSize> frameSizes;
    };

    // Three averaging filters in a chain, run over the image with the given overlap and limit.
    struct AveragingChain
    {
        // Each 3 × 3 pass reads one pixel beyond its own, so three in a row reach 3 pixels: an
        // overlap of 3 is the least that hides the tile seams. The links are addresses of elements
        // of this object's own array, so a chain has to stay where it was built.
        AveragingChain()
        {
            for (auto& f : filters)
                f.initializeOutputTextureIfNeeded();
            filters[0].addTarget(&filters[1]);
            filters[1].addTarget(&filters[2]);
        }
        ~AveragingChain()
        {
            for (auto& f : filters)
                f.cleanup();
        }
        bool run(SxImageRgbaBytes& image, float overlap, int tileLimit)
        {
            return runFilterChainInTiles(image, filters[0], filters[2], overlap, tileLimit);
        }
        AveragingFilter filters[3];
    };

    // A pass-through that gives no output for one of its frames, as a tile whose pass fails.
    class FailingOnFrameFilter : public PassThroughFilter
    {
    public:
        explicit FailingOnFrameFilter(int failing) : failingFrame(failing) {}
        void renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override
        {
            // Frames count from 0 and the counter advances on a failing frame too, so exactly one
            // frame is dropped and the later ones render normally.
            if (frame++ == failingFrame)
            {
                outputIsValid = false;
                return;
            }
            PassThroughFilter::renderToTexture(vertices, textureCoordinates, sourceTexture);
        }

    private:
        int failingFrame;
        int frame = 0;
    };

    // Every pixel's value depends on its neighbours, so a tile without enough overlap shows.
    HeldImage noiseImage(int width, int height)
    {
        return makeTestImage(width, height, [](int x, int y, uint8_t* p) {
            // Unsigned products wrap by definition, so the pattern is the same on each run. The
            // three shifts take separate groups of bits of h, which keeps the bytes of a pixel
            // from simply repeating each other.
            const auto h = ((uint32_t) x * 73856093u) ^ ((uint32_t) y * 19349663u);
            p[0] = 255;
            p[1] = (uint8_t) (h >> 3);
            p[2] = (uint8_t) (h >> 11);
            p[3] = (uint8_t) (h >> 19);
        });
    }

    using TiledRunnerTest = SharedContextTest;
}

TEST_F(TiledRunnerTest, APassThroughRunInTilesGivesBackTheSameBytes)
{
    const auto original = makePatternImage(4100, 2100);
    // At an edge of 2000 the image makes 3 × 2 tiles, the last column and row being only 100
    // pixels wide and high. Without overlap the tiles meet edge to edge; with 9 the margins have
    // to be cut off again.
    for (const float overlap : { 0.0f, 9.0f })
    {
        HeldImage image(original->clone());
        PassThroughFilter filter;
        filter.initializeOutputTextureIfNeeded();
        // The same filter is both first and last, which makes a chain of one pass.
        EXPECT_TRUE(runFilterChainInTiles(*image, filter, filter, overlap, 2000));
        EXPECT_TRUE(bytesOf(*image) == bytesOf(*original)) << "overlap " << overlap;
        filter.cleanup();
    }
}

TEST_F(TiledRunnerTest, AnAveragingChainInSmallTilesEqualsTheSingleTileResult)
{
    const auto original = makePatternImage(1200, 700);
    HeldImage whole(original->clone());
    AveragingChain single;
    ASSERT_TRUE(single.run(*whole, 3.0f, 2000));
    ASSERT_EQ(single.filters[0].frameSizes.size(), 1u);
    // Shows that the chain really alters the image; otherwise the comparison of tiled and whole
    // below would hold even if nothing were rendered.
    EXPECT_NE(bytesOf(*whole), bytesOf(*original));

    HeldImage tiled(original->clone());
    AveragingChain inTiles;
    ASSERT_TRUE(inTiles.run(*tiled, 3.0f, 500));
    // 3 × 2 tiles of 500, each widened by 3 pixels inside the image.
    const auto& sizes = inTiles.filters[0].frameSizes;
    ASSERT_EQ(sizes.size(), 6u);
    // Only sides facing another tile are widened: the corner tile is 500 + 3 each way. Entry 2 is
    // column 1, row 0, with neighbours left and right: 3 + 500 + 3 = 506. The last tile has 200
    // pixels left over each way, plus 3.
    EXPECT_EQ(sizes.front(), (GPUSize { 503, 503 }));
    EXPECT_EQ(sizes[2], (GPUSize { 506, 503 }));
    EXPECT_EQ(sizes.back(), (GPUSize { 203, 203 }));
    EXPECT_EQ(largestDifference(bytesOf(*tiled), bytesOf(*whole)), 0);
}

TEST_F(TiledRunnerTest, UnderALoweredTextureLimitNoTextureExceedsItAndTilesEqualTheWholeImage)
{
    const auto original = noiseImage(1200, 700);
    HeldImage whole(original->clone());
    AveragingChain single;
    // The reference has to be made before the limit is lowered, since 1200 pixels would not fit a
    // 512 texture in one tile.
    ASSERT_TRUE(single.run(*whole, 100.0f, 2000));
    ASSERT_EQ(single.filters[0].frameSizes.size(), 1u);

    const ScopedReportedTextureLimit lowered(512);
    HeldImage tiled(original->clone());
    AveragingChain inTiles;
    std::vector<GPUTile> started;
    // The callback gets each tile of the run, in the same order as the frames noted by the first
    // filter.
    ASSERT_TRUE(runFilterChainInTiles(*tiled, inTiles.filters[0], inTiles.filters[2], 100.0f, 2000,
                                      [&](const GPUTile& tile) { started.push_back(tile); }));
    // Tiles of 512 − 2 × 100: four columns and three rows.
    const auto& sizes = inTiles.filters[0].frameSizes;
    ASSERT_EQ(sizes.size(), 12u);
    for (const auto& size : sizes)
        EXPECT_TRUE(size.width <= 512 && size.height <= 512) << size.width << " x " << size.height;
    EXPECT_EQ(sizes.front(), (GPUSize { 412, 412 }));
    EXPECT_EQ(sizes[3], (GPUSize { 512, 412 })); // tiles go down each column first
    EXPECT_EQ(largestDifference(bytesOf(*tiled), bytesOf(*whole)), 0);

    // Each tile is told where its textures lie in the whole image.
    ASSERT_EQ(started.size(), 12u);
    // Column 1 begins at 312 and reaches back by the overlap, 312 − 100 = 212. Entry 4 is column
    // 1, row 1, whose inner part runs from 312 to 623, both edges included.
    EXPECT_EQ(started[0].outer.left, 0.0f);
    EXPECT_EQ(started[3].outer.left, 212.0f);
    EXPECT_EQ(started[3].outer.top, 0.0f);
    EXPECT_EQ(started[4].outer.top, 212.0f);
    EXPECT_EQ(started[4].inner, SxRectF(312, 312, 623, 623));
}

TEST_F(TiledRunnerTest, ATileThatGivesNothingFailsTheRunAndLeavesTheImage)
{
    const auto original = makePatternImage(1200, 700);
    // The first, a middle and the last of the 3 × 2 tiles. With 5, five tiles have already
    // rendered when the failure comes, and still none of their pixels may show in the image.
    for (const int failingTile : { 0, 3, 5 })
    {
        HeldImage image(original->clone());
        FailingOnFrameFilter filter(failingTile);
        filter.initializeOutputTextureIfNeeded();
        EXPECT_FALSE(runFilterChainInTiles(*image, filter, filter, 3.0f, 500)) << "tile " << failingTile;
        EXPECT_EQ(bytesOf(*image), bytesOf(*original)) << "tile " << failingTile;
        filter.cleanup();
    }
    HeldImage whole(original->clone());
    FailingOnFrameFilter filter(0);
    filter.initializeOutputTextureIfNeeded();
    EXPECT_FALSE(runFilterChainInTiles(*whole, filter, filter, 3.0f, 2000)) << "one tile";
    EXPECT_EQ(bytesOf(*whole), bytesOf(*original));
    filter.cleanup();
}

TEST_F(TiledRunnerTest, AnOverlapThatLeavesNoRoomForATileIsRefused)
{
    const ScopedReportedTextureLimit lowered(512);
    const auto original = makePatternImage(1200, 700);
    HeldImage image(original->clone());
    AveragingChain chain;
    // 512 − 2 × 256 leaves a tile edge of 0. The run has to stop before any rendering, hence the
    // check for an empty list of frames.
    EXPECT_FALSE(chain.run(*image, 256.0f, 2000));
    EXPECT_TRUE(chain.filters[0].frameSizes.empty());
    EXPECT_EQ(bytesOf(*image), bytesOf(*original));
}

TEST_F(TiledRunnerTest, ATileLimitOfZeroOrLessIsRefusedAndLeavesTheImage)
{
    const auto original = makePatternImage(30, 20);
    // The image is small enough for one texture, so it is the limit alone that causes the refusal.
    for (const int limit : { 0, -1 })
    {
        HeldImage image(original->clone());
        AveragingChain chain;
        EXPECT_FALSE(chain.run(*image, 1.0f, limit)) << limit;
        EXPECT_TRUE(chain.filters[0].frameSizes.empty());
        EXPECT_EQ(bytesOf(*image), bytesOf(*original));
    }
}

TEST_F(TiledRunnerTest, ThePassThroughImageRunsUntiledAndGivesBackTheSameBytes)
{
    const auto original = makePatternImage(4100, 2100);
    HeldImage image(original->clone());
    EXPECT_TRUE(gpuPassThroughImage(*image));
    EXPECT_TRUE(bytesOf(*image) == bytesOf(*original));
}

TEST_F(TiledRunnerTest, ThePassThroughImageRunsOnAWorkerWhileTheMessageThreadWaitsForIt)
{
    // This thread is the message thread and blocks in join: a worker that wanted the message
    // manager's lock would never get it.
    juce::MessageManager::getInstance();
    // A GL context can be current on only one thread at a time, so this thread gives it up before
    // the worker needs it.
    GPUImageOpenGLESContext::detachFromThread();
    const auto original = makePatternImage(16, 8);
    HeldImage image(original->clone());
    bool passed = false;
    std::thread worker([&] { passed = gpuPassThroughImage(*image); });
    // The join also orders the worker's write to passed before the read below.
    worker.join();
    juce::MessageManager::deleteInstance();

    EXPECT_TRUE(passed);
    EXPECT_EQ(bytesOf(*image), bytesOf(*original));
}

TEST_F(TiledRunnerTest, AFramebufferWithTextureIsCompleteAndCleared)
{
    GLuint framebuffer = 0, texture = 0;
    ASSERT_TRUE(createFramebufferWithTexture(framebuffer, texture, 3, 2));
    EXPECT_NE(framebuffer, 0u);
    EXPECT_NE(texture, 0u);
    // Starts at a value the query cannot return for the default framebuffer, so the 0 expected
    // below must come from GL: the call has to leave its new framebuffer unbound.
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Filled with a non-zero byte first, so a read that delivered nothing would not pass for a
    // cleared texture. Rows of 3 × 4 = 12 bytes meet GL's default pack alignment of 4 without
    // padding.
    std::vector<uint8_t> pixels(3 * 2 * 4, 0xab);
    glReadPixels(0, 0, 3, 2, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ(pixels, std::vector<uint8_t>(24, 0));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
}
