#pragma once
// The bar along the bottom of the main window where the preset browser lives: its size, its
// title and the calls the main component makes on it. The browser's grid and tabs are built
// into it by the preset browser itself.
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxEaseComponentAnimator.h"

class PresetBarArea : public SxColorComponent
{
public:
    static constexpr int slideMilliseconds = 150;

    PresetBarArea();

    // The current category's title, shown at the bar's top.
    void setPanelTitle(const juce::String& title);
    juce::String getPanelTitle() const { return titleLabel->getText(); }
    void selectCategoryIndex(int index) { categoryIndex = index; }
    // The category changed: its preset group tabs are rebuilt (the preset browser fills them).
    virtual void rebuildGroupTabs() {}
    // The style being edited, by its display name; the preset browser shows its presets.
    virtual void styleChanged(const juce::String& displayName) { styleName = displayName; }
    const juce::String& getStyleName() const noexcept { return styleName; }
    int getSelectedCategoryIndex() const noexcept { return categoryIndex; }

    // Told when another component takes the screen (a modal panel, the category browser).
    virtual void otherComponentTakesScreen(juce::Component* /*other*/) {}
    // The inner list that the category browser switches off while it is open.
    void setListEnabled(bool shouldBeEnabled) { listEnabled = shouldBeEnabled; }
    bool isListEnabled() const noexcept { return listEnabled; }

    // Slides the bar up by its height into view; nothing while it is moving already.
    void animateOpen();
    bool isSliding() const { return animator.isAnimating(this); }

private:
    EaseComponentAnimator animator;
    juce::Label* titleLabel;
    int categoryIndex = 0;
    juce::String styleName;
    bool listEnabled = true;
};
