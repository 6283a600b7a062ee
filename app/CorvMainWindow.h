#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class GenericAppComponent;
class SxMainWindowLookAndFeel;

// The size of the main component on a desktop whose displays' user areas span displayWidth
// pixels: w = int(0.3 × width); width w clamped to 1024..1920, height max(int(0.65 × w), 601)
// from the unclamped w.
juce::Rectangle<int> getMainComponentBounds(int displayWidth);

// The program's one top-level window. Its constructor builds the main component (start-up,
// controls, tooltips), sizes it for the desktop, restores the saved window state and shows
// everything. Each move or resize restarts a 10-second timer; when it fires the window state
// is written into the settings, so a drag writes them once.
class CorvMainWindow : public juce::DocumentWindow, public juce::Timer
{
public:
    static constexpr int saveStateDelayMs = 10000;

    CorvMainWindow();
    ~CorvMainWindow() override;

    GenericAppComponent* getMainComponent() const noexcept { return mainComponent; }
    bool isSaveStatePending() const noexcept { return saveStatePending; }

    void moved() override;
    void resized() override;
    void closeButtonPressed() override;
    void timerCallback() override;

    // Set at the end of the first window's construction; moves and resizes before it (the
    // restoring of the saved state among them) are not recorded.
    static inline bool trackingReady = false;

private:
    void buildMainComponent(std::unique_ptr<GenericAppComponent> component);
    void restoreSavedState();
    void recordState();
    static int getDisplayWidth();

    GenericAppComponent* mainComponent = nullptr;   // the content, owned by the window
    bool saveStatePending = false;
    juce::String pendingState;
    std::unique_ptr<juce::Component> extra;
    std::unique_ptr<SxMainWindowLookAndFeel> lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvMainWindow)
};
