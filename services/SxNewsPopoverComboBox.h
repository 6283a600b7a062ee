#pragma once
// The news popover: the pictures as tall rows on white in a drag-scrolled list, with the
// separator bar under each.
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxPopoverComboBox.h"

#include "pickers/SxScroller.h"

#include <memory>

class SxNewsPopoverComboBox : public SxPopoverComboBox
{
public:
    SxNewsPopoverComboBox(const juce::String& name, int width, int maximumHeight, int style);
    ~SxNewsPopoverComboBox() override;

    void setRowHeight(int height) override;
    void showPopover(juce::Component* anchor) override;
    void buttonClicked(juce::Button* button) override;
    void controlChanged(juce::Component* box) override;

    SxCallOutBox* getNewsCallOutBox() const noexcept { return callOut; }
    juce::Component* getContent() const noexcept { return content.get(); }
    SxScroller* getNewsScroller() const noexcept { return scroller.get(); }
    SxComponent* getInner() const noexcept { return inner; }

private:
    void createContent(int height);
    void fillInner();
    void releaseRows();
    void closeNewsCallOut();

    const int width, maximumHeight;
    int rowHeight = 32;
    std::unique_ptr<ColorComponent> content;
    std::unique_ptr<SxScroller> scroller;
    // Owned by the scroller.
    SxComponent* inner = nullptr;
    SxCallOutBox* callOut = nullptr;
};
