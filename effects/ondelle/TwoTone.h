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

// "Two Tone": the watercolour whose colours are first replaced by shades of two chosen colours.
class TwoTone : public Watercolor
{
public:
    static constexpr PackedColor defaultColor1 = packed::make(255, 200, 125, 25);
    static constexpr PackedColor defaultColor2 = packed::make(255, 255, 245, 82);

    TwoTone();

    Layer* createInstance() const override { return new TwoTone(); }
    juce::String getDisplayName() const override { return "Two Tone"; }
    void deactivate() override;
    void resetToDefaults() override;
    void randomize() override;
    void createControls() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void renderEffect(RenderRequest& renderRequest) override;
    void controlChanged(juce::Component* control) override;

    PackedColor color1 = defaultColor1;
    PackedColor color2 = defaultColor2;

protected:
    void adjustColors(SxImageRgbaBytes& image, const WatercolorSettings& look) override;

private:
    void randomizeColors();

    // The two colours as the running render took them.
    PackedColor renderColor1 = defaultColor1, renderColor2 = defaultColor2;
    SxThreeImageButton* randomButton = nullptr; // owned by the panel
};
