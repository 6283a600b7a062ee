// Writes the built-in presets of the two oil styles as bundle folders for the bundle compiler,
// at build time:
//
//   corvella_oil_presets PACK_FILE OUTPUT_FOLDER
//
// gives OUTPUT_FOLDER/RozevPintoraOil (20 presets) and OUTPUT_FOLDER/TexturedOil (18). Each
// preset is a text preset of 18 lines: "Landscape 01" as the oil painting was first tuned, the
// others the style's randomize from a fixed seed; each with a JPEG thumbnail of the style
// rendering a generated landscape with it. Same bytes on every run.
#include "effects/oil/OilStyles.h"
#include "foundation/SxSystemRandom.h"
#include "BundleWriter.h"
#include "PresetThumbnails.h"

namespace
{
    const char* const paintingPresets[] = {
        "Landscape 01", "Landscape 02", "Landscape 05", "Landscape 06", "Landscape 07", "Landscape 09", "Landscape 10",
        "Landscape 11", "Portrait 01", "Portrait 02", "Portrait 03", "Portrait 04", "Portrait 05", "Portrait 06",
        "Portrait 07", "Portrait 08", "Realism 01", "Realism 02", "Realism 03", "Realism 04",
    };
    const char* const impressionistPresets[] = {
        "Expressionism 01", "Expressionism 02", "Expressionism 03", "Expressionism 04", "Expressionism 05",
        "Expressionism 07", "Impressionism 01", "Impressionism 02", "Impressionism 03", "Impressionism 05",
        "Impressionism 06", "Impressionism 07", "Impressionism 08", "Impressionism 09", "Tone 01", "Tone 02",
        "Tone 03", "Tone 04",
    };

    const juce::StringArray landscape01 { "0.3482759", "0.2755102", "0.3", "0", "0.5758621", "0.5", "1", "170", "130",
                                          "0", "255", "0", "0.5", "255", "255", "255", "255", "" };

    Bytes textBytes(const juce::StringArray& lines)
    {
        // One value a line; the last line (the edge) may be empty, so nothing follows it.
        const juce::String text = lines.joinIntoString("\n");
        return Bytes(text.toRawUTF8(), text.toRawUTF8() + text.getNumBytesAsUTF8());
    }

    template <typename Style, size_t count>
    void writeBundle(const juce::File& folder, const char* const (&names)[count], uint32_t seed,
                     SxImageRgbaBytes& landscape)
    {
        setSystemRandomSeed(seed);
        BundleWriter out;
        for (const char* name : names)
        {
            Style style;
            style.randomize(); // the constructor's draw is the base style's first
            if (juce::String(name) == "Landscape 01")
                style.invalidate(landscape01);
            const juce::StringArray lines = style.presetLines();
            out.addPreset(name, presetThumbnails::render(style, landscape), textBytes(lines));
        }
        out.writeTo(folder.getFullPathName().toStdString());
    }
}

int main(int argc, char** argv)
{
    return presetThumbnails::runPresetTool(argc, argv, "corvella_oil_presets", { oil::edgePack },
                                           [](const juce::File& output) {
        auto landscape = presetThumbnails::makeLandscape();
        writeBundle<RozevPintoraOil>(output.getChildFile("RozevPintoraOil"), paintingPresets, 0x4f696c30u, *landscape);
        writeBundle<TexturedOil>(output.getChildFile("TexturedOil"), impressionistPresets, 0x496d7030u, *landscape);
    });
}
