#pragma once
#include "Vectorize.h"

class SxLabelColorPicker;

// What "Davedude" stores beside the vector cartoon's settings. threshold and numberShades are
// drawn, saved and loaded, and no render step reads them.
struct GreySteppedSettings
{
    float threshold = 0.25f;
    PackedColor monoColor = 0;
    float numberShades = 0.4f;

    static const EffectParameterTable<GreySteppedSettings>& table();
};

// "Davedude": the vector cartoon in one tint, greyed before smoothing with a chosen colour
// screened over the result.
class GreyStepped : public Vectorize
{
public:
    GreyStepped();

    Layer* createInstance() const override { return new GreyStepped(); }
    juce::String getDisplayName() const override { return "Davedude"; }
    void deactivate() override;
    void randomize() override;
    void createControls() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;

    // Passes of the colour smoothing: 2 at no smoothing up to 6 at full.
    static int smoothingPasses(float colorSmoothing) noexcept { return (int) (colorSmoothing * 4.0f + 2.0f); }

    // Edited under settingsLock, as the base's settings.
    GreySteppedSettings tint;

protected:
    void simplifyColors(const RenderRequest& renderRequest, SxImageRgbaBytes& destination,
                        const SxImageRgbaBytes& source, const VectorizeSettings& look) override;
    void finishColors(SxImageRgbaBytes& colors, const RenderRequest& renderRequest) override;
    void copyStyleSettings() override { renderTint = tint; }

private:
    GreySteppedSettings renderTint; // render thread only
    SxLabelColorPicker* tintPicker = nullptr; // owned by the panel
};
