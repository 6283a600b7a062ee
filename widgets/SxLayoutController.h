#pragma once
// Stacks control rows top-down with fixed spacing, and shows and hides rows with a fade and an
// eased slide of the rows below.
#include "SxComponent.h"
#include "SxEaseComponentAnimator.h"

#include <map>
#include <vector>

class SxSlider;

// The row that holds two or three controls side by side; it paints nothing.
class SxLayoutControllerCombinedComponent : public SxComponent
{
public:
    SxLayoutControllerCombinedComponent() : SxComponent(juce::String()) {}
};

class SxLayoutController : public juce::Component, public juce::MultiTimer, private juce::ComponentListener
{
public:
    // Timer ids of the visibility animation; 100 is never started, only stopped with the rest.
    static constexpr int legacyTimer = 100, slideInTimer = 105, fadeInTimer = 106, slideOutTimer = 110,
                         cleanupTimer = 120;

    explicit SxLayoutController(int spacing);
    ~SxLayoutController() override;

    virtual void addControl(juce::Component* control);
    virtual void addControl(juce::Component* control, bool keepBounds);
    virtual void removeControl(juce::Component* control);
    virtual void addFullWidthControl(juce::Component* control, bool keepBounds);
    virtual void addControlPair(juce::Component* left, juce::Component* right, bool keepBounds);
    virtual void addControlTriple(juce::Component* first, juce::Component* second, juce::Component* third,
                                  bool keepBounds);
    virtual void insertControlAfter(juce::Component* control, juce::Component* existing, bool keepBounds);
    virtual void insertControlBefore(juce::Component* control, juce::Component* existing, bool keepBounds);
    virtual void insertControlAtTop(juce::Component* control, bool keepBounds);
    virtual void clearControls();
    virtual void setControlTopOffset(juce::Component* control, int pixels);
    virtual void setControlSpacingAfter(juce::Component* control, int pixels);
    virtual SxSlider* findSlider(const juce::String& name) const;
    virtual juce::Component* findControl(const juce::String& name) const;
    virtual void relayout();
    virtual int computeContentHeight(bool skipHidden);

    void paint(juce::Graphics&) override {}

    // Show and hide with animation: queue the changes, then apply them.
    void queueVisibilityChange(juce::Component* control, bool show);
    void clearVisibilityQueue();
    void applyVisibilityQueue(int milliseconds, bool forceRelayout);
    void finishAnimations();
    void timerCallback(int timerID) override;

    const juce::Array<juce::Component*>& getControls() const noexcept { return controls; }
    int getNumControls() const noexcept { return controls.size(); }
    int getContentHeight() const noexcept { return contentHeight; }
    int getSpacing() const noexcept { return spacing; }
    int getTopMargin() const noexcept { return topMargin; }
    void setTopMargin(int pixels) noexcept { topMargin = pixels; }
    int getAnimationDuration() const noexcept { return animationDuration; }
    bool isQueuedHidden(const juce::Component* control) const { return hiddenList.contains(const_cast<juce::Component*>(control)); }
    size_t getQueueSize() const noexcept { return visibilityQueue.size(); }
    EaseComponentAnimator& getAnimator() noexcept { return animator; }

private:
    // Extra space above and below a row, and whether it keeps its own x and width. Keyed by
    // the control itself and dropped when the control is deleted, so a new row never inherits
    // the settings of a deleted one.
    struct ControlSettings
    {
        int topOffset = 0;
        int spacingAfter = 0;
        bool keepBounds = false;
    };

    struct VisibilityChange
    {
        juce::Component* control;
        bool show;
    };

    ControlSettings settingsOf(const juce::Component* control) const;
    ControlSettings& editSettings(juce::Component* control);
    void setKeepBounds(juce::Component* control, bool keep);
    void componentBeingDeleted(juce::Component& component) override;
    void forgetControl(juce::Component* control);

    SxLayoutControllerCombinedComponent* makeCombinedRow(int height);
    void placeRow(juce::Component& control, int y);
    bool takesSpaceInLayoutStep(juce::Component& control) const;
    void layoutStep(int milliseconds, int easing);
    void fadeInShowingControls();

    juce::Array<juce::Component*> controls;
    int spacing;
    int topMargin = 0;
    int contentHeight = 0;
    std::map<const juce::Component*, ControlSettings> settings;
    EaseComponentAnimator animator;
    std::vector<VisibilityChange> visibilityQueue;
    juce::Array<juce::Component*> hiddenList, showingList, hidingList;
    int animationDuration = 300;
};

// Whether the control counts as shown: visible with an alpha above 0.
bool isShownControl(const juce::Component& control);
