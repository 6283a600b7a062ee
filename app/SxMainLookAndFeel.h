#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The program's two look-and-feels: dark menus, tooltips and bubbles over the toolkit's V2 look.
// Everything not overridden here is drawn as V2 draws it.

// The main component's look-and-feel, also the toolkit's default: context and combo-box menus,
// tooltips, and the beep for clicks outside a modal panel.
class SxMainLookAndFeel : public juce::LookAndFeel_V2
{
public:
    // Says whether a click outside the modal panel should beep (the panel asked for it).
    using BeepWanted = std::function<bool()>;

    explicit SxMainLookAndFeel(BeepWanted beepWanted = {});

    void playAlertSound() override;

    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    void drawPopupMenuUpDownArrow(juce::Graphics& g, int width, int height, bool isScrollUpArrow) override;
    void drawMenuBarBackground(juce::Graphics& g, int width, int height, bool isMouseOverBar,
                               juce::MenuBarComponent& menuBar) override;
    void drawMenuBarItem(juce::Graphics& g, int width, int height, int itemIndex, const juce::String& text,
                         bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar,
                         juce::MenuBarComponent& menuBar) override;

    // The tooltip's box: its text laid out, plus 4 px all round.
    juce::Point<int> getTooltipSize(const juce::String& text);
    juce::Rectangle<int> getTooltipBounds(const juce::String& text, juce::Point<int> screenPosition,
                                          juce::Rectangle<int> parentArea) override;
    void drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height) override;

private:
    BeepWanted beepWanted;
};

// The main window's look-and-feel: its menu bar, the menus dropping from it, its bubbles.
class SxMainWindowLookAndFeel : public juce::LookAndFeel_V2
{
public:
    void drawBubble(juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
                    const juce::Rectangle<float>& body) override;

    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    void drawPopupMenuUpDownArrow(juce::Graphics& g, int width, int height, bool isScrollUpArrow) override;
    void drawMenuBarBackground(juce::Graphics& g, int width, int height, bool isMouseOverBar,
                               juce::MenuBarComponent& menuBar) override;
    void drawMenuBarItem(juce::Graphics& g, int width, int height, int itemIndex, const juce::String& text,
                         bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar,
                         juce::MenuBarComponent& menuBar) override;
};
