// Writes the cubist styles' built-in presets as bundle folders for the bundle compiler, at
// build time:
//
//   corvella_tesserin_presets PACK_FILE OUTPUT_FOLDER
//
// gives OUTPUT_FOLDER/Tesserin_Plane with "Plane-01" and "Plane-03" … "Plane-15" (no 02, no 12),
// OUTPUT_FOLDER/Blokkan with "Cube-01" … "Cube-10" and OUTPUT_FOLDER/Tesslapping with
// "Tesslapping-01" … "Tesslapping-14", and the folders of the packed-shape and photo-grid styles
// (TesserinShapePresets.h). Each preset is the style's randomize from a fixed seed with the
// paper, seed, shape and colour styles, sizes and click counts of its row below; the clicks are
// strokes of a seeded walk in the 1000 × 1000 frame, the erasing ones first. Its thumbnail is
// the style rendering the generated landscape with the preset loaded, clicks included. Same
// bytes on every run.
#include "TesserinPresetWriting.h"
#include "TesserinShapePresets.h"
#include "effects/tesserin/TesserinStyles.h"

namespace
{
    struct PresetRow
    {
        const char* name;
        const char* paper;
        int seed, tileStyle, colorStyle;
        float tileSize, gutterSize;
        int clicks, erasing;
        float imageShift = -1.0f; // below 0: randomize's
    };

    const std::vector<PresetRow> planePresets = {
        { "Plane-01", "sketch_05.jpg", 527, 0, 0, 0.255f, 0.341f, 0, 0 },
        { "Plane-03", "1_Black.jpg", 1244, 0, 0, 0.579f, 0.214f, 116, 116 },
        { "Plane-04", "1_Black.jpg", 1681, 1, 1, 0.679f, 0.485f, 0, 0 },
        { "Plane-05", "1_Black.jpg", 1681, 0, 1, 0.679f, 0.485f, 31, 29 },
        { "Plane-06", "2_Gray.jpg", 1154, 1, 0, 0.235f, 0.873f, 607, 595 },
        { "Plane-07", "2_Gray.jpg", 451, 0, 0, 1.0f, 1.0f, 741, 651 },
        { "Plane-08", "2_Gray.jpg", 1007, 0, 0, 0.946f, 0.418f, 614, 590 },
        { "Plane-09", "2_Gray.jpg", 1931, 0, 0, 0.428f, 0.305f, 31, 29 },
        { "Plane-10", "sketch_03.jpg", 1448, 1, 0, 0.392f, 0.291f, 0, 0 },
        { "Plane-11", "sketch_12.jpg", 1829, 1, 0, 0.304f, 0.108f, 280, 280 },
        { "Plane-13", "sketch_18.jpg", 1154, 1, 0, 1.0f, 0.873f, 535, 529 },
        { "Plane-14", "sketch_14.jpg", 1154, 1, 0, 1.0f, 0.392f, 576, 570 },
        { "Plane-15", "sketch_15.jpg", 451, 0, 0, 1.0f, 0.114f, 741, 651 },
    };

    const std::vector<PresetRow> cubePresets = {
        { "Cube-01", "sketch_26.jpg", 1441, 0, 0, 0.637f, 0.244f, 0, 0, 0.045f },
        { "Cube-02", "sketch_22.jpg", 327, 0, 1, 0.334f, 0.0f, 0, 0, 0.405f },
        { "Cube-03", "sketch_14.jpg", 1218, 1, 0, 0.435f, 0.404f, 0, 0, 0.112f },
        { "Cube-04", "sketch_25.jpg", 856, 2, 0, 0.271f, 0.313f, 0, 0, 0.149f },
        { "Cube-05", "sketch_17.jpg", 1618, 3, 0, 0.442f, 0.0f, 0, 0, 0.485f },
        { "Cube-06", "sketch_05.jpg", 1121, 2, 0, 0.464f, 0.276f, 411, 411, 0.165f },
        { "Cube-07", "1_Black.jpg", 4249, 2, 0, 0.536f, 0.693f, 427, 427, 0.165f },
        { "Cube-08", "1_Black.jpg", 1144, 3, 1, 0.541f, 0.0f, 0, 0, 0.22f },
        { "Cube-09", "2_Gray.jpg", 327, 1, 0, 0.476f, 0.428f, 0, 0, 0.405f },
        { "Cube-10", "sketch_26.jpg", 1441, 0, 0, 0.633f, 0.669f, 0, 0, 0.045f },
    };

    const std::vector<PresetRow> overlapPresets = {
        { "Tesslapping-01", "1_White.jpg", 3634, 1, 0, 0.448f, 0.736f, 677, 228 },
        { "Tesslapping-02", "2_Gray.jpg", 1207, 2, 1, 0.345f, 0.114f, 307, 259 },
        { "Tesslapping-03", "2_Gray.jpg", 863, 0, 1, 0.0f, 0.322f, 0, 0 },
        { "Tesslapping-04", "1_Black.jpg", 248, 2, 0, 0.0f, 0.253f, 1337, 518 },
        { "Tesslapping-05", "sketch_14.jpg", 1701, 0, 0, 0.669f, 1.0f, 306, 254 },
        { "Tesslapping-06", "sketch_19.jpg", 936, 1, 1, 0.259f, 0.476f, 112, 66 },
        { "Tesslapping-07", "sketch_01.jpg", 294, 1, 1, 0.366f, 0.382f, 348, 151 },
        { "Tesslapping-08", "2_Gray.jpg", 863, 1, 1, 0.0f, 0.322f, 0, 0 },
        { "Tesslapping-09", "sketch_26.jpg", 491, 1, 0, 1.0f, 1.0f, 6, 6 },
        { "Tesslapping-10", "sketch_25.jpg", 817, 2, 0, 0.308f, 0.207f, 477, 47 },
        { "Tesslapping-11", "wood-grey.jpg", 1365, 0, 1, 0.487f, 0.832f, 302, 254 },
        { "Tesslapping-12", "2_Gray.jpg", 232, 1, 0, 0.192f, 0.5f, 344, 275 },
        { "Tesslapping-13", "sketch_12.jpg", 81, 2, 1, 0.634f, 0.274f, 0, 0 },
        { "Tesslapping-14", "wood-grey.jpg", 910, 1, 0, 0.622f, 0.418f, 1674, 467 },
    };

    template <typename Style>
    SxPropertySet presetOf(const PresetRow& row)
    {
        SxPropertySet saved = tesserinPresets::presetFrom<Style>(row, [&row](Style& style) {
            style.settings.colorStyle = row.colorStyle;
            if (row.imageShift >= 0.0f)
                style.settings.imageShift = row.imageShift;
            style.settings.dropShadowStrength = 0.5f;
        });
        tesserinPresets::addClicks(saved, row.seed, row.clicks, row.erasing);
        return saved;
    }

    // Written by the photo-grid style, whose presets these began as; this style reads neither.
    void addBorderKeys(SxPropertySet& preset)
    {
        preset.setFloatValue("borderSize", 0.25f);
        for (const char* channel : { "borderColor.red", "borderColor.green", "borderColor.blue", "borderColor.alpha" })
            preset.setIntValue(channel, 255);
    }
}

int main(int argc, char** argv)
{
    return presetThumbnails::runPresetTool(argc, argv, "corvella_tesserin_presets",
                                           { tesserin::backgroundPack, tesserin::shapePack },
                                           [](const juce::File& output) {
        auto landscape = presetThumbnails::makeLandscape();
        constexpr uint32_t seed = 0x54657373;
        tesserinPresets::writeBundle<Tesserin_Plane>(output.getChildFile("Tesserin_Plane"), *landscape, planePresets,
                                                     seed, presetOf<Tesserin_Plane>);
        tesserinPresets::writeBundle<Blokkan>(output.getChildFile("Blokkan"), *landscape, cubePresets, seed,
                                              presetOf<Blokkan>);
        tesserinPresets::writeBundle<Tesslapping>(output.getChildFile("Tesslapping"), *landscape, overlapPresets, seed,
                                                  [](const PresetRow& row) {
            SxPropertySet preset = presetOf<Tesslapping>(row);
            addBorderKeys(preset);
            return preset;
        });
        writeShapesAndGridBundles(output, *landscape);
    });
}
