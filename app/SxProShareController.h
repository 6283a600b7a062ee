#pragma once
// The share menu's content: titled sections and, under each, rows of an icon and a text. It
// only lays out and reports; its owner decides the rows and what each command does.
#include "widgets/SxComponent.h"

#include <memory>

class SxProShareDialogCallback
{
public:
    virtual ~SxProShareDialogCallback() = default;
    // A row was clicked.
    virtual void shareCommandChosen(int id) = 0;
    // Escape: the menu is to close.
    virtual void shareDialogClosed() = 0;
};

class SxProShareController : public SxComponent, public juce::Button::Listener
{
public:
    static constexpr int initialWidth = 280;
    static constexpr int initialHeight = 1640;

    explicit SxProShareController(SxProShareDialogCallback* listener);
    ~SxProShareController() override;

    // True once the first fill has begun; the rows then stay for later showings.
    bool isFilled() const noexcept { return filled; }
    // Makes the scrolling content the sections and rows go into.
    void beginFill(juce::Component* anchor);
    void addSection(const juce::String& title);
    // The row's button is named by the command number.
    void addItem(const juce::String& text, const juce::Image& icon, int commandId);
    int getContentHeight() const noexcept { return cursorY + 5; }
    // The menu closed; the rows stay.
    void menuClosed() {}

    // The row button of that command, or null.
    juce::Button* getItemButton(int commandId) const;
    juce::StringArray getSectionTitles() const { return sectionTitles; }

    void buttonClicked(juce::Button* button) override;
    bool keyPressed(const juce::KeyPress& key) override;

private:
    void addSeparator(int x, int y, int width);

    SxProShareDialogCallback* owner;
    std::unique_ptr<juce::Viewport> scroller;
    juce::Component* content = nullptr;   // owned by the scroller
    juce::StringArray sectionTitles;
    int cursorY = 8;
    bool filled = false;
};
