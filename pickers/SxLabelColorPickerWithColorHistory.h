#pragma once
// The complete colour row of the brush panels: a caption, a colour picker bound to the
// model's colour, the 27 chips of the colour history with add and remove buttons, the name of
// the palette in use, and Load, Save and Reset for palettes.
#include "SxColorHistoryView.h"

#include "SxColorPicker.h"
#include "SxEaseComponentAnimator.h"

class SxImageComponent;
class SxLabel;

class SxLabelColorPickerWithColorHistory : public SxComponent,
                                           public juce::Button::Listener,
                                           public SxColorPickerCallback,
                                           public SxColorHistoryView
{
public:
    static constexpr int numChips = ColorHistoryAddon::capacity;
    static constexpr int paletteFadeMilliseconds = 600;
    static inline const juce::String paletteLabelPrefix = "Color Palette : ";

    // The unused flag is kept for callers; the picker flag opens the picker's selector in a
    // dialog instead of a call-out box.
    SxLabelColorPickerWithColorHistory(const juce::String& name, const juce::String& caption,
                                       ColorHistoryAddon* history, PackedColor* colour, bool unused,
                                       bool pickerDialogMode);
    ~SxLabelColorPickerWithColorHistory() override;

    void setValuePointer(PackedColor* pointer) noexcept { colour = pointer; }
    // Shows the model colour in the picker and the history in the chips.
    void update() override;
    void refreshChips();

    void buttonClicked(juce::Button* button) override;
    void colorChanged(SxColorPicker* picker, PackedColor colour) override;
    void nameEntered(SxNamingDialog* dialog, const juce::String& name) override;
    void paletteSelected(juce::String name, std::vector<PackedColor> colours) override;
    void colorHistoryChanged(std::vector<PackedColor> colours, bool edited) override;

    // The answer of the reset box: on OK the history is emptied.
    void resetAnswered(bool confirmed);

    SxColorPicker& getPicker() const noexcept { return *picker; }
    SxLabel& getPaletteLabel() const noexcept { return *paletteLabel; }
    SxImageComponent& getSelectionFrame() const noexcept { return *selectionFrame; }
    juce::Component& getContainer() const noexcept { return *container; }
    juce::Button& getRemoveButton() const noexcept { return *removeButton; }
    EaseComponentAnimator& getAnimator() noexcept { return animator; }

    // Not owned; the owner sets it directly.
    SxControlChangedCallback* listener = nullptr;

private:
    void addButtons();
    void chipClicked(int index);
    void frameChip(int index);
    void hideSelectionFrame();
    void tellListener();
    void askToReset();

    PackedColor* colour;
    juce::Component* container = nullptr;
    SxColorPicker* picker = nullptr;
    SxLabel* paletteLabel = nullptr;
    juce::Button* removeButton = nullptr;
    SxImageComponent* selectionFrame = nullptr;
    EaseComponentAnimator animator;
};
