#pragma once
#include "AgedPaperGrunge.h"
#include "PopArtGrunge.h"

class SxLabelImageListSlider;

// What the two worn styles share over their different bases (the classic and the pop look):
// grunge textures that take the picture's opacity away where they are light, a tinted paper
// that shows through there, the texture rows without colour chips and the paper row. Both do
// all texture work in their render chain; the base's texture step is switched off.
template <typename Base>
class WornGrunge : public Base
{
public:
    int getControlTabCount() const override { return 0; }
    void deactivate() override;
    void resetToDefaults() override;
    void updateControls() override;
    void releaseImageData() override;
    void imageListItemSelected(GenericImageList* list, int index) override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void invalidate(const juce::StringArray& lines) override;

    // Edited under settingsLock, as the base's settings. Only the worn pop style stores (and
    // randomises) the paper strength, which nothing shows or renders.
    AgedPaperSettings paperSettings;

protected:
    WornGrunge() = default;

    void applyTextures(SxImageRgbaBytes&, const RenderRequest&, const GrungeSettings&) override {}
    void copyStyleSettings() override;
    void releaseCaches() override;

    // The keys of the paper a style stores, in their order, and its old text preset lines.
    virtual const EffectParameterTable<AgedPaperSettings>& paperTable() const = 0;
    virtual const std::vector<LegacyPresetLine<AgedPaperSettings>>& paperLegacyLayout() const = 0;

    // A random paper, its tint strength and colour (under the lock).
    void randomizePaper(bool withStrength, bool opaqueColour);
    // The two texture rows without chips, then the Edge row, then the paper row.
    void addWornRows(SxMainTabComponent& tab);

    // The tinted paper at the size, the tint ignoring the colour's alpha; null without one.
    const SxImageRgbaBytes* tintedPaper(int width, int height);
    // The two textures wear the picture through.
    void wearTextures(SxImageRgbaBytes& picture, const GrungeSettings& look);

    AgedPaperSettings renderPaper; // as the running render took it (render thread only)

private:
    static void wearThroughTexture(SxImageRgbaBytes& image, const SxImageAlphaByte& texture, PackedColor colour);
    void dropPaper() noexcept;
    SxLabelImageListSlider* makeWornRow(const char* caption, const char* listTitle, float& value, const char* tooltip);

    EffectImageCache<SxImageRgbaBytes> paperCache, tintedPaperCache;
    // Owned by the panel.
    SxLabelImageListSlider* wornRow = nullptr;
    SxLabelImageListSlider* worn2Row = nullptr;
    SxColorChipImageListSlider* paperRow = nullptr;
};

extern template class WornGrunge<Grunge>;
extern template class WornGrunge<PopArtGrunge>;
