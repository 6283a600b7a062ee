#pragma once
#include "Watercolor.h"

class SxLabelColorPicker;
class SxThreeImageButton;

namespace ondelle
{
    // In place: every pixel becomes a blend of the shades of the two colours at its brightness,
    // weighted towards the second by its blue-heavy grey; alpha kept. Black stays black and
    // white stays white.
    void twoToneMap(SxImageRgbaBytes& image, PackedColor first, PackedColor second) noexcept;
    // A colour of random hue at saturation 84 and lightness 150, keeping the alpha.
    PackedColor randomTone(PackedColor colour);
}

// The two colours of a two-tone look, stored beside the watercolour's settings.
struct TwoToneColors
{
    PackedColor color1 = packed::make(255, 200, 125, 25);
    PackedColor color2 = packed::make(255, 255, 245, 82);

    static const EffectParameterTable<TwoToneColors>& table();
};

// "Two Tone": the watercolour whose colours are first replaced by shades of two chosen colours.
class TwoTone : public Watercolor
{
public:
    static constexpr PackedColor defaultColor1 = TwoToneColors().color1;
    static constexpr PackedColor defaultColor2 = TwoToneColors().color2;

    TwoTone();

    Layer* createInstance() const override { return new TwoTone(); }
    juce::String getDisplayName() const override { return "Two Tone"; }
    void deactivate() override;
    void resetToDefaults() override;
    void randomize() override;
    void createControls() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void controlChanged(juce::Component* control) override;

    // Edited under settingsLock, as the watercolour's settings.
    TwoToneColors colors;

protected:
    void adjustColors(SxImageRgbaBytes& image, const WatercolorSettings& look) override;
    void copyStyleSettings() override { renderColors = colors; }

private:
    void randomizeColors();
    void setDefaultColors();

    // The two colours as the running render took them (render thread only).
    TwoToneColors renderColors;
    SxThreeImageButton* randomButton = nullptr; // owned by the panel
};
