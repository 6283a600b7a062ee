/*
 * Lays the picture rows of the base class out in a scroller inside a call-out box. showPopover
 * builds the content on first use, refills inner and opens the box; a click on a row or the
 * closing of the box closes the call-out and tells the callback. The base owns the rows and inner
 * is only their parent for display, so they are detached before inner is emptied or destroyed.
 */
#include "SxNewsPopoverComboBox.h"

#include "widgets/SxCallOutBox.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxMainComponentServices.h"
#include "widgets/SxOwnedCallOutBox.h"
#include "widgets/SxUiImages.h"

SxNewsPopoverComboBox::SxNewsPopoverComboBox(const juce::String& name, int popoverWidth, int popoverMaximumHeight,
                                             int style)
    : SxPopoverComboBox(name, popoverWidth, popoverMaximumHeight, style != 0),
      width(popoverWidth),
      maximumHeight(popoverMaximumHeight)
{
}

SxNewsPopoverComboBox::~SxNewsPopoverComboBox()
{
    // The box goes first because it refers to content, which is destroyed after this body.
    closeNewsCallOut();
    // The base deletes the rows that have no parent.
    releaseRows();
}

void SxNewsPopoverComboBox::setRowHeight(int height)
{
    rowHeight = height;
    SxPopoverComboBox::setRowHeight(height);
}

void SxNewsPopoverComboBox::releaseRows()
{
    for (int i = 0; i < getNumItems(); ++i)
        if (auto* row = getItemButton(i); row != nullptr && inner != nullptr)
            inner->removeChildComponent(row);
}

void SxNewsPopoverComboBox::createContent(int height)
{
    content = std::make_unique<ColorComponent>();
    content->setSize(width, height);
    // This object owns both content and scroller; scroller is declared later, so it is destroyed
    // first and leaves its parent in time.
    scroller = std::make_unique<SxScroller>("SxPopoverComponentScroller");
    scroller->setBounds(0, 0, width, height);
    scroller->addMouseListener(this, true);
    scroller->setScrollBarsShown(true, false);
    scroller->setScrollBarThickness(10);
    scroller->horizontalDragScroll = false;
    inner = new SxComponent("SxLayoutComponentScrollerInsideComponent");
    scroller->setViewedComponent(inner, true);
    content->addAndMakeVisible(*scroller);
}

void SxNewsPopoverComboBox::fillInner()
{
    // deleteAllChildren would delete the rows too, so they are taken out first.
    releaseRows();
    inner->deleteAllChildren();
    // Three rows of 127 make inner 381 high, with the rows at 0, 127 and 254.
    inner->setSize(width, getNumItems() * rowHeight);
    auto* white = new ColorComponent();
    white->colour = juce::Colours::white;
    white->setInterceptsMouseClicks(false, false);
    inner->addAndMakeVisible(white);
    setBoundsExpression(*white, "0, 0, left + parent.width, top + parent.height");

    const auto separator = getUiJuceImage("breaker-bar_share");
    int y = 0;
    for (int i = 0; i < getNumItems(); ++i)
    {
        auto* row = getItemButton(i);
        inner->addAndMakeVisible(row);
        row->setBounds(0, y, inner->getWidth(), rowHeight);
        auto* breaker = new SxImageComponent({});
        breaker->setImage(separator, juce::RectanglePlacement::stretchToFit);
        breaker->setInterceptsMouseClicks(false, false);
        breaker->setBounds(3, y + rowHeight + 1, inner->getWidth() - 6, separator.getHeight() / 2);
        inner->addAndMakeVisible(breaker);
        y += rowHeight;
    }
}

void SxNewsPopoverComboBox::showPopover(juce::Component* anchor)
{
    auto* services = getMainComponentServices();
    if (anchor == nullptr || services == nullptr || callOut != nullptr)
        return;
    // Four rows of 127 need 508 and are cut to a maximum of 450, so the list scrolls; three need
    // 381 and fit.
    const int height = juce::jmin(getNumItems() * rowHeight, maximumHeight);
    if (content == nullptr)
        createContent(height);
    fillInner();

    auto* window = services->getMainComponent().getTopLevelComponent();
    // getBounds is relative to the anchor's parent, hence the conversion from there.
    const auto area = window->getLocalArea(anchor->getParentComponent(), anchor->getBounds());
    callOut = new SxCallOutBox(*content, area, window, false);
    callOut->closeListener = this;
    services->showModalPanel(callOut, false);
}

void SxNewsPopoverComboBox::buttonClicked(juce::Button* button)
{
    const int index = button->getName().getIntValue();
    // The callback may delete this popover, and the button with it, so index is read beforehand
    // and alive is tested before any member is used again.
    juce::Component::SafePointer<SxNewsPopoverComboBox> alive(this);
    if (callback != nullptr)
        callback->popoverItemSelected(this, index);
    if (alive != nullptr)
        closeNewsCallOut();
}

void SxNewsPopoverComboBox::controlChanged(juce::Component* box)
{
    if (box == nullptr || box != callOut)
        return;
    closeNewsCallOut();
    // Kept last, so no member is used after a callback that may replace this popover.
    if (callback != nullptr)
        callback->popoverClosed(this);
}

void SxNewsPopoverComboBox::closeNewsCallOut()
{
    closeOwnedCallOutBox(callOut, content.get());
}
