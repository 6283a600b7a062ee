// The comic items drawn on a render thread while the message thread adds, reorders, deletes
// and reloads them the way the strip, the tool and undo do. Run under the thread sanitizer, a
// change to the list that the render does not see through its snapshot shows as a race.
#include "OndelleTestSupport.h"
#include "StyleStress.h"

#include "app/LayerCallback.h"
#include "effects/comics/ComicsStyles.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"

namespace
{
    struct WorkImageCallback : LayerCallback
    {
        SxImageRgbaBytes* getWorkImage() override { return work; }
        SxImageRgbaBytes* work = nullptr;
    };

    struct QuietComic : Comic
    {
        void requestRender(const SxRectF*) override {}
    };

    using ComicItemsStress = OndelleTest;
}

TEST_F(ComicItemsStress, ItemEditsWhileRendersRun)
{
    setSystemRandomSeed(3);
    SxHeldImage<SxImageRgbaBytes> picture(makePicture(96, 72));
    WorkImageCallback callback;
    callback.work = picture.get();
    QuietComic comic;
    comic.setLayerCallback(&callback);
    std::unique_ptr<juce::Component> strip(comic.createToolPanel());
    comic.addFunItem(0);
    comic.addBubbleItem(0);
    SxPropertySet saved;
    comic.saveProperties(saved, nullptr);

    stress::BackgroundRenders renders(comic, *picture);
    renders.editWhileRendering(60, [&](int step) {
        switch (step % 5)
        {
            case 0: comic.addFunItem(step % 12); break;
            case 1: comic.addBubbleItem(step % 6); break;
            case 2: comic.itemSelected(comic.getPlacementTool(), Comic::placedItems.front()); break;
            case 3:
                if (Comic::placedItems.size() > 3)
                    comic.deleteItem(Comic::placedItems.front());
                break;
            default:
                if (step % 15 == 4)
                    comic.loadProperties(saved, nullptr);
                break;
        }
    }, 10);
    EXPECT_GE(renders.count(), 10);
    comic.deactivate();
    comic.clearPlacedItems();
}
