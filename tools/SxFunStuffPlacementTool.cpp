/*
 * Lets the user select, move, resize, rotate, lock, clone, reset and delete placed items through
 * handles and icons drawn around the selected one. A press measures its distance to these controls
 * and settles on a drag mode; drags apply that mode to the active item, and the release runs the
 * icon's action or reports the final placement to the callback. The item list belongs to the
 * callback's side and can change between events, so the mouse and paint handlers first drop
 * pointers it no longer lists. List order is stacking order, with the last item on top. Changes to
 * the geometry of listed items and to the list itself are made under the items lock, because a
 * preview thread may be reading them.
 */
#include "SxFunStuffPlacementTool.h"
#include "SxPlacementSteps.h"

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"

#include <algorithm>

using namespace sxplacement;

namespace
{
    // When several corners are within reach, the first in this order is taken, not the closest:
    // with 3 and 1 both in reach, 3 wins.
    constexpr int cornerTestOrder[] = { 0, 2, 3, 1 };
    // Smaller items resize only by their corners, which must stay apart on screen.
    const PathPoint minimumCornerDragSize(15.0f, 15.0f, 1.0f);

    PathPoint halfway(const PathPoint& a, const PathPoint& b) noexcept
    {
        return { (a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, 1.0f };
    }

    juce::Colour handleColourOf(const SxFunItem& item)
    {
        const auto level = (uint8_t) (item.isCurrentlyLocked ? 150 : 255);
        return juce::Colour(level, level, level);
    }

}

SxFunStuffPlacementTool::SxFunStuffPlacementTool(const juce::String& name, const juce::Image& normal,
                                                 const juce::Image& over, const juce::Image& down)
    : SxPlacementTool(name, normal, over, down)
{
    dragMode = funNothing;
}

SxFunStuffPlacementTool::~SxFunStuffPlacementTool() = default;

// The result is a reference through which reordering and cloning change the owner's list. Without
// a callback it is the tool's own list, emptied on each call.
std::vector<SxFunItem*>& SxFunStuffPlacementTool::getItems()
{
    if (funStuffCallback != nullptr)
        return funStuffCallback->getPlacedItems(this);
    noItems.clear();
    return noItems;
}

// Only the two pointers are cleared. activeIndex may still be out of date, so the reordering
// methods check it against the list's size.
void SxFunStuffPlacementTool::forgetGoneItems()
{
    // The owner deletes items through its own code (the close icon, Delete, its panel): a
    // pointer it no longer lists is never followed.
    const auto& items = getItems();
    if (! isListed(activeItem, items))
        activeItem = nullptr;
    if (! isListed(hoveredItem, items))
        hoveredItem = nullptr;
}

// Compares addresses without following the pointer; an item that is not listed gives -1.
int SxFunStuffPlacementTool::indexOfItem(const SxFunItem* item)
{
    const auto& items = getItems();
    const auto found = std::find(items.begin(), items.end(), item);
    return found != items.end() ? (int) (found - items.begin()) : -1;
}

// Callers get a usable lock even when the owner offers none; that fallback is shared by all tools
// of this class. The lock is re-entrant, so a thread that already holds it can still call
// updateCornersOf.
juce::CriticalSection& SxFunStuffPlacementTool::itemsLock() const
{
    static juce::CriticalSection unowned;
    auto* owners = funStuffCallback != nullptr ? funStuffCallback->getItemsLock() : nullptr;
    return owners != nullptr ? *owners : unowned;
}

void SxFunStuffPlacementTool::updateCornersOf(SxFunItem& item) const
{
    const juce::ScopedLock held(itemsLock());
    item.updateCorners();
}

// Reordering and cloning call this before they take the items lock, not while holding it.
void SxFunStuffPlacementTool::finishPreview()
{
    if (auto* mainComponent = getGenericAppComponent())
        mainComponent->finishPreviewRender();
}

//==============================================================================
void SxFunStuffPlacementTool::selectItem(SxFunItem* item)
{
    {
        // The lock covers only the flags and corners. It is released before the list is reordered
        // and before the owner is told, so the callback does not run under it.
        const juce::ScopedLock held(itemsLock());
        for (auto* other : getItems())
        {
            other->updateCorners();
            other->isSelected = false;
        }
        if (item != nullptr)
            item->isSelected = true;
    }
    // Must follow the flag changes and precede bringSelectedToFront, which works from this index;
    // -1 makes that method return at once.
    activeIndex = item != nullptr ? indexOfItem(item) : -1;
    if (bringToFrontOnSelect)
        bringSelectedToFront();
    // Also told of a null item, which means that nothing is selected any more.
    if (funStuffCallback != nullptr)
        funStuffCallback->itemSelected(this, item);
}

// Moves the pointer to the end of the list, the topmost place, without deleting anything. For A,
// B, C with index 0 the list becomes B, C, A and the index 2. A list of fewer than two items has
// no order to change.
void SxFunStuffPlacementTool::bringSelectedToFront()
{
    auto& items = getItems();
    if (activeIndex < 0 || activeIndex >= (int) items.size() || items.size() < 2)
        return;
    finishPreview();
    const juce::ScopedLock held(itemsLock());
    SxFunItem* item = items[(size_t) activeIndex];
    items.erase(items.begin() + activeIndex);
    items.push_back(item);
    activeIndex = (int) items.size() - 1;
}

// The reverse move: for A, B, C with index 2 the list becomes C, A, B and the index 0.
void SxFunStuffPlacementTool::sendSelectedToBack()
{
    auto& items = getItems();
    if (activeIndex < 0 || activeIndex >= (int) items.size() || items.size() < 2)
        return;
    finishPreview();
    const juce::ScopedLock held(itemsLock());
    SxFunItem* item = items[(size_t) activeIndex];
    items.erase(items.begin() + activeIndex);
    items.insert(items.begin(), item);
    activeIndex = 0;
}

void SxFunStuffPlacementTool::setSelected(bool shouldBeSelected)
{
    SxPlacementTool::setSelected(shouldBeSelected);
    if (! shouldBeSelected)
        return;
    forgetGoneItems();
    auto& items = getItems();
    if (items.empty())
        return;
    // A selection that already exists is kept and only announced again; without one the bottom
    // item is selected.
    const auto firstSelected = std::find_if(items.begin(), items.end(), [](const SxFunItem* i) { return i->isSelected; });
    if (firstSelected == items.end())
        selectItem(items.front());
    else if (funStuffCallback != nullptr)
        funStuffCallback->itemSelected(this, *firstSelected);
}

// Takes the lowest selected item, or null when none is selected, so a stale pointer does not
// survive the search.
void SxFunStuffPlacementTool::findActiveItem()
{
    activeItem = nullptr;
    for (auto* item : getItems())
        if (item->isSelected)
        {
            activeItem = item;
            return;
        }
}

//==============================================================================
bool SxFunStuffPlacementTool::isTopEdgeLong(SxFunItem& item, GenericAppDocument& canvas) const
{
    // Measured in view pixels, so zooming out can hide the lock, edit and clone icons of an item
    // whose size has not changed.
    updateCornersOf(item);
    return pointDistance(canvas.imageToComponent(item.corners[0]), canvas.imageToComponent(item.corners[2])) >= longTopEdge;
}

// Places the icons along the top edge, around its midpoint, in view coordinates; the reset icon
// sits in the middle of the opposite edge. With a spacing of 40, three icons stand at -40, 0 and
// 40. Two stand at -20 and 20, where the close icon takes the side that the other one leaves free.
PathPoint SxFunStuffPlacementTool::getItemIconPosition(SxFunItem& item, GenericAppDocument& canvas, float spacing, int icon) const
{
    updateCornersOf(item);
    const PathPoint c0 = canvas.imageToComponent(item.corners[0]), c2 = canvas.imageToComponent(item.corners[2]);
    if (icon == resetItemIcon)
        return halfway(canvas.imageToComponent(item.corners[1]), canvas.imageToComponent(item.corners[3]));

    const PathPoint m = halfway(c0, c2);
    const float length = pointDistance(c0, c2);
    // An edge of no length gives a zero direction, which puts these icons on the midpoint instead
    // of dividing by zero.
    const PathPoint u = length > 0.0f ? PathPoint((c2.x - c0.x) / length, (c2.y - c0.y) / length, 1.0f) : PathPoint(0.0f, 0.0f, 1.0f);
    const bool lockOrEdit = item.showsLockHandle || item.showsEditHandle;
    // The close icon is counted even when it is hidden, so the others keep their places.
    const int count = 1 + (lockOrEdit ? 1 : 0) + (item.showsCloneHandle ? 1 : 0);
    const float s = count == 3 ? spacing : spacing / 2.0f;
    const auto at = [&m, &u](float amount) { return PathPoint(m.x + u.x * amount, m.y + u.y * amount, 1.0f); };
    switch (icon)
    {
        case closeItemIcon:
            // On a short edge the second icon is not shown, so the close icon goes back to the
            // middle.
            if (count == 2 && length >= longTopEdge)
                return at(item.showsCloneHandle ? -s : s);
            return m;
        case lockOrEditIcon: return at(-s);
        case cloneItemIcon: return at(s);
        default: return m;
    }
}

// Needs a view. The conditions must match those in paintItemIcons, or an icon that is not drawn
// could be pressed.
bool SxFunStuffPlacementTool::iconShownOn(SxFunItem& item, int icon)
{
    switch (icon)
    {
        case closeItemIcon: return item.showsDeleteHandle;
        case resetItemIcon: return item.showsResetHandle;
        case lockOrEditIcon: return (item.showsLockHandle || item.showsEditHandle) && isTopEdgeLong(item, *getView());
        case cloneItemIcon: return item.showsCloneHandle && isTopEdgeLong(item, *getView());
        default: return false;
    }
}

PathPoint SxFunStuffPlacementTool::rotationHandlePosition(SxFunItem& item) const
{
    const PathPoint centre = toView(item.center);
    // Half the item's height on screen plus 25 view pixels: at zoom 0.5 a height of 200 gives 50 +
    // 25 = 75. At orientation 0 the sine is 0 and the cosine 1, so the handle lies straight below
    // the centre.
    const float reach = getZoom() * item.scale.y / 2.0f + 25.0f;
    return { centre.x + reach * (float) std::sin(item.orientation), centre.y + reach * (float) std::cos(item.orientation), 1.0f };
}

//==============================================================================
SxFunStuffPlacementTool::PressDistances SxFunStuffPlacementTool::measurePress(SxFunItem& item, const PathPoint& viewPoint,
                                                                             const PathPoint& imagePoint)
{
    updateCornersOf(item);
    const auto distanceTo = [&viewPoint](const PathPoint& at) { return pointDistance(at, viewPoint); };
    const auto iconDistance = [&](int icon) {
        // 5000 marks a hidden control: nearestOf starts from that value and accepts only smaller
        // distances, so a hidden one cannot win.
        return iconShownOn(item, icon) ? distanceTo(getItemIconPosition(item, *getView(), icon)) : 5000.0f;
    };
    PressDistances d;
    for (int i = 0; i < 4; ++i)
    {
        d.corner[i] = distanceTo(toView(item.corners[i]));
        d.cornerNear = d.cornerNear || d.corner[i] < handleReach;
    }
    d.centre = distanceTo(toView(item.center));
    // The limit is in view pixels, so an item can become small merely by zooming out.
    d.smallItem = pointDistance(toView(item.corners[0]), toView(item.corners[3])) < 50.0f;
    d.rotation = ! rotateWithCorners ? distanceTo(rotationHandlePosition(item)) : 5000.0f;
    d.close = iconDistance(closeItemIcon);
    d.lockOrEdit = iconDistance(lockOrEditIcon);
    d.clone = iconDistance(cloneItemIcon);
    d.reset = iconDistance(resetItemIcon);
    d.inside = item.containsPoint(imagePoint);
    return d;
}

// The lock or edit, clone and reset icons do not compete here; pressedMode tests them by reach
// alone. Only a strictly smaller distance replaces the current winner, so in a tie the control
// considered first is kept, a corner before the close icon.
SxFunStuffPlacementTool::Nearest SxFunStuffPlacementTool::nearestOf(const PressDistances& d)
{
    float nearest = 5000.0f;
    Nearest kind = Nearest::none;
    const auto consider = [&nearest, &kind](float distance, Nearest k) {
        if (distance < nearest)
        {
            nearest = distance;
            kind = k;
        }
    };
    for (float corner : d.corner)
        consider(corner, Nearest::corner);
    consider(d.close, Nearest::close);
    // A small item lets its centre compete with the corners, so that it can still be moved.
    if (d.smallItem)
        consider(d.centre, Nearest::centre);
    consider(d.rotation, Nearest::rotation);   // 5000 while it is hidden
    return kind;
}

// Turns a press on one item into a drag mode and records what the drag will need: the rotation
// start and handle index, or the pointer's offset from the centre. hit only says that the press
// touched the item or a control; it can be true together with funNothing, as for a press inside a
// locked item.
int SxFunStuffPlacementTool::pressedMode(SxFunItem& item, const PathPoint& viewPoint, const PathPoint& imagePoint, bool& hit)
{
    const PressDistances d = measurePress(item, viewPoint, imagePoint);
    hit = d.cornerNear || d.inside || std::min({ d.close, d.lockOrEdit, d.clone, d.reset, d.rotation }) < handleReach;
    if (! hit)
        return funNothing;

    const Nearest kind = nearestOf(d);
    const bool locked = item.isCurrentlyLocked;
    // A small item whose centre is nearest fails the last test and falls through to the move
    // below, although a corner is in reach.
    if (! locked && (d.cornerNear || d.rotation < handleReach) && (kind == Nearest::corner || kind == Nearest::rotation))
    {
        recordRotationStart(item, imagePoint);
        // Stands for the rotation handle unless a corner within reach replaces it in the loop.
        handleIndex = rotationHandleIndex;
        for (int i : cornerTestOrder)
            if (d.corner[i] < handleReach)
            {
                handleIndex = i;
                break;
            }
        return funHandle;
    }
    // The close, lock and clone icons also work on a locked item, so it can be unlocked again;
    // handles, reset and moving do not.
    if (d.close < handleReach && kind == Nearest::close)
        return funClose;
    // The picture shown at this place is the lock when the item has one (see the painting).
    if (d.lockOrEdit < handleReach)
        return item.showsLockHandle ? funLock : funEdit;
    if (d.clone < handleReach)
        return funClone;
    if (d.reset < handleReach)
        return locked ? funNothing : funReset;
    if (locked || ! d.inside)
        return funNothing;
    // Keeps the grabbed spot under the pointer. With the centre at (100, 100), a press at (110,
    // 95) stores (10, -5); a drag to (150, 95) then puts the centre at (140, 100) without a jump.
    pointerPosition = PathPoint(imagePoint.x - item.center.x, imagePoint.y - item.center.y, 1.0f);
    return funMove;
}

SxFunItem* SxFunStuffPlacementTool::topmostAt(const PathPoint& imagePoint, bool locked)
{
    // Walks from the end of the list, so of overlapping items with the given lock state the upper
    // one is found.
    auto& items = getItems();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((*it)->isCurrentlyLocked == locked && (*it)->containsPoint(imagePoint))
            return *it;
    return nullptr;
}

void SxFunStuffPlacementTool::selectItemUnder(const PathPoint& imagePoint)
{
    // Unlocked items first: a locked one underneath should not catch the press.
    SxFunItem* found = topmostAt(imagePoint, false);
    if (found == nullptr)
        found = topmostAt(imagePoint, true);
    // A press on empty space passes null on, which clears the selection.
    activeItem = found;
    selectItem(found);
}

void SxFunStuffPlacementTool::viewMouseDown(const juce::MouseEvent& event)
{
    if (getView() == nullptr || routeToPinch(event, 0))
        return;
    dragMode = funNothing;
    forgetGoneItems();
    const auto items = getItems();   // a copy: selecting may reorder the owner's list
    if (items.empty())
        return;
    const auto position = event.getPosition();
    lastViewPoint = PathPoint((float) position.x, (float) position.y, 1.0f);
    const PathPoint imagePoint = toImage(lastViewPoint);
    for (auto* item : items)
        updateCornersOf(*item);
    findActiveItem();

    bool decided = false;
    for (auto* item : items)
    {
        if (! item->isSelected)
            continue;
        activeItem = item;
        // The placement before any drag. The drag and the release hand it to the callback, and the
        // release measures from it how far the item moved.
        placementAtPress = *item;
        bool hit = false;
        dragMode = pressedMode(*item, lastViewPoint, imagePoint, hit);
        if (hit)
        {
            decided = true;
            break;
        }
    }
    // Also reached when a press hits the selected item but starts nothing, so an item below a
    // locked one can be picked. The mode stays funNothing here: this press only selects, and
    // moving the new item takes another press.
    if (! decided || dragMode == funNothing)
        selectItemUnder(imagePoint);
    repaintView();

    if (activeItem != nullptr && (dragMode == funMove || dragMode == funHandle)
        && (funStuffCallback == nullptr || funStuffCallback->repaintWhileDragging()))
        if (auto* mainComponent = getGenericAppComponent())
            mainComponent->renderRegion(getView()->getImageBounds(), 1);
}

//==============================================================================
void SxFunStuffPlacementTool::viewMouseDrag(const juce::MouseEvent& event)
{
    if (getView() == nullptr || routeToPinch(event, 1))
        return;
    forgetGoneItems();
    if (getItems().empty() || activeItem == nullptr || (dragMode != funMove && dragMode != funHandle))
        return;   // an icon press and a drag away from it do nothing
    dragItem(event, *activeItem, toImage(PathPoint(event.position.x, event.position.y, 1.0f)));
}

void SxFunStuffPlacementTool::moveKeepingCentreInImage(SxFunItem& item, const PathPoint& imagePoint)
{
    const PathPoint centre(imagePoint.x - pointerPosition.x, imagePoint.y - pointerPosition.y, 1.0f);
    // A centre that would leave the picture is ignored, so the item waits at its last accepted
    // place until the pointer returns.
    if (centreOnImage(centre, getView()->getImageSize()))
        item.center = centre;
}

void SxFunStuffPlacementTool::dragItem(const juce::MouseEvent& event, SxFunItem& item, const PathPoint& imagePoint)
{
    // Taken before the change, so that the refreshed region also covers the place the item leaves.
    const SxRectF before = item.getBoundingBox();
    const bool shift = event.mods.isShiftDown();
    {
        // The new placement and its corners are set under one lock, so that another holder of it
        // does not find new geometry with old corners. Rotation starts from the values at the
        // press instead of adding up steps: orientation 0.2 with the pointer's angle going from
        // 0.5 to 0.8 gives 0.5.
        const juce::ScopedLock held(itemsLock());
        if (dragMode == funMove)
            moveKeepingCentreInImage(item, imagePoint);
        else if (rotateWithCorners)
            applyCornerStep(item, imagePoint, ! shift, true);   // Shift scales without rotating
        else if (handleIndex < rotationHandleIndex)
            item.dragHandle(handleIndex, imagePoint, shift, false, minimumCornerDragSize);
        else
            item.orientation = (double) orientationAtPress - ((double) angleAtPress - (double) pointerAngle(imagePoint, item.center));
        item.updateCorners();
    }

    // Room for the handles, and for the rotation handle when it shows.
    const float margin = (rotateWithCorners ? 25.0f : 75.0f) / getZoom();
    SxRectF dirty = grownBy(unionOf(before, item.getBoundingBox()), margin);
    // The region is passed by pointer and used afterwards, so the owner can alter what gets
    // refreshed. The last argument is false during a drag and true once the change is final.
    if (funStuffCallback != nullptr)
        funStuffCallback->placementChanged(this, &item, placementAtPress, &dirty, false);
    refreshRegion(dirty, funStuffCallback == nullptr || funStuffCallback->repaintWhileDragging());
}

//==============================================================================
void SxFunStuffPlacementTool::viewMouseUp(const juce::MouseEvent& event)
{
    // While another pointer is still down the mode is kept; the item is released with the last
    // one.
    if (getView() == nullptr || routeToPinch(event, 2) || pointersDown() != 0)
        return;
    forgetGoneItems();
    if (activeItem != nullptr)
        releaseItem(event, *activeItem);
    dragMode = funNothing;
}

// An icon acts only if the pointer was not dragged since the press, so dragging away cancels it.
// The item must still be listed, which viewMouseUp checks just before.
void SxFunStuffPlacementTool::releaseItem(const juce::MouseEvent& event, SxFunItem& item)
{
    const bool click = ! event.mouseWasDraggedSinceMouseDown();
    SxRectF box = item.getBoundingBox();
    switch (dragMode)
    {
        case funClose:
            if (click && funStuffCallback != nullptr)
            {
                // The owner deletes it: nothing of it is touched afterwards.
                if (hoveredItem == &item)
                    hoveredItem = nullptr;
                // Cleared before the call, because the item may be gone when it returns.
                activeItem = nullptr;
                funStuffCallback->deleteItem(&item);
            }
            break;
        case funEdit:
            if (click)
                item.openEditMenu();
            break;
        case funReset:
            if (click && funStuffCallback != nullptr)
                funStuffCallback->resetItemPlacement(&item);
            break;
        case funClone:
            if (click)
                cloneItem(item);
            break;
        case funLock:
            if (click)
            {
                item.toggleLocked();
                repaintView();
            }
            break;
        case funMove:
        case funHandle:
            // A press inside the item that hardly moved it opens its editor and reports no change;
            // a handle press reports its placement even when nothing moved.
            if (dragMode == funMove && click && pointDistance(item.center, placementAtPress.center) < clickTolerance)
                item.openEditor(&event);
            else if (funStuffCallback != nullptr)
                funStuffCallback->placementChanged(this, &item, placementAtPress, &box, true);
            renderWholeImage(false);
            break;
        default:
            break;
    }
}

void SxFunStuffPlacementTool::cloneItem(SxFunItem& item)
{
    if (funStuffCallback == nullptr)
        return;
    // The preview thread may be drawing the list that the clone joins.
    finishPreview();
    // createInstance is virtual, so a derived item can supply an object of its own type for
    // copyFrom to fill.
    SxFunItem* clone = item.createInstance();
    clone->copyFrom(item);
    clone->isSelected = true;
    // The shift keeps the copy from hiding the original exactly. Centre and corners are set
    // without the lock, since the clone is not in the list yet.
    clone->center = PathPoint(item.center.x + cloneOffset, item.center.y + cloneOffset, 1.0f);
    clone->updateCorners();
    auto& items = getItems();
    {
        const juce::ScopedLock held(itemsLock());
        // Deselected together with the insertion, so that the list does not show two selected
        // items.
        item.isSelected = false;
        items.push_back(clone);
    }
    activeItem = clone;
    activeIndex = (int) items.size() - 1;

    SxRectF box = clone->getBoundingBox();
    funStuffCallback->itemSelected(this, clone);
    // The clone serves as its own earlier placement, so the owner sees a finished change with no
    // movement in it.
    funStuffCallback->placementChanged(this, clone, *clone, &box, true);
    if (auto* mainComponent = getGenericAppComponent())
    {
        mainComponent->renderRegion(box, 0);
        // Saved last, when the clone is listed and the owner has been told, so that the undo state
        // can include it.
        mainComponent->saveUndoState();
    }
    repaintView();
}

//==============================================================================
void SxFunStuffPlacementTool::viewMouseMove(const juce::MouseEvent& event)
{
    forgetGoneItems();
    if (getView() == nullptr || getItems().empty())
        return;
    const PathPoint imagePoint = toImage(PathPoint(event.position.x, event.position.y, 1.0f));
    SxFunItem* found = topmostAt(imagePoint, false);
    if (found == nullptr)
        found = topmostAt(imagePoint, true);
    // Nothing is repainted while the pointer stays over the same item.
    if (found == hoveredItem)
        return;
    SxRectF area;
    // Covers both items: one loses its outline and the other gains it.
    for (auto* item : { hoveredItem, found })
        if (item != nullptr)
            area.expandToInclude(item->getBoundingBox());
    hoveredItem = found;
    repaintImageRect(grownBy(area, 5.0f * getZoom()));
}

//==============================================================================
void SxFunStuffPlacementTool::paintItemIcons(juce::Graphics& g, SxFunItem& item)
{
    auto& canvas = *getView();
    const bool longTop = isTopEdgeLong(item, canvas);
    if (item.showsDeleteHandle)
        paintIcon(g, "butn_close", getItemIconPosition(item, canvas, closeItemIcon));
    if (item.showsCloneHandle && longTop)
        paintIcon(g, "butn_clone", getItemIconPosition(item, canvas, cloneItemIcon));
    // Chosen per item: a locked item's picture must not stay for the next one.
    if (item.showsLockHandle && longTop)
        paintIcon(g, item.isCurrentlyLocked ? "butn_lock" : "butn_unlock", getItemIconPosition(item, canvas, lockOrEditIcon));
    else if (item.showsEditHandle && longTop)
        paintIcon(g, "butn_edit", getItemIconPosition(item, canvas, lockOrEditIcon));
    if (item.showsResetHandle)
        paintIcon(g, "butn_reset", getItemIconPosition(item, canvas, resetItemIcon));
}

// The discs are painted last, so they lie over the outline and the icons.
void SxFunStuffPlacementTool::paintSelectedItem(juce::Graphics& g, const SxRectF& clip, SxFunItem& item)
{
    const juce::Colour level = handleColourOf(item);
    paintOutline(g, item, 2.0f, level);
    if (! rotateWithCorners)
        paintRotationHandle(g, clip, &item);
    paintItemIcons(g, item);
    for (int corner = 0; corner < 4; ++corner)
        paintHandleDisc(g, toView(item.corners[corner]), 16.0f, 14.0f, level);
    paintHandleDisc(g, toView(item.center), 16.0f, 14.0f, level);
}

void SxFunStuffPlacementTool::paintOverlay(juce::Graphics& g, const SxRectF& displayedRect)
{
    if (getView() == nullptr)
        return;
    auto* mainComponent = getGenericAppComponent();
    if (! paintDuringFullRender && mainComponent != nullptr && mainComponent->isBusy())
        return;
    forgetGoneItems();
    auto& items = getItems();
    if (items.empty())
        return;

    for (auto* item : items)
    {
        // Done for the selected item too, before it is skipped, because its handles are painted
        // from these corners further down.
        updateCornersOf(*item);
        if (item->isSelected)
            continue;
        const juce::Colour level = handleColourOf(*item);
        if (outlineAllItems)
            paintOutline(g, *item, 2.0f, level);
        else if (item == hoveredItem && highlightHoveredItem)
            paintOutline(g, *item, 1.1f, level.withAlpha((uint8_t) 150));
    }
    // Brings the index back in line with a list the owner may have changed. The search runs from
    // the top down and leaves 0 when nothing is selected, so the flag is tested again before
    // painting; the index is valid because the list is not empty.
    activeIndex = 0;
    for (size_t i = items.size(); i-- > 0;)
        if (items[i]->isSelected)
        {
            activeIndex = (int) i;
            break;
        }
    if (items[(size_t) activeIndex]->isSelected)
        paintSelectedItem(g, displayedRect, *items[(size_t) activeIndex]);
    // The owner paints over the handles, but is not called when the list is empty.
    if (funStuffCallback != nullptr)
        funStuffCallback->paintOverlay(this, g, getView());
}
