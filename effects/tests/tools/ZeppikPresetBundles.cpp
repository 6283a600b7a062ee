// Writes the built-in presets of the four vector cartoon styles as bundle folders for the
// bundle compiler, at build time:
//
//   corvella_zeppik_presets PACK_FILE OUTPUT_FOLDER
//
// gives OUTPUT_FOLDER/Vectorize ("Zavediz 01" … "20"), Cartoon ("Cartoon 01" … "20"),
// GreyStepped ("__davedude", then "Davedude 01" … "20") and RezOruz ("Rezoruz 01" … "20").
// Each preset is an XML plist of string values: the style's keys as its randomize draws them
// from a fixed seed (Rezoruz picks its palette from the landscape and stores no "brightness"),
// and a JPEG thumbnail of the style rendering a generated landscape with it. Same bytes on
// every run; unchanged files are left alone.
#include "app/LayerCallback.h"
#include "effects/zeppik/ZeppikStyles.h"
#include "foundation/SxSystemRandom.h"
#include "PresetThumbnails.h"

namespace
{
    using namespace presetThumbnails;

    template <typename Settings>
    void addKeys(juce::StringArray& keys, const EffectParameterTable<Settings>& table, const char* left = nullptr)
    {
        for (const auto& entry : table.getEntries())
        {
            if (left != nullptr && juce::String(entry.key) == left)
                continue;
            if (std::holds_alternative<PackedColor Settings::*>(entry.field))
                keys.addArray(EffectParameterTable<Settings>::channelKeys(entry));
            else
                keys.add(entry.key);
        }
    }

    // The keys a style's presets hold, in its saved order.
    template <typename Style>
    juce::StringArray presetKeys()
    {
        juce::StringArray keys;
        addKeys(keys, VectorizeSettings::table());
        if constexpr (std::is_same_v<Style, GreyStepped>)
            addKeys(keys, GreySteppedSettings::table());
        if constexpr (std::is_same_v<Style, RezOruz>)
            addKeys(keys, RezOruzSettings::table(), "brightness");
        return keys;
    }

    SxPropertySet presetOf(const Layer& style, const juce::StringArray& keys)
    {
        SxPropertySet saved, preset;
        style.saveProperties(saved, nullptr);
        for (const auto& key : keys)
            preset.setStringValue(key, saved.getValue(key, "0"));
        return preset;
    }

    // Each preset is the style's own randomize from a seeded sequence, so the built-in looks
    // stay inside the ranges a user's randomize draws from.
    template <typename Style>
    void writeBundle(const juce::File& folder, const juce::StringArray& names, uint32_t seed, SxImageRgbaBytes& landscape)
    {
        setSystemRandomSeed(seed);
        // Rezoruz draws its palettes from the picture its callback gives it.
        PresetRenderingLayerCallback callback(&landscape, (float) thumbnailWidth / 1024.0f);
        const juce::StringArray keys = presetKeys<Style>();
        BundleWriter out;
        for (const auto& name : names)
        {
            Style style;
            style.markAsPreviewCopy(); // no brushing of anybody's
            style.setLayerCallback(&callback);
            style.randomize();
            const SxPropertySet preset = presetOf(style, keys);
            out.addPreset(name.toStdString(), render(style, landscape), plistBytes(preset));
            style.setLayerCallback(nullptr);
        }
        out.writeTo(folder.getFullPathName().toStdString());
    }

    juce::StringArray numberedNames(const char* prefix, int count, const char* first = nullptr)
    {
        juce::StringArray names;
        if (first != nullptr)
            names.add(first);
        for (int i = 1; i <= count; ++i)
            names.add(numbered(prefix, i));
        return names;
    }
}

int main(int argc, char** argv)
{
    return presetThumbnails::runPresetTool(argc, argv, "corvella_zeppik_presets", {},
                                           [](const juce::File& output) {
        auto landscape = makeLandscape();
        writeBundle<Vectorize>(output.getChildFile("Vectorize"), numberedNames("Zavediz ", 20), 0x5a617631u, *landscape);
        writeBundle<Cartoon>(output.getChildFile("Cartoon"), numberedNames("Cartoon ", 20), 0x43617231u, *landscape);
        writeBundle<GreyStepped>(output.getChildFile("GreyStepped"), numberedNames("Davedude ", 20, "__davedude"),
                                 0x44617631u, *landscape);
        writeBundle<RezOruz>(output.getChildFile("RezOruz"), numberedNames("Rezoruz ", 20), 0x52657a31u, *landscape);
    });
}
