// The brush point-list add-on and its panel form: strokes kept with their brush, the replays
// of every mode, Fill, Clear and Invert on the base state and the list, the full-size rescale,
// the tools' lifetime, and the panel's rows, keys and saved keys.
#include "BrushAddonTestSupport.h"
#include "BrushPointListAddonEffectUI.h"
#include "ToolOnCanvasSupport.h"
#include "tools/tests/StrokeMaskLayer.h"

#include "foundation/SxPropertySet.h"
#include "pickers/SxLabelSliderPro.h"
#include "resources/EmbeddedResources.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxLayoutComponent.h"

#include <gtest/gtest.h>

using namespace addontest;

namespace
{
    // Exercises the add-on that keeps strokes as point lists instead of pixels, in its plain form
    // and its panel form. Points arrive through strokeMoved, strokeFinished turns them into a
    // stored stroke with the shared brush settings, and drawStrokes replays the list into a mask.
    // Fill, Clear and Invert change only a base flag and the list, so their effect shows up in the
    // next replay. Brush size and opacity are static, shared by both forms, and the fixture resets
    // them for each layer it builds.
    struct StrokeRecorder : SxBrushLineToolCallback
    {
        void strokeMoved(SxBrushLineTool*, const PathPoint& to, const PathPoint&, SxBrush*, bool) override { moves.push_back(to); }
        void strokeFinished(SxBrushLineTool*, std::vector<PathPoint>& points) override { finished.push_back(points); }
        std::vector<PathPoint> moves;
        std::vector<std::vector<PathPoint>> finished;
    };

    template <typename Addon>
    struct LayerWithStrokes
    {
        // The add-on is created by the layer and bound here as a reference, so layer has to stay
        // declared before addon: members are initialised in declaration order.
        explicit LayerWithStrokes(int filled = 0) : layer(filled), addon(*layer.addon)
        {
            installEmbeddedResources();
            // A new fixture overwrites the statics, so a test must set its own sizes after
            // constructing it, and values seen after a second fixture cannot be left over from the
            // first.
            BrushPointListAddon::sharedBrushSize = BrushPointListAddon::startBrushSize;
            BrushPointListAddon::sharedBrushOpacity = 1.0f;
            layer.setLayerCallback(&host);
            RenderRequest request;
            request.input = host.work.get();
            // Gives the layer a result image the size of the host's work image; the regions that
            // strokes ask to render are clipped to it.
            layer.allocateResultImage(request);
        }

        // One stroke through the points, as the line tool hands it over.
        void paint(SxBrushLineTool* tool, std::vector<PathPoint> points)
        {
            // Each point is passed as both ends of its segment and without a brush. The vector is
            // taken by value because strokeFinished wants a non-const reference.
            for (auto& p : points)
                addon.strokeMoved(tool, p, p, nullptr, false);
            addon.strokeFinished(tool, points);
        }

        // The mask is prefilled with base and the strokes are drawn over it. The method is const
        // only for the fixture: drawStrokes works on the add-on and, in the modes for the current
        // stroke, also takes its pending points.
        std::unique_ptr<SxImageAlphaByte> replay(int mode, uint8_t base = 0) const
        {
            auto mask = std::make_unique<SxImageAlphaByte>(60, 40);
            std::memset(mask->data, base, pixelCount(*mask));
            addon.drawStrokes(mask.get(), mode);
            return mask;
        }

        // Declared first so that it is recording before the layer exists and until after it is
        // gone.
        tooltest::RegionRecorder main;
        HostCallback host;
        StrokeMaskLayer<Addon> layer;
        Addon& addon;
    };

    using PlainLayer = LayerWithStrokes<BrushPointListAddon>;
    using PanelLayer = LayerWithStrokes<BrushPointListAddonEffectUI>;

    uint8_t at(const SxImageAlphaByte& mask, int x, int y) { return mask.getLinePointer(y)[x]; }

    // The holder owns the panel and the returned pointer is valid only as long as it does. Callers
    // declare it after the layer, so the panel is destroyed first.
    SxLayoutComponent* builtPanel(PanelLayer& t, std::unique_ptr<SxLayoutComponent>& holder)
    {
        holder = std::make_unique<SxLayoutComponent>(true, false);
        // The size is fixed before the rows are built, since the positions checked in the panel
        // test depend on the width.
        holder->setSize(256, 400);
        t.addon.buildControls(holder.get());
        // The host lays its page out once every row is in.
        holder->relayout();
        return holder.get();
    }
}

TEST(BrushPointListAddon, StrokesKeepTheirPointsAndTheSharedBrush)
{
    PlainLayer t;
    t.layer.createToolPanel();
    StrokeRecorder listener;
    t.addon.strokeListener = &listener;
    BrushPointListAddon::sharedBrushSize = 20.0f;
    BrushPointListAddon::sharedBrushOpacity = 0.5f;

    // No result of the add-on is needed yet: the move alone marks the stroke as in progress and
    // renders the area around the point.
    t.addon.strokeMoved(t.addon.getBrushOffTool(), { 30, 20, 1 }, { 30, 20, 1 }, nullptr, true);
    EXPECT_TRUE(t.addon.isStrokeInProgress());
    ASSERT_EQ(t.main.regions.size(), 1u);
    tooltest::expectAt({ t.main.regions[0].left, t.main.regions[0].top }, 19.0f, 9.0f, "h = 20 / 2 + 1 around the point");
    tooltest::expectAt({ t.main.regions[0].right, t.main.regions[0].bottom }, 41.0f, 31.0f, "clipped to the result");
    // With h = 11 the point 58, 38 would reach 69, 49; the region stops at 59, 39, the last pixel
    // of a 60 by 40 result.
    t.addon.strokeMoved(t.addon.getBrushOffTool(), { 58, 38, 1 }, { 30, 20, 1 }, nullptr, true);
    EXPECT_EQ(t.main.regions[1].right, 59.0f);
    EXPECT_EQ(t.main.regions[1].bottom, 39.0f);

    std::vector<PathPoint> points { { 30, 20, 1 }, { 58, 38, 1 } };
    // Cleared first, so that a flag found set afterwards can come only from strokeFinished.
    t.layer.setNeedsRender(false);
    t.addon.strokeFinished(t.addon.getBrushOffTool(), points);
    EXPECT_FALSE(t.addon.isStrokeInProgress());
    EXPECT_FALSE(t.layer.needsRender()) << "no render asked unless the host wants one";
    const auto strokes = t.addon.getFinishedStrokes();
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].points.size(), 2);
    EXPECT_EQ(strokes[0].colour, 0u);
    // Opacity and diameter are those of the shared brush, stored with the stroke, so that later
    // changes to the sliders need not alter strokes already drawn.
    EXPECT_EQ(strokes[0].opacity, 0.5f);
    EXPECT_EQ(strokes[0].diameter, 20.0f);
    EXPECT_EQ(strokes[0].softness, 1.0f);
    EXPECT_EQ(strokes[0].style, SxStroke::erase) << "drawn with brushOffTool";
    // Finishing also empties the pending list; points left there would be drawn again as part of
    // the next stroke.
    EXPECT_TRUE(t.addon.takePendingPoints().empty());
    // The listener receives the same moves and the same finish that the add-on handles itself.
    EXPECT_EQ(listener.moves.size(), 2u);
    ASSERT_EQ(listener.finished.size(), 1u);

    t.addon.renderOnStrokeFinished = 1;
    t.paint(t.addon.getBrushOnTool(), { { 5, 5, 1 } });
    EXPECT_TRUE(t.layer.needsRender());
    EXPECT_EQ(t.addon.getFinishedStrokes()[1].style, SxStroke::paint);
}

TEST(BrushPointListAddon, FillThreeStrokesInvertReplaysEmpty)
{
    PlainLayer t;
    t.layer.createToolPanel();
    auto* fill = findIn<juce::Button>(*t.addon.getBrushOnTool()->getToolUIComponent(), "fillButton1");
    ASSERT_NE(fill, nullptr);
    t.layer.buttonClicked(fill);
    EXPECT_TRUE(t.addon.isInitialMaskFilled());
    // Three separate strokes, so that the inversion below has to reach the whole list and not just
    // the last entry.
    for (float x : { 10.0f, 30.0f, 50.0f })
        t.paint(t.addon.getBrushOnTool(), { { x, 20, 1 }, { x, 30, 1 } });
    const auto filled = StrokeMaskLayer<BrushPointListAddon>::replayedMask(t.addon, 60, 40);
    // The base is already 255 everywhere, and painting on top must neither wrap round nor lower
    // it.
    EXPECT_EQ(countOf(*filled, 255), pixelCount(*filled)) << "paint over the filled base";

    // Pressed in the off tool's panel this time: the buttons of both panels act on the one add-on.
    t.layer.buttonClicked(findIn<juce::Button>(*t.addon.getBrushOffTool()->getToolUIComponent(), "invertButton2"));
    EXPECT_FALSE(t.addon.isInitialMaskFilled());
    // Inverting turns the base flag over and swaps paint and erase in each stroke, with no pixels
    // involved. A full base with paint strokes becomes an empty base with erase strokes, and
    // erasing from 0 leaves 0.
    for (const auto& s : t.addon.getFinishedStrokes())
        EXPECT_EQ(s.style, SxStroke::erase);
    const auto mask = StrokeMaskLayer<BrushPointListAddon>::replayedMask(t.addon, 60, 40);
    EXPECT_EQ(countOf(*mask, 0), pixelCount(*mask));

    // Inverted back, the same strokes paint over the empty base.
    t.addon.invertMask();
    EXPECT_TRUE(t.addon.isInitialMaskFilled());
    // replay hands over a mask of zeros here, whatever the base flag says. The point 30, 25 lies
    // midway along the stroke from 30, 20 to 30, 30.
    EXPECT_GT(at(*t.replay(BrushPointListAddon::finishedOnly), 30, 25), 0);

    // Clear has to reset both parts: a base left filled, or a stroke left in the list, would still
    // show in the next replay.
    t.layer.buttonClicked(findIn<juce::Button>(*t.addon.getBrushOnTool()->getToolUIComponent(), "clearButton1"));
    EXPECT_FALSE(t.addon.isInitialMaskFilled());
    EXPECT_TRUE(t.addon.getFinishedStrokes().empty());
}

TEST(BrushPointListAddon, ReplayModesDrawWhatTheyName)
{
    PlainLayer t;
    t.layer.createToolPanel();
    // A small brush keeps the dabs apart: the points used here are at least 10 pixels from one
    // another, so paint at one cannot be mistaken for paint at its neighbour.
    BrushPointListAddon::sharedBrushSize = 6.0f;
    auto* on = t.addon.getBrushOnTool();
    t.paint(on, { { 5, 5, 1 } });
    // These two moves are not followed by a finish, so the add-on holds one stored stroke and one
    // still in progress.
    t.addon.strokeMoved(on, { 20, 20, 1 }, { 20, 20, 1 }, nullptr, false);
    t.addon.strokeMoved(on, { 30, 20, 1 }, { 20, 20, 1 }, nullptr, false);

    struct Seen { int x, y; };
    const auto painted = [&](const SxImageAlphaByte& m, Seen s) { return at(m, s.x, s.y) > 0; };
    const Seen finished { 5, 5 }, first { 20, 20 }, second { 30, 20 }, third { 45, 20 };

    const auto whole = t.replay(BrushPointListAddon::wholeCurrent);
    EXPECT_FALSE(painted(*whole, finished));
    EXPECT_TRUE(painted(*whole, first) && painted(*whole, second));
    EXPECT_TRUE(t.addon.takePendingPoints().empty()) << "a whole replay takes the pending points too";

    // Added after the whole replay has emptied the pending list, so this is the one new point for
    // the next replay.
    t.addon.strokeMoved(on, { 45, 20, 1 }, { 30, 20, 1 }, nullptr, false);
    // Draws the points added since the last take and marks them as taken, so a caller can extend
    // an existing mask without painting earlier points twice.
    const auto newOnes = t.replay(BrushPointListAddon::newPointsOfCurrent);
    EXPECT_TRUE(painted(*newOnes, third));
    EXPECT_FALSE(painted(*newOnes, first) || painted(*newOnes, second) || painted(*newOnes, finished));
    const auto nothingNew = t.replay(BrushPointListAddon::newPointsOfCurrent);
    EXPECT_EQ(countOf(*nothingNew, 0), pixelCount(*nothingNew)) << "the second replay has no new points";

    // Points already taken as pending still belong to the current stroke, so this mode draws them
    // again.
    const auto all = t.replay(BrushPointListAddon::finishedAndCurrent);
    for (Seen s : { finished, first, second, third })
        EXPECT_TRUE(painted(*all, s)) << s.x;
    const auto done = t.replay(BrushPointListAddon::finishedOnly);
    EXPECT_TRUE(painted(*done, finished));
    EXPECT_FALSE(painted(*done, third));

    // Over what the mask holds: an erase stroke lowers a full mask.
    t.paint(t.addon.getBrushOffTool(), { { 40, 30, 1 } });
    // The mask starts at 255 because an erase stroke over zeros would leave no trace to check.
    EXPECT_LT(at(*t.replay(BrushPointListAddon::finishedOnly, 255), 40, 30), 255);
}

TEST(BrushPointListAddon, AFullSizeRenderScalesTheStrokesAndRestoresThem)
{
    PlainLayer t;
    BrushPointListAddon::sharedBrushSize = 10.0f;
    // Painted with a null tool, as no tool panel was built; the stroke is stored all the same.
    t.paint(nullptr, { { 10, 5, 1 }, { 20, 8, 1 } });
    auto work = filledImage(100, 50, 0), full = filledImage(400, 200, 0);
    t.addon.setMaskCache(std::make_unique<SxImageAlphaByte>(100, 50));

    // Both ratios are 4, from 100 to 400 and from 50 to 200. The diameter 10 becomes 40 and the
    // point 20, 8 becomes 80, 32. The cached mask has the old size and is dropped.
    t.addon.beginFullSizeRender(work.get(), full.get());
    EXPECT_EQ(t.addon.getMaskCache(), nullptr);
    auto scaled = t.addon.getFinishedStrokes();
    EXPECT_EQ(scaled[0].diameter, 40.0f);
    tooltest::expectAt(scaled[0].points[1], 80.0f, 32.0f, "points × width and height ratios");
    // Has to follow each scaled start, or the strokes would stay at full-size coordinates while
    // the work image is drawn.
    t.addon.endFullSizeRender(work.get(), full.get());
    // Fetched again, because the list read during the full-size render holds the scaled values.
    auto restored = t.addon.getFinishedStrokes();
    EXPECT_EQ(restored[0].diameter, 10.0f);
    tooltest::expectAt(restored[0].points[1], 20.0f, 8.0f, "restored");

    // An end without a scaled start has nothing to undo: the strokes stay.
    t.addon.endFullSizeRender(work.get(), full.get());
    EXPECT_EQ(t.addon.getFinishedStrokes().size(), 1u);
    // A new picture drops the cache, not the strokes.
    t.addon.setMaskCache(std::make_unique<SxImageAlphaByte>(100, 50));
    t.addon.setSourceImage(work.get(), false);
    EXPECT_EQ(t.addon.getMaskCache(), nullptr);
    EXPECT_EQ(t.addon.getFinishedStrokes().size(), 1u);
}

TEST(BrushPointListAddon, ToolsSlidersAndKeys)
{
    PlainLayer t;
    t.layer.createToolPanel();
    auto* on = t.addon.getBrushOnTool();
    auto* off = t.addon.getBrushOffTool();
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->lineCallback, &t.addon);
    EXPECT_EQ(on->getBrushSoftness(), BrushPointListAddon::sharedToolSoftness);
    EXPECT_TRUE(off->isEraseMode());
    EXPECT_EQ(t.addon.getOnSizeSlider()->getSlider().getTooltip(), juce::String("Increase the size of the brush strokes"));

    t.addon.getOnSizeSlider()->getSlider().setValue(44.0, juce::sendNotificationSync);
    EXPECT_EQ(off->getBrushSize(), 44.0f);
    EXPECT_EQ(t.addon.getOffSizeSlider()->getSlider().getValue(), 44.0);

    BrushPointListAddon::sharedBrushSize = 30.0f;
    // One step of 25 takes 30 to the lower limit of 5, so the next press of the same key has
    // nothing to change and returns false.
    EXPECT_TRUE(t.addon.keyPressed(91));
    EXPECT_EQ(BrushPointListAddon::sharedBrushSize, 5.0f);
    EXPECT_FALSE(t.addon.keyPressed(91));
    t.addon.strokeMoved(on, { 1, 1, 1 }, { 1, 1, 1 }, nullptr, false);
    // From 5 the size could grow to 30, so the refusal is due to the open stroke: a change now
    // would give one stroke two diameters.
    EXPECT_FALSE(t.addon.keyPressed(93)) << "refused while a stroke is in progress";

    // Selecting the tool gives the host something to let go of, which the null check after
    // deactivate relies on.
    on->setSelected(true);
    t.layer.deactivate();
    EXPECT_TRUE(t.layer.getTools().empty());
    EXPECT_EQ(t.host.lastActiveTool(), nullptr);
    t.layer.createToolPanel();
    t.layer.createToolPanel();
    EXPECT_EQ(t.layer.getTools().size(), 2u);

    PlainLayer quiet;
    // Must be set before addTools, which then adds nothing to the layer.
    quiet.addon.toolsSuppressed = true;
    quiet.addon.addTools(&quiet.layer);
    EXPECT_TRUE(quiet.layer.getTools().empty());
}

TEST(BrushPointListAddonEffectUI, PanelRows)
{
    PanelLayer t;
    std::unique_ptr<SxLayoutComponent> holder;
    auto* panel = builtPanel(t, holder);
    auto* on = t.addon.getBrushOnTool();
    auto* off = t.addon.getBrushOffTool();
    ASSERT_NE(on, nullptr);
    // The panel form listens to its tools through a second callback as well.
    EXPECT_EQ(on->secondCallback, &t.addon);
    EXPECT_FLOAT_EQ(off->getBrushSoftness(), 0.2f);
    EXPECT_EQ(t.addon.getOnSizeSlider(), nullptr) << "the panel form has sliders of its own";

    auto* reset = findIn<SxImageButton>(*panel, "resetToolButton");
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->getTooltip(), juce::String("Reset all paint strokes"));
    auto* strip = on->getParentComponent();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip, reset->getParentComponent());
    // The three buttons are 24 wide with gaps of 28 and 29 between them, in the strip of a panel
    // 256 wide.
    EXPECT_EQ(on->getBounds(), juce::Rectangle<int>(62, 3, 24, 24));
    EXPECT_EQ(off->getBounds(), juce::Rectangle<int>(114, 3, 24, 24));
    EXPECT_EQ(reset->getBounds(), juce::Rectangle<int>(167, 3, 24, 24));
    EXPECT_EQ(strip->getHeight(), 47);
    ASSERT_NE(findDescendantByName(*panel, "toolsLabel"), nullptr);
    auto* size = findIn<SxProBrushSizeSlider>(*panel, "manualBrushSizeSlider02");
    auto* opacity = findIn<SxLabelSliderPro>(*panel, "manualBrushOpacitySlider02");
    ASSERT_NE(size, nullptr);
    ASSERT_NE(opacity, nullptr);
    EXPECT_EQ(size->getSlider().getMinimum(), 5.0);
    EXPECT_EQ(size->getSlider().getMaximum(), 250.0);
    EXPECT_EQ(size->getSlider().getValue(), 120.0);
    EXPECT_EQ(opacity->getSlider().getTooltip(), juce::String("Adjust the strength of the brush strokes"));
    // With nothing loaded the selected index is 0, so building the panel also activates the on
    // tool, both at the host and in the layer.
    EXPECT_EQ(t.host.lastActiveTool(), on) << "tool 0 made current";
    EXPECT_EQ(t.layer.getActiveTool(), on);

    // A slider change reaches both tools.
    BrushPointListAddon::sharedBrushOpacity = 0.25f;
    // The slider itself has not been moved, so the 0.25 found on the tool comes from the shared
    // value, which this handler passes on to the tools.
    t.addon.sliderValueChanged(&opacity->getSlider());
    EXPECT_EQ(off->getBrushOpacity(), 0.25f);

    // The panel goes first, the tools stay with the layer.
    holder.reset();
    // The tool was a child of the panel's strip but belongs to the layer. Destroying the panel
    // must detach it and not delete it, so the old pointer is still usable and has no parent.
    EXPECT_EQ(t.addon.getBrushOnTool(), on);
    EXPECT_EQ(on->getParentComponent(), nullptr);
}

TEST(BrushPointListAddonEffectUI, KeysChooseToolsAndStepTheSize)
{
    struct Case { float from; int key; float to; bool used; };
    for (const auto& c : { Case { 20, 91, 5, true }, Case { 5, 91, 5, false }, Case { 240, 93, 250, true },
                           Case { 250, 93, 250, false } })
    {
        SCOPED_TRACE(juce::String(c.from) + " key " + juce::String(c.key));
        PanelLayer t;
        std::unique_ptr<SxLayoutComponent> holder;
        builtPanel(t, holder);
        // Assigning the static alone does not touch the tools built at 120, so a refused key
        // leaves them at 120 while a used one brings them to the new size.
        BrushPointListAddon::sharedBrushSize = c.from;
        EXPECT_EQ(t.addon.keyPressed(c.key), c.used);
        EXPECT_EQ(BrushPointListAddon::sharedBrushSize, c.to);
        EXPECT_EQ(t.addon.getBrushOffTool()->getBrushSize(), c.used ? c.to : 120.0f);
        if (c.used)
        {
            EXPECT_EQ(t.addon.getSizeSlider()->getSlider().getValue(), c.to);
        }
    }

    PanelLayer t;
    t.layer.createToolPanel();
    EXPECT_EQ(t.layer.getTools().size(), 2u);
    struct Choice { int key; SxTool* tool; };
    // Letters work in either case. 'b' and 'O' both lead to the on tool, and the second still
    // reaches the host, so being made active there does not yet count as being selected.
    for (const auto& c : { Choice { 'E', t.addon.getBrushOffTool() }, Choice { 'b', t.addon.getBrushOnTool() },
                           Choice { 'O', t.addon.getBrushOnTool() } })
    {
        // Emptied for each key, so that the last active tool can come only from this press.
        t.host.activeTools.clear();
        // The return value is false although the tool changes; for these keys it does not tell
        // whether something happened.
        EXPECT_FALSE(t.addon.keyPressed(c.key));
        EXPECT_EQ(t.host.lastActiveTool(), c.tool) << (char) c.key;
    }
    // An already selected tool is left as it is.
    t.addon.getBrushOnTool()->setSelected(true);
    t.host.activeTools.clear();
    // Without the check for a selected tool this press would activate it at the host a second
    // time.
    t.addon.keyPressed('B');
    EXPECT_TRUE(t.host.activeTools.empty());
}

TEST(BrushPointListAddonEffectUI, TheChosenToolAndBrushAreSavedWithTheLayer)
{
    SxPropertySet set;
    {
        PanelLayer t;
        std::unique_ptr<SxLayoutComponent> holder;
        builtPanel(t, holder);
        t.addon.getBrushOffTool()->setSelected(true);
        // Index 1 is the off tool and 0 the on tool; this number, not the tool, is what gets
        // saved.
        EXPECT_EQ(t.addon.getSelectedTool(), 1);
        BrushPointListAddon::sharedBrushSize = 33.0f;
        BrushPointListAddon::sharedBrushOpacity = 0.5f;
        t.addon.saveProperties(set, nullptr);
    }
    EXPECT_EQ(set.getIntValue("HandTintBrushSelectedTool"), 1);
    EXPECT_EQ(set.getDoubleValue("HandTintBrushBrushSize"), 33.0);
    EXPECT_EQ(set.getDoubleValue("HandTintBrushBrushOpacity"), 0.5);

    // Constructing this fixture sets the shared size back to its start value, so the 33 read after
    // loading must come from the property set.
    PanelLayer again;
    // Loaded before the panel exists: the panel is built from the loaded values, so it starts with
    // the off tool and size 33 in place of the defaults.
    again.addon.loadProperties(set, nullptr);
    EXPECT_EQ(BrushPointListAddon::sharedBrushSize, 33.0f);
    std::unique_ptr<SxLayoutComponent> holder;
    builtPanel(again, holder);
    EXPECT_EQ(again.host.lastActiveTool(), again.addon.getBrushOffTool());
    EXPECT_EQ(again.layer.getActiveTool(), again.addon.getBrushOffTool());
    EXPECT_EQ(again.addon.getBrushOffTool()->getBrushSize(), 33.0f);

    // Damaged values are held to the sliders' ranges; missing ones take the defaults.
    SxPropertySet damaged;
    damaged.setValue("HandTintBrushBrushSize", 1e30);
    // NaN fails every ordered comparison, so a plain limit check could let it through; the
    // expected result is an opacity of 1.
    damaged.setValue("HandTintBrushBrushOpacity", "nan");
    again.addon.loadProperties(damaged, nullptr);
    EXPECT_EQ(BrushPointListAddon::sharedBrushSize, 250.0f);
    EXPECT_EQ(BrushPointListAddon::sharedBrushOpacity, 1.0f);
    // The index was 1 before this load. A missing entry sets it back to 0 and does not keep the
    // old choice.
    EXPECT_EQ(again.addon.getSelectedTool(), 0);
}

TEST(BrushPointListAddonEffectUI, ResetForgetsEveryStroke)
{
    PanelLayer t;
    std::unique_ptr<SxLayoutComponent> holder;
    auto* panel = builtPanel(t, holder);
    t.paint(t.addon.getBrushOnTool(), { { 10, 10, 1 } });
    // Fill is not the panel form's: it changes nothing here.
    SxRoundRectangleButton fill("fillButton1", "Fill", {}, 3, 0, 0, 0, 0);
    // A button made by hand with the plain form's name, sent through the layer, shows that the
    // panel form does not react to it.
    t.layer.buttonClicked(&fill);
    EXPECT_FALSE(t.addon.isInitialMaskFilled());
    EXPECT_EQ(t.addon.getFinishedStrokes().size(), 1u);

    findIn<juce::Button>(*panel, "resetToolButton")->triggerClick();
    // triggerClick posts a message, so the click is handled only once the message loop has run.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_TRUE(t.addon.getFinishedStrokes().empty());
    // The tool keeps a point list of its own next to the add-on's strokes, and the reset has to
    // empty both.
    EXPECT_TRUE(t.addon.getBrushOnTool()->getStrokePoints().empty());
}
