// The hand-tint add-ons: the size keys, the strokes with a diameter per point and their replay
// (the colourise variant's style 6 too), damaged stored strokes and colours, the colour keys of
// the settings, the saved layer keys, the colour history's listener, and the option-panel form.
#include "BrushAddonTestSupport.h"
#include "HandTintBrushPointListAddon.h"
#include "ToolOnCanvasSupport.h"
#include "tools/tests/StrokeMaskLayer.h"

#include "foundation/SxPropertySet.h"
#include "pickers/SxLabelColorPickerWithColorHistory.h"
#include "pickers/SxLabelSliderPro.h"
#include "pickers/SxTabController.h"
#include "resources/EmbeddedResources.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxLayoutComponent.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

using namespace addontest;

namespace
{
    // The main component with a settings file of its own and a switch for the option panels.
    struct TintMain : tooltest::RegionRecorder
    {
        // With a saving delay of -1 the store never writes on a timer; it holds changes in memory
        // until it is saved or destroyed. Deleting the file before opening the store makes each
        // fixture start with no keys at all.
        TintMain()
        {
            juce::PropertiesFile::Options options;
            options.millisecondsBeforeSaving = -1;
            file.deleteFile();
            store = std::make_unique<juce::PropertiesFile>(file, options);
        }
        ~TintMain() override
        {
            // The store saves what it holds as it goes: it goes first, or it writes the file again.
            store.reset();
            file.deleteFile();
        }

        // The fixture's own store is what the tests write keys to and read them back from, so the
        // add-on under test never touches the settings of a real installation.
        juce::PropertiesFile* getSettings() const override { return store.get(); }
        bool usesToolOptionPanels() override { return optionPanels; }

        juce::File file = juce::File::createTempFile("hand_tint_settings.xml");
        std::unique_ptr<juce::PropertiesFile> store;
        bool optionPanels = false;
    };

    // The add-on under test on a layer of its own. The members are declared in order of
    // dependence: the main component and the host exist before the layer is built, and on
    // destruction the panel goes first, then the layer, the host and the main component.
    template <typename Addon>
    struct TintLayer
    {
        // Brush size, opacity and selected tool are static and survive from one test to the next,
        // so they go back to their starting values before the layer is built. The option-panel
        // switch is also set first, so that a layer asking during its construction gets the right
        // answer. The tools are not made here: the tests call createToolPanel or buildPanel before
        // they use them.
        explicit TintLayer(bool optionPanels = false)
        {
            installEmbeddedResources();
            HandTintBrushPointListAddon::sharedBrushSize = HandTintBrushPointListAddon::startBrushSize;
            HandTintBrushPointListAddon::sharedBrushOpacity = 1.0f;
            HandTintBrushPointListAddon::sharedSelectedTool = HandTintBrushPointListAddon::paintTool;
            main.optionPanels = optionPanels;
            layer = std::make_unique<StrokeMaskLayer<Addon>>(0);
            layer->setLayerCallback(&host);
            RenderRequest request;
            request.input = host.work.get();
            layer->allocateResultImage(request);
        }

        Addon& addon() const { return *layer->addon; }

        // May be called again on the same fixture. The assignment destroys the previous panel with
        // its rows before buildControls fills the new one, and relayout runs last because the rows
        // have to exist before they can be placed.
        SxLayoutComponent& buildPanel()
        {
            panel = std::make_unique<SxLayoutComponent>(true, false);
            panel->setSize(256, 500);
            addon().buildControls(panel.get());
            panel->relayout();
            return *panel;
        }

        // Feeds the points in as a pointer would: one move per point, then the finish. Each point
        // stands for both ends of its move, so every move has zero length and exactly the given
        // points are recorded.
        void paint(SxBrushLineTool* tool, std::vector<PathPoint> points)
        {
            for (auto& p : points)
                addon().strokeMoved(tool, p, p, nullptr, false);
            addon().strokeFinished(tool, points);
        }

        std::unique_ptr<SxImageAlphaByte> replay() const
        {
            return StrokeMaskLayer<Addon>::replayedMask(addon(), host.work->width, host.work->height);
        }

        TintMain main;
        HostCallback host;
        std::unique_ptr<StrokeMaskLayer<Addon>> layer;
        std::unique_ptr<SxLayoutComponent> panel;
    };

    using Tint = TintLayer<HandTintBrushPointListAddon>;
    using Colorize = TintLayer<HandTintColorizeBrushPointListAddon>;

    // A stroke as loaded from storage, without a list of diameters per point, so only the single
    // diameter describes its width. Both points lie inside the 60 × 40 mask that replayOf makes.
    SxHandTintStroke storedStroke(float diameter, int style = 0)
    {
        SxHandTintStroke stroke;
        stroke.diameter = diameter;
        stroke.style = style;
        stroke.points.add({ 10, 10, 1 });
        stroke.points.add({ 50, 30, 1 });
        return stroke;
    }

    // The mask the strokes replay into on a layer of their own (under the main component already there).
    template <typename Addon = HandTintBrushPointListAddon>
    std::unique_ptr<SxImageAlphaByte> replayOf(std::vector<SxHandTintStroke> strokes)
    {
        StrokeMaskLayer<Addon> layer(0);
        layer.addon->setFinishedStrokes(std::move(strokes));
        // The size must equal that of the host's working image: one test compares this mask with
        // the fixture's own replay, and sameMask treats masks of different sizes as unequal.
        return StrokeMaskLayer<Addon>::replayedMask(*layer.addon, 60, 40);
    }

    // The sizes are compared first, and the short circuit keeps memcmp from reading past the
    // smaller mask. The pixel count serves as the byte count because the mask holds one byte per
    // pixel.
    bool sameMask(const SxImageAlphaByte& a, const SxImageAlphaByte& b)
    {
        return a.width == b.width && a.height == b.height && std::memcmp(a.data, b.data, pixelCount(a)) == 0;
    }
}

// The step depends on the size: '[' takes 12 off 53 but 6 off 41, and ']' adds 6 to 48. The size
// stays within 5 to 250; at either limit the key is refused and the size does not change.
TEST(HandTintAddon, BracketKeysStepTheSharedSize)
{
    struct Case
    {
        int key;
        float from;
        bool accepted;
        float to;
    };
    const Case cases[] = {
        { '[', 53, true, 41 }, { '[', 41, true, 35 }, { '[', 8, true, 5 }, { '[', 5, false, 5 },
        { ']', 48, true, 54 }, { ']', 245, true, 250 }, { ']', 250, false, 250 },
    };
    Tint t;
    t.layer->createToolPanel();
    for (const auto& c : cases)
    {
        // Each row sets its own starting size, so a failing row does not disturb the ones after
        // it.
        HandTintBrushPointListAddon::sharedBrushSize = c.from;
        EXPECT_EQ(t.addon().keyPressed(c.key), c.accepted) << (char) c.key << " at " << c.from;
        EXPECT_EQ(HandTintBrushPointListAddon::sharedBrushSize, c.to) << (char) c.key << " at " << c.from;
    }
    EXPECT_FALSE(t.addon().keyPressed('X'));
}

// The tool keys return false even though they switch the tool, so the return value says nothing
// about success; the tool the host was last given is the evidence. Lower case works too, as the
// 'i' shows. B comes last because the panel already starts on the paint tool, and only a switch
// away from it makes the return visible.
TEST(HandTintAddon, LettersMakeTheirToolCurrent)
{
    Tint t;
    t.buildPanel();
    const struct
    {
        int key;
        SxTool* tool;
    } cases[] = { { 'E', t.addon().getBrushOffTool() }, { 'i', t.addon().getEyeDropperTool() },
                  { 'B', t.addon().getBrushOnTool() } };
    for (const auto& c : cases)
    {
        // Emptied for each key, so that an activation left over from the previous case cannot pass
        // for this one.
        t.host.activeTools.clear();
        EXPECT_FALSE(t.addon().keyPressed(c.key));
        EXPECT_EQ(t.host.lastActiveTool(), c.tool) << (char) c.key;
    }
}

TEST(HandTintAddon, StrokesCarryTheBrushAndOneDiameterPerPoint)
{
    Tint t;
    t.layer->createToolPanel();
    t.addon().setBrushColor(packed::make(255, 10, 20, 30));
    auto* on = t.addon().getBrushOnTool();
    ASSERT_NE(on, nullptr);
    // The size changes between the moves of a single stroke. The points land at x = 18, 30 and 42,
    // and each move must record the size in force at that moment.
    for (float size : { 6.0f, 10.0f, 14.0f })
    {
        HandTintBrushPointListAddon::sharedBrushSize = size;
        t.addon().strokeMoved(on, { size * 3, 20, 1 }, { size * 3, 20, 1 }, nullptr, false);
    }
    // The list handed to the finish is empty, yet the stroke ends up with three points: the add-on
    // gathers them during strokeMoved and does not depend on this argument.
    std::vector<PathPoint> ignored;
    t.addon().strokeFinished(on, ignored);
    const auto strokes = t.addon().getFinishedStrokes();
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].points.size(), 3);
    EXPECT_EQ(strokes[0].brushDiameters, (std::vector<float> { 6, 10, 14 }));
    EXPECT_EQ(strokes[0].diameter, 14.0f) << "the size it finished with";
    EXPECT_EQ(strokes[0].colour, packed::make(255, 10, 20, 30));
    EXPECT_EQ(strokes[0].style, 0);
    // Compared with the live static and not with a number, because the fixture does not reset the
    // hue variance.
    EXPECT_EQ(strokes[0].hueVariance, HandTintBrushPointListAddon::sharedHueVariance);

    // The replay stamps every point with the finishing diameter.
    SxHandTintStroke uniform = strokes[0];
    // Diameters of 6, 10, 14 and of 14, 14, 14 must give the same mask, which shows that the
    // replay does not use the list per point.
    uniform.brushDiameters.assign(3, 14.0f);
    EXPECT_TRUE(sameMask(*t.replay(), *replayOf({ uniform })));
    // Row 20, column 18 is the first point of the stroke. Paint there proves that the comparison
    // above was not between two blank masks.
    EXPECT_GT(t.replay()->getLinePointer(20)[18], 0);
}

// Inverting swaps paint for erase over a filled starting mask. A second inversion has to bring
// back style 6 and not the plain paint style 0, or the stroke would lose its colourise meaning.
TEST(HandTintAddon, ColorizeStrokesAreStyleSixInvertedToEraseAndBack)
{
    Colorize c;
    c.layer->createToolPanel();
    HandTintBrushPointListAddon::sharedBrushSize = 10.0f;
    c.paint(c.addon().getBrushOnTool(), { { 20, 20, 1 }, { 40, 20, 1 } });
    ASSERT_EQ(c.addon().getFinishedStrokes().at(0).style, 6);
    c.addon().invertMask();
    EXPECT_EQ(c.addon().getFinishedStrokes()[0].style, (int) SxStroke::erase);
    EXPECT_TRUE(c.addon().isInitialMaskFilled());
    c.addon().invertMask();
    EXPECT_EQ(c.addon().getFinishedStrokes()[0].style, 6);

    // Style 6 paints the mask exactly as style 0 does.
    const auto painted = replayOf<HandTintColorizeBrushPointListAddon>({ storedStroke(10, 6) });
    EXPECT_TRUE(sameMask(*replayOf({ storedStroke(10, 0) }), *painted));
    // Some pixels are zero, but not all of them, so the two equal masks are neither both blank nor
    // both full.
    EXPECT_GT(countOf(*painted, 0), 0u);
    EXPECT_LT(countOf(*painted, 0), pixelCount(*painted));
}

// Zero, negative, huge and NaN diameters can reach the replay from stored data. A loop whose step
// or extent followed such a value directly might never end, so the test asks for a mask within a
// generous time and makes no claim about its contents. The steady clock is not affected by changes
// to the system time.
TEST(HandTintAddon, DamagedStoredDiametersReplayQuickly)
{
    for (float diameter : { 0.0f, -3.0f, 1e9f, std::numeric_limits<float>::quiet_NaN() })
    {
        Tint t;
        t.addon().setFinishedStrokes({ storedStroke(diameter) });
        const auto start = std::chrono::steady_clock::now();
        const auto mask = t.replay();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << diameter;
        ASSERT_NE(mask, nullptr);
    }
}

TEST(HandTintAddon, ColoursFromTheSettingsAreHeldToBytes)
{
    struct Case
    {
        const char* red;
        const char* green;
        uint8_t expectedRed, expectedGreen;
    };
    // Values out of range go to the nearest end and fractions are cut off: 300 gives 255, -5 gives
    // 0 and 77.9 gives 77. The text nan ends as 255, while inf ends as 128, the same value the
    // missing blue key gives.
    const Case cases[] = { { "300", "-5", 255, 0 }, { "nan", "77.9", 255, 77 }, { "12", "inf", 12, 128 } };
    for (const auto& c : cases)
    {
        // The keys are written before the layer is built because the colour is checked straight
        // after construction. The main component lives only for one pass, so it is gone before the
        // next one, or the fixture below, makes another.
        TintMain main;
        main.store->setValue("BrushAddonColor.red", c.red);
        main.store->setValue("BrushAddonColor.green", c.green);
        StrokeMaskLayer<HandTintBrushPointListAddon> layer(0);
        const PackedColor colour = layer.addon->getBrushColor();
        EXPECT_EQ(packed::red(colour), c.expectedRed) << c.red;
        EXPECT_EQ(packed::green(colour), c.expectedGreen) << c.green;
        EXPECT_EQ(packed::blue(colour), 128) << "the default";
        EXPECT_EQ(packed::alpha(colour), 255) << "the default";
    }
    // The layer's own keys have another prefix and are read by loadProperties. The limits are the
    // same, but a missing channel falls back to 120 here and not to 128.
    Tint t;
    SxPropertySet set;
    set.setStringValue("brushColor.red", "1000");
    set.setStringValue("brushColor.green", "-1");
    t.addon().loadProperties(set, nullptr);
    EXPECT_EQ(packed::red(t.addon().getBrushColor()), 255);
    EXPECT_EQ(packed::green(t.addon().getBrushColor()), 0);
    EXPECT_EQ(packed::blue(t.addon().getBrushColor()), 120) << "a missing key reads as 120";
}

TEST(HandTintAddon, PanelPagesAndEveryControlRewritesTheColourKeys)
{
    Tint t;
    // Four different channel values, alpha first, so that a mix-up of channels shows when the keys
    // are read back.
    t.addon().setBrushColor(packed::make(200, 1, 2, 3));
    auto& panel = t.buildPanel();
    auto* tabs = findIn<SxTabController>(panel, "toolEffectTabController");
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->getNumPages(), 3);
    for (const char* name : { "manualBrushSizeSlider01", "manualBrushOpacitySlider01", "HandTintBrushColorPicker" })
        EXPECT_NE(findDescendantByName(*tabs->getPage(0), name), nullptr) << name;
    for (const char* name : { "manualBrushSizeSlider02", "manualBrushOpacitySlider02" })
        EXPECT_NE(findDescendantByName(*tabs->getPage(1), name), nullptr) << name;
    EXPECT_NE(findDescendantByName(*tabs->getPage(2), "hueVarianceSlider"), nullptr);
    auto* clear = findIn<juce::Button>(*tabs->getPage(2), "clearSelectionButton");
    ASSERT_NE(clear, nullptr);
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_NE(findDescendantByName(panel, "resetToolButton"), nullptr);
    // Building the panel is enough to make the paint tool active; no key or click is needed.
    EXPECT_EQ(t.host.lastActiveTool(), t.addon().getBrushOnTool());
    EXPECT_EQ(t.addon().getColorPicker()->getPaletteLabel().getText(), "Color Palette : ");

    auto* opacity = findIn<SxLabelSliderPro>(*tabs->getPage(1), "manualBrushOpacitySlider02");
    ASSERT_NE(opacity, nullptr);
    // Neither control has to do with colour, yet each must cause all four keys to be written. The
    // casts give the slider and the button one common pointer type for the list.
    for (juce::Component* control : { (juce::Component*) &opacity->getSlider(), (juce::Component*) clear })
    {
        // The keys are removed before each control is tried, so a value found afterwards was
        // written by this very call. The fallback of -1 below cannot be mistaken for a stored
        // channel.
        for (const char* key : { "BrushAddonColor.red", "BrushAddonColor.green", "BrushAddonColor.blue",
                                 "BrushAddonColor.alpha" })
            t.main.store->removeValue(key);
        t.addon().controlChanged(control);
        EXPECT_EQ(t.main.store->getIntValue("BrushAddonColor.red", -1), 1);
        EXPECT_EQ(t.main.store->getIntValue("BrushAddonColor.green", -1), 2);
        EXPECT_EQ(t.main.store->getIntValue("BrushAddonColor.blue", -1), 3);
        EXPECT_EQ(t.main.store->getIntValue("BrushAddonColor.alpha", -1), 200);
    }
}

TEST(HandTintAddon, TheLayerKeepsBrushToolAndColourAndTheStoredToolReturns)
{
    SxPropertySet set;
    {
        // This fixture is gone before the second one is built, and the second one resets the
        // statics. Whatever size, opacity and tool are found later must therefore have come
        // through the property set.
        Tint t;
        t.buildPanel();
        HandTintBrushPointListAddon::sharedBrushSize = 77.0f;
        HandTintBrushPointListAddon::sharedBrushOpacity = 0.25f;
        t.addon().setBrushColor(packed::make(255, 40, 50, 60));
        t.host.setActiveTool(t.addon().getEyeDropperTool());
        t.addon().toolSelectionChanged(t.addon().getEyeDropperTool(), true);
        t.addon().saveProperties(set, nullptr);
        t.addon().deactivate();
        EXPECT_EQ(HandTintBrushPointListAddon::sharedSelectedTool, HandTintBrushPointListAddon::eyeDropper)
            << "deactivate keeps the selected tool";
    }
    Tint again;
    // Loaded before any panel exists. The stored tool is only remembered at this point; building
    // the panel further down makes it active.
    again.addon().loadProperties(set, nullptr);
    EXPECT_EQ(HandTintBrushPointListAddon::sharedBrushSize, 77.0f);
    EXPECT_EQ(HandTintBrushPointListAddon::sharedBrushOpacity, 0.25f);
    EXPECT_EQ(HandTintBrushPointListAddon::sharedSelectedTool, HandTintBrushPointListAddon::eyeDropper);
    EXPECT_EQ(packed::red(again.addon().getBrushColor()), 40);
    EXPECT_EQ(packed::green(again.addon().getBrushColor()), 50);
    EXPECT_EQ(packed::blue(again.addon().getBrushColor()), 60);
    again.buildPanel();
    EXPECT_EQ(again.host.lastActiveTool(), again.addon().getEyeDropperTool());
    EXPECT_EQ(again.layer->activeTool.getComponent(), again.addon().getEyeDropperTool());

    SxPropertySet empty;
    empty.setStringValue("SxLabelColorPickerWithColorHistoryPaletteName", "");
    // The panel is open during this load, so the label on the live picker has to change along with
    // the name the add-on holds.
    again.addon().loadProperties(empty, nullptr);
    EXPECT_EQ(again.addon().getPaletteName(), "Color Palette : ");
    EXPECT_EQ(again.addon().getColorPicker()->getPaletteLabel().getText(), "Color Palette : ");
}

TEST(HandTintAddon, AnotherWidgetKeepsTheColourHistoryListener)
{
    // Has no behaviour of its own; only its address matters, as the identity of another listener.
    struct Other : ColorHistoryChangedCallback
    {
    } other;
    {
        Tint t;
        t.buildPanel();
        // The cast gives the address of the listener base inside the picker, which is the pointer
        // the main component holds.
        EXPECT_EQ(t.main.getChangedCallback(), static_cast<ColorHistoryChangedCallback*>(t.addon().getColorPicker()));
        t.main.setChangedCallback(&other);
        t.addon().deactivate();
        EXPECT_EQ(t.main.getChangedCallback(), &other) << "deactivate";
        // Building the panel registers the new picker as the listener, so the other widget has to
        // take the place again before the second half.
        t.buildPanel();
        t.main.setChangedCallback(&other);
        // The add-on goes while its picker is still on the panel.
        t.layer.reset();
        t.panel.reset();
        EXPECT_EQ(t.main.getChangedCallback(), &other) << "destructor";
    }
    Tint t;
    t.buildPanel();
    t.addon().deactivate();
    EXPECT_EQ(t.main.getChangedCallback(), nullptr) << "its own picker is let go";
}

TEST(HandTintAddon, OptionPanelFormPutsTheRowsIntoTheTools)
{
    // With the option panels on, the size and opacity rows belong to each tool's own component and
    // carry names without the page suffix 01 or 02. The tab pages keep the colour picker.
    Tint t(true);
    t.layer->createToolPanel();
    auto* on = t.addon().getBrushOnTool();
    ASSERT_NE(on, nullptr);
    for (const char* name : { "resetToolButton", "brushSize", "manualBrushSizeSlider", "brushOpacity",
                              "manualBrushOpacitySlider" })
        EXPECT_NE(findDescendantByName(*on->getToolUIComponent(), name), nullptr) << name;
    // The erase tool has its own size slider, which must start from the shared size that the
    // fixture has just reset.
    auto* size = findIn<SxSlider>(*t.addon().getBrushOffTool()->getToolUIComponent(), "manualBrushSizeSlider");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->getSlider().getValue(), HandTintBrushPointListAddon::startBrushSize);

    auto& panel = t.buildPanel();
    EXPECT_EQ(findDescendantByName(panel, "toolsLabel"), nullptr) << "no tool strip";
    for (const char* name : { "manualBrushSizeSlider01", "manualBrushSizeSlider02", "hueVarianceSlider",
                              "clearSelectionButton" })
        EXPECT_EQ(findDescendantByName(panel, name), nullptr) << name;
    EXPECT_NE(findDescendantByName(panel, "HandTintBrushColorPicker"), nullptr);
    EXPECT_NE(findDescendantByName(panel, "toolEffectTabController"), nullptr);
}

TEST(HandTintAddon, ColorizeVariantHasItsOwnPaintToolAndNoPicker)
{
    Colorize c;
    auto& panel = c.buildPanel();
    EXPECT_EQ(findDescendantByName(panel, "HandTintBrushColorPicker"), nullptr);
    ASSERT_NE(c.addon().getBrushOnTool(), nullptr);
    EXPECT_EQ(c.addon().getBrushOnTool()->getTooltip(), "Paint using the original color : keyboard ( B )");
    Tint t;
    t.layer->createToolPanel();
    EXPECT_EQ(t.addon().getBrushOnTool()->getTooltip(), "Paint using a custom color : keyboard ( B )");
    EXPECT_EQ(t.addon().getBrushOffTool()->getTooltip(), "Erase the paint : keyboard ( E )");
}

// The full image is four times the working image in both directions, so a diameter of 10 becomes
// 40 and x = 50 becomes 200. The end call has to follow the begin call, or the strokes would stay
// at the large scale.
TEST(HandTintAddon, AFullSizeRenderScalesTheStrokesAndRestoresThem)
{
    Tint t;
    t.addon().setFinishedStrokes({ storedStroke(10) });
    auto work = filledImage(100, 50, 0), full = filledImage(400, 200, 0);
    // A cache at working size would not fit the full-size render. It is set here so that the null
    // found after the begin call shows it was dropped.
    t.addon().setMaskCache(std::make_unique<SxImageAlphaByte>(100, 50));
    t.addon().beginFullSizeRender(work.get(), full.get());
    EXPECT_EQ(t.addon().getMaskCache(), nullptr);
    // A copy, taken while the strokes are scaled.
    const auto scaled = t.addon().getFinishedStrokes();
    EXPECT_EQ(scaled[0].diameter, 40.0f);
    EXPECT_EQ(scaled[0].points[1].x, 200.0f);
    t.addon().endFullSizeRender(work.get(), full.get());
    EXPECT_EQ(t.addon().getFinishedStrokes()[0].diameter, 10.0f);
}
