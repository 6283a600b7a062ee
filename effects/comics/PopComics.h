#pragma once
#include <vector>
#include "Comic.h"

class SxLabelSixColorPickers;

namespace comic
{
    // The most colour-list entries a stored set may give (the program writes six).
    constexpr int maxStoredColors = 64;

    // The list's neighbours joined by int(numColors × 6) mixes each; inner colours appear twice.
    // Empty for fewer than two colours.
    std::vector<PackedColor> rampPalette(const std::vector<PackedColor>& colorList, float numColors);
}

// "Pop Comics": the picture's tones mapped onto a ramp through six bold colours.
class PopComics : public Comic
{
public:
    static const std::vector<PackedColor>& defaultColors();

    PopComics();

    Layer* createInstance() const override { return new PopComics(); }
    juce::String getDisplayName() const override { return "Pop Comics"; }
    void resetToDefaults() override;
    void randomize() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;

    // The family's page with the random button and the six palette pickers.
    void createControls() override;
    void updateControls() override;
    void deactivate() override;
    void controlChanged(juce::Component* control) override;

    // A new colour list: the default colours shuffled.
    virtual void randomizePalette();

    // Edited under settingsLock.
    std::vector<PackedColor> colorList;

protected:
    void reduceColors(SxImageRgbaBytes& image, const RenderRequest& renderRequest, const ComicSettings& look,
                      const std::function<void()>& beside) override;
    void copyStyleSettings() override { renderColors = colorList; }
    // The colours the render's ramp runs through, asked for once its blur is done.
    virtual const std::vector<PackedColor>& renderedColors() { return renderColors; }

private:
    void reduceToRamp(SxImageRgbaBytes& image, const RenderRequest& renderRequest, const ComicSettings& look);

    // The pickers' own storage: colorList is replaced by randomize and loads, and may hold
    // fewer than six colours. Message thread only.
    PackedColor pickerColors[6] {};
    SxLabelSixColorPickers* colorPickers = nullptr; // owned by the page
    std::vector<PackedColor> renderColors; // render thread only
};
