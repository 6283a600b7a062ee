// The layer fun-stuff tool on the program's main component over a photograph, with two
// decoration layers in the layer panel: the first keeps one item, the second three.
#include "LayeredHarness.h"

#include "app/GenericAppDocument.h"
#include "foundation/SxImageRgbaBytes.h"
#include "tools/tests/gui/PlacementTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace layeredtest;
using placementtest::ctrl;
using placementtest::Pointer;
using placementtest::shift;

namespace
{
    // Fixture that puts a real placement tool on the host's canvas and works it through simulated
    // pointer input. The tool holds the host's layer manager and panel, so a press on an item, a
    // row in the panel and the tests' checks all concern the same layers. Each test starts with
    // both layers in the stack and the tool active.
    class LayerTool : public HostSuite
    {
    protected:
        void SetUp() override
        {
            if (! photograph.existsAsFile())
                GTEST_SKIP() << "no " << photograph.getFullPathName();
            openHost(true);
            const float h = (float) host->getWorkImage()->height;
            single = addDecorations(-0.25f * h);
            // The vector holds raw pointers, so the surplus items are deleted by hand before the
            // resize drops their entries. The loop starts at 1 to keep the first item.
            for (size_t i = 1; i < single->items.size(); ++i)
                delete single->items[i];
            single->items.resize(1);
            several = addDecorations(0.25f * h);
            waitForPreview();

            const juce::Image picture(juce::Image::ARGB, 100, 54, true);
            tool = std::make_unique<SxLayerFunStuffPlacementTool>("layerPlacementTool", picture, picture, picture);
            // The tool lists no layer items without a panel, so both links are set before it
            // becomes the active tool.
            tool->layerManager = host->getLayerManager();
            tool->layerPanel = host->panel();
            host->setActiveTool(tool.get());
            ASSERT_EQ(canvas().activeTool, tool.get());
            pointer = std::make_unique<Pointer>(canvas());
        }
        void TearDown() override
        {
            // The host is null when the test was skipped for want of the photograph. Otherwise the
            // tool is deactivated first, because the host was given only a raw pointer to it, and
            // destroyed after that.
            if (host != nullptr)
                host->setActiveTool(nullptr);
            pointer.reset();
            tool.reset();
            HostSuite::TearDown();
        }

        GenericAppDocument& canvas() { return *host->getDocument(); }
        juce::Point<float> viewOf(const PathPoint& p) { return { canvas().imageToComponent(p).x, canvas().imageToComponent(p).y }; }
        void clickItem(SxFunItem* item, juce::ModifierKeys mods = {})
        {
            // The position is taken from the item's centre at the time of the call, so this still
            // hits an item that was moved earlier in the test.
            const auto at = viewOf(item->center);
            pointer->click(at.x, at.y, mods);
        }
        // A drag of the item's centre by image pixels, in view steps, released at the end.
        void dragBy(const PathPoint& from, float dx, float dy, juce::ModifierKeys mods = {}, int steps = 10)
        {
            // Both ends are worked out before the press: from may refer to the item's own centre,
            // which changes while the drag runs.
            const auto a = viewOf(from), b = viewOf(PathPoint(from.x + dx, from.y + dy, 1.0f));
            // The button is still down on return, so that a test can look at the state in mid-drag
            // or drag further; the caller then calls pointer->up().
            pointer->down(a.x, a.y, mods);
            pointer->dragInSteps(b.x, b.y, steps);
        }
        bool onlySelected(Layer* layer)
        {
            // Layer 0, the base layer, is left out. The result is true only if the given layer is
            // selected and the others above the base are not.
            for (int i = 1; i < host->getLayerManager()->getNumLayers(); ++i)
            {
                Layer* each = host->getLayerManager()->getLayer(i);
                if (each->isSelectedInList() != (each == layer))
                    return false;
            }
            return true;
        }
        bool inStack(Layer* layer)
        {
            // Only pointer values are compared and the layer is never dereferenced, so this can be
            // asked about a layer that has already been removed.
            const auto layers = host->getLayerManager()->getLayers();
            return std::find(layers.begin(), layers.end(), layer) != layers.end();
        }

        // These do not become null when their layer is removed; after a removal, ask inStack
        // before using them.
        DecorationLayer* single = nullptr;
        DecorationLayer* several = nullptr;
        std::unique_ptr<SxLayerFunStuffPlacementTool> tool;
        std::unique_ptr<Pointer> pointer;
    };
}

TEST_F(LayerTool, ItemSelectionIsLayerSelectionBothWays)
{
    // A press on an item selects its layer, and every item of that layer counts as selected.
    clickItem(several->items[1]);
    EXPECT_TRUE(onlySelected(several));
    // The vectors compare item pointers in order, so the tool must return the layer's own items,
    // not copies.
    EXPECT_EQ(tool->getSelectedLayerItems(), several->items);

    // A layer chosen in the panel carries its items with it.
    host->panel()->selectItemForLayer(single, false);
    tool->layerChanged();
    EXPECT_TRUE(onlySelected(single));
    EXPECT_EQ(tool->getSelectedLayerItems(), single->items);

    // Ctrl adds the other layer: the frame spans the items of both.
    clickItem(several->items[2], ctrl);
    EXPECT_TRUE(single->isSelectedInList() && several->isSelectedInList());
    // One item from the first layer and three from the second.
    EXPECT_EQ(tool->getSelectedLayerItems().size(), 4u);
    const SxRectF all = tool->getItemsBounds(tool->getSelectedLayerItems());
    const auto& frame = tool->getLayerSelectionFrame();
    // The frame counts both edge pixels and drops the fraction: edges at 10.2 and 50.7 give 41.5,
    // so a width of 41.
    EXPECT_NEAR(frame.scale.x, (float) (int) (all.right - all.left + 1.0f), 0.01f);
    EXPECT_NEAR(frame.scale.y, (float) (int) (all.bottom - all.top + 1.0f), 0.01f);
    // The rows fade in and the items render before the picture is kept.
    waitForPreview();
    pump(500);
    keepScreenshot(*host, "layer_tool_two_layers");

    // A rubber band over the lone item alone, from bare picture, selects only its layer.
    const auto& lone = *single->items.front();
    // One whole scale up and left of the centre lies outside the item, so the press starts a band
    // and not a move of the item.
    const auto bandStart = viewOf(PathPoint(lone.center.x - lone.scale.x, lone.center.y - lone.scale.y, 1.0f));
    pointer->down(bandStart.x, bandStart.y);
    EXPECT_EQ(tool->getDragMode(), SxPlacementTool::rubberBand);
    // The band ends at the item's centre, so it covers only part of the item: touching it is
    // enough. Both layers were selected before, so the band also has to drop the other one.
    pointer->dragInSteps(viewOf(lone.center).x, viewOf(lone.center).y, 5);
    pointer->up();
    EXPECT_TRUE(onlySelected(single));

    // A click on bare picture deselects every layer.
    pointer->click(bandStart.x, bandStart.y);
    EXPECT_TRUE(tool->getSelectedLayerItems().empty());
}

TEST_F(LayerTool, TheBaseLayersItemsNeverCountAndWithoutAPanelNothingDoes)
{
    // A stack of its own whose base layer keeps items too.
    struct Delegate : LayerControllerDelegate
    {
        Layer* createLayerFromPrototype(Layer* prototype) override { return prototype->createInstance(); }
        void layerSelected(Layer*) override {}
    } delegate;
    SxImageRgbaBytes work(400, 300);
    LayerManager stack;
    auto* base = new DecorationLayer();
    base->addItems(work);
    stack.addLayer(base);
    LayerController panel;
    panel.delegate = &delegate;
    panel.layerManager = &stack;
    panel.setSize(256, 300);
    panel.update();

    // Locals are destroyed in reverse order: the tool goes first, then the panel, the stack and
    // the delegate, so each outlives whatever points to it.
    SxLayerFunStuffPlacementTool own("own", {}, {}, {});
    own.layerManager = &stack;
    EXPECT_TRUE(own.getAllLayerItems().empty()) << "no panel";
    own.layerPanel = &panel;
    EXPECT_TRUE(own.getAllLayerItems().empty()) << "only the base layer";
    // The item does exist, but the lookup gives null for it as it does for an unknown one.
    EXPECT_EQ(own.findItemLayer(base->items.front()), nullptr);

    auto* above = new DecorationLayer();
    above->addItems(work);
    // The layer is added through the panel alone, and the tool must find it without being told.
    panel.addLayerRow(above, -1);
    EXPECT_EQ(own.getAllLayerItems(), above->items);
    EXPECT_EQ(own.findItemLayer(above->items[2]), above);
}

TEST_F(LayerTool, DeleteAndTheCloseIconRemoveTheSelectedLayers)
{
    // Delete: the selected layer goes, the key is left for others, no pointer to its items stays.
    clickItem(several->items[0]);
    // The click set the pressed item and this move sets the hovered one, so the tool holds two
    // pointers into the layer that is about to go.
    pointer->move(viewOf(several->items[0]->center).x, viewOf(several->items[0]->center).y);
    ASSERT_EQ(tool->getHoveredLayerItem(), several->items[0]);
    EXPECT_FALSE(tool->viewKeyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_FALSE(inStack(several));
    EXPECT_EQ(tool->getPressedItem(), nullptr);
    EXPECT_EQ(tool->getHoveredLayerItem(), nullptr);
    EXPECT_TRUE(inStack(single));

    // The close icon of the lone item removes its layer.
    clickItem(single->items.front());
    ASSERT_TRUE(onlySelected(single));
    // The icon's position is already in view coordinates, so it goes to the pointer unconverted.
    const auto close = tool->getLayerItemIconPosition(single->items.front(), 34.0f, SxFunStuffPlacementTool::closeItemIcon);
    pointer->click(close.x, close.y);
    EXPECT_FALSE(inStack(single));
    EXPECT_TRUE(tool->getAllLayerItems().empty());
    // Nothing left: presses and paints find nothing.
    pointer->click(close.x, close.y);
    // The snapshot is thrown away; it is taken to make the canvas, and with it the tool, paint
    // once with no items.
    canvas().createComponentSnapshot(canvas().getLocalBounds());
}

TEST_F(LayerTool, ShiftMovesFreelyForTenPixelsThenAlongTheDominantAxis)
{
    for (auto* layer : { single, several })
    {
        SCOPED_TRACE(layer == single ? "one item" : "three items");
        clickItem(layer->items.front());
        SxFunItem& item = *layer->items.front();
        // A copy, since the item's centre moves during the drag.
        const PathPoint start = item.center;

        // 6 by 4 is about 7.2 long, inside the ten pixels. The button stays down, so the next leg
        // continues the same drag.
        dragBy(start, 6.0f, 4.0f, shift, 6);
        EXPECT_EQ(tool->getMoveAxis(), SxLayerFunStuffPlacementTool::axisFree);
        EXPECT_NEAR(item.center.y - start.y, 4.0f, 1.0f) << "free inside ten pixels";

        // 40 by 9 is past ten pixels and mostly horizontal, so the axis locks and the 4 pixels of
        // height gained in the first leg must be given back.
        const auto far = viewOf(PathPoint(start.x + 40.0f, start.y + 9.0f, 1.0f));
        pointer->dragInSteps(far.x, far.y, 10);
        EXPECT_EQ(tool->getMoveAxis(), SxLayerFunStuffPlacementTool::axisHorizontal);
        EXPECT_FLOAT_EQ(item.center.y, start.y) << "back on its row";
        EXPECT_NEAR(item.center.x - start.x, 40.0f, 1.0f);
        pointer->up();
    }
}

TEST_F(LayerTool, EdgeHandlesShowAndReactOnlyForFreeFormItems)
{
    for (const bool freeForm : { false, true })
    {
        SCOPED_TRACE(freeForm ? "free-form" : "fixed aspect");
        SxFunItem& item = *single->items.front();
        item.isFreeFormAspect = freeForm;
        clickItem(&item);
        ASSERT_TRUE(onlySelected(single));
        // Handle 4 is the middle of the top edge.
        const PathPoint top = canvas().imageToComponent(item.getHandlePoint(4));

        // A white handle disc sits on the edge midpoint only for free-form items.
        const auto picture = paintCanvas(canvas());
        const auto shown = picture.getPixelAt((int) top.x, (int) top.y);
        // All three channels must be full exactly when the item is free-form, so the photograph
        // itself must not be pure white at this spot.
        EXPECT_EQ(shown.getRed() == 255 && shown.getGreen() == 255 && shown.getBlue() == 255, freeForm);

        // Copies the placement's values, which the drag below then changes in the item.
        const SxPlacement before = item;
        pointer->down(top.x, top.y);
        pointer->dragInSteps(top.x, top.y - 30.0f, 6);
        pointer->up();
        if (freeForm)
        {
            // The drag is 30 view pixels but scales and centres are in image pixels, so a change
            // of more than 10 is enough whatever the exact zoom.
            EXPECT_GT(item.scale.y, before.scale.y + 10.0f) << "the top edge rose";
            EXPECT_FLOAT_EQ(item.scale.x, before.scale.x);
        }
        else
        {
            EXPECT_FLOAT_EQ(item.scale.y, before.scale.y) << "a press there moves the item";
            EXPECT_LT(item.center.y, before.center.y - 10.0f);
        }
    }
}

TEST_F(LayerTool, OwnersHearOfMovesAtTheReleaseUnlessStepsAreReported)
{
    for (const bool steps : { false, true })
    {
        SCOPED_TRACE(steps ? "steps reported" : "release only");
        tool->reportDragSteps = steps;
        clickItem(single->items.front());
        // Reset after the selecting click, so that only the drag below is counted.
        single->stepMoves = single->finishedMoves = 0;
        dragBy(single->items.front()->center, 30.0f, 20.0f);
        EXPECT_EQ(single->stepMoves > 0, steps);
        // With the button still down the move is not finished, even when steps are reported.
        EXPECT_EQ(single->finishedMoves, 0);
        pointer->up();
        EXPECT_EQ(single->finishedMoves, 1);
    }
}

TEST_F(LayerTool, ANudgeEndsASecondAfterTheLastKeyAndSkipsItemsWhoseLayerWent)
{
    struct Case
    {
        const char* what;
        bool removeLayer, tellTool;
    };
    for (const auto& c : { Case { "kept", false, false }, Case { "removed, tool told", true, true },
                           Case { "removed, tool not told", true, false } })
    {
        SCOPED_TRACE(c.what);
        // A case that removed the layer leaves the next one without it, so it is added anew; the
        // layer kept by the first case is used again.
        if (! inStack(several))
            several = addDecorations(0.25f * (float) host->getWorkImage()->height);
        clickItem(several->items.front());
        ASSERT_TRUE(onlySelected(several));
        const float x = several->items.front()->center.x;
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(tool->viewKeyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
        EXPECT_TRUE(tool->viewKeyStateChanged(false));
        // Three presses of one pixel each.
        EXPECT_FLOAT_EQ(several->items.front()->center.x, x + 3.0f);
        EXPECT_EQ(tool->getNudgedItems().size(), 3u);

        DecorationLayer* owner = several;
        owner->finishedMoves = 0;
        if (c.removeLayer)
        {
            // In the last case the tool is not told, so it still lists the nudged items when the
            // nudge ends and has to find out for itself that their layer went.
            host->panel()->removeItemForLayer(several);
            if (c.tellTool)
                tool->layerChanged();
        }
        // Longer than the second after which the nudge ends.
        pump(1300);
        EXPECT_FALSE(tool->isNudging());
        EXPECT_TRUE(tool->getNudgedItems().empty());
        if (! c.removeLayer)
        {
            // One report for each of the three items, not one for each key press, which would make
            // nine. The count is read only if the layer was kept.
            EXPECT_EQ(owner->finishedMoves, 3) << "every nudged item is reported once";
        }
    }
}

TEST_F(LayerTool, AMoveOfALayersItemsIsOneUndoStepAndUndoRedoGiveTheirPlacesBack)
{
    const auto placesOf = [](const DecorationLayer& layer) {
        std::vector<SxTransform> places;
        for (const auto* item : layer.items)
            places.emplace_back(item->center, item->orientation, item->scale);
        return places;
    };
    const auto samePlaces = [](const std::vector<SxTransform>& a, const std::vector<SxTransform>& b) {
        // Checked first, so that the indexing below stays in range for both vectors.
        if (a.size() != b.size())
            return false;
        // Compared without tolerance: undo must restore the stored numbers themselves, not
        // recompute them.
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].center.x != b[i].center.x || a[i].center.y != b[i].center.y || a[i].scale.x != b[i].scale.x
                || a[i].scale.y != b[i].scale.y || a[i].orientation != b[i].orientation)
                return false;
        return true;
    };
    const auto picture = [this] {
        waitForPreview();
        // A clone, because later renders change the canvas's picture while this one is kept for
        // comparison.
        return SxHeldImage<SxImageRgbaBytes>(canvas().getWorkingImage()->clone());
    };

    clickItem(several->items[1]);
    waitForPreview();
    // The fixture placed the items without the history knowing: that is where undo comes back to.
    host->saveUndoState();
    // Read after the save above, so that only the drag can account for the one further step.
    const int stepsBefore = host->undoStore.getIndex();
    const auto before = placesOf(*several);
    const auto shownBefore = picture();

    // The layer's items carried together in one drag: one step, not one per pointer move.
    dragBy(several->items[1]->center, 90.0f, 50.0f);
    pointer->up();
    const auto moved = placesOf(*several);
    const auto shownMoved = picture();
    // Without a real change, the undo and redo checks below would pass while proving nothing.
    ASSERT_FALSE(samePlaces(moved, before));
    EXPECT_EQ(host->undoStore.getIndex(), stepsBefore + 1);

    host->undo();
    // The places are read through the same layer pointer as before, so undo must put them back
    // into the existing layer and not replace it with a new one.
    EXPECT_TRUE(samePlaces(placesOf(*several), before));
    EXPECT_TRUE(picture()->isEqualTo(*shownBefore));
    host->redo();
    EXPECT_TRUE(samePlaces(placesOf(*several), moved));
    EXPECT_TRUE(picture()->isEqualTo(*shownMoved));
}
