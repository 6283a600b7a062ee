// Writes the built-in presets of the five comic styles as bundle folders for the bundle
// compiler, at build time:
//
//   corvella_comics_presets PACK_FILE OUTPUT_FOLDER
//
// gives OUTPUT_FOLDER/Comic (12 presets), Halftone (8), NoirComics, PopComics and PulpComics
// (12 each). Each preset is a plist of the family's keys as the style's randomize draws them
// from a fixed seed, with the paper's name ending in ".jpg", the colour list in every style and
// the kept hue and tone in the noir ones; no line angle. Each comes with a JPEG thumbnail of the
// style rendering a generated landscape with it. Same bytes on every run.
#include "effects/comics/ComicsStyles.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxSystemRandom.h"
#include "BundleWriter.h"
#include "PresetThumbnails.h"

#include <stdexcept>

namespace
{
    const char* const comicFloatKeys[] = { "numColors", "outlineSize", "blackThreshold", "hueShift", "borderInset",
                                           "borderWidth", "borderRadius", "textureTintStrength", "contrast" };
    const char* const comicIntKeys[] = { "dotStyle", "dotSize" };
    const char* const colourKeys[] = { "borderColor", "textureColor" };
    const char* const channels[] = { ".red", ".green", ".blue", ".alpha" };

    void copyColour(const SxPropertySet& saved, SxPropertySet& preset, const juce::String& key)
    {
        for (const char* channel : channels)
            preset.setIntValue(key + channel, (int) saved.getDoubleValue(key + channel, 0.0));
    }

    void copyColourList(const SxPropertySet& saved, SxPropertySet& preset)
    {
        // Styles without a list of their own store the pop defaults, as every built-in preset does.
        const bool hasList = saved.getDoubleValue("ColorListSize", -1.0) >= 0.0;
        const std::vector<PackedColor>& defaults = PopComics::defaultColors();
        const int count = hasList ? (int) saved.getDoubleValue("ColorListSize", 0.0) : (int) defaults.size();
        preset.setIntValue("ColorListSize", count);
        for (int i = 0; i < count; ++i)
        {
            const juce::String key = "colorListColor" + juce::String(i);
            if (hasList)
                copyColour(saved, preset, key);
            else
            {
                const PackedColor c = defaults[(size_t) i];
                preset.setIntValue(key + ".red", packed::red(c));
                preset.setIntValue(key + ".green", packed::green(c));
                preset.setIntValue(key + ".blue", packed::blue(c));
                preset.setIntValue(key + ".alpha", packed::alpha(c));
            }
        }
    }

    SxPropertySet presetKeysOf(const SxPropertySet& saved, bool noir)
    {
        SxPropertySet preset;
        if (noir)
        {
            for (const char* key : { "colorHue", "colorVariance", "sepiaStrength" })
                preset.setStringValue(key, saved.getValue(key, {}));
            copyColour(saved, preset, "sepiaColor");
        }
        copyColourList(saved, preset);
        preset.setStringValue("textureFileName", saved.getValue("textureFileName", {}) + ".jpg");
        for (const char* key : comicFloatKeys)
            preset.setStringValue(key, saved.getValue(key, {}));
        for (const char* key : comicIntKeys)
            preset.setIntValue(key, (int) saved.getDoubleValue(key, 0.0));
        for (const char* key : colourKeys)
            copyColour(saved, preset, key);
        return preset;
    }

    template <typename Style>
    void writeBundle(const juce::File& folder, const juce::StringArray& names, uint32_t seed, bool noir,
                     SxImageRgbaBytes& landscape)
    {
        if (getResourcePackEntryCount(comic::texturePack) == 0)
            throw std::runtime_error("the resource pack has no comic papers");
        setSystemRandomSeed(seed);
        BundleWriter out;
        for (const juce::String& name : names)
        {
            Style style;
            style.randomize(); // the constructor's draws are the base style's first
            SxPropertySet saved;
            style.saveProperties(saved, nullptr);
            out.addPreset(name.toStdString(), presetThumbnails::render(style, landscape),
                          presetThumbnails::plistBytes(presetKeysOf(saved, noir)));
        }
        out.writeTo(folder.getFullPathName().toStdString());
    }

    juce::StringArray numberedNames(const char* prefix, int count)
    {
        juce::StringArray names;
        for (int i = 1; i <= count; ++i)
            names.add(presetThumbnails::numbered(prefix, i));
        return names;
    }
}

int main(int argc, char** argv)
{
    return presetThumbnails::runPresetTool(argc, argv, "corvella_comics_presets", {},
                                           [](const juce::File& output) {
        auto landscape = presetThumbnails::makeLandscape();
        juce::StringArray comicNames = numberedNames("Comic ", 11);
        comicNames.add("Crop Rozev Square");
        writeBundle<Comic>(output.getChildFile("Comic"), comicNames, 0x436f6d30u, false, *landscape);
        writeBundle<Halftone>(output.getChildFile("Halftone"), numberedNames("Halftone ", 8), 0x48616c30u, false, *landscape);
        writeBundle<NoirComics>(output.getChildFile("NoirComics"), numberedNames("Noir ", 12), 0x4e6f6930u, true, *landscape);
        writeBundle<PopComics>(output.getChildFile("PopComics"), numberedNames("Pop ", 12), 0x506f7030u, false, *landscape);
        writeBundle<PulpComics>(output.getChildFile("PulpComics"), numberedNames("Pulp ", 12), 0x50756c30u, false, *landscape);
    });
}
