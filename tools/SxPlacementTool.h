#pragma once
#include "app/SxTool.h"

#include "foundation/SxPathPoint.h"
#include "foundation/SxPlacement.h"

#include <vector>

class SxPlacementTool;

// What a placement tool asks of the owner of the placements. The owner hands over its current
// list on every request and decides what a change means; it outlives the tool and is never
// deleted through this interface.
class SxPlacementToolCallback
{
public:
    // finished false: one step of a single drag or one nudge (previous: the state before that
    // step, or before the first nudge); true: the end of a gesture (previous: its start). A
    // group reports its selection frame, and only at the end.
    virtual void placementChanged(SxPlacementTool* /*tool*/, SxPlacement* /*changed*/, SxPlacement /*previous*/,
                                  bool /*finished*/) {}
    // In paint order: the last is the topmost.
    virtual std::vector<SxPlacement*> getPlacements(SxPlacementTool* tool) = 0;
    virtual void placementSelected(SxPlacementTool* /*tool*/, SxPlacement* /*placement*/) {}
    virtual bool shouldRenderWhileDragging(SxPlacementTool* /*tool*/) { return true; }
    virtual void paintOverlay(SxPlacementTool* /*tool*/, juce::Graphics& /*g*/, GenericAppDocument* /*view*/) {}
    virtual void deleteSelected(SxPlacementTool* /*tool*/) {}
    virtual void editActionClicked(SxPlacementTool* /*tool*/, SxPlacement* /*placement*/) {}
    // Null for a multiple selection.
    virtual void closeActionClicked(SxPlacementTool* /*tool*/, SxPlacement* /*placement*/) {}
    virtual void cloneActionClicked(SxPlacementTool* /*tool*/, SxPlacement* /*placement*/) {}
    virtual PathPoint getMinimumPlacementSize() { return { 50.0f, 50.0f, 1.0f }; }

protected:
    ~SxPlacementToolCallback() = default;
};

// An object told of every step a placement tool makes; the first that answers true ends the
// round. Nothing in the program attaches one: it is a place for tools that follow another.
class SxPlacementToolLink
{
public:
    virtual bool placementTransformed(SxPlacement& /*placement*/, const SxPlacement& /*before*/) { return false; }
    virtual bool placementMoved(SxPlacement& /*placement*/, const SxPlacement& /*before*/) { return false; }
    virtual bool selectionTransformed(const std::vector<SxPlacement>& /*atPress*/, const std::vector<SxPlacement*>& /*selection*/,
                                      const SxPlacement& /*frame*/, const SxPlacement& /*frameBefore*/) { return false; }
    virtual bool selectionMoved(const std::vector<SxPlacement>& /*atPress*/, const std::vector<SxPlacement*>& /*selection*/,
                                const SxPlacement& /*frame*/, const SxPlacement& /*frameBefore*/) { return false; }

    SxPlacementTool* tool = nullptr;

protected:
    ~SxPlacementToolLink() = default;
};

// Selects, moves, rotates, scales and resizes the owner's placed rectangles on the canvas: a
// press grabs the centre, a corner (rotate and scale), an edge midpoint (resize) or an action
// icon of the selected placement, or selects the one under the pointer; Ctrl adds to the
// selection, a rubber band selects what it meets, and two or more selected are edited as a
// group inside their frame. Arrow keys nudge. Positions are image pixels, hit tests view
// pixels. Message thread only.
class SxPlacementTool : public SxTool
{
public:
    // dragMode values.
    enum DragMode : int
    {
        cornerTopLeft = 0, cornerBottomLeft = 1, cornerTopRight = 2, cornerBottomRight = 3,
        moving = 5, idle = 10,
        edgeTop = 20, edgeBottom = 21, edgeRight = 22, edgeLeft = 23,
        rubberBand = 50,
        editIcon = 100, closeIcon = 101, cloneIcon = 102
    };
    // getActionIconPosition's icons.
    enum ActionIcon : int { closeAction = 0, editAction = 1, cloneAction = 2 };
    static constexpr int nudgeFinishMs = 1000;

    SxPlacementTool(const juce::String& name, const juce::Image& normal, const juce::Image& over, const juce::Image& down);
    ~SxPlacementTool() override;

    void setSelected(bool shouldBeSelected) override;
    void paintOverlay(juce::Graphics& g, const SxRectF& displayedRect) override;
    bool viewKeyPressed(const juce::KeyPress& key) override;
    bool viewKeyStateChanged(bool keyDown) override;
    void viewMouseUp(const juce::MouseEvent& event) override;
    void viewMouseMove(const juce::MouseEvent& event) override;
    void viewMouseDown(const juce::MouseEvent& event) override;
    void viewMouseDrag(const juce::MouseEvent& event) override;
    void viewMouseEnter(const juce::MouseEvent& /*event*/) override {}
    void viewMouseExit(const juce::MouseEvent& /*event*/) override {}
    void timerCallback(int timerId) override;

    virtual void updateSelectionFrame();
    virtual void paintPlacementFrame(juce::Graphics& g, const SxRectF& clip, SxPlacement* placement, bool withHandles, float alpha);
    virtual void paintEdgeHandles(juce::Graphics& g, const SxRectF& clip, SxPlacement* placement);
    virtual void paintRotationHandle(juce::Graphics& g, const SxRectF& clip, SxPlacement* placement);
    virtual void paintActionIcons(juce::Graphics& g, const SxRectF& clip, SxPlacement* placement);
    // In view pixels.
    virtual PathPoint getActionIconPosition(SxPlacement* placement, int icon);
    virtual void selectPlacement(SxPlacement* placement, bool addToSelection);
    virtual std::vector<SxPlacement*> getSelectedPlacements();
    // The union of the boxes; all zero for none.
    virtual SxRectF getPlacementsBounds(const std::vector<SxPlacement*>& placements);
    virtual bool hitTestPlacement(const PathPoint& imagePoint);
    virtual void addLinkedTool(SxPlacementToolLink* link);

    int getDragMode() const noexcept { return dragMode; }
    int getActiveIndex() const noexcept { return activeIndex; }
    const SxPlacement& getSelectionFrame() const noexcept { return selectionFrame; }
    SxPlacement* getHoveredPlacement() const noexcept { return hoveredPlacement; }
    bool isNudging() const noexcept { return nudging; }

    bool showEditAction = false;
    bool showCloseAction = false;
    bool showCloneAction = false;
    bool allowRubberBand = false;
    bool allowMultipleSelection = true;
    bool showSelectionEdgeHandles = false;
    bool showEdgeHandles = true;
    bool highlightHovered = false;
    bool paintSelectedFrames = true;
    bool deselectOnEmptyClick = false;
    // Not owned; set right after construction.
    SxPlacementToolCallback* placementCallback = nullptr;

protected:
    // The owner's current list; empty without an owner.
    std::vector<SxPlacement*> getPlacements();
    PathPoint toView(const PathPoint& imagePoint) const;
    PathPoint toImage(const PathPoint& viewPoint) const;
    float getZoom() const;
    // Renders the region when allowed, and repaints it on the canvas either way.
    void refreshRegion(const SxRectF& imageRect, bool render);
    void repaintImageRect(const SxRectF& imageRect);
    static void renderWholeImage(bool duringGesture);
    bool rendersWhileDragging();
    // The number of pointers down on the view; 0 without one.
    size_t pointersDown() const;
    // Two pointers hand the events to the pinch zoom and hold the placement gestures off
    // until every pointer is up. True when the event went there.
    bool routeToPinch(const juce::MouseEvent& event, int phase);

    // The frame around the selected placements; select-all centres it half a pixel up and left.
    void rebuildSelectionFrame(bool halfPixelUpLeft);
    // The last selected placement, the one a single drag edits.
    SxPlacement* lastSelected(const std::vector<SxPlacement*>& placements) const;
    void recordRotationStart(const SxTransform& t, const PathPoint& imagePoint);
    // One corner step of a transform: turns it by the pointer's angle and scales it by its
    // distance; returns the factor used. rotate/scale pick which.
    float applyCornerStep(SxTransform& t, const PathPoint& imagePoint, bool rotate, bool scale);

    // Painting pieces.
    void paintOutline(juce::Graphics& g, const SxTransform& t, float width, juce::Colour colour);
    void paintHandleDisc(juce::Graphics& g, const PathPoint& viewPoint, float outer, float inner, juce::Colour innerColour);
    static void paintIcon(juce::Graphics& g, const juce::String& name, const PathPoint& viewPoint);
    void paintRubberBand(juce::Graphics& g);

    // Remembered index of the empty-click reselect, shared by every placement tool; -1 until
    // the first empty click.
    static int rememberedIndex;

    SxPlacement selectionFrame, previousSelectionFrame, selectionFrameAtPress;
    SxPlacement* hoveredPlacement = nullptr;
    int activeIndex = 0;
    PathPoint lastViewPoint { 0.0f, 0.0f, 1.0f };
    PathPoint lastImagePoint { 0.0f, 0.0f, 1.0f };
    PathPoint rubberBandStart { 0.0f, 0.0f, 1.0f }, rubberBandEnd { 0.0f, 0.0f, 1.0f };
    PathPoint offsetToCentre { 0.0f, 0.0f, 1.0f };
    float lastDistance = 0.0f;
    float orientationAtPress = 0.0f;
    float angleAtPress = 0.0f;
    int dragMode = idle;
    bool gestureActive = false;
    SxPlacement placementAtPress, previousPlacement;
    std::vector<SxPlacement> selectionAtPress;
    bool nudging = false;
    int nudgeRepeatCount = 0;
    std::vector<SxPlacement> nudgeOriginals;
    std::vector<SxPlacement*> nudgedPlacements;
    std::vector<SxPlacementToolLink*> linkedTools;

private:
    void pressPlacement(const juce::MouseEvent& event, const PathPoint& imagePoint);
    int singleHitMode(SxPlacement& placement, const PathPoint& viewPoint, const PathPoint& imagePoint);
    bool pressSelected(const std::vector<SxPlacement*>& selection, const PathPoint& viewPoint, const PathPoint& imagePoint);
    void pressUnselected(const std::vector<SxPlacement*>& placements, const PathPoint& imagePoint);
    void pressWithCtrl(const std::vector<SxPlacement*>& placements, const std::vector<SxPlacement*>& selection,
                       const PathPoint& imagePoint);
    bool pressFrame(const PathPoint& viewPoint, const PathPoint& imagePoint);
    // What a press on the selection frame grabs; idle when it misses the frame.
    int frameGrabMode(const PathPoint& viewPoint, const PathPoint& imagePoint);
    void selectTopmostAt(const std::vector<SxPlacement*>& placements, const PathPoint& imagePoint, bool ctrl);
    void toggleOnEmptyClick(const std::vector<SxPlacement*>& placements);

    void dragSingle(const juce::MouseEvent& event, SxPlacement& placement, const PathPoint& imagePoint);
    void dragGroup(const juce::MouseEvent& event, const std::vector<SxPlacement*>& selection, const PathPoint& imagePoint);
    void scaleGroupAboutFrame(const std::vector<SxPlacement*>& selection, float factor, bool scale);
    void dragRubberBand(const PathPoint& imagePoint);
    SxRectF rubberBandRect() const;
    void releaseRubberBand(const juce::MouseEvent& event);
    void releaseSingle(SxPlacement* placement);
    void releaseGroup();

    void selectAllByKey();
    bool nudge(const juce::KeyPress& key);
    // Drops the nudged placements the owner no longer lists, with their originals.
    void forgetGoneNudged();
    SxRectF boxesOf(const std::vector<SxPlacement*>& placements) const;
    void tellLinksMoved(SxPlacement& placement, const SxPlacement& before);
    void tellLinksTransformed(SxPlacement& placement, const SxPlacement& before);
    void tellLinksAboutGroup(bool moved, const std::vector<SxPlacement*>& selection);
    PathPoint minimumPlacementSize();
    bool iconShown(int icon, int selectedCount) const;
};
