#pragma once
#include <vector>
#include "Comic.h"

// The colour that stays and the tone of the rest.
struct NoirSettings
{
    float colorHue = 0.0f;      // hue / 360
    float colorVariance = 0.4f; // hue tolerance
    PackedColor sepiaColor = packed::make(255, 173, 155, 175);
    float sepiaStrength = 1.0f;

    static const EffectParameterTable<NoirSettings>& table();
};

namespace comic
{
    // The ten tones a randomize chooses from.
    PackedColor noirTone(int index) noexcept;

    // In place: a toned grey where the mask is 0, the pixel's own colour where it is 255.
    void toneOutsideMask(SxImageRgbaBytes& image, const SxImageAlphaByte& mask, PackedColor tone, float strength);
}

// "Noir Comics": the comic in a toned grey, one hue of the photograph kept in colour.
class NoirComics : public Comic
{
public:
    NoirComics();

    Layer* createInstance() const override { return new NoirComics(); }
    juce::String getDisplayName() const override { return "Noir Comics"; }
    void resetToDefaults() override;
    void randomize() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    // Finds the new picture's colours; picks the kept hue among them when none is set.
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;

    // The family's page without "Colors", with the kept hue, its tolerance and the tone.
    void createControls() override;

    // A new hue tolerance, and a kept hue from the picture's colours.
    void randomizePalette();

    // Edited under settingsLock.
    NoirSettings noir;
    std::vector<PackedColor> sourcePalette;

protected:
    void reduceColors(SxImageRgbaBytes& image, const RenderRequest& renderRequest, const ComicSettings& look) override;
    void copyStyleSettings() override { renderNoir = noir; }

private:
    NoirSettings renderNoir; // render thread only
};
