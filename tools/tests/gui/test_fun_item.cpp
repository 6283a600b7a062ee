// The placed item: its lock switch, the room check for its panel, storing and fitting its
// placement into another picture, damaged stored sets, copies, its default size, and the edit
// panel with its call-out box and deferred opening.
#include "SxFunItem.h"

#include "app/GenericAppComponent.h"
#include "app/tests/ToolTestSupport.h"

#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxPanelComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
    // The main component with a working image of the given size.
    struct MainWithWorkImage
    {
        // The component gets a bare pointer into the picture that work holds. Members are built in
        // the order main, work, so both exist when this body runs.
        MainWithWorkImage(int width, int height) : work(new SxImageRgbaBytes(width, height)) { main.workImage = work.get(); }
        // On the way out work is destroyed before main, so the pointer is cleared first; otherwise
        // main would briefly point at a released picture.
        ~MainWithWorkImage() { main.workImage = nullptr; }

        GenericAppComponent main;
        SxHeldImage<SxImageRgbaBytes> work;
    };

    // Stores the item while a main component with a width × height picture exists. That component
    // is gone again on return, so the set can then be loaded against a picture of another size.
    SxPropertySet savedOn(int width, int height, const SxFunItem& item)
    {
        MainWithWorkImage saving(width, height);
        SxPropertySet set;
        item.saveProperties(set);
        return set;
    }

    // Counterpart of savedOn(): the size given here is the picture the stored placement is fitted
    // into.
    void loadOn(int width, int height, SxFunItem& item, const SxPropertySet& set)
    {
        MainWithWorkImage loading(width, height);
        item.loadProperties(set);
    }

    // Runs the JUCE message loop for the given time, so that calls and deletions posted to it
    // really happen inside the test.
    void pumpMessages(int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds); }

    // Counts what the base leaves to its subclasses.
    struct CountingItem : SxFunItem
    {
        // Counts the call and then hands it on, so the base class still opens its box.
        void showEditCallOut() override
        {
            ++(*opened);
            SxFunItem::showEditCallOut();
        }
        void editCallOutClosed() override { ++closed; }

        // Shared, so that a test can keep a copy of the pointer and read the count after the item
        // itself has been deleted.
        std::shared_ptr<int> opened = std::make_shared<int>(0);
        int closed = 0;
    };
}

TEST(FunItem, ANewItemIsAUnitSquareAtTheOriginThatOnlyShowsTheDeleteHandle)
{
    SxFunItem item;
    EXPECT_EQ(item.getTypeName(), "FunItem");
    EXPECT_EQ(item.center.x, 0.0f);
    EXPECT_EQ(item.scale.x, 1.0f);
    EXPECT_EQ(item.scale.y, 1.0f);
    // Corner 3 is the centre plus half the scale, 0 + 1 / 2 = 0.5. The corners are therefore valid
    // from construction, without a call to updateCorners().
    EXPECT_FLOAT_EQ(item.corners[3].x, 0.5f);
    EXPECT_TRUE(item.showsDeleteHandle);
    EXPECT_FALSE(item.showsEditHandle || item.showsLockHandle || item.showsCloneHandle || item.showsResetHandle);
    EXPECT_TRUE(item.ownsImage);
    EXPECT_TRUE(item.editPanelHasTitle);
    EXPECT_FALSE(item.isFreeFormAspect);

    // The return value is the state after the switch, not the one before it.
    EXPECT_TRUE(item.toggleLocked());
    EXPECT_TRUE(item.isCurrentlyLocked);
    EXPECT_FALSE(item.toggleLocked());
    EXPECT_FALSE(item.isCurrentlyLocked);
}

TEST(FunItem, ThePanelFitsWhenTheMainComponentIsAtLeastItsHeightAnd150High)
{
    SxFunItem item;
    EXPECT_FALSE(item.hasRoomForEditPanel()); // no main component at all

    GenericAppComponent main;
    // The panel is 320 high, so the limit is 320 + 150 = 470, with 469 just too low. The item has
    // not created a panel here, so the check must work without one.
    for (const auto& [height, room] : { std::pair { 469, false }, { 470, true }, { 1000, true }, { 0, false } })
    {
        main.setSize(800, height);
        EXPECT_EQ(item.hasRoomForEditPanel(), room) << height;
    }
}

TEST(FunItem, TheFileNameIsStoredOnlyWhenThereIsOne)
{
    SxFunItem item;
    const SxPropertySet unnamed = savedOn(100, 100, item);
    EXPECT_FALSE(unnamed.containsKey("placementImageFileName"));

    item.placementImageFileName = "Stars/star1.png";
    const SxPropertySet named = savedOn(100, 100, item);
    EXPECT_EQ(named.getValue("placementImageFileName"), "Stars/star1.png");

    SxFunItem reloaded;
    // The set stored without a name has no key at all. Loading it must still clear the old name,
    // or an item that is loaded twice would keep the previous picture's name.
    reloaded.placementImageFileName = "left over";
    loadOn(100, 100, reloaded, unnamed);
    EXPECT_EQ(reloaded.placementImageFileName, juce::String());
    loadOn(100, 100, reloaded, named);
    EXPECT_EQ(reloaded.placementImageFileName, "Stars/star1.png");
}

TEST(FunItem, AStoredPlacementIsFittedIntoTheCurrentPictureAndCentred)
{
    struct Case
    {
        const char* what;
        int savedWidth, savedHeight, loadedWidth, loadedHeight;
        float centreX, centreY, width, height;
    };
    // The factor is the smaller of the two side ratios, and the spare room is split evenly. From
    // 2000 × 1000 into 1000 × 1000 it is 0.5: the fitted picture is 500 high with 250 above it, so
    // y = 500 · 0.5 + 250 = 500. Into 6000 × 2000 it is min(3, 2) = 2: the fitted picture is 4000
    // wide with 1000 on the left, so x = 1000 · 2 + 1000 = 3000.
    const Case cases[] = {
        { "same picture", 2000, 1000, 2000, 1000, 1000.0f, 500.0f, 400.0f, 200.0f },
        { "narrower, centred vertically", 2000, 1000, 1000, 1000, 500.0f, 500.0f, 200.0f, 100.0f },
        { "larger, centred horizontally", 2000, 1000, 6000, 2000, 3000.0f, 1000.0f, 800.0f, 400.0f },
    };
    for (const Case& c : cases)
    {
        SxFunItem item;
        item.center = { 1000.0f, 500.0f };
        item.scale = { 400.0f, 200.0f };
        item.orientation = 0.75;
        item.isCurrentlyLocked = true;
        // A set that lacks this flag loads as true, so the false expected below proves that the
        // flag was really stored.
        item.isFreeFormAspect = false;

        SxFunItem loaded;
        // savedOn() has finished, and its main component is gone, before loadOn() creates the next
        // one. The two picture sizes are never present together.
        loadOn(c.loadedWidth, c.loadedHeight, loaded, savedOn(c.savedWidth, c.savedHeight, item));
        EXPECT_FLOAT_EQ(loaded.center.x, c.centreX) << c.what;
        EXPECT_FLOAT_EQ(loaded.center.y, c.centreY) << c.what;
        EXPECT_FLOAT_EQ(loaded.scale.x, c.width) << c.what;
        EXPECT_FLOAT_EQ(loaded.scale.y, c.height) << c.what;
        EXPECT_FLOAT_EQ((float) loaded.orientation, 0.75f) << c.what;
        EXPECT_TRUE(loaded.isCurrentlyLocked) << c.what;
        EXPECT_FALSE(loaded.isFreeFormAspect) << c.what;
    }
}

TEST(FunItem, ASetWithoutTheAspectFlagLoadsAFreeFormItem)
{
    SxFunItem item;
    SxPropertySet set;
    loadOn(100, 100, item, set);
    // A new item has this flag off, so it is the load that turned it on.
    EXPECT_TRUE(item.isFreeFormAspect);

    set.setIntValue("isFreeFormAspect", 0);
    loadOn(100, 100, item, set);
    EXPECT_FALSE(item.isFreeFormAspect);
}

// A set without a usable stored picture size has nothing to fit into the current picture: it
// loads as stored. Numbers that are text, endless or beyond the float range read as 0.
TEST(FunItem, DamagedStoredSetsLoadFiniteGeometry)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, const char*>> values;
        float centreX, centreY, width, height;
    };
    // Values that are not named in a row are absent from the set and expected as 0. In the tiny
    // picture row the factor is 100 / 1e-30 = 1e32, and 3e38 · 1e32 is far beyond the largest
    // float of about 3.4e38, so the result falls back to 0. In the last row the factor is 100 /
    // 100 = 1, and negative values pass unchanged, even as a scale.
    const Case cases[] = {
        { "no picture size", { { "centerX", "40" }, { "centerY", "30" }, { "scaleX", "20" }, { "scaleY", "10" } },
          40.0f, 30.0f, 20.0f, 10.0f },
        { "width only", { { "imageSize.x", "500" }, { "centerX", "40" }, { "scaleX", "20" } }, 40.0f, 0.0f, 20.0f, 0.0f },
        { "zero height", { { "imageSize.x", "500" }, { "imageSize.y", "0" }, { "centerX", "40" } }, 40.0f, 0.0f, 0.0f, 0.0f },
        { "negative size", { { "imageSize.x", "-500" }, { "imageSize.y", "-500" }, { "centerX", "40" } }, 40.0f, 0.0f, 0.0f, 0.0f },
        { "endless size", { { "imageSize.x", "inf" }, { "imageSize.y", "nan" }, { "scaleX", "20" } }, 0.0f, 0.0f, 20.0f, 0.0f },
        { "size as text", { { "imageSize.x", "wide" }, { "imageSize.y", "tall" }, { "scaleY", "7" } }, 0.0f, 0.0f, 0.0f, 7.0f },
        { "numbers as text", { { "imageSize.x", "100" }, { "imageSize.y", "100" }, { "centerX", "left" }, { "scaleX", "big" } },
          0.0f, 0.0f, 0.0f, 0.0f },
        { "beyond float range", { { "imageSize.x", "100" }, { "imageSize.y", "100" }, { "centerX", "1e300" }, { "scaleY", "-1e300" } },
          0.0f, 0.0f, 0.0f, 0.0f },
        // A tiny stored picture scales huge values past the float range.
        { "tiny picture, huge values", { { "imageSize.x", "1e-30" }, { "imageSize.y", "1e-30" }, { "centerX", "3e38" }, { "scaleX", "3e38" } },
          0.0f, 0.0f, 0.0f, 0.0f },
        { "negative values", { { "imageSize.x", "100" }, { "imageSize.y", "100" }, { "centerX", "-20" }, { "scaleX", "-30" } },
          -20.0f, 0.0f, -30.0f, 0.0f },
    };
    for (const Case& c : cases)
    {
        SxPropertySet set;
        // Every row also carries an angle that is not a number; it has to read as 0.
        set.setStringValue("orientation", "sideways");
        for (const auto& [key, value] : c.values)
            set.setStringValue(key, value);

        SxFunItem item;
        loadOn(100, 100, item, set);
        // The corners are worked out again from the loaded values, so the bounding box below shows
        // whether anything endless got through.
        item.updateCorners();
        EXPECT_EQ(item.center.x, c.centreX) << c.what;
        EXPECT_EQ(item.center.y, c.centreY) << c.what;
        EXPECT_EQ(item.scale.x, c.width) << c.what;
        EXPECT_EQ(item.scale.y, c.height) << c.what;
        EXPECT_EQ(item.orientation, 0.0) << c.what;
        const SxRectF box = item.getBoundingBox();
        EXPECT_TRUE(std::isfinite(box.left) && std::isfinite(box.right) && std::isfinite(box.top) && std::isfinite(box.bottom))
            << c.what;
    }
}

TEST(FunItem, ACopySharesOrClonesThePictureAsTheOriginalHoldsIt)
{
    // This holder keeps one reference for the whole test; the count at the end is measured against
    // it.
    SxHeldImage<SxImageRgbaBytes> shared(new SxImageRgbaBytes(8, 4));
    shared->fill(packed::make(255, 10, 20, 30));

    for (const bool owned : { false, true })
    {
        SxFunItem original;
        // An owning item gives up one reference when it goes. Without this extra one it would use
        // up the reference that shared relies on.
        if (owned)
            shared->retain(); // the item takes this reference over
        original.setImage(shared.get(), owned);
        original.center = { 50.0f, 60.0f };
        original.scale = { 30.0f, 20.0f };
        original.orientation = 0.5;
        original.updateCorners();
        original.isSelected = true;
        original.placementImageFileName = "heart";
        original.showsCloneHandle = original.isCurrentlyLocked = original.isFreeFormAspect = true;

        SxFunItem copy;
        copy.copyFrom(original);
        ASSERT_NE(copy.image, nullptr) << owned;
        // A borrowed picture is passed on as the same pointer, while an owned one is cloned, so
        // that each item can release its own.
        EXPECT_EQ(copy.image == shared.get(), ! owned) << owned;
        EXPECT_EQ(copy.ownsImage, owned);
        EXPECT_EQ(copy.image->width, 8);
        EXPECT_EQ(copy.image->getPixel(3, 2), shared->getPixel(3, 2));
        EXPECT_EQ(copy.center, original.center);
        EXPECT_EQ(copy.corners[2], original.corners[2]);
        EXPECT_EQ(copy.orientation, 0.5);
        EXPECT_TRUE(copy.isSelected && copy.showsCloneHandle && copy.isCurrentlyLocked && copy.isFreeFormAspect);
        EXPECT_EQ(copy.placementImageFileName, "heart");
        // A panel of its own.
        ASSERT_TRUE(copy.hasEditPanel);
        EXPECT_NE(copy.getEditPanel(), original.getEditPanel());
    }
    // Both owned copies went, the shared picture is still held once.
    EXPECT_EQ(shared->getReferenceCount(), 1);
}

TEST(FunItem, TheDefaultSizeIs150HighAtTheDocumentScaleWithThePicturesAspect)
{
    SxFunItem item;
    // The picture is 2:1, so a height of 150 gives a width of 300 before the document scale is
    // applied.
    item.setImage(new SxImageRgbaBytes(300, 150), true);

    tooltest::RecordingCanvas scale2(400, 300, 2048, 1024);
    item.document = &scale2;
    // The scale of a 2048 × 1024 document is 2, which turns 300 × 150 into 600 × 300.
    EXPECT_EQ(item.getDefaultItemSize(), PathPoint(600.0f, 300.0f, 1.0f));

    // At 1024 × 100 the scale is 1: the low height does not shrink the item, even though 150 is
    // more than the document's height.
    tooltest::RecordingCanvas scale1(400, 300, 1024, 100);
    item.document = &scale1;
    EXPECT_EQ(item.getDefaultItemSize(), PathPoint(300.0f, 150.0f, 1.0f));
}

TEST(FunItem, TheEditPanelOpensInACallOutBoxPointingAtTheItemOnTheCanvas)
{
    GenericAppComponent main;
    tooltest::RecordingCanvas canvas(800, 600, 400, 300);
    canvas.zoom = 2.0f;
    canvas.offsetX = 10.0f;
    canvas.offsetY = 20.0f;

    CountingItem item;
    item.showEditCallOut(); // no panel yet: nothing
    EXPECT_EQ(item.getEditCallOut(), nullptr);

    item.center = { 100.0f, 50.0f };
    item.scale = { 40.0f, 20.0f };
    item.createEditPanel();
    ASSERT_NE(item.getEditPanel(), nullptr);
    EXPECT_EQ(item.getEditPanel()->getWidth(), 320);
    EXPECT_EQ(item.getEditPanel()->getHeight(), 320);
    // The content area inside the title bar and frame.
    auto* content = item.getEditPanel()->getChildComponent(item.getEditPanel()->getNumChildComponents() - 1);
    // Across, 10 + 300 + 10 makes the panel's 320; down, 30 + 276 leaves 14 below the content.
    EXPECT_EQ(content->getBounds(), juce::Rectangle<int>(10, 30, 300, 276));

    item.document = &canvas;
    // The expected target follows from canvas = image · zoom + offset. Left is 80 · 2 + 10 = 170
    // and top is 40 · 2 + 20 = 100. The last column is 119 · 2 + 10 = 248, and counting both ends
    // gives a width of 248 − 170 + 1 = 79; the height is 138 − 100 + 1 = 39 in the same way.
    item.showEditCallOut();
    auto* box = item.getEditCallOut();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getParentComponent(), &canvas);
    EXPECT_EQ(&box->getContent(), item.getEditPanel());
    // Box (80, 40)–(119, 59) in image pixels, on the canvas at zoom 2 from (10, 20).
    EXPECT_EQ(box->getTargetArea(), juce::Rectangle<int>(170, 100, 79, 39));
    EXPECT_EQ(box->closeListener, &item);

    item.showEditCallOut(); // one box at a time
    EXPECT_EQ(item.getEditCallOut(), box);

    // Dismissing clears the item's pointer and reports the closing at once, before any message is
    // pumped. The panel is only taken off the box: it still belongs to the item and can be shown
    // again.
    box->dismiss();
    EXPECT_EQ(item.getEditCallOut(), nullptr);
    EXPECT_EQ(item.closed, 1);
    EXPECT_EQ(item.getEditPanel()->getParentComponent(), nullptr);
    pumpMessages(50); // the box goes once its own event handling is over
}

TEST(FunItem, TheItemDeletesItsPanelAndOpenBoxTakingThemOffTheirParents)
{
    GenericAppComponent main;
    tooltest::RecordingCanvas canvas(800, 600, 400, 300);
    // A SafePointer turns null when its component is deleted, so it tells deletion apart from mere
    // removal from a parent.
    juce::Component::SafePointer<juce::Component> panel, box;
    {
        SxFunItem item;
        item.document = &canvas;
        item.scale = { 40.0f, 20.0f };
        item.center = { 100.0f, 100.0f };
        item.createEditPanel();
        item.showEditCallOut();
        panel = item.getEditPanel();
        box = item.getEditCallOut();
        ASSERT_NE(box, nullptr);
        // The box is still open and modal when the scope ends, so the item's destructor has to end
        // the modal state too.
        EXPECT_TRUE(box->isCurrentlyModal(false));
    }
    EXPECT_EQ(panel, nullptr);
    EXPECT_EQ(box, nullptr);
    EXPECT_EQ(canvas.getNumChildComponents(), 0);
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST(FunItem, TheDeferredEditMenuOpensOnlyForAnItemThatStillExists)
{
    auto alive = std::make_unique<CountingItem>();
    auto gone = std::make_unique<CountingItem>();
    // These copies keep both counters alive after the item they came from is deleted.
    const auto aliveCount = alive->opened, goneCount = gone->opened;

    // Neither item has a panel, so the base class opens no box and the counter alone shows that
    // the call arrived.
    alive->openEditMenu();
    gone->openEditMenu();
    EXPECT_EQ(*aliveCount, 0); // not before the message loop gets to it
    // The request is already queued at this point; it must find out that its item is gone instead
    // of calling into it.
    gone.reset();
    pumpMessages(50);

    EXPECT_EQ(*aliveCount, 1);
    EXPECT_EQ(*goneCount, 0);
}
