// Writes the built-in presets of the snow style as a bundle folder for the bundle compiler, at
// build time:
//
//   corvella_snow_presets PACK_FILE OUTPUT_FOLDER
//
// gives OUTPUT_FOLDER/Snow with twelve presets. Each is a plist of the style's keys as its
// randomize draws them from a fixed seed, with the textures its name promises (a heavy fall for
// the blizzard, light falls, thick clouds for the misty ones, no colour for black and white)
// and the texture names stored with their folder and extension ("Mist/cloud-01.jpg",
// "Snow/12.jpg"); each with a JPEG thumbnail of the style rendering a generated landscape. Same
// bytes on every run.
#include "effects/snow/SnowStyles.h"
#include "foundation/SxSystemRandom.h"
#include "BundleWriter.h"
#include "PresetThumbnails.h"

namespace
{
    struct SnowPreset
    {
        const char* name;
        const char* snowfall; // a "SnowContent" entry
        const char* clouds;   // a "Mist" entry
        bool blackAndWhite;
        float cloudStrength;  // below 0: as drawn
    };

    const SnowPreset snowPresets[] = {
        { "Blizzard1", "12", "cloud-03", false, 0.55f },
        { "Contrasted1", "6", "cloud-02", false, -1.0f },
        { "ContrastedB&W3", "8", "cloud-05", true, -1.0f },
        { "Light1", "1", "cloud-01", false, -1.0f },
        { "Light2", "2", "cloud-01", false, -1.0f },
        { "Light3", "3", "cloud-02", false, -1.0f },
        { "Light4", "4", "cloud-03", false, -1.0f },
        { "Light5", "4-1", "cloud-04", false, -1.0f },
        { "LightB&W1", "2", "cloud-06", true, -1.0f },
        { "Misty1", "5", "cloud-04", false, 0.6f },
        { "Misty2", "7", "cloud-05", false, 0.6f },
        { "MistyB&W2", "9", "cloud-06", true, 0.6f },
    };

    // The saved keys in their order, the texture names as the built-in presets store them.
    SxPropertySet presetOf(const SxPropertySet& saved)
    {
        SxPropertySet preset;
        for (const auto& entry : SnowSettings::table().getEntries())
        {
            const juce::String key(entry.key);
            if (std::holds_alternative<PackedColor SnowSettings::*>(entry.field))
            {
                for (const juce::String& channel : EffectParameterTable<SnowSettings>::channelKeys(entry))
                    preset.setIntValue(channel, (int) saved.getDoubleValue(channel, 0.0));
                continue;
            }
            const juce::String value = saved.getValue(key, {});
            if (key == "grungeFileName")
                preset.setStringValue(key, "Mist/" + value + ".jpg");
            else if (key == "snowFileName")
                preset.setStringValue(key, "Snow/" + value + ".jpg");
            else
                preset.setStringValue(key, value);
        }
        return preset;
    }

    void writeBundle(const juce::File& folder, SxImageRgbaBytes& landscape)
    {
        setSystemRandomSeed(0x536e6f77);
        BundleWriter out;
        for (const SnowPreset& look : snowPresets)
        {
            Snow style;
            {
                const juce::ScopedLock lock(style.settingsLock);
                style.settings.snowFileName = look.snowfall;
                style.settings.grungeFileName = look.clouds;
                if (look.blackAndWhite)
                    style.settings.saturationStrength = 0.0f;
                if (look.cloudStrength >= 0.0f)
                    style.settings.textureStrength = look.cloudStrength;
            }
            SxPropertySet saved;
            style.saveProperties(saved, nullptr);
            const SxPropertySet preset = presetOf(saved);
            style.loadProperties(preset, nullptr); // the thumbnail shows what the preset loads
            out.addPreset(look.name, presetThumbnails::render(style, landscape), presetThumbnails::plistBytes(preset));
        }
        out.writeTo(folder.getFullPathName().toStdString());
    }
}

int main(int argc, char** argv)
{
    return presetThumbnails::runPresetTool(argc, argv, "corvella_snow_presets", { snow::snowPack, snow::cloudPack },
                                           [](const juce::File& output) {
        auto landscape = presetThumbnails::makeLandscape();
        writeBundle(output.getChildFile("Snow"), *landscape);
    });
}
