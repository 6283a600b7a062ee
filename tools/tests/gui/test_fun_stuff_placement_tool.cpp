// The fun-stuff placement tool on a canvas showing image pixels one to one: where the icons
// sit and when they show, presses on icons, handles and bodies, centres kept on the picture,
// Shift on a corner, clones, locked items, the icons painted per item, and items the owner
// deletes while they are active or hovered.
#include "SxFunStuffPlacementTool.h"
#include "PlacementTestSupport.h"
#include "ToolOnCanvasSupport.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using placementtest::angleDifference;
using placementtest::place;

namespace
{
    const double pi = juce::MathConstants<double>::pi;

    // Stands in for the tool's owner. It owns the items through bare pointers and records what the
    // tool reports. The tool gets the list itself by reference, so it can reorder it and add to it
    // directly.
    struct FunOwner final : SxFunStuffPlacementToolCallback
    {
        struct Change
        {
            SxFunItem* item;
            SxPlacement previous;
            bool finished;
        };

        // Deletes what is still in the list. deleteItem() takes an item out before deleting it, so
        // no item is deleted twice.
        ~FunOwner()
        {
            for (auto* item : items)
                delete item;
        }
        std::vector<SxFunItem*>& getPlacedItems(SxFunStuffPlacementTool*) override { return items; }
        void placementChanged(SxFunStuffPlacementTool*, SxFunItem* item, SxPlacement previous, SxRectF*, bool finished) override
        {
            // The previous placement is stored by value and stays valid when the item changes
            // later. The item pointer is only noted, not owned.
            changes.push_back({ item, previous, finished });
        }
        void deleteItem(SxFunItem* item) override
        {
            // The list is cleaned before the delete, so anyone reading it afterwards finds no
            // pointer to a deleted item.
            items.erase(std::remove(items.begin(), items.end(), item), items.end());
            delete item;
        }
        void itemSelected(SxFunStuffPlacementTool*, SxFunItem* item) override { selections.push_back(item); }
        // Only counts, and leaves the item as it is; the tests check whether the tool asked for a
        // reset, not what a reset does.
        void resetItemPlacement(SxFunItem*) override { ++resets; }

        // Adds an unturned item given by its centre and size. Items live on the heap, so the
        // returned reference stays valid when the list grows or is reordered, until the item is
        // deleted.
        SxFunItem& add(float cx, float cy, float w, float h, bool selected = false)
        {
            items.push_back(new SxFunItem());
            place(*items.back(), cx, cy, w, h, 0.0, selected);
            return *items.back();
        }

        std::vector<SxFunItem*> items;
        std::vector<Change> changes;
        std::vector<SxFunItem*> selections;
        int resets = 0;
    };

    struct UndoCounter : tooltest::RegionRecorder
    {
        void saveUndoState() override { ++undos; }
        int undos = 0;
    };

    struct FunOnCanvas
    {
        // The owner is connected before the tool is put on the canvas, because a tool that becomes
        // selected looks through the owner's items for one to select.
        FunOnCanvas() : tool("placementTool", {}, {}, {})
        {
            tool.funStuffCallback = &owner;
            tooltest::selectOnOneToOneCanvas(tool, canvas);
        }
        // Canvas and picture are both 400 × 300, so this position can be used directly as a mouse
        // position and compared with image coordinates.
        PathPoint icon(SxFunItem& item, int which) { return tool.getItemIconPosition(item, canvas, which); }
        void pressAt(const PathPoint& p) { mouse.down(p.x, p.y); }

        // The order of the members matters: they are destroyed from the bottom up, so the pointer
        // and the tool go before the owner deletes the items, and the canvas outlives all three.
        UndoCounter main;
        tooltest::RecordingCanvas canvas { 400, 300, 400, 300 };
        FunOwner owner;
        SxFunStuffPlacementTool tool;
        placementtest::Pointer mouse { canvas };
    };

    // Names of the icons painted, in order; no picture is drawn.
    std::vector<std::string> iconsPainted(FunOnCanvas& t) { return tooltest::picturesPainted(t.canvas); }
}

TEST(FunStuffPlacementTool, IconsSitAlongTheTopEdge34ApartForThreeAnd17EitherSideForTwo)
{
    // A 200 × 60 item on (200, 150): its top edge runs from (100, 120) to (300, 120).
    struct Case
    {
        const char* what;
        bool lock, edit, clone;
        float width;
        float closeX, lockOrEditX, cloneX;
    };
    // Three icons stand at 200 − 34, 200 and 200 + 34, two at 200 − 17 and 200 + 17. An icon that
    // is not shown still gets a position, which may coincide with a visible one: with close and
    // clone alone, the lock's place is 183, the same as the close icon's. At a width of 109 the
    // close icon stands alone in the middle, while the clone's place is still worked out as one of
    // two.
    for (const auto& c : { Case { "close, lock and clone", true, false, true, 200.0f, 200.0f, 166.0f, 234.0f },
                           Case { "close, edit and clone", false, true, true, 200.0f, 200.0f, 166.0f, 234.0f },
                           Case { "close and clone: the clone on the right", false, false, true, 200.0f, 183.0f, 183.0f, 217.0f },
                           Case { "close and lock: the lock on the left", true, false, false, 200.0f, 217.0f, 183.0f, 217.0f },
                           Case { "two icons on a short top edge: close in the middle", false, false, true, 109.0f, 200.0f, 183.0f, 217.0f } })
    {
        SCOPED_TRACE(c.what);
        FunOnCanvas t;
        auto& item = t.owner.add(200.0f, 150.0f, c.width, 60.0f, true);
        item.showsLockHandle = c.lock;
        item.showsEditHandle = c.edit;
        item.showsCloneHandle = c.clone;
        tooltest::expectAt(t.icon(item, SxFunStuffPlacementTool::closeItemIcon), c.closeX, 120.0f, "close");
        tooltest::expectAt(t.icon(item, SxFunStuffPlacementTool::lockOrEditIcon), c.lockOrEditX, 120.0f, "lock or edit");
        tooltest::expectAt(t.icon(item, SxFunStuffPlacementTool::cloneItemIcon), c.cloneX, 120.0f, "clone");
        // The bottom edge is at 150 + 60 / 2 = 180. The reset icon has this edge to itself, so the
        // number of icons at the top does not shift it.
        tooltest::expectAt(t.icon(item, SxFunStuffPlacementTool::resetItemIcon), 200.0f, 180.0f, "reset: the bottom's middle");
    }
}

TEST(FunStuffPlacementTool, LockEditAndCloneIconsVanishAndStopReactingBelowA110PixelTopEdge)
{
    struct Case
    {
        const char* what;
        float width;
        bool edit;
        bool longTop;
    };
    // The limit is inclusive: 110 still counts as long, 109 does not. Both widths are tried with
    // the lock and with the edit icon, which share one place.
    for (const auto& c : { Case { "110 px, lock", 110.0f, false, true }, Case { "109 px, lock", 109.0f, false, false },
                           Case { "110 px, edit", 110.0f, true, true }, Case { "109 px, edit", 109.0f, true, false } })
    {
        SCOPED_TRACE(c.what);
        FunOnCanvas t;
        auto& item = t.owner.add(200.0f, 150.0f, c.width, 60.0f, true);
        // Exactly one of the two is switched on, so that a press on their common place has a
        // single expected outcome.
        item.showsLockHandle = ! c.edit;
        item.showsEditHandle = c.edit;
        item.showsCloneHandle = item.showsResetHandle = true;
        EXPECT_EQ(t.tool.isTopEdgeLong(item, t.canvas), c.longTop);

        const auto painted = iconsPainted(t);
        const auto has = [&painted](const char* name) { return std::find(painted.begin(), painted.end(), name) != painted.end(); };
        EXPECT_TRUE(has("butn_close") && has("butn_reset")) << "close and reset always show";
        EXPECT_EQ(has("butn_clone"), c.longTop);
        EXPECT_EQ(has(c.edit ? "butn_edit" : "butn_unlock"), c.longTop);

        // On the short edge the clone icon is invisible, but its position can still be pressed;
        // the press must then be taken as something other than a clone.
        t.pressAt(t.icon(item, SxFunStuffPlacementTool::cloneItemIcon));
        EXPECT_EQ(t.tool.getDragMode() == SxFunStuffPlacementTool::funClone, c.longTop);
        t.mouse.drag(390.0f, 290.0f);   // away from the icon: no clone
        t.mouse.up();
        t.tool.selectItem(&item);
        // The position is asked for again, since on the short edge the press before may have
        // caught the item itself and the drag may have changed its placement.
        t.pressAt(t.icon(item, SxFunStuffPlacementTool::lockOrEditIcon));
        const int lockOrEdit = c.edit ? SxFunStuffPlacementTool::funEdit : SxFunStuffPlacementTool::funLock;
        EXPECT_EQ(t.tool.getDragMode() == lockOrEdit, c.longTop);
        t.mouse.up();
        // Only the lock on a long edge may change the state. The edit icon, and the place of a
        // hidden lock, leave the item unlocked.
        EXPECT_EQ(item.isCurrentlyLocked, c.longTop && ! c.edit) << "a click on the lock locks";
    }
}

TEST(FunStuffPlacementTool, APressPicksACornerTheCloseIconOrTheBodyByWhatIsNearest)
{
    // 100 × 60 on (200, 150): corners at x 150 / 250, y 120 / 180; the close icon alone sits
    // on the top edge's middle (200, 120).
    struct Case
    {
        const char* what;
        bool rotateWithCorners, locked;
        float x, y;
        int mode, handle;
    };
    // The presses are a little off their targets on purpose. (246, 177) is 4 and 3 pixels, so 5 in
    // all, from corner 3 at (250, 180), and (203, 121) is about 3 from the close icon. The body
    // press at (180, 160) is about 36 from the nearest corner. With rotateWithCorners off there is
    // a fifth handle, index 4, here caught 25 pixels below the bottom edge. Locking blocks corners
    // and body, but not the close icon.
    for (const auto& c : {
             Case { "corner 3", true, false, 246.0f, 177.0f, SxFunStuffPlacementTool::funHandle, 3 },
             Case { "corner 2", true, false, 255.0f, 116.0f, SxFunStuffPlacementTool::funHandle, 2 },
             Case { "the close icon", true, false, 203.0f, 121.0f, SxFunStuffPlacementTool::funClose, 0 },
             Case { "the body", true, false, 180.0f, 160.0f, SxFunStuffPlacementTool::funMove, 0 },
             Case { "the rotation handle below the item", false, false, 200.0f, 205.0f, SxFunStuffPlacementTool::funHandle, 4 },
             Case { "a locked item's corner", true, true, 246.0f, 177.0f, SxFunStuffPlacementTool::funNothing, 0 },
             Case { "a locked item's body", true, true, 180.0f, 160.0f, SxFunStuffPlacementTool::funNothing, 0 },
             Case { "a locked item's close icon", true, true, 203.0f, 121.0f, SxFunStuffPlacementTool::funClose, 0 } })
    {
        SCOPED_TRACE(c.what);
        FunOnCanvas t;
        t.tool.rotateWithCorners = c.rotateWithCorners;
        auto& item = t.owner.add(200.0f, 150.0f, 100.0f, 60.0f, true);
        item.isCurrentlyLocked = c.locked;
        t.mouse.down(c.x, c.y);
        EXPECT_EQ(t.tool.getDragMode(), c.mode);
        // The handle index is compared for handle presses only; the 0 in the other rows is just a
        // filler.
        if (c.mode == SxFunStuffPlacementTool::funHandle)
        {
            EXPECT_EQ(t.tool.getHandleIndex(), c.handle);
        }
        // Even a press that does nothing on a locked item leaves that item active and selected.
        EXPECT_EQ(t.tool.getActiveItem(), &item);
        EXPECT_TRUE(item.isSelected);
    }
}

TEST(FunStuffPlacementTool, AMovedCentreStaysOnThePictureAtItsLastValidPlace)
{
    FunOnCanvas t;
    auto& item = t.owner.add(20.0f, 150.0f, 40.0f, 40.0f, true);
    // The press is exactly on the centre, so the centre asked for by each drag equals the mouse
    // position.
    t.mouse.down(20.0f, 150.0f);
    ASSERT_EQ(t.tool.getDragMode(), SxFunStuffPlacementTool::funMove);
    // The item may hang over the edge, as its left side starts at 20 − 20 = 0 and moves beyond it
    // below; only the centre is bound to the picture.
    t.mouse.drag(-30.0f, 150.0f);
    EXPECT_FLOAT_EQ(item.center.x, 20.0f) << "refused: the centre would leave the picture";
    t.mouse.drag(10.0f, 150.0f);
    // The refused step leaves the centre at 10, the last accepted place. It does not go back to
    // 20, where the drag started.
    t.mouse.drag(0.0f, 150.0f);
    EXPECT_FLOAT_EQ(item.center.x, 10.0f) << "x = 0 is off the picture";
    t.mouse.drag(400.0f, 300.0f);
    tooltest::expectAt(item.center, 400.0f, 300.0f, "the last column and row are on it");
    // Only x is out of range here, yet y stays at 300 instead of going to 250: a step is accepted
    // or refused as a whole.
    t.mouse.drag(401.0f, 250.0f);
    tooltest::expectAt(item.center, 400.0f, 300.0f, "one beyond is not");
    t.mouse.up();
    ASSERT_FALSE(t.owner.changes.empty());
    EXPECT_TRUE(t.owner.changes.back().finished);
    // The state passed along is the one from before the whole drag, not from before its last step,
    // so a single entry is enough to go back.
    tooltest::expectAt(t.owner.changes.back().previous.center, 20.0f, 150.0f, "reported with the state at the press");
}

TEST(FunStuffPlacementTool, ACornerWithShiftScalesWithoutTurningWithoutShiftItDoesBoth)
{
    for (const bool shift : { false, true })
    {
        SCOPED_TRACE(shift ? "Shift" : "no Shift");
        FunOnCanvas t;
        auto& item = t.owner.add(200.0f, 150.0f, 100.0f, 60.0f, true);
        t.mouse.down(250.0f, 180.0f, shift ? placementtest::shift : juce::ModifierKeys());
        // From the centre, the press is at (50, 30) and the end at (−60, 100). Twice the first is
        // (100, 60), and a quarter turn makes that (−60, 100). The distance thus grows by exactly
        // 2, from about 58.3 to 116.6, and 100 × 60 becomes 200 × 120.
        t.mouse.dragInSteps(140.0f, 250.0f, 6);   // a quarter turn back at twice the distance
        t.mouse.up();
        EXPECT_NEAR(item.scale.x, 200.0f, 1e-2f);
        EXPECT_NEAR(item.scale.y, 120.0f, 1e-2f);
        // With Shift the turning part of the same movement is dropped and only the change in
        // distance counts.
        EXPECT_NEAR(angleDifference(item.orientation, shift ? 0.0 : -pi / 2.0), 0.0, 1e-5);
        tooltest::expectAt(item.center, 200.0f, 150.0f, "about its centre");
    }
}

TEST(FunStuffPlacementTool, AClickOnTheCloneIconAddsACopy30PixelsRightAndDownSelectedInsteadOfTheOriginal)
{
    FunOnCanvas t;
    // At 200 pixels the top edge is well over the 110 needed for the clone icon to react.
    auto& original = t.owner.add(200.0f, 150.0f, 200.0f, 60.0f, true);
    original.showsCloneHandle = true;
    original.orientation = 0.3;
    t.pressAt(t.icon(original, SxFunStuffPlacementTool::cloneItemIcon));
    ASSERT_EQ(t.tool.getDragMode(), SxFunStuffPlacementTool::funClone);
    // The copy is made on release; the press alone only sets the drag mode.
    t.mouse.up();

    // The owner here has no method for adding an item: the tool puts the copy into the list it got
    // from getPlacedItems().
    ASSERT_EQ(t.owner.items.size(), 2u);
    SxFunItem* clone = t.owner.items.back();
    tooltest::expectAt(clone->center, 230.0f, 180.0f, "30 px right and down");
    EXPECT_DOUBLE_EQ(clone->orientation, 0.3);
    EXPECT_EQ(clone->scale.x, 200.0f);
    EXPECT_TRUE(clone->isSelected);
    EXPECT_FALSE(original.isSelected);
    tooltest::expectAt(original.center, 200.0f, 150.0f, "the original stays");
    ASSERT_FALSE(t.owner.selections.empty());
    EXPECT_EQ(t.owner.selections.back(), clone);
    ASSERT_EQ(t.owner.changes.size(), 1u);
    EXPECT_TRUE(t.owner.changes[0].finished);
    EXPECT_EQ(t.owner.changes[0].item, clone);
    // A new item has no earlier state, so its previous placement equals its current one.
    tooltest::expectAt(t.owner.changes[0].previous.center, 230.0f, 180.0f, "a clone reports itself as before");
    // One click saves one undo state, although it adds an item, changes the selection and reports
    // a change.
    EXPECT_EQ(t.main.undos, 1);
}

TEST(FunStuffPlacementTool, AnIconPressedAndDraggedOffDoesNothing)
{
    for (const int which : { (int) SxFunStuffPlacementTool::closeItemIcon, (int) SxFunStuffPlacementTool::cloneItemIcon,
                             (int) SxFunStuffPlacementTool::resetItemIcon })
    {
        SCOPED_TRACE(which);
        FunOnCanvas t;
        auto& item = t.owner.add(200.0f, 150.0f, 200.0f, 60.0f, true);
        item.showsCloneHandle = item.showsResetHandle = true;
        t.pressAt(t.icon(item, which));
        // The press did catch the icon, so it is the release away from it that cancels the action.
        EXPECT_NE(t.tool.getDragMode(), SxFunStuffPlacementTool::funNothing);
        // (330, 260) lies outside the item as well, which covers 100 to 300 by 120 to 180.
        t.mouse.drag(330.0f, 260.0f);
        t.mouse.up();
        EXPECT_EQ(t.owner.items.size(), 1u) << "neither deleted nor cloned";
        EXPECT_EQ(t.owner.resets, 0);
        tooltest::expectAt(item.center, 200.0f, 150.0f, "not moved");
        EXPECT_TRUE(t.owner.changes.empty());
    }
}

TEST(FunStuffPlacementTool, ALockedItemIsNeitherMovedNorResetButCanBeUnlocked)
{
    FunOnCanvas t;
    auto& item = t.owner.add(200.0f, 150.0f, 200.0f, 60.0f, true);
    item.showsLockHandle = item.showsResetHandle = true;
    item.isCurrentlyLocked = true;
    // This point is on the body, away from the corners and icons, so an unlocked item would start
    // to move here.
    t.mouse.down(150.0f, 160.0f);
    t.mouse.dragInSteps(250.0f, 200.0f, 4);
    t.mouse.up();
    tooltest::expectAt(item.center, 200.0f, 150.0f, "not moved");
    // The reset icon of a locked item can be pressed, but the owner must not hear of it.
    t.pressAt(t.icon(item, SxFunStuffPlacementTool::resetItemIcon));
    t.mouse.up();
    EXPECT_EQ(t.owner.resets, 0);
    EXPECT_TRUE(t.owner.changes.empty());

    // A press that does nothing selects what lies under it: the item again, for the icons.
    t.tool.selectItem(&item);
    // The lock icon has to react on a locked item too, or there would be no way to unlock it by
    // mouse.
    t.pressAt(t.icon(item, SxFunStuffPlacementTool::lockOrEditIcon));
    t.mouse.up();
    EXPECT_FALSE(item.isCurrentlyLocked);
    t.tool.selectItem(&item);
    t.pressAt(t.icon(item, SxFunStuffPlacementTool::resetItemIcon));
    t.mouse.up();
    EXPECT_EQ(t.owner.resets, 1) << "unlocked, it resets";
}

TEST(FunStuffPlacementTool, EachItemShowsItsOwnLockPictureAndLockedItemsAreDrawnGrey)
{
    FunOnCanvas t;
    auto& locked = t.owner.add(120.0f, 100.0f, 160.0f, 60.0f, true);
    auto& open = t.owner.add(280.0f, 220.0f, 160.0f, 60.0f);
    locked.showsLockHandle = open.showsLockHandle = true;
    locked.isCurrentlyLocked = true;
    auto painted = iconsPainted(t);
    EXPECT_NE(std::find(painted.begin(), painted.end(), "butn_lock"), painted.end());
    const auto lockedPicture = tooltest::paintCanvas(t.canvas);
    // Corner 3 is at (120 + 80, 100 + 30) = (200, 130). The canvas shows image pixels one to one,
    // so the corner can be read straight from the painted picture.
    EXPECT_EQ(lockedPicture.getPixelAt((int) locked.corners[3].x, (int) locked.corners[3].y).getRed(), 150)
        << "a locked item's handles are grey";

    // Only the selected item's icons are painted. Once the other item is selected, its open lock
    // must appear and the closed one must be gone, so the picture may not be carried over from the
    // item painted before.
    t.tool.selectItem(&open);
    painted = iconsPainted(t);
    EXPECT_NE(std::find(painted.begin(), painted.end(), "butn_unlock"), painted.end());
    EXPECT_EQ(std::find(painted.begin(), painted.end(), "butn_lock"), painted.end());
    tooltest::keepArtefact(tooltest::paintCanvas(t.canvas), "fun_stuff_unlocked_after_locked.png");
}

TEST(FunStuffPlacementTool, ItemsTheOwnerDeletedLeaveNoStalePointersBehind)
{
    FunOnCanvas t;
    t.tool.outlineAllItems = false;
    auto& first = t.owner.add(100.0f, 100.0f, 120.0f, 60.0f, true);
    t.owner.add(300.0f, 200.0f, 120.0f, 60.0f);
    // Moving without a button makes the second item the hovered one while the first stays active,
    // so the tool now refers to two different items.
    t.mouse.move(300.0f, 200.0f);
    ASSERT_EQ(t.tool.getHoveredItem(), t.owner.items.back());

    // The close icon deletes the active item; then the hovered one goes behind the tool's back.
    t.pressAt(t.icon(first, SxFunStuffPlacementTool::closeItemIcon));
    ASSERT_EQ(t.tool.getDragMode(), SxFunStuffPlacementTool::funClose);
    t.mouse.up();
    ASSERT_EQ(t.owner.items.size(), 1u);
    EXPECT_EQ(t.tool.getActiveItem(), nullptr);
    // The owner deletes this item by itself and does not tell the tool, which had it as its
    // hovered item.
    t.owner.deleteItem(t.owner.items.back());
    // Painting, moving, pressing and dragging each give the tool an occasion to use a remembered
    // item. The press is where the deleted item used to be.
    tooltest::paintCanvas(t.canvas);
    t.mouse.move(100.0f, 100.0f);
    t.mouse.down(300.0f, 200.0f);
    t.mouse.drag(310.0f, 210.0f);
    t.mouse.up();
    EXPECT_EQ(t.tool.getHoveredItem(), nullptr);
    EXPECT_FALSE(t.tool.viewKeyPressed(juce::KeyPress(juce::KeyPress::rightKey))) << "the arrow keys are not this tool's";
    // Lets anything still queued run while the canvas and the tool exist.
    placementtest::pump(50);
}

TEST(FunStuffPlacementTool, SelectingBringsToFrontWhenAskedAndTheOrderCanBeChanged)
{
    FunOnCanvas t;
    auto& a = t.owner.add(100.0f, 100.0f, 60.0f, 60.0f);
    auto& b = t.owner.add(200.0f, 100.0f, 60.0f, 60.0f);
    auto& c = t.owner.add(300.0f, 100.0f, 60.0f, 60.0f);
    t.tool.selectItem(&a);
    EXPECT_EQ(t.tool.getActiveIndex(), 0);
    t.tool.bringSelectedToFront();
    // The end of the list is the front of the drawing order, so the item moves from index 0 to 2
    // and the others keep their order.
    EXPECT_EQ(t.owner.items, (std::vector<SxFunItem*> { &b, &c, &a }));
    EXPECT_EQ(t.tool.getActiveIndex(), 2);
    t.tool.sendSelectedToBack();
    // Sending to the back puts the item at index 0, which here restores the original order.
    EXPECT_EQ(t.owner.items, (std::vector<SxFunItem*> { &a, &b, &c }));
    t.tool.bringToFrontOnSelect = true;
    t.tool.selectItem(&b);
    // Selecting alone now moves the item to the end; the list becomes a, c, b.
    EXPECT_EQ(t.owner.items.back(), &b);
    EXPECT_TRUE(b.isSelected && ! a.isSelected);
    t.tool.selectItem(nullptr);
    EXPECT_EQ(t.tool.getActiveIndex(), -1);
    // Clearing the selection is reported as well, with a null item, so an owner has to be ready
    // for it.
    EXPECT_EQ(t.owner.selections.back(), nullptr);

    // Becoming the canvas's tool selects the first item when none is.
    t.tool.bringToFrontOnSelect = false;
    // Bringing to the front is off again at this point; otherwise the item selected below would
    // move to the end of the list and front() would return another one.
    t.tool.setSelected(false);
    t.tool.setSelected(true);
    EXPECT_TRUE(t.owner.items.front()->isSelected);
}
