/*
 * Moves one placement by its body, or rotates and scales it by a corner, and hands the events to
 * the base class while two or more are selected with multiple selection on. A press picks the mode
 * and takes two snapshots: selectionFrame holds the state before the gesture, previousState the
 * state before the latest step. Drags and arrow keys change the placement and both end in
 * finishStep, which reports and redraws the step. The finished report, made against
 * selectionFrame, comes from the pointer release or, for arrow keys, from a timer started at key
 * release. The edited placement belongs to the owner, so handlers check that it is still listed
 * before using it.
 */
#include "SxCenterResizePlacementTool.h"
#include "SxPlacementSteps.h"

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"

using namespace sxplacement;

SxCenterResizePlacementTool::SxCenterResizePlacementTool(const juce::String& name, const juce::Image& normal,
                                                         const juce::Image& over, const juce::Image& down)
    : SxPlacementTool(name, normal, over, down), previousState(PathPoint(0.0f, 0.0f, 1.0f), 0.0, PathPoint(1.0f, 1.0f, 1.0f))
{
    previousState.updateCorners();
}

SxCenterResizePlacementTool::~SxCenterResizePlacementTool()
{
    stopTimer(nudgeTimer);
}

bool SxCenterResizePlacementTool::editsGroup()
{
    return allowMultipleSelection && getSelectedPlacements().size() >= 2;
}

void SxCenterResizePlacementTool::forgetGoneEdited()
{
    // Only the pointer is looked up in the owner's current list, so a placement that is already
    // gone is dropped without being read.
    if (! isListed(editedPlacement, getPlacements()))
        editedPlacement = nullptr;
}

void SxCenterResizePlacementTool::setSelected(bool shouldBeSelected)
{
    // Runs for deselecting too: either way the edit restarts at the first listed placement, or at
    // none when the list is empty.
    editedPlacement = nullptr;
    const auto placements = getPlacements();
    if (! placements.empty())
    {
        editedPlacement = placements.front();
        selectPlacement(editedPlacement, false);
    }
    SxPlacementTool::setSelected(shouldBeSelected);
}

void SxCenterResizePlacementTool::startEditing(SxPlacement& placement)
{
    editedPlacement = &placement;
    placement.updateCorners();
    // Copied after updateCorners, so both snapshots carry corners that match the placement.
    selectionFrame = previousState = placement;
}

//==============================================================================
void SxCenterResizePlacementTool::viewMouseDown(const juce::MouseEvent& event)
{
    if (getView() == nullptr || routeToPinch(event, 0))
        return;
    if (editsGroup())
    {
        SxPlacementTool::viewMouseDown(event);
        return;
    }
    mode = noEdit;
    nudging = false;
    const auto placements = getPlacements();
    if (placements.empty())
        return;
    const auto position = event.getPosition();
    lastViewPoint = PathPoint((float) position.x, (float) position.y, 1.0f);
    const PathPoint imagePoint = toImage(lastViewPoint);
    lastImagePoint = imagePoint;
    if (! pressSelected(lastViewPoint, imagePoint))
        pressElsewhere(imagePoint);
    forgetGoneEdited();
    if (editedPlacement != nullptr)
        startEditing(*editedPlacement);
}

bool SxCenterResizePlacementTool::pressSelected(const PathPoint& viewPoint, const PathPoint& imagePoint)
{
    for (auto* placement : getSelectedPlacements())
    {
        startEditing(*placement);
        // Corners go before the body, so a press inside the placement but within handleReach of a
        // corner rotates and scales instead of moving. On a placement so small that several
        // corners are in reach, the first in this order wins.
        for (int corner : { 0, 2, 3, 1 })
            if (pointDistance(toView(placement->corners[corner]), viewPoint) < handleReach)
            {
                mode = cornerEdit;
                recordRotationStart(*placement, imagePoint);
                return true;
            }
        if (placement->containsPoint(imagePoint))
        {
            mode = moveEdit;
            // Keeps the grab offset so the centre does not jump to the pointer. With the centre at
            // (100, 80), a press at (110, 85) stores (10, 5), and a drag to (130, 95) puts the
            // centre at (120, 90).
            pointerPosition = PathPoint(imagePoint.x - placement->center.x, imagePoint.y - placement->center.y, 1.0f);
            return true;
        }
    }
    return false;
}

void SxCenterResizePlacementTool::pressElsewhere(const PathPoint& imagePoint)
{
    const auto placements = getPlacements();
    // Searched from the back, so where placements overlap the last listed one is taken.
    for (auto it = placements.rbegin(); it != placements.rend(); ++it)
        if ((*it)->containsPoint(imagePoint))
        {
            selectPlacement(*it, false);
            // The mode stays noEdit: this press only selects, and it takes another press to move
            // or turn the placement.
            startEditing(**it);
            repaintView();
            return;
        }
    if (deselectOnEmptyClick)
    {
        editedPlacement = nullptr;
        selectPlacement(nullptr, false);
        repaintView();
    }
}

//==============================================================================
void SxCenterResizePlacementTool::viewMouseDrag(const juce::MouseEvent& event)
{
    if (getView() == nullptr || routeToPinch(event, 1))
        return;
    if (editsGroup())
    {
        SxPlacementTool::viewMouseDrag(event);
        return;
    }
    forgetGoneEdited();
    if (mode == noEdit || editedPlacement == nullptr || getPlacements().empty())
        return;

    SxPlacement& placement = *editedPlacement;
    const SxRectF before = placement.getBoundingBox();
    const PathPoint imagePoint = toImage(PathPoint(event.position.x, event.position.y, 1.0f));
    if (mode == moveEdit)
    {
        const PathPoint centre(imagePoint.x - pointerPosition.x, imagePoint.y - pointerPosition.y, 1.0f);
        // A step that would take the centre off the image is dropped whole, not clamped, so the
        // placement stays at its last accepted centre.
        if (! keepCentreInImage || centreOnImage(centre, getView()->getImageSize()))
            placement.center = centre;
    }
    else
        applyCornerStep(placement, imagePoint, ! event.mods.isShiftDown(), true);   // Shift scales only
    placement.updateCorners();
    finishStep(before, placement.getBoundingBox());
}

void SxCenterResizePlacementTool::finishStep(const SxRectF& before, const SxRectF& after)
{
    // Must come before previousState is overwritten, since the callback receives the state before
    // this step.
    if (reportSteps && placementCallback != nullptr)
        placementCallback->placementChanged(this, editedPlacement, previousState, false);
    previousState = *editedPlacement;
    // The margin is divided by the zoom to stay the same width on screen: 50 image pixels at zoom
    // 0.5, 12.5 at zoom 2.
    refreshRegion(grownBy(unionOf(before, after), 25.0f / getZoom()), rendersWhileDragging());
}

void SxCenterResizePlacementTool::viewMouseUp(const juce::MouseEvent& event)
{
    if (getView() == nullptr || routeToPinch(event, 2) || pointersDown() != 0)
        return;
    if (editsGroup())
    {
        SxPlacementTool::viewMouseUp(event);
        return;
    }
    forgetGoneEdited();
    // Every body or corner release is reported, moved or not: the owners store it as is.
    if ((mode == moveEdit || mode == cornerEdit) && editedPlacement != nullptr)
    {
        if (placementCallback != nullptr)
            placementCallback->placementChanged(this, editedPlacement, selectionFrame, true);
        if (auto* mainComponent = getGenericAppComponent())
            mainComponent->renderRegion(getView()->getImageBounds(), 0);
        repaintView();
    }
    mode = noEdit;
}

//==============================================================================
bool SxCenterResizePlacementTool::viewKeyPressed(const juce::KeyPress& key)
{
    forgetGoneEdited();
    if (editedPlacement == nullptr || getPlacements().empty())
        return false;
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
    {
        // The owner may remove the placement here, so editedPlacement is not touched again in this
        // call.
        if (placementCallback != nullptr)
            placementCallback->deleteSelected(this);
        return false;
    }
    const float dx = code == juce::KeyPress::rightKey ? 1.0f : code == juce::KeyPress::leftKey ? -1.0f : 0.0f;
    const float dy = code == juce::KeyPress::downKey ? 1.0f : code == juce::KeyPress::upKey ? -1.0f : 0.0f;
    if (dx == 0.0f && dy == 0.0f)
        return false;

    // The count goes up before use, so the first press of a run passes 1; it starts over when a
    // key is released.
    const float step = nudgeStep(++nudgeRepeatCount);
    SxPlacement& placement = *editedPlacement;
    // Only the first nudge of a run takes the snapshot, so the finished report spans the whole run
    // and not just its last step.
    if (! nudging)
        selectionFrame = previousState = placement;
    const SxRectF before = placement.getBoundingBox();
    placement.center = PathPoint(placement.center.x + dx * step, placement.center.y + dy * step, 1.0f);
    placement.updateCorners();
    finishStep(before, placement.getBoundingBox());
    // Cancels a finish still pending from an earlier release, which lets quick separate presses
    // join into one run.
    stopTimer(nudgeTimer);
    nudging = true;
    return true;
}

bool SxCenterResizePlacementTool::viewKeyStateChanged(bool keyDown)
{
    if (keyDown || ! nudging)
        return false;
    nudgeRepeatCount = 0;
    // The run ends only after this pause. A release at 0 ms followed by a press at 1000 ms and a
    // release at 1100 ms finishes at 2600 ms, with one report.
    startTimer(nudgeTimer, centreNudgeFinishMs);
    return true;
}

void SxCenterResizePlacementTool::timerCallback(int timerId)
{
    if (timerId != nudgeTimer)
    {
        SxPlacementTool::timerCallback(timerId);
        return;
    }
    stopTimer(nudgeTimer);
    // A placement the owner deleted meanwhile ends the nudge without a report.
    forgetGoneEdited();
    if (editedPlacement != nullptr)
    {
        if (placementCallback != nullptr)
            placementCallback->placementChanged(this, editedPlacement, selectionFrame, true);
        selectionFrame = *editedPlacement;
    }
    nudging = false;
}
