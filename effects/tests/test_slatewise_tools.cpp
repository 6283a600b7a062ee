// The chalk board's canvas tools: the tool bar, items added, selected, resized, reset and
// deleted through the placement tool's callbacks, the paint and erase strokes, '[' and ']'.
#include "SlatewiseItemTestSupport.h"

#include "app/GenericAppComponent.h"
#include "app/RenderPresetImagePreviewsThread.h"
#include "app/SxTool.h"
#include "effects/slatewise/SlatewiseStyles.h"
#include "foundation/SxResourceBundle.h"
#include "effects/slatewise/SlatewiseEffect.h"
#include "effects/slatewise/SxSlatewiseBubbleItem.h"
#include "effects/slatewise/SxSlatewiseImageItem.h"
#include "foundation/SxSystemRandom.h"
#include "colour/strokes/SxBrush.h"
#include "tools/SxToolLayoutController.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxSlider.h"

#include <atomic>
#include <functional>
#include <thread>

namespace
{
    using slatewisetest::makePicture;

    // Hands the effect the fixture's photo both as work image and as full size image, and
    // remembers the last tool made active, null included, so a test can tell that a deleted tool
    // was let go. The picture is borrowed: the fixture owns it, and the pointer stays null until
    // SetUp fills it.
    struct ToolCallback : slatewisetest::RecordingCallback
    {
        SxImageRgbaBytes* getWorkImage() override { return work; }
        SxImageRgbaBytes* getFullSizeImage() override { return work; }
        void setActiveTool(SxTool* tool) override { active = tool; }
        SxImageRgbaBytes* work = nullptr;
        SxTool* active = nullptr;
    };

    // Swallows render requests and counts them, so a test sees that an edit asked for a picture
    // without one being composited. The rectangle is ignored. Regions that reach the layer
    // callback are recorded there and do not enter this count.
    struct CountingEffect : SlatewiseEffect
    {
        void requestRender(const SxRectF*) override { ++renders; }
        int renders = 0;
    };

    // Returns the same tip whatever is asked for, so a stroke's result does not hang on brush size
    // or opacity. The image is a member because the caller gets a reference to it, which is valid
    // as long as the brush lives.
    struct FixedTipBrush : SxBrush
    {
        // 81 is 9 × 9, the whole tip. A value of 200 out of 255 leaves paint that is strong but
        // not full, which is why the paint test asks for an alpha above 150 and not for 255.
        FixedTipBrush() : fixed(9, 9) { std::fill_n(fixed.data, (size_t) 81, (uint8_t) 200); }
        const SxImageAlphaByte& getBrushImage(float, float) override { return fixed; }
        SxImageAlphaByte fixed;
    };

    // After SetUp the effect holds one item, the photograph, at index 0. The tests count from
    // there: two additions make three items, and deleting a bubble and the photograph empties the
    // list.
    class SlatewiseTools : public slatewisetest::ItemTest
    {
    protected:
        // The random seed is fixed so that randomly placed items land alike on each run. The
        // callback gets its picture before the effect gets the callback, and the source picture
        // comes last, when the effect can already reach both.
        void SetUp() override
        {
            setSystemRandomSeed(11);
            photo.reset(makePicture(400, 300));
            tools.work = photo.get();
            effect.setLayerCallback(&tools);
            effect.setSourceImage(photo.get(), false);
        }
        // The effect is deactivated while the callback is still attached, because that is how it
        // tells the canvas to drop its active tool. The bar is deleted next, and the callback is
        // detached last.
        void TearDown() override
        {
            effect.deactivate();
            bar.reset();
            effect.setLayerCallback(nullptr);
        }

        void openToolBar() { bar.reset(effect.createToolPanel()); }

        // The bar shows the current tool's options only: the others are looked for by making
        // their tools current in turn.
        juce::Component& barChild(const char* name)
        {
            // With no bar open the search starts from null, and the failure is reported by name
            // further down instead of crashing here.
            auto* found = bar != nullptr ? findByName(*bar, name) : nullptr;
            if (auto* layout = effect.getToolLayout())
                for (auto* button : layout->getEntryButtons())
                {
                    // Checked before the click, so the search stops at the tool that shows the
                    // control and leaves that tool current. A lookup can therefore change the
                    // current tool as a side effect, and a test that depends on the active tool
                    // has to set it again afterwards.
                    if (found != nullptr)
                        break;
                    layout->buttonClicked(button);
                    found = findByName(*bar, name);
                }
            EXPECT_NE(found, nullptr) << name;
            // A missing control is a non-fatal failure, yet the function must still return a
            // reference. One empty component, shared between calls, stands in for it, and the test
            // runs on to its end.
            static juce::Component none;
            return found != nullptr ? *found : none;
        }

        // Lists the items front first as plain pointers, which can be compared after a reorder.
        // They own nothing and dangle once their item is deleted.
        std::vector<SxFunItem*> order() const
        {
            std::vector<SxFunItem*> items;
            for (const auto& item : effect.placedItems)
                items.push_back(item.get());
            return items;
        }

        // Declared before the effect, and so destroyed after it: members go in reverse order, and
        // the effect works through a pointer to this object.
        ToolCallback tools;
        CountingEffect effect;
        SxHeldImage<SxImageRgbaBytes> photo;
        std::unique_ptr<juce::Component> bar;
    };
}

TEST_F(SlatewiseTools, ToolBarHoldsThreeToolsAndTheImageToolsButtonsInARow)
{
    openToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getName(), "toolComponent");
    EXPECT_EQ(bar->getWidth(), 768);
    ASSERT_NE(effect.getPlacementTool(), nullptr);
    ASSERT_NE(effect.getPaintTool(), nullptr);
    ASSERT_NE(effect.getEraseTool(), nullptr);
    EXPECT_EQ(tools.active, effect.getPlacementTool()) << "the placement tool starts active";
    EXPECT_EQ(effect.getBrushTool(), effect.getPlacementTool());
    ASSERT_NE(effect.getToolLayout(), nullptr);
    ASSERT_NE(effect.getToolLayout()->getCurrentEntry(), nullptr);
    EXPECT_EQ(effect.getToolLayout()->getCurrentEntry()->entryTool, effect.getPlacementTool());

    // The four buttons are 50 wide with a gap of 15, so their left edges lie 65 apart: 0, 65, 130,
    // 195.
    bar->setBounds(0, 0, 768, 27);
    const struct { const char* name; int x; } buttons[] = {
        { "addImageItemButton", 0 }, { "addFunStuffButton", 65 }, { "addFunBubbleButton", 130 },
        { "resetPlacementsButton", 195 },
    };
    for (const auto& b : buttons)
    {
        auto& button = barChild(b.name);
        // JUCE lays children out in resized(), which normally runs on a change of size. The direct
        // call makes sure the row is laid out before its positions are read.
        if (auto* holder = button.getParentComponent())
            holder->resized();
        EXPECT_EQ(button.getX(), b.x) << b.name;
        EXPECT_EQ(button.getWidth(), 50) << b.name;
    }
    // The lookup is the whole check here, since barChild reports a name it cannot find. These
    // controls belong to different tools, so the loop may leave another tool current than the one
    // it began with.
    for (const char* name : { "mainColorChip", "transparencyButton", "resetPaintButton", "brushOnSizeSlider",
                              "brushOnOpacitySlider", "resetChalkErasePaintButton", "brushOffSizeSlider",
                              "brushOffOpacitySlider" })
        barChild(name);

    // The tools go with the panel; the canvas must not keep the deleted one.
    effect.deactivate();
    EXPECT_EQ(effect.getPlacementTool(), nullptr);
    EXPECT_EQ(tools.active, nullptr);
}

TEST_F(SlatewiseTools, NewItemsGetTheirFlagsAPlaceInsideTheImageAndAnUndoStep)
{
    // A bubble joins the end of the list and leaves the selection alone, while a picture is
    // selected and so moved to the front. From [photograph] the list becomes [photograph, bubble],
    // then [picture, photograph, bubble], which explains the indexes 2 and 0 below.
    effect.addBubbleItem();
    // Far larger than the image at 2.5 × its default size: shrunk in 10 % steps until it fits.
    effect.addPictureItem(makePicture(3000, 200));
    ASSERT_EQ(effect.placedItems.size(), 3u);
    // Exactly one undo step and one render request per added item. The counters start at zero and
    // SetUp adds nothing to them.
    EXPECT_EQ(tools.undoStates, 2);
    EXPECT_EQ(effect.renders, 2);

    auto& bubble = *effect.placedItems[2];
    EXPECT_EQ(bubble.getTypeName(), "SlatewiseBubbleItem");
    auto& picture = *effect.placedItems[0];
    EXPECT_EQ(picture.getTypeName(), "SlatewiseImageItem") << "a new picture is selected and comes first";
    EXPECT_EQ(effect.selectedItem, &picture);
    EXPECT_TRUE(picture.showsResetHandle);
    for (auto* item : { &bubble, &picture })
    {
        SCOPED_TRACE(item->getTypeName().toStdString());
        EXPECT_FALSE(item->showsEditHandle);
        EXPECT_FALSE(item->showsLockHandle);
        EXPECT_TRUE(item->showsCloneHandle);
        EXPECT_EQ(item->owner, &effect);
    }
    EXPECT_FLOAT_EQ(bubble.scale.x, bubble.getDefaultItemSize().x) << "text keeps its default size";
    {
        auto* item = &picture;
        EXPECT_LE(item->scale.x, 400.0f);
        EXPECT_LE(item->scale.y, 300.0f);
        // The centre must lie at least half the item's size from every edge, so that the whole
        // item is inside the picture. One pixel is allowed for rounding.
        EXPECT_GE(item->center.x, item->scale.x / 2.0f - 1.0f);
        EXPECT_LE(item->center.x, 400.0f - item->scale.x / 2.0f + 1.0f);
        EXPECT_GE(item->center.y, item->scale.y / 2.0f - 1.0f);
        EXPECT_LE(item->center.y, 300.0f - item->scale.y / 2.0f + 1.0f);
    }
    // At 15 : 1 the width decides the fit. The last width that was still too large exceeded 400,
    // so one more step of 10 % ends above 360: 410, for instance, becomes 369.
    EXPECT_GT(picture.scale.x, 400.0f * 0.9f) << "no more shrinking than one step past fitting";
    EXPECT_TRUE(picture.savePlacementImageToPreset) << "a user picture is stored with the document";
    ASSERT_NE(picture.getImage(), nullptr);
    // The item's own image is smaller than the bitmap handed in, 1500 wide for a picture of 3000,
    // so its pixels must not be addressed with the original's coordinates.
    EXPECT_EQ(picture.getImage()->width, 1500);

    effect.addPictureItem(nullptr);
    EXPECT_EQ(effect.placedItems.size(), 3u) << "a picture that did not load adds nothing";
}

TEST_F(SlatewiseTools, FunStuffPicturesAreBoxedByTheirShape)
{
    // The longer side over the shorter one decides, whichever way the picture lies: 1000 / 400 =
    // 2.5 gives the large box, 1000 / 600 = 1.67 the small one. Exactly 2, as in 1000 × 500, still
    // belongs to the small box.
    const struct { int w, h, side; } cases[] = {
        { 1000, 400, 2400 }, { 400, 1000, 2400 }, { 1000, 600, 1500 }, { 1000, 500, 1500 }, { 500, 1000, 1500 },
        { 1, 1, 1500 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SlatewiseEffect::funStuffBoxSide(c.w, c.h), c.side) << c.w << " x " << c.h;

    const int before = (int) effect.placedItems.size();
    // Both ends of the range are tried: −1, and 1048576, far past the last entry. Neither may
    // change the list.
    effect.addFunStuffItem(-1);
    effect.addFunStuffItem(1 << 20);
    EXPECT_EQ((int) effect.placedItems.size(), before) << "an index outside the library adds nothing";
}

TEST_F(SlatewiseTools, SelectingMovesTheItemToTheFrontAndTheOthersKeepTheirOrder)
{
    effect.addBubbleItem();
    effect.addBubbleItem();
    effect.addBubbleItem();
    const auto before = order();
    ASSERT_EQ(before.size(), 4u);
    effect.itemSelected(nullptr, before[2]);
    // The chosen item is taken out and put in front: A B C D becomes C A B D. Swapping it with the
    // first would give C B A D and disturb the order of the others.
    EXPECT_EQ(order(), (std::vector<SxFunItem*> { before[2], before[0], before[1], before[3] }));
    EXPECT_EQ(effect.selectedItem, before[2]);

    SxSlatewiseFunItem stranger;
    // An unknown item clears the selection instead of leaving the old one, but the list is not
    // reordered.
    effect.itemSelected(nullptr, &stranger);
    EXPECT_EQ(effect.selectedItem, nullptr) << "an item the layer does not own is never selected";
    EXPECT_EQ(order().front(), before[2]);
}

TEST_F(SlatewiseTools, AResizedObjectOrTextIsChalkedAgainLaterAPictureIsNot)
{
    effect.addBubbleItem();
    auto* bubble = effect.placedItems[1].get();
    auto* photograph = effect.placedItems[0].get();
    const struct { const char* name; SxSlatewiseFunItem* item; bool finished, resized, rechalks; } cases[] = {
        { "text resized", bubble, true, true, true },
        { "text moved", bubble, true, false, false },
        { "text still dragging", bubble, false, true, false },
        { "photograph resized", photograph, true, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share items and one timer, so the flag and the timer are cleared first.
        // Otherwise a case that expects no chalking would see what the one before it left behind.
        c.item->needsChalkRender = false;
        effect.stopTimer(SlatewiseEffect::renderTimer);
        const int undoStates = tools.undoStates;
        // Copies just the placement part of the item. The item itself is never altered in this
        // loop: a resize is acted out by making the earlier placement 20 wider than the present
        // one.
        SxPlacement previous = *c.item;
        if (c.resized)
            previous.scale = PathPoint(previous.scale.x + 20.0f, previous.scale.y, 1.0f);
        effect.placementChanged(effect.getPlacementTool(), c.item, previous, nullptr, c.finished);
        // Chalking needs three things together: a finished gesture, a changed size, and an item
        // other than the photograph. The undo step depends on the finish alone, so a finished move
        // takes one without any chalking. JUCE reports an interval of 0 for a timer that is not
        // running.
        EXPECT_EQ(c.item->needsChalkRender, c.rechalks);
        EXPECT_EQ(effect.isTimerRunning(SlatewiseEffect::renderTimer), c.rechalks);
        EXPECT_EQ(effect.getTimerInterval(SlatewiseEffect::renderTimer), c.rechalks ? 50 : 0);
        EXPECT_EQ(tools.undoStates, undoStates + (c.finished ? 1 : 0));
    }
    // The timer renders once and stops.
    const int renders = effect.renders;
    // Called directly, so the test neither waits 50 ms nor needs a message loop.
    effect.timerCallback(SlatewiseEffect::renderTimer);
    EXPECT_EQ(effect.renders, renders + 1);
    EXPECT_FALSE(effect.isTimerRunning(SlatewiseEffect::renderTimer));
}

TEST_F(SlatewiseTools, ResetPlacementCentresTheItemFittedIntoTheImage)
{
    auto& item = *effect.placedItems[0];
    item.center = PathPoint(10.0f, 20.0f, 1.0f);
    // 800 × 200 goes into 400 × 300 by the smaller of the factors 0.5 and 1.5, giving 400 × 100
    // around the centre (200, 150). The ranges below leave room for rounding: a height of 99 would
    // still give a ratio of 4.04.
    item.scale = PathPoint(800.0f, 200.0f, 1.0f);
    item.orientation = 1.0;
    item.needsChalkRender = false;
    effect.resetItemPlacement(&item);
    EXPECT_FLOAT_EQ(item.center.x, 200.0f);
    EXPECT_FLOAT_EQ(item.center.y, 150.0f);
    EXPECT_NEAR(item.scale.x / item.scale.y, 4.0f, 0.05f) << "the shape is kept";
    EXPECT_LE(item.scale.x, 400.0f);
    EXPECT_GE(item.scale.x, 398.0f);
    EXPECT_EQ(item.orientation, 0.0);
    // Unlike a resize by dragging, a reset asks for new chalk even on the photograph.
    EXPECT_TRUE(item.needsChalkRender);
    EXPECT_EQ(tools.undoStates, 1);
    effect.resetItemPlacement(nullptr);
    EXPECT_EQ(tools.undoStates, 1);
}

TEST_F(SlatewiseTools, DeletingRendersWhereTheItemWasAndTheLastLeavesAnEmptyList)
{
    openToolBar();
    effect.addBubbleItem();
    SxSlatewiseFunItem stranger;
    // An item that is not in the list is ignored: nothing is removed and no region is rendered.
    effect.deleteItem(&stranger);
    ASSERT_EQ(effect.placedItems.size(), 2u);
    EXPECT_TRUE(tools.regions.empty());
    const int undoStates = tools.undoStates;

    while (! effect.placedItems.empty())
    {
        auto* item = effect.placedItems.back().get();
        // The corners are brought up to date before the box is read. Both happen before the
        // deletion, as the pointer must not be used after it, and the box is kept as a copy for
        // the comparison.
        item->updateCorners();
        const SxRectF box = item->getBoundingBox();
        effect.deleteItem(item);
        ASSERT_FALSE(tools.regions.empty());
        EXPECT_FLOAT_EQ(tools.regions.back().left, box.left);
        EXPECT_FLOAT_EQ(tools.regions.back().bottom, box.bottom);
    }
    EXPECT_EQ(effect.selectedItem, nullptr);
    EXPECT_TRUE(effect.getPlacedItems(effect.getPlacementTool()).empty());
    EXPECT_EQ(tools.undoStates, undoStates + 2);
}

TEST_F(SlatewiseTools, BracketKeysStepTheActiveBrushWithinItsSliderRange)
{
    // Set before the bar is built, so that the sliders are created with these sizes and start in
    // step with the effect.
    effect.paintBrushSize = 40.0f;
    effect.eraseBrushSize = 310.0f;
    openToolBar();
    auto* slider = dynamic_cast<juce::Slider*>(&barChild("brushOnSizeSlider"));
    // The name may belong to a JUCE slider or to the wrapper around one. Either way the test ends
    // up with the slider that holds the value.
    if (slider == nullptr)
        if (auto* row = dynamic_cast<SxSlider*>(&barChild("brushOnSizeSlider")))
            slider = &row->getSlider();
    ASSERT_NE(slider, nullptr);
    // The lookups above may have clicked their way to another tool, so the selection is set by
    // hand: placement on, both brushes off.
    for (auto* tool : { (SxTool*) effect.getPlacementTool(), (SxTool*) effect.getPaintTool(), (SxTool*) effect.getEraseTool() })
        tool->setSelected(tool == effect.getPlacementTool());
    // The key code is 0 and just the text character is filled in, so the keys have to be
    // recognised by the character typed, not by a key code.
    const auto key = [this](char c) { return effect.keyPressed(juce::KeyPress(0, 0, (juce::juce_wchar) c)); };
    EXPECT_FALSE(key('[')) << "with the placement tool active the keys are not the brushes'";

    effect.getPlacementTool()->setSelected(false);
    effect.getPaintTool()->setSelected(true);
    // One step is 32. From 40 down gives 8, held at 15. From 15 up gives 47. A key that cannot
    // change the size returns false and so stays free for others.
    const struct { char key; bool handled; float size; } paint[] = {
        { '[', true, 15.0f },   // 40 − 32 clamps to the minimum, not 8
        { '[', false, 15.0f },  // at the minimum the key is not handled
        { ']', true, 47.0f },
        { 'a', false, 47.0f },
    };
    for (const auto& step : paint)
    {
        EXPECT_EQ(key(step.key), step.handled) << step.key;
        EXPECT_FLOAT_EQ(effect.paintBrushSize, step.size) << step.key;
    }
    EXPECT_DOUBLE_EQ(slider->getValue(), 47.0);

    effect.getPaintTool()->setSelected(false);
    effect.getEraseTool()->setSelected(true);
    // 310 + 32 = 342 is held at the upper limit of 320, so the second press has nothing left to
    // change and is not handled.
    EXPECT_TRUE(key(']'));
    EXPECT_FLOAT_EQ(effect.eraseBrushSize, 320.0f);
    EXPECT_FALSE(key(']'));
    EXPECT_FLOAT_EQ(effect.paintBrushSize, 47.0f) << "the other brush keeps its size";
}

TEST_F(SlatewiseTools, PaintLaysColourOnEveryItemTheTransparencyButtonTakesItAway)
{
    openToolBar();
    auto& item = *effect.placedItems[0];
    // Creates the item's paint and rubbing images, which the lambdas below read without checking
    // for null.
    item.ensureChalkImages();
    FixedTipBrush brush;
    const PathPoint middle(200.0f, 150.0f, 1.0f);
    const auto paintAlpha = [&item] { return (int) packed::alpha(item.getColorBrushImage()->getPixel(250, 250)); };

    // Start and end are the same point, so the stroke is a single dab. It falls on the photo's
    // centre, the spot that pixel (250, 250) of the item's paint image stands for.
    effect.strokeMoved(effect.getPaintTool(), middle, middle, &brush, false);
    const int painted = paintAlpha();
    EXPECT_GT(painted, 150);
    EXPECT_EQ(packed::red(item.getColorBrushImage()->getPixel(250, 250)), 255);

    // With alpha 0 the paint tool keeps working but takes paint away. The test asks for less than
    // before, not for zero, because the tip is not at full strength.
    effect.controlChanged(&barChild("transparencyButton"));
    EXPECT_EQ(packed::alpha(effect.paintColor), 0);
    EXPECT_EQ(packed::alpha(effect.paintChipColor), 0);
    effect.strokeMoved(effect.getPaintTool(), middle, middle, &brush, false);
    EXPECT_LT(paintAlpha(), painted) << "the brush now removes colour paint";

    // A colour chosen again paints again, 20 % towards white.
    effect.paintChipColor = packed::make(255, 0, 100, 255);
    effect.controlChanged(&barChild("mainColorChip"));
    // Each channel goes a fifth of the way to 255: 0 becomes 51, 100 becomes 131, and 255 stays.
    EXPECT_EQ(effect.paintColor, packed::make(255, 51, 131, 255));

    // The erase brush rubs chalk away; another tool does nothing.
    const auto erased = [&item] {
        // Reads the byte in the middle of the image: half the height times the width, plus half
        // the width. The index is computed in size_t.
        const auto* e = item.getChalkEraseImage();
        return (int) e->data[(size_t) (e->height / 2) * (size_t) e->width + (size_t) (e->width / 2)];
    };
    EXPECT_EQ(erased(), 0);
    effect.strokeMoved(effect.getEraseTool(), middle, middle, &brush, true);
    EXPECT_GT(erased(), 0);
    const int rubbed = erased();
    effect.strokeMoved(nullptr, middle, middle, &brush, true);
    EXPECT_EQ(erased(), rubbed);

    // The reset buttons clear the selected item's paint and rubbing and render from the corner.
    effect.itemSelected(effect.getPlacementTool(), &item);
    effect.controlChanged(&barChild("resetChalkErasePaintButton"));
    EXPECT_EQ(erased(), 0);
    effect.controlChanged(&barChild("resetPaintButton"));
    EXPECT_EQ(paintAlpha(), 0);
    ASSERT_FALSE(tools.regions.empty());
    EXPECT_FLOAT_EQ(tools.regions.back().left, 0.0f);
    EXPECT_FLOAT_EQ(tools.regions.back().top, 0.0f);
}

TEST_F(SlatewiseTools, ResetAllLeavesOnlyTheFreshPhotograph)
{
    openToolBar();
    effect.addBubbleItem();
    effect.addPictureItem(makePicture(50, 50));
    effect.controlChanged(&barChild("resetPlacementsButton"));
    ASSERT_EQ(effect.placedItems.size(), 1u);
    // Looked up after the reset. The flag tells the fresh photograph from the added picture, which
    // is of the same type but is stored with the document.
    auto& photograph = *effect.placedItems[0];
    EXPECT_EQ(photograph.getTypeName(), "SlatewiseImageItem");
    EXPECT_FALSE(photograph.savePlacementImageToPreset);
    EXPECT_FLOAT_EQ(photograph.scale.x, 400.0f);
    EXPECT_FLOAT_EQ(photograph.scale.y, 300.0f);
    EXPECT_EQ(effect.selectedItem, &photograph);
}

TEST_F(SlatewiseTools, ItemEditsWaitWhileACompositeHoldsTheItems)
{
    auto& item = *effect.placedItems[0];
    item.ensureChalkImages();
    // Each edit enters through the item's ordinary handlers with a throwaway control, so the name
    // given to the control is what tells the item which edit is meant.
    const struct { const char* name; std::function<void()> edit; } edits[] = {
        { "flip", [&item] { juce::TextButton b("flipHorizontalButton"); item.editButtonClicked(&b); } },
        { "turn", [&item] { juce::TextButton b("rotateRightButton"); item.editButtonClicked(&b); } },
        { "grain", [&item] { item.imageListItemSelected(nullptr, 1); } },
        { "strength", [&item] { juce::Slider s("chalkStrengthSlider"); item.controlChanged(&s); } },
    };
    for (const auto& e : edits)
    {
        SCOPED_TRACE(e.name);
        std::atomic<bool> held { false }, released { false };
        // The thread sets released while it still holds the lock. An edit that waits for the lock
        // therefore finds it true, whereas one that does not wait returns long before the 100 ms
        // are over and finds it false.
        std::thread composite([&] {
            const juce::ScopedLock lock(effect.itemsLock);
            held = true;
            juce::Thread::sleep(100);
            released = true;
        });
        // Without this wait the edit could take the lock before the other thread does, and the
        // case would prove nothing.
        while (! held)
            juce::Thread::yield();
        e.edit();
        // Not a fatal assertion: leaving the function before join() would destroy a running
        // std::thread, which ends the program. The join also has to come before the two flags go
        // out of scope.
        EXPECT_TRUE(released) << "the edit ran while the items were being composited";
        composite.join();
    }
}

TEST_F(SlatewiseTools, LibraryObjectsArriveBoxedByShapeNamedAndInsideTheImage)
{
    const juce::StringArray names = getResourcePackEntryNames("Slatewise-Thumbnail_Fun Stuff", false);
    ASSERT_GE(names.size(), 20);
    effect.createControls();
    ASSERT_NE(effect.getFunStuffList(), nullptr);
    // An index picked among the thumbnails is used on the pack of full pictures, so both must list
    // the same names in the same order.
    EXPECT_EQ(names, getResourcePackEntryNames("Slatewise-Fun Stuff", false)) << "the thumbnails list the same entries";
    // Each longer side is the box side for the shape plus 4: 1500 + 4 for the star, 2400 + 4 for
    // the two long objects.
    const struct { const char* name; int longerSide; } cases[] = { { "star", 1504 }, { "banner", 2404 }, { "ladder", 2404 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int index = names.indexOf(c.name);
        ASSERT_GE(index, 0);
        const size_t before = effect.placedItems.size();
        // A pick in the list adds the object 50 ms later, by timer 100.
        effect.imageListItemSelected(effect.getFunStuffList(), index);
        EXPECT_EQ(effect.getTimerInterval(SlatewiseEffect::addFunStuffTimer), 50);
        EXPECT_EQ(SlatewiseEffect::funStuffIndex, index);
        effect.timerCallback(SlatewiseEffect::addFunStuffTimer);
        EXPECT_FALSE(effect.isTimerRunning(SlatewiseEffect::addFunStuffTimer));
        ASSERT_EQ(effect.placedItems.size(), before + 1);
        // A library object joins the end of the list, unlike an added picture, which is selected
        // and comes first.
        auto& item = *effect.placedItems.back();
        EXPECT_EQ(item.getTypeName(), "SlatewiseFunItem");
        EXPECT_EQ(item.placementImageFileName, c.name);
        ASSERT_NE(item.getImage(), nullptr);
        EXPECT_EQ(std::max(item.getImage()->width, item.getImage()->height), c.longerSide);
        EXPECT_EQ(packed::alpha(item.getImage()->getPixel(0, 0)), 255) << "on opaque black";
        EXPECT_LE(item.scale.x, 400.0f);
        EXPECT_LE(item.scale.y, 300.0f);
    }
}

TEST_F(SlatewiseTools, PresetThumbnailsOnThePreviewThreadLeaveTheDocumentsItemsAlone)
{
    effect.addBubbleItem();
    effect.addPictureItem(makePicture(80, 60));
    struct Snapshot
    {
        SxSlatewiseFunItem* item;
        PathPoint center, scale;
    };
    // Addresses are kept beside the placements, so the check also catches items that were replaced
    // by equal ones.
    std::vector<Snapshot> before;
    for (const auto& item : effect.placedItems)
        before.push_back({ item.get(), item->center, item->scale });

    // Built-in presets with items of their own, as the preset folder holds them.
    installSlatewisePresetBundles();
    const ResourceBundle* bundle = findResourceBundle("SlatewiseEffect");
    ASSERT_NE(bundle, nullptr);
    // createTempFile() merely picks an unused name; the folder itself is made on the next line.
    const juce::File folder = juce::File::createTempFile("slatewise-previews");
    ASSERT_TRUE(folder.createDirectory());
    juce::Array<juce::File> files;
    // Looks at the odd indexes alone and writes out the three named presets. The count after the
    // loop makes sure that none was missed.
    for (int i = 1; i < bundle->count; i += 2)
    {
        const juce::String name = bundle->names[i];
        if (name != "Flourish 01.pre" && name != "Template Embed Art.pre" && name != "Chalk 01.pre")
            continue;
        files.add(folder.getChildFile(name));
        ASSERT_TRUE(files.getLast().replaceWithData(bundle->data[i], (size_t) bundle->sizes[i]));
    }
    ASSERT_EQ(files.size(), 3);

    {
        GenericAppComponent app;
        RenderPresetImagePreviewsThread previews(app, *photo, effect, files, {});
        previews.startThread();
        // Waits up to 50 seconds and gives false on a timeout. Once it succeeds the thread has
        // ended, so the items can be read below without a lock.
        ASSERT_TRUE(previews.waitForThreadToExit(50000));
        const auto finished = previews.takeFinishedPreviews();
        EXPECT_EQ(finished.size(), 3u);
        for (const auto& preview : finished)
            EXPECT_NE(preview.image.get(), nullptr) << preview.file.getFileName();
    }
    ASSERT_EQ(effect.placedItems.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ(effect.placedItems[i].get(), before[i].item) << i;
        EXPECT_FLOAT_EQ(effect.placedItems[i]->center.x, before[i].center.x) << i;
        EXPECT_FLOAT_EQ(effect.placedItems[i]->scale.y, before[i].scale.y) << i;
        EXPECT_EQ(effect.placedItems[i]->owner, &effect) << i;
    }
    folder.deleteRecursively();
}
