// The ellipse tools of the strips (Starkmono's spotlights, Visagio's detail ellipses,
// Amorette's soft focus) in the program's own window, by real clicks, drags and keys: a click
// on the tool shows the ellipses with their handles and the next hides them, a drag of the
// centre moves the ellipse, undo and redo move it back and forth, and the toolbar's hand does
// not keep the tool from being chosen again.
#include "PictureChecks.h"
#include "StyleCases.h"
#include "app/tests/window/WindowDriver.h"

#include "app/GenericAppDocument.h"
#include "tools/SxEllipseTool.h"

#include <gtest/gtest.h>

namespace
{
    using stylecase::StyleCase;

    const StyleCase ellipseStrips[] = {
        { "Starkmono", "Black & White" },
        { "Visagio", "Visagio" },
        { "Amorette", "Heavenly Rozev" },
    };

    // The handles are white discs 14 pixels across: pure white pixels about a point of the canvas.
    int whiteAround(const juce::Image& picture, juce::Point<float> at)
    {
        return picturecheck::pixelsWhere(picture, picturecheck::isWhite, { (int) at.x - 6, (int) at.y - 6, 13, 13 });
    }

    juce::Image canvasAsShown(GenericAppDocument& canvas)
    {
        return canvas.createComponentSnapshot(canvas.getLocalBounds(), true, 1.0f).convertedToFormat(juce::Image::ARGB);
    }

    const EllipseShape* selectedIn(const std::vector<EllipseShape>& ellipses)
    {
        for (const auto& e : ellipses)
            if (e.ellipseSelected)
                return &e;
        return nullptr;
    }

    class EllipseToolInWindow : public ::testing::TestWithParam<StyleCase>
    {
    };
}

TEST_P(EllipseToolInWindow, ShowsMovesAndHidesItsEllipsesByClicksAndDrags)
{
    const auto& strip = GetParam();
    if (! windowtest::photograph().existsAsFile())
        GTEST_SKIP() << windowtest::noPhotograph;
    windowtest::RunningProgram program;
    ASSERT_TRUE(program.showStyle(strip.app, strip.style)) << strip.app;
    windowtest::User user(program);
    auto& canvas = program.canvas();
    const juce::String folder = stylecase::folderOf(strip);

    auto* tool = program.find<SxEllipseTool>("ellipseTool");
    ASSERT_NE(tool, nullptr) << strip.app;
    ASSERT_NE(tool->ellipseCallback, nullptr) << strip.app;
    auto& ellipses = tool->ellipseCallback->getEllipses();

    // The tool current and showing, whatever the strip chose at its start.
    if (tool->isSelected())
    {
        user.click(*tool);
        EXPECT_FALSE(tool->isSelected()) << strip.app << ": a click on the current tool hides it";
    }
    user.hover(*tool);
    EXPECT_TRUE(tool->isOver()) << strip.app;
    user.click(*tool);
    ASSERT_TRUE(tool->isSelected()) << strip.app << ": a click shows the ellipses";
    ASSERT_EQ(canvas.activeTool, tool) << strip.app;
    if (selectedIn(ellipses) == nullptr)
        if (auto* add = program.find("addEllipseTool"))
        {
            user.click(*add);
            ASSERT_TRUE(program.waitForRender());
        }
    const auto* ellipse = selectedIn(ellipses);
    ASSERT_NE(ellipse, nullptr) << strip.app << ": an ellipse to move";
    const PathPoint start = ellipse->centre;
    const auto centreOnCanvas = user.canvasPointOf({ start.x, start.y });
    EXPECT_GT(whiteAround(canvasAsShown(canvas), centreOnCanvas), 60) << strip.app << ": its centre handle shows";
    program.keepScreenshot(folder, "ellipse_shown");

    // A drag of the centre moves the ellipse by as much.
    const juce::Point<float> by(60.0f, 40.0f);
    user.strokeOnPicture({ start.x, start.y }, { start.x + by.x, start.y + by.y }, 12);
    ASSERT_TRUE(program.waitForRender());
    ellipse = selectedIn(ellipses);
    ASSERT_NE(ellipse, nullptr) << strip.app;
    EXPECT_NEAR(ellipse->centre.x, start.x + by.x, 1.5f) << strip.app;
    EXPECT_NEAR(ellipse->centre.y, start.y + by.y, 1.5f) << strip.app;
    const auto movedOnCanvas = user.canvasPointOf({ ellipse->centre.x, ellipse->centre.y });
    EXPECT_GT(whiteAround(canvasAsShown(canvas), movedOnCanvas), 60) << strip.app;
    program.keepScreenshot(folder, "ellipse_moved");

    // A second move, then undo and redo step between the two places.
    user.strokeOnPicture({ start.x + by.x, start.y + by.y }, { start.x + 2.0f * by.x, start.y + 2.0f * by.y }, 12);
    ASSERT_TRUE(program.waitForRender());
    const auto centreNow = [&]() -> juce::Point<float> {
        auto* current = program.find<SxEllipseTool>("ellipseTool");
        const auto* selected = current != nullptr ? selectedIn(current->ellipseCallback->getEllipses()) : nullptr;
        return selected != nullptr ? juce::Point<float>(selected->centre.x, selected->centre.y) : juce::Point<float>(-1.0f, -1.0f);
    };
    EXPECT_LT(centreNow().getDistanceFrom({ start.x + 2.0f * by.x, start.y + 2.0f * by.y }), 2.0f) << strip.app;
    user.typeShortcut('z', juce::ModifierKeys::commandModifier);
    EXPECT_LT(centreNow().getDistanceFrom({ start.x + by.x, start.y + by.y }), 2.0f)
        << strip.app << ": undo puts the ellipse back where the first move left it, at " << centreNow().toString();
    user.typeShortcut('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier);
    EXPECT_LT(centreNow().getDistanceFrom({ start.x + 2.0f * by.x, start.y + 2.0f * by.y }), 2.0f)
        << strip.app << ": redo moves it again, to " << centreNow().toString();

    // The tool after the undo steps may be a new one of a rebuilt strip.
    tool = program.find<SxEllipseTool>("ellipseTool");
    ASSERT_NE(tool, nullptr) << strip.app;
    if (! tool->isSelected())
        user.click(*tool);
    ASSERT_TRUE(tool->isSelected()) << strip.app;
    user.click(*tool);
    EXPECT_FALSE(tool->isSelected()) << strip.app << ": the next click hides them";
    const auto* now = selectedIn(tool->ellipseCallback->getEllipses());
    ASSERT_NE(now, nullptr) << strip.app;
    EXPECT_LT(whiteAround(canvasAsShown(canvas), user.canvasPointOf({ now->centre.x, now->centre.y })), 20)
        << strip.app << ": no handle shows once hidden";
    program.keepScreenshot(folder, "ellipse_hidden");

    // The toolbar's hand takes over, and the tool is chosen again afterwards.
    auto* hand = program.find<SxTool>("panTool");
    ASSERT_NE(hand, nullptr);
    user.click(*hand);
    EXPECT_EQ(canvas.activeTool, hand) << strip.app;
    user.click(*tool);
    EXPECT_EQ(canvas.activeTool, tool) << strip.app << ": after the hand, a click chooses the tool again";
}

INSTANTIATE_TEST_SUITE_P(EveryApp, EllipseToolInWindow, ::testing::ValuesIn(ellipseStrips), stylecase::nameOf);
