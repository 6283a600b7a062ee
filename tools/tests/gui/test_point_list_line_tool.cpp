// The point-list line tool on a canvas: what a click, a drag and a two-finger gesture deliver,
// live render, and a picture of a stroke in progress over a photograph (kept as an artefact).
#include "SxPointListLineTool.h"

#include "app/GenericAppComponent.h"
#include "app/tests/ToolTestSupport.h"
#include "ToolOnCanvasSupport.h"


#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
    // Clicks and lists go into separate vectors, so a test sees which of the two calls the tool
    // chose for a gesture. Each entry keeps the value delivered with it.
    struct Delivered : SxPointListLineToolCallback
    {
        void addPoint(const PathPoint& point, int value) override { clicks.push_back({ point, value }); }
        void takePointList(Path list, int value) override { lists.push_back({ std::move(list), value }); }
        std::vector<std::pair<PathPoint, int>> clicks;
        std::vector<std::pair<Path, int>> lists;
    };

    // The main component only for what the tool asks of it: its mode and its region renders.
    // A selected tool on a canvas that shows image pixels one to one from its top-left corner.
    struct ToolOnCanvas
    {
        // The value goes into the tool at construction and comes back as the second half of each
        // delivered pair, which is how the tests check that it is passed through.
        explicit ToolOnCanvas(int value = 1) : tool("pointListTool", {}, {}, {}, value)
        {
            tool.pointListCallback = &delivered;
            tooltest::selectOnOneToOneCanvas(tool, canvas);
        }

        // Members are built in this order: the canvas exists before the mouse that acts on it, and
        // the constructor body connects the tool only when all of them stand.
        tooltest::RegionRecorder main;
        tooltest::RecordingCanvas canvas { 400, 300, 400, 300 };
        SxPointListLineTool tool;
        Delivered delivered;
        tooltest::Finger mouse { canvas };
    };

    void expectPoint(const PathPoint& p, float x, float y, const char* what)
    {
        EXPECT_NEAR(p.x, x, 1e-4f) << what;
        EXPECT_NEAR(p.y, y, 1e-4f) << what;
    }
}

TEST(PointListLineTool, AClickDeliversOnePointAndNoList)
{
    ToolOnCanvas t(1);
    t.mouse.down(50.0f, 40.0f);
    EXPECT_TRUE(t.tool.isStroking());
    t.mouse.up();

    ASSERT_EQ(t.delivered.clicks.size(), 1u);
    expectPoint(t.delivered.clicks[0].first, 50.0f, 40.0f, "the click");
    // The 1 is the value the fixture was built with, not a count of clicks.
    EXPECT_EQ(t.delivered.clicks[0].second, 1);
    EXPECT_TRUE(t.delivered.lists.empty());
    EXPECT_FALSE(t.tool.isStroking());
}

TEST(PointListLineTool, ADragAddsOnePointPerWholePixelAndDeliversTheTenPixelResampling)
{
    ToolOnCanvas t(0);
    t.mouse.down(10.0f, 20.0f);
    // The pointer travels 25.7 pixels, so 25 whole steps fit: points at x = 11 to 35, and the
    // remaining 0.7 adds none.
    t.mouse.drag(35.7f, 20.0f);

    const auto& points = t.tool.getPoints();
    ASSERT_EQ(points.size(), 26) << "the press and 25 interpolated points";
    for (int i = 1; i <= 25; ++i)
        expectPoint(points[i], 10.0f + (float) i, 20.0f, "interpolated");
    // The four numbers are left, top, right and bottom, so the third is the last point's x of 35
    // and not a width of 25.
    EXPECT_EQ(t.tool.getStrokeBounds(), SxRectF(10.0f, 20.0f, 35.0f, 20.0f));

    // Moves shorter than a pixel add nothing.
    t.mouse.drag(36.2f, 20.0f);
    // The pointer is now 1.2 pixels past the last point at 35 but only 0.5 past its previous
    // position at 35.7. The unchanged count shows that the step is measured between pointer
    // positions.
    EXPECT_EQ(t.tool.getPoints().size(), 26);

    t.mouse.up();
    EXPECT_TRUE(t.delivered.clicks.empty());
    ASSERT_EQ(t.delivered.lists.size(), 1u);
    const Path& list = t.delivered.lists[0].first;
    EXPECT_EQ(t.delivered.lists[0].second, 0);
    // From the points at x = 10 to 35 the resampling keeps 10, 20 and 30, then ends on the lift
    // position 36.2. The stored point at 35 does not appear.
    ASSERT_EQ(list.size(), 4);
    expectPoint(list.getFirst(), 10.0f, 20.0f, "first kept");
    expectPoint(list[1], 20.0f, 20.0f, "every 10 pixels");
    expectPoint(list[2], 30.0f, 20.0f, "every 10 pixels");
    expectPoint(list.getLast(), 36.2f, 20.0f, "last kept: where the pointer lifted");
}

TEST(PointListLineTool, TwoFingersDeliverNothingWhicheverLiftsLast)
{
    struct Case { const char* what; bool strokeFirst; int hostCode; };
    // The last two cases make the same gesture and differ only in the host code, so the outcome
    // must not depend on it.
    for (const auto& c : { Case { "both down, then a pinch", false, 7 }, Case { "a second finger during a stroke", true, 7 },
                           Case { "outside touch mode", true, 0 } })
    {
        SCOPED_TRACE(c.what);
        ToolOnCanvas t;
        t.main.hostCode = c.hostCode;
        tooltest::Finger second(t.canvas, 1);

        t.mouse.down(100.0f, 100.0f);
        if (c.strokeFirst)
            t.mouse.drag(120.0f, 100.0f);
        // The second finger turns the gesture into a pinch whether the first has only pressed or
        // has already drawn 20 pixels.
        second.down(200.0f, 100.0f);
        EXPECT_TRUE(t.tool.isPinching());
        // Counted after the second finger lands, so points drawn before it do not disturb the
        // comparison.
        const int pointsBefore = t.tool.getPoints().size();
        // A move of 40 or 60 pixels, which would add a point per pixel if the tool were still
        // drawing.
        t.mouse.drag(60.0f, 100.0f);
        EXPECT_EQ(t.tool.getPoints().size(), pointsBefore) << "the pinch does not draw";

        second.up();
        // In the first case the tool holds a lone press, which would pass for a click if a lifted
        // finger were treated as the end of an ordinary stroke.
        EXPECT_TRUE(t.delivered.clicks.empty() && t.delivered.lists.empty()) << "lifting one of two";
        t.mouse.up();
        EXPECT_TRUE(t.delivered.clicks.empty() && t.delivered.lists.empty()) << "lifting the last";
        EXPECT_FALSE(t.tool.isPinching());
        EXPECT_FALSE(t.tool.isStroking());
    }
}

TEST(PointListLineTool, LiveRenderReRendersTheTouchedRectanglesAndDrawsNoLine)
{
    {
        ToolOnCanvas t;
        // Set before the press, because the press already asks for a render of its own spot.
        t.tool.liveRender = true;
        t.mouse.down(10.0f, 20.0f);
        t.mouse.drag(30.0f, 25.0f);
        t.mouse.drag(30.5f, 25.0f);   // under a pixel: nothing is added, the spot is still re-rendered

        // The press gives a rectangle without area and the drag one from the press to the new
        // point. The half-pixel move adds no point, so its rectangle stays on the last point at x
        // = 30 and not on the pointer's 30.5.
        const std::vector<SxRectF> expected = { { 10.0f, 20.0f, 10.0f, 20.0f }, { 10.0f, 20.0f, 30.0f, 25.0f },
                                                { 30.0f, 25.0f, 30.0f, 25.0f } };
        EXPECT_EQ(t.main.regions, expected);

        // Painted while the pointer is still down. The stroke passes y = 22.5 at x = 20, so a
        // drawn line would cover the pixel tested here.
        const auto picture = tooltest::paintCanvas(t.canvas);
        EXPECT_EQ(picture.getPixelAt(20, 22), juce::Colour(60, 90, 120)) << "no line over the picture";
        t.mouse.up();
        EXPECT_EQ(t.delivered.lists.size(), 1u);
    }

    // Without live render nobody is asked to render.
    ToolOnCanvas drawn;
    drawn.mouse.down(10.0f, 20.0f);
    drawn.mouse.drag(30.0f, 25.0f);
    drawn.mouse.up();
    EXPECT_TRUE(drawn.main.regions.empty());
}

TEST(PointListLineTool, WithoutACallbackTheStrokeIsDropped)
{
    ToolOnCanvas t;
    // With nobody to deliver to, the release must still end the stroke, or the tool would stay in
    // its stroking state.
    t.tool.pointListCallback = nullptr;
    t.mouse.down(10.0f, 20.0f);
    t.mouse.drag(40.0f, 20.0f);
    t.mouse.up();
    EXPECT_FALSE(t.tool.isStroking());
    EXPECT_TRUE(t.delivered.lists.empty());
}

TEST(PointListLineTool, AStrokeInProgressShowsAWhiteCoreWithAGreyEdgeAndEndCircles)
{
    tooltest::RegionRecorder main;
    tooltest::PhotoOnCanvas photo;
    if (photo.image == nullptr)
        GTEST_SKIP() << tooltest::noPhotograph;
    auto& canvas = photo.canvas;
    SxPointListLineTool tool("pointListTool", {}, {}, {}, 1);
    Delivered delivered;
    tool.pointListCallback = &delivered;
    tool.setView(&canvas);
    tool.setSelected(true);
    canvas.activeTool = &tool;

    // A horizontal run, then a wave, painted in two parts as the canvas would between drags.
    tooltest::Finger mouse(canvas);
    mouse.down(150.0f, 300.0f);
    for (int x = 160; x <= 400; x += 10)
        mouse.drag((float) x, 300.0f);
    tooltest::paintCanvas(canvas);
    // The sine is zero at x = 400, so the wave continues from the end of the straight run without
    // a jump in height.
    for (int x = 410; x <= 650; x += 6)
        mouse.drag((float) x, 300.0f + 60.0f * std::sin((float) (x - 400) / 40.0f));
    // With tool painting suspended the same canvas gives the bare photograph, the baseline for the
    // half-covered edge pixels below.
    canvas.toolPaintingSuspended = true;
    const auto photoOnly = tooltest::paintCanvas(canvas);
    canvas.toolPaintingSuspended = false;
    const auto picture = tooltest::paintCanvas(canvas);

    tooltest::keepArtefact(picture, "point_list_stroke_in_progress.png");

    EXPECT_EQ(picture.getPixelAt(300, 300), juce::Colours::white) << "the core";
    // The edge row is half covered by the grey: each channel halves its way to 128.
    const auto edge = picture.getPixelAt(300, 301), before = photoOnly.getPixelAt(300, 301);
    // A channel of 228 lies 100 from 128; half covered it becomes about 178, which is 50 away and
    // within the limit of 100 * 0.6 + 3 = 63. The added 3 leaves room for rounding where the
    // photograph is already close to 128.
    for (auto [now, was] : { std::pair { edge.getRed(), before.getRed() }, std::pair { edge.getGreen(), before.getGreen() },
                             std::pair { edge.getBlue(), before.getBlue() } })
        EXPECT_LE(std::abs(now - 128), std::abs(was - 128) * 0.6 + 3) << "the grey edge";
    // The rings are thin and smoothed: nearly white where they cross a pixel's middle.
    const auto nearlyWhite = [](juce::Colour c) { return c.getRed() > 240 && c.getGreen() > 240 && c.getBlue() > 240; };
    EXPECT_TRUE(nearlyWhite(picture.getPixelAt(150, 295))) << "the start circle's ring above its centre";
    // The tool keeps its points in image coordinates, while the picture is in canvas coordinates,
    // so the point is converted before its pixel is looked up.
    const auto last = canvas.imageToComponent(tool.getPoints().getLast());
    EXPECT_TRUE(nearlyWhite(picture.getPixelAt((int) last.x, (int) last.y - 5))) << "the end circle";
    mouse.up();
    EXPECT_EQ(delivered.lists.size(), 1u);
}
