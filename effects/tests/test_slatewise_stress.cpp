// The chalk board composited on a render thread while the message thread edits its items the
// way the tools and panels do: strokes, flips, turns, reordering, deleting and adding. Run
// under the thread sanitizer, any edit that does not wait for the composite shows as a race.
#include "SlatewiseItemTestSupport.h"
#include "StyleStress.h"

#include "app/tests/ToolTestSupport.h"

#include "app/RenderRequest.h"
#include "colour/strokes/SxBrush.h"
#include "effects/slatewise/SlatewiseEffect.h"
#include "effects/slatewise/SxSlatewiseFunItem.h"
#include "foundation/SxSystemRandom.h"
#include "widgets/SxSlider.h"

#include <atomic>
#include <thread>

namespace
{
    using slatewisetest::makePicture;

    struct QuietCallback : LayerCallback
    {
        SxImageRgbaBytes* getWorkImage() override { return work; }
        SxImageRgbaBytes* getFullSizeImage() override { return work; }
        SxImageRgbaBytes* work = nullptr;
    };

    struct QuietEffect : SlatewiseEffect
    {
        void requestRender(const SxRectF*) override {}
    };

    struct SoftBrush : SxBrush
    {
        SoftBrush() : tip(7, 7) { std::fill_n(tip.data, (size_t) 49, (uint8_t) 120); }
        const SxImageAlphaByte& getBrushImage(float, float) override { return tip; }
        SxImageAlphaByte tip;
    };

    class SlatewiseStress : public slatewisetest::ItemTest
    {
    };

    // A chalk board on a 160 x 120 photo, its tool bar made and its picture items chalked; it
    // takes the tools down again.
    struct ChalkBoard
    {
        explicit ChalkBoard(int pictures, bool withControls) : photo(makePicture(160, 120))
        {
            tools.work = photo.get();
            effect.setLayerCallback(&tools);
            effect.setSourceImage(photo.get(), false);
            if (withControls)
                effect.createControls();
            bar.reset(effect.createToolPanel());
            for (int i = 0; i < pictures; ++i)
                effect.addPictureItem(makePicture(60, 40));
            for (auto& item : effect.placedItems)
                item->ensureChalkImages();
        }
        ~ChalkBoard()
        {
            effect.deactivate();
            bar.reset();
            effect.setLayerCallback(nullptr);
        }

        SxHeldImage<SxImageRgbaBytes> photo;
        QuietCallback tools;
        QuietEffect effect;
        std::unique_ptr<juce::Component> bar;
    };
}

TEST_F(SlatewiseStress, ItemEditsWaitForTheCompositeOnTheRenderThread)
{
    setSystemRandomSeed(5);
    ChalkBoard board(2, false);
    auto& effect = board.effect;
    auto& photo = board.photo;

    std::atomic<bool> done { false };
    std::thread render([&] {
        RenderRequest request;
        request.input = request.base = photo.get();
        request.scale = 160.0f / 1024.0f;
        for (int pass = 0; ! done; ++pass)
        {
            request.region = pass % 2 == 0 ? SxRectF() : SxRectF(10.0f, 10.0f, 90.0f, 70.0f);
            effect.getResult(request);
        }
    });

    SoftBrush brush;
    juce::TextButton flip("flipHorizontalButton"), turn("rotateRightButton");
    // Thirty edits, three deletions: enough to meet the render at every step, within a
    // minute under the race checker.
    for (int step = 0; step < 30; ++step)
    {
        const PathPoint at((float) (step * 7 % 160), (float) (step * 5 % 120), 1.0f);
        effect.strokeMoved(effect.getPaintTool(), at, at, &brush, false);
        effect.strokeMoved(effect.getEraseTool(), at, at, &brush, true);
        auto* last = effect.placedItems.back().get();
        last->editButtonClicked(step % 2 == 0 ? &flip : &turn);
        effect.itemSelected(effect.getPlacementTool(), last);
        if (step % 10 == 9)
        {
            effect.deleteItem(effect.placedItems.back().get());
            effect.addPictureItem(makePicture(50, 30));
        }
    }
    done = true;
    render.join();
    EXPECT_EQ(effect.placedItems.size(), 3u);
}

// The chalk row of the selected item's panel and the placement tool's drags write what the
// composite reads under the items' lock: run under the thread sanitizer, either one written
// under another lock, or none, shows as a race.
TEST_F(SlatewiseStress, ItemRowsAndPlacementDragsWaitForTheComposite)
{
    setSystemRandomSeed(7);
    ChalkBoard board(1, true);
    auto& effect = board.effect;
    auto& photo = board.photo;

    tooltest::RecordingCanvas canvas(160, 120, 160, 120);
    canvas.zoom = 1.0f;
    canvas.offsetX = canvas.offsetY = 0.0f;
    auto& tool = *effect.getPlacementTool();
    tool.setView(&canvas);
    tool.setSelected(true);
    canvas.activeTool = &tool;
    juce::Component finger;
    const juce::Point<float> start(80.0f, 60.0f);
    // The first click selects the item under it and opens its panel; a press on it then moves it.
    canvas.mouseDown(tooltest::pointerEvent(canvas, finger, start, start, false));
    canvas.mouseUp(tooltest::pointerEvent(canvas, finger, start, start, false));
    SxFunItem* dragged = tool.getActiveItem();
    ASSERT_NE(dragged, nullptr);
    const PathPoint before = dragged->center;
    auto* chalkRow = dynamic_cast<SxSlider*>(findByName(*effect.getControlComponents().front(), "chalkColorPicker"));
    ASSERT_NE(chalkRow, nullptr);

    stress::BackgroundRenders renders(effect, *photo, false, SxRectF(10.0f, 10.0f, 90.0f, 70.0f));
    juce::Point<float> at = start;
    renders.editWhileRendering(60, [&](int step) {
        chalkRow->getSlider().setValue((step % 20) / 19.0, juce::sendNotificationSync);
        const juce::Point<float> from = at;
        canvas.mouseDown(tooltest::pointerEvent(canvas, finger, from, from, false));
        at = start + juce::Point<float>((float) (step % 7) * 3.0f + 1.0f, (float) (step % 5) * 2.0f);
        canvas.mouseDrag(tooltest::pointerEvent(canvas, finger, at, from, true));
        canvas.mouseUp(tooltest::pointerEvent(canvas, finger, at, from, true));
    });
    EXPECT_GE(renders.count(), 20);
    EXPECT_NE(dragged->center.x, before.x) << "the drags moved the item";

    tool.setSelected(false);
    tool.setView(nullptr);
}
