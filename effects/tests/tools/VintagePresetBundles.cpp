// Writes the built-in presets of the three vintage styles as bundle folders for the bundle
// compiler, at build time:
//
//   corvella_vintage_presets PACK_FILE OUTPUT_FOLDER
//
// gives OUTPUT_FOLDER/Antique (33 presets), /Faded (15) and /Vintage (29). Each preset is a text
// preset, one value a line: "Vintage 01" as the plain style was first tuned, the others the
// style's randomize from a fixed seed with names drawn from the packs; each with a JPEG
// thumbnail of the style rendering a generated landscape with it. Same bytes on every run.
#include "effects/vintage/VintageStyles.h"
#include "foundation/SxSystemRandom.h"
#include "BundleWriter.h"
#include "PresetThumbnails.h"

namespace
{
    // The layouts the old presets were written in (the line count includes the last line).
    enum class Layout
    {
        antiqueWithBorder, // 26 lines: … merge style, paper age colour and amount, border
        antiqueNoBorder,   // 25 lines: the same without the border
        faded,             // 25 lines: … paper age colour and amount, border
        plain,             // 21 lines: … merge style 0, border
    };

    const juce::StringArray vintage01 { "0.5", "1", "0.5", "0.5", "0.25", "0.9", "grunge-02.png", "170", "130", "0", "255",
                                        "170", "130", "0", "255", "0", "0", "0", "255", "0", "" };

    juce::String number(float value) { return juce::String(value, 4).trimCharactersAtEnd("0").trimCharactersAtEnd("."); }

    void addColour(juce::StringArray& lines, PackedColor c)
    {
        for (uint8_t channel : { packed::red(c), packed::green(c), packed::blue(c), packed::alpha(c) })
            lines.add(juce::String((int) channel));
    }

    // Names were stored as the file names the packs were made from.
    juce::String fileName(const juce::String& entry) { return entry.isEmpty() ? entry : entry + ".png"; }

    juce::StringArray linesOf(const VintageSettings& look, Layout layout)
    {
        juce::StringArray lines;
        for (float value : { look.strength, look.paperStrength, look.textureStrength, look.imageFadeOut,
                             look.outlineStrength, look.imageFade })
            lines.add(number(value));
        lines.add(fileName(look.backGroundFileName));
        addColour(lines, look.ageColor);
        addColour(lines, look.ageColor); // read and ignored
        addColour(lines, look.paperColor);
        if (layout != Layout::faded)
            lines.add(layout == Layout::plain ? "0" : juce::String(look.mergeStyle));
        if (layout != Layout::plain)
        {
            addColour(lines, look.paperAgeColor);
            lines.add(number(look.paperAge));
        }
        if (layout != Layout::antiqueNoBorder)
            lines.add(fileName(look.borderFileName));
        return lines;
    }

    // One value a line, each followed by a line feed; a last line that is a value of its own
    // (not the empty border) has none, so the text reads back as exactly the lines written.
    Bytes textBytes(const juce::StringArray& lines)
    {
        const juce::String text = lines.joinIntoString("\n");
        return Bytes(text.toRawUTF8(), text.toRawUTF8() + text.getNumBytesAsUTF8());
    }

    struct PresetName
    {
        juce::String name;
        Layout layout;
    };

    std::vector<PresetName> numberedNames(const char* prefix, int count, Layout layout, bool twoDigits = true)
    {
        std::vector<PresetName> names;
        for (int i = 1; i <= count; ++i)
            names.push_back({ twoDigits ? presetThumbnails::numbered(prefix, i) : juce::String(prefix) + juce::String(i),
                              layout });
        return names;
    }

    std::vector<PresetName> antiqueNames()
    {
        auto names = numberedNames("Antique ", 21, Layout::antiqueWithBorder);
        for (const char* prefix : { "Faded Rozev ", "InstaFrame ", "Old Rozev ", "Retro Border " })
        {
            const auto more = numberedNames(prefix, 3, Layout::antiqueNoBorder, false);
            names.insert(names.end(), more.begin(), more.end());
        }
        return names;
    }

    template <typename Style>
    void writeBundle(const juce::File& folder, const std::vector<PresetName>& names, uint32_t seed,
                     SxImageRgbaBytes& landscape)
    {
        setSystemRandomSeed(seed);
        BundleWriter out;
        for (const PresetName& preset : names)
        {
            Style style;
            style.randomize(); // the constructor's draw is the base style's first
            const juce::StringArray lines
                = preset.name == "Vintage 01" ? vintage01 : linesOf(style.settings, preset.layout);
            style.invalidate(lines);
            out.addPreset(preset.name.toStdString(), presetThumbnails::render(style, landscape), textBytes(lines));
        }
        out.writeTo(folder.getFullPathName().toStdString());
    }
}

int main(int argc, char** argv)
{
    return presetThumbnails::runPresetTool(argc, argv, "corvella_vintage_presets", { vintage::overlayPack },
                                           [](const juce::File& output) {
        auto landscape = presetThumbnails::makeLandscape();
        writeBundle<Antique>(output.getChildFile("Antique"), antiqueNames(), 0x416e7431u, *landscape);
        writeBundle<Faded>(output.getChildFile("Faded"), numberedNames("Faded Time ", 15, Layout::faded), 0x46616431u,
                           *landscape);
        writeBundle<Vintage>(output.getChildFile("Vintage"), numberedNames("Vintage ", 29, Layout::plain), 0x56696e31u,
                             *landscape);
    });
}
