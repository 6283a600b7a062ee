#pragma once
// A first-run chain of tips: one call-out box at a time, each pointing at a control of the
// window, the next 300 ms after the user closed the last. It runs once per name unless forced,
// lives on its own and deletes itself when the chain ends or there is nothing to show. The
// creator keeps no pointer: construct it with new and forget it.
#include "app/SxMainLookAndFeel.h"
#include "widgets/SxComponent.h"

#include <memory>
#include <vector>

class SxWizardCallOutBox;

struct SxPopupWizardTip
{
    juce::String text;
    // The control the box points at; a tip whose control is gone (or has no parent) by its turn
    // is passed over.
    juce::Component::SafePointer<juce::Component> target;
    // Below or above the target, else right or left of it.
    bool verticalOnly = false;
};

// The tip label: wrapped text from the label's border, whatever its justification.
class SxPopupWizardControllerLookAndFeel : public SxMainWindowLookAndFeel
{
public:
    void drawLabel(juce::Graphics& g, juce::Label& label) override;
};

class SxPopupWizardController : public SxComponent, public SxControlChangedCallback, private juce::Timer
{
public:
    static constexpr const char* keyPrefix = "SxPopupWizardController";
    static constexpr int chainDelayMilliseconds = 300;
    static constexpr float textFontHeight = 15.0f;
    static constexpr float wrapWidth = 250.0f;
    static constexpr int textMargin = 5;

    SxPopupWizardController(const juce::String& name, std::vector<SxPopupWizardTip> tips, bool force);
    ~SxPopupWizardController() override;

    // Shows the next tip whose control is still there, or ends the chain and deletes the controller.
    void showNextTip();

    // The box that closed hands over to the next tip after the delay.
    void controlChanged(juce::Component* source) override;

    // The measured size of a tip's text, before the label's margin.
    static juce::Point<int> measureTipText(const juce::String& text);

    // Chains still running: each owns itself, so nobody else can tell when it has gone.
    static int getNumRunning() noexcept { return running; }

    int getCurrentTip() const noexcept { return currentTip; }
    SxWizardCallOutBox* getCurrentBox() const;

private:
    void timerCallback() override;
    void dropCurrentBox();
    juce::Component* makeTipContent(const juce::String& text);

    static inline int running = 0;

    // Declared first so that it outlives the tip labels drawn with it.
    std::unique_ptr<SxPopupWizardControllerLookAndFeel> lookAndFeel;
    int currentTip = -1;
    std::vector<SxPopupWizardTip> tips;
    // The box on show and its content; both go once the box has closed.
    juce::Component::SafePointer<SxWizardCallOutBox> currentBox;
    std::unique_ptr<juce::Component> currentContent;
};
