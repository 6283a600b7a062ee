// Writes the built-in presets of the rain styles as bundle folders for the bundle compiler, at
// build time:
//
//   corvella_rain_presets PACK_FILE OUTPUT_FOLDER
//
// Each preset is a "VER2" stream of the style's keys as its randomize draws them from a fixed
// seed; every other one names its cloud as a pack path with its extension
// ("RainBackground/cloud-03.jpg"), which the style's loading takes back to the entry name. Each
// comes with a JPEG thumbnail of the style rendering a generated landscape. Same bytes on every
// run. The vintage rain's presets carry their look of the vintage style under "vintagePreset",
// drawn from the same seed.
#include "effects/rain/RainStyles.h"
#include "effects/vintage/Vintage.h"
#include "BundleWriter.h"
#include "PresetThumbnails.h"

#include <vector>

namespace
{
    // ("Light Shower ", 9) → "Light Shower 01" … "Light Shower 09".
    void addNumbered(std::vector<juce::String>& names, const char* prefix, int count)
    {
        for (int i = 1; i <= count; ++i)
            names.push_back(presetThumbnails::numbered(prefix, i));
    }

    // The saved look without the layer's own keys: the keys of the style, with its own first
    // (the glow's strength) or last (the vintage look).
    SxPropertySet presetKeysOf(const SxPropertySet& saved, int index, const juce::StringArray& ownKeys,
                               const juce::StringArray& lastKeys)
    {
        SxPropertySet shared;
        RainSettings::table().save(RainSettings(), shared);
        juce::StringArray keys(ownKeys);
        keys.addArray(shared.getAllProperties().getAllKeys());
        keys.addArray(lastKeys);
        SxPropertySet preset;
        for (const juce::String& key : keys)
        {
            const juce::String value = saved.getValue(key, {});
            if (key == "grungeFileName" && index % 2 == 1)
                preset.setStringValue(key, juce::String(rain::cloudPack) + "/" + value + ".jpg");
            else
                preset.setStringValue(key, value);
        }
        return preset;
    }

    // A vintage rain whose look is drawn at random rather than taken from the folder of looks,
    // which the build machine's user may hold.
    class SeededVintageRain : public VintageRain
    {
    public:
        SeededVintageRain()
        {
            getInnerVintageLayer().resetToDefaults(); // ends random
            adoptInnerLook(); // the fades, and the tone from the look
        }
    };

    template <typename Style>
    void writeBundle(const juce::File& folder, const std::vector<juce::String>& names, uint32_t seed,
                     SxImageRgbaBytes& landscape, const juce::StringArray& ownKeys = {},
                     const juce::StringArray& lastKeys = {})
    {
        const auto keysOf = [&ownKeys, &lastKeys](const SxPropertySet& saved, int index) {
            return presetKeysOf(saved, index, ownKeys, lastKeys);
        };
        presetThumbnails::writeDrawnBundle<Style>(folder, names, seed, landscape, keysOf, presetThumbnails::version2Bytes);
    }
}

int main(int argc, char** argv)
{
    return presetThumbnails::runPresetTool(argc, argv, "corvella_rain_presets", { rain::rainPack, rain::cloudPack },
                                           [](const juce::File& output) {
        auto landscape = presetThumbnails::makeLandscape();
        std::vector<juce::String> showers, dreams;
        addNumbered(showers, "Light Shower ", 9);
        addNumbered(showers, "Rain Shower ", 13);
        addNumbered(dreams, "Light Rain ", 16);
        addNumbered(dreams, "Amorette Rain ", 13);
        writeBundle<RainScreen>(output.getChildFile("RainScreen"), showers, 0x52534330u, *landscape);
        writeBundle<DreamRain>(output.getChildFile("DreamRain"), dreams, 0x44524e30u, *landscape, { "amoretteStrength" });
        std::vector<juce::String> vintage;
        addNumbered(vintage, "Vintage Rain ", 21);
        writeBundle<SeededVintageRain>(output.getChildFile("VintageRain"), vintage, 0x56524e30u, *landscape, {},
                                       { "vintagePreset" });
    });
}
