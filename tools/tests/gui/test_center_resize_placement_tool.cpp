// The centre-resize placement tool on a canvas showing image pixels one to one: every corner
// turns and scales about the centre, every body or corner release is reported, the nudge
// finishes 1.5 s after the last key, a group is the base tool's, and a placement deleted in
// the middle of a nudge ends it silently.
#include "SxCenterResizePlacementTool.h"
#include "PlacementTestSupport.h"
#include "ToolOnCanvasSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using placementtest::angleDifference;
using placementtest::place;

namespace
{
    // Keeps step and finished reports in separate lists so that a test can count either kind. The
    // placements live behind unique_ptr, so the raw pointers handed to the tool stay valid while
    // the vector grows and die when a placement is erased.
    struct Owner final : SxPlacementToolCallback
    {
        std::vector<SxPlacement*> getPlacements(SxPlacementTool*) override
        {
            std::vector<SxPlacement*> out;
            for (auto& p : placements)
                out.push_back(p.get());
            return out;
        }
        // The previous state comes by value, so a stored report still holds it after the placement
        // has moved on, while the pointer beside it leads to the live placement.
        void placementChanged(SxPlacementTool*, SxPlacement* changed, SxPlacement previous, bool finished) override
        {
            (finished ? finishedReports : stepReports).push_back({ changed, previous });
        }
        // Destroys the selected placements on the spot, so a pointer the tool kept to one of them
        // dangles once this returns.
        void deleteSelected(SxPlacementTool*) override
        {
            placements.erase(std::remove_if(placements.begin(), placements.end(), [](const auto& p) { return p->isSelected; }),
                             placements.end());
        }
        // The reference stays good across later calls, because growing the vector moves the owning
        // pointers and not the placements.
        SxPlacement& add(float cx, float cy, float w, float h, bool selected)
        {
            placements.push_back(std::make_unique<SxPlacement>());
            place(*placements.back(), cx, cy, w, h, 0.0, selected);
            return *placements.back();
        }

        std::vector<std::unique_ptr<SxPlacement>> placements;
        std::vector<std::pair<SxPlacement*, SxPlacement>> stepReports, finishedReports;
    };

    // The tool is declared after the canvas and the owner it points to, so it is destroyed before
    // them.
    struct CentreResizeOnCanvas
    {
        // The callback is set before the tool is selected, so the tool has its owner from the
        // start. The owner's list is still empty then, which is why the keyboard tests select the
        // tool again after adding a placement.
        CentreResizeOnCanvas() : tool("centerResizeTool", {}, {}, {})
        {
            tool.placementCallback = &owner;
            tooltest::selectOnOneToOneCanvas(tool, canvas);
        }
        tooltest::RegionRecorder main;
        tooltest::RecordingCanvas canvas { 400, 300, 400, 300 };
        Owner owner;
        SxCenterResizePlacementTool tool;
        placementtest::Pointer mouse { canvas };
    };
}

TEST(CenterResizePlacementTool, EveryCornerTurnsAndScalesAboutTheCentreShiftOnlyScales)
{
    // Each corner of a 100 × 60 placement on (200, 150) carried 30 degrees round and out to
    // 1.5 times its distance: without Shift it stays under the pointer.
    const double turn = juce::MathConstants<double>::pi / 6.0;
    for (int corner = 0; corner < 4; ++corner)
        for (const bool shift : { false, true })
        {
            SCOPED_TRACE(juce::String(corner) + (shift ? " with Shift" : ""));
            CentreResizeOnCanvas t;
            auto& p = t.owner.add(200.0f, 150.0f, 100.0f, 60.0f, true);
            const PathPoint start = p.corners[corner];
            // The arguments are x then y, so the angle is measured from the y axis, and the target
            // below therefore takes the sine for x and the cosine for y. The expected orientation
            // grows in the same sense as this angle.
            const double angle = std::atan2(start.x - 200.0f, start.y - 150.0f) + turn;
            // The corners lie 50 across and 30 up or down from the centre, a distance of about
            // 58.3, so the pointer ends about 87.5 away.
            const float radius = 1.5f * std::hypot(start.x - 200.0f, start.y - 150.0f);
            const float toX = 200.0f + radius * (float) std::sin(angle), toY = 150.0f + radius * (float) std::cos(angle);

            t.mouse.down(start.x, start.y, shift ? placementtest::shift : juce::ModifierKeys());
            ASSERT_EQ(t.tool.getMode(), SxCenterResizePlacementTool::cornerEdit);
            t.mouse.dragInSteps(toX, toY, 6);
            t.mouse.up();
            // The factor of 1.5 applies to both sides, 100 to 150 and 60 to 90, with or without
            // Shift.
            EXPECT_NEAR(p.scale.x, 150.0f, 1e-2f);
            EXPECT_NEAR(p.scale.y, 90.0f, 1e-2f);
            tooltest::expectAt(p.center, 200.0f, 150.0f, "about the centre");
            EXPECT_NEAR(angleDifference(p.orientation, shift ? 0.0 : turn), 0.0, 1e-5);
            // With Shift the corner stays on its old ray, 75 across and 45 up or down from the
            // centre, while the pointer has gone 30 degrees round, so the two no longer meet.
            if (! shift)
            {
                EXPECT_NEAR(p.corners[corner].x, toX, 1e-2f);
                EXPECT_NEAR(p.corners[corner].y, toY, 1e-2f);
            }
            EXPECT_TRUE(t.owner.stepReports.empty()) << "steps are reported only when asked";
            ASSERT_EQ(t.owner.finishedReports.size(), 1u);
            EXPECT_EQ(t.owner.finishedReports[0].second.scale.x, 100.0f) << "with the state at the press";
        }
}

TEST(CenterResizePlacementTool, ABodyOrCornerReleaseReportsEvenWithoutMovementAnEmptyOneDoesNot)
{
    struct Case
    {
        const char* what;
        float x, y;
        size_t reports;
    };
    // The body point is 10 px off the centre both ways, and the corner point is 2 px inside the
    // corner at (150, 180), so neither has to be hit exactly.
    for (const auto& c : { Case { "the body", 190.0f, 160.0f, 1 }, Case { "corner 1", 152.0f, 178.0f, 1 },
                           Case { "empty canvas", 350.0f, 40.0f, 0 } })
    {
        SCOPED_TRACE(c.what);
        CentreResizeOnCanvas t;
        auto& p = t.owner.add(200.0f, 150.0f, 100.0f, 60.0f, true);
        t.mouse.click(c.x, c.y);
        ASSERT_EQ(t.owner.finishedReports.size(), c.reports);
        if (c.reports > 0)
        {
            EXPECT_EQ(t.owner.finishedReports[0].first, &p);
        }
        EXPECT_EQ(t.tool.getMode(), SxCenterResizePlacementTool::noEdit);
    }
}

TEST(CenterResizePlacementTool, MovesKeepTheCentreOnThePictureUnlessAllowedOff)
{
    // The drag would carry the centre from 30 to -20, past the left edge. When that is not allowed
    // the step is refused as a whole: the centre stays at 30 and is not clamped to 0. The step is
    // reported in both cases.
    for (const bool keep : { true, false })
    {
        SCOPED_TRACE(keep);
        CentreResizeOnCanvas t;
        t.tool.keepCentreInImage = keep;
        t.tool.reportSteps = true;
        auto& p = t.owner.add(30.0f, 150.0f, 40.0f, 40.0f, true);
        t.mouse.down(30.0f, 150.0f);
        t.mouse.drag(-20.0f, 150.0f);
        t.mouse.up();
        EXPECT_FLOAT_EQ(p.center.x, keep ? 30.0f : -20.0f);
        EXPECT_EQ(t.owner.stepReports.size(), 1u);
    }
}

TEST(CenterResizePlacementTool, TheNudgeFinishesOneAndAHalfSecondsAfterTheLastKey)
{
    CentreResizeOnCanvas t;
    t.tool.reportSteps = true;
    auto& p = t.owner.add(200.0f, 150.0f, 60.0f, 40.0f, true);
    // Selecting again lets the tool take up the placement added since the fixture selected it.
    t.tool.setSelected(true);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(t.tool.viewKeyPressed(juce::KeyPress(juce::KeyPress::leftKey)));
    EXPECT_FLOAT_EQ(p.center.x, 197.0f);
    EXPECT_EQ(t.owner.stepReports.size(), 3u);
    EXPECT_FLOAT_EQ(t.owner.stepReports.back().second.center.x, 198.0f) << "each step against the one before";
    // Releasing the key is still handled by the tool, because the nudge is waiting to be finished.
    EXPECT_TRUE(t.tool.viewKeyStateChanged(false));
    placementtest::pump(1200);
    EXPECT_TRUE(t.owner.finishedReports.empty()) << "not after one second yet";
    // Polls for up to 4 s and stops at the first report, so a slow machine does not fail the test.
    for (int waited = 0; waited < 40 && t.owner.finishedReports.empty(); ++waited)
        placementtest::pump(100);
    ASSERT_EQ(t.owner.finishedReports.size(), 1u);
    EXPECT_FLOAT_EQ(t.owner.finishedReports[0].second.center.x, 200.0f) << "against the state before the nudge";
}

TEST(CenterResizePlacementTool, TwoSelectedMoveTogetherAsInTheBaseToolUnlessMultipleSelectionIsOff)
{
    for (const bool multiple : { true, false })
    {
        SCOPED_TRACE(multiple);
        CentreResizeOnCanvas t;
        t.tool.allowMultipleSelection = multiple;
        auto& a = t.owner.add(100.0f, 100.0f, 60.0f, 60.0f, true);
        auto& b = t.owner.add(300.0f, 200.0f, 60.0f, 60.0f, true);
        // The selection flags were set directly on the placements, so the tool has to be told to
        // bring its frame up to date.
        t.tool.updateSelectionFrame();   // the owner selected both
        // The press is 10 px below the centre of the first placement. The drag of (20, 20) is
        // added to the centre, giving (120, 120), so the centre does not jump to the pointer at
        // (120, 130).
        t.mouse.down(100.0f, 110.0f);
        t.mouse.dragInSteps(120.0f, 130.0f, 4);
        t.mouse.up();
        tooltest::expectAt(a.center, 120.0f, 120.0f, "the pressed one");
        tooltest::expectAt(b.center, multiple ? 320.0f : 300.0f, multiple ? 220.0f : 200.0f, "the other");
    }
}

TEST(CenterResizePlacementTool, APlacementDeletedDuringANudgeEndsItWithoutAReport)
{
    CentreResizeOnCanvas t;
    t.owner.add(200.0f, 150.0f, 60.0f, 40.0f, false);
    t.tool.setSelected(true);
    // The placement was added unselected. Selecting the tool makes it the edited one, and the
    // delete key below must find it selected, or the owner would keep it.
    ASSERT_NE(t.tool.getEditedPlacement(), nullptr);
    t.tool.viewKeyPressed(juce::KeyPress(juce::KeyPress::downKey));
    EXPECT_FALSE(t.tool.viewKeyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    ASSERT_TRUE(t.owner.placements.empty());
    t.tool.viewKeyStateChanged(false);
    // Waits past the 1.5 s after which the nudge would have finished. By now the placement is
    // freed, so the tool must have let go of it.
    placementtest::pump(1800);
    EXPECT_TRUE(t.owner.finishedReports.empty());
    EXPECT_FALSE(t.tool.viewKeyPressed(juce::KeyPress(juce::KeyPress::downKey))) << "nothing left to nudge";
    // A drag where the placement used to be must also get through with an empty list.
    t.mouse.down(200.0f, 150.0f);
    t.mouse.drag(220.0f, 150.0f);
    t.mouse.up();
}
