#pragma once
#include "SxPlacementTool.h"

// A placement tool for one placement at a time with two gestures: the body moves it, any
// corner rotates and scales it about its centre. No edge or rotation handles. Two or more
// selected (with multiple selection allowed) are edited as a group exactly as the base does.
class SxCenterResizePlacementTool : public SxPlacementTool
{
public:
    enum Mode : int { noEdit = 0, moveEdit = 1, cornerEdit = 2 };
    static constexpr int centreNudgeFinishMs = 1500;

    SxCenterResizePlacementTool(const juce::String& name, const juce::Image& normal, const juce::Image& over,
                                const juce::Image& down);
    ~SxCenterResizePlacementTool() override;

    void setSelected(bool shouldBeSelected) override;
    bool viewKeyPressed(const juce::KeyPress& key) override;
    bool viewKeyStateChanged(bool keyDown) override;
    void viewMouseDown(const juce::MouseEvent& event) override;
    void viewMouseDrag(const juce::MouseEvent& event) override;
    void viewMouseUp(const juce::MouseEvent& event) override;
    void timerCallback(int timerId) override;
    void paintEdgeHandles(juce::Graphics&, const SxRectF&, SxPlacement*) override {}
    void paintRotationHandle(juce::Graphics&, const SxRectF&, SxPlacement*) override {}

    int getMode() const noexcept { return mode; }
    SxPlacement* getEditedPlacement() const noexcept { return editedPlacement; }

    // Send placementChanged (not finished) for every drag step and nudge.
    bool reportSteps = false;
    bool keepCentreInImage = true;

private:
    // Whether the base edits the group: two or more selected with multiple selection on.
    bool editsGroup();
    // Drops editedPlacement when the owner no longer lists it.
    void forgetGoneEdited();
    void startEditing(SxPlacement& placement);
    bool pressSelected(const PathPoint& viewPoint, const PathPoint& imagePoint);
    void pressElsewhere(const PathPoint& imagePoint);
    // Reports a step when asked, then re-renders (or only repaints) the changed area.
    void finishStep(const SxRectF& before, const SxRectF& after);

    SxPlacement* editedPlacement = nullptr;
    SxPlacement previousState;
    int mode = noEdit;
    PathPoint pointerPosition { 0.0f, 0.0f, 1.0f };
};
