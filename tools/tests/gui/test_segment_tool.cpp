// The segment tool on a canvas: what a press picks at which zoom, drawing, moving and erasing
// segments, what the owner hears and when, the hidden toggle, the keys, the overlay's
// pictures during a full-size render, and three segments over a photograph.
#include "SxSegmentTool.h"
#include "ToolOnCanvasSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    // Both kinds of report go into one list of strings, so a test can compare their content and
    // their order at once. The tool gets the segment list by reference and edits it in place.
    struct Owner final : SxSegmentOwner
    {
        std::vector<SxSegment>& segments() override { return list; }
        void segmentChanged(int index) override { reports.push_back("changed " + std::to_string(index)); }
        void segmentSelected(int index) override { reports.push_back("selected " + std::to_string(index)); }
        std::vector<SxSegment> list;
        std::vector<std::string> reports;
    };

    // Stands in for the main component with a busy state that a test can set; region renders are
    // accepted and ignored.
    struct BusyMain final : GenericAppComponent
    {
        bool isBusy() override { return busy; }
        void renderRegion(const SxRectF&, int) override {}
        bool busy = false;
    };

    SxSegment segment(float x1, float y1, float x2, float y2) { return { { x1, y1, 1.0f }, { x2, y2, 1.0f } }; }

    // A 400 × 300 picture one to one, with one horizontal segment (100, 100)–(300, 100), selected.
    struct SegmentsOnCanvas
    {
        // The list is filled before the tool is selected, so that selection finds segment 0. The
        // zoom is set after the one-to-one setup, and the log is emptied last so that each test
        // starts without reports from the setup.
        explicit SegmentsOnCanvas(float zoom = 1.0f)
        {
            owner.list = { segment(100.0f, 100.0f, 300.0f, 100.0f) };
            tooltest::selectOnOneToOneCanvas(tool, canvas);
            canvas.zoom = zoom;
            owner.reports.clear();
        }
        // Runs before any member is destroyed, so the tool leaves the canvas while both still
        // exist.
        ~SegmentsOnCanvas() { tool.setView(nullptr); }

        // Press, drag in steps and release, all in image pixels.
        void gesture(float x0, float y0, float x1, float y1)
        {
            // The finger works in canvas coordinates, so image positions are converted at the
            // current zoom. The move is cut into eight equal steps: an 80 pixel drag arrives as
            // moves of 10.
            press(x0, y0);
            for (int i = 1; i <= 8; ++i)
            {
                const float f = (float) i / 8.0f;
                const PathPoint v = canvas.imageToComponent({ x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, 1.0f });
                mouse.drag(v.x, v.y);
            }
            mouse.up();
        }
        // Leaves the finger down so that the caller can look at the drag mode, which returns to
        // noGesture on release.
        void press(float x, float y)
        {
            const PathPoint v = canvas.imageToComponent({ x, y, 1.0f });
            mouse.down(v.x, v.y);
        }
        void click(float x, float y)
        {
            press(x, y);
            mouse.up();
        }

        BusyMain main;
        tooltest::RecordingCanvas canvas { 400, 300, 400, 300 };
        Owner owner;
        // Takes the owner's address, so the owner is declared before the tool and outlives it.
        SxSegmentTool tool { "segmentTool", {}, {}, {}, &owner };
        tooltest::Finger mouse { canvas };
    };

    // Each refresh nudges a second end that shares a coordinate with the first by 0.01.
    void expectEnds(const SxSegment& s, float x1, float y1, float x2, float y2)
    {
        // Slightly more than the 0.01 nudge, to leave room for float rounding; the first end is
        // never nudged and keeps the tight tolerance.
        constexpr float nudge = 0.015f;
        EXPECT_NEAR(s.mPt1.x, x1, 1e-4f) << "first end";
        EXPECT_NEAR(s.mPt1.y, y1, 1e-4f) << "first end";
        EXPECT_NEAR(s.mPt2.x, x2, nudge) << "second end";
        EXPECT_NEAR(s.mPt2.y, y2, nudge) << "second end";
    }
}

TEST(SegmentTool, APressPicksByViewReachForEndsAndMiddleAndByImageReachForTheLine)
{
    struct Case
    {
        const char* what;
        float zoom, x, y;
        int mode;
    };
    // At zoom 2 the ends and middle reach 12.5 image pixels, the line still 25.
    const Case cases[] = {
        { "near the first end", 1.0f, 90.0f, 105.0f, SxSegmentTool::movingFirstEnd },
        { "near the second end", 1.0f, 310.0f, 95.0f, SxSegmentTool::movingSecondEnd },
        { "near the middle", 1.0f, 200.0f, 120.0f, SxSegmentTool::movingSegment },
        { "on the line, 24 px off", 1.0f, 150.0f, 124.0f, SxSegmentTool::movingSegment },
        { "25.5 px off the line", 1.0f, 150.0f, 125.5f, SxSegmentTool::drawingSegment },
        { "beyond the first end", 1.0f, 74.0f, 100.0f, SxSegmentTool::drawingSegment },
        { "zoom 2: 12 px from the end", 2.0f, 88.0f, 100.0f, SxSegmentTool::movingFirstEnd },
        { "zoom 2: 13 px before the end, on no line", 2.0f, 87.0f, 100.0f, SxSegmentTool::movingSegment },
        { "zoom 2: 24 px off the line", 2.0f, 140.0f, 124.0f, SxSegmentTool::movingSegment },
        { "zoom 2: 26 px off the line", 2.0f, 140.0f, 126.0f, SxSegmentTool::drawingSegment },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SegmentsOnCanvas t(c.zoom);
        // The reach for ends and middle is 25 view pixels. At zoom 1 the press at (90, 105) is
        // 11.2 from the first end and takes it. At zoom 2 the press at (87, 100) is 13 away, past
        // the 12.5 limit, but still within the line's 25, which also extends beyond the end.
        t.press(c.x, c.y);
        EXPECT_EQ(t.tool.getDragMode(), c.mode);
        // A press alone tells the owner nothing, even when it has grabbed a part of the selected
        // segment.
        EXPECT_TRUE(t.owner.reports.empty());
        t.mouse.up();
    }
}

TEST(SegmentTool, APressOnAnotherSegmentSelectsItAndItsReleaseTellsNothingMore)
{
    SegmentsOnCanvas t;
    t.owner.list.push_back(segment(100.0f, 250.0f, 300.0f, 200.0f));
    // At x = 200 the new segment runs through y = 225, so the press is 5 pixels below it and 130
    // from the selected one.
    t.press(200.0f, 230.0f);
    // This mode differs from movingSegment: a press on an unselected segment only selects it, and
    // a second gesture is needed to move it.
    EXPECT_EQ(t.tool.getDragMode(), SxSegmentTool::pickedSegment);
    EXPECT_EQ(t.tool.getSelectedIndex(), 1);
    // The drag that follows the pick moves nothing.
    t.mouse.drag(250.0f, 280.0f);
    t.mouse.up();
    EXPECT_EQ(t.owner.reports, (std::vector<std::string> { "selected 1" }));
    expectEnds(t.owner.list[1], 100.0f, 250.0f, 300.0f, 200.0f);
    EXPECT_EQ(t.tool.getDragMode(), SxSegmentTool::noGesture);
}

TEST(SegmentTool, DragsMoveTheGrabbedPartAndTellTheOwnerOnRelease)
{
    // The first four numbers are the gesture's start and end, the next four the ends the segment
    // should have afterwards.
    struct Case
    {
        const char* what;
        float x0, y0, x1, y1;
        float ex1, ey1, ex2, ey2;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        { "first end", 100.0f, 100.0f, 120.0f, 40.0f, 120.0f, 40.0f, 300.0f, 100.0f, { "changed 0" } },
        { "second end", 300.0f, 100.0f, 280.0f, 200.0f, 100.0f, 100.0f, 280.0f, 200.0f, { "changed 0" } },
        { "whole segment by 5 px", 200.0f, 100.0f, 203.0f, 104.0f, 103.0f, 104.0f, 303.0f, 104.0f, { "changed 0" } },
        { "whole segment by 4.9 px", 200.0f, 100.0f, 204.9f, 100.0f, 104.9f, 100.0f, 304.9f, 100.0f, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SegmentsOnCanvas t;
        t.gesture(c.x0, c.y0, c.x1, c.y1);
        expectEnds(t.owner.list[0], c.ex1, c.ey1, c.ex2, c.ey2);
        // A move by (3, 4) is exactly 5 pixels long and is reported. The move by 4.9 stays below
        // that: the segment keeps its new place, but the owner hears nothing.
        EXPECT_EQ(t.owner.reports, c.reports);
        EXPECT_EQ(t.tool.getDragMode(), SxSegmentTool::noGesture);
    }
}

TEST(SegmentTool, ADragFromEmptyCanvasMakesASegmentOnlyBeyondTenPixels)
{
    {
        SCOPED_TRACE("9 px: no segment, and the release hides the list");
        SegmentsOnCanvas t;
        // The press is 150 pixels below the segment and hits nothing. As 9 pixels are too few for
        // a new segment, the release counts as a click on empty canvas and toggles the list to
        // hidden.
        t.gesture(50.0f, 250.0f, 59.0f, 250.0f);
        EXPECT_EQ(t.owner.list.size(), 1u);
        EXPECT_TRUE(t.owner.reports.empty());
        EXPECT_TRUE(t.tool.isHidden());
    }
    {
        SCOPED_TRACE("80 px: a new segment, selected, its second end following");
        SegmentsOnCanvas t;
        t.gesture(50.0f, 250.0f, 130.0f, 250.0f);
        ASSERT_EQ(t.owner.list.size(), 2u);
        // The first end is the press point itself, not the place where the drag became long enough
        // to make a segment.
        expectEnds(t.owner.list[1], 50.0f, 250.0f, 130.0f, 250.0f);
        EXPECT_EQ(t.tool.getSelectedIndex(), 1);
        // The new segment is announced as selected before it is reported as changed, so the owner
        // knows the index first.
        EXPECT_EQ(t.owner.reports, (std::vector<std::string> { "selected 1", "changed 1" }));
        EXPECT_FALSE(t.tool.isHidden());
    }
}

TEST(SegmentTool, AClickOnEmptyCanvasTogglesHiddenAndHiddenPressesHitNothing)
{
    SegmentsOnCanvas t;
    t.owner.list.push_back(segment(100.0f, 250.0f, 300.0f, 250.0f));
    // This point is about 99 pixels from the nearest segment end, well outside every reach.
    t.click(30.0f, 30.0f);
    ASSERT_TRUE(t.tool.isHidden());

    // While hidden, a press on the other segment picks nothing and a drag draws nothing.
    t.press(200.0f, 250.0f);
    // The press is on the middle of the second segment, yet it starts a drawing gesture and leaves
    // the selection on index 0.
    EXPECT_EQ(t.tool.getDragMode(), SxSegmentTool::drawingSegment);
    EXPECT_EQ(t.tool.getSelectedIndex(), 0);
    t.mouse.up();
    EXPECT_FALSE(t.tool.isHidden()) << "the next click shows them again";

    t.click(30.0f, 30.0f);
    // The drag starts on the selected segment's first end and covers 100 pixels, enough to move
    // that end or draw a segment if the list were shown. Its release still toggles the list back
    // to shown, which is why the next click hides it again.
    t.gesture(100.0f, 100.0f, 100.0f, 200.0f);
    EXPECT_EQ(t.owner.list.size(), 2u);
    expectEnds(t.owner.list[0], 100.0f, 100.0f, 300.0f, 100.0f);
    EXPECT_TRUE(t.owner.reports.empty());

    // Selecting the tool again shows the list.
    t.click(30.0f, 30.0f);
    ASSERT_TRUE(t.tool.isHidden());
    t.tool.setSelected(false);
    // The tool has to be deselected and selected again, because the reset to shown happens on
    // selection.
    t.tool.setSelected(true);
    EXPECT_FALSE(t.tool.isHidden());
}

TEST(SegmentTool, TheDeleteIconErasesTheSelectedSegmentAndTheLastLeavesNoSelection)
{
    SegmentsOnCanvas t;
    // The icon's top-left lies 11 px left of and 39 px above the middle (200, 100); its hit
    // area is 3 px larger on every side.
    const juce::Rectangle<float> icon = t.tool.deleteIconArea(t.owner.list[0]);
    // From the middle (200, 100): 200 - 11 = 189 and 100 - 39 = 61. With 3 pixels added on every
    // side the hit area starts at (186, 58), so a press at (187, 59) is outside the picture but
    // still a hit.
    EXPECT_EQ(icon, juce::Rectangle<float>(189.0f, 61.0f, 22.0f, 22.0f));
    t.press(187.0f, 59.0f);
    EXPECT_EQ(t.tool.getDragMode(), SxSegmentTool::pressingDelete);
    // The drag leaves the icon before the release, and the segment is erased all the same: the
    // press alone decides.
    t.mouse.drag(150.0f, 20.0f);
    t.mouse.up();
    EXPECT_TRUE(t.owner.list.empty());
    EXPECT_EQ(t.tool.getSelectedIndex(), -1);
    // With the list empty both reports carry -1, so an owner must not use the reported index
    // without checking it.
    EXPECT_EQ(t.owner.reports, (std::vector<std::string> { "selected -1", "changed -1" }));

    SegmentsOnCanvas outside;
    // One pixel left of the hit area, which begins at x = 186.
    outside.press(185.0f, 59.0f);
    EXPECT_NE(outside.tool.getDragMode(), SxSegmentTool::pressingDelete);
    outside.mouse.up();
}

TEST(SegmentTool, DeleteAndBackspaceEraseTheSelectedSegmentButGoUnhandled)
{
    for (const int key : { juce::KeyPress::deleteKey, juce::KeyPress::backspaceKey })
    {
        SegmentsOnCanvas t;
        t.owner.list.push_back(segment(0.0f, 0.0f, 50.0f, 60.0f));
        t.owner.list.push_back(segment(10.0f, 10.0f, 70.0f, 60.0f));
        t.tool.selectSegment(1);
        t.owner.reports.clear();
        // The key erases the segment and still returns false, so the caller sees it as not
        // handled.
        EXPECT_FALSE(t.tool.viewKeyPressed(juce::KeyPress(key)));
        ASSERT_EQ(t.owner.list.size(), 2u);
        // The erased segment had index 1, so the third one has moved down into its place, and that
        // is now the last index.
        expectEnds(t.owner.list[1], 10.0f, 10.0f, 70.0f, 60.0f);
        EXPECT_EQ(t.tool.getSelectedIndex(), 1) << "the last index";
        EXPECT_EQ(t.owner.reports, (std::vector<std::string> { "selected 1", "changed 1" }));
        EXPECT_FALSE(t.tool.viewKeyPressed(juce::KeyPress('d')));
        EXPECT_EQ(t.owner.list.size(), 2u);
    }
}

TEST(SegmentTool, AnIndexOutsideTheListDoesNothing)
{
    // The list holds one segment, so these are the value for no selection, the first index past
    // the end and one far beyond it.
    for (const int index : { -1, 1, 7 })
    {
        SCOPED_TRACE(index);
        SegmentsOnCanvas t;
        t.tool.selectSegment(index);
        t.owner.reports.clear();
        // The direct call and the key below both have to check the index before they touch the
        // list.
        t.tool.removeSelectedSegment();
        EXPECT_FALSE(t.tool.viewKeyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
        EXPECT_EQ(t.owner.list.size(), 1u);
        // The segment's own end is picked as another segment, not dragged as the selected one.
        t.gesture(100.0f, 100.0f, 150.0f, 50.0f);
        expectEnds(t.owner.list[0], 100.0f, 100.0f, 300.0f, 100.0f);
        EXPECT_EQ(t.owner.reports, (std::vector<std::string> { "selected 0" }));
    }
}

TEST(SegmentTool, AddAndRemoveSelectTheLastIndexAndTellTheOwner)
{
    SegmentsOnCanvas t;
    t.tool.addSegment({ 10.0f, 20.0f, 1.0f }, { 30.0f, 40.0f, 1.0f });
    ASSERT_EQ(t.owner.list.size(), 2u);
    expectEnds(t.owner.list[1], 10.0f, 20.0f, 30.0f, 40.0f);
    t.tool.selectSegment(0);
    t.tool.removeSelectedSegment();
    ASSERT_EQ(t.owner.list.size(), 1u);
    expectEnds(t.owner.list[0], 10.0f, 20.0f, 30.0f, 40.0f);
    // The first pair comes from adding and the single "selected 0" from the explicit selection.
    // The last pair comes from the removal, after which the added segment has moved down to index
    // 0.
    EXPECT_EQ(t.owner.reports,
              (std::vector<std::string> { "selected 1", "changed 1", "selected 0", "selected 0", "changed 0" }));

    // Selecting the tool brings an index past the end back to the last one.
    t.tool.selectSegment(5);
    t.tool.setSelected(false);
    t.tool.setSelected(true);
    EXPECT_EQ(t.tool.getSelectedIndex(), 0);
}

TEST(SegmentTool, TheOverlayStaysOffDuringAFullSizeRenderUnlessAlwaysDrawn)
{
    struct Case
    {
        const char* what;
        bool busy, alwaysDraw, hiddenHides, dragging;
        bool icon;
    };
    const Case cases[] = {
        { "idle", false, false, false, false, true },
        { "full-size render", true, false, false, false, false },
        { "full-size render, always drawn", true, true, false, false, true },
        { "hidden, hide-when-toggled", false, false, true, false, false },
        { "dragging: no icon", false, false, false, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SegmentsOnCanvas t;
        t.main.busy = c.busy;
        t.tool.alwaysDraw = c.alwaysDraw;
        t.tool.hideWhenToggled = c.hiddenHides;
        // The option has an effect only while the list is hidden, so a click on empty canvas hides
        // it first.
        if (c.hiddenHides)
            t.click(30.0f, 30.0f);
        if (c.dragging)
        {
            // The second end is held and moved while the canvas is painted; the release comes
            // after the pictures are collected, because it would end the drag and bring the icon
            // back.
            t.press(300.0f, 100.0f);
            t.mouse.drag(310.0f, 120.0f);
        }
        const auto pictures = tooltest::picturesPainted(t.canvas);
        // The delete icon's picture stands for the whole overlay here: it is found by name among
        // the pictures drawn, without comparing pixels.
        EXPECT_EQ(std::find(pictures.begin(), pictures.end(), "butn_close") != pictures.end(), c.icon);
        if (c.dragging)
            t.mouse.up();
    }
}

TEST(SegmentTool, ThreeSegmentsOverAPhotographOneSelected)
{
    if (! tooltest::photograph().existsAsFile())
        GTEST_SKIP() << tooltest::noPhotograph;
    tooltest::PhotoInMainWindow window;
    auto& photo = window.photo;
    Owner owner;
    SxSegmentTool tool("segmentTool", {}, {}, {}, &owner);
    window.select(tool);
    const float w = (float) photo.image->width, h = (float) photo.image->height;
    owner.list = { segment(0.1f * w, 0.2f * h, 0.9f * w, 0.3f * h), segment(0.2f * w, 0.85f * h, 0.7f * w, 0.45f * h) };

    // The third is drawn by the user and stays selected.
    tooltest::dragAcross(photo.canvas, { 0.35f * w, 0.1f * h, 1.0f }, { 0.55f * w, 0.75f * h, 1.0f });
    ASSERT_EQ(owner.list.size(), 3u);
    EXPECT_EQ(tool.getSelectedIndex(), 2);
    EXPECT_EQ(owner.reports.back(), "changed 2");

    const juce::Image shot = tooltest::paintCanvas(window.main);
    tooltest::keepArtefact(shot, "segment_tool_three_segments.png");
    // The selected segment's middle carries a white handle.
    const PathPoint middle = photo.canvas.imageToComponent({ 0.45f * w, 0.425f * h, 1.0f });
    // The shot is of the whole main window, where the canvas lies 50 pixels in from the left and
    // the top.
    const juce::Colour handle = shot.getPixelAt(50 + (int) middle.x, 50 + (int) middle.y);
    EXPECT_GT(handle.getBrightness(), 0.85f);
    // The tool is destroyed before the window, so it is taken off the canvas first.
    tool.setView(nullptr);
}
