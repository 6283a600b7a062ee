/*
 * Renders small images through single layers and whole stacks and checks pixels, cached results
 * and dirty flags. Stack supplies the usual setup: a LayerManager over a plain grey base image,
 * with tint layers added above it, and it acts as the manager's callback so that render requests
 * can be counted. Tests then call render themselves and compare result pointers and render
 * counters to tell a cached result from a new one. Other helpers stand in for the layer's
 * partners: a blur rendered in two halves, a canvas that records tools and an add-on that writes a
 * journal of its calls. A static peak counter, the registered prototypes and the application name
 * are shared by the whole process, so the tests that use them reset or restore them.
 */
#include "TestTintLayer.h"
#include "AddonCallback.h"
#include "DualCore.h"
#include "widgets/SxComboBox.h"
#include "SxTool.h"
#include "foundation/SxAppDataFolder.h"
#include <gtest/gtest.h>
#include <memory>

namespace
{
    // The arguments are alpha, red, green and blue. Equal colour channels make a red tint visible
    // as a difference between them.
    constexpr PackedColor grey = packed::make(255, 100, 100, 100);

    // Counts the results alive in the stack at each render, to watch full-size memory.
    class CountingTintLayer : public TestTintLayer
    {
    public:
        Layer* createInstance() const override { return new CountingTintLayer(); }
        // Counts after the base class has rendered, while the layers below may still hold their
        // results, so the peak shows how many images a render keeps at once.
        void renderEffect(RenderRequest& renderRequest) override
        {
            TestTintLayer::renderEffect(renderRequest);
            int alive = 0;
            for (auto* l : getLayerManager()->getLayers())
                alive += l->getResultImage() != nullptr ? 1 : 0;
            peakAlive = std::max(peakAlive, alive);
        }
        // One value for all instances, because the peak belongs to the stack and not to a layer.
        // It only rises, so it must be set to 0 before each render that is measured.
        static inline int peakAlive = 0;
    };

    struct Stack : LayerManagerCallback
    {
        LayerManager manager;
        // Images are given back with release() and not deleted, hence the custom deleter.
        std::unique_ptr<SxImageRgbaBytes, void (*)(SxImageRgbaBytes*)> source { nullptr, [](SxImageRgbaBytes* i) { i->release(); } };
        int maxLayers = -1;
        int startRenders = 0;

        // The base image takes index 0, so the first tint is at index 1 and getNumLayers() is one
        // more than the number of tints.
        explicit Stack(int w = 8, int h = 6)
        {
            source.reset(makeSolidImage(w, h, grey));
            manager.setCallback(this);
            auto* base = new StaticImageLayer();
            base->image = source.get();
            manager.addLayer(base);
        }
        // Adds a pure red tint on top of the stack. The returned pointer is for checks only; tests
        // do not delete layers that were added to a manager.
        TestTintLayer* addTint(float amount)
        {
            auto* layer = new TestTintLayer();
            layer->setParams({ packed::make(255, 255, 0, 0), amount });
            manager.addLayer(layer);
            return layer;
        }
        int getMaxLayerCount() override { return maxLayers; }
        // Only counts the request and renders nothing, so a layer's flags stay as the manager left
        // them until the test calls render itself.
        void startRender(bool, const SxRectF*) override { ++startRenders; }
    };

    // Prototypes registered for the tests that rebuild stacks from class names.
    struct Registered
    {
        // The manager is given this object's address. The destructor body runs before the member
        // is destroyed, so the prototype is unregistered while it still exists. Tests declare
        // Registered ahead of their stacks, so it also outlives them.
        TestTintLayer tint;
        Registered() { LayerManager::registerLayerPrototype(&tint); }
        ~Registered() { LayerManager::unregisterPrototype(&tint); }
    };
}

TEST(Layer, CommonSettingsLoadWithTheirDefaults)
{
    Layer layer;
    EXPECT_EQ(layer.getLayerName(), "Layer");

    SxPropertySet hidden;
    hidden.setStringValue("visible", "0");
    hidden.setIntValue("compositeMode", 7);
    layer.loadProperties(hidden, nullptr);
    EXPECT_FALSE(layer.isVisible());
    EXPECT_EQ(layer.compositeMode, 7);

    // Loading an empty set must put the defaults back, not keep the 0 and 7 loaded before;
    // otherwise settings of one document would leak into the next.
    layer.loadProperties(SxPropertySet(), nullptr);
    EXPECT_TRUE(layer.isVisible());
    EXPECT_EQ(layer.compositeMode, 0);
    EXPECT_FLOAT_EQ(layer.opacity, 1.0f);

    layer.layerName = "Mine";
    layer.setVisible(false);
    SxPropertySet saved;
    layer.saveProperties(saved, nullptr);
    Layer copy;
    copy.loadProperties(saved, nullptr);
    EXPECT_EQ(copy.getLayerName(), "Mine");
    EXPECT_FALSE(copy.isVisible());
}

TEST(Layer, ResultIsCachedUntilDirtyOrResized)
{
    TestTintLayer layer;
    std::unique_ptr<SxImageRgbaBytes, void (*)(SxImageRgbaBytes*)> small(makeSolidImage(4, 4, grey), [](SxImageRgbaBytes* i) { i->release(); });
    std::unique_ptr<SxImageRgbaBytes, void (*)(SxImageRgbaBytes*)> large(makeSolidImage(5, 4, grey), [](SxImageRgbaBytes* i) { i->release(); });
    RenderRequest request;
    request.input = small.get();

    SxImageRgbaBytes* first = layer.getResult(request);
    // The same pointer together with a count of 1 shows that the second call returned the cached
    // image.
    EXPECT_EQ(layer.getResult(request), first);
    EXPECT_EQ(layer.renderCount.load(), 1);
    EXPECT_FALSE(layer.needsRender());

    // Nothing marks the layer dirty here: the change from 4x4 to 5x4 alone must make the cached
    // result invalid.
    request.input = large.get();
    EXPECT_EQ(layer.getResult(request)->width, 5);
    EXPECT_EQ(layer.renderCount.load(), 2);

    layer.setNeedsRender(true);
    layer.getResult(request);
    EXPECT_EQ(layer.renderCount.load(), 3);
}

TEST(Layer, SubLayersMarkAncestorsAndRefuseCycles)
{
    auto* parent = new Layer();
    auto* child = new SubLayer();
    auto* grandChild = new SubLayer();
    std::unique_ptr<Layer> root(parent);
    parent->addSubLayer(child);
    child->addSubLayer(grandChild);
    ASSERT_EQ(parent->getSubLayers().size(), 1u);
    ASSERT_EQ(grandChild->getParent(), child);

    // Clearing the flag on the root has to reach the grandchild through the child, two levels
    // down.
    parent->setNeedsRender(false);
    // Kind-A sub-layers follow their parent's flag.
    EXPECT_FALSE(grandChild->needsRender());
    // In the other direction, a dirty grandchild makes its ancestors dirty too, or a cached parent
    // result would hide the change.
    grandChild->setNeedsRender(true);
    EXPECT_TRUE(child->needsRender());
    EXPECT_TRUE(parent->needsRender());

    // Tries the three kinds of loop: an ancestor below its descendant, a layer below itself, and a
    // parent below its own child. Each must leave the tree as it was, because a walk along the
    // parents or children would not end in a loop.
    child->insertSubLayer(parent, 0);
    child->insertSubLayer(child, 0);
    grandChild->insertSubLayer(child, 0);
    EXPECT_EQ(child->getSubLayers().size(), 1u);
    EXPECT_EQ(parent->getParent(), nullptr);
    EXPECT_EQ(grandChild->getSubLayers().size(), 0u);
}

TEST(LayerManager, RendersVisibleLayersFromCaches)
{
    Stack stack;
    auto* lower = stack.addTint(0.5f);
    auto* hidden = stack.addTint(0.25f);
    hidden->setVisible(false);

    // With false as the last argument the returned image still belongs to the stack: here it is
    // the cached result of the topmost visible layer, so the test must not release it.
    SxImageRgbaBytes* image = stack.manager.render(nullptr, 0, false);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image, lower->getResultImage());
    EXPECT_EQ(image->getPixel(3, 3), TestTintLayer::tinted(grey, lower->getParams()));
    EXPECT_EQ(hidden->renderCount.load(), 0);

    stack.manager.render(nullptr, 0, false);
    // Still 1, so the second render was answered from the cache.
    EXPECT_EQ(lower->renderCount.load(), 1);

    // Shown again, it renders over the layer below.
    hidden->setVisible(true);
    image = stack.manager.render(nullptr, 0, false);
    // The inner call is the lower layer with 0.5 and the outer one the upper layer with 0.25,
    // matching the order in which the stack applies them.
    EXPECT_EQ(image->getPixel(0, 0),
              TestTintLayer::tinted(TestTintLayer::tinted(grey, lower->getParams()), hidden->getParams()));
}

TEST(LayerManager, RenderEdgeCasesOfTheStack)
{
    LayerManager empty;
    EXPECT_EQ(empty.render(nullptr, 0, false), nullptr);

    Stack stack;
    // True as the last argument hands the image to the caller, who must release it. With nothing
    // but the base layer it has to be a copy, or the caller would hold the source image itself.
    SxImageRgbaBytes* copy = stack.manager.render(nullptr, 0, true);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, stack.source.get());
    EXPECT_TRUE(copy->isEqualTo(*stack.source));
    copy->release();

    auto* effect = stack.addTint(0.5f);
    SxImageRgbaBytes* taken = stack.manager.render(nullptr, 0, true);
    // When the top layer is an effect, its result leaves the cache, so the layer no longer refers
    // to an image the caller is about to release.
    EXPECT_EQ(effect->getResultImage(), nullptr);
    ASSERT_NE(taken, nullptr);
    taken->release();
}

TEST(LayerManager, LayerChangedMarksTheLayerAndFollowersAbove)
{
    Stack stack;
    auto* one = stack.addTint(0.1f);
    auto* two = stack.addTint(0.2f);
    auto* three = stack.addTint(0.3f);
    // Clears the flags of the new layers; without this render the checks for a clean base and
    // first tint would fail.
    stack.manager.render(nullptr, 0, false);

    // False as the last argument marks layers without asking for a render. The changed layer and
    // those above it become dirty, while the ones below keep their results because their input is
    // the same.
    stack.manager.layerChanged(two, false);
    EXPECT_FALSE(stack.manager.getLayer(0)->needsRender());
    EXPECT_FALSE(one->needsRender());
    EXPECT_TRUE(two->needsRender());
    EXPECT_TRUE(three->needsRender());
    EXPECT_EQ(stack.startRenders, 0);

    // Cleans all the layers again, so that the flag of the third one shows the effect of the next
    // call alone.
    stack.manager.render(nullptr, 0, false);
    // A layer that does not follow the lower layers keeps its result when one of them changes.
    three->followsLowerLayers = false;
    stack.manager.layerChanged(two, true);
    EXPECT_FALSE(three->needsRender());
    EXPECT_EQ(stack.startRenders, 1);
}

TEST(LayerManager, ReplaceEffectLayerAppendsAtTheTop)
{
    Stack stack;
    stack.addTint(0.1f);
    auto* keep = stack.addTint(0.2f);
    auto* fresh = new TestTintLayer();
    // The stack is base, 0.1 tint, keep. The call removes the 0.1 tint and puts the new layer at
    // the top, not in the gap at index 1, which leaves base, keep, fresh. The pointer to the
    // removed tint is not kept for that reason.
    stack.manager.replaceEffectLayer(fresh, true);
    ASSERT_EQ(stack.manager.getNumLayers(), 3);
    EXPECT_EQ(stack.manager.getLayer(1), keep);
    EXPECT_EQ(stack.manager.getLayer(2), fresh);
}

TEST(LayerManager, SavedStackRebuildsFromClassNames)
{
    Registered registered;
    Stack stack;
    auto* tint = stack.addTint(0.75f);
    tint->layerName = "Warm";
    stack.manager.selectLayer(tint, true);

    // Runs both ways of storing the set. Saving and loading get the same options, as the reader
    // has to know which form was written.
    for (const uint8_t nested : { uint8_t(0), uint8_t(1) })
    {
        SaveOptions options;
        options.nestedSets = nested;
        SxPropertySet saved;
        stack.manager.saveDocument(saved, &options);
        // The key ends in the index within the stack, and index 0 is the base image, so the first
        // tint is number 1.
        EXPECT_EQ(saved.getValue("ClassName1"), "TestTintLayer");

        Stack other;
        other.manager.loadDocument(saved, nullptr, &options, true);
        ASSERT_EQ(other.manager.getNumLayers(), 2);
        // The cast proves that the class name led back to the registered prototype's type and not
        // to a plain Layer.
        auto* loaded = dynamic_cast<TestTintLayer*>(other.manager.getLayer(1));
        ASSERT_NE(loaded, nullptr);
        EXPECT_FLOAT_EQ(loaded->getParams().amount, 0.75f);
        EXPECT_EQ(loaded->getLayerName(), "Warm");
        EXPECT_TRUE(loaded->isSelectedInList());
        // Loading a document with true as the last argument asks for exactly one render, not one
        // for each layer added.
        EXPECT_EQ(other.startRenders, 1);
    }

    SxPropertySet unknown;
    stack.manager.saveDocument(unknown, nullptr);
    // Only the class name is changed, so the rest of the entry stays valid. An unknown name is
    // passed over: the target's own tint is dropped, nothing takes its place, and the base alone
    // remains.
    unknown.setStringValue("ClassName1", "NoSuchEffect");
    Stack other;
    other.addTint(0.1f);
    other.manager.loadDocument(unknown, nullptr, nullptr, false);
    EXPECT_EQ(other.manager.getNumLayers(), 1);
}

TEST(LayerManager, LayerPresetRespectsTheMaximumLayerCount)
{
    Registered registered;
    // Each tint is added to the selection, since false keeps those selected earlier. The base is
    // never selected, which is why the preset's LayerCount equals count and not count + 1.
    auto presetOf = [](int count) {
        Stack source;
        for (int i = 0; i < count; ++i)
            source.manager.selectLayer(source.addTint(0.1f * (float) i), false);
        SxPropertySet preset;
        source.manager.saveLayerPreset(preset);
        return preset;
    };

    // The limit of 10 applies to effects without the base: 10 are accepted and give 11 layers. A
    // preset with 11 is refused as a whole, not cut down to fit, so only the base is left.
    const struct { int layers; bool accepted; } cases[] = { { 10, true }, { 11, false } };
    for (const auto& c : cases)
    {
        Stack stack;
        stack.maxLayers = 10;
        const SxPropertySet preset = presetOf(c.layers);
        EXPECT_EQ(preset.getIntValue("LayerCount"), c.layers);
        EXPECT_EQ(stack.manager.appendLayersFromPreset(preset, nullptr, false), c.accepted) << c.layers;
        EXPECT_EQ(stack.manager.getNumLayers(), c.accepted ? c.layers + 1 : 1);
    }
}

TEST(LayerManager, FullSizeRenderKeepsAtMostTwoResults)
{
    Stack stack(64, 48);
    for (int i = 0; i < 4; ++i)
    {
        auto* layer = new CountingTintLayer();
        stack.manager.addLayer(layer);
    }
    CountingTintLayer::peakAlive = 0;
    // In this mode lower results have to go as soon as they are used up. Two is the least that a
    // step needs: the image it reads and the one it writes.
    stack.manager.fullSize = true;
    SxImageRgbaBytes* image = stack.manager.render(nullptr, 0, true);
    ASSERT_NE(image, nullptr);
    image->release();
    EXPECT_LE(CountingTintLayer::peakAlive, 2);

    // Preview renders keep every cache.
    stack.manager.fullSize = false;
    // Marks the layers dirty, so that all four render again and the counter, which is updated only
    // while rendering, sees the full set.
    stack.manager.invalidateAll();
    CountingTintLayer::peakAlive = 0;
    stack.manager.render(nullptr, 0, false);
    EXPECT_EQ(CountingTintLayer::peakAlive, 4);
}

//==============================================================================
namespace
{
    // A vertical box blur of radius 4: each half needs 4 rows of its neighbour to match a
    // one-piece render. Marks its rows so the test can see which half wrote them.
    class BlurHalves : public DualCoreEffect
    {
    public:
        Layer* createInstance() const override { return new BlurHalves(); }
        // Rows each half receives beyond the middle. With 101 rows the middle is 50, so the top
        // half gets rows 0 to 57 and blurs row 49 from rows 45 to 53, all of which it has.
        int getHalfOverlap() const override { return 8; }
        void renderTopHalf(const RenderRequest&, SxImageRgbaBytes* dst, const SxImageRgbaBytes* src) override
        {
            // The height of the source shows how many rows this half was given. Each half writes a
            // field of its own, so the two do not touch the same counter.
            topRows = src->height;
            blur(*dst, *src, 1);
        }
        void renderBottomHalf(const RenderRequest&, SxImageRgbaBytes* dst, const SxImageRgbaBytes* src) override
        {
            bottomRows = src->height;
            blur(*dst, *src, 2);
        }

        // Averages the red channel over up to 9 rows and stores the mark in green. Rows outside
        // the image are left out of both sum and count, so row 0 averages rows 0 to 4 with n = 5.
        // The same happens at the cut edge of a half, so rows there differ from a one-piece render
        // and must not reach the joined image.
        static void blur(SxImageRgbaBytes& dst, const SxImageRgbaBytes& src, uint8_t mark)
        {
            for (int y = 0; y < src.height; ++y)
                for (int x = 0; x < src.width; ++x)
                {
                    int sum = 0, n = 0;
                    for (int dy = -4; dy <= 4; ++dy)
                        if (y + dy >= 0 && y + dy < src.height)
                            sum += packed::red(src.getPixel(x, y + dy)), ++n;
                    // n is at least 1, because the row itself (dy = 0) is always inside the image.
                    dst.setPixel(packed::make(255, (uint8_t) (sum / n), mark, 0), x, y);
                }
        }

        int topRows = 0, bottomRows = 0;
    };

    // Neighbouring rows and columns differ, so a half joined at the wrong row shows up as a wrong
    // value. Values wrap at 256: row 37 in column 0 is 259 and becomes 3. The caller releases the
    // image.
    SxImageRgbaBytes* gradient(int w, int h)
    {
        auto* image = new SxImageRgbaBytes(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image->setPixel(packed::make(255, (uint8_t) ((y * 7 + x * 13) % 256), 0, 0), x, y);
        return image;
    }
}

TEST(DualCore, SplitClampsTheOverlapToTheHalves)
{
    // The middle is height / 2, and the overlap is limited to between 0 and that half. For { 10,
    // 50 } the half is 5 and the overlap becomes 5, giving 10 and 0. For { 7, -3 } the overlap
    // becomes 0, giving 3 and 3. For { 1, 4 } the half is 0, so the top gets no rows at all.
    const struct { int height, overlap, topRows, bottomFirst; } cases[] = {
        { 101, 8, 58, 42 }, { 100, 0, 50, 50 }, { 10, 50, 10, 0 }, { 7, -3, 3, 3 }, { 1, 4, 0, 0 },
    };
    for (const auto& c : cases)
    {
        const DualCoreSplit split = DualCoreSplit::of(c.height, c.overlap);
        EXPECT_EQ(split.topRows, c.topRows) << c.height << " " << c.overlap;
        EXPECT_EQ(split.bottomFirst, c.bottomFirst) << c.height << " " << c.overlap;
        EXPECT_LE(split.topRows, c.height);
        EXPECT_GE(split.bottomFirst, 0);
    }
}

TEST(DualCore, JoinedHalvesEqualAOnePieceRender)
{
    std::unique_ptr<SxImageRgbaBytes, void (*)(SxImageRgbaBytes*)> input(gradient(9, 101), [](SxImageRgbaBytes* i) { i->release(); });
    BlurHalves layer;
    RenderRequest request;
    request.input = input.get();
    SxImageRgbaBytes* joined = layer.getResult(request);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(layer.topRows, 58);    // rows 0 … 57
    EXPECT_EQ(layer.bottomRows, 59); // rows 42 … 100

    SxImageRgbaBytes onePiece(9, 101);
    // The reference blur uses mark 0, as only its red channel is compared.
    BlurHalves::blur(onePiece, *input, 0);
    for (int y = 0; y < 101; ++y)
        for (int x = 0; x < 9; ++x)
        {
            ASSERT_EQ(packed::red(joined->getPixel(x, y)), packed::red(onePiece.getPixel(x, y))) << x << "," << y;
            // Green tells which half wrote the row. Rows 0 to 49 come from the top half and 50 to
            // 100 from the bottom one; the overlap rows each half also rendered are thrown away.
            ASSERT_EQ(packed::green(joined->getPixel(x, y)), y < 50 ? 1 : 2) << "row " << y;
        }
}

// The smallest images still render: one row through the bottom half alone, two rows split.
TEST(DualCore, ShortImagesAreRenderedWhole)
{
    for (const int height : { 1, 2 })
    {
        std::unique_ptr<SxImageRgbaBytes, void (*)(SxImageRgbaBytes*)> input(gradient(5, height), [](SxImageRgbaBytes* i) { i->release(); });
        BlurHalves layer;
        RenderRequest request;
        request.input = input.get();
        SxImageRgbaBytes* joined = layer.getResult(request);
        ASSERT_NE(joined, nullptr) << height;

        SxImageRgbaBytes onePiece(5, height);
        BlurHalves::blur(onePiece, *input, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 5; ++x)
            {
                ASSERT_EQ(packed::red(joined->getPixel(x, y)), packed::red(onePiece.getPixel(x, y))) << height << ": " << x << "," << y;
                // For one row, height / 2 is 0 and the only row carries the bottom half's mark 2.
                // For two rows, row 0 carries 1 and row 1 carries 2.
                ASSERT_EQ(packed::green(joined->getPixel(x, y)), y < height / 2 ? 1 : 2) << height << ": row " << y;
            }
    }
}

namespace
{
    class ThreeTabLayer : public Layer
    {
    public:
        int getControlTabCount() const override { return 3; }
    };
}

TEST(Layer, ControlTabsAreBuiltAndTornDown)
{
    const struct { int tabs; } cases[] = { { 1 }, { 3 } };
    for (const auto& c : cases)
    {
        // A plain Layer has one tab by default, so the two cases cover the default and an
        // overridden count.
        std::unique_ptr<Layer> layer(c.tabs == 3 ? new ThreeTabLayer() : new Layer());
        layer->createControls();
        const auto pages = layer->getControlComponents();
        ASSERT_EQ((int) pages.size(), c.tabs);
        for (int i = 0; i < c.tabs; ++i)
        {
            EXPECT_EQ(pages[(size_t) i]->getName(), juce::String(i));
            // Only the first page is shown at the start; the others exist but stay hidden.
            EXPECT_EQ(pages[(size_t) i]->isVisible(), i == 0);
            EXPECT_EQ(pages[(size_t) i]->getBounds(), juce::Rectangle<int>(0, 0, 256, 1000));
        }
        layer->updateControls();
        // Tears the pages down, so the pointers copied into pages must not be used after this
        // call.
        layer->deactivate();
        EXPECT_TRUE(layer->getControlComponents().empty());
    }
}

TEST(Layer, CompositeOntoCopiesAndBlendsOnlyTheRegion)
{
    Layer layer;
    SxImageRgbaBytes input(6, 6), top(6, 6), destination(6, 6);
    input.fill(grey);
    top.fill(packed::make(255, 0, 0, 200));
    // This colour occurs in neither the input nor the top image, so a pixel that still has it was
    // neither copied nor blended.
    destination.fill(packed::make(255, 7, 7, 7));
    RenderRequest request;
    request.input = &input;
    request.region = SxRectF(1, 1, 2, 2);
    layer.compositeOnto(request, &top, &destination);
    EXPECT_EQ(destination.getPixel(1, 2), packed::make(255, 0, 0, 200)); // Normal: the top covers
    EXPECT_EQ(destination.getPixel(4, 4), packed::make(255, 7, 7, 7));   // outside: untouched

    // An empty region stands for the whole image, not for nothing, so even the last corner is
    // written.
    request.region = SxRectF::empty();
    layer.compositeOnto(request, &top, &destination);
    EXPECT_EQ(destination.getPixel(5, 5), packed::make(255, 0, 0, 200));
}

TEST(Layer, PresetFolderNeedsMoreThanOneFile)
{
    // The application name is set for the whole process and decides where the folder lies. A
    // random suffix keeps this run away from real data and from other runs, and the old name is
    // put back at the end.
    const juce::String previousName = SxAppDataFolder::getApplicationName();
    SxAppDataFolder::setApplicationName("CorvellaLayerTest" + juce::String(juce::Random::getSystemRandom().nextInt()));
    const juce::File appFolder = SxAppDataFolder::getFolder();

    TestTintLayer layer;
    EXPECT_FALSE(layer.presetFolderExists());
    const char data[] = "preset";
    // sizeof counts the closing zero as well, so 7 bytes are written and the size check below
    // expects the same 7.
    ASSERT_TRUE(layer.writePresetFile("One.pre", data, sizeof(data), {}));
    // A single file does not count as a preset folder yet; the second one makes the difference.
    EXPECT_FALSE(layer.presetFolderExists());
    ASSERT_TRUE(layer.writePresetFile("Two.pre", data, sizeof(data), {}));
    EXPECT_TRUE(layer.presetFolderExists());
    EXPECT_EQ(appFolder.getChildFile("EffectPresets").getChildFile("Tint").getChildFile("Two.pre").getSize(),
              (juce::int64) sizeof(data));

    // A name cannot leave the preset folder.
    ASSERT_TRUE(layer.writePresetFile("../Escape.pre", data, sizeof(data), {}));
    EXPECT_FALSE(appFolder.getChildFile("EffectPresets").getChildFile("Escape.pre").exists());

    appFolder.deleteRecursively();
    SxAppDataFolder::setApplicationName(previousName);
}

namespace
{
    // Remembers which tool the main component was asked to put on the canvas.
    struct CanvasToolRecorder : LayerCallback
    {
        // Deselects the old tool before selecting the new one, so at most one is selected. Null
        // takes the current tool off, and setting the same tool again leaves it selected. Each
        // call is recorded, even one that changes nothing, which lets the test see repeated
        // requests.
        void setActiveTool(SxTool* tool) override
        {
            calls.push_back(tool);
            if (current != nullptr && current != tool)
                current->setSelected(false);
            current = tool;
            if (tool != nullptr)
                tool->setSelected(true);
        }
        SxTool* current = nullptr;
        std::vector<SxTool*> calls;
    };

    SxTool* newTool(const char* name) { return new SxTool(name, {}, {}, {}); }
}

TEST(Layer, ToolsFollowTheirListAndLeaveTheCanvasBeforeTheyGo)
{
    // JUCE has to be initialised before the tools are made and shut down after they are gone, so
    // this comes first. The canvas is declared ahead of the layer for the same reason: the layer
    // keeps a pointer to it.
    const juce::ScopedJuceInitialiser_GUI gui;
    CanvasToolRecorder canvas;
    auto layer = std::make_unique<TestTintLayer>();
    layer->setLayerCallback(&canvas);

    auto* brush = newTool("brush");
    auto* eraser = newTool("eraser");
    layer->addTool(brush, false);
    EXPECT_EQ(layer->getActiveTool(), nullptr);
    layer->addTool(eraser, true);
    EXPECT_EQ(layer->getActiveTool(), brush) << "makeActive picks the first tool of the list";

    // Making a tool active puts it on the canvas unless it is already the canvas's tool.
    layer->setActiveTool(eraser);
    layer->setActiveTool(eraser);
    // One entry covers two rules: the second request for the eraser did not reach the canvas, and
    // neither did the choice of the brush made by addTool.
    EXPECT_EQ(canvas.calls, std::vector<SxTool*>({ eraser }));
    EXPECT_EQ(layer->getActiveTool(), eraser);

    // Taking a tool off the list does not delete it; it is the test's again, hence the delete
    // below.
    layer->removeTool(brush);
    EXPECT_EQ(layer->getActiveTool(), eraser) << "the first remaining tool";
    delete brush;

    // Deleting the tools takes the selected one off the canvas first.
    layer->deleteTools();
    EXPECT_FALSE(layer->hasTools());
    EXPECT_EQ(layer->getActiveTool(), nullptr);
    EXPECT_EQ(canvas.current, nullptr);
}

//==============================================================================
namespace
{
    // Writes down every call its layer makes into it, and what of the layer's own keys and
    // images it saw at the time.
    class RecordingAddon : public AddonCallback
    {
    public:
        // The base constructor enters the add-on in the layer's list. The journal is held by
        // reference and must outlive the add-on, since the destructor still writes to it.
        RecordingAddon(Layer& owner, juce::StringArray& journal) : AddonCallback(owner), calls(journal) {}
        ~RecordingAddon() override { calls.add("deleted"); }

        void updateControls() override { calls.add("updateControls"); }
        // Returns true so that the test can show that this answer does not keep the call from the
        // next add-on.
        bool controlChanged(juce::Component*) override
        {
            calls.add("controlChanged");
            return true;
        }
        void createTools() override { calls.add("createTools"); }
        void addTools(Layer* target) override { calls.add(target == &getLayer() ? "addTools" : "addTools of another layer"); }
        void loadProperties(const SxPropertySet&, const SaveOptions*) override
        {
            // Before the layer reads its own keys: its name is still the one it had.
            calls.add(getLayer().layerName == "before load" ? "loadProperties" : "loadProperties after the layer's keys");
        }
        void saveProperties(SxPropertySet& set, const SaveOptions*) override
        {
            calls.add(set.containsKey("layerName") ? "saveProperties after the layer's keys" : "saveProperties");
            set.setValue("addonKey", "1");
        }
        void setSourceImage(SxImageRgbaBytes*, bool) override { calls.add("setSourceImage"); }
        void deactivate() override { calls.add("deactivate"); }
        // Compares addresses, so a copy with the same pixels would be noted as another image.
        void beginFullSizeRender(SxImageRgbaBytes* work, SxImageRgbaBytes* full) override
        {
            calls.add(work == expectedWork && full == expectedFull ? "beginFullSizeRender" : "beginFullSizeRender, other images");
        }
        void endFullSizeRender(SxImageRgbaBytes* work, SxImageRgbaBytes* full) override
        {
            calls.add(work == expectedWork && full == expectedFull ? "endFullSizeRender" : "endFullSizeRender, other images");
        }
        void prepareRender(const RenderRequest&) override { calls.add("prepareRender"); }

        juce::StringArray& calls;
        SxImageRgbaBytes* expectedWork = nullptr;
        SxImageRgbaBytes* expectedFull = nullptr;
    };

}

TEST(Layer, AddonsTakeTheirShareOfEveryCallAndGoWithTheLayer)
{
    // Declared before the layer, so it still exists when the layer deletes its add-ons and they
    // write their last entry.
    juce::StringArray calls;
    auto layer = std::make_unique<Layer>();
    auto* addon = new RecordingAddon(*layer, calls);
    ASSERT_EQ(layer->getAddons().size(), 1u);
    EXPECT_FALSE(addon->toolsSuppressed);

    SxPropertySet set;
    layer->layerName = "saved";
    layer->saveProperties(set, nullptr);
    EXPECT_EQ(set.getValue("addonKey"), juce::String("1"));
    // A name different from the saved one lets the add-on tell whether the layer has already read
    // its keys.
    layer->layerName = "before load";
    layer->loadProperties(set, nullptr);
    EXPECT_EQ(layer->layerName, juce::String("saved"));
    layer->updateControls();
    layer->controlChanged(nullptr);
    // The add-on adds no tools, so there is no panel, but it must still be asked; the journal
    // below shows "addTools".
    EXPECT_EQ(layer->createToolPanel(), nullptr);
    layer->setSourceImage(nullptr, false);
    SxImageRgbaBytes work(2, 2), full(4, 4);
    addon->expectedWork = &work;
    addon->expectedFull = &full;
    layer->beginFullSizeRender(&work, &full);
    layer->endFullSizeRender(&work, &full);
    RenderRequest request;
    request.input = &work;
    layer->getResult(request);
    layer->deactivate();
    // The whole journal is compared as one text, so a missing, repeated or swapped call fails, and
    // so does one noted with a wrong argument or at the wrong time.
    EXPECT_EQ(calls.joinIntoString(","), "saveProperties,loadProperties,updateControls,controlChanged,addTools,"
                                         "setSourceImage,beginFullSizeRender,endFullSizeRender,prepareRender,deactivate");

    // A suppressing add-on makes no tools.
    calls.clear();
    addon->toolsSuppressed = true;
    layer->createToolPanel();
    EXPECT_TRUE(calls.isEmpty());

    // An add-on deleted on its own leaves the list; the rest go with the layer, each once,
    // in the order they came.
    delete addon;
    EXPECT_TRUE(layer->getAddons().empty());
    calls.clear();
    auto* first = new RecordingAddon(*layer, calls);
    auto* second = new RecordingAddon(*layer, calls);
    EXPECT_EQ(layer->getAddons(), (std::vector<AddonCallback*> { first, second }));
    // Both add-ons get the call although the first returns true, which gives the two
    // "controlChanged" entries below.
    layer->controlChanged(nullptr);
    layer->removeAddon(nullptr);   // absent: nothing happens
    EXPECT_EQ(layer->getAddons().size(), 2u);
    layer.reset();
    EXPECT_EQ(calls.joinIntoString(","), "controlChanged,controlChanged,deleted,deleted");
}

TEST(Layer, DefaultsOfTheRemainingMembers)
{
    Layer layer;
    EXPECT_EQ(layer.getBrushTool(), nullptr);
    juce::Component parent;
    // By default a layer adds nothing to the canvas component.
    layer.attachCanvasOverlay(&parent);
    EXPECT_EQ(parent.getNumChildComponents(), 0);
    // These calls have no result to check; the test only needs the defaults to return.
    layer.spareHookA();
    layer.spareHookB();
    layer.spareHookC();
    layer.spareHookE();
    layer.spareHookF();
}

