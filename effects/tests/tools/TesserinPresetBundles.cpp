// Writes the cubist plane's built-in presets as a bundle folder for the bundle compiler, at
// build time:
//
//   corvella_tesserin_presets PACK_FILE OUTPUT_FOLDER
//
// gives OUTPUT_FOLDER/Tesserin_Plane with "Plane-01" and "Plane-03" … "Plane-15" (no 02, no 12),
// and the folders of the packed-shape and photo-grid styles (TesserinShapePresets.h).
// Each preset is the style's randomize from a fixed seed with the paper, seed, shape and colour
// styles, sizes and click counts of its row below; the clicks are strokes of a seeded walk in
// the 1000 × 1000 frame, the erasing ones first. Its thumbnail is the style rendering the
// generated landscape with the preset loaded, clicks included. Same bytes on every run.
#include "effects/tesserin/TesserinStyles.h"
#include "foundation/SxPropertySet.h"
#include "TesserinPresetWriting.h"
#include "TesserinShapePresets.h"

namespace
{
    struct PresetRow
    {
        const char* name;
        const char* paper;
        int seed, tileStyle, colorStyle;
        float tileSize, gutterSize;
        int clicks, erasing;
    };

    const PresetRow presets[] = {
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

    SxPropertySet presetOf(const PresetRow& row)
    {
        SxPropertySet saved = tesserinPresets::presetFrom<Tesserin_Plane>(row, [&row](Tesserin_Plane& style) {
            style.settings.colorStyle = row.colorStyle;
            style.settings.dropShadowStrength = 0.5f;
        });
        tesserinPresets::addClicks(saved, row.seed, row.clicks, row.erasing);
        return saved;
    }
}

int main(int argc, char** argv)
{
    return presetThumbnails::runPresetTool(argc, argv, "corvella_tesserin_presets",
                                           { tesserin::backgroundPack, tesserin::shapePack },
                                           [](const juce::File& output) {
        auto landscape = presetThumbnails::makeLandscape();
        tesserinPresets::writeBundle<Tesserin_Plane>(output.getChildFile("Tesserin_Plane"), *landscape, presets,
                                                     0x54657373, presetOf);
        writeShapesAndGridBundles(output, *landscape);
    });
}
