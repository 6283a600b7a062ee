/*
 * Declares a component that passes row edits to a controller it creates itself and keeps its own
 * list of controls to update. The row and layout calls are virtual, so subclasses can step in at
 * each stage. Edits take effect on screen with the next relayout.
 */
#pragma once
// The scrollable container around one layout controller: it keeps the scroll area as tall as
// the stacked rows and forwards update to every control added through it.
#include "SxLayoutController.h"

class SxLayoutComponent : public SxComponent
{
public:
    SxLayoutComponent(bool fullWidth, bool scrollable);
    ~SxLayoutComponent() override;

    virtual void resizeToContent();
    virtual void relayoutAnimated(int milliseconds, bool immediate);
    virtual void resetContent(int spacing, int topMargin);
    virtual void relayout();
    virtual void updateContentHeight();
    virtual void addControl(juce::Component* control, bool keepBounds);
    virtual void removeControl(juce::Component* control);
    virtual void addFullWidthControl(juce::Component* control, bool keepBounds);
    virtual void addControlPair(juce::Component* left, juce::Component* right, bool keepBounds);
    virtual void insertControlAfter(juce::Component* control, juce::Component* existing, bool keepBounds);
    virtual void insertControlBefore(juce::Component* control, juce::Component* existing, bool keepBounds);
    virtual void insertControlAtTop(juce::Component* control, bool keepBounds);
    virtual void clearControls();
    virtual void setControlTopOffset(juce::Component* control, int pixels);
    virtual void setControlSpacingAfter(juce::Component* control, int pixels);

    // Registers the child as an update target when it is bound to the model, then adds it.
    using juce::Component::addAndMakeVisible;
    // The using line keeps the overload that takes a reference, which adds a child without
    // registering it.
    void addAndMakeVisible(juce::Component* child, int zOrder = -1);
    void update() override;

    void paint(juce::Graphics&) override {}
    void mouseDown(const juce::MouseEvent&) override {}
    void mouseDrag(const juce::MouseEvent&) override {}
    void mouseUp(const juce::MouseEvent&) override {}
    // The scroller follows this component through its bounds expression. The inner widths change
    // only when the content is next sized.
    void resized() override {}

    SxLayoutController& getController() noexcept { return *controller; }
    juce::Viewport* getScroller() noexcept { return scroller; }
    juce::Component& getInnerComponent() noexcept { return *inner; }
    EaseComponentAnimator& getAnimator() noexcept { return animator; }

protected:
    // For subclasses that add controls by another path and still want them updated.
    void registerUpdateTarget(juce::Component* control);
    void clearUpdateTargets() { updateTargets.clear(); }

    bool fullWidth;
    bool scrollable;

private:
    void setInnerWidths(int innerHeight);

    // Animates the height of the inner component and the controller; the rows move with the
    // controller's own animator.
    EaseComponentAnimator animator;
    juce::Array<SxUpdateComponent*> updateTargets;
    // These three are replaced by resetContent. The scroller is a child of this component and owns
    // inner, which has the controller as its child.
    SxLayoutController* controller = nullptr;
    juce::Viewport* scroller = nullptr;
    SxComponent* inner = nullptr;
};
