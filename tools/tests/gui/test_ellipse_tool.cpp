// The ellipse tool on a canvas showing image pixels one to one: what a press grabs, what a
// drag does to the grabbed part, when the owner hears of it, the outline toggle, the list
// operations and the painted outlines and handles.
#include "SxEllipseTool.h"
#include "ToolOnCanvasSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // Stands in for the tool's owner. It holds the list that the tool edits through getEllipses()
    // and counts the notifications, so a test can tell a silent edit from a reported one.
    struct EllipseOwner final : SxEllipseToolCallback
    {
        void ellipsesChanged() override { ++changes; }
        std::vector<EllipseShape>& getEllipses() override { return ellipses; }
        std::vector<EllipseShape> ellipses;
        int changes = 0;
    };

    EllipseShape ellipseAt(float cx, float cy, float rx, float ry, bool selected = true)
    {
        EllipseShape e;
        e.centre = PathPoint(cx, cy, 1.0f);
        e.radii = PathPoint(rx, ry, 1.0f);
        e.hardness = 0.4;
        e.ellipseSelected = selected;
        // Called last, once the centre, radii and other fields are set.
        e.update();
        return e;
    }

    // One tool, selected on a 400 × 300 canvas showing a 400 × 300 picture, so pointer positions
    // and image points are the same numbers. Tests fill owner.ellipses afterwards, because the
    // tool asks the owner for the list.
    struct EllipseOnCanvas
    {
        EllipseOnCanvas() : tool("ellipseTool", {}, {}, {})
        {
            // The callback is connected before the tool is selected, so the tool has its owner
            // from the start.
            tool.ellipseCallback = &owner;
            tooltest::selectOnOneToOneCanvas(tool, canvas);
        }

        // A drag of the mouse with Shift held.
        void shiftDrag(float x, float y)
        {
            // The event is built by hand here, so the finger's own record is brought up to date
            // too and matches what the canvas is told.
            mouse.position = { x, y };
            mouse.moved = true;
            const auto now = juce::Time::getCurrentTime();
            // Carries the left button together with Shift, and the place of the press from downAt.
            // The last argument marks the pointer as having moved since the press.
            canvas.mouseDrag(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), mouse.position,
                                              juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier),
                                              1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &canvas, &mouse.origin, now, mouse.downAt, now, 1, true));
        }

        // Members are built in this order: the main component exists before the canvas, and the
        // canvas before the finger that is bound to it.
        tooltest::RegionRecorder main;
        tooltest::RecordingCanvas canvas { 400, 300, 400, 300 };
        SxEllipseTool tool;
        EllipseOwner owner;
        tooltest::Finger mouse { canvas };
    };
}

// The reach is less than 30 px: 29 grabs a handle and 30 does not. Beyond the handles' reach, a
// press inside the ellipse takes the centre and a press outside takes nothing.
TEST(EllipseTool, APressGrabsTheNearestPartWithinReach)
{
    // The selected ellipse: centre (200, 150), radii 100 × 50; handle 1 at (300, 150).
    struct Case { const char* what; float x, y; int grabbed; };
    // Handles are numbered clockwise from the top: 0 at (200, 100), 1 at (300, 150), 2 at (200,
    // 200), 3 at (100, 150). The press at (205, 95) is about 7 px from handle 0. At (210, 150) the
    // nearest handles are some 51 px away, so the centre is taken.
    for (const auto& c : { Case { "29 px right of handle 1", 329.0f, 150.0f, 1 },
                           Case { "30 px right of handle 1, outside: nothing", 330.0f, 150.0f, SxEllipseTool::grabbedNothing },
                           Case { "29 px inside handle 1", 271.0f, 150.0f, 1 },
                           Case { "30 px inside handle 1: the ellipse moves", 270.0f, 150.0f, SxEllipseTool::grabbedCentre },
                           Case { "29 px below handle 1", 300.0f, 179.0f, 1 },
                           Case { "near the top handle", 205.0f, 95.0f, 0 },
                           Case { "near the bottom handle", 200.0f, 210.0f, 2 },
                           Case { "near the left handle", 90.0f, 150.0f, 3 },
                           Case { "on the centre", 210.0f, 150.0f, SxEllipseTool::grabbedCentre } })
    {
        SCOPED_TRACE(c.what);
        // A fresh canvas and tool for each case, so no earlier press or selection affects the
        // result.
        EllipseOnCanvas t;
        t.owner.ellipses = { ellipseAt(200.0f, 150.0f, 100.0f, 50.0f) };
        t.mouse.down(c.x, c.y);
        // Read while the button is still down, since the target belongs to the running gesture.
        EXPECT_EQ(t.tool.getDragTarget(), c.grabbed);
        t.mouse.up();
    }
}

TEST(EllipseTool, EquallyNearHandlesGrabTheLowerNumber)
{
    // The second case also settles a tie with the centre. With rx = 0, handles 1 and 3 and the
    // centre all lie at (200, 150), 5 px from the press, and the handle wins.
    struct Case { const char* what; EllipseShape ellipse; float x, y; int grabbed; };
    // A circle of radius 20: (225, 125) lies 25.5 px from handles 0 and 1 and 35 from the centre.
    // A flat ellipse: handles 1 and 3 meet at the centre, and handle 1 comes first.
    for (const auto& c : { Case { "handles 0 and 1", ellipseAt(200.0f, 150.0f, 20.0f, 20.0f), 225.0f, 125.0f, 0 },
                           Case { "handles 1 and 3", ellipseAt(200.0f, 150.0f, 0.0f, 60.0f), 205.0f, 150.0f, 1 } })
    {
        SCOPED_TRACE(c.what);
        EllipseOnCanvas t;
        t.owner.ellipses = { c.ellipse };
        t.mouse.down(c.x, c.y);
        EXPECT_EQ(t.tool.getDragTarget(), c.grabbed);
    }
}

// Dragging a handle sets its radius to the pointer's distance from the centre and turns the
// ellipse to the pointer's direction. Dragging the centre keeps the offset between pointer and
// centre.
TEST(EllipseTool, ADragEditsTheGrabbedPartAndTheOwnerHearsOnceOnRelease)
{
    const double pi = juce::MathConstants<double>::pi;
    // A press point, a drag point and the Shift state, then the expected centre, radii and angle
    // after the release.
    struct Case
    {
        const char* what;
        float pressX, pressY, dragX, dragY;
        bool shift;
        float cx, cy, rx, ry;
        double angle;
    };
    // The ellipse: centre (200, 150), radii 50 × 30, selected; handle 1 at (250, 150), 0 at (200, 120).
    for (const auto& c : {
             // From the centre (200, 150), a pointer at (300, 150) is 100 px away, so rx becomes
             // 100. With Shift, ry grows by the same factor 100 / 50 = 2, from 30 to 60. At (200,
             // 165) the distance is only 15 px, so both radii stay as they were, even with Shift,
             // and only the angle changes. The last case moves the pointer by (50, -40), which
             // takes the centre to (250, 110) although the press was not exactly on it.
             Case { "handle 1 to 100 px right of the centre", 250.0f, 150.0f, 300.0f, 150.0f, false, 200.0f, 150.0f, 100.0f, 30.0f, 0.0 },
             Case { "the same with Shift: ry doubles too", 250.0f, 150.0f, 300.0f, 150.0f, true, 200.0f, 150.0f, 100.0f, 60.0f, 0.0 },
             Case { "handle 1 straight below the centre: a quarter turn", 250.0f, 150.0f, 200.0f, 230.0f, false, 200.0f, 150.0f, 80.0f, 30.0f, pi / 2.0 },
             Case { "handle 0 to the right of the centre", 200.0f, 120.0f, 280.0f, 150.0f, false, 200.0f, 150.0f, 50.0f, 80.0f, -pi / 2.0 },
             Case { "handle 3 further left: still upright", 150.0f, 150.0f, 110.0f, 150.0f, false, 200.0f, 150.0f, 90.0f, 30.0f, 0.0 },
             Case { "handle 1 within 20 px of the centre only turns", 250.0f, 150.0f, 200.0f, 165.0f, true, 200.0f, 150.0f, 50.0f, 30.0f, pi / 2.0 },
             Case { "the centre moves by the pointer's way", 190.0f, 155.0f, 240.0f, 115.0f, false, 250.0f, 110.0f, 50.0f, 30.0f, 0.0 } })
    {
        SCOPED_TRACE(c.what);
        EllipseOnCanvas t;
        t.owner.ellipses = { ellipseAt(200.0f, 150.0f, 50.0f, 30.0f) };
        t.mouse.down(c.pressX, c.pressY);
        if (c.shift)
            t.shiftDrag(c.dragX, c.dragY);
        else
            t.mouse.drag(c.dragX, c.dragY);
        // The shape already changes while dragging, but the owner is told only at the release, and
        // once.
        EXPECT_EQ(t.owner.changes, 0) << "nothing during the drag";
        t.mouse.up();
        EXPECT_EQ(t.owner.changes, 1);
        const auto& e = t.owner.ellipses[0];
        EXPECT_NEAR(e.centre.x, c.cx, 1e-3f);
        EXPECT_NEAR(e.centre.y, c.cy, 1e-3f);
        EXPECT_NEAR(e.radii.x, c.rx, 1e-3f);
        EXPECT_NEAR(e.radii.y, c.ry, 1e-3f);
        // The remainder ignores whole turns: 3π/2 and -π/2 are 2π apart and count as equal.
        EXPECT_NEAR(std::remainder(e.angle - c.angle, 2.0 * pi), 0.0, 1e-6);
        EXPECT_FALSE(t.tool.overlayHidden);
    }
}

// Two kinds of silent gesture: a press that only moves the selection, and a drag whose end shape
// equals its start.
TEST(EllipseTool, PressesThatChangeNoShapeSendNothing)
{
    // Only the selection changes: the second ellipse, under the pointer, takes it.
    EllipseOnCanvas t;
    t.owner.ellipses = { ellipseAt(100.0f, 100.0f, 40.0f, 30.0f), ellipseAt(300.0f, 200.0f, 40.0f, 30.0f, false) };
    t.mouse.down(310.0f, 205.0f);
    // This target stands for a press that was used up by selecting. The drag that follows
    // therefore has no part to edit, and a second press is needed to move the ellipse.
    EXPECT_EQ(t.tool.getDragTarget(), SxEllipseTool::selectionChanged);
    EXPECT_FALSE(t.owner.ellipses[0].ellipseSelected);
    EXPECT_TRUE(t.owner.ellipses[1].ellipseSelected);
    t.mouse.drag(350.0f, 250.0f);
    t.mouse.up();
    EXPECT_EQ(t.owner.changes, 0);
    tooltest::expectAt(t.owner.ellipses[1].centre, 300.0f, 200.0f, "a selecting press does not move");

    // A drag back to where it began.
    t.mouse.down(300.0f, 200.0f);
    // The second ellipse is selected by now, so this press takes its centre and the drag really
    // moves it, by (40, 30).
    t.mouse.drag(340.0f, 230.0f);
    // Back at the starting point the shape is what it was at the press. The release goes by the
    // net change, not by whether the pointer moved.
    t.mouse.drag(300.0f, 200.0f);
    t.mouse.up();
    EXPECT_EQ(t.owner.changes, 0);
}

TEST(EllipseTool, AnEmptyClickTogglesTheOutlinesAndReselectingShowsThem)
{
    EllipseOnCanvas t;
    t.owner.ellipses = { ellipseAt(100.0f, 100.0f, 40.0f, 30.0f) };
    // A press and release at one place, without a drag between them.
    const auto click = [&t](float x, float y) {
        t.mouse.down(x, y);
        t.mouse.up();
    };
    // (350, 250) is outside the ellipse around (100, 100) and far from its handles, so the click
    // grabs nothing and flips the outlines.
    click(350.0f, 250.0f);
    EXPECT_TRUE(t.tool.overlayHidden);
    click(350.0f, 250.0f);
    EXPECT_FALSE(t.tool.overlayHidden);
    click(350.0f, 250.0f);
    ASSERT_TRUE(t.tool.overlayHidden);
    // The outlines are hidden at this point; selecting the tool again must bring them back so that
    // it never starts out invisible.
    t.tool.setSelected(false);
    t.tool.setSelected(true);
    EXPECT_FALSE(t.tool.overlayHidden);

    // A grab shows them again.
    click(350.0f, 250.0f);
    // The click before this one hid the outlines. Grabbing the centre shows them, and since
    // nothing is dragged the owner hears nothing.
    click(100.0f, 100.0f);
    EXPECT_FALSE(t.tool.overlayHidden);
    EXPECT_EQ(t.owner.changes, 0);
}

// The list holds at most four ellipses, and each call that really changes it notifies the owner
// once.
TEST(EllipseTool, AddingStopsAtTheMaximumAndRemovingKeepsTheLastUnlessAllowed)
{
    EllipseOnCanvas t;
    // Each ellipse is passed in unselected, so the selection checked below comes from addEllipse()
    // itself, which also deselects the older ones.
    for (int i = 0; i < 4; ++i)
        t.tool.addEllipse(ellipseAt(50.0f + 60.0f * (float) i, 100.0f, 20.0f, 20.0f, false));
    ASSERT_EQ(t.owner.ellipses.size(), 4u);
    EXPECT_EQ(t.owner.changes, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t.owner.ellipses[(size_t) i].ellipseSelected, i == 3) << "the newest alone is selected";
    t.tool.addEllipse(ellipseAt(300.0f, 250.0f, 20.0f, 20.0f));
    EXPECT_EQ(t.owner.ellipses.size(), 4u) << "a fifth is refused";
    EXPECT_EQ(t.owner.changes, 4) << "without a notification";

    // Three, the second selected: two stay, the first of them selected.
    t.owner.ellipses = { ellipseAt(50.0f, 50.0f, 20.0f, 20.0f, false), ellipseAt(150.0f, 50.0f, 20.0f, 20.0f),
                         ellipseAt(250.0f, 50.0f, 20.0f, 20.0f, false) };
    // Assigning the list directly does not notify, but the count still holds the four additions.
    t.owner.changes = 0;
    t.tool.removeSelectedEllipses(false);
    ASSERT_EQ(t.owner.ellipses.size(), 2u);
    tooltest::expectAt(t.owner.ellipses[0].centre, 50.0f, 50.0f, "first kept");
    tooltest::expectAt(t.owner.ellipses[1].centre, 250.0f, 50.0f, "third kept");
    EXPECT_TRUE(t.owner.ellipses[0].ellipseSelected);
    EXPECT_FALSE(t.owner.ellipses[1].ellipseSelected);
    EXPECT_EQ(t.owner.changes, 1);

    // The only one stays unless its removal is allowed.
    t.owner.ellipses = { ellipseAt(50.0f, 50.0f, 20.0f, 20.0f) };
    // With false, a removal that would empty the list is refused. The count of 1 checked below is
    // left over from the removal before.
    t.tool.removeSelectedEllipses(false);
    EXPECT_EQ(t.owner.ellipses.size(), 1u);
    EXPECT_EQ(t.owner.changes, 1);
    t.tool.removeSelectedEllipses(true);
    EXPECT_TRUE(t.owner.ellipses.empty());
    EXPECT_EQ(t.owner.changes, 2);
    // On an empty list even a permitted removal is silent.
    t.tool.removeSelectedEllipses(true);
    EXPECT_EQ(t.owner.changes, 2) << "nothing to remove";
}

TEST(EllipseTool, OutlinesForEveryEllipseAndHandleDiscsForTheSelected)
{
    EllipseOnCanvas t;
    auto turned = ellipseAt(270.0f, 180.0f, 60.0f, 30.0f, false);
    // A quarter turn swaps the extents: radii 60 × 30 around (270, 180) now reach from y = 120 to
    // 240 and from x = 240 to 300.
    turned.angle = juce::MathConstants<double>::pi / 2.0;
    t.owner.ellipses = { ellipseAt(120.0f, 100.0f, 80.0f, 50.0f), turned };
    const auto picture = tooltest::paintCanvas(t.canvas);
    tooltest::keepArtefact(picture, "ellipse_tool_outlines_and_handles.png");

    // The flat colour of the canvas's picture, expected wherever the tool paints nothing.
    const juce::Colour photo(60, 90, 120);
    // The selected one's handles and centre are white discs with a grey rim.
    for (const auto& [x, y] : { std::pair { 120, 50 }, std::pair { 200, 100 }, std::pair { 120, 150 }, std::pair { 40, 100 },
                               std::pair { 120, 100 } })
    {
        EXPECT_EQ(picture.getPixelAt(x, y), juce::Colours::white) << x << "," << y;
        // Seven pixels from a disc's middle lies on its rim. The tolerance of 10 leaves room for
        // smoothed edges.
        EXPECT_NEAR(picture.getPixelAt(x + 7, y).getRed(), 128, 10) << "the grey rim at " << x << "," << y;
    }
    // The unselected, turned one: an outline lighter than the photograph, its long axis upright.
    EXPECT_GT(picture.getPixelAt(270, 120).getRed(), photo.getRed() + 40) << "the top of the turned ellipse";
    // (330, 180) would be the right end if the angle were ignored when painting.
    EXPECT_EQ(picture.getPixelAt(330, 180), photo) << "its unturned right end is not drawn";
    EXPECT_EQ(picture.getPixelAt(270, 180), photo) << "and no handles";

    // The same point was a white centre disc in the first picture, so finding the photograph's
    // colour shows that the overlay is gone.
    t.tool.overlayHidden = true;
    EXPECT_EQ(tooltest::paintCanvas(t.canvas).getPixelAt(120, 100), photo) << "hidden";
}

TEST(EllipseTool, ASecondPointerTurnsTheGestureIntoAPinchThatEditsNothing)
{
    EllipseOnCanvas t;
    t.owner.ellipses = { ellipseAt(200.0f, 150.0f, 50.0f, 30.0f) };
    // A second pointer, with index 1, on the same canvas.
    tooltest::Finger second(t.canvas, 1);
    t.mouse.down(250.0f, 150.0f);   // handle 1
    second.down(100.0f, 100.0f);
    // As a single-pointer drag this would have set rx to 120.
    t.mouse.drag(320.0f, 150.0f);
    second.drag(60.0f, 80.0f);
    t.mouse.up();
    // One finger is up, but the other still moves. The gesture must stay a pinch until both are
    // lifted, and not become an edit halfway.
    second.drag(40.0f, 60.0f);
    second.up();
    EXPECT_EQ(t.owner.changes, 0);
    EXPECT_EQ(t.owner.ellipses[0].radii.x, 50.0f) << "the pinch does not reach the ellipse";
    EXPECT_FALSE(t.tool.overlayHidden);

    // The next single press edits again.
    t.mouse.down(250.0f, 150.0f);
    // Both pointers are up, so the press before this line starts a fresh gesture on handle 1, and
    // the drag sets rx to 100.
    t.mouse.drag(300.0f, 150.0f);
    t.mouse.up();
    EXPECT_EQ(t.owner.ellipses[0].radii.x, 100.0f);
    EXPECT_EQ(t.owner.changes, 1);
}
