// The placement tool on a canvas showing image pixels one to one (or zoomed): what a press
// grabs, what single and group drags do, the shrinking floor, empty clicks, the arrow-key
// nudge and its finishing report, select-all, the rubber band, and placements the owner
// deletes in the middle of a nudge or a hover.
#include "SxPlacementTool.h"
#include "PlacementTestSupport.h"
#include "ToolOnCanvasSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using placementtest::angleDifference;
using placementtest::place;

namespace
{
    const double pi = juce::MathConstants<double>::pi;

    // Stands in for the layer that owns the placements. It keeps each report so a test can count
    // and order them, and it leaves the tool with raw pointers only, so a deletion here shows
    // whether the tool still follows one.
    struct PlacementOwner final : SxPlacementToolCallback
    {
        struct Change
        {
            // Compared by address only, since the placement may have been deleted after the
            // report; for a group it is the tool's own frame.
            SxPlacement* changed;
            // A copy, so it keeps the reported state however the live placement changes later.
            SxPlacement previous;
            bool finished;
        };

        // Built anew on each call in the order of adding. The pointers hold until deleteSelected
        // erases their placements.
        std::vector<SxPlacement*> getPlacements(SxPlacementTool*) override
        {
            std::vector<SxPlacement*> out;
            for (auto& p : placements)
                out.push_back(p.get());
            return out;
        }
        void placementChanged(SxPlacementTool*, SxPlacement* changed, SxPlacement previous, bool finished) override
        {
            changes.push_back({ changed, previous, finished });
        }
        void placementSelected(SxPlacementTool*, SxPlacement* placement) override { selections.push_back(placement); }
        void deleteSelected(SxPlacementTool*) override
        {
            // Erasing the unique_ptrs destroys the placements at once, so a pointer the tool has
            // kept dangles from here on.
            placements.erase(std::remove_if(placements.begin(), placements.end(), [](const auto& p) { return p->isSelected; }),
                             placements.end());
        }

        // The reference points at the heap object, not into the vector, so it stays valid while
        // further placements are added and ends only with deleteSelected.
        SxPlacement& add(float cx, float cy, float w, float h, bool selected = false)
        {
            placements.push_back(std::make_unique<SxPlacement>());
            place(*placements.back(), cx, cy, w, h, 0.0, selected);
            return *placements.back();
        }
        // With true it counts the closing reports, with false the reports of single steps.
        int count(bool finished) const
        {
            return (int) std::count_if(changes.begin(), changes.end(), [finished](const Change& c) { return c.finished == finished; });
        }

        std::vector<std::unique_ptr<SxPlacement>> placements;
        std::vector<Change> changes;
        std::vector<SxPlacement*> selections;
    };

    // Members are destroyed in reverse order, so the pointer and the tool go before the owner and
    // the canvas they refer to. Keep owner and canvas declared above them.
    struct PlacementOnCanvas
    {
        explicit PlacementOnCanvas(float zoom = 1.0f) : tool("placementTool", {}, {}, {})
        {
            tool.placementCallback = &owner;
            tooltest::selectOnOneToOneCanvas(tool, canvas);
            // Assigned after the tool is selected, so this value holds whatever the selecting call
            // does with the zoom.
            canvas.zoom = zoom;
        }
        // View pixels of an image point.
        float vx(float x) const { return x * canvas.zoom; }
        // Image and view share their origin here, so the zoom factor alone converts: y 180 at zoom
        // 2 is view y 360.
        float vy(float y) const { return y * canvas.zoom; }

        tooltest::RegionRecorder main;
        tooltest::RecordingCanvas canvas { 400, 300, 400, 300 };
        PlacementOwner owner;
        SxPlacementTool tool;
        placementtest::Pointer mouse { canvas };
    };

    juce::KeyPress arrow(int code) { return juce::KeyPress(code); }
}

// Corners are numbered 0 top left, 2 top right and 3 bottom right on an unturned placement, as the
// presses near (150, 120), (250, 120) and (250, 180) show.
TEST(PlacementTool, APressGrabsWhatLiesUnderItOnTheSelectedPlacement)
{
    // A 100 × 60 placement centred on (200, 150): corners at x 150 / 250, y 120 / 180; a
    // 20 × 20 one has every corner within 15 px of a point 5 px from its centre.
    struct Case
    {
        const char* what;
        float w, h;
        bool selected, edgeHandles;
        float x, y;
        // An int because a grabbed corner is reported as its bare index, while the other modes are
        // named values of the tool.
        int mode;
    };
    for (const auto& c : {
             Case { "5 px from a small one's centre, a corner 11 px away: moves", 20.0f, 20.0f, true, true, 205.0f, 150.0f, SxPlacementTool::moving },
             Case { "near corner 3", 100.0f, 60.0f, true, true, 245.0f, 176.0f, 3 },
             Case { "near corner 0, outside", 100.0f, 60.0f, true, true, 140.0f, 115.0f, 0 },
             Case { "near corner 2", 100.0f, 60.0f, true, true, 258.0f, 115.0f, 2 },
             Case { "on the top edge's middle", 100.0f, 60.0f, true, true, 200.0f, 125.0f, SxPlacementTool::edgeTop },
             Case { "beside the right edge's middle", 100.0f, 60.0f, true, true, 256.0f, 150.0f, SxPlacementTool::edgeRight },
             Case { "the top edge without edge handles: the body", 100.0f, 60.0f, true, false, 200.0f, 125.0f, SxPlacementTool::moving },
             Case { "inside, away from the handles", 100.0f, 60.0f, true, true, 180.0f, 160.0f, SxPlacementTool::moving },
             Case { "far outside", 100.0f, 60.0f, true, true, 330.0f, 250.0f, SxPlacementTool::idle },
             Case { "inside an unselected one: only selects", 100.0f, 60.0f, false, true, 180.0f, 160.0f, SxPlacementTool::idle } })
    {
        SCOPED_TRACE(c.what);
        // A new canvas and tool for each case, so no selection or drag mode carries over.
        PlacementOnCanvas t;
        auto& p = t.owner.add(200.0f, 150.0f, c.w, c.h, c.selected);
        t.tool.showEdgeHandles = c.edgeHandles;
        t.mouse.down(c.x, c.y);
        // Read while the button is still down, because the release ends the drag.
        EXPECT_EQ(t.tool.getDragMode(), c.mode);
        t.mouse.up();
        // A selected placement stays selected even after the press far outside, since deselecting
        // on empty clicks is not switched on here.
        EXPECT_EQ(p.isSelected, c.selected || p.containsPoint(PathPoint(c.x, c.y))) << "a press inside selects";
    }
}

TEST(PlacementTool, APressOnAnUnselectedPlacementOnlySelectsItTheNextDrags)
{
    PlacementOnCanvas t;
    auto& p = t.owner.add(200.0f, 150.0f, 100.0f, 60.0f);
    // This press selects but leaves the drag mode idle, so the following move of (50, 40) has
    // nothing to act on.
    t.mouse.down(180.0f, 160.0f);
    t.mouse.drag(230.0f, 200.0f);
    t.mouse.up();
    EXPECT_TRUE(p.isSelected);
    tooltest::expectAt(p.center, 200.0f, 150.0f, "the selecting press does not move it");
    EXPECT_TRUE(t.owner.changes.empty());
    ASSERT_EQ(t.owner.selections.size(), 1u);
    EXPECT_EQ(t.owner.selections[0], &p);

    // The same gesture again: now the placement is selected, and the offset (50, 40) takes its
    // centre from (200, 150) to (250, 190).
    t.mouse.down(180.0f, 160.0f);
    t.mouse.drag(230.0f, 200.0f);
    t.mouse.up();
    tooltest::expectAt(p.center, 250.0f, 190.0f, "the second press drags");
    ASSERT_EQ(t.owner.count(true), 1);
    // The finished report comes after the step reports, so it is the last one. It must hold the
    // state at the press, not that of the last step, or the whole drag could not be told from it.
    tooltest::expectAt(t.owner.changes.back().previous.center, 200.0f, 150.0f, "reported with its state at the press");
}

// Corner 3 lies (50, 30) from the centre, about 58.3 px. Pulled to (100, 60) it is twice as far,
// which gives 200 × 120. Angles here are atan2(x, y), so going from (50, 30), about 59°, to (-30,
// 50), about -31°, is a turn of -90°.
TEST(PlacementTool, ADragEditsTheGrabbedPartOfTheSelectedPlacement)
{
    // 100 × 60 on (200, 150); corner 3 starts at (250, 180), 30 right and 50 down is a
    // quarter turn back, and (-60, 100) from the centre is that turn at twice the distance.
    struct Case
    {
        const char* what;
        float pressX, pressY, toX, toY;
        bool shift;
        float cx, cy, w, h;
        double angle;
        // False where the corner need not end under the pointer: with Shift it stays 58.3 px from
        // the centre while the pointer is 116.6 px away, and the body and edge drags do not hold a
        // corner.
        bool cornerFollows;
    };
    for (const auto& c : {
             // In the last case the bottom edge stays at y 180. A height of 50 then spans y 130 to
             // 180, which puts the centre at 155.
             Case { "corner 3 out along its ray", 250.0f, 180.0f, 300.0f, 210.0f, false, 200.0f, 150.0f, 200.0f, 120.0f, 0.0, true },
             Case { "corner 3 a quarter turn back", 250.0f, 180.0f, 170.0f, 200.0f, false, 200.0f, 150.0f, 100.0f, 60.0f, -pi / 2.0, true },
             Case { "turned and twice as far", 250.0f, 180.0f, 140.0f, 250.0f, false, 200.0f, 150.0f, 200.0f, 120.0f, -pi / 2.0, true },
             Case { "the same with Shift: turns, keeps its size", 250.0f, 180.0f, 140.0f, 250.0f, true, 200.0f, 150.0f, 100.0f, 60.0f, -pi / 2.0, false },
             Case { "the body moves with the pointer", 180.0f, 160.0f, 230.0f, 100.0f, false, 250.0f, 90.0f, 100.0f, 60.0f, 0.0, false },
             Case { "the top edge past the bottom stops at the owner's minimum", 200.0f, 120.0f, 200.0f, 290.0f, false, 200.0f, 155.0f, 100.0f, 50.0f, 0.0, false } })
    {
        SCOPED_TRACE(c.what);
        PlacementOnCanvas t;
        auto& p = t.owner.add(200.0f, 150.0f, 100.0f, 60.0f, true);
        t.mouse.down(c.pressX, c.pressY, c.shift ? placementtest::shift : juce::ModifierKeys());
        t.mouse.dragInSteps(c.toX, c.toY, 8);
        // Checked before the release, so the eight reports come from the eight steps alone; the
        // release adds one finished report.
        EXPECT_EQ(t.owner.count(false), 8) << "every step is reported";
        t.mouse.up();
        EXPECT_NEAR(p.center.x, c.cx, 1e-3f);
        EXPECT_NEAR(p.center.y, c.cy, 1e-3f);
        // The tolerance is wider than for the centre, because the size is built up over eight
        // steps in float.
        EXPECT_NEAR(p.scale.x, c.w, 1e-2f);
        EXPECT_NEAR(p.scale.y, c.h, 1e-2f);
        EXPECT_NEAR(angleDifference(p.orientation, c.angle), 0.0, 1e-5);
        if (c.cornerFollows)
        {
            EXPECT_NEAR(p.corners[3].x, c.toX, 1e-2f) << "the grabbed corner stays under the pointer";
            EXPECT_NEAR(p.corners[3].y, c.toY, 1e-2f);
        }
        ASSERT_EQ(t.owner.count(true), 1);
        tooltest::expectAt(t.owner.changes.back().previous.center, 200.0f, 150.0f, "the finished report carries the press state");
        EXPECT_EQ(t.owner.changes.back().previous.scale.x, 100.0f);
        EXPECT_FALSE(t.main.regions.empty()) << "the steps re-render their regions";
    }
}

// The floor is measured on screen, so in image pixels it grows as the zoom falls: 3 × 15 = 45 at
// zoom 1 and 3 × 30 = 90 at zoom 0.5. At zoom 2 the 21 is 3 × 7, which fits a reach of 7.5 cut to
// a whole number.
TEST(PlacementTool, ShrinkingByACornerStopsAtThreeHandleReachesOnScreenGrowingDoesNot)
{
    struct Case
    {
        float zoom, floor;
    };
    for (const auto& c : { Case { 1.0f, 45.0f }, Case { 0.5f, 90.0f }, Case { 2.0f, 21.0f } })
    {
        SCOPED_TRACE(c.zoom);
        PlacementOnCanvas t(c.zoom);
        auto& p = t.owner.add(200.0f, 150.0f, 100.0f, 60.0f, true);
        t.mouse.down(t.vx(250.0f), t.vy(180.0f));
        // From (50, 30) to (1, 1) off the centre is about 57 px, so each of the 80 steps covers
        // some 0.7 px. That is under 6 % of the 12 px left at the lowest floor, so stopping up to
        // one step early still fits the 10 % band below. Larger steps could miss it.
        t.mouse.dragInSteps(t.vx(201.0f), t.vy(151.0f), 80);
        const float larger = std::max(p.scale.x, p.scale.y);
        EXPECT_GE(larger, c.floor - 1e-3f);
        EXPECT_LT(larger, c.floor * 1.1f);
        EXPECT_GT(std::min(p.scale.x, p.scale.y), 0.0f) << "never collapses";

        // The button is still held: the same drag must be able to grow again after it has stopped
        // at the floor.
        t.mouse.dragInSteps(t.vx(380.0f), t.vy(290.0f), 20);
        EXPECT_GT(std::max(p.scale.x, p.scale.y), 100.0f) << "growing has no floor";
        t.mouse.up();
    }
}

// Each step scales by its distance over the previous one, so a step that starts at distance 0 has
// no usable ratio. It must leave the size alone; the last step, from 58.3 to 116.6 px, then
// doubles 100 × 60 to 200 × 120.
TEST(PlacementTool, ACornerDraggedThroughTheCentreDoesNotScaleTheNextStepEndlessly)
{
    PlacementOnCanvas t;
    auto& p = t.owner.add(200.0f, 150.0f, 100.0f, 60.0f, true);
    t.mouse.down(250.0f, 180.0f);
    t.mouse.drag(200.0f, 150.0f);   // exactly onto the centre: the last distance becomes 0
    t.mouse.drag(250.0f, 180.0f);
    t.mouse.drag(300.0f, 210.0f);
    t.mouse.up();
    // Ends the test on an infinite or undefined size before the comparisons below.
    ASSERT_TRUE(std::isfinite(p.scale.x) && std::isfinite(p.scale.y));
    EXPECT_NEAR(p.scale.x, 200.0f, 1e-2f) << "the steps after it scale by their own distances";
    EXPECT_NEAR(p.scale.y, 120.0f, 1e-2f);
}

TEST(PlacementTool, WithDeselectOnEmptyClickEmptyClicksAlternateBetweenNoneAndTheSamePlacement)
{
    PlacementOnCanvas t;
    t.tool.deselectOnEmptyClick = true;
    auto& a = t.owner.add(100.0f, 100.0f, 60.0f, 60.0f);
    // The placement to be edited is the second in the list, so bringing back merely the first one
    // would be noticed.
    auto& b = t.owner.add(300.0f, 200.0f, 60.0f, 60.0f);
    t.mouse.click(300.0f, 200.0f);
    ASSERT_TRUE(b.isSelected);
    // The second round shows that the remembered placement survives being brought back and dropped
    // again.
    for (int round = 0; round < 2; ++round)
    {
        t.mouse.click(200.0f, 280.0f);
        EXPECT_FALSE(a.isSelected || b.isSelected) << round;
        EXPECT_EQ(t.tool.getActiveIndex(), -1);
        t.mouse.click(200.0f, 280.0f);
        EXPECT_TRUE(b.isSelected) << round << ": the one edited before, not the first";
        EXPECT_FALSE(a.isSelected);
    }

    // The same two empty clicks with the option left at its default.
    PlacementOnCanvas plain;
    auto& c = plain.owner.add(100.0f, 100.0f, 60.0f, 60.0f, true);
    plain.mouse.click(200.0f, 280.0f);
    plain.mouse.click(200.0f, 280.0f);
    EXPECT_TRUE(c.isSelected) << "without it an empty click keeps the selection";
}

TEST(PlacementTool, AHeldArrowMovesOnePixelForTwentyRepeatsThenFiveAndFinishesASecondAfterRelease)
{
    PlacementOnCanvas t;
    auto& p = t.owner.add(200.0f, 150.0f, 60.0f, 40.0f, true);
    for (int repeat = 0; repeat < 25; ++repeat)
        ASSERT_TRUE(t.tool.viewKeyPressed(arrow(juce::KeyPress::rightKey)));
    // Twenty presses of 1 px and five of 5 px: 200 + 20 + 25 = 245.
    EXPECT_FLOAT_EQ(p.center.x, 200.0f + 20.0f + 5.0f * 5.0f);
    ASSERT_EQ(t.owner.count(false), 25);
    for (const auto& change : t.owner.changes)
        EXPECT_FLOAT_EQ(change.previous.center.x, 200.0f) << "each step carries the state before the first nudge";

    // False tells the tool that no key is held any more; the wait for the finishing report counts
    // from here.
    EXPECT_TRUE(t.tool.viewKeyStateChanged(false));
    placementtest::pump(700);
    EXPECT_EQ(t.owner.count(true), 0) << "not before a second has passed";
    // Polls for up to about four seconds instead of sleeping a fixed time, so a slow machine does
    // not fail the test.
    for (int waited = 0; waited < 40 && t.owner.count(true) == 0; ++waited)
        placementtest::pump(100);
    ASSERT_EQ(t.owner.count(true), 1);
    EXPECT_EQ(t.owner.changes.back().changed, &p);
    EXPECT_FLOAT_EQ(t.owner.changes.back().previous.center.x, 200.0f);
    EXPECT_FALSE(t.tool.isNudging());

    // A fresh nudge counts from 1 again and moves up.
    ASSERT_TRUE(t.tool.viewKeyPressed(arrow(juce::KeyPress::upKey)));
    // One pixel, not five: the repeat count started over when the last nudge finished.
    EXPECT_FLOAT_EQ(p.center.y, 149.0f);
    // The new nudge has taken a new starting state, the 245 where the first one ended.
    EXPECT_FLOAT_EQ(t.owner.changes.back().previous.center.x, 245.0f);
}

// Each refusal has one cause: first an owner without a selection, then a selected placement
// without an owner.
TEST(PlacementTool, KeysWithoutSelectionOrOwnerAreNotUsed)
{
    PlacementOnCanvas t;
    t.owner.add(200.0f, 150.0f, 60.0f, 40.0f);
    EXPECT_FALSE(t.tool.viewKeyPressed(arrow(juce::KeyPress::leftKey))) << "nothing selected";
    EXPECT_FALSE(t.tool.viewKeyStateChanged(false));
    t.tool.placementCallback = nullptr;
    t.owner.placements.back()->isSelected = true;
    EXPECT_FALSE(t.tool.viewKeyPressed(arrow(juce::KeyPress::leftKey))) << "no owner";
    // Ctrl+A returns false with an owner as well; here it also has to get by with a null callback.
    EXPECT_FALSE(t.tool.viewKeyPressed(juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_TRUE(t.owner.changes.empty());
}

TEST(PlacementTool, SelectAllCentresTheFrameHalfAPixelUpAndLeftOfAPressBuiltOne)
{
    PlacementOnCanvas t;
    t.owner.add(100.0f, 100.0f, 40.0f, 40.0f);
    t.owner.add(300.0f, 200.0f, 60.0f, 30.0f);
    t.mouse.click(100.0f, 100.0f);
    t.mouse.click(300.0f, 200.0f, placementtest::ctrl);
    // A copy, because select-all rebuilds the tool's frame.
    const SxPlacement pressBuilt = t.tool.getSelectionFrame();
    // The boxes (80, 80, 119, 119) and (270, 185, 329, 214).
    tooltest::expectAt(pressBuilt.center, 204.5f, 147.0f, "the union's middle");
    EXPECT_EQ(pressBuilt.scale.x, 250.0f);
    EXPECT_EQ(pressBuilt.scale.y, 135.0f);

    // Drops the reports of the two clicks, so the one counted below comes from select-all.
    t.owner.selections.clear();
    // The key returns false although it selects, so the result does not tell whether it had an
    // effect.
    EXPECT_FALSE(t.tool.viewKeyPressed(juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0)));
    tooltest::expectAt(t.tool.getSelectionFrame().center, 204.0f, 146.5f, "half a pixel up and left");
    EXPECT_EQ(t.tool.getSelectionFrame().scale.x, 250.0f);
    ASSERT_EQ(t.owner.selections.size(), 1u);
    // Null stands for a selection of several placements, which no single pointer can name.
    EXPECT_EQ(t.owner.selections[0], nullptr);
    // Select-all makes the first placement the hovered one, although the last click was on the
    // second.
    EXPECT_EQ(t.tool.getHoveredPlacement(), t.owner.placements.front().get());

    // With nothing to select, and with the capital letter, the answer is the same.
    PlacementOnCanvas empty;
    EXPECT_FALSE(empty.tool.viewKeyPressed(juce::KeyPress('A', juce::ModifierKeys::commandModifier, 0)));
}

TEST(PlacementTool, ARubberBandSelectsWhatItMeetsAndAddsWithCtrl)
{
    struct Case
    {
        const char* what;
        juce::ModifierKeys mods;
        bool first, second;
    };
    for (const auto& c : { Case { "without Ctrl it replaces", {}, false, true }, Case { "with Ctrl it adds", placementtest::ctrl, true, true } })
    {
        SCOPED_TRACE(c.what);
        PlacementOnCanvas t;
        t.tool.allowRubberBand = true;
        auto& a = t.owner.add(80.0f, 80.0f, 40.0f, 40.0f, true);
        auto& b = t.owner.add(200.0f, 150.0f, 40.0f, 40.0f);
        auto& far = t.owner.add(340.0f, 250.0f, 40.0f, 40.0f);
        // The band will span (160, 110) to (240, 190). It meets only the second placement, whose
        // box starts at (180, 130); the press itself lies clear of all three and their handles.
        t.mouse.down(160.0f, 110.0f, c.mods);
        EXPECT_EQ(t.tool.getDragMode(), SxPlacementTool::rubberBand);
        t.mouse.dragInSteps(240.0f, 190.0f, 4);
        // Painted before the release, while the band is still being drawn.
        tooltest::keepArtefact(tooltest::paintCanvas(t.canvas), "placement_rubber_band.png");
        t.mouse.up();
        EXPECT_EQ(a.isSelected, c.first);
        EXPECT_EQ(b.isSelected, c.second);
        EXPECT_FALSE(far.isSelected);
        ASSERT_FALSE(t.owner.selections.empty());
        EXPECT_EQ(t.owner.selections.back(), c.first ? nullptr : &b) << "one selected is named, several are not";
        EXPECT_EQ(t.tool.getDragMode(), SxPlacementTool::idle);
    }
}

// Unlike a single drag, a group drag reports only once, at the release, and passes the tool's
// frame in place of a member.
TEST(PlacementTool, AGroupMovesAndTurnsInsideItsFrameAndAReleaseWithoutChangeSendsNothing)
{
    PlacementOnCanvas t;
    auto& a = t.owner.add(100.0f, 100.0f, 40.0f, 40.0f);
    auto& b = t.owner.add(300.0f, 200.0f, 60.0f, 30.0f);
    // Selected by key and not by clicks, so the frame's centre is (204, 146.5), the value expected
    // as the state at the press further down.
    t.tool.viewKeyPressed(juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0));

    // Inside the frame, between the two: a press and release that change nothing.
    t.mouse.click(200.0f, 150.0f);
    EXPECT_TRUE(t.owner.changes.empty());
    ASSERT_TRUE(a.isSelected && b.isSelected) << "a press inside the frame keeps the group";

    t.mouse.down(200.0f, 150.0f);
    EXPECT_EQ(t.tool.getDragMode(), SxPlacementTool::moving);
    t.mouse.dragInSteps(210.0f, 155.0f, 5);
    EXPECT_TRUE(t.owner.changes.empty()) << "group steps are not reported";
    t.mouse.up();
    tooltest::expectAt(a.center, 110.0f, 105.0f, "a moved");
    tooltest::expectAt(b.center, 310.0f, 205.0f, "b moved");
    ASSERT_EQ(t.owner.changes.size(), 1u);
    EXPECT_TRUE(t.owner.changes[0].finished);
    // The frame lives inside the tool, so this address stays the same whichever placements are
    // selected.
    EXPECT_EQ(t.owner.changes[0].changed, &t.tool.getSelectionFrame()) << "the frame stands for the group";
    tooltest::expectAt(t.owner.changes[0].previous.center, 204.0f, 146.5f, "the frame at the press");

    // Corner 3 of the frame carried half way round its centre: the members swap sides.
    const SxPlacement frame = t.tool.getSelectionFrame();
    const PathPoint c = frame.center, corner = frame.corners[3];
    const float radius = std::hypot(corner.x - c.x, corner.y - c.y);
    // Measured from the y axis with x first, so the loop gets x from the sine and y from the
    // cosine.
    const double start = std::atan2(corner.x - c.x, corner.y - c.y);
    t.mouse.down(corner.x, corner.y);
    ASSERT_EQ(t.tool.getDragMode(), 3);
    // Steps of 5° lead the corner round one side; a single jump of half a turn would leave the
    // direction open.
    for (int step = 1; step <= 36; ++step)
    {
        const double angle = start + pi * step / 36.0;
        t.mouse.drag(c.x + radius * (float) std::sin(angle), c.y + radius * (float) std::cos(angle));
    }
    t.mouse.up();
    // Half a turn mirrors each member through the frame's centre (214, 151.5): a goes from (110,
    // 105) to (318, 198), and b from x 310 to 118.
    EXPECT_NEAR(a.center.x, 2.0f * c.x - 110.0f, 0.5f);
    EXPECT_NEAR(a.center.y, 2.0f * c.y - 105.0f, 0.5f);
    EXPECT_NEAR(b.center.x, 2.0f * c.x - 310.0f, 0.5f);
    // Half a turn may come out as plus or minus pi, so only its size is compared.
    EXPECT_NEAR(std::abs(angleDifference(a.orientation, 0.0)), pi, 1e-3);
    EXPECT_NEAR(b.scale.x, 60.0f, 0.1f) << "the same distance keeps the size";
    tooltest::keepArtefact(tooltest::paintCanvas(t.canvas), "placement_group_frame.png");
}

TEST(PlacementTool, PlacementsDeletedDuringANudgeOrAHoverAreDroppedAndTheNudgeEndsSilently)
{
    PlacementOnCanvas t;
    t.tool.highlightHovered = true;
    t.owner.add(100.0f, 100.0f, 60.0f, 60.0f, true);
    t.owner.add(300.0f, 200.0f, 60.0f, 60.0f, true);
    t.owner.add(200.0f, 250.0f, 40.0f, 40.0f);
    t.mouse.move(200.0f, 250.0f);
    ASSERT_EQ(t.tool.getHoveredPlacement(), t.owner.placements[2].get());

    // Starts a nudge of the selected pair and leaves it pending, so the tool still has state for
    // both when they are deleted.
    for (int repeat = 0; repeat < 3; ++repeat)
        t.tool.viewKeyPressed(arrow(juce::KeyPress::downKey));
    // The key is reported as not used although the owner has deleted the pair.
    EXPECT_FALSE(t.tool.viewKeyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    ASSERT_EQ(t.owner.placements.size(), 1u) << "the owner deleted the nudged pair";
    t.tool.viewKeyStateChanged(false);
    const size_t reportsBefore = t.owner.changes.size();
    // Longer than the second a nudge waits before finishing, so a late report would have arrived
    // by now.
    placementtest::pump(1400);
    EXPECT_EQ(t.owner.changes.size(), reportsBefore) << "nothing is reported for placements that are gone";
    EXPECT_FALSE(t.tool.isNudging());

    // The hovered one goes too; painting and moving over the canvas follow no stale pointer.
    t.owner.placements.back()->isSelected = true;
    // Backspace deletes the selection just as the delete key does, this time the placement the
    // tool last saw under the pointer.
    t.tool.viewKeyPressed(juce::KeyPress(juce::KeyPress::backspaceKey));
    ASSERT_TRUE(t.owner.placements.empty());
    // Painted once with an empty list and once with a new placement before the pointer moves,
    // since painting must not rely on a mouse move to drop the old hover.
    tooltest::paintCanvas(t.canvas);
    t.owner.add(50.0f, 50.0f, 20.0f, 20.0f);
    tooltest::paintCanvas(t.canvas);
    t.mouse.move(50.0f, 50.0f);
    EXPECT_EQ(t.tool.getHoveredPlacement(), t.owner.placements.back().get());
}
