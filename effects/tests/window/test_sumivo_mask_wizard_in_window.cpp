// The stylized watercolour's selective-mask wizard in the program's own window, by real clicks,
// drags and keys: both of its brushes are chosen by a click and mark the picture, and Escape
// closes the wizard once the canvas has the keyboard focus.
#include "app/tests/window/WindowDriver.h"

#include "app/GenericAppDocument.h"
#include "foundation/SxImageAlphaByte.h"
#include "masks/SelectiveMaskWizard.h"
#include "masks/SxInfoWizardController.h"
#include "tools/SxBrushLineTool.h"

#include <gtest/gtest.h>

namespace
{
    int marksAlong(const SxImageAlphaByte& marks, int y, int from, int to, uint8_t value)
    {
        int count = 0;
        for (int x = from; x < to; ++x)
            count += marks.getLinePointer(y)[x] == value;
        return count;
    }
}

TEST(SumivoMaskWizardInWindow, BothBrushesAreChosenByClicksAndEscapeClosesTheWizardFromTheCanvas)
{
    if (! windowtest::photograph().existsAsFile())
        GTEST_SKIP() << windowtest::noPhotograph;
    windowtest::RunningProgram program;
    ASSERT_TRUE(program.showStyle("Pintora - Sumivo", "Stylized"));
    windowtest::User user(program);
    auto& canvas = program.canvas();

    // "Mask" as the colour area, with no mask made yet, opens the wizard.
    auto* area = program.find("insideColorSegmentControl");
    ASSERT_NE(area, nullptr);
    auto* maskSegment = program.find("4", *area);
    ASSERT_NE(maskSegment, nullptr);
    ASSERT_TRUE(user.canReach(*maskSegment));
    user.click(*maskSegment);
    juce::Component::SafePointer<SelectiveMaskWizard> wizard;
    ASSERT_TRUE(windowtest::waitUntil([&] {
        for (auto* c = program.find("brushOffTool"); c != nullptr; c = nullptr)
            wizard = c->findParentComponentOfClass<SelectiveMaskWizard>();
        return wizard != nullptr && wizard->isShowing();
    })) << "the wizard slides in with its brushes";
    ASSERT_TRUE(windowtest::waitUntilStill(*wizard));
    // Its first render shows a busy panel that takes the clicks meanwhile.
    const auto rendered = [&] { return wizard == nullptr || ! wizard->isRendering(); };
    ASSERT_TRUE(windowtest::waitUntil(rendered));
    // The first time, its tips open over everything; a click outside them puts them away.
    const auto tipsShown = [] { return dynamic_cast<SxInfoWizardController*>(juce::Component::getCurrentlyModalComponent()) != nullptr; };
    ASSERT_TRUE(windowtest::waitUntil(tipsShown, 5000)) << "the tips show on the wizard's first opening";
    program.keepScreenshot("sumivo", "wizard_tips");
    user.click(canvas, juce::Point<float>(5.0f, 5.0f));
    ASSERT_TRUE(windowtest::waitUntil([&] { return ! tipsShown(); }, 5000));

    auto* paint = wizard->getBrushOnTool();
    auto* erase = wizard->getBrushOffTool();
    user.hover(*erase);
    EXPECT_TRUE(erase->isOver());
    user.click(*erase);
    EXPECT_EQ(canvas.activeTool, erase) << "a click chooses the wizard's eraser";
    user.click(*paint);
    ASSERT_EQ(canvas.activeTool, paint) << "and one its brush";

    const auto* marks = wizard->getMarks();
    ASSERT_NE(marks, nullptr);
    const int w = marks->width, row = marks->height / 2;
    // A stroke renders the mask anew on the wizard's timer, behind a busy panel.
    const auto strokeAndWait = [&](float y) {
        const int renders = wizard->getRenderCount();
        user.strokeOnPicture({ 0.3f * (float) w, y }, { 0.7f * (float) w, y });
        return windowtest::waitUntil([&] { return wizard == nullptr || (wizard->getRenderCount() > renders && rendered()); });
    };
    ASSERT_TRUE(strokeAndWait((float) row));
    ASSERT_NE(wizard, nullptr);
    EXPECT_GT(marksAlong(*wizard->getMarks(), row, (int) (0.35f * (float) w), (int) (0.65f * (float) w),
                         SelectiveMaskWizard::paintMark),
              (int) (0.25f * (float) w))
        << "the brush marks the subject along the stroke";
    program.keepScreenshot("sumivo", "wizard_marked");

    user.click(*erase);
    ASSERT_EQ(canvas.activeTool, erase);
    ASSERT_TRUE(strokeAndWait((float) row + 60.0f));
    ASSERT_NE(wizard, nullptr);
    EXPECT_GT(marksAlong(*wizard->getMarks(), row + 60, (int) (0.35f * (float) w), (int) (0.65f * (float) w),
                         SelectiveMaskWizard::eraseMark),
              (int) (0.25f * (float) w))
        << "the eraser marks the background";

    // The strokes gave the canvas the keyboard focus: Escape from there closes the wizard.
    EXPECT_TRUE(canvas.hasKeyboardFocus(false));
    user.typeKey(juce::KeyPress::escapeKey);
    EXPECT_TRUE(windowtest::waitUntil([&] { return wizard == nullptr || ! wizard->isShowing(); }))
        << "Escape closes the wizard";
    EXPECT_NE(canvas.activeTool, paint);
    EXPECT_NE(canvas.activeTool, erase);
    program.keepScreenshot("sumivo", "wizard_closed");
}
