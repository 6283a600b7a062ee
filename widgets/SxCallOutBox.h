#pragma once
// The program's popover: a rounded body with an arrow pointing at a target area, holding one
// content component. Its owner shows it as the main component's modal panel; it closes when
// the user presses outside it or on its target, presses Escape, or when it stops being shown,
// and then tells its close listener once.
#include "SxBinding.h"
#include "SxModalInput.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class SxCallOutBox : public juce::Component,
                     public SxControlChangedCallback,
                     public juce::ComponentMovementWatcher,
                     public SxModalPressOutsideTarget
{
public:
    static constexpr int borderSize = 20;
    static constexpr float defaultArrowSize = 16.0f;

    // The content must be sized already; the box does not own it. The target area is in the
    // parent's coordinates (screen coordinates without a parent, the box then being a window of
    // its own). A vertical-only box opens only below or above its target.
    SxCallOutBox(juce::Component& content, juce::Rectangle<int> areaToPointTo, juce::Component* parent,
                 bool verticalOnly);
    ~SxCallOutBox() override;

    // 0 draws no arrow (the brush previews); call reposition afterwards.
    void setArrowSize(float newSize);
    float getArrowSize() const noexcept { return arrowSize; }

    // Places the box again for the stored target and fit areas.
    virtual void reposition();
    // Stores both areas and places the box.
    virtual void updatePosition(juce::Rectangle<int> areaToPointTo, juce::Rectangle<int> areaToFitIn);

    // Leaves the modal panel state, hides the box and tells the close listener, which is then
    // forgotten: a box tells its listener at most once. While the program quits it only marks
    // the box dismissed. The listener must not delete the box directly (it is told from inside
    // the box's own event handling): it takes its content out and calls deleteAsynchronously.
    void dismiss();
    bool isDismissed() const noexcept { return dismissed; }

    juce::Component& getContent() const noexcept { return content; }
    juce::Rectangle<int> getTargetArea() const noexcept { return targetArea; }
    // Where the arrow's tip points, in the parent's coordinates.
    juce::Point<float> getArrowTarget() const noexcept { return arrowTarget; }
    const juce::Path& getOutline() const noexcept { return outline; }

    // Not owned; the owner sets it directly after construction.
    SxControlChangedCallback* closeListener = nullptr;
    // Alpha of the body fill.
    float fillOpacity = 1.0f;
    // Lets mouse events reach the document canvas while the box is modal.
    bool passThroughToDocument = false;

    void controlChanged(juce::Component*) override {}

    void paint(juce::Graphics& g) override;
    void resized() override;
    void moved() override;
    void childBoundsChanged(juce::Component* child) override;
    bool hitTest(int x, int y) override;
    bool keyPressed(const juce::KeyPress& key) override;
    bool canModalEventBeSentToComponent(const juce::Component* target) override;
    void inputAttemptWhenModal() override;
    void handleCommandMessage(int commandId) override;
    void modalPressedOutside() override;

protected:
    // One way the box may sit: the point its arrow touches and the line on which the box's
    // centre may lie.
    struct Placement
    {
        juce::Point<float> target;
        juce::Line<float> centreLine;
    };

    // The four ways around the target area, in the order below, right, left, above.
    std::vector<Placement> placementsAround(juce::Rectangle<int> area) const;
    // Chooses the placement whose centre can come nearest its target inside the fit area (the
    // first one on a tie) and moves the box there.
    void placeNearest(const std::vector<Placement>& placements);

    juce::Rectangle<int> targetArea, availableArea;

private:
    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    void componentMovedOrResized(bool, bool) override {}
    void componentPeerChanged() override {}
    void componentVisibilityChanged() override;

    void hideFromModalState();
    void refreshOutline();

    juce::Component& content;
    // The owner may delete the content before the box.
    juce::Component::SafePointer<juce::Component> contentAlive;
    const bool verticalOnly;
    float arrowSize = defaultArrowSize;
    bool dismissed = false;
    juce::Point<float> arrowTarget;
    juce::Path outline;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SxCallOutBox)
};

// The same box beside its target: to the right when it fits there, else to the left.
class SxHorizontalCallOutBox : public SxCallOutBox
{
public:
    // Placed beside the target at once; the base constructor can only place it below or above.
    SxHorizontalCallOutBox(juce::Component& content, juce::Rectangle<int> areaToPointTo, juce::Component* parent,
                           bool verticalOnly);

    void updatePosition(juce::Rectangle<int> areaToPointTo, juce::Rectangle<int> areaToFitIn) override;
};
