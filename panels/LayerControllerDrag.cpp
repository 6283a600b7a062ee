// Reordering the layer panel's rows and sub-rows by dragging. A drag is a scroll of the list
// until the pointer has rested (timer 100) or the press was in the grip area; then the row,
// or the block of selected rows, follows the pointer and the stack follows the rows.
#include "LayerController.h"
#include "LayerItem.h"

#include "app/GenericAppComponent.h"
#include "app/Layer.h"
#include "app/LayerManager.h"
#include "pickers/SxScroller.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxUiImages.h"

#include <algorithm>

namespace
{
    // Started at the press and restarted by every drag event that counts, so it runs out only once
    // the pointer has stayed still for this long.
    constexpr int restMilliseconds = 400;
    constexpr int dragEndMilliseconds = 160;
    constexpr int scrollThreshold = 8;
    constexpr int subRowThreshold = 4;
    // The same 15 is written into the bounds expression in makeDragShadow, so the two have to
    // change together.
    constexpr int shadowHeight = 15;
    constexpr int autoScrollBorder = 15;
    constexpr int autoScrollSpeed = 30;
    constexpr int autoScrollRepeatMs = 50;
    // Starting value for lowestChangedIndex. It has to stay above every real row index, because
    // changes are merged with jmin and releaseRows takes a smaller value as proof that a row
    // changed place.
    constexpr int nothingChanged = 1000;

    bool inGripArea(juce::Point<int> p)
    {
        return p.x >= 88 && p.x <= 163 && p.y >= 2 && p.y <= 10;
    }

    bool isControl(juce::Component* c)
    {
        return dynamic_cast<juce::Button*>(c) != nullptr || dynamic_cast<juce::Slider*>(c) != nullptr
               || dynamic_cast<juce::ComboBox*>(c) != nullptr;
    }

    // Looks at the component and its direct parent only; anything nested deeper gives nullptr, as
    // does a null component.
    template <typename T>
    T* selfOrParentOfClass(juce::Component* c)
    {
        if (c == nullptr)
            return nullptr;
        if (auto* found = dynamic_cast<T*>(c))
            return found;
        return dynamic_cast<T*>(c->getParentComponent());
    }
}

// rows holds the bottom layer first while the panel shows the top layer first: rows A, B, C come
// back as C, B, A. The result is a copy, so rows can be changed while a caller walks it.
std::vector<LayerItem*> LayerController::rowsTopDown() const
{
    return { rows.rbegin(), rows.rend() };
}

bool LayerController::hasWorkImage() const
{
    auto* main = getGenericAppComponent();
    return main != nullptr && main->getWorkImage() != nullptr;
}

void LayerController::animateRowTo(LayerItem* row, int y)
{
    animator.animateComponent(row, { 0, y, row->getWidth(), row->getTotalHeight() }, 1.0f, relayoutMilliseconds, false,
                              0.5, 0.5, 0);
}

// Makes the stack follow the rows. The layers taken out are added again straight away in the order
// of rows, bottom first, so the removal must leave them alive.
void LayerController::rebuildStackFromRows()
{
    // The preview thread walks the stack: it ends before the stack is taken apart.
    finishPreview();
    layerManager->removeLayers(false, false);
    for (auto* row : rows)
        layerManager->addLayer(row->getLayer());
}

// Finds the index whose slot centre is nearest to the centre of the row. With three rows 40 high
// the slot centres are 21, 62 and 103 from the top, for indexes 2, 1 and 0. A 40-high row at y 45
// has its centre at 65, so it gets index 1.
int LayerController::dropIndexAt(LayerItem* row) const
{
    const auto found = std::find(rows.begin(), rows.end(), row);
    int best = found != rows.end() ? (int) (found - rows.begin()) : 0;
    int distance = 10000;
    const int centre = row->getY() + row->getHeight() / 2;
    int y = 0;
    for (int i = (int) rows.size() - 1; i >= 0; --i)
    {
        const int h = rows[(size_t) i]->getTotalHeight();
        const int slot = y + h / 2 + 1;
        // The strict comparison gives a tie to the slot shown higher, which is visited first.
        if (std::abs(slot - centre) < distance)
            distance = std::abs(slot - centre), best = i;
        y += h + 1;
    }
    return best;
}

// Selected rows shown above the given one, topmost first, without the row itself.
std::vector<LayerItem*> LayerController::collectSelectedRowsAbove(LayerItem* row) const
{
    std::vector<LayerItem*> above;
    for (auto* shown : rowsTopDown())
    {
        if (shown == row)
            break;
        if (shown->getLayer()->isSelectedInList())
            above.push_back(shown);
    }
    return above;
}

std::vector<LayerItem*> LayerController::collectSelectedRowsBelow(LayerItem* row) const
{
    std::vector<LayerItem*> below;
    bool past = false;
    for (auto* shown : rowsTopDown())
    {
        // The flag is tested before it is updated, so the given row is not collected even when it
        // is selected itself.
        if (past && shown->getLayer()->isSelectedInList())
            below.push_back(shown);
        past = past || shown == row;
    }
    return below;
}

//==============================================================================
void LayerController::mouseDown(const juce::MouseEvent& event)
{
    // Cleared before any early return, so drag events after a press that starts nothing find no
    // row to move.
    draggedRow = nullptr;
    draggedSubRow = nullptr;
    draggedSubRowParent = nullptr;
    stopTimer(dragGroupTimer);
    moved = group = false;
    if (scroller == nullptr || ! hasWorkImage())
        return;

    for (auto* c = event.eventComponent; c != nullptr && c != scroller; c = c->getParentComponent())
    {
        // Tested before the sub-row on the way up: a press on a sub-row's checkbox meets the
        // button first and so never starts a drag.
        if (isControl(c))
            return; // the press belongs to that control
        if (auto* subRow = dynamic_cast<SubLayerItem*>(c))
            return startSubRowDrag(subRow, event);
    }

    delete std::exchange(dragShadow, nullptr);
    lowestChangedIndex = nothingChanged;
    // A press on the name label has the centre item as its parent and the row only one level
    // further up, which selfOrParentOfClass does not reach. The centre item's row pointer bridges
    // that step.
    if (auto* centre = selfOrParentOfClass<LayerCenterItem>(event.eventComponent))
        draggedRow = centre->row;
    else
        draggedRow = selfOrParentOfClass<LayerItem>(event.eventComponent);
    mouseDownPoint = {};

    // A row that must stay first neither drags nor scrolls the list.
    if (draggedRow == nullptr || draggedRow->getLayer()->mustBeFirstLayer())
    {
        draggedRow = nullptr;
        return;
    }
    draggedRow->dragging = false;
    // Measured in rowContainer because the row itself moves under the pointer during the drag.
    mouseDownPoint = event.getEventRelativeTo(rowContainer).getPosition();
    lastDragY = mouseDownPoint.y;
    draggedRowY = draggedRow->getY();
    draggedRowHeight = draggedRow->getHeight();
    startTimer(dragGroupTimer, restMilliseconds);
    scroller->mouseDown(event);
}

// The press has already decided what is dragged; the same test sends the release to the matching
// method.
void LayerController::mouseDrag(const juce::MouseEvent& event)
{
    if (draggedSubRow != nullptr)
        dragSubRow(event);
    else
        dragRows(event);
}

void LayerController::mouseUp(const juce::MouseEvent& event)
{
    if (draggedSubRow != nullptr)
        releaseSubRow();
    else
        releaseRows(event);
}

//==============================================================================
void LayerController::startSubRowDrag(SubLayerItem* subRow, const juce::MouseEvent& event)
{
    if (subRow->parentRow == nullptr)
        return;
    const auto& siblings = subRow->parentRow->getSubRows();
    const auto found = std::find(siblings.begin(), siblings.end(), subRow);
    if (found == siblings.end())
        return;
    draggedSubRow = subRow;
    draggedSubRowParent = subRow->parentRow;
    // Kept so that releaseSubRow can tell a real change of order from a drag that came back to its
    // start.
    subRowStartIndex = (int) (found - siblings.begin());
    subRow->dragging = false;
    selectItem(subRow, false, true);
    // Distance from the sub-row's top to the pointer, which keeps the sub-row from jumping when
    // the drag begins. Pointer 40 and top 27 give 13; with the pointer at 60 the top is put at 47.
    grabOffset = event.getEventRelativeTo(subRow->getParentComponent()).getPosition().y - subRow->getY();
}

void LayerController::dragSubRow(const juce::MouseEvent& event)
{
    auto* parent = draggedSubRowParent;
    const auto& siblings = parent->getSubRows();
    // The sub-row may have gone since the last event. The search compares addresses only, so it
    // comes before the pointer is used.
    if (std::find(siblings.begin(), siblings.end(), draggedSubRow) == siblings.end())
        return;
    const int n = (int) siblings.size();
    // The threshold guards only the start; once dragging is set, small movements count too.
    if (! draggedSubRow->dragging && event.getDistanceFromDragStart() < subRowThreshold)
        return;
    if (n < 2)
        return;

    draggedSubRow->dragging = true;
    parent->getAnimator().cancelAnimation(draggedSubRow, false);
    const auto [first, last] = parent->subRowSpanOfKind(draggedSubRow->subLayer->getSubLayerKind());

    // The group's span: the last sub-layer of the kind is shown highest.
    const int h = LayerItem::subRowHeight;
    int y = event.getEventRelativeTo(draggedSubRow->getParentComponent()).getPosition().y - grabOffset;
    // Keeps the sub-row between the resting places of its own kind. With h 20, four sub-rows and a
    // span of 2 to 3, y stays between 1 and 21, the tops that animateSubRows gives to indexes 3
    // and 2.
    y = y < (n - last) * h - (h - 1) ? (n - last) * h - (h - 1) : juce::jmin(y, (n - first) * h - (h - 1));

    removeBoundsExpression(*draggedSubRow);
    draggedSubRow->setTopLeftPosition(0, y);
    draggedSubRow->toFront(false);
    // Slots count from the top and indexes from the bottom. With h 20 the slot changes from 0 to 1
    // at y 11, halfway between two resting places; with four sub-rows slot 1 means index 2.
    const int slot = juce::jlimit(0, n - 1, (y + h / 2 - 1) / h);
    parent->moveSubLayer(n - 1 - slot, draggedSubRow);
}

void LayerController::releaseSubRow()
{
    auto* subRow = std::exchange(draggedSubRow, nullptr);
    auto* parent = std::exchange(draggedSubRowParent, nullptr);
    stopTimer(dragGroupTimer);
    const auto& siblings = parent->getSubRows();
    const auto found = std::find(siblings.begin(), siblings.end(), subRow);
    if (found == siblings.end())
        return;
    // Has to be read before dragging is cleared. A click, or a drag that ends at its starting
    // index, slides the sub-row home but causes no render and no undo step.
    const bool changed = subRow->dragging && (int) (found - siblings.begin()) != subRowStartIndex;
    subRow->dragging = false;
    parent->animateSubRows();
    if (! changed)
        return;
    subRow->subLayer->requestRender(nullptr);
    saveUndoState();
}

//==============================================================================
std::vector<LayerItem*> LayerController::collectMovingRows() const
{
    // An unselected row is dragged alone, even while other rows are selected. Otherwise the whole
    // selection moves, listed topmost first. draggedRow must not be null here.
    if (! draggedRow->getLayer()->isSelectedInList())
        return { draggedRow };
    std::vector<LayerItem*> moving;
    for (auto* row : rowsTopDown())
        if (row->getLayer()->isSelectedInList())
            moving.push_back(row);
    return moving;
}

// The shadow is as tall as the row plus the strip below it: for a row 40 high it is 55 high and
// the picture fills 40 to 55. It lives in dragShadow until the release or the next press deletes
// it.
void LayerController::makeDragShadow()
{
    auto* shadow = new SxComponent(juce::String());
    shadow->setInterceptsMouseClicks(false, false);
    shadow->setSize(draggedRow->getWidth(), draggedRow->getHeight() + shadowHeight);
    auto* picture = new juce::ImageComponent();
    picture->setComponentID("topBarShadow");
    picture->setImage(getUiJuceImage("bar_top-shadow"), juce::RectanglePlacement::stretchToFit);
    picture->setInterceptsMouseClicks(false, false);
    shadow->addAndMakeVisible(picture);
    setBoundsExpression(*picture, "0, parent.height - 15, left + parent.width, top + 15");
    rowContainer->addAndMakeVisible(shadow);
    dragShadow = shadow;
}

// Until group is set, a drag is handed to the scroller. Once it is set, the moving rows are
// marked, the dragged one is shifted by the pointer's travel, and rows and stack are reordered as
// it passes other slots.
void LayerController::dragRows(const juce::MouseEvent& event)
{
    if (! hasWorkImage() || rowContainer == nullptr)
        return;
    const auto p = event.getEventRelativeTo(rowContainer).getPosition();
    bool inGrip = false;
    if (! moved && ! group)
        group = inGrip = inGripArea(p);
    if ((p.getDistanceFrom(mouseDownPoint) <= scrollThreshold && ! moved && ! inGrip) || draggedRow == nullptr)
        return;

    startTimer(dragGroupTimer, restMilliseconds);
    if (! group)
    {
        // The mouse-up handlers of the row and of its name test this mark before they select
        // anything.
        draggedRow->dragging = true;
        scroller->mouseDrag(event);
        return;
    }

    const auto moving = collectMovingRows();
    for (auto* row : moving)
        row->dragging = true;
    if (dragShadow == nullptr)
        makeDragShadow();

    moved = true;
    const int dy = p.y - lastDragY;
    if (moving.size() > 1)
        for (auto* row : moving)
            row->toFront(false);
    removeBoundsExpression(*draggedRow);
    animator.cancelAnimation(draggedRow, false);
    draggedRow->setTopLeftPosition(draggedRow->getX(), draggedRow->getY() + dy);
    // This order of calls puts the shadow over the other rows and the dragged row over its shadow.
    dragShadow->toFront(false);
    draggedRow->toFront(false);
    dragShadow->setTopLeftPosition(draggedRow->getPosition());

    // For a block the lowest shown row is looked up, since it has the smallest index of the block.
    // The result then only feeds lowestChangedIndex; reorderGroup works out the block's place
    // itself.
    auto* reference = moving.size() == 1 ? draggedRow : moving.back();
    const int t = dropIndexAt(reference);
    const int referenceIndex = (int) (std::find(rows.begin(), rows.end(), reference) - rows.begin());
    // Keeps the lowest index touched during the whole drag. A row going from 4 to 2 and then to 5
    // leaves 2, so dragEnded still covers the layers it passed on the way.
    if (t != referenceIndex)
        lowestChangedIndex = juce::jmin(lowestChangedIndex, referenceIndex, t);
    lastDragY = p.y;
    moveDraggedRows(t, moving, draggedRow);

    const auto inScroller = event.getEventRelativeTo(scroller).getPosition();
    // Auto-repeat sends further drag events while the pointer rests near the edge, so the list
    // goes on scrolling and the row goes on following.
    if (scroller->autoScroll(inScroller.x, inScroller.y, autoScrollBorder, autoScrollSpeed))
        juce::Desktop::getInstance().beginDragAutoRepeat(autoScrollRepeatMs);
}

void LayerController::moveDraggedRows(int t, const std::vector<LayerItem*>& moving, LayerItem* dragged)
{
    if (moving.size() == 1)
    {
        auto* q = moving.front();
        const auto at = std::find(rows.begin(), rows.end(), q);
        if (at == rows.end() || (int) (at - rows.begin()) == t)
            return;
        rows.erase(at);
        const bool toEnd = t >= (int) rows.size();
        // t is the index after removal. With rows A, B, C, D and A going to 2, the erase leaves B,
        // C, D and the insert gives B, C, A, D. A's layer then goes before that of rows[3], which
        // is D; at the end no such row exists, so the layer is added last.
        rows.insert(toEnd ? rows.end() : rows.begin() + t, q);

        finishPreview();
        layerManager->detachLayer(q->getLayer());
        if (toEnd)
            layerManager->addLayer(q->getLayer());
        else
            layerManager->insertLayerBefore(q->getLayer(), rows[(size_t) t + 1]->getLayer());

        int y = 0;
        for (auto* row : rowsTopDown())
        {
            // The dragged row stays under the pointer, but its height still counts, which leaves a
            // gap where it will land.
            if (row != q)
                animateRowTo(row, y);
            y += row->getTotalHeight() + 1;
        }
        return;
    }

    // The glued rows refer to the dragged row by its component ID, so no row may keep that ID from
    // an earlier drag.
    for (auto* row : rows)
        row->setComponentID({});
    dragged->setComponentID("draggingLayer");
    reorderGroup(moving, dragged);

    const int a = (int) collectSelectedRowsAbove(dragged).size();
    const int b = dragged->getTotalHeight();
    // Offset of the topmost selected row. With two selected rows above and all rows 40 high it
    // starts at 82; the first row sits at top - 82 and the next at top - 41.
    int above = a * (b + 1), below = 0;
    bool past = false;
    int y = 0;
    int previousHeight = b;
    for (auto* row : rowsTopDown())
    {
        const int h = row->getTotalHeight();
        if (row == dragged)
            past = true;
        else if (! row->getLayer()->isSelectedInList())
            animateRowTo(row, y);
        else
        {
            // Glued to the dragged row, so the block moves as one.
            animator.cancelAnimation(row, false);
            juce::String offset;
            if (! past)
            {
                offset = "draggingLayer.top - " + juce::String(above);
                above -= h + 1;
            }
            else
            {
                // Adds the height of the row shown just before. With a dragged row 40 high, the
                // next one sits at top + 41; if that one is 66 high, the one after it sits at top
                // + 108.
                below += previousHeight + 1;
                offset = "draggingLayer.top + " + juce::String(below);
            }
            setBoundsExpression(*row, "0, " + offset + ", left + " + juce::String(row->getWidth()) + ", top + "
                                          + juce::String(row->getHeight()));
        }
        if (past)
            previousHeight = h;
        y += h + 1;
    }
}

// Gathers the selected rows into one block and puts it among the unselected ones, which keep their
// order. The place is the top of the block in row heights, rounded.
void LayerController::reorderGroup(const std::vector<LayerItem*>& moving, LayerItem* dragged)
{
    const int H = juce::jmax(1, dragged->getTotalHeight());
    const auto above = collectSelectedRowsAbove(dragged);
    const int f = above.empty() ? 0 : (int) above.size() * above.front()->getTotalHeight();
    // With H 40, one selected row 40 high above and the dragged row at y 110, the sum is 20 + 70 =
    // 90, and 90 / 40 gives 2: two unselected rows stay above the block.
    const int k = (int) ((double) (H / 2) + (double) (dragged->getY() - f)) / H;

    std::vector<LayerItem*> unselected;
    for (auto* row : rowsTopDown())
        if (std::find(moving.begin(), moving.end(), row) == moving.end())
            unselected.push_back(row);
    const size_t lead = (size_t) juce::jlimit(0, (int) unselected.size(), k);

    std::vector<LayerItem*> order(unselected.begin(), unselected.begin() + (long) lead);
    order.insert(order.end(), moving.begin(), moving.end());
    order.insert(order.end(), unselected.begin() + (long) lead, unselected.end());
    // order runs from top to bottom and rows from bottom to top, hence the reversed copy.
    rows.assign(order.rbegin(), order.rend());
    rebuildStackFromRows();
}

void LayerController::releaseRows(const juce::MouseEvent& event)
{
    // Comes before the early return, so the shadow also goes when the work image has been closed
    // during the drag.
    delete std::exchange(dragShadow, nullptr);
    if (scroller == nullptr || ! hasWorkImage())
        return;

    auto* overSubRow = event.eventComponent != nullptr
                           ? dynamic_cast<SubLayerItem*>(event.eventComponent->getParentComponent())
                           : nullptr;
    for (auto* row : rows)
        row->dragging = false;
    scroller->mouseUp(event);

    if (moved && draggedRow != nullptr)
    {
        rebuildStackFromRows();
        // A drag can push a row below the layer that must stay first. That layer is moved back in
        // the stack and its row is put at the front of rows, so both orders agree again.
        if (auto* firstOnly = layerManager->findFirstOnlyLayer(); firstOnly != nullptr && firstOnly != layerManager->getLayer(1))
        {
            layerManager->moveFirstOnlyLayerDown();
            lowestChangedIndex = 1;
            if (auto* row = findItemForLayer(firstOnly))
            {
                rows.erase(std::find(rows.begin(), rows.end(), row));
                rows.insert(rows.begin(), row);
            }
        }
        if (lowestChangedIndex < nothingChanged)
            startTimer(dragEndTimer, dragEndMilliseconds);
        if (overSubRow != nullptr && overSubRow->parentRow != nullptr)
            overSubRow->parentRow->animateSubRows();
        else
            animateRelayout();
    }

    if (overSubRow != nullptr && dynamic_cast<juce::ImageComponent*>(event.eventComponent) != nullptr)
        overSubRow->mouseUp(event);
}

void LayerController::dragEnded()
{
    if (layerManager == nullptr)
        return;
    // Row index i belongs to getLayer(i + 1), so a lowest change at 2 reports the third layer. A
    // change at the very bottom invalidates the whole stack instead.
    if (lowestChangedIndex == 0)
    {
        layerManager->invalidateAll();
        layerManager->requestRender(nullptr);
    }
    else if (auto* changed = layerManager->getLayer(lowestChangedIndex + 1))
        layerManager->layerChanged(changed, true);
    saveUndoState();
}

void LayerController::saveUndoState()
{
    if (auto* main = getGenericAppComponent())
        main->saveUndoState();
}
