#pragma once
// The effect panel at the right of the main window: its title bar and control tabs, and the
// slide that moves it in and out with its two arrow buttons.
#include "widgets/SxEaseComponentAnimator.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class SxLabel;
class SxMainTabController;

namespace effectpanel
{
    // Open it lies along the right edge, closed just outside it; it ends on the preset bar's
    // top, or at the bottom where the preset bar leaves room for it.
    juce::String panelBounds(bool open, bool fullHeight);
    inline const juce::String hideArrowBounds { "parent.width - 256 - 33, 33, left + 41, top + 30" };
    inline const juce::String showArrowBounds { "parent.width - 35, 33, left + 41, top + 30" };

    // The single-layer contents: the title bar with the effect's title and the tab strip, and
    // the tab pages below it, linked both ways. Returns the tab pages.
    SxMainTabController* buildSingleLayerContents(juce::Component& panel);
}

// Slides the panel in from the right edge and out again. The preset bar is the linked
// component: the panel's bottom stays on the bar's top while the bar moves. Clicks while the
// panel moves are ignored, not queued.
class EffectPanelSlide : private juce::MultiTimer
{
public:
    static constexpr int slideMilliseconds = 150;
    static constexpr int arrowFadeInMilliseconds = 300;

    // Told true when the panel opens and false when it closes, to remember it.
    using OpenedStore = std::function<void(bool)>;

    EffectPanelSlide(juce::Component& panel, juce::Button& hideArrow, juce::Button& showArrow,
                     juce::Component* linkedBar, bool fullHeight, OpenedStore store);
    ~EffectPanelSlide() override;

    void show();
    void hide();
    bool isSliding() const { return panelAnimator.isAnimating(&panel); }
    // Open from the moment show starts until hide starts.
    bool isOpen() const noexcept { return open; }

private:
    enum TimerIds
    {
        closedTimer = 100,
        openedTimer = 101
    };

    void timerCallback(int timerId) override;
    void slideBy(int dx, int easing);

    juce::Component& panel;
    juce::Button &hideArrow, &showArrow;
    juce::Component::SafePointer<juce::Component> linkedBar;
    const bool fullHeight;
    OpenedStore store;
    EaseComponentAnimatorLinkedBottomToTopComponent panelAnimator;
    EaseComponentAnimator fadeAnimator;
    bool open = false;
};
