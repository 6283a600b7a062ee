// The preferences panel's showing and closing, and the maker's pages.
#include "GenericAppComponent.h"

#include "MakerLinks.h"
#include "SxPreferenceComponent.h"

#include "widgets/SxComponentTree.h"
#include "widgets/SxEaseComponentAnimator.h"

namespace
{
    constexpr int preferencesSlideMs = 300;
    // How far the panel stays above the top edge when open, and goes beyond it when closing.
    constexpr int preferencesOpenOverlap = 25;
    constexpr int preferencesCloseMargin = 47;
}

void GenericAppComponent::showPreferences()
{
    if (preferencePanel != nullptr)
        return;
    if (panelAnimator == nullptr)
        panelAnimator = std::make_unique<EaseComponentAnimator>();

    auto* panel = new SxPreferenceComponent(*this);
    preferencePanel = panel;
    addAndMakeVisible(panel);
    // Starts just above the window and slides down until only its top is hidden.
    setBoundsExpression(*panel, "(parent.width / 2) - (width / 2), -236, left+450, top+235");
    removeBoundsExpression(*panel);
    const auto open = panel->getBounds().translated(0, panel->getHeight() - preferencesOpenOverlap);
    panelAnimator->animateComponent(panel, open, 1.0f, preferencesSlideMs, false, 0.5, 0.5, sxeasing::backOut);
    showModalPanel(panel, true);
}

SxPreferenceComponent* GenericAppComponent::getPreferencePanel() const
{
    return preferencePanel.getComponent();
}

void GenericAppComponent::closePreferences()
{
    auto* panel = preferencePanel.getComponent();
    if (panel == nullptr || isTimerRunning(preferencesCloseTimer)
        || (panelAnimator != nullptr && panelAnimator->isAnimating(panel)))
        return;

    removeBoundsExpression(*panel);
    const auto bounds = panel->getBounds();
    const auto closed = bounds.withY(bounds.getY() - bounds.getHeight() - preferencesCloseMargin);
    panelAnimator->animateComponent(panel, closed, 1.0f, preferencesSlideMs, false, 0.5, 0.5, sxeasing::backIn);
    startTimer(preferencesCloseTimer, preferencesSlideMs);
}

void GenericAppComponent::finishClosingPreferences()
{
    auto* panel = preferencePanel.getComponent();
    if (panel == nullptr)
        return;
    if (panelAnimator != nullptr)
        panelAnimator->cancelAnimation(panel, false);
    hideModalPanel(panel);
    preferencePanel = nullptr;
    delete panel;   // its destructor deletes its children
}

void GenericAppComponent::showProducts()
{
    openLink(makerlinks::productsPage);
}
