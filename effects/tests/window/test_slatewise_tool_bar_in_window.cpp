// The chalk app's tool bar in the program's own window, by real clicks and drags: each button of
// the bar makes its tool current, the brush paints colour along a stroke and the eraser rubs the
// chalk out where it passes.
#include "PictureChecks.h"
#include "app/tests/window/WindowDriver.h"

#include "app/GenericAppDocument.h"
#include "foundation/SxImageRgbaBytes.h"
#include "tools/SxBrushLineTool.h"

#include <gtest/gtest.h>

TEST(SlatewiseToolBarInWindow, EachButtonMakesItsToolCurrentAndTheBrushAndEraserWorkThePicture)
{
    if (! windowtest::photograph().existsAsFile())
        GTEST_SKIP() << windowtest::noPhotograph;
    windowtest::RunningProgram program;
    ASSERT_TRUE(program.showStyle("Slatewise", "Slatewise"));
    windowtest::User user(program);
    auto& canvas = program.canvas();

    auto* bar = program.find("toolComponent");
    ASSERT_NE(bar, nullptr);
    auto* imageButton = program.find("0", *bar);
    auto* brushButton = program.find("1", *bar);
    auto* eraseButton = program.find("2", *bar);
    ASSERT_TRUE(imageButton != nullptr && brushButton != nullptr && eraseButton != nullptr);

    user.click(*brushButton);
    auto* brush = dynamic_cast<SxBrushLineTool*>(canvas.activeTool);
    ASSERT_NE(brush, nullptr) << "the brush button makes the chalk brush current";
    EXPECT_EQ(brush->getName(), "brushOnTool");

    const SxHeldImage<SxImageRgbaBytes> before(canvas.getWorkingImage()->clone());
    const float w = (float) before->width, y = 0.5f * (float) before->height;
    // The chalk brush is 100 pixels wide.
    const juce::Rectangle<int> left((int) (0.25f * w), (int) y - 40, (int) (0.2f * w), 80);
    const juce::Rectangle<int> right((int) (0.55f * w), (int) y - 40, (int) (0.2f * w), 80);
    user.strokeOnPicture({ 0.2f * w, y }, { 0.8f * w, y });
    ASSERT_TRUE(program.waitForRender());
    const SxHeldImage<SxImageRgbaBytes> painted(canvas.getWorkingImage()->clone());
    // The colour takes on the chalk lines the brush passes over, which lie thick or thin.
    const auto alongTheStroke = left.getUnion(right);
    EXPECT_GT(picturecheck::changedPixels(*before, *painted, alongTheStroke), 2 * alongTheStroke.getWidth())
        << "colour along the stroke";
    program.keepScreenshot("slatewise", "chalk_painted");

    user.click(*eraseButton);
    auto* eraser = dynamic_cast<SxBrushLineTool*>(canvas.activeTool);
    ASSERT_NE(eraser, nullptr);
    EXPECT_EQ(eraser->getName(), "brushOffTool");
    for (int pass = 0; pass < 3; ++pass)
        user.strokeOnPicture({ 0.5f * w, y }, { 0.8f * w, y });
    ASSERT_TRUE(program.waitForRender());
    const auto& erased = *canvas.getWorkingImage();
    EXPECT_EQ(picturecheck::changedPixels(*painted, erased, left.withTrimmedRight(60)), 0) << "what the eraser missed stays";
    EXPECT_GT(picturecheck::changedPixels(*painted, erased, right), right.getWidth()) << "the eraser takes the chalk away where it passes";
    program.keepScreenshot("slatewise", "chalk_erased");

    user.click(*imageButton);
    EXPECT_EQ(canvas.activeTool != nullptr ? canvas.activeTool->getName() : juce::String(), "placementTool");
}
