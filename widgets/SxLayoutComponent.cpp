/*
 * Nests three components, a viewport, an inner component and a layout controller, and sizes the
 * inner two to the height of the stacked rows. Row edits are passed on to the controller, after
 * controls that can update themselves have been noted in a separate list. Adding, inserting or
 * removing a row changes lists only; relayout or relayoutAnimated must follow for the change to
 * show. Everything here relies on resetContent having built the nest, which the constructor takes
 * care of.
 */
#include "SxLayoutComponent.h"

#include "SxComponentTree.h"
#include "SxLayoutViewport.h"

namespace
{
    constexpr int defaultSpacing = 10;
    constexpr int defaultTopMargin = 10;
    // Extra height below the rows: a content height of 200 makes the inner component 205 tall.
    constexpr int contentSlack = 5;
    constexpr int scrollBarThickness = 10;
    // The content shrinks a little later than the rows slide, so nothing is cut off mid-slide.
    constexpr int shrinkDelay = 400;
}

SxLayoutComponent::SxLayoutComponent(bool fullWidthToUse, bool scrollableToUse)
    : SxComponent(juce::String()), fullWidth(fullWidthToUse), scrollable(scrollableToUse)
{
    // Called from a constructor, so this class's version runs even when a subclass overrides it.
    // It reads both flags, which the initializer list has set by then.
    resetContent(defaultSpacing, defaultTopMargin);
}

SxLayoutComponent::~SxLayoutComponent()
{
    deleteAllChildren();
}

// Throws away the old nest and builds a new one. Rows and update targets have to be added again,
// and references to the former controller or inner component are no longer valid.
void SxLayoutComponent::resetContent(int spacing, int topMargin)
{
    delete scroller;
    scroller = nullptr;
    // The targets are plain pointers, possibly to controls of the old content, so none may be
    // kept.
    updateTargets.clear();

    scroller = makeLayoutViewport("SxLayoutComponentScroller", scrollable).release();
    // The qualified call goes past this class's own addAndMakeVisible, which would check the
    // viewport as an update target.
    juce::Component::addAndMakeVisible(scroller);
    setBoundsExpression(*scroller, "0, 0, left + parent.width, top +parent.height");
    scroller->setScrollBarsShown(scrollable, false);
    scroller->setScrollBarThickness(scrollBarThickness);

    inner = new SxComponent("SxLayoutComponentScrollerInsideComponent");
    // True hands ownership of the inner component to the viewport.
    scroller->setViewedComponent(inner, true);

    controller = new SxLayoutController(spacing);
    controller->setTopMargin(topMargin);
    inner->addAndMakeVisible(controller);

    // The second argument includes nested children, so the viewport also hears mouse events that
    // land on the rows.
    if (scrollable)
        inner->addMouseListener(scroller, true);

    updateContentHeight();
}

void SxLayoutComponent::setInnerWidths(int innerHeight)
{
    const int scrollerWidth = scroller->getWidth();

    if (fullWidth)
    {
        inner->setSize(scrollerWidth, innerHeight);
        controller->setBounds(0, 0, inner->getWidth(), inner->getHeight());
    }
    else
    {
        // With a scroller 300 wide, the inner component gets 292 and the controller x 5 to 284,
        // leaving 16 pixels on the right for the 10-pixel scroll bar. The lower limit of 0 covers
        // a scroller that has no width yet.
        inner->setSize(juce::jmax(0, scrollerWidth - 8), innerHeight);
        controller->setBounds(5, 0, juce::jmax(0, inner->getWidth() - 13), inner->getHeight());
    }
}

// Uses the height the controller last stored and doesn't measure again; updateContentHeight does
// both. The expressions go first, as one left in place could overwrite the sizes set here.
void SxLayoutComponent::resizeToContent()
{
    removeBoundsExpression(*inner);
    removeBoundsExpression(*controller);
    setInnerWidths(controller->getContentHeight() + contentSlack);
}

void SxLayoutComponent::relayoutAnimated(int milliseconds, bool immediate)
{
    // True jumps running animations to their end, so the heights compared below are final ones.
    animator.cancelAllAnimations(true);
    controller->applyVisibilityQueue(milliseconds, immediate);

    if (scroller == nullptr)
        return;

    const int target = controller->computeContentHeight(true) + contentSlack;
    removeBoundsExpression(*inner);
    removeBoundsExpression(*controller);

    // Growing content gets its full height at once, so rows sliding in have room. Only shrinking
    // is animated.
    if (inner->getHeight() < target || milliseconds == 0)
    {
        updateContentHeight();
        return;
    }

    // Brings the widths up to date at the current height, so the animation below changes the
    // height alone. For 300 ms of row movement it lasts 700 ms.
    setInnerWidths(inner->getHeight());
    const int duration = milliseconds + shrinkDelay;

    for (juce::Component* part : { static_cast<juce::Component*>(inner), static_cast<juce::Component*>(controller) })
    {
        const auto bounds = part->getBounds().withHeight(target);

        if (duration <= 5)
            part->setBounds(bounds);
        else
            animator.animateComponent(part, bounds, 1.0f, duration, false, 0.5, 0.5, sxeasing::backIn);
    }
}

void SxLayoutComponent::relayout()
{
    controller->relayout();
    updateContentHeight();
}

// Measures first, because resizeToContent reads the height that computeContentHeight stores.
void SxLayoutComponent::updateContentHeight()
{
    controller->computeContentHeight(true);
    resizeToContent();
}

// Controls that aren't update components are skipped here but still become rows. The list doesn't
// own its entries, so a control must go through removeControl before it is deleted.
void SxLayoutComponent::registerUpdateTarget(juce::Component* control)
{
    if (auto* target = dynamic_cast<SxUpdateComponent*>(control))
        updateTargets.add(target);
}

void SxLayoutComponent::addControl(juce::Component* control, bool keepBounds)
{
    registerUpdateTarget(control);
    controller->addControl(control, keepBounds);
}

void SxLayoutComponent::removeControl(juce::Component* control)
{
    if (auto* target = dynamic_cast<SxUpdateComponent*>(control))
        updateTargets.removeAllInstancesOf(target);

    controller->removeControl(control);
}

void SxLayoutComponent::addFullWidthControl(juce::Component* control, bool keepBounds)
{
    registerUpdateTarget(control);
    controller->addFullWidthControl(control, keepBounds);
}

void SxLayoutComponent::addControlPair(juce::Component* left, juce::Component* right, bool keepBounds)
{
    // The controller wraps the pair in a row of its own, so the two controls have to be registered
    // one by one.
    registerUpdateTarget(left);
    registerUpdateTarget(right);
    controller->addControlPair(left, right, keepBounds);
}

void SxLayoutComponent::insertControlAfter(juce::Component* control, juce::Component* existing, bool keepBounds)
{
    registerUpdateTarget(control);
    controller->insertControlAfter(control, existing, keepBounds);
}

void SxLayoutComponent::insertControlBefore(juce::Component* control, juce::Component* existing, bool keepBounds)
{
    registerUpdateTarget(control);
    controller->insertControlBefore(control, existing, keepBounds);
}

void SxLayoutComponent::insertControlAtTop(juce::Component* control, bool keepBounds)
{
    registerUpdateTarget(control);
    controller->insertControlAtTop(control, keepBounds);
}

// Empties the controller's row list only; the update targets stay registered.
void SxLayoutComponent::clearControls()
{
    controller->clearControls();
}

void SxLayoutComponent::setControlTopOffset(juce::Component* control, int pixels)
{
    controller->setControlTopOffset(control, pixels);
}

void SxLayoutComponent::setControlSpacingAfter(juce::Component* control, int pixels)
{
    controller->setControlSpacingAfter(control, pixels);
}

// The child sits directly on this component, next to the scroller, and is not stacked or scrolled
// with the rows.
void SxLayoutComponent::addAndMakeVisible(juce::Component* child, int zOrder)
{
    registerUpdateTarget(child);
    juce::Component::addAndMakeVisible(child, zOrder);
}

void SxLayoutComponent::update()
{
    // Runs in the order of registration. An update must not add or remove targets, as the loop
    // walks the live list.
    for (auto* target : updateTargets)
        target->update();
}
