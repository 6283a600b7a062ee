#pragma once
// Slider rows with colour chips: a captioned strength slider beside one or two colour pickers
// (and, on the round rows, a direction pad). A chip's colour is written into the owner's
// PackedColor, then the owner is told, then the row re-reads every bound value.
#include "SxColorPicker.h"
#include "SxLabelSliders.h"
#include "SxOffsetControl.h"

// A caption in the shared style, added to the row at the position.
juce::Label* addRowCaption(juce::Component& row, const juce::String& name, const juce::String& text,
                           juce::Point<int> position = {});

// A chip as every such row builds it: named after the row plus the suffix, white until the
// row first updates it with (135, 206, 250).
SxColorPicker* makeColorChip(SxComponent& row, const juce::String& suffix, bool dialogMode,
                             SxColorPickerCallback& listener);

// Shows the bound colour in the chip; a null pointer leaves the chip as it is.
void showBoundColor(SxColorPicker& chip, const PackedColor* colour);

// The shared part of the rows: one chip bound to one colour, one listener.
class SxColorChipSliderRow : public SxSlider, public SxColorPickerCallback
{
public:
    void setColorPointer(PackedColor* colour) { colorPointer = colour; }
    SxColorPicker& getChip() noexcept { return *chip; }

    // Not owned; set by the owner directly.
    SxControlChangedCallback* listener = nullptr;

protected:
    SxColorChipSliderRow(const juce::String& name, juce::Component* popupParent, PackedColor* colour);

    // Writes the colour, tells the listener about reported, then updates the row.
    void writeAndReport(PackedColor* target, PackedColor colour, juce::Component* reported);

    PackedColor* colorPointer;
    SxColorPicker* chip = nullptr;
    juce::Label* caption = nullptr;
};

class SxColorChipSelectionSlider : public SxColorChipSliderRow
{
public:
    SxColorChipSelectionSlider(const juce::String& name, juce::Component* popupParent, const juce::String& caption,
                               PackedColor* colour, bool dialog, bool captionOnLeft = false);
    ~SxColorChipSelectionSlider() override;

    void colorChanged(SxColorPicker* picker, PackedColor colour) override;
    void update() override;
};

class SxTwoColorChipSelectionSlider : public SxColorChipSliderRow
{
public:
    SxTwoColorChipSelectionSlider(const juce::String& name, juce::Component* popupParent, const juce::String& caption,
                                  PackedColor* first, PackedColor* second, bool dialog);
    ~SxTwoColorChipSelectionSlider() override;

    void setSecondColorPointer(PackedColor* colour) { secondColorPointer = colour; }
    SxColorPicker& getSecondChip() noexcept { return *secondChip; }

    // A picker that is neither chip writes nothing, but the owner still hears of it.
    void colorChanged(SxColorPicker* picker, PackedColor colour) override;
    void update() override;

private:
    PackedColor* secondColorPointer;
    SxColorPicker* secondChip;
};

class SxColorChipDualSelectionSlider : public SxColorChipSliderRow
{
public:
    SxColorChipDualSelectionSlider(const juce::String& name, juce::Component* popupParent, const juce::String& caption,
                                   const juce::String& secondaryCaption, PackedColor* colour, bool dialog);
    ~SxColorChipDualSelectionSlider() override;

    void setSecondValuePointer(float* value);
    void addLayerListener(juce::Slider::Listener* layer);
    void setSliderEnabled(bool enabled) override;

    void colorChanged(SxColorPicker* picker, PackedColor colour) override;
    void update() override;

    SxSliderBase& getSecondSlider() noexcept { return *second; }

private:
    SxSliderBase* second;
};

// One chip and a direction pad that the owner binds itself.
class SxLabelSliderColorPickerRoundSlider : public SxColorChipSliderRow
{
public:
    SxLabelSliderColorPickerRoundSlider(const juce::String& name, juce::Component* popupParent,
                                        const juce::String& caption, PackedColor* colour, bool dialog);
    ~SxLabelSliderColorPickerRoundSlider() override;

    void colorChanged(SxColorPicker* picker, PackedColor colour) override;
    void update() override;

    SxOffsetControl& getPad() noexcept { return *pad; }

private:
    SxOffsetControl* pad;
};

// Two chips and a direction pad; the owner hears of the chip that changed, not the row.
class SxLabelSliderDualColorPickerRoundSlider : public SxColorChipSliderRow
{
public:
    SxLabelSliderDualColorPickerRoundSlider(const juce::String& name, juce::Component* popupParent,
                                            const juce::String& caption, PackedColor* first, PackedColor* second,
                                            bool dialog);
    ~SxLabelSliderDualColorPickerRoundSlider() override;

    void setSecondColorPointer(PackedColor* colour) { secondColorPointer = colour; }
    SxColorPicker& getSecondChip() noexcept { return *secondChip; }
    SxOffsetControl& getPad() noexcept { return *pad; }

    void colorChanged(SxColorPicker* picker, PackedColor colour) override;
    void update() override;

private:
    PackedColor* secondColorPointer;
    SxColorPicker* secondChip;
    SxOffsetControl* pad;
};
