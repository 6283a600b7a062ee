#pragma once
// A compact block of the colour history: 14 chips with add and remove buttons and a menu to
// load or save palettes. It writes no model value; its listener decides what a chip or a
// button means.
#include "SxColorHistoryView.h"

#include "SxComponent.h"

class ColorHistoryComponentCallback
{
public:
    virtual ~ColorHistoryComponentCallback() = default;
    virtual void addColorRequested() {}
    virtual void removeColorRequested() {}
    virtual void historyColorChosen(PackedColor /*colour*/) {}
};

class ColorHistoryComponent : public SxComponent, public juce::Button::Listener, public SxColorHistoryView
{
public:
    static constexpr int numChips = 14;

    // Neither the history nor the listener is owned.
    ColorHistoryComponent(const juce::String& name, ColorHistoryAddon* history, ColorHistoryComponentCallback* listener);

    void update() override;
    void buttonClicked(juce::Button* button) override;

    juce::Button& getRemoveButton() const noexcept { return *removeButton; }
    juce::Button& getLoadButton() const noexcept { return *loadButton; }

private:
    ColorHistoryComponentCallback* listener;
    juce::Button* addButton = nullptr;
    juce::Button* removeButton = nullptr;
    juce::Button* loadButton = nullptr;
};

// The add, remove and load buttons of the compact history widgets, placed by expression.
struct ColorHistoryButtons
{
    juce::Button* add;
    juce::Button* remove;
    juce::Button* load;
};
ColorHistoryButtons addColorHistoryButtons(juce::Component& parent, juce::Button::Listener& listener,
                                           const char* addBounds, const char* removeBounds, const char* loadBounds);
