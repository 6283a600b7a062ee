#pragma once
// Image lists that change one aspect of the base list: a colour picker above the grid, items
// toggled on and off, and a horizontal strip along the bottom of the main window.
#include "GenericImageList.h"

#include "foundation/SxImageTypes.h"

class SxLabelColorPicker;

// A texture and its tint chosen in one panel. Closing the panel reports the current item
// again, so the owner can read the colour the picker wrote through the binding.
class SxColorPickerImageList : public GenericImageList
{
public:
    SxColorPickerImageList(const juce::String& title, const juce::String& caption, PackedColor* colorPointer,
                           bool fullWindow, bool callOutMode, const juce::String& boundsString);

    void dismissFromOutside() override;
    void buildPanel(bool withoutItems) override;
    void destroyPanel() override;
    void buttonClicked(juce::Button* button) override;
    void controlChanged(juce::Component* control) override;

    // Not owned: the model's colour.
    PackedColor* colorPointer;
    juce::String caption;
    // Owned by the panel.
    SxLabelColorPicker* colorPicker = nullptr;
};

class MultiSelectionImageList : public GenericImageList
{
public:
    // The name is accepted and not stored; owners name the component themselves.
    MultiSelectionImageList(const juce::String& name, bool fullWindow, bool callOutMode,
                            const juce::String& boundsString);

    void dismissFromOutside() override;
    void buildPanel(bool withoutItems) override;
    void buttonClicked(juce::Button* button) override;

    // The names toggled on, in the order they were turned on.
    juce::StringArray selectedNames;
};

// One horizontal strip of data-block thumbnails, shown 10 pixels above the bottom edge of the
// main window without animation; it closes on a press outside it and, with auto-close, after
// a pick. It has no Close button and no auto-close checkbox.
class SxHorizontalMobileImageList : public GenericImageList
{
public:
    static constexpr int stripGap = 15;
    static constexpr int stripPanelHeight = 120;

    explicit SxHorizontalMobileImageList(const juce::String& name);

    void closePanel() override;
    void buildPanel(bool withoutItems) override;
    void buttonClicked(juce::Button* button) override;

private:
    void buildStripFrame();
    void buildStripThumbnail();
    void buildStripItems();
    juce::ImageButton* makeStripItem(int index, int x, int y);
    void openStrip();
};
