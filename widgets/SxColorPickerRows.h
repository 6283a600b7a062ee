#pragma once
// Control rows that put a caption beside colour pickers bound to the owner's PackedColor
// fields: on a change the row writes the field and tells its listener; update re-reads them.
#include "SxColorPicker.h"

#include <vector>

class SxColorButton;

// One picker at the right of the row, caption before it.
class SxLabelColorPicker : public SxBoundColorPickerComponent
{
public:
    SxLabelColorPicker(const juce::String& name, const juce::String& caption, PackedColor* colour, bool large,
                       bool dialogMode);
};

// A caption over a row of pickers spread across the row's width.
class SxLabelColorPickersRow : public SxComponent, public juce::Button::Listener, public SxColorPickerCallback
{
public:
    // Binds the first picker.
    void setColorPointer(PackedColor* pointer) { setColorPointer(0, pointer); }
    void setColorPointer(int index, PackedColor* pointer);
    int getNumPickers() const noexcept { return (int) pickers.size(); }
    SxColorPicker& getPicker(int index) const { return *pickers.at((size_t) index); }

    void colorChanged(SxColorPicker* source, PackedColor colour) override;
    void update() override;
    void buttonClicked(juce::Button*) override;
    void resized() override;

    // Not owned; set by the panel builder.
    SxControlChangedCallback* listener = nullptr;

protected:
    SxLabelColorPickersRow(const juce::String& name, const juce::String& caption,
                           const std::vector<PackedColor*>& colours, bool dialogMode, const char* boundsExpression);

    // Where picker i sits in a row of that width.
    virtual int pickerX(int index, int width) const = 0;

    std::vector<SxColorPicker*> pickers;

private:
    std::vector<PackedColor*> colorPointers;
};

class SxLabelFiveColorPickers : public SxLabelColorPickersRow
{
public:
    SxLabelFiveColorPickers(const juce::String& name, const juce::String& caption, PackedColor* first,
                            PackedColor* second, PackedColor* third, PackedColor* fourth, PackedColor* fifth,
                            bool dialogMode);

protected:
    int pickerX(int index, int width) const override;
};

class SxLabelSixColorPickers : public SxLabelColorPickersRow
{
public:
    SxLabelSixColorPickers(const juce::String& name, const juce::String& caption, PackedColor* first,
                           PackedColor* second, PackedColor* third, PackedColor* fourth, PackedColor* fifth,
                           PackedColor* sixth, bool dialogMode);

    // The same tooltip on all six pickers.
    void setTooltip(const juce::String& text);

protected:
    int pickerX(int index, int width) const override;
};

// Seven plain swatches to choose one from. The row writes nothing: its listener is told which
// swatch was clicked (the swatch itself, named the row's name and its index).
class SxLabelSevenColorButton : public SxComponent, public juce::Button::Listener
{
public:
    static constexpr int numButtons = 7;

    // The swatches show the colours (made opaque) as they are now.
    SxLabelSevenColorButton(const juce::String& name, const juce::String& caption,
                            const PackedColor (&colours)[numButtons]);

    // Replaces the colours read when the row is built; a built row does not read them again.
    void setColorPointers(const PackedColor (&colours)[numButtons]) noexcept { colorPointers = &colours; }
    SxColorButton& getButton(int index) const { return *buttons.at((size_t) index); }

    // The tooltip of the first swatch.
    void setTooltip(const juce::String& text);

    void buttonClicked(juce::Button* button) override;
    void resized() override;

    // Not owned; set by the panel builder.
    SxControlChangedCallback* listener = nullptr;

private:
    const PackedColor (*colorPointers)[numButtons];
    std::vector<SxColorButton*> buttons;
};
