#pragma once
#include <vector>
#include "Vectorize.h"

class SxThreeImageButton;
class SxLabelFiveColorPickers;

// What "Rezoruz" stores beside the vector cartoon's settings: the five colours of its gradient,
// darkest first, and how strongly the image is brightened and sharpened. edgeSmoothing is drawn,
// saved and loaded, and no render step reads it.
struct RezOruzSettings
{
    float edgeSmoothing = 0.0f;
    PackedColor color1 = packed::make(255, 0, 0, 255);
    PackedColor color2 = packed::make(255, 255, 0, 248);
    PackedColor color3 = packed::make(255, 0, 255, 0);
    PackedColor color4 = packed::make(255, 255, 127, 0);
    PackedColor color5 = packed::make(255, 127, 0, 127);
    float brightness = 0.0f;

    std::vector<PackedColor> palette() const { return { color1, color2, color3, color4, color5 }; }
    static const EffectParameterTable<RezOruzSettings>& table();
};

// "Rezoruz": the vector cartoon recoloured through a gradient of five colours, which it can pick
// from the photograph itself.
class RezOruz : public Vectorize
{
public:
    RezOruz();

    Layer* createInstance() const override { return new RezOruz(); }
    juce::String getDisplayName() const override { return "Rezoruz"; }
    void deactivate() override;
    void resetToDefaults() override;
    void randomize() override;
    void createControls() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;
    void controlChanged(juce::Component* control) override;

    // Five colours drawn from the work image, darkest first; without a work image nothing
    // changes, and a picture of fewer colours sets only as many as it has.
    virtual void pickPaletteFromImage();

    // Edited under settingsLock, as the base's settings.
    RezOruzSettings palette;

protected:
    void simplifyColors(const RenderRequest& renderRequest, SxImageRgbaBytes& destination,
                        const SxImageRgbaBytes& source, const VectorizeSettings& look) override;
    void recolorHalf(const RenderRequest& renderRequest, SxImageRgbaBytes& half, const VectorizeSettings& look) override;
    juce::String recolorKey() const override;
    void copyStyleSettings() override { renderPalette = palette; }

private:
    RezOruzSettings renderPalette; // render thread only
    SxThreeImageButton* randomButton = nullptr;           // owned by the panel
    SxLabelFiveColorPickers* palettePickers = nullptr;    // owned by the panel
};
