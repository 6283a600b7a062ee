/*
 * Lets items that lie on different layers of a document be selected, moved, turned, scaled, nudged
 * and removed together, by pointer and keys. What is selected is read from the layer list, so the
 * items are gathered again from the layers at each step, and a press, drag, release, nudge or
 * paint drops kept pointers to gone items before using them. A press picks a drag mode, a drag
 * applies that mode to the selected items, and a release tells the owning layers, saves an undo
 * state and returns to idle. Two or more selected items share one selection frame, whose changes
 * are carried over to them. Items are changed under their owners' locks, which are released before
 * the owners are called.
 */
#include "SxLayerFunStuffPlacementTool.h"

#include "tools/SxPlacementSteps.h"

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "app/Layer.h"
#include "app/LayerManager.h"
#include "panels/LayerController.h"
#include "widgets/SxComponent.h"

#include <algorithm>
#include <cmath>

using namespace sxplacement;

namespace
{
    // The corner modes have the same numbers as the corner indexes 0 to 3, which is why a press
    // can store a corner index straight into dragMode.
    bool isCornerMode(int mode) noexcept { return mode >= 0 && mode <= 3; }

    // The transform's edge handle of an edge drag mode; -1 for the other modes.
    int edgeHandleOf(int mode) noexcept
    {
        // Left is 6 and right is 7, the same pairs as in edgeTestOrder; the two tables must agree,
        // or a drag would pull another edge than the one that was pressed.
        switch (mode)
        {
            case SxPlacementTool::edgeTop: return 4;
            case SxPlacementTool::edgeBottom: return 5;
            case SxPlacementTool::edgeRight: return 7;
            case SxPlacementTool::edgeLeft: return 6;
            default: return -1;
        }
    }
    bool isEdgeMode(int mode) noexcept { return edgeHandleOf(mode) >= 0; }
    // A mode numbered from editIcon upwards counts as an icon press: viewMouseDrag ignores it and
    // releaseGesture acts on it at a click. A new drag mode must therefore be numbered below
    // editIcon.
    bool isIconMode(int mode) noexcept { return mode >= SxPlacementTool::editIcon; }

    // The order in which a press tries the corners; the first that qualifies wins, so corner 0
    // comes before 2, 3 and 1 where corners of a tiny frame coincide.
    constexpr int cornerTestOrder[] = { 0, 2, 3, 1 };
    struct EdgeHit
    {
        int handle, mode;
    };
    // Tried after the corners, first match first. In pressSingleItem the position in this table is
    // also the index into the measured edge distances, so the two must be walked in the same
    // order.
    constexpr EdgeHit edgeTestOrder[] = { { 4, SxPlacementTool::edgeTop }, { 5, SxPlacementTool::edgeBottom },
                                          { 6, SxPlacementTool::edgeLeft }, { 7, SxPlacementTool::edgeRight } };

    // The neutral frame: centred on the origin, not turned, 1 by 1. Its corners are worked out at
    // once, so that code reading them before a selection exists finds filled values.
    SxPlacement unitFrame()
    {
        SxPlacement frame(PathPoint(0.0f, 0.0f, 1.0f), 0.0, PathPoint(1.0f, 1.0f, 1.0f));
        frame.updateCorners();
        return frame;
    }

    // Averages x and y and sets the third coordinate to 1, as the other points here have it, so
    // the result can go straight into further point arithmetic.
    PathPoint halfway(const PathPoint& a, const PathPoint& b) noexcept
    {
        return { (a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, 1.0f };
    }

    const juce::Colour discGrey((uint8_t) 128, (uint8_t) 128, (uint8_t) 128);
}

SxLayerFunStuffPlacementTool::SxLayerFunStuffPlacementTool(const juce::String& name, const juce::Image& normal,
                                                           const juce::Image& over, const juce::Image& down)
    : SxFunStuffPlacementTool(name, normal, over, down), layerSelectionFrame(unitFrame()), previousFrame(unitFrame())
{
    // With this on, a press that hits nothing starts a rubber band, and clearing the selection
    // waits for the release. With it off, such a press goes on to selectByClick.
    allowRubberBand = true;
    activeIndex = 0;
    // This tool has no single owner to call: findItemOwner looks up the owner of each item
    // instead. While this stays null, repaintsWhileDragging answers true.
    funStuffCallback = nullptr;
}

SxLayerFunStuffPlacementTool::~SxLayerFunStuffPlacementTool() = default;

//==============================================================================
std::vector<SxFunItem*> SxLayerFunStuffPlacementTool::getAllLayerItems()
{
    // The list runs in layer order and, within a layer, in the owner's order. Hit tests walk it
    // from the back, so this order decides which of two overlapping items is taken. Layers that do
    // not hold placeable items are skipped, and without a panel or manager the list is empty.
    std::vector<SxFunItem*> all;
    if (layerPanel == nullptr || layerManager == nullptr)
        return all;
    const int count = layerManager->getNumLayers();
    for (int i = 1; i < count; ++i)   // the picture's own layer never takes part
        if (auto* owner = dynamic_cast<SxFunStuffPlacementToolCallback*>(layerManager->getLayer(i)))
        {
            const auto& items = owner->getPlacedItems(this);
            all.insert(all.end(), items.begin(), items.end());
        }
    return all;
}

Layer* SxLayerFunStuffPlacementTool::findItemLayer(const SxFunItem* item)
{
    // Nothing records an item's layer, so the layers are searched and the first one that lists the
    // item is the answer. A null result also means that the item no longer belongs to any layer,
    // so callers must check for it.
    if (item == nullptr || layerPanel == nullptr || layerManager == nullptr)
        return nullptr;
    const int count = layerManager->getNumLayers();
    for (int i = 1; i < count; ++i)
    {
        Layer* layer = layerManager->getLayer(i);
        if (auto* owner = dynamic_cast<SxFunStuffPlacementToolCallback*>(layer))
            if (isListed(item, owner->getPlacedItems(this)))
                return layer;
    }
    return nullptr;
}

SxFunStuffPlacementToolCallback* SxLayerFunStuffPlacementTool::findItemOwner(const SxFunItem* item)
{
    // A dynamic_cast of null gives null, so an item without a layer simply has no owner.
    return dynamic_cast<SxFunStuffPlacementToolCallback*>(findItemLayer(item));
}

namespace
{
    // Holds a set of locks for the length of a scope. They are entered in the order given and left
    // in reverse, so the order must come sorted from itemLocksOf. It cannot be copied, as a second
    // object would leave the same locks again.
    class HeldItemLocks
    {
    public:
        explicit HeldItemLocks(std::vector<juce::CriticalSection*> toHold) : locks(std::move(toHold))
        {
            for (auto* lock : locks)
                lock->enter();
        }
        ~HeldItemLocks()
        {
            for (auto it = locks.rbegin(); it != locks.rend(); ++it)
                (*it)->exit();
        }
        HeldItemLocks(const HeldItemLocks&) = delete;
        HeldItemLocks& operator=(const HeldItemLocks&) = delete;

    private:
        std::vector<juce::CriticalSection*> locks;
    };
}

// Gives the locks that guard these items, each once and sorted by address. For items on layers A,
// B and A the result is one lock of A and one of B. The fixed order keeps two threads that need
// overlapping sets from each holding a lock the other waits for. Items without an owner, or whose
// owner has no lock, add nothing.
std::vector<juce::CriticalSection*> SxLayerFunStuffPlacementTool::itemLocksOf(const std::vector<SxFunItem*>& items)
{
    std::vector<juce::CriticalSection*> locks;
    for (auto* item : items)
        if (auto* owner = findItemOwner(item))
            if (auto* lock = owner->getItemsLock())
                locks.push_back(lock);
    std::sort(locks.begin(), locks.end());
    locks.erase(std::unique(locks.begin(), locks.end()), locks.end());
    return locks;
}

void SxLayerFunStuffPlacementTool::updateCornersOf(SxFunItem& item)
{
    // The corners are stored in the item and rewritten here, so even a mere hit test needs the
    // owner's lock.
    const HeldItemLocks held(itemLocksOf({ &item }));
    item.updateCorners();
}

bool SxLayerFunStuffPlacementTool::isItemOnSelectedLayer(const SxFunItem* item)
{
    // Selection belongs to the layer and not to the item: if a layer holds several items, they are
    // all selected or all unselected together.
    const Layer* layer = findItemLayer(item);
    return layer != nullptr && layer->isSelectedInList();
}

std::vector<SxFunItem*> SxLayerFunStuffPlacementTool::getSelectedLayerItems()
{
    // Keeps the order of getAllLayerItems. The copies taken at a press are matched to this list by
    // position, so the order must stay stable between press and release.
    std::vector<SxFunItem*> chosen;
    for (auto* item : getAllLayerItems())
        if (isItemOnSelectedLayer(item))
            chosen.push_back(item);
    return chosen;
}

SxRectF SxLayerFunStuffPlacementTool::getItemsBounds(std::vector<SxFunItem*> items)
{
    // An empty list gives a rectangle of zeros, without touching a lock.
    if (items.empty())
        return { 0.0f, 0.0f, 0.0f, 0.0f };
    SxRectF bounds;
    // The locks are held over the whole loop, so the box comes from one state of the items and not
    // from a mix of earlier and later placements. Callers must not expect them to be held after
    // the return.
    const HeldItemLocks held(itemLocksOf(items));
    for (auto* item : items)
    {
        item->updateCorners();
        bounds.expandToInclude(item->getBoundingBox());
    }
    return bounds;
}

// Clears kept item pointers that no layer lists any more. Call it after anything that may remove a
// layer and at the start of an event, before a kept pointer is followed.
void SxLayerFunStuffPlacementTool::forgetGoneItems()
{
    const auto all = getAllLayerItems();
    if (! isListed(pressedItem, all))
        pressedItem = nullptr;
    if (! isListed(hoveredLayerItem, all))
        hoveredLayerItem = nullptr;
    // Runs backwards, so an erase does not shift the entries still to be looked at. The copy at
    // the same index goes too: if B goes from A, B, C, the copies left are those of A and C and
    // still match.
    for (size_t i = nudgedItems.size(); i-- > 0;)
        if (! isListed(nudgedItems[i], all))
        {
            nudgedItems.erase(nudgedItems.begin() + (std::ptrdiff_t) i);
            if (i < nudgeStartCopies.size())
                nudgeStartCopies.erase(nudgeStartCopies.begin() + (std::ptrdiff_t) i);
        }
    // The copies pair with the selection by position: once an item went they pair no more.
    if (itemsAtPress.size() != getSelectedLayerItems().size())
        itemsAtPress.clear();
}

void SxLayerFunStuffPlacementTool::takeCopiesAtPress()
{
    // Copies just the placement part of the selected items, in selection order. These are the old
    // values for the reports, for axis locking and for telling a click from a move.
    itemsAtPress.clear();
    for (auto* item : getSelectedLayerItems())
        itemsAtPress.push_back(*item);
}

//==============================================================================
bool SxLayerFunStuffPlacementTool::isLayerItemTopEdgeLong(SxFunItem* item)
{
    // Measures the top edge, between corners 0 and 2, in view units, so the answer changes with
    // the zoom. Below the limit there is no room for the lock, edit and clone icons, which are
    // then neither drawn nor pressable.
    if (item == nullptr || getView() == nullptr)
        return false;
    updateCornersOf(*item);
    return pointDistance(toView(item->corners[0]), toView(item->corners[2])) >= longTopEdge;
}

// Gives an icon's centre in view coordinates. Drawing and hit testing both ask here, so an icon is
// pressed where it is seen. The item must not be null.
PathPoint SxLayerFunStuffPlacementTool::getLayerItemIconPosition(SxFunItem* item, float spacing, int icon)
{
    updateCornersOf(*item);
    // The reset icon sits on the middle of the edge opposite the top one and takes no part in the
    // row laid out below.
    if (icon == resetItemIcon)
        return halfway(toView(item->corners[1]), toView(item->corners[3]));
    // The row of icons turns with the item. At orientation 0 its base is the top edge's middle
    // moved by spacing along y, and the row runs along positive x. At a quarter turn the shift is
    // along x and the row runs along negative y.
    const float sine = (float) std::sin(item->orientation), cosine = (float) std::cos(item->orientation);
    const PathPoint top = halfway(toView(item->corners[0]), toView(item->corners[2]));
    const PathPoint base(top.x + spacing * sine, top.y + spacing * cosine, 1.0f);
    const PathPoint u(cosine, -sine, 1.0f);
    // Lock and edit share one place, so they count once, and close always counts. Three icons
    // stand at -34, 0 and 34 with close in the middle; two stand at -17 and 17.
    const int count = 1 + (item->showsLockHandle || item->showsEditHandle ? 1 : 0) + (item->showsCloneHandle ? 1 : 0);
    const float s = count == 3 ? 34.0f : 17.0f;
    const auto at = [&base, &u](float amount) { return PathPoint(base.x + u.x * amount, base.y + u.y * amount, 1.0f); };
    switch (icon)
    {
        case closeItemIcon:
            // With two icons, close moves to the side the other leaves free: with a clone icon at
            // 17 it goes to -17, with a lock or edit icon at -17 it goes to 17. On a short top
            // edge the other icon is not drawn, so close stays in the middle.
            if (count == 2 && isLayerItemTopEdgeLong(item))
                return at(item->showsCloneHandle ? -17.0f : 17.0f);
            return base;
        case lockOrEditIcon: return at(-s);
        case cloneItemIcon: return at(s);
        default: return base;
    }
}

//==============================================================================
void SxLayerFunStuffPlacementTool::resetLayerFrame()
{
    layerSelectionFrame = unitFrame();
}

void SxLayerFunStuffPlacementTool::rebuildLayerFrame()
{
    // Starts from the neutral frame, so an empty selection leaves no old frame behind that could
    // still be hit.
    resetLayerFrame();
    const auto chosen = getSelectedLayerItems();
    if (chosen.empty())
        return;
    const SxRectF box = getItemsBounds(chosen);
    layerSelectionFrame.center = PathPoint((box.left + box.right) / 2.0f, (box.top + box.bottom) / 2.0f, 1.0f);
    // The size is one more than the box, cut to a whole number: a box from 10 to 20.5 gives 11.5
    // and so a width of 11.
    layerSelectionFrame.scale = PathPoint((float) (int) (box.right - box.left + 1.0f), (float) (int) (box.bottom - box.top + 1.0f), 1.0f);
    // The new frame is upright whatever the items' own angles are, so a turn made with an earlier
    // frame is not carried on.
    layerSelectionFrame.orientation = 0.0;
    layerSelectionFrame.updateCorners();
}

void SxLayerFunStuffPlacementTool::selectItemLayer(SxFunItem* item, bool addToSelection)
{
    resetLayerFrame();
    if (layerPanel == nullptr)
        return;
    if (item == nullptr)
    {
        layerPanel->selectItemForLayer(nullptr, addToSelection);
        return;
    }
    Layer* layer = findItemLayer(item);
    if (layer == nullptr)
        return;
    // A plain press on an item whose layer is already selected leaves the selection as it is, so
    // it does not shrink a selection of several to one.
    if (layer->isSelectedInList() && ! addToSelection)
        return;
    // The frame is measured after the panel has been told, because it is built from the selection
    // that the layer list then shows.
    layerPanel->selectItemForLayer(layer, layer->isSelectedInList() || addToSelection);
    rebuildLayerFrame();
}

void SxLayerFunStuffPlacementTool::removeSelectedItemLayers()
{
    if (layerPanel == nullptr)
        return;
    // The layers are collected before the first one is removed, as a removal changes the lists
    // being walked. A layer with three selected items is entered once and so removed once.
    std::vector<Layer*> layers;
    for (auto* item : getSelectedLayerItems())
        if (Layer* layer = findItemLayer(item); layer != nullptr && std::find(layers.begin(), layers.end(), layer) == layers.end())
            layers.push_back(layer);
    for (Layer* layer : layers)
        layerPanel->removeItemForLayer(layer);
    // The removed layers' items may still be kept as pressed, hovered or nudged; they must be
    // forgotten before the repaint.
    forgetGoneItems();
    resetLayerFrame();
    repaintView();
}

void SxLayerFunStuffPlacementTool::resetSelectedItems()
{
    for (auto* item : getSelectedLayerItems())
        if (auto* owner = findItemOwner(item))
            owner->resetItemPlacement(item);
}

void SxLayerFunStuffPlacementTool::reportSelectedItemsChanged(bool finished)
{
    // Tells each owner the old placement of its item, taken at the press, next to the current one.
    // Without a matching copy the current placement stands in for the old one, so that report
    // shows no difference.
    const auto chosen = getSelectedLayerItems();
    SxRectF dirty = getItemsBounds(chosen);
    for (size_t j = 0; j < chosen.size(); ++j)
        if (auto* owner = findItemOwner(chosen[j]))
            owner->placementChanged(this, chosen[j], j < itemsAtPress.size() ? itemsAtPress[j] : SxPlacement(*chosen[j]),
                                    &dirty, finished);
    // The undo state is saved once, after the owners have been told, so a move of five items is
    // undone in one step.
    if (finished)
        if (auto* mainComponent = getGenericAppComponent())
            mainComponent->saveUndoState();
}

void SxLayerFunStuffPlacementTool::reportNudgedItemsChanged(bool finished)
{
    // Works like reportSelectedItemsChanged, but on the nudge's own list and copies, because the
    // selection may change between the first key press and the end of the nudge.
    SxRectF dirty = getItemsBounds(nudgedItems);
    for (size_t j = 0; j < nudgedItems.size(); ++j)
        if (auto* owner = findItemOwner(nudgedItems[j]))
            owner->placementChanged(this, nudgedItems[j], j < nudgeStartCopies.size() ? nudgeStartCopies[j] : SxPlacement(*nudgedItems[j]),
                                    &dirty, finished);
    if (finished)
        if (auto* mainComponent = getGenericAppComponent())
            mainComponent->saveUndoState();
}

void SxLayerFunStuffPlacementTool::reportSelectedItem()
{
    const auto chosen = getSelectedLayerItems();
    // With none or several selected there is no one item whose settings could be shown, so nobody
    // is told.
    if (chosen.size() == 1)
        if (auto* owner = findItemOwner(chosen.front()))
            owner->itemSelected(this, chosen.front());
}

void SxLayerFunStuffPlacementTool::renderDocumentRegion(const SxRectF& imageRect, bool duringGesture)
{
    if (auto* mainComponent = getGenericAppComponent())
        mainComponent->renderRegion(imageRect, duringGesture ? 1 : 0);
}

void SxLayerFunStuffPlacementTool::setOptionPanelShown(bool shown)
{
    // Hides the panel through its opacity. To JUCE it remains a visible component and keeps its
    // bounds, so the tool bar's layout does not shift.
    if (auto* panel = getToolUIComponent())
        panel->setAlpha(shown ? 1.0f : 0.0f);
}

bool SxLayerFunStuffPlacementTool::repaintsWhileDragging()
{
    return funStuffCallback == nullptr || funStuffCallback->repaintWhileDragging();
}

bool SxLayerFunStuffPlacementTool::fullRenderRunning() const
{
    auto* mainComponent = getGenericAppComponent();
    return mainComponent != nullptr && mainComponent->isBusy();
}

void SxLayerFunStuffPlacementTool::refreshDirty(const SxRectF& imageRect)
{
    // The picture is rendered just when dragging should show it, but the view is repainted in
    // either case, since the handles drawn over the picture have moved.
    if (repaintsWhileDragging())
        renderDocumentRegion(imageRect, true);
    repaintImageRect(imageRect);
}

SxRectF SxLayerFunStuffPlacementTool::dirtyMargin(const SxRectF& rect, const std::vector<SxFunItem*>& items) const
{
    // The margin makes room for discs and icons that reach past the item's box. It is a view
    // distance divided by the zoom to give image units: 95 becomes 47.5 at zoom 2 and 190 at zoom
    // 0.5. Several items, or one with edge handles, get the wide margin.
    const bool wide = items.size() >= 2 || (items.size() == 1 && items.front()->isFreeFormAspect);
    return grownBy(rect, (wide ? 95.0f : 25.0f) / getZoom());
}

//==============================================================================
void SxLayerFunStuffPlacementTool::setSelected(bool shouldBeSelected)
{
    SxPlacementTool::setSelected(shouldBeSelected);
    // Builds the shared frame from the items' present bounds. A single item needs none, as it
    // shows its own handles.
    if (shouldBeSelected && getSelectedLayerItems().size() >= 2)
        rebuildLayerFrame();
}

void SxLayerFunStuffPlacementTool::layerChanged()
{
    // Comes first, as the layer change may have removed items that the repaint and the frame would
    // otherwise use.
    forgetGoneItems();
    repaintView();
    const auto chosen = getSelectedLayerItems();
    setOptionPanelShown(chosen.size() == 1);
    resetLayerFrame();
    if (chosen.size() >= 2)
        rebuildLayerFrame();
}

void SxLayerFunStuffPlacementTool::buttonClicked(juce::Button* button)
{
    // The button is known by its name alone, so the name here must match the one given where the
    // button is made.
    if (button != nullptr && button->getName() == "resetToolButton")
        resetSelectedItems();
    else
        SxFunStuffPlacementTool::buttonClicked(button);
}

//==============================================================================
bool SxLayerFunStuffPlacementTool::withinReach(const PathPoint& viewPoint, const PathPoint& at) const
{
    // Both points are in view coordinates, so a handle is equally easy to hit at any zoom. A
    // distance equal to the reach is already a miss.
    return pointDistance(viewPoint, at) < handleReach;
}

// Tells viewMouseDown whether a press touches anything; if not, a rubber band begins. Locked items
// and items on hidden layers count as touched too, so a press on them starts no band, though
// topmostUnlockedAt passes them over.
bool SxLayerFunStuffPlacementTool::hitTestPlacement(const PathPoint& imagePoint)
{
    const auto all = getAllLayerItems();
    for (auto* item : all)
    {
        updateCornersOf(*item);
        if (item->containsPoint(imagePoint))
            return true;
    }
    const auto chosen = getSelectedLayerItems();
    const PathPoint viewPoint = toView(imagePoint);
    // With several selected, the shared frame's corners, inside and edges are tested, and not the
    // handles of the single items, which are not drawn then.
    if (chosen.size() >= 2)
    {
        layerSelectionFrame.updateCorners();
        for (int corner = 0; corner < 4; ++corner)
            if (withinReach(viewPoint, toView(layerSelectionFrame.corners[corner])))
                return true;
        if (layerSelectionFrame.containsPoint(imagePoint))
            return true;
        if (showSelectionEdgeHandles)
            for (int edge = 4; edge < 8; ++edge)
                if (withinReach(viewPoint, toView(layerSelectionFrame.getHandlePoint(edge))))
                    return true;
        return false;
    }
    if (chosen.size() != 1)
        return false;
    SxFunItem* item = chosen.front();
    // Corners, edge handles and icons reach past the item's outline, so they need tests of their
    // own; otherwise a press on their outer half would start a rubber band.
    for (int corner = 0; corner < 4; ++corner)
        if (withinReach(viewPoint, toView(item->corners[corner])))
            return true;
    if (showEdgeHandles)
        for (int edge = 4; edge < 8; ++edge)
            if (withinReach(viewPoint, toView(item->getHandlePoint(edge))))
                return true;
    const std::pair<int, bool> icons[] = { { closeItemIcon, showCloseAction }, { lockOrEditIcon, showEditAction },
                                           { cloneItemIcon, showCloneAction } };
    for (const auto& [icon, shown] : icons)
        if (shown && withinReach(viewPoint, getLayerItemIconPosition(item, iconSpacing, icon)))
            return true;
    return item->containsPoint(imagePoint);
}

SxFunItem* SxLayerFunStuffPlacementTool::topmostUnlockedAt(const std::vector<SxFunItem*>& items, const PathPoint& imagePoint)
{
    // Walks from the back, so the later of two overlapping items wins. Locked items and those on
    // hidden layers are passed over and do not block what lies beneath: with a locked B over an
    // unlocked A, the result is A.
    for (size_t i = items.size(); i-- > 0;)
    {
        SxFunItem* item = items[i];
        updateCornersOf(*item);
        const Layer* layer = findItemLayer(item);
        if (! item->isCurrentlyLocked && item->containsPoint(imagePoint) && layer != nullptr && layer->isVisible())
            return item;
    }
    return nullptr;
}

// Starts a corner drag or a move of the shared frame. False means the press missed the frame, and
// the caller then selects by click.
bool SxLayerFunStuffPlacementTool::pressFrameOfSeveral(const PathPoint& viewPoint, const PathPoint& imagePoint)
{
    // The first drag step measures its turn and its mapping against this copy, so it has to be the
    // frame as it stood at the press.
    previousFrame = layerSelectionFrame;
    layerSelectionFrame.updateCorners();
    float cornerDistance[4];
    bool cornerNear = false;
    for (int corner = 0; corner < 4; ++corner)
    {
        cornerDistance[corner] = pointDistance(viewPoint, toView(layerSelectionFrame.corners[corner]));
        cornerNear = cornerNear || cornerDistance[corner] < handleReach;
    }
    const bool inside = layerSelectionFrame.containsPoint(imagePoint);
    if (! cornerNear && ! inside)
        return false;
    float nearest = 5000.0f;
    for (float d : cornerDistance)
        nearest = std::min(nearest, d);
    // On a frame whose diagonal is under 50 view units the centre competes with the corners, so
    // that it can still be moved. With a corner at 8 and the centre at 5, nearest becomes 5, no
    // corner equals it, and the press falls through to moving.
    const bool small = pointDistance(toView(layerSelectionFrame.corners[0]), toView(layerSelectionFrame.corners[3])) < 50.0f;
    if (small)
        nearest = std::min(nearest, pointDistance(viewPoint, toView(layerSelectionFrame.center)));
    // Comparing floats for equality works here because nearest is a plain copy of one of the
    // measured distances.
    if (cornerNear && nearest < handleReach && std::any_of(std::begin(cornerDistance), std::end(cornerDistance),
                                                           [nearest](float d) { return d == nearest; }))
    {
        recordRotationStart(layerSelectionFrame, imagePoint);
        for (int corner : cornerTestOrder)
            if (cornerDistance[corner] < handleReach)
            {
                dragMode = corner;
                break;
            }
        return true;
    }
    if (! inside)
        return false;
    dragMode = moving;
    // moveSeveral adds up steps from the last pointer position, so the first step must start at
    // the press.
    lastPointer = imagePoint;
    return true;
}

// Finds what a press on the one selected item means and sets the drag mode. It tries corners, then
// edges, then icons, then the item's body. False leaves the mode idle and lets the caller select
// by click.
bool SxLayerFunStuffPlacementTool::pressSingleItem(SxFunItem& item, const PathPoint& viewPoint, const PathPoint& imagePoint)
{
    pressedItem = &item;
    // Kept for the whole gesture: moveSingle locks its axis to this centre, and releaseGesture
    // compares with it to tell a click from a move.
    placementAtPress = item;
    updateCornersOf(item);
    const auto distanceTo = [&viewPoint, this](const PathPoint& imageAt) { return pointDistance(viewPoint, toView(imageAt)); };
    float corner[4], edge[4];
    bool handleNear = false;
    for (int i = 0; i < 4; ++i)
    {
        corner[i] = distanceTo(item.corners[i]);
        // Edges work on free-form items alone. For others the distance is set to 5000, which puts
        // them out of the running without a special case further down.
        edge[i] = item.isFreeFormAspect ? distanceTo(item.getHandlePoint(edgeTestOrder[i].handle)) : 5000.0f;
        handleNear = handleNear || corner[i] < handleReach || edge[i] < handleReach;
    }
    const auto iconDistance = [&](int icon) { return pointDistance(viewPoint, getLayerItemIconPosition(&item, iconSpacing, icon)); };
    const float close = iconDistance(closeItemIcon), lockOrEdit = iconDistance(lockOrEditIcon), clone = iconDistance(cloneItemIcon),
                reset = iconDistance(resetItemIcon);
    const bool iconNear = close < handleReach || lockOrEdit < handleReach || clone < handleReach || reset < handleReach;
    if (! handleNear && ! iconNear && ! item.containsPoint(imagePoint))
        return false;

    // The close icon competes with the handles, and so does the centre of a small item. With close
    // at 6 and a corner at 9, nearest is 6, no handle equals it, and the press ends at the close
    // icon. The other icons do not compete, so a nearest handle wins over them.
    float nearest = std::min(5000.0f, close);
    for (int i = 0; i < 4; ++i)
        nearest = std::min({ nearest, corner[i], edge[i] });
    if (pointDistance(toView(item.corners[0]), toView(item.corners[3])) < 50.0f)
        nearest = std::min(nearest, distanceTo(item.center));
    const bool longTop = isLayerItemTopEdgeLong(&item);

    // A locked item skips its handles, but its icons are still tried below, so that it can be
    // unlocked again.
    if (! item.isCurrentlyLocked && handleNear)
    {
        int mode = -1;
        for (int c : cornerTestOrder)
            if (corner[c] < handleReach && corner[c] == nearest && mode < 0)
                mode = c;
        // Edges are tried after the corners and only if none matched, so a corner wins a tie with
        // an edge.
        for (int i = 0; i < 4 && mode < 0; ++i)
            if (edge[i] < handleReach && edge[i] == nearest)
                mode = edgeTestOrder[i].mode;
        if (mode >= 0)
        {
            recordRotationStart(item, imagePoint);
            dragMode = mode;
            return true;
        }
    }
    // The order of these cases matters. Lock and edit share one place, and the edit case demands
    // that no lock is shown, so lock wins when both are set. A locked item answers to its icons
    // other than reset, and on its body gives false.
    if (item.showsDeleteHandle && close < handleReach && close == nearest)
        dragMode = closeIcon;
    else if (lockOrEdit < handleReach && item.showsEditHandle && ! item.showsLockHandle && longTop)
        dragMode = editIcon;
    else if (clone < handleReach && item.showsCloneHandle && longTop)
        dragMode = cloneIcon;
    else if (lockOrEdit < handleReach && item.showsLockHandle && longTop)
        dragMode = lockIconPress;
    else if (reset < handleReach && ! item.isCurrentlyLocked && item.showsResetHandle)
        dragMode = resetIconPress;
    else if (reset < handleReach && item.isCurrentlyLocked)
        return false;
    else if (item.isCurrentlyLocked || ! item.containsPoint(imagePoint))
        return false;
    else
    {
        dragMode = moving;
        // Remembers where the item was grabbed, so its centre does not jump to the pointer. A
        // press at (120, 80) on an item centred at (100, 90) keeps (20, -10); moving the pointer
        // to (130, 80) then puts the centre at (110, 90).
        offsetToCentre = PathPoint(imagePoint.x - item.center.x, imagePoint.y - item.center.y, 1.0f);
    }
    return true;
}

void SxLayerFunStuffPlacementTool::selectByClick(const PathPoint& imagePoint, bool ctrl)
{
    // A press that selects an item leaves the drag mode idle, so that same press cannot also drag
    // it; moving it takes another press.
    if (SxFunItem* item = topmostUnlockedAt(getAllLayerItems(), imagePoint))
    {
        selectItemLayer(item, ctrl);
        repaintView();
        return;
    }
    dragMode = idle;
    pressedItem = nullptr;
    selectItemLayer(nullptr, ctrl);
    repaintView();
}

void SxLayerFunStuffPlacementTool::viewMouseDown(const juce::MouseEvent& event)
{
    // While a nudge is open, presses do nothing, so its items are not dragged before their change
    // is reported. The timer ends this state.
    if (nudging)
    {
        dragMode = idle;
        return;
    }
    // An axis chosen with shift lasts for one gesture, so each press starts free again.
    moveAxis = axisFree;
    if (getView() == nullptr || routeToPinch(event, 0))
        return;

    dragMode = idle;
    // The copies must be taken after gone items are dropped and before the press changes the
    // selection.
    forgetGoneItems();
    takeCopiesAtPress();
    if (getAllLayerItems().empty())
        return;
    const PathPoint viewPoint(event.position.x, event.position.y, 1.0f);
    const PathPoint imagePoint = toImage(viewPoint);
    lastViewPoint = viewPoint;
    lastImagePoint = imagePoint;

    // This comes before the selection tests, so a press on empty ground leaves the selection
    // untouched until the band is released.
    if (allowRubberBand && ! hitTestPlacement(imagePoint))
    {
        dragMode = rubberBand;
        pressPoint = rubberBandStart = rubberBandEnd = imagePoint;
        return;
    }
    const bool ctrl = event.mods.isCtrlDown();
    const auto chosen = getSelectedLayerItems();
    bool handled = false;
    if (ctrl)
    {
        // With ctrl, items already selected are looked at before the rest, so a selected item is
        // found even beneath an unselected one.
        if (SxFunItem* item = topmostUnlockedAt(chosen, imagePoint))
        {
            selectItemLayer(item, true);
            handled = true;
        }
    }
    else if (chosen.size() >= 2)
        handled = pressFrameOfSeveral(viewPoint, imagePoint);
    else if (chosen.size() == 1)
        handled = pressSingleItem(*chosen.front(), viewPoint, imagePoint);
    if (! handled)
        selectByClick(imagePoint, ctrl);

    if (pressedItem != nullptr && (isCornerMode(dragMode) || isEdgeMode(dragMode) || dragMode == moving) && repaintsWhileDragging())
        renderDocumentRegion(getView()->getImageBounds(), true);
    // moveSeveral measures the whole way from here to choose the axis.
    pressPoint = imagePoint;
}

//==============================================================================
void SxLayerFunStuffPlacementTool::dragRubberBandTo(const PathPoint& imagePoint)
{
    // The margin is 50 view units turned into image units, so the band's line is still covered
    // when zoomed out.
    const float margin = 50.0f / getZoom();
    const auto spanned = [this, margin] {
        SxRectF band(std::min(rubberBandStart.x, rubberBandEnd.x), std::min(rubberBandStart.y, rubberBandEnd.y),
                     std::max(rubberBandStart.x, rubberBandEnd.x), std::max(rubberBandStart.y, rubberBandEnd.y));
        return SxRectF(band.left - margin, band.top - margin, band.right + margin, band.bottom + margin);
    };
    const SxRectF before = spanned();
    rubberBandEnd = imagePoint;
    // Covers the band before and after the step; a shrinking band would otherwise leave its old
    // outline on the view.
    repaintImageRect(unionOf(before, spanned()));
}

void SxLayerFunStuffPlacementTool::fixAxis(float dx, float dy, bool shift)
{
    // The axis is chosen once per gesture. Letting go of shift later does not free it, and neither
    // does a change of direction.
    if (! shift || moveAxis != axisFree)
        return;
    // A tie goes to the vertical axis: with both distances equal, the horizontal one is not the
    // greater.
    if (std::abs(dx) >= axisLockDistance || std::abs(dy) >= axisLockDistance)
        moveAxis = std::abs(dx) > std::abs(dy) ? axisHorizontal : axisVertical;
}

void SxLayerFunStuffPlacementTool::moveSingle(SxFunItem& item, const PathPoint& imagePoint, bool shift)
{
    const PathPoint atPress = placementAtPress.center;
    // Works from the pointer's position and not in steps, so a drag that is stopped at the border
    // catches up when the pointer comes back.
    PathPoint candidate(imagePoint.x - offsetToCentre.x, imagePoint.y - offsetToCentre.y, 1.0f);
    fixAxis(candidate.x - atPress.x, candidate.y - atPress.y, shift);
    if (moveAxis == axisHorizontal)
        candidate.y = atPress.y;
    else if (moveAxis == axisVertical)
        candidate.x = atPress.x;
    // A centre that would not lie on the image is refused whole, and the item stays at its last
    // accepted place.
    if (centreOnImage(candidate, getView()->getImageSize()))
        item.center = candidate;
    item.updateCorners();
}

void SxLayerFunStuffPlacementTool::moveSeveral(const std::vector<SxFunItem*>& items, const PathPoint& imagePoint, bool shift)
{
    // Moves in steps from the last pointer position, while the axis is chosen from the whole way
    // since the press, as a single step is often too short to show a direction.
    float dx = imagePoint.x - lastPointer.x, dy = imagePoint.y - lastPointer.y;
    fixAxis(imagePoint.x - pressPoint.x, imagePoint.y - pressPoint.y, shift);
    for (size_t j = 0; j < items.size(); ++j)
    {
        SxFunItem& item = *items[j];
        // Before the axis was fixed, the items may have drifted off it. An item pressed at y 50
        // and moved to 53 goes back to 50 once the horizontal axis is chosen.
        if (j < itemsAtPress.size() && moveAxis == axisHorizontal)
            item.center.y = itemsAtPress[j].center.y;
        else if (j < itemsAtPress.size() && moveAxis == axisVertical)
            item.center.x = itemsAtPress[j].center.x;
    }
    if (moveAxis == axisHorizontal)
        dy = 0.0f;
    else if (moveAxis == axisVertical)
        dx = 0.0f;
    for (auto* item : items)
    {
        item->center = PathPoint(item->center.x + dx, item->center.y + dy, 1.0f);
        item->updateCorners();
    }
    layerSelectionFrame.center = PathPoint(layerSelectionFrame.center.x + dx, layerSelectionFrame.center.y + dy, 1.0f);
    layerSelectionFrame.updateCorners();
    lastPointer = imagePoint;
}

void SxLayerFunStuffPlacementTool::cornerSingle(SxFunItem& item, const PathPoint& imagePoint, bool shift)
{
    // Passes the opposite of shift, as cornerSeveral does; there it goes with items that keep
    // their angle while shift is held.
    applyCornerStep(item, imagePoint, ! shift, true);
    item.updateCorners();
}

SxRectF SxLayerFunStuffPlacementTool::cornerSeveral(const std::vector<SxFunItem*>& items, const PathPoint& imagePoint, bool shift)
{
    // The returned area covers the frame before and after the step, as its handles lie outside the
    // items' own boxes.
    const SxRectF frameBefore = layerSelectionFrame.getBoundingBox();
    previousFrame.updateCorners();
    const float factor = applyCornerStep(layerSelectionFrame, imagePoint, ! shift, true);
    layerSelectionFrame.updateCorners();
    // The turn of this one step, not of the whole gesture, since the items already carry the
    // earlier steps.
    const double turn = layerSelectionFrame.orientation - previousFrame.orientation;
    for (auto* item : items)
    {
        if (! shift)
            item->orientation += turn;
        item->scale = PathPoint(item->scale.x * factor, item->scale.y * factor, 1.0f);
        float u = item->center.x, v = item->center.y;
        // Expresses the item's centre within the old frame's unit square and reads it back from
        // the new frame, so the group keeps its arrangement. If the frame doubles about a fixed
        // centre (100, 100) without a turn, an item at (120, 100) goes to (140, 100).
        previousFrame.mapToUnitSquare(u, v);
        layerSelectionFrame.mapFromUnitSquare(u, v);
        item->center = PathPoint(u, v, 1.0f);
        item->updateCorners();
    }
    // The next step starts from here. Without this copy it would apply this step's turn and
    // mapping a second time.
    previousFrame = layerSelectionFrame;
    return grownBy(unionOf(frameBefore, layerSelectionFrame.getBoundingBox()), 95.0f / getZoom());
}

void SxLayerFunStuffPlacementTool::viewMouseDrag(const juce::MouseEvent& event)
{
    if (getView() == nullptr)
        return;
    const PathPoint imagePoint = toImage(PathPoint(event.position.x, event.position.y, 1.0f));
    // Comes before the pinch handling and the selection check, since a band needs no selected
    // item.
    if (dragMode == rubberBand)
    {
        dragRubberBandTo(imagePoint);
        return;
    }
    if (routeToPinch(event, 1) || gestureActive)
        return;
    forgetGoneItems();
    const auto chosen = getSelectedLayerItems();
    if (chosen.empty() || dragMode == idle || isIconMode(dragMode))
        return;
    // Set again at each step, because the item pressed may have gone and been forgotten in the
    // meantime.
    pressedItem = chosen.front();
    // Must be taken before the items move; together with the bounds afterwards it covers the place
    // they leave.
    const SxRectF before = getItemsBounds(chosen);
    const bool shift = event.mods.isShiftDown();
    SxRectF severalDirty;
    {
        // Held in a scope of its own around the changes alone, so no item lock is held by this
        // method while owners are called and the document is rendered.
        const HeldItemLocks held(itemLocksOf(chosen));
        if (dragMode == moving && chosen.size() == 1)
            moveSingle(*pressedItem, imagePoint, shift);
        else if (dragMode == moving)
            moveSeveral(chosen, imagePoint, shift);
        else if (isCornerMode(dragMode) && chosen.size() == 1)
            cornerSingle(*pressedItem, imagePoint, shift);
        else if (isEdgeMode(dragMode) && chosen.size() == 1)
        {
            pressedItem->dragHandle(edgeHandleOf(dragMode), imagePoint, shift, false, PathPoint(50.0f, 50.0f, 1.0f));
            pressedItem->updateCorners();
        }
        else if (isCornerMode(dragMode))
            severalDirty = cornerSeveral(chosen, imagePoint, shift);
    }
    // Steps in between are reported for moves alone, and just when asked for; scaling and turning
    // are reported at the release.
    if (dragMode == moving && reportDragSteps)
        reportSelectedItemsChanged(false);
    if (! severalDirty.isEmpty())
    {
        if (repaintsWhileDragging())
            renderDocumentRegion(severalDirty, true);
        else
            repaintImageRect(severalDirty);
    }
    refreshDirty(dirtyMargin(unionOf(before, getItemsBounds(chosen)), chosen));
}

//==============================================================================
void SxLayerFunStuffPlacementTool::releaseRubberBand(bool ctrl)
{
    // Without ctrl the band replaces the selection; with ctrl it adds to it.
    if (! ctrl)
        selectItemLayer(nullptr, false);
    // The band may be drawn in any direction, so its corners are sorted: from (80, 20) to (30, 60)
    // gives left 30, top 20, right 80, bottom 60.
    const SxRectF band(std::min(rubberBandStart.x, rubberBandEnd.x), std::min(rubberBandStart.y, rubberBandEnd.y),
                       std::max(rubberBandStart.x, rubberBandEnd.x), std::max(rubberBandStart.y, rubberBandEnd.y));
    for (auto* item : getAllLayerItems())
    {
        updateCornersOf(*item);
        // If two items of one layer lie in the band, the first selects the layer and the second is
        // skipped, so the layer is not handed to the panel twice.
        if (item->intersectsRect(band) && ! isItemOnSelectedLayer(item))
            selectItemLayer(item, true);
    }
    repaintView();
    if (auto* canvas = getView())
        renderDocumentRegion(canvas->getImageBounds(), false);
}

void SxLayerFunStuffPlacementTool::releaseGesture(const juce::MouseEvent& event, const std::vector<SxFunItem*>& chosen)
{
    // Needs a selection that is not empty; viewMouseUp checks this before the call.
    pressedItem = chosen.front();
    if (isIconMode(dragMode))
    {
        // An icon acts when the press ends as a click. Dragging away from it before letting go
        // cancels it.
        if (! event.mouseWasClicked())
            return;
        if (dragMode == closeIcon)
            removeSelectedItemLayers();
        else if (dragMode == editIcon && chosen.size() == 1)
            pressedItem->openEditMenu();
        else if (dragMode == resetIconPress)
            resetSelectedItems();
        else if (dragMode == lockIconPress)
        {
            pressedItem->toggleLocked();
            repaintView();
        }
        // A clone across layers is recognised but left alone.
        return;
    }
    if (dragMode == moving && chosen.size() == 1)
    {
        // A click that moved the item by less than 5 image units opens its editor; anything else
        // counts as a finished move and is reported.
        if (event.mouseWasClicked() && pointDistance(pressedItem->center, placementAtPress.center) < 5.0f)
            pressedItem->openEditor(&event);
        else
            reportSelectedItemsChanged(true);
    }
    else if (dragMode == moving)
    {
        // The items move by the same steps, so the first stands for the rest. A shift of 2 image
        // units or less counts as a shaky click and saves no undo state.
        if (! itemsAtPress.empty() && pointDistance(chosen.front()->center, itemsAtPress.front().center) > 2.0f)
            reportSelectedItemsChanged(true);
    }
    else if (isCornerMode(dragMode) || isEdgeMode(dragMode))
        reportSelectedItemsChanged(true);
    else
        return;
    // The steps of the drag rendered parts of the picture in the gesture's own way; this renders
    // the whole image once in the normal way.
    if (auto* canvas = getView())
        renderDocumentRegion(canvas->getImageBounds(), false);
}

void SxLayerFunStuffPlacementTool::viewMouseUp(const juce::MouseEvent& event)
{
    forgetGoneItems();
    setOptionPanelShown(getSelectedLayerItems().size() == 1);
    if (dragMode == rubberBand)
        releaseRubberBand(event.mods.isCtrlDown());
    else if (pointersDown() == 0 && ! gestureActive)
    {
        const auto chosen = getSelectedLayerItems();
        if (! chosen.empty())
            releaseGesture(event, chosen);
    }
    else if (pointersDown() >= 1)
        SxTool::viewMouseUp(event);
    // Cleared when the last pointer is up. Until then, a finger left over from a pinch cannot
    // start dragging the item.
    if (pointersDown() == 0)
        gestureActive = false;
    dragMode = idle;
}

void SxLayerFunStuffPlacementTool::viewMouseMove(const juce::MouseEvent& event)
{
    const auto all = getAllLayerItems();
    if (all.empty() || getView() == nullptr)
        return;
    pointerView = PathPoint(event.position.x, event.position.y, 1.0f);
    lastViewPoint = pointerView;
    lastImagePoint = toImage(pointerView);
    // Unlocked items come first, and a locked one is taken if no unlocked one lies under the
    // pointer, so a locked cover does not hide the item a click would pick.
    SxFunItem* hovered = topmostUnlockedAt(all, lastImagePoint);
    for (size_t i = all.size(); hovered == nullptr && i-- > 0;)
    {
        const Layer* layer = findItemLayer(all[i]);
        if (all[i]->isCurrentlyLocked && all[i]->containsPoint(lastImagePoint) && layer != nullptr && layer->isVisible())
            hovered = all[i];
    }
    // The pointer moves far more often than the hovered item changes, so most moves end here
    // without a repaint.
    if (hovered == hoveredLayerItem)
        return;
    SxRectF area;
    // Takes in the item left and the item entered, as one loses its outline and the other gains
    // it. Either may be null.
    for (auto* item : { hoveredLayerItem, hovered })
        if (item != nullptr)
            area.expandToInclude(item->getBoundingBox());
    hoveredLayerItem = hovered;
    repaintImageRect(grownBy(area, 5.0f * getZoom()));
}

void SxLayerFunStuffPlacementTool::viewMouseEnter(const juce::MouseEvent& event)
{
    pointerView = PathPoint(event.position.x, event.position.y, 1.0f);
    repaintView();
}

void SxLayerFunStuffPlacementTool::viewMouseExit(const juce::MouseEvent&)
{
    // This position means that the pointer is outside the view; paintOverlay compares with the
    // same values and then draws no hover outline.
    pointerView = PathPoint(-1000.0f, -1000.0f, 1.0f);
    repaintView();
}

//==============================================================================
void SxLayerFunStuffPlacementTool::pressRemoveLayerButton()
{
    if (layerPanel == nullptr)
        return;
    // The panel tells its commands apart by the button's name.
    juce::TextButton removeButton;
    removeButton.setName("removeLayerButton");
    layerPanel->controlChanged(&removeButton);
    // The panel may have removed layers by now, so their items are forgotten before the frame is
    // reset and the view repainted.
    forgetGoneItems();
    resetLayerFrame();
    repaintView();
}

bool SxLayerFunStuffPlacementTool::viewKeyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
    {
        pressRemoveLayerButton();
        return false;
    }
    return nudgeItems(key);
}

bool SxLayerFunStuffPlacementTool::nudgeItems(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    const float dx = code == juce::KeyPress::rightKey ? 1.0f : code == juce::KeyPress::leftKey ? -1.0f : 0.0f;
    const float dy = code == juce::KeyPress::downKey ? 1.0f : code == juce::KeyPress::upKey ? -1.0f : 0.0f;
    // Other keys leave before any nudge state is touched, so they neither begin a nudge nor count
    // as a repeat.
    if (dx == 0.0f && dy == 0.0f)
        return false;
    forgetGoneItems();
    if (nudging && nudgedItems.empty())
        nudging = false;   // what it moved went with its layers: a fresh nudge begins
    const float step = nudgeStep(++nudgeRepeatCount);
    if (! nudging)
    {
        // The first arrow key fixes which items move and copies their placements. Later keys go on
        // with the same items, so the final report spans the whole run: three steps of 1 to the
        // right are reported as one move of 3.
        nudgedItems = getSelectedLayerItems();
        nudgeStartCopies.clear();
        for (const auto* item : nudgedItems)
            nudgeStartCopies.push_back(*item);
    }
    const SxRectF before = getItemsBounds(nudgedItems);
    {
        // The scope ends before the bounds are taken and the owners told, so the locks are held
        // just for the move.
        const HeldItemLocks held(itemLocksOf(nudgedItems));
        for (auto* item : nudgedItems)
        {
            item->center = PathPoint(item->center.x + dx * step, item->center.y + dy * step, 1.0f);
            item->updateCorners();
        }
    }
    const SxRectF dirty = dirtyMargin(unionOf(before, getItemsBounds(nudgedItems)), nudgedItems);
    if (reportDragSteps)
        reportNudgedItemsChanged(false);
    renderDocumentRegion(dirty, true);
    repaintImageRect(dirty);
    // Stops a pending end of the nudge, so a run of key presses is not split into several undo
    // states.
    stopTimer(nudgeTimer);
    nudging = true;
    return true;
}

void SxLayerFunStuffPlacementTool::timerCallback(int timerId)
{
    if (timerId != nudgeTimer)
    {
        SxFunStuffPlacementTool::timerCallback(timerId);
        return;
    }
    // Stopped first, as a JUCE timer would otherwise fire again and again.
    stopTimer(nudgeTimer);
    // Items whose layers went meanwhile are neither reported nor touched.
    forgetGoneItems();
    // The report reads the list and the copies, so both are cleared after it. It also saves the
    // one undo state for the run.
    if (! nudgedItems.empty())
        reportNudgedItemsChanged(true);
    nudging = false;
    nudgedItems.clear();
    nudgeStartCopies.clear();
}

//==============================================================================
void SxLayerFunStuffPlacementTool::paintLayerItemFrame(juce::Graphics& g, const SxRectF& clip, SxFunItem* item, bool chosen,
                                                       bool withEdgeHandles, bool locked, float alpha)
{
    if (item == nullptr)
        return;
    // paintFrame rewrites the corners, so even painting an item takes its owner's lock. The shared
    // frame belongs to no layer and goes to paintFrame directly.
    const HeldItemLocks held(itemLocksOf({ item }));
    paintFrame(g, clip, *item, chosen, withEdgeHandles, locked, alpha);
}

void SxLayerFunStuffPlacementTool::paintFrame(juce::Graphics& g, const SxRectF& clip, SxPlacement& frame, bool chosen,
                                              bool withEdgeHandles, bool locked, float alpha)
{
    SxPlacement* item = &frame;
    item->updateCorners();
    const uint8_t grey = locked ? 140 : 200;
    // The opacity is cut down to a whole number: 0.65 gives 165 of 255, and 0.5 gives 127.
    const juce::Colour line(grey, grey, grey, (uint8_t) (int) (alpha * 255.0f));
    if (! chosen)
    {
        // The wide dark line goes under the narrow light one, so the outline stays visible on
        // bright and on dark pictures.
        paintOutline(g, *item, 3.0f, juce::Colour((uint8_t) 0, (uint8_t) 0, (uint8_t) 0, (uint8_t) (int) (alpha * 45.0f)));
        paintOutline(g, *item, 1.0f, line);
        return;
    }
    paintOutline(g, *item, 3.0f, juce::Colour((uint8_t) 0, (uint8_t) 0, (uint8_t) 0, (uint8_t) (int) (alpha * 100.0f)));
    paintOutline(g, *item, 2.0f, line);
    for (int corner = 0; corner < 4; ++corner)
        paintHandleDisc(g, toView(item->corners[corner]), 12.0f, 10.0f, juce::Colours::white);
    paintHandleDisc(g, toView(item->center), 12.0f, 10.0f, juce::Colours::white);
    if (withEdgeHandles)
        paintEdgeHandles(g, clip, item);
}

void SxLayerFunStuffPlacementTool::paintEdgeHandles(juce::Graphics& g, const SxRectF&, SxPlacement* placement)
{
    if (! showEdgeHandles || placement == nullptr)
        return;
    for (int edge = 4; edge < 8; ++edge)
        paintHandleDisc(g, toView(placement->getHandlePoint(edge)), 12.0f, 10.0f, juce::Colours::white);
}

void SxLayerFunStuffPlacementTool::paintItemIcons(juce::Graphics& g, SxFunItem& item)
{
    // The conditions must match those in pressSingleItem, or an icon could be seen but not
    // pressed. Lock comes before edit, as they share one place, and close and reset do not depend
    // on the length of the top edge.
    const bool longTop = isLayerItemTopEdgeLong(&item);
    const auto at = [this, &item](int icon) { return getLayerItemIconPosition(&item, iconSpacing, icon); };
    if (item.showsDeleteHandle)
        paintIcon(g, "butn_close", at(closeItemIcon));
    if (item.showsCloneHandle && longTop)
        paintIcon(g, "butn_clone", at(cloneItemIcon));
    if (item.showsLockHandle && longTop)
        paintIcon(g, item.isCurrentlyLocked ? "butn_lock" : "butn_unlock", at(lockOrEditIcon));
    else if (item.showsEditHandle && longTop)
        paintIcon(g, "butn_edit", at(lockOrEditIcon));
    if (item.showsResetHandle)
        paintIcon(g, "butn_reset", at(resetItemIcon));
}

void SxLayerFunStuffPlacementTool::paintOverlay(juce::Graphics& g, const SxRectF& displayedRect)
{
    // During a full render the overlay stays away unless it is allowed, so handles are not drawn
    // over a half-finished picture.
    if (getView() == nullptr || (fullRenderRunning() && ! paintDuringRender))
        return;
    forgetGoneItems();
    const auto all = getAllLayerItems();
    if (all.empty())
        return;
    const auto chosen = getSelectedLayerItems();
    // The pointer counts as outside when both coordinates hold the value set by viewMouseExit, so
    // it takes just one that differs to count as over the view.
    const bool pointerOverView = pointerView.x != -1000.0f || pointerView.y != -1000.0f;
    for (auto* item : all)
    {
        if (isListed(item, chosen))
            continue;
        // The hover outline is for the case where other items are not outlined anyway; it is a
        // little stronger than theirs, 0.65 against 0.5.
        if (item == hoveredLayerItem && ! outlineOtherItems && highlightHoveredLayerItem && pointerOverView)
            paintLayerItemFrame(g, displayedRect, item, false, false, item->isCurrentlyLocked, 0.65f);
        else if (outlineOtherItems)
            paintLayerItemFrame(g, displayedRect, item, false, false, item->isCurrentlyLocked, 0.5f);
    }
    if (chosen.size() >= 2)
    {
        for (auto* item : chosen)
            paintLayerItemFrame(g, displayedRect, item, false, false, item->isCurrentlyLocked, 0.5f);
        // Drawn after the items, so its handles lie on top. It gets no edge handles here, and the
        // items within it show plain outlines and no icons.
        paintFrame(g, displayedRect, layerSelectionFrame, true, false, false, 1.0f);
    }
    else
        for (auto* item : chosen)
        {
            paintLayerItemFrame(g, displayedRect, item, true, item->isFreeFormAspect, item->isCurrentlyLocked, 1.0f);
            paintItemIcons(g, *item);
        }
    // Painted last, so the band stays visible over outlines and handles.
    if (dragMode == rubberBand)
        paintRubberBand(g);
}
