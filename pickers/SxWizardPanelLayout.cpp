/*
 * Builds the nested tab, scroller and content component that wizard side panels share, with bounds
 * expressions, and later swaps those expressions for fixed rectangles on components found by name.
 */
#include "SxWizardPanelLayout.h"
#include "SxScroller.h"

#include "widgets/SxComponent.h"
#include "widgets/SxComponentTree.h"

SxComponent* buildWizardScrollerTab(juce::Component& panel)
{
    // An SxComponent: the tab deletes the scroller it holds when the panel goes.
    auto* mainTab = new SxComponent("mainTab");
    panel.addAndMakeVisible(mainTab);
    setBoundsExpression(*mainTab, "0, 0, left + 253, top + 600");

    auto* inside = new SxComponent("scrollerInsideComponent");
    setBoundsExpression(*inside, "316, 0, left + 243, top + 268");

    auto* scroller = new SxScroller("sxScroller");
    mainTab->addAndMakeVisible(scroller);
    setBoundsExpression(*scroller, "0, 0, left + 253, top + parent.height - 0");
    scroller->setScrollBarsShown(true, false);
    scroller->setScrollBarThickness(8);
    scroller->horizontalDragScroll = false;
    // Handing over inside with true makes the scroller its owner, so the returned pointer is for
    // filling it, not for deleting it.
    scroller->setViewedComponent(inside, true);
    return inside;
}

void placeChildrenAt(juce::Component& root, std::initializer_list<SxFixedChildBounds> children)
{
    for (const auto& child : children)
        if (auto* component = findDescendantByName(root, child.name))
        {
            // The expression goes first, since a rectangle set beside it could be replaced the
            // next time the expression is evaluated.
            removeBoundsExpression(*component);
            component->setBounds(child.bounds);
        }
}

void placeWizardScrollerTab(juce::Component& panel)
{
    placeChildrenAt(panel, {
        { "mainTab", panel.getLocalBounds() },
        { "sxScroller", { 0, 0, 253, panel.getHeight() } },
        { "scrollerInsideComponent", { 316, 0, 243, 268 } },
    });
}
