// The HDR styles' pages and tool strip: each style's rows, the black-and-white weights kept
// summing to 1, what a pick, a slider or a strip control saves and renders, the restore button,
// the brush keys, and which tool each style makes current and remembers.
#include "OndelleTestSupport.h"
#include "SelectingCanvas.h"

#include "app/LayerCallback.h"
#include "effects/hdr/HdrStyles.h"
#include "foundation/SxResourcePack.h"
#include "pickers/SxImageListSliders.h"
#include "tools/SxBrushTool.h"
#include "widgets/SxSlider.h"
#include "widgets/SxSpecialSliders.h"

#include <memory>

namespace
{
    // A bare tool with a name and otherwise empty arguments. The tests compare only its address
    // with the canvas's active tool.
    struct StubTool : SxTool
    {
        StubTool() : SxTool("panTool", {}, {}, {}) {}
    };

    // Stands in for the main component: its pan tool, and the region renders kept (and done
    // when the test says).
    struct CanvasStandIn : SelectingCanvas
    {
        // Notes the region first and then hands it to onRegion, if one is set. A test that sets no
        // callback can still count the requests, and no rendering happens for them.
        void renderRegion(const SxRectF& rect, int) override
        {
            regions.push_back(rect);
            if (onRegion)
                onRegion(rect);
        }
        // Hands out the address of the member, so a test can check for the pan tool with
        // &canvas.pan.
        SxTool* getPanTool() override { return &pan; }

        std::vector<SxRectF> regions;
        std::function<void(const SxRectF&)> onRegion;
        StubTool pan;
    };

    // Counts the tone steps, to tell a recompose from a render.
    class ToneCountingHDR : public SingleHDR
    {
    public:
        int toneSteps = 0;

    protected:
        // Counts the call and then forwards it unchanged to SingleHDR, so the pictures are those
        // of the plain style. A recompose that reuses the kept pictures leaves the counter where
        // it was.
        void applyToneStep(const SxImageRgbaBytes& input, SxImageRgbaBytes& processed, SxImageRgbaBytes* unbrushed,
                           const HdrSettings& look) override
        {
            ++toneSteps;
            SingleHDR::applyToneStep(input, processed, unbrushed, look);
        }
    };

    // The brush size, opacity and remembered tool sit in one family object reached through a
    // static call, so they outlive any single layer. Restarting it before and after each test
    // keeps a size of 90 set in one test from showing up in the next.
    class HdrControls : public OndelleTest
    {
    protected:
        void SetUp() override { SingleHDR::family().restart(); }
        void TearDown() override { SingleHDR::family().restart(); }

        // Converts the row's own origin into page coordinates, so rows nested at different depths
        // in the page can be compared by height.
        static int rowTop(juce::Component& page, juce::Component& row)
        {
            return page.getLocalPoint(&row, juce::Point<int>()).y;
        }

        // The name may belong to an SxSlider row, which wraps the real slider, or to a
        // juce::Slider directly. Both cases are tried, in that order.
        static juce::Slider& sliderOf(juce::Component& page, const char* name)
        {
            auto* found = findByName(page, name);
            if (auto* row = dynamic_cast<SxSlider*>(found))
                return row->getSlider();
            auto* slider = dynamic_cast<juce::Slider*>(found);
            EXPECT_NE(slider, nullptr) << name;
            return *slider;
        }

        // Belongs to the fixture, so it outlives the layers, which are locals of the test bodies.
        // Tests that attach it take it off again with setLayerCallback(nullptr) before the layer
        // goes.
        CanvasStandIn canvas;
    };
}

TEST_F(HdrControls, EachStyleShowsItsRowsInOrderAboveTheSharedOnes)
{
    const std::vector<const char*> shared = { "vignetteFadeSlider", "vignetteStrengthSlider", "grainImageListSlider",
                                              "colorImageListSlider" };
    // A factory rather than an object, because the styles are different classes and each case
    // needs a fresh layer. The leading rows are the style's own; the shared ones are appended to
    // them in the loop.
    struct Case { std::function<SingleHDR*()> make; std::vector<const char*> leading; const char* fadeTooltip; };
    const char* fade = "Add a darkened edge around the image move the slider right to increase the distance it covers.";
    // Tooltips are compared as whole strings, so ContrastedLight carries its own wording, which
    // begins with "Adds" where the other four begin with "Add".
    const Case cases[] = {
        { [] { return new SingleHDR(); }, { "radiusSlider", "strengthSlider" }, fade },
        { [] { return new ContrastedHDR(); }, { "radiusSlider", "strengthSlider" }, fade },
        { [] { return new HDRBlackWhite(); }, { "radiusSlider", "strengthSlider", "BlackAndWhitecolorStrengthSliders" }, fade },
        { [] { return new ShadowsAndHighlights(); }, { "shadowStrengthSlider", "highlightStrengthSlider" }, fade },
        { [] { return new ContrastedLight(); }, { "shadowStrengthSlider", "contrastStrengthSlider", "saturationSlider" },
          "Adds a darkened edge around the image move the slider right to increase the distance it covers." },
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<SingleHDR> layer(c.make());
        SCOPED_TRACE(layer->getDisplayName());
        layer->createControls();
        const auto pages = layer->getControlComponents();
        ASSERT_EQ(pages.size(), 1u);
        juce::Component& page = *pages.front();
        EXPECT_EQ(page.getName(), juce::String("Adjust"));
        auto names = c.leading;
        names.insert(names.end(), shared.begin(), shared.end());
        // Starts below zero so that a first row at the very top of the page, at 0, still passes
        // the strict comparison. Two rows at the same height would fail it.
        int above = -1;
        for (const char* name : names)
        {
            auto* row = findByName(page, name);
            ASSERT_NE(row, nullptr) << name;
            EXPECT_GT(rowTop(page, *row), above) << name << " comes after the row before it";
            above = rowTop(page, *row);
        }
        EXPECT_EQ(sliderOf(page, "vignetteFadeSlider").getTooltip(), juce::String(c.fadeTooltip));
        layer->deactivate();
    }
}

TEST_F(HdrControls, TheWashRowMarksTheChosenWashAndItsSlidersAreBound)
{
    SingleHDR layer;
    {
        // The settings are written under their lock, and before createControls, because the
        // sliders are checked for the values they open with. The block lets the lock go before the
        // page is built.
        const juce::ScopedLock lock(layer.settingsLock);
        layer.settings.colorShift = 0.3f;
        layer.settings.colorStrength = 0.6f;
    }
    layer.createControls();
    juce::Component& page = *layer.getControlComponents().front();
    auto* row = dynamic_cast<SxLabelImageListTwoSliders*>(findByName(page, "colorImageListSlider"));
    ASSERT_NE(row, nullptr);
    // The first slider shows colorShift and the second colorStrength. The tolerance absorbs the
    // widening from float to double: 0.3f is about 0.30000001 as a double.
    EXPECT_NEAR(row->getSlider().getValue(), 0.3, 1.0e-6);
    ASSERT_NE(row->getSecondSlider(), nullptr);
    EXPECT_NEAR(row->getSecondSlider()->getValue(), 0.6, 1.0e-6);
    EXPECT_TRUE(row->getSecondSlider()->getTooltip().contains("amount of  Tint")) << "two blanks, as written";
    layer.deactivate();
}

// The moved weight keeps its new value and the rest of 1 goes to the other two in their old ratio.
// With 0.2, 0.7, 0.1 and red moved to 0.5, 0.5 is left: green gets 0.5 * 0.7 / 0.8 = 0.4375 and
// blue 0.5 * 0.1 / 0.8 = 0.0625. Red at 1 leaves both at 0.
TEST_F(HdrControls, MovingOneBlackAndWhiteWeightResplitsTheOtherTwo)
{
    struct Case { const char* slider; float red, green, blue, moveTo, expectedA, expectedB; };
    const Case cases[] = {
        { "BlackAndWhitecolorStrengthSliders", 0.2f, 0.7f, 0.1f, 0.5f, 0.4375f, 0.0625f },
        { "BlackAndWhitecolorStrengthSliders", 0.2f, 0.7f, 0.1f, 1.0f, 0.0f, 0.0f },
        // Both others 0: 0.004 each after the first pass, halves of 0.4 after the second.
        { "BlackAndWhitecolorStrengthSliders", 0.3f, 0.0f, 0.0f, 0.6f, 0.2f, 0.2f },
        // Green moved: red and blue keep their ratio.
        { "BlackAndWhitecolorStrengthSlidersGreen", 0.3f, 0.4f, 0.3f, 0.8f, 0.1f, 0.1f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(juce::String(c.slider) + " to " + juce::String(c.moveTo));
        HDRBlackWhite layer;
        layer.setLayerCallback(&canvas);
        {
            const juce::ScopedLock lock(layer.settingsLock);
            layer.own = { c.red, c.green, c.blue };
        }
        layer.createControls();
        juce::Component& page = *layer.getControlComponents().front();
        const int undoBefore = canvas.undoStates;
        // Cleared after the page is built, so a flag found set further down can only come from the
        // slider move.
        layer.setNeedsRender(false);
        // The synchronous notification runs the listeners before setValue returns, so the weights
        // can be read on the next lines without running the message loop.
        sliderOf(page, c.slider).setValue(c.moveTo, juce::sendNotificationSync);
        // Only the red slider's name ends in "Sliders"; the green one has its colour after that.
        // The flag decides which weight was moved and which is compared with expectedA, while
        // expectedB is blue in every case.
        const bool redMoved = juce::String(c.slider).endsWith("Sliders");
        const float a = redMoved ? layer.own.green : layer.own.red;
        EXPECT_NEAR(redMoved ? layer.own.red : layer.own.green, c.moveTo, 1.0e-6f);
        EXPECT_NEAR(a, c.expectedA, 1.0e-5f);
        EXPECT_NEAR(layer.own.blue, c.expectedB, 1.0e-5f);
        // The row shows the new split (to its step of 0.01), and the change is an undo step and a render.
        EXPECT_NEAR(sliderOf(page, "BlackAndWhitecolorStrengthSlidersBlue").getValue(), layer.own.blue, 0.005);
        EXPECT_EQ(canvas.undoStates, undoBefore + 1);
        EXPECT_TRUE(layer.needsRender());
        layer.deactivate();
        layer.setLayerCallback(nullptr);
    }
}

// A picked thumbnail changes the look, so it has to be undoable and rendered. Brush size and
// opacity only affect strokes still to come, so they go to the family and the tools and leave undo
// and render alone.
TEST_F(HdrControls, APickSavesAnUndoStepAndRendersABrushSliderNeither)
{
    SingleHDR layer;
    layer.setLayerCallback(&canvas);
    layer.createControls();
    std::unique_ptr<juce::Component> strip(layer.createToolPanel());
    juce::Component& page = *layer.getControlComponents().front();
    auto* grain = dynamic_cast<SxLabelImageListSlider*>(findByName(page, "grainImageListSlider"));
    auto* wash = dynamic_cast<SxLabelImageListTwoSliders*>(findByName(page, "colorImageListSlider"));
    ASSERT_TRUE(grain != nullptr && grain->getList() != nullptr);
    ASSERT_TRUE(wash != nullptr && wash->getList() != nullptr);

    // The pointer to member lets one loop check both lists, each against the settings field that
    // its pick must fill.
    struct Pick { GenericImageList* list; const char* pack; juce::String HdrSettings::*name; };
    const Pick picks[] = {
        { grain->getList(), hdr::grainPack, &HdrSettings::backGroundFileName },
        { wash->getList(), hdr::colorPack, &HdrSettings::colorFileName },
    };
    for (const Pick& pick : picks)
    {
        SCOPED_TRACE(pick.pack);
        const juce::StringArray names = getResourcePackEntryNames(pick.pack, false);
        // The pick below uses index 2, so the pack needs at least three entries. The thumbnail's
        // index is also the index of the name that gets saved.
        ASSERT_GT(names.size(), 2);
        layer.setNeedsRender(false);
        const int undoBefore = canvas.undoStates;
        layer.imageListItemSelected(pick.list, 2);
        EXPECT_EQ(layer.settings.*pick.name, names[2]);
        EXPECT_EQ(canvas.undoStates, undoBefore + 1);
        EXPECT_TRUE(layer.needsRender());

        // A thumbnail beyond the pack's entries changes nothing.
        layer.setNeedsRender(false);
        // Index names.size() is one past the last entry, the smallest index that must be refused.
        // The name from the pick before has to survive it.
        layer.imageListItemSelected(pick.list, names.size());
        EXPECT_EQ(layer.settings.*pick.name, names[2]);
        EXPECT_EQ(canvas.undoStates, undoBefore + 1);
        EXPECT_FALSE(layer.needsRender());
    }

    layer.setNeedsRender(false);
    const int undoBefore = canvas.undoStates;
    layer.getToolStrip().getSizeSlider()->getSlider().setValue(90.0, juce::sendNotificationSync);
    // The slider counts in percent and the family keeps a fraction, so 60 on the slider is stored
    // as 0.6.
    layer.getToolStrip().getOpacitySlider()->getSlider().setValue(60.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(SingleHDR::family().brushSize, 90.0f);
    EXPECT_FLOAT_EQ(SingleHDR::family().brushOpacity, 0.6f);
    EXPECT_FLOAT_EQ(layer.getToolStrip().getBrushOffTool()->getBrushSize(), 90.0f);
    EXPECT_EQ(canvas.undoStates, undoBefore);
    EXPECT_FALSE(layer.needsRender());
    layer.deactivate();
    layer.setLayerCallback(nullptr);
}

// The opacity has to live in the family and not in the strip: the first strip is gone when the
// second is built, and both new brushes must still start at 0.8.
TEST_F(HdrControls, ARebuiltStripShowsTheOpacityLastSetAndItsToolsStampWithIt)
{
    SingleHDR layer;
    layer.setLayerCallback(&canvas);
    {
        std::unique_ptr<juce::Component> strip(layer.createToolPanel());
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->getWidth(), 700);
        EXPECT_EQ(strip->getHeight(), 28);
        auto& size = layer.getToolStrip().getSizeSlider()->getSlider();
        EXPECT_EQ(layer.getToolStrip().getSizeSlider()->getName(), juce::String("testStrengthSlider"));
        EXPECT_EQ(size.getMinimum(), 5.0);
        EXPECT_EQ(size.getMaximum(), 160.0);
        EXPECT_EQ(size.getTooltip(), juce::String("Changes the diameter of the brush."));
        auto& opacity = layer.getToolStrip().getOpacitySlider()->getSlider();
        EXPECT_EQ(opacity.getMinimum(), 25.0);
        EXPECT_EQ(opacity.getMaximum(), 100.0);
        EXPECT_TRUE(layer.getToolStrip().getBrushOnTool()->hideMaskOverlay) << "the canvas shows no tint";
        opacity.setValue(80.0, juce::sendNotificationSync);
        // Comes before the closing brace destroys the strip, so the layer lets go of its controls
        // while they still exist.
        layer.deactivate();
    }
    std::unique_ptr<juce::Component> strip(layer.createToolPanel());
    // The stored 0.8f times 100 is not exactly 80, hence the small tolerance.
    EXPECT_NEAR(layer.getToolStrip().getOpacitySlider()->getSlider().getValue(), 80.0, 1.0e-4);
    EXPECT_FLOAT_EQ(layer.getToolStrip().getBrushOnTool()->getBrushOpacity(), 0.8f);
    EXPECT_FLOAT_EQ(layer.getToolStrip().getBrushOffTool()->getBrushOpacity(), 0.8f);
    EXPECT_FALSE(layer.getToolStrip().getBrushOnTool()->isEraseMode());
    EXPECT_TRUE(layer.getToolStrip().getBrushOffTool()->isEraseMode());
    layer.deactivate();
    layer.setLayerCallback(nullptr);
}

// A key moves the size by 16 and holds it within 5 to 160. From 40 it goes to 24 or 56; from 150
// it would reach 166 and stops at 160, which still counts as handled because the size changed. At
// either end nothing can change, so the key is reported as not handled.
TEST_F(HdrControls, BracketKeysStepTheBrushWithinItsRangeOnlyWithAStrip)
{
    HDRBlackWhite layer;
    layer.setLayerCallback(&canvas);
    const juce::KeyPress smaller('[', 0, '['), larger(']', 0, ']');
    EXPECT_FALSE(layer.keyPressed(larger)) << "no strip, no size slider to step";
    std::unique_ptr<juce::Component> strip(layer.createToolPanel());
    struct Case { float size; bool grow; bool handled; float after; };
    const Case cases[] = {
        { 5.0f, false, false, 5.0f }, { 160.0f, true, false, 160.0f }, { 150.0f, true, true, 160.0f },
        { 40.0f, false, true, 24.0f }, { 40.0f, true, true, 56.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(juce::String(c.size) + (c.grow ? " ]" : " ["));
        // Sets the family's size behind the slider's back, so the slider still shows an older
        // value. The expected results hold only if the key steps from the family's size.
        SingleHDR::family().brushSize = c.size;
        const int undoBefore = canvas.undoStates;
        EXPECT_EQ(layer.keyPressed(c.grow ? larger : smaller), c.handled);
        EXPECT_FLOAT_EQ(SingleHDR::family().brushSize, c.after);
        EXPECT_EQ(canvas.undoStates, undoBefore + (c.handled ? 1 : 0));
        // An unhandled key does not move the slider, which may still show the size of an earlier
        // case, so the two are compared only after a handled one.
        if (c.handled)
        {
            EXPECT_DOUBLE_EQ(layer.getToolStrip().getSizeSlider()->getSlider().getValue(), c.after);
        }
    }
    EXPECT_FALSE(layer.keyPressed(juce::KeyPress('a', 0, 'a')));
    layer.deactivate();
    EXPECT_FALSE(layer.keyPressed(smaller)) << "the strip went with deactivate";
    layer.setLayerCallback(nullptr);
}

// The layer keeps the processed and the unbrushed picture and mixes them through the mask.
// Restoring therefore needs only an empty mask and one recompose of the whole picture, and the
// costly tone step must not run again.
TEST_F(HdrControls, RestoreClearsTheFamilysBrushingAndRecomposesWithoutANewToneStep)
{
    auto picture = makePicture(64, 48);
    ToneCountingHDR layer;
    HDRBlackWhite sibling;
    layer.setLayerCallback(&canvas);
    layer.setSourceImage(picture.get(), false);
    RenderRequest request;
    request.input = picture.get();
    request.base = picture.get();
    // A clone, because the layer's own result changes with the recomposes below and this picture
    // must stay as it was before any brushing.
    const SxHeldImage<SxImageRgbaBytes> unbrushedLook(layer.getResult(request)->clone());
    // The first full render runs the tone step once; this is the count that must still hold at the
    // end.
    ASSERT_EQ(layer.toneSteps, 1);

    // A brushed square, recomposed as a dab would be.
    layer.stampIntoMask([](SxImageAlphaByte& mask) { mask.fillRect({ 8.0f, 8.0f, 23.0f, 23.0f }, 255); });
    // Compares the pointers, not the contents: a style that has rendered nothing sees the very
    // mask that was just stamped.
    EXPECT_EQ(sibling.getBrushMask(), layer.getBrushMask()) << "one mask for the family";
    // The same square that was filled in the mask. It contains pixel (10, 10), the one compared
    // before and after the restore.
    request.region = { 8.0f, 8.0f, 23.0f, 23.0f };
    layer.getResult(request);
    EXPECT_NE(layer.getResultImage()->getPixel(10, 10), unbrushedLook->getPixel(10, 10));

    // Plays the part of the main component: when the layer asks for a region, it is recomposed at
    // once with the request used so far.
    canvas.onRegion = [&](const SxRectF& rect) {
        request.region = rect;
        layer.getResult(request);
    };
    std::unique_ptr<juce::Component> strip(layer.createToolPanel());
    auto* restore = dynamic_cast<juce::Button*>(findByName(*strip, "brushRestoreButton"));
    ASSERT_NE(restore, nullptr);
    const int undoBefore = canvas.undoStates;
    restore->triggerClick();
    // triggerClick only posts a message, so the loop has to run for a moment before the click
    // reaches the button's handler.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    // Bounds that end at 0 mean that no mask value is above 0.
    EXPECT_EQ(layer.getBrushMask()->getBoundsAbove(0).right, 0.0f) << "no brushing left";
    // Exactly one request, and it spans the full 64 by 48 picture rather than just the brushed
    // square.
    ASSERT_EQ(canvas.regions.size(), 1u);
    EXPECT_EQ(canvas.regions[0].right, 64.0f);
    EXPECT_EQ(canvas.regions[0].bottom, 48.0f);
    EXPECT_EQ(layer.toneSteps, 1) << "the two kept pictures were recomposed, not rendered again";
    EXPECT_EQ(canvas.undoStates, undoBefore);
    EXPECT_EQ(layer.getResultImage()->getPixel(10, 10), unbrushedLook->getPixel(10, 10));
    layer.deactivate();
    layer.setLayerCallback(nullptr);
}

// Building the page makes the pan tool current for SingleHDR and ContrastedHDR only. Building the
// strip then makes current whichever brush the family remembers, and that step is common to all
// five styles.
TEST_F(HdrControls, ThePlainStylesMakeThePanToolCurrentAndRememberTheBrushTheOthersLeaveBoth)
{
    struct Case { std::function<SingleHDR*()> make; bool keeps; };
    const Case cases[] = {
        { [] { return new SingleHDR(); }, true },
        { [] { return new ContrastedHDR(); }, true },
        { [] { return new HDRBlackWhite(); }, false },
        { [] { return new ShadowsAndHighlights(); }, false },
        { [] { return new ContrastedLight(); }, false },
    };
    for (const Case& c : cases)
    {
        // The cases share one fixture, so the family is put back to its start values here too; the
        // previous case ends with both brush flags cleared.
        SingleHDR::family().restart();
        std::unique_ptr<SingleHDR> layer(c.make());
        SCOPED_TRACE(layer->getDisplayName());
        layer->setLayerCallback(&canvas);
        canvas.setActiveTool(nullptr);

        // The shell builds the page, then the strip: the painting brush is current at start.
        layer->createControls();
        EXPECT_EQ(canvas.active, c.keeps ? &canvas.pan : nullptr);
        std::unique_ptr<juce::Component> strip(layer->createToolPanel());
        EXPECT_EQ(canvas.active, layer->getToolStrip().getBrushOnTool());

        // The erase brush chosen, then the panels torn down and built again.
        canvas.setActiveTool(layer->getToolStrip().getBrushOffTool());
        // Here the two plain styles note which brush is current. It has to happen while the strip
        // still stands and its erase brush is the active tool, so the strip is reset only
        // afterwards.
        layer->deactivate();
        strip.reset();
        EXPECT_EQ(SingleHDR::family().brushOffWasSelected.load(), c.keeps);
        EXPECT_EQ(SingleHDR::family().brushOnWasSelected.load(), ! c.keeps) << "the start values stay";
        layer->createControls();
        strip.reset(layer->createToolPanel());
        // The plain styles come back with the erase brush they noted. The others noted nothing, so
        // the start values bring back the painting brush although the erase brush was in use.
        EXPECT_EQ(canvas.active, c.keeps ? layer->getToolStrip().getBrushOffTool() : layer->getToolStrip().getBrushOnTool());
        layer->deactivate();
        strip.reset();

        // With neither brush remembered the pan tool stays current.
        SingleHDR::family().brushOnWasSelected = false;
        SingleHDR::family().brushOffWasSelected = false;
        // Clears the tool left from the round before, so whatever is current at the end was set by
        // this rebuild. For the styles that do not touch the pan tool that is nothing at all.
        canvas.setActiveTool(nullptr);
        layer->createControls();
        strip.reset(layer->createToolPanel());
        EXPECT_EQ(canvas.active, c.keeps ? &canvas.pan : nullptr);
        layer->deactivate();
        strip.reset();
        layer->setLayerCallback(nullptr);
    }
}
