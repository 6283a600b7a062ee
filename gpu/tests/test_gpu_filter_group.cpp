/*
 * Checks that a filter group behaves towards its callers like a single filter, and that a raw data
 * input can feed it. Bytes travel from uploadBytes into the input's texture, processData passes
 * them to the connected targets, the group forwards size and frame to its initial filters, and the
 * result is read from its terminal filter. Counting filters in a small two-stage chain show which
 * calls arrived where. Inputs and groups are cleaned up before they go out of scope, emptied
 * groups included.
 */
#include "GPUImageFilter.h"
#include "GPUImageFilterGroup.h"
#include "GPUImageRawDataInput.h"
#include "GpuTestSupport.h"
#include "shaders/ShaderSourceText.h"

namespace
{
    class PassThroughFilter : public GPUImageFilter
    {
    public:
        void initializeOutputTextureIfNeeded() override { initWithFragmentShader(passThroughFragmentShaderSource()); }
    };

    // Counts what reaches it, for checking where a group routes its calls.
    struct CountingFilter : PassThroughFilter
    {
        // The count rises before the base class runs, so it records that the call arrived, whether
        // or not anything was drawn.
        void newFrameReady() override
        {
            ++frames;
            PassThroughFilter::newFrameReady();
        }
        void setInputSize(GPUSize size, int index) override
        {
            lastSize = size;
            PassThroughFilter::setInputSize(size, index);
        }
        int frames = 0;
        GPUSize lastSize;
    };

    // A group of two pass-through filters in a chain, built as the blur groups build theirs.
    class ChainGroup : public GPUImageFilterGroup
    {
    public:
        ChainGroup()
        {
            auto first = std::make_unique<CountingFilter>();
            auto second = std::make_unique<CountingFilter>();
            first->initializeOutputTextureIfNeeded();
            second->initializeOutputTextureIfNeeded();
            first->addTarget(second.get());
            // Plain pointers are taken before the moves below empty the unique_ptrs. The filters
            // themselves stay where they are, so head and tail remain usable until the group
            // deletes its filters.
            head = first.get();
            tail = second.get();
            initialFilters.push_back(head);
            terminalFilter = tail;
            addFilter(std::move(first));
            addFilter(std::move(second));
        }
        CountingFilter* head;
        CountingFilter* tail;
    };

    using FilterGroupTest = SharedContextTest;
}

TEST_F(FilterGroupTest, ARawDataInputDrivesTheChainAndTheGroupReadsBackLikeOneFilter)
{
    const auto image = makePatternImage(5, 3);
    GPUImageRawDataInput input;
    input.uploadBytes(image->data, { 5, 3 });
    ChainGroup group;
    input.addTarget(&group);
    input.processData();

    // One processData call must give one frame per filter. A group that also forwarded the frame
    // straight to its last filter would leave the tail at 2.
    EXPECT_EQ(group.head->frames, 1);
    EXPECT_EQ(group.tail->frames, 1);
    EXPECT_EQ(group.head->lastSize, (GPUSize { 5, 3 }));
    HeldImage result(new SxImageRgbaBytes(5, 3));
    EXPECT_TRUE(group.readIntoImage(*result));
    EXPECT_EQ(bytesOf(*result), bytesOf(*image));

    int stride = 0;
    const uint8_t* pixels = group.readPixels(stride);
    ASSERT_NE(pixels, nullptr);
    // Five pixels of 4 bytes make a row of 20 bytes without padding, and three such rows make the
    // 60 bytes compared next.
    EXPECT_EQ(stride, 20);
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 60), bytesOf(*image));
    group.freeReadPixels();

    input.cleanup();
    group.cleanup();
    EXPECT_EQ(group.filterCount(), 0);
    EXPECT_EQ(group.getTerminalFilter(), nullptr);
}

TEST_F(FilterGroupTest, ASecondUploadOfAnotherSizeKeepsTheTextureConnectedTargetsHave)
{
    GPUImageRawDataInput input;
    const auto first = makePatternImage(2, 2);
    input.uploadBytes(first->data, { 2, 2 });
    PassThroughFilter filter;
    filter.initializeOutputTextureIfNeeded();
    input.addTarget(&filter);
    // The filter was handed this texture name when it was connected. A new name after the second
    // upload would leave it with the old one.
    const GLuint texture = input.getOutputTexture();

    const auto second = makePatternImage(4, 3);
    input.uploadBytes(second->data, { 4, 3 });
    EXPECT_EQ(input.getOutputTexture(), texture);
    EXPECT_EQ(input.outputImageSize(), (GPUSize { 4, 3 }));
    input.processData();
    HeldImage result(new SxImageRgbaBytes(4, 3));
    EXPECT_TRUE(filter.readIntoImage(*result));
    EXPECT_EQ(bytesOf(*result), bytesOf(*second));
    input.cleanup();
    filter.cleanup();
}

TEST_F(FilterGroupTest, TheIgnoredInitialFilterGetsSizesButDoesNotRender)
{
    ChainGroup group;
    group.inputFilterToIgnoreForUpdates = group.head;
    group.setInputSize({ 3, 3 }, 0);
    group.newFrameReady();
    EXPECT_EQ(group.head->lastSize, (GPUSize { 3, 3 }));
    EXPECT_EQ(group.head->frames, 0);
    group.cleanup();
}

TEST_F(FilterGroupTest, DeletingTheFiltersForgetsTheTerminalFilter)
{
    ChainGroup group;
    // From here on head and tail dangle, so the test asks the group and no longer looks at the
    // filters.
    group.deleteAllFilters();
    EXPECT_EQ(group.filterCount(), 0);
    EXPECT_TRUE(group.getInitialFilters().empty());
    // Nothing points into the deleted filters any more.
    EXPECT_EQ(group.getTerminalFilter(), nullptr);
    PassThroughFilter target;
    group.addTarget(&target);
    HeldImage image(new SxImageRgbaBytes(1, 1));
    EXPECT_FALSE(group.readIntoImage(*image));
    group.cleanup();
}

TEST_F(FilterGroupTest, AGroupWithoutFiltersIsHarmless)
{
    GPUImageFilterGroup group;
    EXPECT_EQ(group.nextAvailableTextureIndex(), 0);
    PassThroughFilter target;
    group.addTarget(&target);
    group.addTarget(&target, 1);
    // Starts at -1 so that the 0 checked below proves readPixels wrote it even though it returned
    // null.
    int stride = -1;
    EXPECT_EQ(group.readPixels(stride), nullptr);
    EXPECT_EQ(stride, 0);
    HeldImage image(new SxImageRgbaBytes(1, 1));
    EXPECT_FALSE(group.readIntoImage(*image));
    group.cleanup();
}

TEST_F(FilterGroupTest, ProcessDataWithoutTargetsAndAnInputWithoutContextChangeNothing)
{
    GPUImageRawDataInput input;
    const auto image = makePatternImage(2, 2);
    input.uploadBytes(image->data, { 2, 2 });
    input.processData(); // no targets: nothing to do
    EXPECT_TRUE(input.hasValidOutput());
    input.cleanup();
    // 0 is the GL name for no texture, so the input no longer offers the one it had.
    EXPECT_EQ(input.getOutputTexture(), 0u);
}
