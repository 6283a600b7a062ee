// Writes the built-in presets of the HDR styles as bundle folders for the bundle compiler, at
// build time:
//
//   corvella_hdr_presets PACK_FILE OUTPUT_FOLDER
//
// Each preset is a plist of the style's keys as its randomize draws them from a fixed seed,
// with the grain and wash stored as file names ("Grain-06.jpg", "0a-none.png") and, as the
// built-in presets have them, some keys left out; each with a JPEG thumbnail of the style
// rendering a generated landscape. Same bytes on every run.
#include "effects/hdr/HdrStyles.h"
#include "BundleWriter.h"
#include "PresetThumbnails.h"

#include <iterator>
#include <vector>

namespace
{
    const char* const hdrPresets[] = {
        "- HDR 1", "- HDR 2", "- HDR 3", "- HDR Grain", "- HDR Smooth 1", "- HDR Smooth 2", "Artistic Gradient",
        "Beautiful Warm Glow", "Blue Glow", "Dark Contrast", "Dark Contrasted Blue", "Darken Textured", "Gray Tones",
        "HDR Grain 01",
    };

    // "Black and White_01" … for the numbered bundles.
    std::vector<juce::String> numberedNames(const char* prefix, int count)
    {
        std::vector<juce::String> names;
        for (int i = 1; i <= count; ++i)
            names.push_back(presetThumbnails::numbered(prefix, i));
        return names;
    }

    // The saved keys, file names with their extensions; every third preset leaves the keys
    // no render step needs out.
    SxPropertySet presetKeysOf(const SxPropertySet& saved, int index, const juce::StringArray& ownKeys)
    {
        SxPropertySet preset;
        juce::StringArray keys { "radius", "strength", "smoothing", "vignette", "vignetteStrength", "backGroundFileName",
                                 "textureStrength", "colorFileName", "colorStrength", "colorShift" };
        keys.addArray(ownKeys);
        for (const juce::String& key : keys)
        {
            const juce::String k(key);
            if (index % 3 == 2 && (k == "smoothing" || k == "colorShift"))
                continue;
            const juce::String value = saved.getValue(key, {});
            if (k == "backGroundFileName")
                preset.setStringValue(key, value + ".jpg");
            else if (k == "colorFileName")
                preset.setStringValue(key, value + ".png");
            else
                preset.setStringValue(key, value);
        }
        return preset;
    }

    template <typename Style>
    void writeBundle(const juce::File& folder, const std::vector<juce::String>& names, uint32_t seed,
                     SxImageRgbaBytes& landscape, const juce::StringArray& ownKeys = {})
    {
        const auto keysOf = [&ownKeys](const SxPropertySet& saved, int index) {
            return presetKeysOf(saved, index, ownKeys);
        };
        presetThumbnails::writeDrawnBundle<Style>(folder, names, seed, landscape, keysOf, presetThumbnails::plistBytes);
    }
}

int main(int argc, char** argv)
{
    return presetThumbnails::runPresetTool(argc, argv, "corvella_hdr_presets", { hdr::grainPack, hdr::colorPack },
                                           [](const juce::File& output) {
        auto landscape = presetThumbnails::makeLandscape();
        writeBundle<SingleHDR>(output.getChildFile("SingleHDR"), { std::begin(hdrPresets), std::end(hdrPresets) },
                               0x48445230u, *landscape);
        writeBundle<HDRBlackWhite>(output.getChildFile("HDRBlackWhite"), numberedNames("Black and White_", 19),
                                   0x48425730u, *landscape, { "red", "green", "blue" });
        writeBundle<ContrastedHDR>(output.getChildFile("ContrastedHDR"), numberedNames("Contrasted HDR_", 14),
                                   0x43484430u, *landscape);
        writeBundle<ShadowsAndHighlights>(output.getChildFile("ShadowsAndHighlights"),
                                          numberedNames("Shadows and Light_", 13), 0x53414830u, *landscape,
                                          { "shadowStrength", "highlightStrength" });
        writeBundle<ContrastedLight>(output.getChildFile("ContrastedLight"), numberedNames("Contrasted Light_", 19),
                                     0x434c4730u, *landscape, { "shadowStrength", "contrastStrength", "saturation" });
    });
}
