// The brush line tool on a canvas: the segments and points an owner that paints strokes
// itself receives from a click, a drag, a programmatic stroke, a refusal and a harder press.
#include "SxBrushLineTool.h"

#include "app/GenericAppComponent.h"
#include "app/tests/ToolTestSupport.h"
#include "ToolOnCanvasSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

namespace
{
    // Sends pointer events through a canvas to the brush line tool and checks what the tool hands
    // to its owner. At a press the tool asks canDraw; if allowed, it passes segments to
    // strokeMoved as the pointer travels and the collected points to strokeFinished at the end.
    // StrokeOwner records these calls and lets a test choose the spacing, refuse drawing or
    // decline region renders, and a RegionRecorder collects the regions that were rendered.
    // LineToolOnCanvas joins the parts, with the canvas at one to one so that event positions and
    // image points agree.
    struct Segment { PathPoint to, from; };

    // An owner that paints nothing and records every call, in order.
    struct StrokeOwner final : SxBrushLineToolCallback
    {
        // Falls back to the base class's spacing, which depends on the tip width, until a test
        // calls setSpacing.
        float getStampSpacing(float tipWidth) override
        {
            calls.push_back("getStampSpacing");
            return useDefaultSpacing ? SxBrushLineToolCallback::getStampSpacing(tipWidth) : spacing;
        }
        void strokeMoved(SxBrushLineTool*, const PathPoint& to, const PathPoint& from, SxBrush* brush, bool) override
        {
            calls.push_back("strokeMoved");
            EXPECT_NE(brush, nullptr);
            segments.push_back({ to, from });
        }
        void strokeUpdated(SxBrushLineTool*) override { calls.push_back("strokeUpdated"); }
        void strokeFinished(SxBrushLineTool*, std::vector<PathPoint>& points) override
        {
            calls.push_back("strokeFinished");
            // Stores a copy, since the vector belongs to the caller and is passed by a non-const
            // reference.
            finished.push_back(points);
        }
        bool shouldRenderStrokeRegion() override
        {
            calls.push_back("shouldRenderStrokeRegion");
            return renderRegions;
        }
        bool canDraw(SxBrushLineTool*) override
        {
            calls.push_back("canDraw");
            return drawingAllowed;
        }

        float spacing = 0.0f;
        bool useDefaultSpacing = true;
        // A separate flag marks that a spacing was chosen, so no float value is reserved: 0, a
        // tiny number or NaN can all be handed to the tool as they are.
        void setSpacing(float s)
        {
            spacing = s;
            useDefaultSpacing = false;
        }
        bool renderRegions = true, drawingAllowed = true;
        std::vector<std::string> calls;
        std::vector<Segment> segments;
        std::vector<std::vector<PathPoint>> finished;
    };

    struct LineToolOnCanvas
    {
        LineToolOnCanvas() : tool("brushOnTool", {}, {}, {}, false)
        {
            // Set before the tool is selected on the canvas, so that the tool has its owner from
            // the first event.
            tool.lineCallback = &owner;
            tooltest::selectOnOneToOneCanvas(tool, canvas);
        }

        // Declared first, so it is in place before the canvas and the tool are built and outlives
        // both.
        tooltest::RegionRecorder main;
        tooltest::RecordingCanvas canvas { 400, 300, 400, 300 };
        SxBrushLineTool tool;
        StrokeOwner owner;
        tooltest::Finger mouse { canvas };
    };

    void expectXs(const std::vector<PathPoint>& points, const std::vector<float>& xs, const char* what)
    {
        SCOPED_TRACE(what);
        // The size is asserted before the loop because xs drives the index into points. A failed
        // ASSERT leaves this helper only; the calling test carries on.
        ASSERT_EQ(points.size(), xs.size());
        for (size_t i = 0; i < xs.size(); ++i)
            tooltest::expectAt(points[i], xs[i], 100.0f, "point");
    }

    // A pen event with a pressure, from a pointer of its own.
    juce::MouseEvent penEvent(juce::Component& canvas, juce::Component& origin, juce::Point<float> at, bool dragged,
                              float pressure)
    {
        const auto now = juce::Time::getCurrentTime();
        // After the pressure come orientation 0.25, rotation 0, tilt x 0.5 and tilt y -0.5, the
        // values the pressure test looks for in the stroke's point.
        return { juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys::leftButtonModifier,
                 pressure, 0.25f, 0.0f, 0.5f, -0.5f, &canvas, &origin, now, at, now, 1, dragged };
    }
}

// A press alone is not enough to tell a click from a drag, so the dab waits for the release. Its
// segment has no length: both ends are the pressed point.
TEST(BrushLineTool, AClickPaintsOneDabAtTheReleaseAndFinishesWithOnePoint)
{
    LineToolOnCanvas t;
    t.mouse.down(50.0f, 40.0f);
    EXPECT_TRUE(t.owner.segments.empty()) << "nothing is painted at the press";
    t.mouse.up();

    ASSERT_EQ(t.owner.segments.size(), 1u);
    EXPECT_EQ(t.owner.segments[0].to, t.owner.segments[0].from);
    tooltest::expectAt(t.owner.segments[0].to, 50.0f, 40.0f, "the dab");
    ASSERT_EQ(t.owner.finished.size(), 1u);
    ASSERT_EQ(t.owner.finished[0].size(), 1u);
    EXPECT_EQ(t.owner.finished[0][0], t.owner.segments[0].to);

    // The region reaches half the tip plus 3 to each side of the dab. A tip of 20 would give h =
    // 13 and a rectangle from 37, 27 to 63, 53.
    const float h = (float) (t.tool.getTipWidth() / 2 + 3);
    const SxRectF rect(50.0f - h, 40.0f - h, 50.0f + h, 40.0f + h);
    EXPECT_EQ(t.main.regions, (std::vector<SxRectF> { rect, rect })) << "the press's step and the release";
}

TEST(BrushLineTool, ADragHandsOverSegmentsOneSpacingApartFromTheStart)
{
    LineToolOnCanvas t;
    t.owner.setSpacing(8.0f);
    t.mouse.down(100.0f, 100.0f);
    t.mouse.drag(104.0f, 100.0f);
    EXPECT_TRUE(t.owner.segments.empty()) << "under one spacing";

    // The event that first reaches a full spacing places just the start dab. The distance of 20 is
    // not used up, so sending the same position again yields two segments.
    t.mouse.drag(120.0f, 100.0f);
    ASSERT_EQ(t.owner.segments.size(), 1u) << "the first move: the dab at the start";
    tooltest::expectAt(t.owner.segments[0].to, 100.0f, 100.0f, "first dab");
    EXPECT_EQ(t.owner.segments[0].to, t.owner.segments[0].from);

    // A jump of 20 with spacing 8: points at 8 and 16, and the next event measures from 16.
    t.mouse.drag(120.0f, 100.0f);
    ASSERT_EQ(t.owner.segments.size(), 3u);
    tooltest::expectAt(t.owner.segments[1].from, 100.0f, 100.0f, "from the start");
    tooltest::expectAt(t.owner.segments[1].to, 108.0f, 100.0f, "at 8");
    tooltest::expectAt(t.owner.segments[2].from, 108.0f, 100.0f, "chained");
    tooltest::expectAt(t.owner.segments[2].to, 116.0f, 100.0f, "at 16");
    // The last point was 116, so 125 is 9 away: one point at 124 fits and 1 is left over, which
    // the release does not paint.
    t.mouse.drag(125.0f, 100.0f);
    ASSERT_EQ(t.owner.segments.size(), 4u);
    tooltest::expectAt(t.owner.segments[3].to, 124.0f, 100.0f, "9 from 16 gives one more");

    t.mouse.up();
    ASSERT_EQ(t.owner.finished.size(), 1u);
    expectXs(t.owner.finished[0], { 100.0f, 108.0f, 116.0f, 124.0f }, "the release point is not added");
    EXPECT_EQ(t.owner.segments.size(), 4u) << "no dab at the release after a drag";
}

TEST(BrushLineTool, AProgrammaticStrokePaintsItsStartAtOnce)
{
    LineToolOnCanvas t;
    t.owner.setSpacing(8.0f);
    // Unlike a press, this paints the start dab immediately, so the next call goes straight to
    // spaced points: 20 / 8 gives two, at 108 and 116. The remaining 4 up to the end position is
    // dropped.
    t.tool.beginStrokeAt(100.0f, 100.0f);
    ASSERT_EQ(t.owner.segments.size(), 1u);
    EXPECT_EQ(t.owner.segments[0].to, PathPoint(100.0f, 100.0f, 1.0f));
    t.tool.continueStrokeTo(120.0f, 100.0f);
    t.tool.endStrokeAt(120.0f, 100.0f);

    ASSERT_EQ(t.owner.finished.size(), 1u);
    expectXs(t.owner.finished[0], { 100.0f, 108.0f, 116.0f }, "spaced points, no end point");
    for (const auto& p : t.owner.finished[0])
        EXPECT_EQ(p, PathPoint(p.x, p.y, 1.0f)) << "no pen: full pressure, no tilt";
}

TEST(BrushLineTool, ARefusalSilencesTheStrokeUntilTheNextPress)
{
    LineToolOnCanvas t;
    t.owner.drawingAllowed = false;
    t.mouse.down(100.0f, 100.0f);
    t.mouse.drag(150.0f, 100.0f);
    t.mouse.drag(200.0f, 100.0f);
    t.mouse.up();
    // The full call list is compared, so the refused drags may neither ask again nor request a
    // spacing or a region decision.
    EXPECT_EQ(t.owner.calls, (std::vector<std::string> { "canDraw" })) << "asked once, then nothing";
    EXPECT_TRUE(t.main.regions.empty());

    t.owner.drawingAllowed = true;
    t.mouse.down(100.0f, 100.0f);
    t.mouse.up();
    EXPECT_EQ(t.owner.finished.size(), 1u) << "the next press asks again";

    // Without an owner nothing happens at all.
    t.tool.lineCallback = nullptr;
    // With no owner there is nobody to ask or to paint for; the count of finished strokes stays at
    // the 1 from the press before.
    t.mouse.down(100.0f, 100.0f);
    t.mouse.drag(150.0f, 100.0f);
    t.mouse.up();
    EXPECT_EQ(t.owner.finished.size(), 1u);
}

TEST(BrushLineTool, AnOwnerThatRendersItselfGetsNoRegionRenders)
{
    LineToolOnCanvas t;
    t.owner.renderRegions = false;
    t.mouse.down(100.0f, 100.0f);
    t.mouse.drag(150.0f, 100.0f);
    t.mouse.drag(190.0f, 100.0f);
    t.mouse.up();
    // Declining region renders affects rendering alone: the stroke is still finished and handed
    // over.
    EXPECT_TRUE(t.main.regions.empty());
    EXPECT_EQ(t.owner.finished.size(), 1u);
}

TEST(BrushLineTool, PressingHarderBeforeTheFirstMoveRaisesTheStart)
{
    LineToolOnCanvas t;
    t.owner.setSpacing(8.0f);
    juce::Component pen;
    // Registers the bare component as pointer 0, so the canvas takes events originating from it as
    // those of its first finger.
    t.canvas.fingerIds[&pen] = 0;
    t.canvas.mouseDown(penEvent(t.canvas, pen, { 100.0f, 100.0f }, false, 0.3f));
    // Moves of 2 and 3 stay under the spacing of 8, so the stroke has not left its start. The
    // start keeps the highest pressure seen: 0.3, then 0.7, and the later 0.5 does not lower it.
    t.canvas.mouseDrag(penEvent(t.canvas, pen, { 102.0f, 100.0f }, true, 0.7f));
    t.canvas.mouseDrag(penEvent(t.canvas, pen, { 103.0f, 100.0f }, true, 0.5f));
    t.canvas.mouseUp(penEvent(t.canvas, pen, { 103.0f, 100.0f }, true, 0.5f));

    ASSERT_EQ(t.owner.finished.size(), 1u);
    ASSERT_EQ(t.owner.finished[0].size(), 1u);
    const PathPoint& start = t.owner.finished[0][0];
    EXPECT_FLOAT_EQ(start.z, 0.7f) << "raised by the harder press, not lowered after";
    EXPECT_FLOAT_EQ(start.extra0, 0.25f) << "orientation";
    EXPECT_FLOAT_EQ(start.extra1, 0.5f) << "tilt x";
    EXPECT_FLOAT_EQ(start.extra2, -0.5f) << "tilt y";
}

TEST(BrushLineTool, ATinyOrUndefinedSpacingHandsOverOneSegmentPerEvent)
{
    // At 1e-6 the jump of 200 would produce about 200 million points, and NaN makes every ordered
    // comparison false, so neither value can drive a stepping loop.
    for (const float spacing : { 1e-6f, std::numeric_limits<float>::quiet_NaN() })
    {
        SCOPED_TRACE(spacing);
        LineToolOnCanvas t;
        t.owner.setSpacing(spacing);
        t.mouse.down(100.0f, 100.0f);
        t.mouse.drag(110.0f, 100.0f);   // the first move
        t.mouse.drag(300.0f, 100.0f);
        // One segment is the start dab from the first move and the other covers the whole jump.
        ASSERT_EQ(t.owner.segments.size(), 2u);
        tooltest::expectAt(t.owner.segments[1].to, 300.0f, 100.0f, "straight to the pointer");
    }
}

TEST(BrushLineTool, ASecondPointerSuspendsTheStrokeWithoutFinishingIt)
{
    LineToolOnCanvas t;
    t.owner.setSpacing(8.0f);
    tooltest::Finger second(t.canvas, 1);
    t.mouse.down(100.0f, 100.0f);
    t.mouse.drag(120.0f, 100.0f);
    second.down(200.0f, 100.0f);
    EXPECT_TRUE(t.tool.isPinchActive());
    // Counted once the second pointer is down, so anything added later was painted during or after
    // the pinch.
    const size_t segments = t.owner.segments.size();
    t.mouse.drag(60.0f, 100.0f);
    second.up();
    // The first pointer is still pressed after the second has lifted; the stroke must not resume
    // from it.
    t.mouse.drag(40.0f, 100.0f);
    t.mouse.up();
    EXPECT_EQ(t.owner.segments.size(), segments) << "nothing painted during or after the pinch";
    // The owner gets no strokeFinished for a stroke cut short this way, so it cannot rely on every
    // strokeMoved being followed by one.
    EXPECT_TRUE(t.owner.finished.empty());
    EXPECT_FALSE(t.tool.isPinchActive());
}
