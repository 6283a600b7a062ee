#pragma once
#include <array>
#include "OilRealism.h"

class SxThreeImageButton;
class SxLabelSixColorPickers;

// "Bright & Colorful": the portrait painting recoloured with six colours of the photograph;
// each pixel takes the hue of its nearest palette colour.
class ColorfulPortrait : public OilRealism
{
public:
    ColorfulPortrait();

    Layer* createInstance() const override { return new ColorfulPortrait(); }
    juce::String getDisplayName() const override { return "Bright & Colorful"; }
    juce::String getPresetFolderName() const override { return "Bright and Colorful"; }
    void deactivate() override;
    void resetToDefaults() override;
    void randomize() override;
    void createControls() override;
    void updateControls() override;
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;
    void controlChanged(juce::Component* control) override;
    bool usesPalette() const override { return true; }
    void applyPalette() override;

    // Up to six colours of the document's photograph, saturated and slightly varied, in a
    // random order; nothing changes without a photograph.
    void generatePalette();
    // The same from the picture given; nothing changes without one.
    void generatePaletteFrom(const SxImageRgbaBytes* picture);

    // What the six pickers edit: the list's first six colours, copied, so a list replaced or
    // shorter than six never leaves a picker pointing at freed or missing storage.
    std::array<PackedColor, portrait::pickerCount> pickerColours {};
    SxThreeImageButton* getRandomButton() const noexcept { return randomButton; }
    SxLabelSixColorPickers* getPickersRow() const noexcept { return pickersRow; }

protected:
    void coloursReplaced() override;

private:
    // The pickers' colours back into the list (only those the list holds).
    void takePickedColours();
    void updatePickerStates();

    // Owned by the panel.
    SxThreeImageButton* randomButton = nullptr;
    SxLabelSixColorPickers* pickersRow = nullptr;
};
