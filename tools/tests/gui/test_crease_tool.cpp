// The crease tool on a canvas showing a 600 × 400 image one to one: clicks on the paper,
// drawing, picking and moving lines, the icons, the reach at another zoom, two pointers, the
// settings call-out and the owner's compact panel, and two creases over a real photograph.
#include "SxCreaseTool.h"
#include "PlacementTestSupport.h"
#include "ToolOnCanvasSupport.h"

#include "widgets/SxCallOutBox.h"
#include "widgets/SxLabelSliders.h"
#include "widgets/SxLayoutComponent.h"
#include "pickers/SxLabelSegmentController.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
    using Report = std::pair<std::string, int>;

    // The owner: the two lists, a seed per new record so that records can be told apart.
    struct Owner final : SxCreaseToolCallback
    {
        // Both lists are handed out by reference, so the tool adds and erases in the owner's own
        // vectors. Line i belongs to record i, and the two lists must stay equally long.
        std::vector<SxSegment>& getSegments() override { return segments; }
        std::vector<SxCreaseData>& getCreaseData() override { return records; }
        // Seeds count up from 100, so the first record the tool asks to have filled gets 100.
        // Lines put in through addLine do not pass through here.
        void initCreaseData(SxCreaseData& record) override { record.mSeed = nextSeed++; }
        void creaseChanged(int index) override { reports.push_back({ "changed", index }); }
        void creaseSelected(int index) override { reports.push_back({ "selected", index }); }

        std::vector<SxSegment> segments;
        std::vector<SxCreaseData> records;
        int nextSeed = 100;
        // Both kinds of report share one list, so a test can also check the order in which they
        // came.
        std::vector<Report> reports;
    };

    // The tool is declared after the canvas and the owner it works on, so it goes before them when
    // the fixture is destroyed.
    struct CreasesOnCanvas
    {
        CreasesOnCanvas()
        {
            main.setSize(1000, 800);
            main.addAndMakeVisible(canvas);
            // With the canvas in the top left corner, its coordinates are also those of the main
            // component. The expected target of the settings call-out relies on this.
            canvas.setTopLeftPosition(0, 0);
            tooltest::selectOnOneToOneCanvas(tool, canvas);
        }
        // Closes an open call-out and takes the tool off the canvas while the members still exist,
        // then runs the message loop briefly so that work posted by the closing is not left for
        // the next test.
        ~CreasesOnCanvas()
        {
            if (auto* box = tool.getEditBox())
                box->dismiss();
            tool.setView(nullptr);
            placementtest::pump(10);
        }

        // A line the owner already has; the tool is selected again so that line 0 is current.
        void addLine(PathPoint a, PathPoint b)
        {
            owner.segments.emplace_back(a, b);
            // The segment stores values derived from its end points, such as its length, so they
            // are computed before the tool sees the line.
            owner.segments.back().updateGeometry();
            owner.records.emplace_back();
            tool.setSelected(true);
            // Reports caused by the setting up are dropped, so a test starts with an empty list.
            owner.reports.clear();
        }
        // Press, drag and release in image pixels (the canvas may be zoomed).
        void drag(PathPoint from, PathPoint to)
        {
            // Both points are converted before the press, and the drag then runs in view pixels.
            const PathPoint a = canvas.imageToComponent(from), b = canvas.imageToComponent(to);
            mouse.down(a.x, a.y);
            mouse.dragInSteps(b.x, b.y, 8);
            mouse.up();
        }
        void click(PathPoint at)
        {
            const PathPoint v = canvas.imageToComponent(at);
            mouse.click(v.x, v.y);
        }
        // A click on an icon of the current line, in view pixels.
        void clickIcon(int number)
        {
            // Needs a current line: with none the index is -1, and the cast would turn it into a
            // huge one.
            const SxSegment& line = owner.segments[(size_t) tool.getCurrentSegment()];
            // The middle is converted first, because the icon rectangles are laid out in view
            // pixels around it and so do not scale with the zoom.
            const PathPoint m = canvas.imageToComponent(
                { (line.mPt1.x + line.mPt2.x) / 2, (line.mPt1.y + line.mPt2.y) / 2 });
            const SxRectF r = tool.getIconRect(m, number);
            mouse.click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        }

        tooltest::RegionRecorder main;
        tooltest::RecordingCanvas canvas { 600, 400, 600, 400 };
        Owner owner;
        SxCreaseTool tool { "creaseTool", {}, {}, {}, &owner };
        placementtest::Pointer mouse { canvas };
    };

    // The values are compared exactly, since a duplicate has to be a copy and not a recalculation.
    // The noise is compared byte by byte, which takes in the whole of its state.
    void expectSameRecord(const SxCreaseData& a, const SxCreaseData& b)
    {
        EXPECT_EQ(a.mCreaseType, b.mCreaseType);
        EXPECT_EQ(a.mDepth, b.mDepth);
        EXPECT_EQ(a.mWidth, b.mWidth);
        EXPECT_EQ(a.mWayup, b.mWayup);
        EXPECT_EQ(a.mFrequency, b.mFrequency);
        EXPECT_EQ(a.mSeed, b.mSeed);
        EXPECT_EQ(a.mUneven, b.mUneven);
        EXPECT_EQ(a.mBumps, b.mBumps);
        EXPECT_EQ(std::memcmp(&a.noise, &b.noise, sizeof(FractalNoise)), 0);
    }

    // Gives the names in the order of the control list, which the tests then use to pick rows by
    // index.
    std::vector<juce::String> rowNames(const SxCreaseTool& tool)
    {
        std::vector<juce::String> names;
        for (auto* row : tool.getControls())
            names.push_back(row->getName());
        return names;
    }

    // The plain colour of the canvas image. A pixel that differs from it has something drawn over
    // it.
    const juce::Colour paper(60, 90, 120);
}

TEST(CreaseTool, AClickOnThePaperHidesTheLinesAndTheNextShowsThemAndDoesNothingElse)
{
    CreasesOnCanvas t;
    t.addLine({ 100, 100 }, { 300, 200 });
    // A copy, so that the later comparison is not made against the live line.
    const SxSegment before = t.owner.segments[0];
    // (200, 150) is the middle of the line from (100, 100) to (300, 200).
    EXPECT_NE(tooltest::paintCanvas(t.canvas).getPixelAt(200, 150), paper) << "the line is drawn";

    t.click({ 500, 350 });
    EXPECT_TRUE(t.tool.isOverlayHidden());
    EXPECT_EQ(tooltest::paintCanvas(t.canvas).getPixelAt(200, 150), paper) << "hidden";

    // Even a click on the hidden line's end only shows the lines again.
    t.click({ 100, 100 });
    EXPECT_FALSE(t.tool.isOverlayHidden());
    EXPECT_EQ(t.tool.getCurrentSegment(), 0);
    EXPECT_EQ(t.owner.segments.size(), 1u);
    // With the lines showing, this click would have taken hold of the start. While they are hidden
    // it is used up by showing them.
    EXPECT_EQ(t.owner.segments[0].mPt1, before.mPt1);
    EXPECT_EQ(t.owner.segments[0].mPt2, before.mPt2);
    EXPECT_TRUE(t.owner.reports.empty());
}

TEST(CreaseTool, ADragFromThePaperDrawsALineOnceItPassesTenImagePixels)
{
    struct Case { const char* what; PathPoint to; bool drawn; };
    // The distance has to exceed 10 px. The second case moves 6 across and 8 down, exactly 10, and
    // draws nothing; the third moves 32 and 24, which is 40.
    const Case cases[] = {
        { "6 px", { 206, 100 }, false },
        { "exactly 10 px", { 206, 108 }, false },
        { "40 px", { 232, 124 }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CreasesOnCanvas t;
        t.drag({ 200, 100 }, c.to);
        ASSERT_EQ(t.owner.segments.size(), c.drawn ? 1u : 0u);
        // A drag that is too short must leave neither a line nor a stray record behind.
        ASSERT_EQ(t.owner.records.size(), t.owner.segments.size());
        if (! c.drawn)
        {
            EXPECT_TRUE(t.owner.reports.empty());
            continue;
        }
        tooltest::expectAt(t.owner.segments[0].mPt1, 200, 100, "starts at the press");
        tooltest::expectAt(t.owner.segments[0].mPt2, c.to.x, c.to.y, "ends at the release");
        EXPECT_EQ(t.owner.records[0].mSeed, 100) << "the owner filled the record";
        EXPECT_EQ(t.tool.getCurrentSegment(), 0);
        EXPECT_EQ(t.owner.reports, (std::vector<Report> { { "changed", 0 } })) << "told once, at the end";
        EXPECT_FALSE(t.tool.isOverlayHidden());
    }

    // While the drag goes on, the end follows the pointer.
    CreasesOnCanvas t;
    t.mouse.down(50, 50);
    // The first point is already about 22 px from the press, so the line exists from the first
    // step. The later points turn back and must go on moving that same line without adding
    // another.
    for (const auto& [x, y] : { std::pair { 70.0f, 60.0f }, std::pair { 120.0f, 90.0f }, std::pair { 40.0f, 300.0f } })
    {
        t.mouse.drag(x, y);
        ASSERT_EQ(t.owner.segments.size(), 1u);
        tooltest::expectAt(t.owner.segments[0].mPt2, x, y, "the end under the pointer");
    }
    tooltest::expectAt(t.owner.segments[0].mPt1, 50, 50, "the start stays");
    // The owner hears of the line at the release, not during the drag.
    EXPECT_TRUE(t.owner.reports.empty());
    t.mouse.up();
}

TEST(CreaseTool, PressesOnTheCurrentLineMoveItsEndsOrTheWholeLine)
{
    struct Case
    {
        const char* what;
        PathPoint press, release, start, end;
        bool told;
    };
    // The line runs from (100, 100) to (300, 200).
    const Case cases[] = {
        { "start", { 104, 98 }, { 80, 50 }, { 80, 50 }, { 300, 200 }, true },
        { "end", { 296, 203 }, { 350, 250 }, { 100, 100 }, { 350, 250 }, true },
        { "middle", { 200, 150 }, { 230, 170 }, { 130, 120 }, { 330, 220 }, true },
        { "the line off the middle", { 250, 190 }, { 260, 200 }, { 110, 110 }, { 310, 210 }, true },
        { "middle, under 5 px", { 200, 150 }, { 203, 153 }, { 103, 103 }, { 303, 203 }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CreasesOnCanvas t;
        t.addLine({ 100, 100 }, { 300, 200 });
        t.drag(c.press, c.release);
        ASSERT_EQ(t.owner.segments.size(), 1u);
        tooltest::expectAt(t.owner.segments[0].mPt1, c.start.x, c.start.y, "start");
        tooltest::expectAt(t.owner.segments[0].mPt2, c.end.x, c.end.y, "end");
        // The stored length has to follow the ends, also after a drag.
        EXPECT_NEAR(t.owner.segments[0].length, std::hypot(c.end.x - c.start.x, c.end.y - c.start.y), 1e-3);
        // The drag takes eight steps, yet a single report is expected.
        const std::vector<Report> told { { "changed", 0 } };
        EXPECT_EQ(t.owner.reports, c.told ? told : std::vector<Report>());
    }
}

TEST(CreaseTool, APressNearAnotherLineMakesItCurrentAndChangesNothing)
{
    CreasesOnCanvas t;
    t.addLine({ 100, 100 }, { 300, 100 });
    t.addLine({ 100, 300 }, { 300, 300 });
    ASSERT_EQ(t.tool.getCurrentSegment(), 0);
    t.drag({ 200, 290 }, { 250, 250 });
    EXPECT_EQ(t.tool.getCurrentSegment(), 1);
    EXPECT_EQ(t.owner.reports, (std::vector<Report> { { "selected", 1 } }));
    EXPECT_EQ(t.owner.segments.size(), 2u);
    tooltest::expectAt(t.owner.segments[1].mPt1, 100, 300, "not moved");
}

TEST(CreaseTool, DeletingMakesTheLastLineCurrentAndTheOnlyLineLeavesNone)
{
    struct Case { const char* what; int lines; int current; };
    // Deleting the first of three leaves two lines, and the last of them has index 1. With no line
    // left the index is -1.
    for (const auto& c : { Case { "only line", 1, -1 }, Case { "first of three", 3, 1 } })
    {
        SCOPED_TRACE(c.what);
        CreasesOnCanvas t;
        for (int i = 0; i < c.lines; ++i)
            t.addLine({ 100, 100 + 100.0f * (float) i }, { 300, 120 + 100.0f * (float) i });
        t.owner.records[(size_t) (1 % c.lines)].mSeed = 77;
        t.clickIcon(SxCreaseTool::deleteIconRect);
        EXPECT_EQ(t.owner.segments.size(), (size_t) c.lines - 1);
        EXPECT_EQ(t.owner.records.size(), (size_t) c.lines - 1);
        EXPECT_EQ(t.tool.getCurrentSegment(), c.current);
        // The new selection is told before the change, and both reports carry the index that is
        // current after the deletion.
        EXPECT_EQ(t.owner.reports, (std::vector<Report> { { "selected", c.current }, { "changed", c.current } }));
        if (c.lines > 1)
        {
            EXPECT_EQ(t.owner.records[0].mSeed, 77) << "the records shift with their lines";
            tooltest::expectAt(t.owner.segments[0].mPt1, 100, 200, "line 1 is now first");
        }
    }
}

TEST(CreaseTool, ADuplicateLiesFiftyPixelsRightAndBelowWithAnExactCopyOfTheRecord)
{
    CreasesOnCanvas t;
    t.addLine({ 100, 100 }, { 300, 180 });
    // This reference is for filling in the record before the duplication. Adding the copy can
    // reallocate the list, so the checks further down index it afresh.
    SxCreaseData& record = t.owner.records[0];
    record.mCreaseType = 0;
    record.mDepth = 0.125f;
    record.mWidth = 0.75f;
    record.mWayup = 1;
    record.mFrequency = 33.0f;
    // The copy keeps this seed. A record filled by the owner would have got 100.
    record.mSeed = 9;
    record.mUneven = 0.9f;
    record.mBumps = 0.2f;
    // The noise is set up as well, so that a copy which left it at its defaults would show up.
    record.noise.init(41).setOctaveCount(6);

    t.clickIcon(SxCreaseTool::duplicateIconRect);
    ASSERT_EQ(t.owner.segments.size(), 2u);
    tooltest::expectAt(t.owner.segments[1].mPt1, 150, 150, "start");
    tooltest::expectAt(t.owner.segments[1].mPt2, 350, 230, "end");
    EXPECT_EQ(t.tool.getCurrentSegment(), 1);
    expectSameRecord(t.owner.records[1], t.owner.records[0]);
    // As with a deletion, the selection is told before the change.
    EXPECT_EQ(t.owner.reports, (std::vector<Report> { { "selected", 1 }, { "changed", 1 } }));
}

TEST(CreaseTool, TheCurrentLineShowsHandlesAndIconsThatADragHides)
{
    CreasesOnCanvas t;
    t.addLine({ 100, 100 }, { 300, 100 });
    t.addLine({ 100, 300 }, { 300, 300 });
    // Lists the pictures drawn while the canvas paints and keeps those whose name begins with the
    // icon prefix. The search is tied to position 0, so a name with the prefix further in does not
    // count.
    const auto iconsPainted = [&t] {
        std::vector<std::string> icons;
        for (const auto& name : tooltest::picturesPainted(t.canvas))
            if (name.rfind("butn_", 0) == 0)
                icons.push_back(name);
        return icons;
    };
    const auto picture = tooltest::paintCanvas(t.canvas);
    tooltest::keepArtefact(picture, "crease_tool_lines_and_handles.png");
    // The handles sit on the start, the middle and the end of the current line.
    for (const auto& [x, y] : { std::pair { 100, 100 }, std::pair { 200, 100 }, std::pair { 300, 100 } })
        EXPECT_GT(picture.getPixelAt(x, y).getBrightness(), 0.85f) << "a white handle at " << x << "," << y;
    EXPECT_LT(picture.getPixelAt(150, 300).getBrightness(), 0.85f) << "no handle on the other line";
    EXPECT_NE(picture.getPixelAt(150, 300), paper) << "but the line itself";

    const std::vector<std::string> icons { "butn_close", "butn_clone", "butn_edit" };
    EXPECT_EQ(iconsPainted(), icons);
    // A press alone might not count as dragging, so the pointer is moved before the icons are
    // looked for.
    t.mouse.down(300, 100);
    t.mouse.drag(320, 110);
    EXPECT_TRUE(iconsPainted().empty()) << "no icons while dragging";
    t.mouse.up();
    EXPECT_EQ(iconsPainted(), icons);
}

TEST(CreaseTool, AtZoomTwoTheHandlesReachHalfAsFarInTheImageButTheLineAsFar)
{
    struct Case { float zoom; PathPoint press; int interaction; };
    // The line runs from (100, 100) to (200, 100); the icons sit above its middle.
    const Case cases[] = {
        { 2.0f, { 212, 100 }, SxCreaseTool::dragEnd },
        { 2.0f, { 213, 100 }, SxCreaseTool::moveLine },
        { 2.0f, { 88, 100 }, SxCreaseTool::dragStart },
        { 2.0f, { 150, 124 }, SxCreaseTool::moveLine },
        { 2.0f, { 150, 126 }, SxCreaseTool::onPaper },
        { 2.0f, { 226, 100 }, SxCreaseTool::onPaper },
        { 1.0f, { 224, 100 }, SxCreaseTool::dragEnd },
        { 1.0f, { 150, 110 }, SxCreaseTool::moveLine },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.zoom) + " at " + juce::String(c.press.x) + ", " + juce::String(c.press.y));
        CreasesOnCanvas t;
        // Set before the press point is converted, so that the press lands on the intended image
        // pixel.
        t.canvas.zoom = c.zoom;
        t.addLine({ 100, 100 }, { 200, 100 });
        const PathPoint v = t.canvas.imageToComponent(c.press);
        t.mouse.down(v.x, v.y);
        // Read while the pointer is down, since this is about what the press took hold of.
        EXPECT_EQ(t.tool.getInteraction(), c.interaction);
        t.mouse.up();
    }
}

TEST(CreaseTool, WithTwoPointersDownNothingIsDrawnOrMovedUntilAllAreUp)
{
    struct Case { const char* what; PathPoint press; };
    // The first press could begin a new line and the second could move an end. The second pointer
    // has to call off either one.
    for (const auto& c : { Case { "on the paper", { 400, 300 } }, Case { "on the line's end", { 300, 100 } } })
    {
        SCOPED_TRACE(c.what);
        CreasesOnCanvas t;
        t.addLine({ 100, 100 }, { 300, 100 });
        const PathPoint end = t.owner.segments[0].mPt2;
        tooltest::Finger second(t.canvas, 1);
        t.mouse.down(c.press.x, c.press.y);
        second.down(50, 350);
        EXPECT_TRUE(t.tool.isPinching());
        t.mouse.dragInSteps(c.press.x + 120, c.press.y + 60, 6);
        second.drag(30, 380);
        // The pointers go up one after the other, and the one left over keeps moving. It must not
        // be taken for a new drag.
        t.mouse.up();
        second.drag(20, 390);
        second.up();
        EXPECT_FALSE(t.tool.isPinching());
        ASSERT_EQ(t.owner.segments.size(), 1u);
        EXPECT_EQ(t.owner.segments[0].mPt2, end) << "not moved";
        EXPECT_TRUE(t.owner.reports.empty());
        // Nor may the gesture count as a click on the paper, which would have hidden the lines.
        EXPECT_FALSE(t.tool.isOverlayHidden());

        // The next single pointer works again.
        t.drag({ 300, 100 }, { 320, 140 });
        tooltest::expectAt(t.owner.segments[0].mPt2, 320, 140, "moved");
    }
}

TEST(CreaseTool, TheEditIconOpensTheSettingsBelowOrAboveTheMiddleBoundToTheLine)
{
    struct Case { const char* what; int mainHeight; int targetDy; };
    // The middle is at (200, 380) of the main component; the call-out is 220 high.
    for (const auto& c : { Case { "room below", 800, 20 }, Case { "no room below", 600, -20 } })
    {
        SCOPED_TRACE(c.what);
        CreasesOnCanvas t;
        t.main.setSize(1000, c.mainHeight);
        t.addLine({ 100, 380 }, { 300, 380 });
        t.addLine({ 100, 100 }, { 300, 120 });
        t.clickIcon(SxCreaseTool::editIconRect);
        auto* box = t.tool.getEditBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getName(), "SegmentEditCalloutBox");
        EXPECT_EQ(box->fillOpacity, 0.75f);
        EXPECT_EQ(box->getParentComponent(), &t.main);
        // The canvas lies at the origin of the main component, so the line's middle at (200, 380)
        // needs no shift.
        EXPECT_EQ(box->getTargetArea(), juce::Rectangle<int>(199, 380 + c.targetDy, 5, 5));
        ASSERT_NE(t.tool.getControlPanel(), nullptr);
        EXPECT_EQ(t.tool.getControlPanel()->getBounds().getWidth(), 250);
        EXPECT_EQ(t.tool.getControlPanel()->getBounds().getHeight(), 220);
        EXPECT_EQ(t.tool.getControlPanel()->getParentComponent(), box);
        EXPECT_EQ(rowNames(t.tool), (std::vector<juce::String> { "bulbStyleSegment", "foldDirection", "depthSlider",
                                                                 "crinkleSlider", "widthSlider" }));
        // Opening the settings does not count as a change.
        EXPECT_TRUE(t.owner.reports.empty());

        // The rows write line 0's record and tell the owner.
        auto& controls = t.tool.getControls();
        // The casts fail with a null pointer if the rows change their type or order, and the
        // assertion stops the test before they are used.
        auto* style = dynamic_cast<SxLabelSegmentController*>(controls[0]);
        auto* direction = dynamic_cast<SxLabelSegmentController*>(controls[1]);
        ASSERT_TRUE(style != nullptr && direction != nullptr);
        EXPECT_EQ(style->getSegmentNames(), "Crease,Fold");
        EXPECT_EQ(direction->getSegmentNames(), "Down,Up");
        EXPECT_EQ(style->getSelectedIndex(), 1) << "shows the record's fold";
        // Calls the row's handler directly in place of a tap on its first segment.
        style->segmentSelected(0, nullptr);
        direction->segmentSelected(1, nullptr);
        // Rows 2, 3 and 4 get 0.2, 0.3 and 0.4, so a slider bound to the wrong field would be
        // noticed. The synchronous notification runs the handlers before setValue returns, so the
        // record can be read straight away.
        for (int i = 2; i < 5; ++i)
            dynamic_cast<SxSlider*>(controls[i])->getSlider().setValue(0.1 * i, juce::sendNotificationSync);
        const SxCreaseData& record = t.owner.records[0];
        EXPECT_EQ(record.mCreaseType, 0);
        EXPECT_EQ(record.mWayup, 1);
        EXPECT_NEAR(record.mDepth, 0.2f, 1e-6f);
        EXPECT_NEAR(record.mUneven, 0.3f, 1e-6f);
        EXPECT_NEAR(record.mWidth, 0.4f, 1e-6f);
        EXPECT_EQ(t.owner.records[1].mDepth, 0.5f) << "the other line's record is untouched";
        // Two segment rows and three sliders, with one report from each.
        EXPECT_EQ(t.owner.reports.size(), 5u);
        EXPECT_EQ(t.owner.reports.back(), (Report { "changed", 0 }));

        // An outside click closes it: box, panel and rows go, the owner hears nothing.
        t.owner.reports.clear();
        // Closing tears down the panel and its rows, so the row pointers taken above must not be
        // used after this.
        box->dismiss();
        EXPECT_EQ(t.tool.getEditBox(), nullptr);
        EXPECT_EQ(t.tool.getControlPanel(), nullptr);
        EXPECT_TRUE(t.tool.getControls().isEmpty());
        EXPECT_TRUE(t.owner.reports.empty());
        placementtest::pump(20);
    }
}

TEST(CreaseTool, TheCompactPanelFollowsTheCurrentLineThroughNewAndDuplicatedLines)
{
    CreasesOnCanvas t;
    SxLayoutComponent panel(true, false);
    panel.setSize(300, 80);
    t.tool.setControlPanel(&panel);
    t.drag({ 100, 100 }, { 300, 120 });
    // The rows are asked for once here. From then on the test expects the tool to rebuild or
    // rebind them by itself as the current line changes.
    t.tool.buildSegmentPanel(t.tool.getCurrentSegment());
    const auto& controls = t.tool.getControls();
    ASSERT_EQ(rowNames(t.tool), (std::vector<juce::String> { "bulbStyleSegment", "foldDirection",
                                                             "outlineSmoothingStrengthAndWidthSlider" }));
    EXPECT_EQ(controls[0]->getY(), controls[1]->getY()) << "the two segment rows side by side";
    EXPECT_EQ(controls[0]->getHeight(), 33);
    // The scroller leaves 10 px free on either side: 300 less 20 is 280.
    EXPECT_EQ(panel.getScroller()->getBounds(), juce::Rectangle<int>(10, 4, 280, 80));

    // A second line and its duplicate grow the record list under the rows.
    t.drag({ 100, 250 }, { 300, 270 });
    t.clickIcon(SxCreaseTool::duplicateIconRect);
    ASSERT_EQ(t.owner.records.size(), 3u);
    ASSERT_EQ(t.tool.getCurrentSegment(), 2);
    t.owner.reports.clear();

    // Fetched after the duplication, because a row taken earlier may no longer be the one in the
    // list.
    auto* sliders = dynamic_cast<SxLabelThreeSliders*>(t.tool.getControls()[2]);
    ASSERT_NE(sliders, nullptr);
    sliders->getSlider().setValue(0.9, juce::sendNotificationSync);
    sliders->getThirdSlider().setValue(0.05, juce::sendNotificationSync);
    // The first slider writes the depth and the third the width; the second, used further down,
    // writes the unevenness.
    EXPECT_NEAR(t.owner.records[2].mDepth, 0.9f, 1e-6f);
    EXPECT_NEAR(t.owner.records[2].mWidth, 0.05f, 1e-6f);
    // The other two records must still hold the default values.
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(t.owner.records[(size_t) i].mDepth, 0.5f) << i;
        EXPECT_EQ(t.owner.records[(size_t) i].mWidth, 0.25f) << i;
    }
    EXPECT_EQ(t.owner.reports, (std::vector<Report> { { "changed", 2 }, { "changed", 2 } }));

    // Deleting the current line binds the rows to the new current one.
    t.clickIcon(SxCreaseTool::deleteIconRect);
    ASSERT_EQ(t.tool.getCurrentSegment(), 1);
    // The rows have changed hands again, so the pointer from before the deletion is not reused.
    sliders = dynamic_cast<SxLabelThreeSliders*>(t.tool.getControls()[2]);
    ASSERT_NE(sliders, nullptr);
    sliders->getSecondSlider().setValue(0.6, juce::sendNotificationSync);
    EXPECT_NEAR(t.owner.records[1].mUneven, 0.6f, 1e-6f);

    // The call-out takes the rows over while it is open and gives them back when it closes.
    t.clickIcon(SxCreaseTool::editIconRect);
    ASSERT_NE(t.tool.getEditBox(), nullptr);
    EXPECT_NE(t.tool.getControlPanel(), &panel);
    // While the call-out is open the list holds its five rows in place of the three compact ones.
    EXPECT_EQ(t.tool.getControls().size(), 5);
    t.tool.getEditBox()->dismiss();
    EXPECT_EQ(t.tool.getControlPanel(), &panel);
    EXPECT_EQ(rowNames(t.tool).back(), "outlineSmoothingStrengthAndWidthSlider");
    placementtest::pump(20);

    // Deleting every line leaves the panel empty.
    t.clickIcon(SxCreaseTool::deleteIconRect);
    // Two lines are left, so the icon is clicked twice. The second click finds its icon on the
    // line that became current after the first.
    t.clickIcon(SxCreaseTool::deleteIconRect);
    EXPECT_EQ(t.tool.getCurrentSegment(), -1);
    EXPECT_TRUE(t.tool.getControls().isEmpty());
    // The panel is a local declared after the fixture and is destroyed before it, so the tool has
    // to let go of it here.
    t.tool.setControlPanel(nullptr);
}

TEST(CreaseTool, TwoCreasesAreDrawnAndTheSettingsOpenedOverAPhotograph)
{
    if (! tooltest::photograph().existsAsFile())
        GTEST_SKIP() << tooltest::noPhotograph;
    // The window is declared before the tool and outlives it.
    tooltest::PhotoInMainWindow window;
    auto& [main, photo] = window;

    Owner owner;
    SxCreaseTool tool("creaseTool", {}, {}, {}, &owner);
    window.select(tool);

    const SxRectF shown = photo.canvas.getDisplayedImageRect();
    // Turns fractions of the picture as shown into image pixels by way of the view, so the strokes
    // keep their place whatever the size of the photograph. For example, 0.1 and 0.2 mean a tenth
    // across and a fifth down.
    const auto image = [&](float fx, float fy) {
        return photo.canvas.componentToImage(
            { shown.left + (shown.right - shown.left) * fx, shown.top + (shown.bottom - shown.top) * fy, 1.0f });
    };
    tooltest::dragAcross(photo.canvas, image(0.1f, 0.2f), image(0.9f, 0.35f));
    // The second stroke crosses the first but begins well below it, so its press does not pick the
    // first line.
    tooltest::dragAcross(photo.canvas, image(0.3f, 0.9f), image(0.6f, 0.1f));
    ASSERT_EQ(owner.segments.size(), 2u);
    EXPECT_EQ(tool.getCurrentSegment(), 1);
    tooltest::keepArtefact(tooltest::paintCanvas(main), "crease_tool_two_creases.png");

    const SxSegment& line = owner.segments[1];
    // The icon rectangle is worked out from the middle of the line in view pixels, as the
    // fixture's clickIcon does.
    const PathPoint m = photo.canvas.imageToComponent(
        { (line.mPt1.x + line.mPt2.x) / 2, (line.mPt1.y + line.mPt2.y) / 2 });
    const SxRectF edit = tool.getIconRect(m, SxCreaseTool::editIconRect);
    placementtest::Pointer mouse(photo.canvas);
    mouse.click(edit.left + 10.0f, edit.top + 10.0f);
    ASSERT_NE(tool.getEditBox(), nullptr);
    main.repaint();
    // Gives the message loop time to lay out and show the call-out before the picture is kept.
    placementtest::pump(50);
    tooltest::keepArtefact(tooltest::paintCanvas(main), "crease_tool_settings.png");
    // The call-out is closed and the loop run before the tool is taken off the canvas, while the
    // tool, its owner and the window all still exist.
    tool.getEditBox()->dismiss();
    placementtest::pump(20);
    tool.setView(nullptr);
}
