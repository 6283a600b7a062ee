// Writes the built-in presets of the two portrait styles as bundle folders for the bundle
// compiler, at build time:
//
//   corvella_portrait_presets PACK_FILE OUTPUT_FOLDER
//
// gives OUTPUT_FOLDER/OilRealism (14 presets) and OUTPUT_FOLDER/ColorfulPortrait (14). Each
// preset is the style's randomize from a fixed seed as an XML plist of the look's keys and the
// colour list (a portrait's six colours drawn here for the bright style, none for the other),
// without the detail strength or any ellipse; its thumbnail is the style rendering a generated
// portrait with it. Same bytes on every run.
#include "effects/portrait/PortraitStyles.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxColorConversionsInt.h"
#include "BundleWriter.h"
#include "PresetThumbnails.h"

#include <algorithm>

namespace
{
    using presetThumbnails::thumbnailHeight;
    using presetThumbnails::thumbnailWidth;

    std::vector<juce::String> numberedNames(std::initializer_list<std::pair<const char*, int>> groups)
    {
        std::vector<juce::String> names;
        for (const auto& [prefix, count] : groups)
            for (int i = 1; i <= count; ++i)
                names.push_back(prefix + juce::String(i));
        return names;
    }

    // A head and shoulders against a soft backdrop, lit from the left, with a little grain.
    SxHeldImage<SxImageRgbaBytes> makePortraitPicture()
    {
        juce::Image image(juce::Image::ARGB, thumbnailWidth * 2, thumbnailHeight * 2, true);
        {
            juce::Graphics g(image);
            const float w = (float) image.getWidth(), h = (float) image.getHeight();
            g.setGradientFill(juce::ColourGradient(juce::Colour(70, 90, 120), 0, 0, juce::Colour(160, 150, 130), w, h, false));
            g.fillAll();
            g.setColour(juce::Colour(60, 50, 70));
            g.fillEllipse(w * 0.25f, h * 0.7f, w * 0.5f, h * 0.6f);
            g.setGradientFill(juce::ColourGradient(juce::Colour(240, 200, 170), w * 0.4f, h * 0.3f,
                                                   juce::Colour(170, 110, 90), w * 0.62f, h * 0.6f, true));
            g.fillEllipse(w * 0.38f, h * 0.18f, w * 0.24f, h * 0.5f);
            g.setColour(juce::Colour(70, 40, 25));
            g.fillEllipse(w * 0.36f, h * 0.12f, w * 0.28f, h * 0.16f);
            g.setColour(juce::Colour(40, 30, 30));
            g.fillEllipse(w * 0.44f, h * 0.36f, w * 0.03f, h * 0.03f);
            g.fillEllipse(w * 0.53f, h * 0.36f, w * 0.03f, h * 0.03f);
            g.setColour(juce::Colour(170, 70, 70));
            g.fillEllipse(w * 0.47f, h * 0.52f, w * 0.06f, h * 0.025f);
        }
        return presetThumbnails::grainedThumbnailPicture(image, 0x56697330u, 5);
    }

    // A colour of hue (degrees), saturation and value each drawn from its range.
    PackedColor drawnColour(float hue, float hueSpan, int saturation, int saturationSpan, int value, int valueSpan)
    {
        int h = ((int) (hue + hueSpan * systemRandomFloat()) % 360 + 360) % 360;
        int s = saturation + (int) ((float) saturationSpan * systemRandomFloat());
        int v = value + (int) ((float) valueSpan * systemRandomFloat());
        hsvToRgbInt(h, s, v);
        return packed::make(255, (uint8_t) std::clamp(h, 0, 255), (uint8_t) std::clamp(s, 0, 255),
                            (uint8_t) std::clamp(v, 0, 255));
    }

    // A portrait's palette, as the style would take one from a portrait: a lit and a shaded skin,
    // a warm dark for hair and shadows, and three bright colours of the hue families the skins
    // leave uncovered (a yellow-green, an azure and a violet, each turned a little). Every pixel
    // takes the hue of its nearest colour, so the face keeps a skin's hue and the rest turns
    // bright; three of any hue left a sky the skin's or a violet's in patches, and a rose turned
    // an orange coat pink.
    std::vector<PackedColor> portraitPalette()
    {
        std::vector<PackedColor> colours { drawnColour(16, 16, 100, 60, 215, 35), drawnColour(10, 16, 130, 60, 150, 40),
                                           drawnColour(14, 18, 120, 80, 60, 45) };
        for (const float hue : { 90.0f, 205.0f, 285.0f })
            colours.push_back(drawnColour(hue - 15.0f, 30.0f, 150, 105, 160, 95));
        return colours;
    }

    // The look's keys as saved, then the colour list; no detail strength, no ellipse.
    SxPropertySet presetKeysOf(const SxPropertySet& saved, bool withColours)
    {
        SxPropertySet preset;
        for (const auto& entry : PortraitSettings::lookTable().getEntries())
            preset.setStringValue(entry.key, saved.getValue(entry.key, {}));
        portrait::saveColours(withColours ? portraitPalette() : std::vector<PackedColor>(), preset);
        return preset;
    }
}

int main(int argc, char** argv)
{
    return presetThumbnails::runPresetTool(argc, argv, "corvella_portrait_presets", { portrait::generalPack },
                                           [](const juce::File& output) {
        auto picture = makePortraitPicture();
        presetThumbnails::writeDrawnBundle<OilRealism>(
            output.getChildFile("OilRealism"),
            numberedNames({ { "Portrait ", 4 }, { "Portrait Details ", 2 }, { "Portrait Double ", 6 }, { "Portrait Pet ", 2 } }),
            0x56697330u, *picture, [](const SxPropertySet& saved, int) { return presetKeysOf(saved, false); },
            presetThumbnails::plistBytes);
        presetThumbnails::writeDrawnBundle<ColorfulPortrait>(
            output.getChildFile("ColorfulPortrait"),
            numberedNames({ { "Portrait ", 8 }, { "Portrait Double ", 4 }, { "Portrait Pet ", 2 } }), 0x42726930u,
            *picture, [](const SxPropertySet& saved, int) { return presetKeysOf(saved, true); },
            presetThumbnails::plistBytes);
    });
}
