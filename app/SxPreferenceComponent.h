#pragma once
// The preferences panel: where the save dialog starts, tooltips on or off, the canvas
// background colour and the rebuild of the built-in presets. Every change goes into the
// program's settings file at once and takes effect before the panel closes; Done only closes.
#include "widgets/SxColorPicker.h"
#include "widgets/SxComponent.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

class GenericAppComponent;
class SxCheckbox;
class SxLabelColorPicker;

class SxPreferenceComponent : public SxComponent,
                              public juce::Button::Listener,
                              public SxControlChangedCallback,
                              public SxColorPickerCallback
{
public:
    static constexpr int panelWidth = 450;
    static constexpr int panelHeight = 235;

    // Built from the owner's current settings; missing ones take their defaults.
    explicit SxPreferenceComponent(GenericAppComponent& owner);
    ~SxPreferenceComponent() override;

    // Done (and the cancel name the owner also knows) goes to the owner, which closes the panel;
    // the rebuild button reinstalls the built-in presets.
    void buttonClicked(juce::Button* button) override;
    // One setting, written and saved, then applied.
    void controlChanged(juce::Component* control) override;
    // The chip writes the colour field itself and reports through controlChanged.
    void colorChanged(SxColorPicker*, PackedColor) override {}
    // The panel is modal: a press outside it is not a way to close it.
    void modalPressedOutside() override {}

    SxCheckbox& getUseImageLocationCheckbox() const noexcept { return *useImageLocationBox; }
    SxCheckbox& getLastSavedLocationCheckbox() const noexcept { return *lastSavedLocationBox; }
    SxCheckbox& getShowTooltipsCheckbox() const noexcept { return *showTooltipsBox; }
    SxLabelColorPicker& getBackgroundColorChip() const noexcept { return *backgroundChip; }
    // The colour the chip edits in place: alpha, red, green, blue bytes.
    PackedColor backgroundColour = 0;

private:
    void addBackdrop();
    void addSaveLocationRows(juce::PropertiesFile* settings);
    void addTooltipRow(juce::PropertiesFile* settings);
    void addBackgroundColorChip(juce::PropertiesFile* settings);
    void addRebuildButton();
    void addDoneButton();

    void chooseSaveLocation(bool imageLocation);
    void storeShowTooltips();
    void storeBackgroundColour();
    // Saves the settings file and repaints the owner, whose canvas paints the background.
    void settingsChanged();

    GenericAppComponent& owner;
    SxCheckbox* useImageLocationBox = nullptr;
    SxCheckbox* lastSavedLocationBox = nullptr;
    SxCheckbox* showTooltipsBox = nullptr;
    SxLabelColorPicker* backgroundChip = nullptr;
    // Inside the rebuild button, which leaves its children alone when it goes.
    std::unique_ptr<juce::Label> rebuildCaption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SxPreferenceComponent)
};
