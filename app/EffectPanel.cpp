/*
 * Places the effect panel, fills it with a title bar and tabs, and slides it in and out by one
 * panel width. A slide removes the panel's bounds expression and leaves the position to the
 * animator; a one-shot timer of the same length then sets the expression for the open or closed
 * place, so the panel follows window resizes again. show and hide also swap the two arrow buttons,
 * and both return at once while a slide runs.
 */
#include "EffectPanel.h"

#include "widgets/SxComponentTree.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxDisplayComponents.h"

namespace effectpanel
{
    juce::String panelBounds(bool open, bool fullHeight)
    {
        return juce::String(open ? "parent.width - 256" : "parent.width") + ", topBar.height, left + 256, "
               + (fullHeight ? "parent.height" : "presetControlComponent.top");
    }

    SxMainTabController* buildSingleLayerContents(juce::Component& panel)
    {
        auto* titleBar = new SxColorComponent();
        titleBar->setColour(packed::make(255, 77, 77, 77));
        panel.addAndMakeVisible(titleBar);
        setBoundsExpression(*titleBar, "0,0,parent.width, 30");

        auto* title = new SxLabel("effectTitleLabel", {});
        title->setFont(juce::Font(13.0f, juce::Font::plain));
        title->setJustificationType(juce::Justification::centred);
        title->setColour(juce::Label::textColourId, juce::Colours::white);
        titleBar->addAndMakeVisible(title);
        setBoundsExpression(*title, "0,5, parent.width, top + 23");

        // Added after the title, so the tab strip lies above it where they overlap.
        auto* segments = new SxTabSegmentController();
        titleBar->addAndMakeVisible(segments);
        setBoundsExpression(*segments, "40, 0, parent.width, parent.height");

        auto* pages = new SxMainTabController();
        panel.addAndMakeVisible(pages);
        setBoundsExpression(*pages, "0, 30, left + parent.width, parent.height");

        pages->tabBar = segments;
        segments->tabController = pages;
        return pages;
    }
}

EffectPanelSlide::EffectPanelSlide(juce::Component& panelToSlide, juce::Button& hideArrowButton,
                                   juce::Button& showArrowButton, juce::Component* linked, bool runsFullHeight,
                                   OpenedStore openedStore)
    : panel(panelToSlide), hideArrow(hideArrowButton), showArrow(showArrowButton), linkedBar(linked),
      fullHeight(runsFullHeight), store(std::move(openedStore))
{
}

// Stops both timers first, so that no callback reaches members being destroyed.
EffectPanelSlide::~EffectPanelSlide()
{
    stopTimer(closedTimer);
    stopTimer(openedTimer);
}

void EffectPanelSlide::slideBy(int dx, int easing)
{
    // With the expression left in place, a layout during the slide could pull the panel back.
    // timerCallback sets the new one.
    removeBoundsExpression(panel);
    panelAnimator.animateComponentLinked(&panel, panel.getBounds().translated(dx, 0), 1.0f, slideMilliseconds,
                                         false, 0.5, 0.5, easing, linkedBar.getComponent());
}

// Expects a closed panel: only a running slide is tested, and the move is relative to where the
// panel stands.
void EffectPanelSlide::show()
{
    if (isSliding())
        return;

    open = true;
    slideBy(-panel.getWidth(), sxeasing::sineOut);
    if (store)
        store(true);
    setBoundsExpression(hideArrow, effectpanel::hideArrowBounds);
    startTimer(openedTimer, slideMilliseconds);
    hideArrow.setEnabled(true);

    showArrow.setAlpha(0.0f);
    // An alpha of 0 only hides the button; disabling it keeps it from taking clicks.
    showArrow.setEnabled(false);
    setBoundsExpression(showArrow, effectpanel::showArrowBounds);
}

void EffectPanelSlide::hide()
{
    if (isSliding())
        return;

    open = false;
    slideBy(panel.getWidth(), sxeasing::sineIn);
    fadeAnimator.fadeOut(&hideArrow, slideMilliseconds);
    // Set again after the fade has started, since a fade drops the layout.
    setBoundsExpression(hideArrow, effectpanel::hideArrowBounds);
    startTimer(closedTimer, slideMilliseconds);
    hideArrow.setEnabled(false);
    if (store)
        store(false);
}

void EffectPanelSlide::timerCallback(int timerId)
{
    // A JUCE timer repeats until it is stopped, so this makes it fire once per slide.
    stopTimer(timerId);

    if (timerId == openedTimer)
    {
        setBoundsExpression(panel, effectpanel::panelBounds(true, fullHeight));
        // The hide arrow shows once the panel is in; the fade drops its layout, which must
        // follow the window's later resizes.
        fadeAnimator.fadeIn(&hideArrow, slideMilliseconds);
        setBoundsExpression(hideArrow, effectpanel::hideArrowBounds);
        return;
    }

    // The closed expression starts at parent.width, so the panel stays just outside the edge when
    // the window is resized.
    setBoundsExpression(panel, effectpanel::panelBounds(false, fullHeight));
    fadeAnimator.fadeIn(&showArrow, arrowFadeInMilliseconds);
    showArrow.setEnabled(true);
    setBoundsExpression(showArrow, effectpanel::showArrowBounds);
}
