#pragma once
#include <memory>
#include <optional>
#include <vector>
#include "Comic.h"

class PaletteSearchJob;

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
    // Finds the new picture's colours on another core; picks the kept hue among them when none
    // is set, which takes effect once they are found (see takeFoundPalette).
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;

    // The family's page without "Colors", with the kept hue, its tolerance and the tone.
    void createControls() override;
    void updateControls() override;

    // A new hue tolerance, and a kept hue from the picture's colours.
    void randomizePalette();

    // Waits for the picture's colours when a hue is to be picked among them, and picks it. Every
    // reader of the kept hue but the render (which waits on its own) calls this first.
    void takeFoundPalette();

    // Edited under settingsLock.
    NoirSettings noir;

protected:
    void reduceColors(SxImageRgbaBytes& image, const RenderRequest& renderRequest, const ComicSettings& look,
                      const std::function<void()>& beside) override;
    void copyStyleSettings() override;

private:
    void reduceToNoir(SxImageRgbaBytes& image, const RenderRequest& renderRequest, const ComicSettings& look);
    void pickKeptHue(size_t index);
    float renderedHue();

    // Under settingsLock. A pick made while the search runs waits in pendingHuePick.
    std::vector<PackedColor> sourcePalette;
    std::shared_ptr<PaletteSearchJob> paletteSearch;
    std::optional<size_t> pendingHuePick;

    // Render thread only.
    NoirSettings renderNoir;
    std::shared_ptr<PaletteSearchJob> renderSearch;
    std::optional<size_t> renderHuePick;
};
