#pragma once
// Short messages in the program's own panels instead of system message boxes: an alert that
// slides down with an OK button, the quit-or-apply question asked while a host waits, and a
// message that fades in and out by itself. All add themselves to the main component (or the
// given parent) and delete themselves; their creators keep no pointer.
#include "SxEaseComponentAnimator.h"
#include "SxComponent.h"

#include "SxImageButtons.h"

// The message area of an alert: the text fitted into its bounds, never squeezed.
class SxAlertPaintComponent : public SxComponent
{
public:
    static constexpr int maximumLines = 8;

    explicit SxAlertPaintComponent(const juce::String& message);
    void paint(juce::Graphics& g) override;

    const juce::String& getMessage() const noexcept { return message; }

private:
    juce::String message;
};

// The 600 x 200 panel both alerts are: it slides in, stays centred, and slides out after a
// button press, ignoring presses while it moves.
class SxAlertPanel : public SxComponent, public juce::MultiTimer, public juce::Button::Listener,
                     public SxControlChangedCallback
{
public:
    static constexpr int slideMilliseconds = 300;
    enum TimerIds
    {
        settleTimer = 1,
        reportTimer = 2,
        deleteTimer = 3,
        quitTimer = 20
    };

    ~SxAlertPanel() override;

    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerId) override;
    void controlChanged(juce::Component*) override {}

    EaseComponentAnimator& getAnimator() noexcept { return animator; }

protected:
    SxAlertPanel(const juce::String& name, SxControlChangedCallback* callback);

    // Adds the backdrop, then slides in and becomes the modal panel.
    void buildBackdrop();
    void slideIn();
    void report(juce::Component* outcome);
    // A button press once the panel has started to slide out.
    virtual void closing(juce::Button* button) = 0;
    virtual void reportTimerFired() = 0;

    // A button drawn from the blue or dark dialog picture, half its pixel size, with a caption.
    SxImageButton* addButton(const juce::String& name, const juce::String& normalPicture, const juce::String& labelName,
                             const juce::String& text);

private:
    SxControlChangedCallback* callback;
    EaseComponentAnimator animator;
    // The buttons' captions: a toolkit button leaves its children alone when it goes.
    juce::OwnedArray<juce::Label> buttonCaptions;
    bool closed = false;
};

class SxAlertComponent : public SxAlertPanel
{
public:
    SxAlertComponent(const juce::String& name, const juce::String& title, const juce::String& message,
                     SxControlChangedCallback* callback);

protected:
    void closing(juce::Button* button) override;
    void reportTimerFired() override;
};

// Asked when the user quits while a host image editor waits for the result. The owner hears the
// Apply button at once, the Quit button after the slide-out, or the alert itself for Cancel.
class SxPluginAlertComponent : public SxAlertPanel
{
public:
    SxPluginAlertComponent(const juce::String& name, const juce::String& title, const juce::String& message,
                           SxControlChangedCallback* callback);

    juce::Button* getApplyButton() const noexcept { return applyButton; }
    juce::Button* getQuitButton() const noexcept { return quitButton; }
    juce::Button* getCancelButton() const noexcept { return cancelButton; }

protected:
    void closing(juce::Button* button) override;
    void reportTimerFired() override;
    void timerCallback(int timerId) override;

private:
    SxImageButton* applyButton = nullptr;
    SxImageButton* quitButton = nullptr;
    SxImageButton* cancelButton = nullptr;
};

// One line of large text in a dark box over a whole component: it fades in, stays 1.5 s,
// fades out and deletes itself; a press ends it at once.
class SxAlertFadeMessage : public SxComponent, public juce::MultiTimer, public SxControlChangedCallback
{
public:
    static constexpr int holdMilliseconds = 1500;
    enum TimerIds
    {
        fadeInTimer = 1,
        fadeOutTimer = 2,
        deleteTimer = 3
    };

    // Without a parent it goes over the main component.
    SxAlertFadeMessage(const juce::String& name, const juce::String& text, int fadeMilliseconds,
                       juce::Component* parent);

    void timerCallback(int timerId) override;
    void mouseDown(const juce::MouseEvent&) override;
    void controlChanged(juce::Component*) override {}

    EaseComponentAnimator& getAnimator() noexcept { return animator; }

private:
    void finish();

    const int fadeMilliseconds;
    EaseComponentAnimator animator;
    // Inside the picture, which, being a toolkit component, does not delete it.
    std::unique_ptr<juce::Label> label;
};
