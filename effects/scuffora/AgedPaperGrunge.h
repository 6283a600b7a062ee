#pragma once
#include "Grunge.h"

class SxLabelImageListSlider;

// The aged paper of the distressed and gritty styles, in stored key order.
struct AgedPaperSettings
{
    float agedPaperStrength = 0.0f;     // randomized
    float agedTintPaperStrength = 0.0f; // randomized
    juce::String papersFileName = "Aged-Paper00";
    PackedColor agedPaperColor = 0; // randomized

    static const EffectParameterTable<AgedPaperSettings>& table();
};

// What the distressed and gritty styles share: soft-light grunge textures, a tinted aged paper
// laid under the picture in overlay mode, then the edge; the paper row of their panels.
class AgedPaperGrunge : public Grunge
{
public:
    int getControlTabCount() const override { return 0; }
    void deactivate() override;
    void resetToDefaults() override;
    void updateControls() override;
    void releaseImageData() override;
    void imageListItemSelected(GenericImageList* list, int index) override;

    // Edited under settingsLock, as the base's settings.
    AgedPaperSettings paperSettings;

protected:
    AgedPaperGrunge() = default;

    void applyTextures(SxImageRgbaBytes& image, const RenderRequest& renderRequest, const GrungeSettings& look) override;
    void copyStyleSettings() override { renderPaper = paperSettings; }
    void releaseCaches() override;

    // A random paper, its strength 0.35 r + strengthOffset, its tint and colour (under the lock).
    void randomizePaper(float strengthOffset);
    void savePaper(SxPropertySet& set) const;
    void loadPaper(const SxPropertySet& set);
    // Old text presets hold the paper's strength and tint at these lines.
    void readLegacyPaperStrengths(const juce::StringArray& lines, int strengthLine, int tintLine);
    // The "Paper Tint" and "Paper" rows.
    void addPaperRows(SxMainTabComponent& tab, const char* tintChipTooltip);

private:
    static void softLightThroughTexture(SxImageRgbaBytes& image, const SxImageAlphaByte& texture, PackedColor colour);
    void applyPaper(SxImageRgbaBytes& image);
    const SxImageRgbaBytes* tintedPaper(int width, int height);

    AgedPaperSettings renderPaper; // as the running render took it (render thread only)
    // The paper as stretched, and tinted and faded, under the settings they were made from.
    EffectImageCache<SxImageRgbaBytes> paperCache, tintedPaperCache;
    SxLabelImageListSlider* paperRow = nullptr; // owned by the panel
};
