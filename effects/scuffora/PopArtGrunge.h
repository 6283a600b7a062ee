#pragma once
#include "Grunge.h"

class SxTwoColorChipSelectionSlider;

// What the pop styles add to the grunge look. The tone colour of the base is the dark colour
// of the two-colour scheme, toneLightColor the light one.
struct PopSettings
{
    float posterizeColors = 0.5f; // a reset's value, kept after its randomise
    float colorDetail = 0.0f;     // randomized
    PackedColor toneLightColor = packed::make(255, 170, 130, 100); // a reset's value, kept after its randomise

    // The stored form: the detail is kept as its opposite, "textureStrength" = 1 − colorDetail,
    // so a set without that key loads full detail.
    struct Stored
    {
        float posterizeColors = 0.0f;
        float textureStrength = 0.0f;
        PackedColor toneLightColor = 0;

        static const EffectParameterTable<Stored>& table();
    };
    Stored stored() const noexcept { return { posterizeColors, 1.0f - colorDetail, toneLightColor }; }
    void restore(const Stored& s) noexcept;
};

// "Pop Grunge": the photograph reduced to a few flat colours, its shadows pushed to black,
// mapped onto a dark and a light colour, then the grunge textures and the edge.
class PopArtGrunge : public Grunge
{
public:
    PopArtGrunge();

    Layer* createInstance() const override { return new PopArtGrunge(); }
    juce::String getDisplayName() const override { return "Pop Grunge"; }
    juce::String getPresetFolderName() const override { return "Pop"; }
    void deactivate() override;
    void resetToDefaults() override;
    void randomize() override;
    void createControls() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void invalidate(const juce::StringArray& lines) override;
    void renderEffect(RenderRequest& renderRequest) override;
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;
    void releaseImageData() override;

    // The palette size ⌊9 · posterizeColors + 3⌋ (3 to 12) and the colour median's radius
    // ⌊7 · (1 − colorDetail) · scale⌋.
    static int paletteSize(float posterizeColors) noexcept;
    static int medianRadius(float colorDetail, float scale) noexcept;

    // Edited under settingsLock, as the base's settings.
    PopSettings popSettings;

protected:
    const std::vector<LegacyPresetLine<GrungeSettings>>& legacyLayout() const override;
    // Old text presets: where the pop values sit.
    virtual const std::vector<LegacyPresetLine<PopSettings>>& popLegacyLayout() const;
    void copyStyleSettings() override { renderPop = popSettings; }
    void releaseCaches() override;

    // The flat colours: a palette quantised from the full-size picture when there is one (so
    // preview and save share it), else from the image itself, then the colour median. Kept
    // between renders of the same picture at the same colour settings, so moving any other
    // control does not run the median again.
    void reduceColours(SxImageRgbaBytes& image, const RenderRequest& renderRequest);
    // The two-colour scheme of the tone colours.
    void applyPopColours(SxImageRgbaBytes& image, const GrungeSettings& look) const;
    // The "Color" row of both chips and the "Total Colors" and "Color Detail" rows.
    void addColourRow(SxMainTabComponent& tab);
    void addColourCountRows(SxMainTabComponent& tab, const char* detailTooltip);

    PopSettings renderPop; // as the running render took it (render thread only)

private:
    void flattenColours(SxImageRgbaBytes& image, const SxImageRgbaBytes& sample, float scale) const;

    SxTwoColorChipSelectionSlider* colorRow = nullptr; // owned by the panel
    EffectImageCache<SxImageRgbaBytes> flatCache;
};
