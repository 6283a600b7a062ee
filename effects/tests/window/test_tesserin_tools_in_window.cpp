// The cubist plane's tile tools in the program's own window, by real clicks, drags and keys:
// no tool is current when the strip is built, so the first click on a tool selects it; a drag
// draws its line over the picture; on release the tiles under the line are wiped away, undo
// and redo take the wipe back and forth, and the other tool's line raises the tiles again.
#include "PictureChecks.h"
#include "app/tests/window/WindowDriver.h"

#include "app/GenericAppDocument.h"
#include "effects/tesserin/TesserinPlane.h"
#include "foundation/SxImageRgbaBytes.h"
#include "tools/SxPointListLineTool.h"

#include <gtest/gtest.h>


namespace
{
    int erasing(const std::vector<tesserin::UserClick>& clicks)
    {
        int count = 0;
        for (const auto& click : clicks)
            count += click.erase;
        return count;
    }
}

TEST(TesserinToolsInWindow, ALineWipesTheTilesUnderItAndTheOtherToolRaisesThemAgain)
{
    if (! windowtest::photograph().existsAsFile())
        GTEST_SKIP() << windowtest::noPhotograph;
    windowtest::RunningProgram program;
    ASSERT_TRUE(program.showStyle("Tesserin", "Tesserin Plane"));
    windowtest::User user(program);
    auto& canvas = program.canvas();
    auto* plane = program.effectAs<Tesserin_Plane>();
    ASSERT_NE(plane, nullptr);

    auto* wipe = program.find<SxPointListLineTool>("lineOnTool");
    auto* raise = program.find<SxPointListLineTool>("lineOffTool");
    ASSERT_TRUE(wipe != nullptr && raise != nullptr);
    EXPECT_FALSE(wipe->isSelected() || raise->isSelected()) << "no tile tool is current when the strip is built";

    user.hover(*wipe);
    EXPECT_TRUE(wipe->isOver());
    user.click(*wipe);
    ASSERT_EQ(canvas.activeTool, wipe) << "the first click selects the tool";

    const auto* shown = canvas.getWorkingImage();
    ASSERT_NE(shown, nullptr);
    const SxHeldImage<SxImageRgbaBytes> before(shown->clone());
    const float w = (float) before->width, h = (float) before->height;
    // Activation lays the tiles out at random: a level line may run along a gutter and touch
    // no tile, a slanting one crosses rows and gutters alike.
    const juce::Point<float> from(0.3f * w, 0.3f * h), to(0.7f * w, 0.7f * h);
    const auto alongTheLine = juce::Rectangle<float>(from, to).getSmallestIntegerContainer();

    // The line shows while the button is held.
    const int whiteBefore = picturecheck::pixelsWhere(canvas.createComponentSnapshot(canvas.getLocalBounds()), picturecheck::isWhite);
    user.pressOnPicture(from);
    for (int i = 1; i <= 24; ++i)
        user.dragOnPicture(from + (to - from) * ((float) i / 24.0f));
    EXPECT_TRUE(wipe->isStroking());
    const auto held = canvas.createComponentSnapshot(canvas.getLocalBounds());
    EXPECT_GT(picturecheck::pixelsWhere(held, picturecheck::isWhite) - whiteBefore, (int) (user.canvasPointOf(to).x - user.canvasPointOf(from).x))
        << "a white line follows the drag";
    program.keepScreenshot("tesserin", "line_drawn");
    user.release();
    ASSERT_TRUE(program.waitForRender());

    const auto clicks = plane->getClicks();
    EXPECT_GT(erasing(clicks), 10) << "the line's points wipe tiles";
    const SxHeldImage<SxImageRgbaBytes> wiped(canvas.getWorkingImage()->clone());
    const long wipedChange = picturecheck::channelDifference(*before, *wiped, alongTheLine);
    EXPECT_GT(wipedChange, 20L * alongTheLine.getWidth()) << "the paper shows where the tiles went";
    program.keepScreenshot("tesserin", "tiles_wiped");

    // Undo takes the wipe back, redo makes it again.
    user.typeShortcut('z', juce::ModifierKeys::commandModifier);
    ASSERT_TRUE(program.waitForRender());
    EXPECT_TRUE(plane->getClicks().empty()) << "undo takes the wipe back";
    EXPECT_LT(picturecheck::channelDifference(*before, *canvas.getWorkingImage(), alongTheLine), wipedChange / 10);
    user.typeShortcut('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier);
    ASSERT_TRUE(program.waitForRender());
    EXPECT_EQ(plane->getClicks().size(), clicks.size()) << "redo wipes again";

    // The other tool along the same line raises the tiles again.
    raise = program.find<SxPointListLineTool>("lineOffTool");
    ASSERT_NE(raise, nullptr);
    user.click(*raise);
    ASSERT_EQ(canvas.activeTool, raise);
    EXPECT_FALSE(program.find<SxPointListLineTool>("lineOnTool")->isSelected());
    user.strokeOnPicture(from, to);
    ASSERT_TRUE(program.waitForRender());
    EXPECT_GT((int) plane->getClicks().size() - erasing(plane->getClicks()), 10) << "the line's points raise tiles";
    EXPECT_LT(picturecheck::channelDifference(*before, *canvas.getWorkingImage(), alongTheLine), wipedChange / 4)
        << "the tiles are back where the line went";
    program.keepScreenshot("tesserin", "tiles_raised");
}
