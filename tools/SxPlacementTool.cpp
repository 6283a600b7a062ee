/*
 * Turns pointer and key events on an image view into selecting, moving, turning and scaling
 * placements that a callback supplies. A press picks a drag mode and copies the state at that
 * moment; drag steps change the placements live and refresh the region touched; the release
 * reports the final change and renders again. One selected placement is edited directly, two or
 * more through selectionFrame, which must be rebuilt when the selection changes. Distances to
 * handles are measured in view pixels, while geometry is kept in image coordinates. Placement
 * lists are fetched anew from the owner, and pointers kept between events are checked against them
 * before use.
 */
#include "SxPlacementTool.h"
#include "SxPlacementSteps.h"

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "foundation/SxImageRgbaBytes.h"
#include "widgets/SxUiImages.h"

#include <cmath>

using namespace sxplacement;

namespace
{
    const juce::Colour handleGrey((uint8_t) 128, (uint8_t) 128, (uint8_t) 128);

    // The edge midpoint handles of SxTransform for the edge drag modes.
    int edgeHandleOf(int mode) noexcept
    {
        // Handles 0 to 3 are the corners and 4 to 7 the edge midpoints; -1 marks a mode that is no
        // edge drag, which isEdgeMode relies on.
        switch (mode)
        {
            case SxPlacementTool::edgeTop: return 4;
            case SxPlacementTool::edgeBottom: return 5;
            case SxPlacementTool::edgeRight: return 7;
            case SxPlacementTool::edgeLeft: return 6;
            default: return -1;
        }
    }

    bool isCornerMode(int mode) noexcept { return mode >= 0 && mode <= 3; }
    bool isEdgeMode(int mode) noexcept { return edgeHandleOf(mode) >= 0; }

    // Corners in the order a press tests them, then the edge midpoints with their modes.
    constexpr int cornerTestOrder[] = { 0, 2, 3, 1 };
    struct EdgeHit
    {
        int handle, mode;
    };
    constexpr EdgeHit edgeTestOrder[] = { { 4, SxPlacementTool::edgeTop }, { 5, SxPlacementTool::edgeBottom },
                                          { 6, SxPlacementTool::edgeLeft }, { 7, SxPlacementTool::edgeRight } };

    // Two coinciding points have no direction: x and y are then 0, and along() returns its start
    // point instead of a result of dividing by 0. The third component is 1 and not part of the
    // direction.
    PathPoint unitVector(const PathPoint& from, const PathPoint& to) noexcept
    {
        const float length = pointDistance(from, to);
        if (! (length > 0.0f))
            return { 0.0f, 0.0f, 1.0f };
        return { (to.x - from.x) / length, (to.y - from.y) / length, 1.0f };
    }

    PathPoint along(const PathPoint& from, const PathPoint& direction, float amount) noexcept
    {
        return { from.x + direction.x * amount, from.y + direction.y * amount, 1.0f };
    }

    template <typename List>
    int indexIn(const List& list, const SxPlacement* item) noexcept
    {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == item)
                return (int) i;
        return -1;
    }

    // A 1 by 1 frame at the origin with its corners already computed, so that the frame members
    // can be read before a selection exists.
    SxPlacement defaultFrame()
    {
        SxPlacement frame(PathPoint(0.0f, 0.0f, 1.0f), 0.0, PathPoint(1.0f, 1.0f, 1.0f));
        frame.updateCorners();
        return frame;
    }
}

// Static, so it is shared by the tools of this class: the index may come from another tool's list,
// and toggleOnEmptyClick checks its range before using it.
int SxPlacementTool::rememberedIndex = -1;

SxPlacementTool::SxPlacementTool(const juce::String& name, const juce::Image& normal, const juce::Image& over,
                                 const juce::Image& down)
    : SxTool(name, normal, over, down), selectionFrame(defaultFrame()), previousSelectionFrame(defaultFrame()),
      selectionFrameAtPress(defaultFrame()), placementAtPress(defaultFrame()), previousPlacement(defaultFrame())
{
}

SxPlacementTool::~SxPlacementTool()
{
    // A nudge still waiting for its finish ends here without its final placementChanged call.
    stopTimer(nudgeTimer);
}

//==============================================================================
std::vector<SxPlacement*> SxPlacementTool::getPlacements()
{
    // Without a callback there are no placements, so code that holds a non-empty list may use
    // placementCallback unchecked, as paintOverlay does.
    if (placementCallback == nullptr)
        return {};
    auto placements = placementCallback->getPlacements(this);
    // The hit tests read the corners; an owner may have moved one without updating them.
    for (auto* placement : placements)
        placement->updateCorners();
    return placements;
}

std::vector<SxPlacement*> SxPlacementTool::getSelectedPlacements()
{
    std::vector<SxPlacement*> selection;
    for (auto* placement : getPlacements())
        if (placement->isSelected)
            selection.push_back(placement);
    return selection;
}

SxRectF SxPlacementTool::getPlacementsBounds(const std::vector<SxPlacement*>& placements)
{
    if (placements.empty())
        return { 0.0f, 0.0f, 0.0f, 0.0f };
    return boxesOf(placements);
}

SxRectF SxPlacementTool::boxesOf(const std::vector<SxPlacement*>& placements) const
{
    SxRectF bounds;
    for (const auto* placement : placements)
        bounds.expandToInclude(placement->getBoundingBox());
    return bounds;
}

SxPlacement* SxPlacementTool::lastSelected(const std::vector<SxPlacement*>& placements) const
{
    for (auto it = placements.rbegin(); it != placements.rend(); ++it)
        if ((*it)->isSelected)
            return *it;
    return nullptr;
}

PathPoint SxPlacementTool::toView(const PathPoint& imagePoint) const
{
    return getView() != nullptr ? getView()->imageToComponent(imagePoint) : imagePoint;
}

PathPoint SxPlacementTool::toImage(const PathPoint& viewPoint) const
{
    return getView() != nullptr ? getView()->componentToImage(viewPoint) : viewPoint;
}

// Callers divide by the zoom to turn view pixels into image pixels, so a missing view or a zoom
// that is not positive yields 1.
float SxPlacementTool::getZoom() const
{
    const auto* canvas = getView();
    return canvas != nullptr && canvas->getZoom() > 0.0f ? canvas->getZoom() : 1.0f;
}

size_t SxPlacementTool::pointersDown() const
{
    return getView() != nullptr ? getView()->getActiveMouseEvents().size() : 0;
}

bool SxPlacementTool::rendersWhileDragging()
{
    return placementCallback == nullptr || placementCallback->shouldRenderWhileDragging(this);
}

PathPoint SxPlacementTool::minimumPlacementSize()
{
    return placementCallback != nullptr ? placementCallback->getMinimumPlacementSize() : PathPoint(50.0f, 50.0f, 1.0f);
}

void SxPlacementTool::repaintImageRect(const SxRectF& imageRect)
{
    auto* canvas = getView();
    if (canvas == nullptr || imageRect.isEmpty())
        return;
    const SxRectF area = canvas->imageRectToComponent(imageRect);
    // Rounding goes outward: an area from 10.3 to 20.2 starts at 10 and gets a width of 21 - 10 +
    // 2 = 13, so partly covered pixels are repainted too, with a spare margin at the right and
    // bottom.
    const int left = (int) std::floor(area.left), top = (int) std::floor(area.top);
    canvas->repaint(left, top, (int) std::ceil(area.right) - left + 2, (int) std::ceil(area.bottom) - top + 2);
}

void SxPlacementTool::refreshRegion(const SxRectF& imageRect, bool render)
{
    if (render)
        if (auto* mainComponent = getGenericAppComponent())
            mainComponent->renderRegion(imageRect, 1);
    repaintImageRect(imageRect);
}

void SxPlacementTool::renderWholeImage(bool duringGesture)
{
    auto* mainComponent = getGenericAppComponent();
    const auto* work = mainComponent != nullptr ? mainComponent->getWorkImage() : nullptr;
    if (work != nullptr)
        mainComponent->renderRegion(SxRectF::ofImage(work->width, work->height), duringGesture ? 1 : 0);
}

// Phases 0, 1 and 2 are press, drag and release; true means the caller must not act on the event.
// Two pointers start a pinch, which the base class handles. While gestureActive is set, a drag
// with the one finger left over is swallowed, so that it does not move a placement. The flag
// clears on the release that leaves no pointer down.
bool SxPlacementTool::routeToPinch(const juce::MouseEvent& event, int phase)
{
    const size_t pointers = pointersDown();
    if (phase == 0 && pointers >= 2)
    {
        gestureActive = true;
        SxTool::viewMouseDown(event);
        return true;
    }
    if (phase == 1 && pointers >= 2)
    {
        SxTool::viewMouseDrag(event);
        return true;
    }
    if (phase == 2 && gestureActive)
    {
        if (pointers >= 1)
            SxTool::viewMouseUp(event);
        else
            gestureActive = false;
        return true;
    }
    return gestureActive;
}

//==============================================================================
void SxPlacementTool::setSelected(bool shouldBeSelected)
{
    SxTool::setSelected(shouldBeSelected);
    if (shouldBeSelected)
        rebuildSelectionFrame(false);
}

// The box is inclusive, hence the + 1: a box from 10 to 29 gives centre 19.5 and size 20, or
// centre 19 with halfPixelUpLeft. The size is cut to whole pixels. An empty selection gives a 1 by
// 1 frame at the origin. The orientation starts at 0, so a group turned earlier gets an upright
// frame again.
void SxPlacementTool::rebuildSelectionFrame(bool halfPixelUpLeft)
{
    const SxRectF box = getPlacementsBounds(getSelectedPlacements());
    const float shift = halfPixelUpLeft ? 1.0f : 0.0f;
    selectionFrame = SxPlacement(PathPoint((box.left + box.right - shift) / 2.0f, (box.top + box.bottom - shift) / 2.0f, 1.0f),
                                 0.0, PathPoint((float) (int) (box.right - box.left + 1.0f), (float) (int) (box.bottom - box.top + 1.0f), 1.0f));
    selectionFrame.updateCorners();
}

void SxPlacementTool::updateSelectionFrame()
{
    rebuildSelectionFrame(false);
    renderWholeImage(false);
}

// A null placement deselects but leaves activeIndex alone, so callers reset it themselves. With
// addToSelection the placement's flag is flipped, which can also deselect it; it still becomes the
// active one and is still passed to placementSelected. The frame is dropped first, because it
// belongs to the old selection and the null case does not rebuild it.
void SxPlacementTool::selectPlacement(SxPlacement* placement, bool addToSelection)
{
    selectionFrame = defaultFrame();
    const auto placements = getPlacements();
    if (placement == nullptr)
    {
        for (auto* p : placements)
            p->isSelected = false;
        if (placementCallback != nullptr)
            placementCallback->placementSelected(this, nullptr);
        return;
    }
    if (addToSelection)
        placement->isSelected = ! placement->isSelected;
    else
    {
        for (auto* p : placements)
            p->isSelected = false;
        placement->isSelected = true;
    }
    activeIndex = indexIn(placements, placement);
    rebuildSelectionFrame(false);
    if (placementCallback != nullptr)
        placementCallback->placementSelected(this, placement);
}

// The list holds plain pointers, so a link has to stay alive as long as the tool may call it. A
// link added twice is asked twice.
void SxPlacementTool::addLinkedTool(SxPlacementToolLink* link)
{
    if (link == nullptr)
        return;
    linkedTools.push_back(link);
    link->tool = this;
}

// Links are asked in the order they were added, and the first that returns true ends the round.
void SxPlacementTool::tellLinksMoved(SxPlacement& placement, const SxPlacement& before)
{
    for (auto* link : linkedTools)
        if (link->placementMoved(placement, before))
            return;
}

void SxPlacementTool::tellLinksTransformed(SxPlacement& placement, const SxPlacement& before)
{
    for (auto* link : linkedTools)
        if (link->placementTransformed(placement, before))
            return;
}

void SxPlacementTool::tellLinksAboutGroup(bool moved, const std::vector<SxPlacement*>& selection)
{
    // The flag chooses the call; both calls get the placements as they were at the press and the
    // frame before and after this step, so previousSelectionFrame must not be advanced before this
    // runs.
    for (auto* link : linkedTools)
        if (moved ? link->selectionMoved(selectionAtPress, selection, selectionFrame, previousSelectionFrame)
                  : link->selectionTransformed(selectionAtPress, selection, selectionFrame, previousSelectionFrame))
            return;
}

//==============================================================================
bool SxPlacementTool::iconShown(int icon, int selectedCount) const
{
    switch (icon)
    {
        case closeAction: return showCloseAction;
        case editAction: return showEditAction && selectedCount == 1;
        case cloneAction: return showCloneAction && selectedCount == 1;
        default: return false;
    }
}

// Works in view coordinates, so the icons keep their distance at any zoom. Take c0 (0, 0), c2
// (100, 0) and c3 (100, 80): the middle of that side is (50, 0), which puts edit at (26, 0), clone
// at (50, 24) inside the frame, and close at (74, 0). A close icon shown alone sits outside at
// (50, -24).
PathPoint SxPlacementTool::getActionIconPosition(SxPlacement* placement, int icon)
{
    placement->updateCorners();
    const PathPoint c0 = toView(placement->corners[0]), c2 = toView(placement->corners[2]), c3 = toView(placement->corners[3]);
    const PathPoint m((c0.x + c2.x) / 2.0f, (c0.y + c2.y) / 2.0f, 1.0f);
    const PathPoint u = unitVector(c0, c2), d = unitVector(c2, c3);
    constexpr float spacing = 24.0f;
    if (icon == editAction)
        return along(m, u, -spacing);
    if (icon == cloneAction)
        return along(m, d, spacing);

    const int count = (int) getSelectedPlacements().size();
    int shown = 0;
    for (int i : { closeAction, editAction, cloneAction })
        shown += iconShown(i, count) ? 1 : 0;
    return shown == 1 ? along(m, d, -spacing) : along(m, u, spacing);
}

// Scaling goes step by step, turning goes from the press: lastDistance 100 and a distance of 110
// multiply both sides by 1.1, while an orientation of 0.2 at the press with the pointer angle
// going from 1.0 to 1.3 gives 0.5. Returns the factor used, so that a group can apply it to its
// members.
float SxPlacementTool::applyCornerStep(SxTransform& t, const PathPoint& imagePoint, bool rotate, bool scale)
{
    const float distance = pointDistance(imagePoint, t.center);
    const float factor = scale ? cornerStepFactor(distance, lastDistance, largerSide(t), getZoom()) : 1.0f;
    // Updated even when the step did not scale; otherwise releasing Shift in mid-drag would make
    // up for the whole distance in one jump.
    lastDistance = distance;
    if (rotate)
        t.orientation = (double) orientationAtPress - ((double) angleAtPress - (double) pointerAngle(imagePoint, t.center));
    t.scale.x *= factor;
    t.scale.y *= factor;
    return factor;
}

// Must run at the press, before the first applyCornerStep, which reads these three values.
void SxPlacementTool::recordRotationStart(const SxTransform& t, const PathPoint& imagePoint)
{
    orientationAtPress = (float) t.orientation;
    angleAtPress = pointerAngle(imagePoint, t.center);
    lastDistance = pointDistance(imagePoint, t.center);
}

//==============================================================================
void SxPlacementTool::viewMouseDown(const juce::MouseEvent& event)
{
    if (getView() == nullptr || routeToPinch(event, 0))
        return;
    dragMode = idle;
    const auto position = event.getPosition();
    lastViewPoint = PathPoint((float) position.x, (float) position.y, 1.0f);
    const PathPoint imagePoint = toImage(lastViewPoint);
    lastImagePoint = imagePoint;

    // A press that misses placements, handles and icons starts a rubber band; selectionAtPress
    // stays as it was, since the band does not use it.
    if (allowRubberBand && ! hitTestPlacement(imagePoint))
    {
        dragMode = rubberBand;
        rubberBandStart = rubberBandEnd = imagePoint;
        return;
    }
    // The press can change the selection, so the copies for selectionAtPress are taken after it.
    // Their order matches getSelectedPlacements, which the edge drag of a group relies on to pair
    // them by index.
    pressPlacement(event, imagePoint);
    rubberBandStart = imagePoint;
    selectionAtPress.clear();
    for (auto* placement : getSelectedPlacements())
        selectionAtPress.push_back(*placement);
}

void SxPlacementTool::pressPlacement(const juce::MouseEvent& event, const PathPoint& imagePoint)
{
    const auto placements = getPlacements();
    const auto selection = getSelectedPlacements();
    const bool ctrl = event.mods.isCtrlDown();
    // With Ctrl and nothing selected, a press selects like a plain one; with Ctrl and something
    // selected it toggles. Without Ctrl, two or more selected placements are grabbed through their
    // common frame, and a press off the frame selects afresh.
    const bool single = ! allowMultipleSelection || (ctrl && selection.empty()) || (! ctrl && selection.size() <= 1);
    if (single)
    {
        if (! pressSelected(selection, lastViewPoint, imagePoint))
            pressUnselected(placements, imagePoint);
        return;
    }
    if (ctrl)
        pressWithCtrl(placements, selection, imagePoint);
    else if (! pressFrame(lastViewPoint, imagePoint))
        selectTopmostAt(placements, imagePoint, false);
}

// The order of the tests settles overlaps: the close icon wins over a corner within 7.5 view
// pixels, then a corner wins within 15, and the icon gets the rest of its 15 afterwards. The body
// comes last, as handles can lie on top of it.
int SxPlacementTool::singleHitMode(SxPlacement& placement, const PathPoint& viewPoint, const PathPoint& imagePoint)
{
    const auto near = [&](const PathPoint& point, float reach) { return pointDistance(toView(point), viewPoint) < reach; };
    const auto nearIcon = [&](int icon, float reach) {
        return iconShown(icon, 1) && pointDistance(getActionIconPosition(&placement, icon), viewPoint) < reach;
    };
    // The centre first: a small placement stays movable with its corners all within reach.
    if (near(placement.center, handleReach))
        return moving;
    if (nearIcon(closeAction, handleReach / 2.0f))
        return closeIcon;
    for (int corner : cornerTestOrder)
        if (near(placement.getHandlePoint(corner), handleReach))
            return corner;
    if (showEdgeHandles)
        for (const auto& edge : edgeTestOrder)
            if (near(placement.getHandlePoint(edge.handle), handleReach))
                return edge.mode;
    if (nearIcon(closeAction, handleReach))
        return closeIcon;
    if (nearIcon(editAction, handleReach))
        return editIcon;
    if (nearIcon(cloneAction, handleReach))
        return cloneIcon;
    return placement.containsPoint(imagePoint) ? moving : idle;
}

bool SxPlacementTool::pressSelected(const std::vector<SxPlacement*>& selection, const PathPoint& viewPoint,
                                    const PathPoint& imagePoint)
{
    for (auto it = selection.rbegin(); it != selection.rend(); ++it)
    {
        SxPlacement& placement = **it;
        // The start state is stored before the mode is known, and overwritten for the next
        // candidate; the one that is hit leaves the loop with its own values in place.
        placementAtPress = previousPlacement = placement;
        recordRotationStart(placement, imagePoint);
        // Grabbing at 104 a placement centred at 100 stores -4, so a pointer at 120 later puts the
        // centre at 116 and the placement does not jump to the pointer.
        offsetToCentre = PathPoint(placement.center.x - imagePoint.x, placement.center.y - imagePoint.y, 1.0f);
        dragMode = singleHitMode(placement, viewPoint, imagePoint);
        if (dragMode != idle)
        {
            activeIndex = indexIn(getPlacements(), &placement);
            return true;
        }
    }
    return false;
}

// dragMode keeps the idle that viewMouseDown set, which is why the rest of the gesture moves
// nothing. Of overlapping placements the last in the list is taken.
void SxPlacementTool::pressUnselected(const std::vector<SxPlacement*>& placements, const PathPoint& imagePoint)
{
    for (auto it = placements.rbegin(); it != placements.rend(); ++it)
        if ((*it)->containsPoint(imagePoint))
        {
            // This press only selects: a second one drags.
            selectPlacement(*it, false);
            placementAtPress = previousPlacement = **it;
            repaintView();
            return;
        }
    if (deselectOnEmptyClick)
        toggleOnEmptyClick(placements);
    repaintView();
}

// Clicks on empty space alternate: the first stores the active index and deselects, the next
// selects that placement again. An index the list no longer has, or none yet, falls back to the
// first placement. activeIndex is cleared after selectPlacement, which leaves it unchanged for
// null.
void SxPlacementTool::toggleOnEmptyClick(const std::vector<SxPlacement*>& placements)
{
    if (activeIndex >= 0)
    {
        rememberedIndex = activeIndex;
        selectPlacement(nullptr, false);
        activeIndex = -1;
        return;
    }
    if (placements.empty())
        return;
    const int index = rememberedIndex >= 0 && rememberedIndex < (int) placements.size() ? rememberedIndex : 0;
    selectPlacement(placements[(size_t) index], false);
    activeIndex = index;
}

// A selected placement under the pointer goes before an unselected one lying above it, so
// Ctrl-clicking deselects it again. If none is selected there, the last in the list is added. No
// drag starts.
void SxPlacementTool::pressWithCtrl(const std::vector<SxPlacement*>& placements, const std::vector<SxPlacement*>& selection,
                                    const PathPoint& imagePoint)
{
    SxPlacement* toggled = nullptr;
    for (auto* placement : selection)
        if (placement->containsPoint(imagePoint))
        {
            toggled = placement;
            break;
        }
    if (toggled == nullptr)
        for (auto it = placements.rbegin(); it != placements.rend() && toggled == nullptr; ++it)
            if ((*it)->containsPoint(imagePoint))
                toggled = *it;
    if (toggled != nullptr)
        selectPlacement(toggled, true);
    repaintView();
}

// The frame is copied before the hit test so that drag steps and the release have a state to
// compare with. False leaves dragMode unchanged, and pressPlacement then selects at that point.
bool SxPlacementTool::pressFrame(const PathPoint& viewPoint, const PathPoint& imagePoint)
{
    selectionFrameAtPress = previousSelectionFrame = selectionFrame;
    selectionFrame.updateCorners();
    const int mode = frameGrabMode(viewPoint, imagePoint);
    if (mode == idle)
        return false;
    dragMode = mode;
    if (isCornerMode(mode))
        recordRotationStart(selectionFrame, imagePoint);
    else if (mode == moving)
        lastImagePoint = imagePoint;
    return true;
}

int SxPlacementTool::frameGrabMode(const PathPoint& viewPoint, const PathPoint& imagePoint)
{
    const SxPlacement& frame = selectionFrame;
    const auto distanceTo = [&](const PathPoint& point) { return pointDistance(toView(point), viewPoint); };
    const auto firstWithin = [&](int from, int to) {
        for (int handle = from; handle < to; ++handle)
            if (distanceTo(frame.getHandlePoint(handle)) < handleReach)
                return true;
        return false;
    };
    const bool cornerNear = firstWithin(0, 4), edgeNear = firstWithin(4, 8);
    const float closeDistance = showCloseAction ? pointDistance(getActionIconPosition(&selectionFrame, closeAction), viewPoint) : 5000.0f;
    if (! cornerNear && ! edgeNear && ! (closeDistance < handleReach) && ! frame.containsPoint(imagePoint))
        return idle;
    if (closeDistance < 7.0f)
        return closeIcon;

    // A small frame lets its centre compete with the corners, so that it can still be moved.
    float nearestCorner = 5000.0f;
    for (int corner = 0; corner < 4; ++corner)
        nearestCorner = std::min(nearestCorner, distanceTo(frame.getHandlePoint(corner)));
    // Corners 0 and 3 are opposite, so this is the diagonal in view pixels. A 30 by 30 frame has
    // 42.4: a press 10 pixels from the centre towards a corner is 11.2 from that corner, within
    // reach, yet the centre is nearer and the corners are skipped.
    const bool smallFrame = pointDistance(toView(frame.corners[0]), toView(frame.corners[3])) < 50.0f;
    const bool nearestIsCorner = ! (smallFrame && distanceTo(frame.center) < nearestCorner);
    if (cornerNear && nearestIsCorner)
        for (int corner : cornerTestOrder)
            if (distanceTo(frame.getHandlePoint(corner)) < handleReach)
                return corner;
    if (showEdgeHandles && showSelectionEdgeHandles)
        for (const auto& edge : edgeTestOrder)
            if (distanceTo(frame.getHandlePoint(edge.handle)) < handleReach)
                return edge.mode;
    if (closeDistance < handleReach)
        return closeIcon;
    return frame.containsPoint(imagePoint) ? moving : idle;
}

void SxPlacementTool::selectTopmostAt(const std::vector<SxPlacement*>& placements, const PathPoint& imagePoint, bool ctrl)
{
    for (auto it = placements.rbegin(); it != placements.rend(); ++it)
        if ((*it)->containsPoint(imagePoint))
        {
            selectPlacement(*it, ctrl);
            repaintView();
            return;
        }
    if (! ctrl && deselectOnEmptyClick)
    {
        selectPlacement(nullptr, false);
        dragMode = idle;
        activeIndex = -1;
    }
    repaintView();
}

// Decides in viewMouseDown between a press and a rubber band. Handles and icons reach outside the
// placement, so a point beyond the bodies still counts when it is within 15 view pixels of one
// that belongs to the selection.
bool SxPlacementTool::hitTestPlacement(const PathPoint& imagePoint)
{
    const auto placements = getPlacements();
    for (auto* placement : placements)
        if (placement->containsPoint(imagePoint))
            return true;

    const PathPoint viewPoint = toView(imagePoint);
    const auto near = [&](const PathPoint& point) { return pointDistance(toView(point), viewPoint) < handleReach; };
    const auto nearHandles = [&](SxTransform& t, int from, int to) {
        for (int handle = from; handle < to; ++handle)
            if (near(t.getHandlePoint(handle)))
                return true;
        return false;
    };
    const auto selection = getSelectedPlacements();
    if (selection.size() >= 2)
    {
        selectionFrame.updateCorners();
        return nearHandles(selectionFrame, 0, 4) || (showCloseAction && near(getActionIconPosition(&selectionFrame, closeAction)))
               || selectionFrame.containsPoint(imagePoint) || (showSelectionEdgeHandles && nearHandles(selectionFrame, 4, 8));
    }
    if (selection.size() == 1)
    {
        SxPlacement& placement = *selection.front();
        if (nearHandles(placement, 0, 4) || (showEdgeHandles && nearHandles(placement, 4, 8)))
            return true;
        for (int icon : { closeAction, editAction, cloneAction })
            if (iconShown(icon, 1) && pointDistance(getActionIconPosition(&placement, icon), viewPoint) < handleReach)
                return true;
        return placement.containsPoint(imagePoint);
    }
    return false;
}

//==============================================================================
void SxPlacementTool::viewMouseDrag(const juce::MouseEvent& event)
{
    if (getView() == nullptr || routeToPinch(event, 1))
        return;
    const PathPoint imagePoint = toImage(PathPoint(event.position.x, event.position.y, 1.0f));
    if (dragMode == rubberBand)
    {
        dragRubberBand(imagePoint);
        return;
    }
    if (dragMode == idle)
        return;
    const auto selection = getSelectedPlacements();
    if (selection.size() == 1 && activeIndex != -1)
        dragSingle(event, *selection.back(), imagePoint);
    else if (selection.size() >= 2)
        dragGroup(event, selection, imagePoint);
}

// A step changes the live placement, then tells the owner, renders or repaints, and tells the
// links, in that order. previousPlacement is taken after the callback, so a correction the owner
// makes there is included in what the next step reports as previous. stepStart is the placement as
// this step found it.
void SxPlacementTool::dragSingle(const juce::MouseEvent& event, SxPlacement& placement, const PathPoint& imagePoint)
{
    const SxRectF before = placement.getBoundingBox();
    const SxPlacement stepStart = placement;
    const bool shift = event.mods.isShiftDown();
    if (isCornerMode(dragMode))
        applyCornerStep(placement, imagePoint, true, ! shift);   // Shift only turns
    else if (dragMode == moving)
        placement.center = PathPoint(imagePoint.x + offsetToCentre.x, imagePoint.y + offsetToCentre.y, 1.0f);
    else if (isEdgeMode(dragMode))
        placement.dragHandle(edgeHandleOf(dragMode), imagePoint, shift, false, minimumPlacementSize());
    else
        return;   // an icon press changes nothing
    placement.updateCorners();

    // The margin is 50 view pixels expressed in image pixels, 25 at zoom 2; it covers the handles,
    // which keep their size on screen. Old and new box are joined, so the place left behind is
    // redrawn.
    const SxRectF dirty = grownBy(unionOf(before, placement.getBoundingBox()), 50.0f / getZoom());
    if (placementCallback != nullptr)
        placementCallback->placementChanged(this, &placement, previousPlacement, false);
    previousPlacement = placement;
    refreshRegion(dirty, rendersWhileDragging());
    if (dragMode == moving)
        tellLinksMoved(placement, stepStart);
    else
        tellLinksTransformed(placement, stepStart);
}

// The links hear of each step; placementChanged comes once, from releaseGroup. Moving and corner
// drags build on the previous step, edge drags start over from selectionAtPress.
void SxPlacementTool::dragGroup(const juce::MouseEvent& event, const std::vector<SxPlacement*>& selection,
                                const PathPoint& imagePoint)
{
    SxRectF dirty = unionOf(boxesOf(selection), selectionFrame.getBoundingBox());
    const bool shift = event.mods.isShiftDown();
    if (dragMode == moving)
    {
        // The step is the pointer's travel since the last event, so lastImagePoint must advance
        // below or the same travel would be added again and again.
        const float dx = imagePoint.x - lastImagePoint.x, dy = imagePoint.y - lastImagePoint.y;
        for (auto* placement : selection)
        {
            placement->center = PathPoint(placement->center.x + dx, placement->center.y + dy, 1.0f);
            placement->updateCorners();
        }
        selectionFrame.center = PathPoint(selectionFrame.center.x + dx, selectionFrame.center.y + dy, 1.0f);
        selectionFrame.updateCorners();
        lastImagePoint = imagePoint;
    }
    else if (isCornerMode(dragMode))
    {
        const float factor = applyCornerStep(selectionFrame, imagePoint, true, ! shift);
        selectionFrame.updateCorners();
        scaleGroupAboutFrame(selection, factor, ! shift);
    }
    else if (isEdgeMode(dragMode))
    {
        selectionFrame.dragHandle(edgeHandleOf(dragMode), imagePoint, shift, false, minimumPlacementSize());
        selectionFrame.updateCorners();
        // From the state at the press each time, so that rounding does not build up.
        for (size_t i = 0; i < selection.size() && i < selectionAtPress.size(); ++i)
        {
            *selection[i] = selectionAtPress[i];
            selection[i]->remap(selectionFrame, selectionFrameAtPress);
        }
    }
    else
        return;

    dirty.expandToInclude(unionOf(boxesOf(selection), selectionFrame.getBoundingBox()));
    refreshRegion(grownBy(dirty, 95.0f / getZoom()), rendersWhileDragging());
    tellLinksAboutGroup(dragMode == moving, selection);
    // Last, as scaleGroupAboutFrame and the links need the frame from before this step.
    previousSelectionFrame = selectionFrame;
}

// The members take the frame's turn and factor, then their centres go through the unit square:
// mapped out of the previous frame and into the current one. A member at the middle of the frame
// thus stays at its middle. Requires selectionFrame with its new corners and
// previousSelectionFrame from before the step.
void SxPlacementTool::scaleGroupAboutFrame(const std::vector<SxPlacement*>& selection, float factor, bool scale)
{
    const double turn = selectionFrame.orientation - previousSelectionFrame.orientation;
    previousSelectionFrame.updateCorners();
    for (auto* placement : selection)
    {
        placement->orientation += turn;
        if (scale)
        {
            placement->scale.x *= factor;
            placement->scale.y *= factor;
        }
        // The centre keeps its place in the frame.
        float u = placement->center.x, v = placement->center.y;
        previousSelectionFrame.mapToUnitSquare(u, v);
        selectionFrame.mapFromUnitSquare(u, v);
        placement->center = PathPoint(u, v, 1.0f);
        placement->updateCorners();
    }
}

// The band may be dragged in any direction: start (80, 20) and end (30, 60) give 30, 20, 80, 60.
SxRectF SxPlacementTool::rubberBandRect() const
{
    return { std::min(rubberBandStart.x, rubberBandEnd.x), std::min(rubberBandStart.y, rubberBandEnd.y),
             std::max(rubberBandStart.x, rubberBandEnd.x), std::max(rubberBandStart.y, rubberBandEnd.y) };
}

void SxPlacementTool::dragRubberBand(const PathPoint& imagePoint)
{
    const float margin = 50.0f / getZoom();
    const SxRectF before = grownBy(rubberBandRect(), margin);
    rubberBandEnd = imagePoint;
    repaintImageRect(unionOf(before, grownBy(rubberBandRect(), margin)));
}

//==============================================================================
void SxPlacementTool::viewMouseUp(const juce::MouseEvent& event)
{
    if (getView() == nullptr || routeToPinch(event, 2) || pointersDown() != 0)
        return;
    if (dragMode == idle)
        repaintView();
    else if (dragMode == rubberBand)
        releaseRubberBand(event);
    else if (const auto selection = getSelectedPlacements(); selection.size() <= 1)
        releaseSingle(selection.empty() ? nullptr : selection.back());
    else
        releaseGroup();
    // Reset last, because releaseSingle and releaseGroup read dragMode to tell icons from drags.
    dragMode = idle;
}

// Without Ctrl the band replaces the selection; with Ctrl it adds to it and removes nothing.
// placementSelected gets the placement when exactly one is selected, otherwise null. activeIndex
// changes just in the first case.
void SxPlacementTool::releaseRubberBand(const juce::MouseEvent& event)
{
    const SxRectF band = rubberBandRect();
    const bool ctrl = event.mods.isCtrlDown();
    const auto placements = getPlacements();
    for (auto* placement : placements)
        if (placement->intersectsRect(band))
            placement->isSelected = true;
        else if (! ctrl)
            placement->isSelected = false;
    rebuildSelectionFrame(false);
    const auto selection = getSelectedPlacements();
    if (selection.size() == 1)
        activeIndex = indexIn(placements, selection.front());
    if (placementCallback != nullptr)
        placementCallback->placementSelected(this, selection.size() == 1 ? selection.front() : nullptr);
    repaintView();
}

void SxPlacementTool::releaseSingle(SxPlacement* placement)
{
    if (placement == nullptr)
        return;
    // The action fires on release, wherever the pointer is by then. After the callback the
    // placement is not touched again, as closing may have deleted it.
    if (dragMode == editIcon || dragMode == closeIcon || dragMode == cloneIcon)
    {
        if (placementCallback == nullptr)
            return;
        if (dragMode == editIcon)
            placementCallback->editActionClicked(this, placement);
        else if (dragMode == closeIcon)
            placementCallback->closeActionClicked(this, placement);
        else
            placementCallback->cloneActionClicked(this, placement);
        return;
    }
    repaintView();
    const SxRectF atPress = placementAtPress.getBoundingBox();
    // A click without movement leaves the shape equal to placementAtPress, so no final change is
    // reported; the rendering below still happens. The comparison is exact, without a tolerance.
    if (! sameShape(*placement, placementAtPress) && placementCallback != nullptr)
        placementCallback->placementChanged(this, placement, placementAtPress, true);
    // Where it was as well: drag steps that only repainted left that area as it was.
    if (auto* mainComponent = getGenericAppComponent())
        mainComponent->renderRegion(unionOf(atPress, placement->getBoundingBox()), 0);
    lastViewPoint = PathPoint(0.0f, 0.0f, 1.0f);
}

void SxPlacementTool::releaseGroup()
{
    // A null placement tells the owner that the icon of the group was clicked.
    if (dragMode == closeIcon)
    {
        if (placementCallback != nullptr)
            placementCallback->closeActionClicked(this, nullptr);
        return;
    }
    if (dragMode == editIcon || dragMode == cloneIcon)
        return;
    if (! sameShape(selectionFrame, selectionFrameAtPress) && placementCallback != nullptr)
        placementCallback->placementChanged(this, &selectionFrame, selectionFrameAtPress, true);
    SxRectF area = unionOf(selectionFrameAtPress.getBoundingBox(), selectionFrame.getBoundingBox());
    area.expandToInclude(boxesOf(getSelectedPlacements()));
    if (auto* mainComponent = getGenericAppComponent())
        mainComponent->renderRegion(area, 0);
    lastViewPoint = PathPoint(0.0f, 0.0f, 1.0f);
}

//==============================================================================
void SxPlacementTool::viewMouseMove(const juce::MouseEvent& event)
{
    const auto placements = getPlacements();
    if (placements.empty() || getView() == nullptr)
        return;
    const PathPoint imagePoint = toImage(PathPoint(event.position.x, event.position.y, 1.0f));
    SxPlacement* hovered = nullptr;
    for (auto it = placements.rbegin(); it != placements.rend() && hovered == nullptr; ++it)
        if ((*it)->containsPoint(imagePoint))
            hovered = *it;
    // The owner may have deleted the one hovered before.
    if (! isListed(hoveredPlacement, placements))
        hoveredPlacement = nullptr;
    if (hovered == hoveredPlacement)
        return;
    SxRectF area;
    for (auto* p : { hoveredPlacement, hovered })
        if (p != nullptr)
            area.expandToInclude(p->getBoundingBox());
    hoveredPlacement = hovered;
    repaintImageRect(grownBy(area, 5.0f * getZoom()));
}

//==============================================================================
bool SxPlacementTool::viewKeyPressed(const juce::KeyPress& key)
{
    // True comes back for a nudge alone; the delete and select-all keys return false even when
    // they acted.
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
    {
        if (placementCallback != nullptr)
            placementCallback->deleteSelected(this);
        return false;
    }
    // X11 reports letters as typed: either case.
    if (key.getModifiers().isCommandDown() && (code == 'a' || code == 'A'))
    {
        if (allowMultipleSelection && placementCallback != nullptr)
            selectAllByKey();
        return false;
    }
    return nudge(key);
}

// viewKeyPressed has checked placementCallback, which is used here without a test. The owner gets
// null even if the list holds just one placement, and the frame's centre is placed half a pixel up
// and left.
void SxPlacementTool::selectAllByKey()
{
    const auto placements = getPlacements();
    if (placements.empty())
        return;
    for (auto* placement : placements)
        placement->isSelected = true;
    hoveredPlacement = placements.front();
    rebuildSelectionFrame(true);
    placementCallback->placementSelected(this, nullptr);
    repaintView();
}

void SxPlacementTool::forgetGoneNudged()
{
    const auto placements = getPlacements();
    // Runs backwards, since erasing shifts the entries behind the index. Both lists must lose the
    // same entry, as nudgeOriginals[i] belongs to nudgedPlacements[i]. Addresses alone are
    // compared, so a deleted placement is not dereferenced here.
    for (size_t i = nudgedPlacements.size(); i-- > 0;)
        if (! isListed(nudgedPlacements[i], placements))
        {
            nudgedPlacements.erase(nudgedPlacements.begin() + (std::ptrdiff_t) i);
            if (i < nudgeOriginals.size())
                nudgeOriginals.erase(nudgeOriginals.begin() + (std::ptrdiff_t) i);
        }
}

// A run of arrow keys is one change: the first key stores the selection and its state, later keys
// move those same placements, and timerCallback reports the end. Each step is announced with false
// as the last argument.
bool SxPlacementTool::nudge(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    const float dx = code == juce::KeyPress::rightKey ? 1.0f : code == juce::KeyPress::leftKey ? -1.0f : 0.0f;
    const float dy = code == juce::KeyPress::downKey ? 1.0f : code == juce::KeyPress::upKey ? -1.0f : 0.0f;
    if ((dx == 0.0f && dy == 0.0f) || placementCallback == nullptr)
        return false;

    forgetGoneNudged();
    if (nudging && nudgedPlacements.empty())
        nudging = false;   // all it moved were deleted: a fresh nudge begins
    const auto selection = getSelectedPlacements();
    if (selection.empty())
        return false;

    // Repeats 1 to 20 move 1 pixel and later ones 5, so 25 repeats travel 20 + 25 = 45 pixels.
    const float step = nudgeStep(++nudgeRepeatCount);
    if (! nudging)
    {
        nudgedPlacements = selection;
        nudgeOriginals.clear();
        for (auto* placement : selection)
            nudgeOriginals.push_back(*placement);
    }
    const SxRectF before = boxesOf(nudgedPlacements);
    for (auto* placement : nudgedPlacements)
    {
        const SxPlacement stepStart = *placement;
        placement->center = PathPoint(placement->center.x + dx * step, placement->center.y + dy * step, 1.0f);
        placement->updateCorners();
        tellLinksMoved(*placement, stepStart);
    }
    const SxRectF dirty = grownBy(unionOf(before, boxesOf(nudgedPlacements)), 95.0f / getZoom());
    placementCallback->placementChanged(this, nudgedPlacements.front(), nudgeOriginals.front(), false);
    refreshRegion(dirty, true);
    // A key pressed before the timer fires cancels the finish, so taps in quick succession stay in
    // the same run.
    stopTimer(nudgeTimer);
    nudging = true;
    return true;
}

// Releasing a key resets the repeat count, so the next one starts with 1 pixel again, but the run
// stays open until nudgeFinishMs have passed.
bool SxPlacementTool::viewKeyStateChanged(bool keyDown)
{
    if (keyDown || ! nudging)
        return false;
    nudgeRepeatCount = 0;
    startTimer(nudgeTimer, nudgeFinishMs);
    return true;
}

void SxPlacementTool::timerCallback(int timerId)
{
    if (timerId != nudgeTimer)
    {
        SxTool::timerCallback(timerId);
        return;
    }
    // JUCE timers repeat until stopped, and the finish has to run once.
    stopTimer(nudgeTimer);
    // Placements the owner deleted meanwhile are neither reported nor rendered.
    forgetGoneNudged();
    if (! nudgedPlacements.empty() && placementCallback != nullptr)
    {
        // nudgeOriginals still holds the state before the first key, so the final report spans the
        // whole run.
        placementCallback->placementChanged(this, nudgedPlacements.front(), nudgeOriginals.front(), true);
        if (auto* mainComponent = getGenericAppComponent())
            mainComponent->renderRegion(boxesOf(nudgedPlacements), 0);
    }
    nudging = false;
    nudgedPlacements.clear();
    nudgeOriginals.clear();
}

//==============================================================================
void SxPlacementTool::paintOutline(juce::Graphics& g, const SxTransform& t, float width, juce::Colour colour)
{
    // Corners 0, 2, 3, 1 go round the shape; in the order 0, 1, 2, 3 the lines would cross. The
    // points are converted first, so the line width is in view pixels.
    const PathPoint c0 = toView(t.corners[0]), c1 = toView(t.corners[1]), c2 = toView(t.corners[2]), c3 = toView(t.corners[3]);
    juce::Path outline;
    outline.startNewSubPath(c0.x, c0.y);
    outline.lineTo(c2.x, c2.y);
    outline.lineTo(c3.x, c3.y);
    outline.lineTo(c1.x, c1.y);
    outline.closeSubPath();
    g.setColour(colour);
    g.strokePath(outline, juce::PathStrokeType(width));
}

void SxPlacementTool::paintHandleDisc(juce::Graphics& g, const PathPoint& viewPoint, float outer, float inner, juce::Colour innerColour)
{
    g.setColour(handleGrey);
    g.fillEllipse(viewPoint.x - outer / 2.0f, viewPoint.y - outer / 2.0f, outer, outer);
    g.setColour(innerColour);
    g.fillEllipse(viewPoint.x - inner / 2.0f, viewPoint.y - inner / 2.0f, inner, inner);
}

void SxPlacementTool::paintIcon(juce::Graphics& g, const juce::String& name, const PathPoint& viewPoint)
{
    // The toolkit's image cache decodes each bundle picture once.
    const juce::Image icon = getUiJuceImage(name);
    if (! icon.isValid())
        return;
    // JUCE draws images with the current opacity, which an earlier translucent colour would have
    // lowered.
    g.setOpacity(1.0f);
    g.drawImage(icon, (int) (viewPoint.x - 11.0f), (int) (viewPoint.y - 11.0f), 23, 23, 0, 0, icon.getWidth(), icon.getHeight());
}

// A wide dark line under a narrower white one leaves a dark rim that shows on bright pictures. The
// uint8_t casts pick the withAlpha overload that takes 0 to 255; an alpha of 0.65 gives 165 for
// the white.
void SxPlacementTool::paintPlacementFrame(juce::Graphics& g, const SxRectF& clip, SxPlacement* placement, bool withHandles, float alpha)
{
    if (placement == nullptr || ! placement->isSelected)
        return;
    placement->updateCorners();
    paintOutline(g, *placement, 3.0f, juce::Colours::black.withAlpha((uint8_t) (int) (alpha * 100.0f)));
    paintOutline(g, *placement, 2.0f, juce::Colours::white.withAlpha((uint8_t) (int) (alpha * 255.0f)));
    if (! withHandles)
        return;
    for (int corner = 0; corner < 4; ++corner)
        paintHandleDisc(g, toView(placement->corners[corner]), 12.0f, 10.0f, juce::Colours::white);
    paintHandleDisc(g, toView(placement->center), 12.0f, 10.0f, juce::Colours::white);
    paintEdgeHandles(g, clip, placement);
}

void SxPlacementTool::paintEdgeHandles(juce::Graphics& g, const SxRectF& /*clip*/, SxPlacement* placement)
{
    if (! showEdgeHandles || placement == nullptr)
        return;
    for (int edge = 4; edge < 8; ++edge)
        paintHandleDisc(g, toView(placement->getHandlePoint(edge)), 12.0f, 10.0f, juce::Colours::white);
}

// The reach is half the height in view pixels plus 25: scale.y 100 at zoom 2 gives 125. At
// orientation 0 the handle is straight below the centre; sin for x and cos for y match
// pointerAngle.
void SxPlacementTool::paintRotationHandle(juce::Graphics& g, const SxRectF& /*clip*/, SxPlacement* placement)
{
    if (placement == nullptr)
        return;
    const PathPoint centre = toView(placement->center);
    const float reach = getZoom() * placement->scale.y / 2.0f + 25.0f;
    const PathPoint handle(centre.x + reach * (float) std::sin(placement->orientation),
                           centre.y + reach * (float) std::cos(placement->orientation), 1.0f);
    g.setColour(juce::Colours::white);
    g.drawLine(centre.x, centre.y, handle.x, handle.y, 2.0f);
    paintHandleDisc(g, handle, 12.0f, 10.0f, juce::Colours::white);
}

void SxPlacementTool::paintActionIcons(juce::Graphics& g, const SxRectF& /*clip*/, SxPlacement* placement)
{
    if (placement == nullptr)
        return;
    const int count = (int) getSelectedPlacements().size();
    if (iconShown(closeAction, count))
        paintIcon(g, "butn_close", getActionIconPosition(placement, closeAction));
    if (iconShown(editAction, count))
        paintIcon(g, "butn_edit", getActionIconPosition(placement, editAction));
    if (iconShown(cloneAction, count))
        paintIcon(g, "butn_clone", getActionIconPosition(placement, cloneAction));
}

// Needs a view, which paintOverlay has checked. The dark, white and dark outlines, each 1 pixel
// further out, show on bright and dark pictures alike.
void SxPlacementTool::paintRubberBand(juce::Graphics& g)
{
    const SxRectF area = getView()->imageRectToComponent(rubberBandRect());
    const juce::Rectangle<float> band(area.left, area.top, area.right - area.left, area.bottom - area.top);
    g.setColour(juce::Colour((uint8_t) 255, (uint8_t) 255, (uint8_t) 255, (uint8_t) 85));
    g.fillRect(band);
    const juce::Colour shade((uint8_t) 0, (uint8_t) 0, (uint8_t) 0, (uint8_t) 55);
    g.setColour(shade);
    g.drawRect(band, 1.0f);
    g.setColour(juce::Colours::white);
    g.drawRect(band.expanded(1.0f), 1.0f);
    g.setColour(shade);
    g.drawRect(band.expanded(2.0f), 1.0f);
}

void SxPlacementTool::paintOverlay(juce::Graphics& g, const SxRectF& displayedRect)
{
    if (getView() == nullptr)
        return;
    const auto placements = getPlacements();
    if (placements.empty())
        return;
    const auto selection = getSelectedPlacements();
    if (selection.size() >= 2)
    {
        if (paintSelectedFrames)
            for (auto* placement : selection)
                paintPlacementFrame(g, displayedRect, placement, false, 0.65f);
        if (showSelectionEdgeHandles)
        {
            // paintPlacementFrame skips anything not selected, and a rebuilt frame is a new
            // placement, so the flag is set here.
            selectionFrame.isSelected = true;
            paintPlacementFrame(g, displayedRect, &selectionFrame, true, 1.0f);
        }
        else
        {
            selectionFrame.updateCorners();
            paintOutline(g, selectionFrame, 3.0f, juce::Colour((uint8_t) 40, (uint8_t) 40, (uint8_t) 40, (uint8_t) 100));
            paintOutline(g, selectionFrame, 1.0f, juce::Colour((uint8_t) 255, (uint8_t) 255, (uint8_t) 255, (uint8_t) 225));
            for (int corner = 0; corner < 4; ++corner)
                paintHandleDisc(g, toView(selectionFrame.corners[corner]), 12.0f, 10.0f, juce::Colours::white);
            paintHandleDisc(g, toView(selectionFrame.center), 12.0f, 10.0f, juce::Colours::white);
        }
        paintActionIcons(g, displayedRect, &selectionFrame);
    }
    else
        for (auto* placement : selection)
        {
            paintPlacementFrame(g, displayedRect, placement, true, 1.0f);
            paintActionIcons(g, displayedRect, placement);
        }

    // The hovered placement is compared by address before its members are read, as the owner may
    // have deleted it since the last mouse move.
    if (! isListed(hoveredPlacement, placements))
        hoveredPlacement = nullptr;
    if (highlightHovered && hoveredPlacement != nullptr && ! hoveredPlacement->isSelected)
        paintOutline(g, *hoveredPlacement, 1.1f, juce::Colour((uint8_t) 255, (uint8_t) 255, (uint8_t) 255, (uint8_t) 150));
    if (dragMode == rubberBand)
        paintRubberBand(g);
    // Reached just with a non-empty list, which getPlacements gives out only when
    // placementCallback is set.
    placementCallback->paintOverlay(this, g, getView());
}
