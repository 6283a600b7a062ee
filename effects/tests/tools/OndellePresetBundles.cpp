// Writes the built-in presets of the two watercolour styles as bundle folders for the bundle
// compiler, at build time:
//
//   corvella_ondelle_presets PACK_FILE OUTPUT_FOLDER
//
// gives OUTPUT_FOLDER/Watercolor (32 presets) and OUTPUT_FOLDER/TwoTone (28). Each preset is a
// plist of the style's settings as its randomize draws them from a fixed seed (so every preset
// differs), and a JPEG thumbnail of the style rendering a generated landscape with it. Same
// bytes on every run; unchanged files are left alone.
#include "app/RenderRequest.h"
#include "effects/ondelle/OndelleStyles.h"
#include "foundation/SxImageAdapters.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxSystemRandom.h"
#include "BundleWriter.h"
#include "ImageEncoding.h"
#include "PresetThumbnails.h"

namespace
{

    // The keys a built-in preset holds, taken from the style's saved settings: the watercolour
    // keys with ".jpg" on the file names (loading strips it), and the two-tone colours as integers.
    SxPropertySet presetKeysOf(const SxPropertySet& saved, bool withColours)
    {
        SxPropertySet preset;
        for (const char* key : { "bloomFile", "bloomStrength", "bloomStyle", "paintAreaSize", "saturation", "textureStyle",
                                 "washFile", "washHueShift", "washStrength", "wetEdgeDetail", "wetEdgeStrength" })
        {
            const juce::String value = saved.getValue(key, {});
            const bool isFile = juce::String(key).endsWith("File");
            preset.setStringValue(key, isFile ? value + ".jpg" : value);
        }
        if (withColours)
            for (const char* colour : { "color1", "color2" })
                for (const char* channel : { ".red", ".green", ".blue", ".alpha" })
                {
                    const juce::String key = juce::String(colour) + channel;
                    preset.setIntValue(key, (int) saved.getDoubleValue(key, 0.0));
                }
        return preset;
    }


    // Each preset is the style's own randomize from a seeded sequence, so the built-in looks
    // stay inside the ranges a user's randomize draws from.
    template <typename Style>
    void writeBundle(const juce::File& folder, int count, uint32_t seed, bool withColours, SxImageRgbaBytes& landscape)
    {
        if (getResourcePackEntryCount(ondelle::washPack) == 0 || getResourcePackEntryCount(ondelle::bloomPack) == 0)
            throw std::runtime_error("the resource pack has no washes or blooms");

        setSystemRandomSeed(seed);
        BundleWriter out;
        for (int i = 1; i <= count; ++i)
        {
            Style style;
            style.randomize();   // the constructor's draw is the base style's alone
            SxPropertySet saved;
            style.saveProperties(saved, nullptr);
            const SxPropertySet preset = presetKeysOf(saved, withColours);
            out.addPreset(presetThumbnails::numbered("Style ", i).toStdString(), presetThumbnails::render(style, landscape), presetThumbnails::plistBytes(preset));
        }
        out.writeTo(folder.getFullPathName().toStdString());
    }
}

int main(int argc, char** argv)
{
    return presetThumbnails::runPresetTool(argc, argv, "corvella_ondelle_presets", {},
                                           [](const juce::File& output) {
        auto landscape = presetThumbnails::makeLandscape();
        writeBundle<Watercolor>(output.getChildFile("Watercolor"), 32, 0x4f6e6430u, false, *landscape);
        writeBundle<TwoTone>(output.getChildFile("TwoTone"), 28, 0x54776f54u, true, *landscape);
    });
}
