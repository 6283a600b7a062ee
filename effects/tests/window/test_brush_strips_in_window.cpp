// The brush strips of every app that has one, in the program's own window, by real clicks,
// drags and keys: each tool shows its hover picture and is selected by a click, the toolbar's
// hand does not keep the brushes from being chosen again, the painting brush paints the mask
// along a stroke, the erasing brush takes back only the part it passes over, the canvas shows no
// red tint of the mask while a button is held, and "[" and "]" size the brushes.
#include "PictureChecks.h"
#include "StyleCases.h"
#include "app/tests/window/WindowDriver.h"

#include "app/GenericAppDocument.h"
#include "foundation/SxImageAlphaByte.h"
#include "tools/SxBrushTool.h"
#include "widgets/SxSlider.h"

#include <gtest/gtest.h>

namespace
{
    using stylecase::StyleCase;

    const StyleCase strips[] = {
        { "Zeppik", "Zavediz" },
        { "Lumistep", "HDR" },
        { "Drizzmo", "Rain Showers" },
        { "Flurrow", "Flurrow" },
        { "Amorette", "Heavenly Rozev" },
    };

    // The mask along a row between two fractions of its width.
    struct RowSpan
    {
        int painted = 0;   // pixels above zero
        long sum = 0;
    };

    RowSpan maskAlong(const SxImageAlphaByte& mask, int y, float from, float to)
    {
        RowSpan span;
        for (int x = (int) ((float) mask.width * from); x < (int) ((float) mask.width * to); ++x)
        {
            const uint8_t value = mask.getLinePointer(y)[x];
            span.painted += value > 0;
            span.sum += value;
        }
        return span;
    }

    class BrushStripInWindow : public ::testing::TestWithParam<StyleCase>
    {
    };
}

TEST_P(BrushStripInWindow, ItsToolsTakeClicksPaintEraseAndTakeTheBracketKeys)
{
    const auto& strip = GetParam();
    if (! windowtest::photograph().existsAsFile())
        GTEST_SKIP() << windowtest::noPhotograph;
    windowtest::RunningProgram program;
    ASSERT_TRUE(program.showStyle(strip.app, strip.style)) << strip.app;
    windowtest::User user(program);
    auto& canvas = program.canvas();

    auto* paint = program.find<SxBrushTool>("brushOnTool");
    auto* erase = program.find<SxBrushTool>("brushOffTool");
    auto* hand = program.find<SxTool>("panTool");
    ASSERT_TRUE(paint != nullptr && erase != nullptr && hand != nullptr) << strip.app;

    user.hover(*erase);
    EXPECT_TRUE(erase->isOver()) << strip.app << ": the pointer over the erasing brush shows its hover picture";
    user.click(*erase);
    EXPECT_EQ(canvas.activeTool, erase) << strip.app << ": a click selects the erasing brush";
    EXPECT_TRUE(erase->isSelected() && ! paint->isSelected()) << strip.app;
    EXPECT_TRUE(erase->sizeSlider != nullptr && erase->sizeSlider->getSlider().isEnabled()) << strip.app;

    // The hand takes over, and a brush can still be chosen afterwards.
    user.click(*hand);
    EXPECT_EQ(canvas.activeTool, hand) << strip.app;
    user.click(*paint);
    ASSERT_EQ(canvas.activeTool, paint) << strip.app << ": after the hand, a click selects the painting brush again";

    // The mask as the style holds it now: a stroke paints a copy when an undo step shares it.
    const auto currentMask = [paint] { return paint->brushCallback != nullptr ? paint->brushCallback->getBrushMask() : nullptr; };
    const SxImageAlphaByte* mask = currentMask();
    ASSERT_NE(mask, nullptr) << strip.app;
    const int row = mask->height / 2;
    const float w = (float) mask->width;
    const RowSpan bare = maskAlong(*mask, row, 0.25f, 0.75f);
    user.strokeOnPicture({ 0.2f * w, (float) row }, { 0.8f * w, (float) row });
    ASSERT_TRUE(program.waitForRender());
    mask = currentMask();
    ASSERT_NE(mask, nullptr) << strip.app;
    const RowSpan leftPainted = maskAlong(*mask, row, 0.25f, 0.45f);
    const RowSpan rightPainted = maskAlong(*mask, row, 0.55f, 0.75f);
    const int spanWidth = (int) (0.2f * w);
    EXPECT_EQ(bare.painted, 0) << strip.app << ": nothing painted before the stroke";
    EXPECT_GE(leftPainted.painted, spanWidth - 1) << strip.app << ": the stroke paints the mask along its path";
    EXPECT_GE(rightPainted.painted, spanWidth - 1) << strip.app;
    program.keepScreenshot(stylecase::folderOf(strip), "painted");

    // The erasing brush over the stroke's right half, with the button held a while.
    user.click(*erase);
    ASSERT_EQ(canvas.activeTool, erase) << strip.app;
    user.pressOnPicture({ 0.5f * w, (float) row });
    for (int i = 1; i <= 24; ++i)
        user.dragOnPicture({ (0.5f + 0.3f * (float) i / 24.0f) * w, (float) row });
    const auto held = canvas.createComponentSnapshot(canvas.getLocalBounds(), true, 1.0f);
    user.release();
    ASSERT_TRUE(program.waitForRender());
    EXPECT_LT(picturecheck::pixelsWhere(held, picturecheck::isPureRed), 50) << strip.app << ": no red tint of the mask while the button is held";
    mask = currentMask();
    ASSERT_NE(mask, nullptr) << strip.app;

    const RowSpan leftAfter = maskAlong(*mask, row, 0.25f, 0.45f);
    const RowSpan rightAfter = maskAlong(*mask, row, 0.55f, 0.75f);
    EXPECT_EQ(leftAfter.sum, leftPainted.sum) << strip.app << ": the part the eraser missed stays";
    // One pass at the strip's opacity takes a good part of the paint back.
    EXPECT_LT(rightAfter.sum, rightPainted.sum * 3 / 4) << strip.app << ": the eraser takes back what it passes over";
    program.keepScreenshot(stylecase::folderOf(strip), "erased");

    // The bracket keys, as typed, size both brushes; the slider follows.
    const float size = erase->getBrushSize();
    user.typeCharacter(']');
    const float larger = erase->getBrushSize();
    EXPECT_GT(larger, size) << strip.app << ": \"]\" makes the brush larger";
    EXPECT_EQ(paint->getBrushSize(), larger) << strip.app;
    EXPECT_EQ((float) erase->sizeSlider->getSlider().getValue(), larger) << strip.app;
    user.typeCharacter('[');
    EXPECT_EQ(erase->getBrushSize(), size) << strip.app << ": \"[\" makes it smaller again";
}

INSTANTIATE_TEST_SUITE_P(EveryApp, BrushStripInWindow, ::testing::ValuesIn(strips), stylecase::nameOf);
