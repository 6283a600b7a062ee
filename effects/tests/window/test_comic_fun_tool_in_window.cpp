// The comics' "Fun Tool" strip in the program's own window, by real clicks and drags: the
// "Fun Stuff" button opens its list in a call-out, a click on a sticker places it on the
// picture, a drag moves it, and a click on the Fun Tool hides its transform frame and the
// next shows it again.
#include "PictureChecks.h"
#include "app/tests/window/WindowDriver.h"

#include "app/GenericAppDocument.h"
#include "effects/comics/Comic.h"
#include "pickers/GenericImageList.h"
#include "tools/SxFunItem.h"
#include "tools/SxFunStuffPlacementTool.h"

#include <gtest/gtest.h>

namespace
{
    juce::Rectangle<int> onCanvas(const windowtest::User& user, const SxRectF& box)
    {
        const auto a = user.canvasPointOf({ box.left, box.top }), b = user.canvasPointOf({ box.right, box.bottom });
        return juce::Rectangle<float>(a, b).getSmallestIntegerContainer().expanded(20);
    }
}

TEST(ComicFunToolInWindow, AStickerIsPlacedFromItsListMovedAndItsFrameShownAndHidden)
{
    if (! windowtest::photograph().existsAsFile())
        GTEST_SKIP() << windowtest::noPhotograph;
    windowtest::RunningProgram program;
    ASSERT_TRUE(program.showStyle("Dotsplash", "Sunday Comics"));
    windowtest::User user(program);
    auto& canvas = program.canvas();
    auto* comic = program.effectAs<Comic>();
    ASSERT_NE(comic, nullptr);
    auto* funTool = program.find<SxFunStuffPlacementTool>("placementTool");
    ASSERT_NE(funTool, nullptr);
    const size_t itemsBefore = Comic::placedItems.size();

    auto* add = program.find("addFunStuffButton");
    ASSERT_NE(add, nullptr);
    user.click(*add);
    auto* list = comic->getFunStuffList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(windowtest::waitUntil([list] { return list->isShowing() && ! list->itemButtons.empty(); }))
        << "the list opens in a call-out";
    program.keepScreenshot("dotsplash", "fun_stuff_list");
    user.click(*list->itemButtons.front());
    ASSERT_TRUE(program.waitForRender());
    ASSERT_EQ(Comic::placedItems.size(), itemsBefore + 1) << "a click on a sticker places it";
    EXPECT_FALSE(list->isShowing()) << "the list closes";
    auto* sticker = Comic::placedItems.back();
    EXPECT_TRUE(sticker->isSelected);
    const PathPoint placedAt = sticker->center;
    program.keepScreenshot("dotsplash", "sticker_placed");

    // The call-out goes a moment after the click, and until then it is modal and keeps the
    // mouse from the canvas: a user's drag comes once it has gone.
    ASSERT_TRUE(windowtest::waitUntil([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }))
        << "the call-out has gone";
    // The transform tool is current: a drag from the sticker's middle moves it.
    if (! funTool->isSelected())
        user.click(*funTool);
    ASSERT_EQ(canvas.activeTool, funTool);
    user.strokeOnPicture({ placedAt.x, placedAt.y }, { placedAt.x + 80.0f, placedAt.y + 50.0f }, 12);
    ASSERT_TRUE(program.waitForRender());
    EXPECT_NEAR(sticker->center.x, placedAt.x + 80.0f, 1.5f);
    EXPECT_NEAR(sticker->center.y, placedAt.y + 50.0f, 1.5f);
    program.keepScreenshot("dotsplash", "sticker_moved");

    // A click on the Fun Tool hides the frame around the sticker; the next shows it.
    const auto frame = onCanvas(user, sticker->getBoundingBox());
    const auto withFrame = canvas.createComponentSnapshot(canvas.getLocalBounds());
    user.click(*funTool);
    EXPECT_FALSE(funTool->isSelected()) << "a click on the current Fun Tool puts it away";
    const auto withoutFrame = canvas.createComponentSnapshot(canvas.getLocalBounds());
    EXPECT_GT(picturecheck::changedPixels(withFrame, withoutFrame, frame), 100) << "the frame goes with the tool";
    program.keepScreenshot("dotsplash", "frame_hidden");
    user.click(*funTool);
    EXPECT_TRUE(funTool->isSelected());
    EXPECT_EQ(canvas.activeTool, funTool);
    const auto shownAgain = canvas.createComponentSnapshot(canvas.getLocalBounds());
    EXPECT_EQ(picturecheck::changedPixels(withFrame, shownAgain, frame), 0) << "and comes back with it";
}
