#pragma once
// The drop-down list in the program's dark style. Its look-and-feel can draw each entry in the
// typeface the entry names, which turns the same widget into a font chooser.
#include "SxComponent.h"

#include <memory>
#include <optional>

class SxLabel;

class SxComboBoxLookAndFeel : public juce::LookAndFeel_V2
{
public:
    explicit SxComboBoxLookAndFeel(bool fontList);

    bool isFontList() const noexcept { return fontList; }

    void drawBubble(juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
                    const juce::Rectangle<float>& body) override;
    void drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont(juce::ComboBox& box) override;
    juce::Label* createComboBoxTextBox(juce::ComboBox& box) override;
    void positionComboBoxText(juce::ComboBox& box, juce::Label& label) override;

    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow(juce::Graphics& g, int width, int height, bool isScrollUpArrow) override;
    void getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                   int& idealWidth, int& idealHeight) override;

    // The installed typefaces, fetched once for the life of the program.
    static const juce::Array<juce::Font>& getInstalledFonts();

private:
    juce::Font entryFont(const juce::String& text, int areaHeight);

    const bool fontList;
};

class SxComboBox : public juce::ComboBox, public SxUpdateComponent
{
public:
    // A maximum popup height of -1 lets the list grow to the screen height less 24.
    SxComboBox(const juce::String& name, int maximumPopupHeight, bool fontList);
    ~SxComboBox() override;

    // Shows the entry's text in a font of that typeface name. The first selection after
    // construction never notifies, and selecting the shown id again does nothing. The
    // toolkit's own setSelectedId is not virtual: call this one through an SxComboBox; a
    // choice from the pop-up list comes here too.
    void setSelectedId(int id, juce::NotificationType notification = juce::sendNotificationAsync);

    int getMaximumPopupHeight() const noexcept { return maximumPopupHeight; }
    bool isFontList() const noexcept { return fontList; }

    void showPopup() override;
    void resized() override;
    void lookAndFeelChanged() override;

    // The transparent area the open list is confined to; null while no capped list is open.
    juce::Component* getPopupArea() const noexcept;

private:
    class PopupArea;

    juce::Label* getTextLabel() const;
    void applySelectedFont();

    static void popupFinished(int result, SxComboBox* box);

    std::unique_ptr<SxComboBoxLookAndFeel> lookAndFeel;
    std::unique_ptr<juce::Component> popupArea;
    const int maximumPopupHeight;
    const bool fontList;
    int lastSelectedId = 0;
    std::optional<juce::Font> selectedFont;
};

// Told of every change of a row's combo box; the effect layer implements it.
class SxComboBoxCallback
{
public:
    virtual void comboBoxChanged(juce::ComboBox* box) = 0;

protected:
    ~SxComboBoxCallback() = default;
};

// A control row: a caption and an SxComboBox beside it, whose changes go to the callback.
class SxLabelComboBox : public SxComponent, public juce::ComboBox::Listener
{
public:
    SxLabelComboBox(const juce::String& name, const juce::String& caption, SxComboBoxCallback* callback,
                    int maximumPopupHeight);
    ~SxLabelComboBox() override;

    virtual void addItem(const juce::String& text, int id);
    virtual void setSelectedId(int id);
    virtual int getSelectedItemIndex();

    SxComboBox& getComboBox() noexcept { return *comboBox; }
    SxLabel& getCaption() noexcept { return *caption; }

    void comboBoxChanged(juce::ComboBox* box) override;

private:
    SxLabel* caption = nullptr;
    SxComboBox* comboBox = nullptr;
    SxComboBoxCallback* callback;
};
