/*
 * Runs the life of a sliding page as a chain of one-shot timers. showPanel places the page just
 * beyond its parent's right edge, builds its parts and starts the first timer; that one starts the
 * slide, and the next ties the page to the parent's right edge. Both endings go through slideOut,
 * which picks the timer that will fire after the animation. The id of that timer tells finish
 * which callback to make before the page is hidden and deleted.
 */
#include "SxSlideInComponent.h"

#include "SxComponentTree.h"
#include "SxControlTabs.h"
#include "SxDocumentCanvas.h"
#include "SxImageButtons.h"
#include "SxMainComponentServices.h"
#include "SxPanelComponent.h"
#include "SxWidgetRoutines.h"

namespace
{
    juce::Component* findEffectControls()
    {
        auto* services = getMainComponentServices();
        return services != nullptr ? findDescendantByName(services->getMainComponent(), "effectControlComponent")
                                   : nullptr;
    }

    juce::Component* findTabController(juce::Component& effectControls)
    {
        for (auto* component : collectDescendants(effectControls))
            if (dynamic_cast<SxMainTabController*>(component) != nullptr)
                return component;

        return nullptr;
    }
}

SxSlideInComponent::SxSlideInComponent(const juce::String& name, SxSlideInComponentCallback* owner)
    : SxComponent(name), callback(owner)
{
}

SxSlideInComponent::~SxSlideInComponent()
{
    for (const int id : { (int) slideInTimer, (int) anchorTimer, (int) dismissedTimer, (int) closedTimer })
        stopTimer(id);

    animator.cancelAllAnimations(false);
}

void SxSlideInComponent::showPanel(const juce::String& title, juce::Component* content,
                                   const juce::String& closeButtonText, bool intoTabArea)
{
    auto* effectControls = findEffectControls();
    // The home is the tab controller if asked for and found, else the effect controls, else the
    // main component. The anchor width comes from the effect controls whenever they exist, even if
    // the home is the tab controller.
    juce::Component* home = effectControls;

    if (intoTabArea && effectControls != nullptr)
        if (auto* tabs = findTabController(*effectControls))
            home = tabs;

    if (home == nullptr)
        if (auto* services = getMainComponentServices())
            home = &services->getMainComponent();

    anchorWidth = effectControls != nullptr ? effectControls->getWidth() : (home != nullptr ? home->getWidth() : 0);

    if (home != nullptr)
        home->addAndMakeVisible(this);

    // The terms are left, top, right and bottom. In a parent 300 wide the panel spans 300 to 600,
    // wholly out of view.
    setBoundsExpression(*this, "parent.width, 0, left + parent.width, top+parent.height");

    titlePanel = new SxPanelComponent(false, true);
    addAndMakeVisible(titlePanel);
    // The bounds come first because buildPanel expects a sized panel. The content area and close
    // button are added after it and so lie above the frame.
    setBoundsExpression(*titlePanel, "0, 0, left + parent.width, top + parent.height");
    titlePanel->setTitle(title);

    titlePanel->buildPanel();

    contentArea = new SxComponent("PanelInsideComponent");
    addAndMakeVisible(contentArea);
    // The last term is the bottom edge, not a height: in a panel 600 high the content runs from 33
    // to 567 and leaves 33 pixels for the close button.
    setBoundsExpression(*contentArea, "0, 33, parent.width, parent.height - 33");

    if (content != nullptr)
        contentArea->addAndMakeVisible(content);

    closeButton = new SxThreeImageButton("closeButton", closeButtonText);
    addAndMakeVisible(closeButton);
    // In a panel 300 by 600 the button spans 100 to 200 across and 570 to 593 down.
    setBoundsExpression(*closeButton, "(parent.width / 2) - (100 / 2), parent.height - 30, left + 100, top + 23");
    closeButton->addListener(this);

    startTimer(slideInTimer, slideInDelayMilliseconds);

    if (auto* services = getMainComponentServices())
        services->showModalPanel(this, false);
}

void SxSlideInComponent::closePanel()
{
    slideOut(closedTimer);
}

void SxSlideInComponent::modalPressedOutside()
{
    slideOut(dismissedTimer);
}

void SxSlideInComponent::buttonClicked(juce::Button* button)
{
    // The name must match the one given to the button in showPanel.
    if (button != nullptr && button->getName() == "closeButton")
        closePanel();
}

void SxSlideInComponent::slideOut(int finishTimer)
{
    // One ending only: a second request while sliding out (a press outside after Close, or
    // two quick clicks) would report twice and delete the panel twice.
    if (slidingOut)
        return;

    slidingOut = true;
    // A slide-in or anchoring still pending would pull the panel back into view on its way out.
    stopTimer(slideInTimer);
    stopTimer(anchorTimer);
    animator.animateComponent(this, { getWidth() + 1, 0, getWidth(), getHeight() }, 1.0f, slideOutMilliseconds, false,
                              0.5, 0.5, sxeasing::backOut);
    // Fires at 550 ms, when the 500 ms animation has had time to end.
    startTimer(finishTimer, slideOutMilliseconds + 50);
}

void SxSlideInComponent::timerCallback(int timerId)
{
    // These timers repeat until stopped, and each step must run once.
    stopTimer(timerId);

    switch (timerId)
    {
        case slideInTimer:
            animator.animateComponent(this, { 0, 0, getWidth(), getHeight() }, 1.0f, slideInMilliseconds, false, 0.5,
                                      0.5, sxeasing::backOut);
            startTimer(anchorTimer, slideInMilliseconds + 50);
            break;

        // With an anchor width of 300 in a parent 300 wide the left edge is 0; if the parent grows
        // to 400 it moves to 100, so the width stays 300.
        case anchorTimer:
            // From now on the panel follows resizes of the area it lies in.
            setBoundsExpression(*this, "parent.width - " + juce::String(anchorWidth)
                                           + ", 0, left + parent.width, top+parent.height");
            break;

        case dismissedTimer:
        case closedTimer:
            finish(timerId == dismissedTimer);
            break;

        default:
            break;
    }
}

// The owner is told while the panel is still whole and in place. It must not delete the panel in
// the callback, because the lines after it still use this object.
void SxSlideInComponent::finish(bool dismissed)
{
    if (callback != nullptr)
    {
        if (dismissed)
            callback->slideInDismissed(this);
        else
            callback->slideInClosed(this);
    }

    if (auto* services = getMainComponentServices())
        services->hideModalPanel(this);

    // Out of the tree at once, deleted from the message loop: we are inside our own timer.
    deleteAsynchronously(this);
}

bool SxSlideInComponentDocumentActive::canModalEventBeSentToComponent(const juce::Component* target)
{
    auto* services = getMainComponentServices();
    auto* canvas = services != nullptr ? services->getDocumentCanvas() : nullptr;
    // Only the canvas component itself matches, not its children. Without services or a canvas the
    // answer is false for every target.
    return canvas != nullptr && target == &canvas->getCanvasComponent();
}
