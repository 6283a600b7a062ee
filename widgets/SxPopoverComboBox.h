#pragma once
// The program's pop-up menu: rows in a call-out box pointing at the component the user
// clicked. The owner makes one for each showing, fills it, sets its callback and shows it.
#include "SxComponent.h"

#include <memory>
#include <vector>

class SxCallOutBox;
#include "SxImageButtons.h"
class SxPopoverComboBox;

class SxPopoverComboBoxCallback
{
public:
    // A row was clicked. The popover still closes its box after this returns, so an owner
    // that drops the popover here releases it with deleteAsynchronously.
    virtual void popoverItemSelected(SxPopoverComboBox* popover, int index) = 0;
    // The box was dismissed (a press outside, Escape) without a choice.
    virtual void popoverClosed(SxPopoverComboBox* popover) = 0;

protected:
    ~SxPopoverComboBoxCallback() = default;
};

// Draws a label's text and outline at full alpha whatever its enabled state, so a row that
// cannot be chosen does not look greyed.
class SxNoDisableButton : public juce::LookAndFeel_V2
{
public:
    void drawLabel(juce::Graphics& g, juce::Label& label) override;
};

class SxPopoverComboBox : public SxComponent, public juce::Button::Listener, public SxControlChangedCallback
{
public:
    static constexpr int rowGap = 3;

    SxPopoverComboBox(const juce::String& name, int popoverWidth, int maximumPopoverHeight, bool verticalOnly);
    ~SxPopoverComboBox() override;

    virtual void setRowHeight(int height);
    virtual void addItem(const juce::String& text, float fontHeight, juce::Colour colour);
    // A row that cannot be chosen: its button is disabled and shows no hover highlight.
    virtual void addTextItem(const juce::String& text, float fontHeight, juce::Colour colour);
    virtual void addImageItem(const juce::String& text, const juce::Image& image);
    virtual void showPopover(juce::Component* target);
    // Every row whose text is exactly this one (case-sensitive).
    virtual void setItemEnabled(const juce::String& text, bool enabled);
    // Empty for an index outside the rows.
    virtual juce::String getItemText(int index);

    void buttonClicked(juce::Button* button) override;
    // The call-out box was dismissed.
    void controlChanged(juce::Component* box) override;

    int getNumItems() const noexcept { return (int) items.size(); }
    SxImageButton* getItemButton(int index) const;
    juce::Viewport* getScroller() const noexcept { return scroller.get(); }
    SxCallOutBox* getCallOutBox() const noexcept { return callOutBox; }

    // Not owned; the owner sets it directly after construction.
    SxPopoverComboBoxCallback* callback = nullptr;

private:
    struct Item
    {
        juce::String text;
        // Owned by the content once shown; by this popover until then.
        SxImageButton* button;
        // A toolkit button leaves its children alone when it goes.
        std::unique_ptr<juce::Label> caption;
    };

    SxImageButton* appendRow(const juce::String& text, const juce::Image& picture, float normalOpacity,
                             float fontHeight, juce::Colour colour);
    void createScroller(int height);
    void fillContent();
    void closeCallOutBox();

    // One look shared by all living popovers. Declared before the rows and the scroller, so it
    // goes after the captions that use it.
    juce::SharedResourcePointer<SxNoDisableButton> noDisableLook;
    const int popoverWidth, maximumPopoverHeight;
    const bool verticalOnly;
    int rowHeight = 32;
    std::vector<Item> items;
    SxCallOutBox* callOutBox = nullptr;
    // Held here rather than as a child: while shown it lives inside the call-out box.
    std::unique_ptr<juce::Viewport> scroller;
    SxComponent* content = nullptr;
};
