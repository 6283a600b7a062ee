#pragma once
// A first-run picture over the main component at half its pixel size, centred or a given
// distance above the bottom. It shows once per name unless forced, is the main component's
// modal panel, and deletes itself on a click on it or a press outside it. The creator keeps no
// pointer: construct it with new and forget it.
#include "widgets/SxEaseComponentAnimator.h"
#include "widgets/SxModalInput.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SxSingleWizardController : public juce::Component, public SxModalPressOutsideTarget
{
public:
    static constexpr const char* keyPrefix = "SxSingleWizardShouldOpen_";
    static constexpr int fadeInMilliseconds = 700;

    SxSingleWizardController(const juce::Image& picture, const juce::String& name, bool force, bool fadeIn,
                             int bottomOffset, bool centred);
    ~SxSingleWizardController() override;

    void mouseUp(const juce::MouseEvent&) override;
    void paint(juce::Graphics& g) override;
    void resized() override {}
    void modalPressedOutside() override;

    EaseComponentAnimator& getAnimator() noexcept { return animator; }

private:
    void close();

    juce::Image picture;
    EaseComponentAnimator animator;
};
