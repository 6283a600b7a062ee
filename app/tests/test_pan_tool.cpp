// The hand tool on a canvas: the pan from any press, the double-click between the fitted view
// and twice its scale, and the two-pointer pinch with its limits and its return to the fit.
#include "SxPanTool.h"

#include "tests/ToolTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // Applies the animated view changes at once and remembers them.
    struct ViewChangeCanvas : tooltest::RecordingCanvas
    {
        ViewChangeCanvas() : RecordingCanvas(400, 300, 800, 600) {}
        void fitToWindow(bool) override
        {
            ++fits;
            RecordingCanvas::fitToWindow(false);
        }
        void zoomAbout(float newZoom, const PathPoint& canvasPoint, bool) override
        {
            closeLooks.push_back(newZoom);
            RecordingCanvas::zoomAbout(newZoom, canvasPoint, false);
        }
        int fits = 0;
        std::vector<float> closeLooks;
    };

    struct PanOnCanvas
    {
        PanOnCanvas() : tool("panTool", {}, {}, {})
        {
            tool.setView(&canvas);
            tool.setSelected(true);
            canvas.activeTool = &tool;
            // Set directly: zoomTo goes to the next zoom step above the scale it is given.
            canvas.zoom = 1.0f;
        }
        ViewChangeCanvas canvas;
        SxPanTool tool;
        tooltest::Finger mouse { canvas };
        tooltest::Finger second { canvas, 1 };
    };

    // A release that is the second click of a double-click.
    void doubleClickAt(GenericAppDocument& canvas, juce::Point<float> at)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent click(juce::Desktop::getInstance().getMainMouseSource(), at,
                                     juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &canvas,
                                     &canvas, now, at, now, 2, false);
        canvas.mouseDown(click);
        canvas.mouseUp(click);
    }
}

TEST(PanTool, APressOnTheViewsEdgeStillPans)
{
    for (const auto press : { juce::Point<float>(0.0f, 50.0f), juce::Point<float>(50.0f, 0.0f) })
    {
        SCOPED_TRACE(press.toString());
        PanOnCanvas t;
        const float left = t.canvas.getDisplayedImageRect().left, top = t.canvas.getDisplayedImageRect().top;
        t.mouse.down(press.x, press.y);
        t.mouse.drag(press.x + 8.0f, press.y);
        EXPECT_FLOAT_EQ(t.canvas.getDisplayedImageRect().left, left) << "8 px does not move";
        t.mouse.drag(press.x + 20.0f, press.y + 10.0f);
        EXPECT_FLOAT_EQ(t.canvas.getDisplayedImageRect().left, left + 20.0f);
        EXPECT_FLOAT_EQ(t.canvas.getDisplayedImageRect().top, top + 10.0f);
        t.mouse.up();
    }
}

TEST(PanTool, ADoubleClickTogglesBetweenTheFitAndTwiceIt)
{
    PanOnCanvas t;
    const float fit = SxPanTool::fitScaleOf(t.canvas);
    EXPECT_FLOAT_EQ(fit, 0.425f) << "85 % of the view";
    t.canvas.zoom = fit;

    doubleClickAt(t.canvas, { 120.0f, 100.0f });
    ASSERT_EQ(t.canvas.closeLooks.size(), 1u);
    EXPECT_FLOAT_EQ(t.canvas.closeLooks[0], 2.0f * fit);
    EXPECT_EQ(t.canvas.fits, 0);

    doubleClickAt(t.canvas, { 120.0f, 100.0f });
    EXPECT_EQ(t.canvas.fits, 1) << "far from the fit: back to the fitted view";
    EXPECT_EQ(t.canvas.closeLooks.size(), 1u);
}

TEST(PanTool, APinchStopsAtItsLimitsAndEndingBelowTheFitRefits)
{
    PanOnCanvas t;
    t.mouse.down(100.0f, 100.0f);
    t.second.down(200.0f, 100.0f);
    t.mouse.drag(190.0f, 100.0f);   // a tenth of the distance
    ASSERT_FALSE(t.canvas.requestedZooms.empty());
    EXPECT_FLOAT_EQ(t.canvas.requestedZooms.back(), SxPanTool::minPinchZoom);
    t.second.drag(205.0f, 100.0f);  // the second pointer alone does not zoom
    const size_t zooms = t.canvas.requestedZooms.size();
    t.mouse.drag(-900.0f, 100.0f);
    ASSERT_EQ(t.canvas.requestedZooms.size(), zooms + 1);
    EXPECT_FLOAT_EQ(t.canvas.requestedZooms.back(), SxPanTool::maxPanPinchZoom);

    t.mouse.drag(195.0f, 100.0f);
    EXPECT_LT(t.canvas.getZoom(), SxPanTool::fitScaleOf(t.canvas));
    t.second.up();
    EXPECT_EQ(t.canvas.fits, 1) << "a pinch ending below the fit returns to it";
    t.mouse.up();
}

TEST(PanTool, APinchStartingAtOnePointLeavesTheZoom)
{
    PanOnCanvas t;
    t.mouse.down(150.0f, 100.0f);
    t.second.down(150.0f, 100.0f);
    t.mouse.drag(150.0f, 100.0f);
    t.mouse.drag(170.0f, 100.0f);
    for (const float zoom : t.canvas.requestedZooms)
        EXPECT_TRUE(std::isfinite(zoom) && zoom > 0.0f) << zoom;
    EXPECT_TRUE(std::isfinite(t.canvas.getZoom()));
    EXPECT_GT(t.canvas.getZoom(), 0.0f);
}
