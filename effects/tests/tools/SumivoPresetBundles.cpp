// Writes the built-in presets of the two stylized watercolour styles as bundle folders for the
// bundle compiler, at build time:
//
//   corvella_stylized_watercolour_presets PACK_FILE OUTPUT_FOLDER
//
// gives OUTPUT_FOLDER/StylizedWatercolor ("Stylized 01" … "08") and
// OUTPUT_FOLDER/AbstractWaterColor ("Abstract 01" … "08"). Each preset is a text preset of 21
// lines with a JPEG thumbnail of the style rendering a generated landscape with it. Same bytes
// on every run.
#include "effects/stylized_watercolour/StylizedWatercolourStyles.h"
#include "foundation/SxSystemRandom.h"
#include "BundleWriter.h"
#include "PresetThumbnails.h"

namespace
{
    // What differs between the built-in presets: lines 0 to 7, the hue shift, the ink colour
    // and strength, and the paper.
    struct BuiltIn
    {
        // The values stay text from table to preset, so no number formatting can alter a digit.
        // The compiler accepts a row with fewer than eight strings here and leaves the rest null,
        // so count them when adding a preset.
        const char* area[8];
        const char* hueShift;
        const char* ink[3];
        const char* inkStrength;
        const char* paper;
    };

    constexpr const char* standardHue = "0.5";
// A macro because it fills two neighbouring members, ink and then inkStrength, which one constant
// could not do. It relies on those two staying next to each other in BuiltIn.
#define STANDARD_INK { "55", "15", "0" }, "0.9"

    // The position in the table gives the preset its number, so moving a row renames it. The
    // fourth and sixth rows differ only in their paper and are not duplicates.
    const BuiltIn stylizedPresets[] = {
        { { "0", "0.25", "0.3435374", "0.125", "0.75", "0.3344828", "0.5", "0.5" }, standardHue, STANDARD_INK, "Aged-Paper37.jpg" },
        { { "1", "0.25", "0.5136054", "0", "0.75", "0.5965517", "0.2517241", "0.5" }, standardHue, STANDARD_INK, "Aged-Paper13.jpg" },
        { { "1", "0.1598639", "0.8197279", "0.125", "0.75", "0.5551724", "0.5344828", "0.5" }, standardHue, STANDARD_INK, "Aged-Paper37.jpg" },
        { { "0", "0.1598639", "0.6428571", "0.125", "0.75", "0.3344828", "0.7482759", "0.6931034" }, standardHue, STANDARD_INK, "Aged-Paper37.jpg" },
        { { "0", "0.2959184", "0.3231293", "0.4310345", "0.75", "0.9206896", "0.6103448", "0.7482759" }, standardHue, { "59", "23", "11" }, "0.8862069", "Aged-Paper33.jpg" },
        { { "0", "0.1598639", "0.6428571", "0.125", "0.75", "0.3344828", "0.7482759", "0.6931034" }, standardHue, STANDARD_INK, "Aged-Paper28.jpg" },
        { { "0", "0.1598639", "0.6428571", "0.125", "0.75", "0.5689655", "0.8862069", "0.7068965" }, "0.2448276", STANDARD_INK, "Aged-Paper32.jpg" },
        { { "1", "0.25", "0.7380952", "0.125", "0.75", "0.25", "0.6931034", "0.5" }, standardHue, STANDARD_INK, "Aged-Paper16.jpg" },
    };
    // The sixth and eighth rows differ only in their paper.
    const BuiltIn abstractPresets[] = {
        { { "0", "0.3027211", "0.7176871", "0.125", "0.75", "0.2931035", "0.7896551", "0.2655172" }, standardHue, STANDARD_INK, "Aged-Paper15.jpg" },
        { { "0", "0.3027211", "0.5680272", "0.125", "0.75", "0.2931035", "0.7896551", "0.2655172" }, standardHue, STANDARD_INK, "Aged-Paper13.jpg" },
        { { "1", "0.3027211", "0.8129252", "0.2517241", "0.7482759", "0.7275862", "0.6310345", "0.6655173" }, standardHue, { "0", "0", "0" }, "0.7965517", "Aged-Paper31.jpg" },
        { { "0", "0.3911565", "0.9081632", "0.162069", "0.8586207", "0.6517242", "0.3413793", "0.7137931" }, standardHue, { "62", "43", "12" }, "0.6034483", "Aged-Paper21.jpg" },
        { { "0", "0.3231293", "0.25", "0.125", "0.75", "0.8172414", "0.4931034", "0.2655172" }, standardHue, STANDARD_INK, "Aged-Paper37.jpg" },
        { { "2", "0.1870748", "0.9013606", "0.5413793", "0.7482759", "0.7689655", "0.3689655", "0.7344828" }, standardHue, { "23", "16", "6" }, "0.8586207", "Aged-Paper22.jpg" },
        { { "2", "0.4251701", "0.9013606", "0.4241379", "0.7482759", "0.7689655", "0.5275862", "0.7344828" }, standardHue, { "23", "16", "6" }, "0.8586207", "Aged-Paper35.jpg" },
        { { "2", "0.1870748", "0.9013606", "0.5413793", "0.7482759", "0.7689655", "0.3689655", "0.7344828" }, standardHue, { "23", "16", "6" }, "0.8586207", "Aged-Paper37.jpg" },
    };
#undef STANDARD_INK

    // Lays a preset out by position: a value's line index is its only label, so nothing may be
    // inserted or dropped.
    juce::StringArray presetLines(const BuiltIn& preset)
    {
        juce::StringArray lines;
        for (const char* value : preset.area)
            lines.add(value);
        lines.addArray({ preset.hueShift, "0", preset.ink[0], preset.ink[1], preset.ink[2], "255", preset.inkStrength,
                         "0.5", "255", "255", "255", "255", preset.paper });
        return lines;
    }

    Bytes textBytes(const juce::StringArray& lines)
    {
        // Joining 21 lines gives 20 line feeds. The named string also keeps the buffer alive while
        // its bytes are copied below.
        const juce::String text = lines.joinIntoString("\n"); // no final line feed
        return Bytes(text.toRawUTF8(), text.toRawUTF8() + text.getNumBytesAsUTF8());
    }

    // The array is taken by reference so that count follows from the table: a new row needs no
    // change here. The landscape is shared by all the renders, so one that wrote into it would
    // change the thumbnails after it.
    template <typename Style, size_t count>
    void writeBundle(const juce::File& folder, const char* word, const BuiltIn (&presets)[count], uint32_t seed,
                     SxImageRgbaBytes& landscape)
    {
        // Seeded once per bundle, not per preset: a bundle does not depend on what was drawn
        // before it, but random numbers drawn for one preset shift those of the next. Inserting or
        // reordering rows can therefore change later thumbnails.
        setSystemRandomSeed(seed);
        BundleWriter out;
        for (size_t i = 0; i < count; ++i)
        {
            // A new style for each preset, so no settings carry over from the one before.
            Style style;
            const juce::StringArray lines = presetLines(presets[i]);
            // The style is given the same lines that are stored below, which keeps the thumbnail
            // and the preset text in step.
            style.invalidate(lines);
            out.addPreset(presetThumbnails::numbered(word, (int) i + 1).toStdString(),
                          presetThumbnails::render(style, landscape), textBytes(lines));
        }
        out.writeTo(folder.getFullPathName().toStdString());
    }
}

int main(int argc, char** argv)
{
    return presetThumbnails::runPresetTool(argc, argv, "corvella_stylized_watercolour_presets", { sumivo::backgroundPack },
                                           [](const juce::File& output) {
        auto landscape = presetThumbnails::makeLandscape();
        // The word ends in a space because the number is put straight after it, counting from 1.
        writeBundle<StylizedWatercolor>(output.getChildFile("StylizedWatercolor"), "Stylized ", stylizedPresets,
                                        0x53747930u, *landscape);
        writeBundle<AbstractWaterColor>(output.getChildFile("AbstractWaterColor"), "Abstract ", abstractPresets,
                                        0x41627330u, *landscape);
    });
}
