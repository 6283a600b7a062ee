// The chalk board composited on a render thread while the message thread edits its items the
// way the tools and panels do: strokes, flips, turns, reordering, deleting and adding. Run
// under the thread sanitizer, any edit that does not wait for the composite shows as a race.
#include "SlatewiseItemTestSupport.h"

#include "app/RenderRequest.h"
#include "colour/strokes/SxBrush.h"
#include "effects/slatewise/SlatewiseEffect.h"
#include "effects/slatewise/SxSlatewiseFunItem.h"
#include "foundation/SxSystemRandom.h"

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
}

TEST_F(SlatewiseStress, ItemEditsWaitForTheCompositeOnTheRenderThread)
{
    setSystemRandomSeed(5);
    SxHeldImage<SxImageRgbaBytes> photo(makePicture(160, 120));
    QuietCallback tools;
    tools.work = photo.get();
    QuietEffect effect;
    effect.setLayerCallback(&tools);
    effect.setSourceImage(photo.get(), false);
    std::unique_ptr<juce::Component> bar(effect.createToolPanel());
    for (int i = 0; i < 2; ++i)
        effect.addPictureItem(makePicture(60, 40));
    for (auto& item : effect.placedItems)
        item->ensureChalkImages();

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

    effect.deactivate();
    bar.reset();
    effect.setLayerCallback(nullptr);
}
