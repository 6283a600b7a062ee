// The comic family's placed stickers and bubbles: the shared list and its tool answers, the
// stored keys, the stretch of a full-size render and the drawing over the comic image.
#include "OndelleTestSupport.h"

#include "app/LayerCallback.h"
#include "effects/comics/ComicsStyles.h"
#include "effects/items/SxBubbleItem.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"

#include <cstring>
#include <thread>

namespace
{
    // Lends the style a work image that the fixture owns, and keeps the requested regions in call
    // order, so the front entry is the first render asked for since the last clear.
    struct WorkImageCallback : LayerCallback
    {
        SxImageRgbaBytes* getWorkImage() override { return work; }
        void renderRegion(const SxRectF& rect, int) override { rendered.push_back(rect); }
        SxImageRgbaBytes* work = nullptr;
        std::vector<SxRectF> rendered;
    };

    struct QuietComic : Comic
    {
        QuietComic()
        {
            // The settings are guarded by settingsLock, and the tests take it as well when they
            // change the texture.
            const juce::ScopedLock lock(settingsLock);
            settings.textureFileName.clear(); // no paper: the items' own colours are drawn
        }
        // Swallows render requests, so the tests decide themselves when drawPlacedItems runs and
        // on which image.
        void requestRender(const SxRectF*) override {}
    };

    // Returns a bare new image that the caller must hand on, here to an SxHeldImage or to an
    // item's setImage.
    SxImageRgbaBytes* solid(int width, int height, PackedColor colour)
    {
        auto* image = new SxImageRgbaBytes(width, height);
        image->fill(colour);
        return image;
    }

    // An item of one colour on the list, at that centre and size.
    SxFunItem* placeSolidItem(PackedColor colour, PathPoint centre, PathPoint size, double angle = 0.0)
    {
        auto* item = new SxFunItem();
        item->setImage(solid(40, 30, colour), true);
        item->center = centre;
        item->scale = size;
        item->orientation = angle;
        // Comes after centre, size and angle are set, so the corners match the final placement.
        item->updateCorners();
        // The list is static and shared by all Comic objects, so a change to it is made under the
        // lock. Appending puts the item on top, because the list is drawn from front to back.
        const juce::ScopedLock lock(Comic::itemsLock);
        Comic::placedItems.push_back(item);
        return item;
    }

    // The scale is the longer side against 1024, so the 400 by 300 work image gives 400 / 1024,
    // about 0.39. The request keeps only the image's address, so the image must outlive it.
    RenderRequest previewRequest(SxImageRgbaBytes& input)
    {
        RenderRequest request;
        request.input = request.base = &input;
        request.scale = (float) std::max(input.width, input.height) / 1024.0f;
        return request;
    }

    constexpr PackedColor red = packed::make(255, 250, 10, 10), blue = packed::make(255, 10, 10, 250);
    constexpr PackedColor grey = packed::make(255, 128, 128, 128);

    class ComicItems : public OndelleTest
    {
    protected:
        void SetUp() override
        {
            // A fixed seed makes whatever the styles draw at random the same on each run.
            setSystemRandomSeed(11);
            work.reset(solid(400, 300, grey));
            callback.work = work.get();
            comic.setLayerCallback(&callback);
            // The item list is shared by all Comic objects, so it is emptied before and after each
            // test to keep items from leaking into the next.
            comic.clearPlacedItems();
        }
        void TearDown() override { comic.clearPlacedItems(); }

        // The order of these members matters: they are destroyed from the last to the first, so
        // the comic goes before the callback it points to, and the callback before its image.
        SxHeldImage<SxImageRgbaBytes> work;
        WorkImageCallback callback;
        QuietComic comic;
    };
}

TEST_F(ComicItems, ThreeItemsSavedAndLoadedKeepClassesNamesAndPlacements)
{
    comic.addFunItem(0);
    comic.addBubbleItem(1);
    comic.addFunItem(3);
    ASSERT_EQ(Comic::placedItems.size(), 3u);
    Comic::placedItems[1]->orientation = 0.5;
    // Holds plain copies of the values, because clearPlacedItems below takes away the items they
    // came from.
    struct Kept { juce::String type, name; float x, y, w, h; double angle; };
    std::vector<Kept> before;
    for (auto* item : Comic::placedItems)
        before.push_back({ item->getTypeName(), item->placementImageFileName, item->center.x, item->center.y,
                           item->scale.x, item->scale.y, item->orientation });

    SxPropertySet set;
    comic.saveProperties(set, nullptr);
    EXPECT_EQ(set.getIntValue("placementPointSize"), 3);
    for (int i = 0; i < 3; ++i)
    {
        // The keys are numbered from 0, so three items end at placementPointClass2.
        EXPECT_TRUE(set.containsKey("placementPointClass" + juce::String(i)));
        EXPECT_TRUE(set.containsKey("placementPointImageName" + juce::String(i)));
        EXPECT_TRUE(set.containsKey("placementDict" + juce::String(i)));
    }
    EXPECT_EQ(before[1].type, "BubbleItem");
    EXPECT_EQ(before[1].name, getResourcePackEntryNames(comic::bubbleThumbnailPack, false)[1]);

    // The second comic uses the same static list. Without this clear, the three items found after
    // loading could be the old ones.
    comic.clearPlacedItems();
    QuietComic other;
    other.loadProperties(set, nullptr);
    ASSERT_EQ(Comic::placedItems.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        const SxFunItem& item = *Comic::placedItems[i];
        EXPECT_EQ(item.getTypeName(), before[i].type) << i;
        EXPECT_EQ(item.placementImageFileName, before[i].name) << i;
        // Stored as plist text: a few decimals.
        EXPECT_NEAR(item.center.x, before[i].x, 1e-3) << i;
        EXPECT_NEAR(item.center.y, before[i].y, 1e-3) << i;
        EXPECT_NEAR(item.scale.x, before[i].w, 1e-3) << i;
        EXPECT_NEAR(item.scale.y, before[i].h, 1e-3) << i;
        EXPECT_NEAR(item.orientation, before[i].angle, 1e-6) << i;
        EXPECT_NE(item.getImage(), nullptr) << i;
    }
}

TEST_F(ComicItems, UnknownClassesAndDamagedCountsLoadOnlyWhatIsThere)
{
    SxPropertySet set;
    const char* classes[] = { "FunItem", "Mystery", "FunItem" };
    const juce::StringArray names = getResourcePackEntryNames(comic::funStuffThumbnailPack, false);
    for (int i = 0; i < 3; ++i)
    {
        set.setStringValue("placementPointClass" + juce::String(i), classes[i]);
        set.setStringValue("placementPointImageName" + juce::String(i), names[i]);
        SxPropertySet child;
        child.setFloatValue("scaleX", 20.0f);
        child.setFloatValue("scaleY", 20.0f);
        set.setPropertySetValue("placementDict" + juce::String(i), child);
    }
    // The same set is loaded under a right, a huge and a negative count. Each load must replace
    // the list of the round before: the second round finds two items again, not four, and the
    // negative count leaves none.
    for (const double count : { 3.0, 1.0e9, -5.0 })
    {
        set.setValue("placementPointSize", count);
        comic.loadProperties(set, nullptr);
        if (count < 0.0)
        {
            EXPECT_TRUE(Comic::placedItems.empty());
            continue;
        }
        // The unknown class makes nothing; the index after it still loads. A huge count reads
        // no more entries than the set holds.
        ASSERT_EQ(Comic::placedItems.size(), 2u) << count;
        EXPECT_EQ(Comic::placedItems[0]->placementImageFileName, names[0]);
        // The second item made has the third name, so names follow the stored index and not the
        // number of items made so far.
        EXPECT_EQ(Comic::placedItems[1]->placementImageFileName, names[2]);
    }
}

TEST_F(ComicItems, DeletingSelectsTheFirstRemainingItemAndRendersTheOldBox)
{
    std::unique_ptr<juce::Component> strip(comic.createToolPanel());
    ASSERT_NE(comic.getPlacementTool(), nullptr);
    comic.addFunItem(0);
    comic.addFunItem(1);
    comic.addFunItem(2);
    ASSERT_EQ(Comic::placedItems.size(), 3u);
    EXPECT_TRUE(Comic::placedItems.back()->isSelected) << "a new item is selected";

    SxFunItem* first = Comic::placedItems[0];
    SxFunItem* gone = Comic::placedItems[1];
    // The box is copied before the deletion, since the item must not be read afterwards.
    const SxRectF box = gone->getBoundingBox();
    // Adding items may have asked for renders too, so they are dropped here and the front entry
    // belongs to the deletion.
    callback.rendered.clear();
    comic.deleteItem(gone);
    ASSERT_EQ(Comic::placedItems.size(), 2u);
    // Selection goes to the start of the list, although the item added last was the selected one.
    EXPECT_TRUE(first->isSelected);
    ASSERT_FALSE(callback.rendered.empty());
    EXPECT_EQ(callback.rendered.front(), box);

    SxFunItem stranger;
    comic.deleteItem(&stranger); // not on the list: ignored
    EXPECT_EQ(Comic::placedItems.size(), 2u);

    while (! Comic::placedItems.empty())
        comic.deleteItem(Comic::placedItems.front());
    // Once the last item is gone the tool must hold none, or it would keep a pointer to a deleted
    // item.
    EXPECT_EQ(comic.getPlacementTool()->getActiveItem(), nullptr);
    comic.deactivate();
}

TEST_F(ComicItems, SelectingAnEarlierItemDrawsItOnTop)
{
    // Sizes are full widths and heights around the centre: red covers x 60 to 140 and y 70 to 130,
    // blue x 80 to 160 and y 80 to 140. So (110, 105) lies in both, (70, 80) in red only and (300,
    // 250) in neither.
    SxFunItem* under = placeSolidItem(red, { 100.0f, 100.0f }, { 80.0f, 60.0f });
    placeSolidItem(blue, { 120.0f, 110.0f }, { 80.0f, 60.0f });
    SxHeldImage<SxImageRgbaBytes> image(work->clone());
    RenderRequest request = previewRequest(*work);
    comic.drawPlacedItems(*image, request);
    EXPECT_EQ(image->getPixel(110, 105), blue);
    EXPECT_EQ(image->getPixel(70, 80), red);
    EXPECT_EQ(image->getPixel(300, 250), grey);

    // Selecting moves the item to the back of the list, and that alone changes which colour wins
    // where the two overlap.
    comic.itemSelected(nullptr, under);
    EXPECT_EQ(Comic::placedItems.back(), under);
    image.reset(work->clone());
    comic.drawPlacedItems(*image, request);
    EXPECT_EQ(image->getPixel(110, 105), red);
}

TEST_F(ComicItems, AFullSizeRenderStretchesCopiesOfThePlacements)
{
    // Both sides grow by 4, so the first item's centre of 250, 600 becomes 1000, 2400 and its size
    // of 100 by 50 becomes 400 by 200.
    SxHeldImage<SxImageRgbaBytes> preview(solid(1000, 750, grey)), full(solid(4000, 3000, grey));
    placeSolidItem(red, { 250.0f, 600.0f }, { 100.0f, 50.0f }, 0.3);
    placeSolidItem(blue, { 990.0f, 10.0f }, { 30.0f, 200.0f });
    comic.beginFullSizeRender(preview.get(), full.get());
    // Snapshots are stretched only between begin and end. The one taken after the end must be back
    // at preview size.
    const auto stretched = comic.snapshotItems();
    comic.endFullSizeRender(preview.get(), full.get());
    const auto after = comic.snapshotItems();
    ASSERT_EQ(stretched.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        const SxFunItem& item = *Comic::placedItems[i];
        // Positions are compared as shares of the image: 1000 / 4000 and 250 / 1000 are both 0.25.
        EXPECT_FLOAT_EQ(stretched[i].placement.center.x / 4000.0f, item.center.x / 1000.0f) << i;
        EXPECT_FLOAT_EQ(stretched[i].placement.center.y / 3000.0f, item.center.y / 750.0f) << i;
        EXPECT_FLOAT_EQ(stretched[i].placement.scale.x / 4000.0f, item.scale.x / 1000.0f) << i;
        EXPECT_FLOAT_EQ(stretched[i].placement.scale.y / 3000.0f, item.scale.y / 750.0f) << i;
        EXPECT_FLOAT_EQ(after[i].placement.center.x, item.center.x) << "the user's items stay at preview size";
        EXPECT_FLOAT_EQ(after[i].placement.scale.x, item.scale.x);
    }
}

TEST_F(ComicItems, BandsAndRegionsDrawTheSamePixelsAsOneThread)
{
    // Straddling the middle row, turned, with a soft edge of alpha: every band meets the item.
    auto* item = placeSolidItem(red, { 200.0f, 150.0f }, { 220.0f, 140.0f }, 0.4);
    for (int y = 0; y < item->image->height; ++y)
        for (int x = 0; x < item->image->width; ++x)
            item->image->setPixel(packed::make((uint8_t) (x * 6), (uint8_t) (y * 8), 40, 200), x, y);
    {
        const juce::ScopedLock lock(comic.settingsLock);
        comic.settings.textureFileName = "04"; // a paper, so the paper steps run too
    }
    for (const bool fullSize : { false, true })
    {
        RenderRequest request = previewRequest(*work);
        request.fullSize = fullSize ? 1 : 0;
        SxHeldImage<SxImageRgbaBytes> split(work->clone()), single(work->clone());
        comic.drawPlacedItems(*split, request);
        // The same drawing held to one thread is the reference for the one split into bands.
        sx::runWithThreadLimit(1, [&] { comic.drawPlacedItems(*single, request); });
        // Compares the images byte for byte, four bytes a pixel. The check after it makes sure
        // that an item was drawn at all, as two untouched copies would match as well.
        EXPECT_EQ(0, std::memcmp(split->data, single->data, (size_t) split->width * (size_t) split->height * 4)) << fullSize;
        EXPECT_NE(split->getPixel(200, 150), grey);

        // A small region redraws the items inside it only.
        request.region = SxRectF(150.0f, 120.0f, 190.0f, 160.0f);
        // A fresh grey copy, so a pixel drawn outside the region can be told from one left alone.
        SxHeldImage<SxImageRgbaBytes> part(work->clone());
        comic.drawPlacedItems(*part, request);
        for (int y = 0; y < part->height; ++y)
            for (int x = 0; x < part->width; ++x)
            {
                // Both edges belong to the region: x from 150 to 190 is 41 columns, and column 190
                // must be drawn.
                const bool inside = x >= 150 && x <= 190 && y >= 120 && y <= 160;
                ASSERT_EQ(part->getPixel(x, y), inside ? split->getPixel(x, y) : grey) << x << "," << y;
            }
    }
}

TEST_F(ComicItems, BubbleTextAreaComesFromTheMaskOrStaysAsItWas)
{
    const juce::String name = getResourcePackEntryNames(comic::bubbleThumbnailPack, false)[0];
    SxBubbleItem bubble;
    bubble.setImage(loadResourceImage(comic::bubblePack, name), true);
    bubble.scale = PathPoint(240.0f, 180.0f);
    // This form finds the mask by the bubble's name, while the one used with the blank image below
    // takes the mask itself.
    comic::applyBubbleTextArea(bubble, name);
    EXPECT_GT(bubble.textArea.right, bubble.textArea.left);
    EXPECT_GT(bubble.textInsetLeftTop.x, 0.0f);
    EXPECT_GT(bubble.textInsetRightBottom.y, 0.0f);

    // A mask with nothing marked, and no mask at all, keep the insets the bubble had.
    const PathPoint keptLeftTop = bubble.textInsetLeftTop, keptRightBottom = bubble.textInsetRightBottom;
    const SxRectF keptArea = bubble.textArea;
    SxImageAlphaByte blank(48, 36);
    // An even value of 100 has to count as unmarked, so the mask yields no text area.
    std::fill_n(blank.data, (size_t) 48 * 36, (uint8_t) 100);
    comic::applyBubbleTextArea(bubble, &blank);
    comic::applyBubbleTextArea(bubble, "no such bubble");
    EXPECT_FLOAT_EQ(bubble.textInsetLeftTop.x, keptLeftTop.x);
    EXPECT_FLOAT_EQ(bubble.textInsetRightBottom.y, keptRightBottom.y);
    EXPECT_EQ(bubble.textArea, keptArea);
}

TEST_F(ComicItems, PreviewCopiesNeitherDrawNorClearTheUsersItems)
{
    placeSolidItem(red, { 100.0f, 100.0f }, { 80.0f, 60.0f });
    // As the preset thumbnails make them: on their own thread, marked before a preset loads.
    std::unique_ptr<QuietComic> copy;
    bool drawsNothing = false;
    // The thread is joined before copy and drawsNothing are read, so neither needs a lock.
    std::thread([&] {
        copy = std::make_unique<QuietComic>();
        // Marking has to come before the load, because an unmarked comic replaces the shared list
        // when it loads and would take the user's item with it.
        copy->markAsPreviewCopy();
        copy->resetToDefaults();
        copy->loadProperties(SxPropertySet(), nullptr);
        drawsNothing = copy->snapshotItems().empty();
    }).join();
    EXPECT_EQ(Comic::placedItems.size(), 1u);
    EXPECT_TRUE(drawsNothing);
    // Marking a second time, now on the test's own thread, and then destroying the copy must also
    // leave the user's item on the list.
    copy->markAsPreviewCopy();
    copy.reset();
    EXPECT_EQ(Comic::placedItems.size(), 1u);
}

TEST_F(ComicItems, PaperPixelStepsLeaveAClearPaperAlone)
{
    const PackedColor colours[] = { red, blue, packed::make(128, 30, 200, 90), 0u };
    // The paper has alpha 0 but a colour of its own, which must not tint the result. The item
    // colours tried include a half transparent and a fully clear one.
    for (const PackedColor c : colours)
        EXPECT_EQ(comic::paperedItemPixel(c, packed::make(0, 17, 99, 201)), c);
    // Half transparent over opaque: alpha stays opaque, colours halfway.
    PackedColor d = packed::make(255, 0, 0, 0);
    // White at alpha 128 over black gives 255 * 128 / 255 = 128, and the tolerance of 1 allows for
    // rounding.
    comic::compositeItemPixel(d, packed::make(128, 255, 255, 255));
    EXPECT_EQ(packed::alpha(d), 255);
    EXPECT_NEAR(packed::red(d), 128, 1);
    PackedColor untouched = grey;
    // A source with alpha 0 must leave the pixel exactly as it was, whatever red it carries.
    comic::compositeItemPixel(untouched, packed::make(0, 255, 0, 0));
    EXPECT_EQ(untouched, grey);
}
