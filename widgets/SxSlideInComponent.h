#pragma once
// A modal page that slides in from the right over the effect controls: a title bar, a content
// area and a close button at the bottom. A press outside it dismisses it, the close button
// closes it; either way it slides out, tells its owner and deletes itself.
#include "SxComponent.h"
#include "SxEaseComponentAnimator.h"

class SxPanelComponent;
class SxSlideInComponent;
class SxThreeImageButton;

class SxSlideInComponentCallback
{
public:
    virtual ~SxSlideInComponentCallback() = default;

    // The close button closed the panel; it is deleted right after this returns.
    virtual void slideInClosed(SxSlideInComponent* panel) = 0;
    // A press outside dismissed the panel; it is deleted right after this returns.
    virtual void slideInDismissed(SxSlideInComponent* /*panel*/) {}
};

class SxSlideInComponent : public SxComponent, public juce::Button::Listener, public juce::MultiTimer
{
public:
    enum TimerIds
    {
        slideInTimer = 50,
        anchorTimer = 51,
        dismissedTimer = 200,
        closedTimer = 201
    };

    static constexpr int slideInDelayMilliseconds = 100;
    static constexpr int slideInMilliseconds = 300;
    static constexpr int slideOutMilliseconds = 500;
    static constexpr int titleBarHeight = 33;

    // Made with new; once shown it owns itself, and the owner learns of its end through the
    // callback (not owned, may be null).
    SxSlideInComponent(const juce::String& name, SxSlideInComponentCallback* callback);
    ~SxSlideInComponent() override;

    // Adds the panel just right of the effect controls (or of the tab controller inside them),
    // builds the title bar, the content area holding the content (owned from now on) and the
    // close button, and slides in as the main component's modal panel.
    virtual void showPanel(const juce::String& title, juce::Component* content, const juce::String& closeButtonText,
                           bool intoTabArea);
    // Slides out and reports slideInClosed.
    virtual void closePanel();

    void modalPressedOutside() override;
    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerId) override;

    juce::Component* getContentArea() const noexcept { return contentArea; }
    SxThreeImageButton* getCloseButton() const noexcept { return closeButton; }
    EaseComponentAnimator& getAnimator() noexcept { return animator; }
    bool isSlidingOut() const noexcept { return slidingOut; }

private:
    void slideOut(int finishTimer);
    void finish(bool dismissed);

    SxSlideInComponentCallback* callback;
    EaseComponentAnimator animator;
    // Children, deleted with the panel.
    SxPanelComponent* titlePanel = nullptr;
    SxComponent* contentArea = nullptr;
    SxThreeImageButton* closeButton = nullptr;
    // The width of the effect controls when shown, which the panel keeps to once in place.
    int anchorWidth = 0;
    bool slidingOut = false;
};

// Lets presses reach the document canvas while it is up, so that the user can paint on the
// picture during a wizard step; presses elsewhere outside still dismiss it.
class SxSlideInComponentDocumentActive : public SxSlideInComponent
{
public:
    using SxSlideInComponent::SxSlideInComponent;

    bool canModalEventBeSentToComponent(const juce::Component* target) override;
};
