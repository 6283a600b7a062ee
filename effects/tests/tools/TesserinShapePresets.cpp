// The packed-shape and photo-grid presets: each is the style's randomize from a fixed seed with
// the paper, seed, shape and sizes of its row below (and the grid's border and clicks).
#include "TesserinShapePresets.h"

#include "TesserinPresetWriting.h"
#include "effects/tesserin/TesserinStyles.h"

namespace
{
    // Rows are filled by position, so swapping two neighbouring fields of one type still compiles.
    // presetFrom is a template that reads paper, seed, tileStyle, tileSize and gutterSize by name,
    // so those names must stay.
    struct ShapeRow
    {
        const char* name;
        // Stored as the preset's "backgroundFileName"; a name starting with "2_Gray" also sets the
        // paper tint strength to 1.
        const char* paper;
        int seed, tileStyle, colorStyle;
        float tileSize, gutterSize, imageShift;
    };

    // Every row draws from one random sequence in this order, so a row inserted in the middle can
    // change the values later presets take from randomize; appending leaves the earlier ones
    // alone.
    const ShapeRow shapeRows[] = {
        { "Shape-01", "sketch_10.jpg", 1712, 1, 0, 0.717f, 0.478f, 0.184f },
        { "Shape-02", "sketch_21.jpg", 551, 3, 0, 0.469f, 0.438f, 0.138f },
        { "Shape-03", "sketch_19.jpg", 83, 0, 1, 0.66f, 0.063f, 0.179f },
        { "Shape-04", "sketch_22.jpg", 543, 4, 0, 0.557f, 0.112f, 0.023f },
        { "Shape-05", "sketch_11.jpg", 799, 0, 0, 0.565f, 0.176f, 0.057f },
        { "Shape-06", "sketch_13.jpg", 2877, 2, 0, 0.252f, 0.253f, 0.233f },
        { "Shape-07", "sketch_07.jpg", 185, 3, 1, 0.321f, 0.101f, 0.167f },
        { "Shape-08", "1_Black.jpg", 1614, 2, 0, 0.648f, 0.328f, 0.025f },
        { "Shape-09", "2_Gray.jpg", 143, 4, 0, 0.569f, 0.079f, 0.15f },
        { "Shape-10", "1_White.jpg", 1269, 5, 0, 0.488f, 0.482f, 0.079f },
        { "Shape-11", "1_White.jpg", 894, 2, 0, 0.276f, 0.478f, 0.055f },
        { "Shape-12", "2_Gray.jpg", 1236, 0, 0, 0.565f, 0.176f, 0.057f },
    };

    // There is no colour style here, so a grid preset keeps the one its style object already has.
    struct GridRow
    {
        const char* name;
        const char* paper;
        int seed, tileStyle;
        float tileSize, gutterSize, borderSize;
        PackedColor borderColor;
        // The first `erasing` of the `clicks` points erase. With 277 and 233, points 0 to 232
        // erase and 233 to 276 do not, and a new stroke starts at 233.
        int clicks, erasing;
    };

    // Alpha comes first, then red, green and blue: black is 255, 0, 0, 0.
    constexpr PackedColor white = packed::make(255, 255, 255, 255), black = packed::make(255, 0, 0, 0),
                          paleBlue = packed::make(255, 181, 197, 255);

    const GridRow gridRows[] = {
        { "Tesserin-01", "1_White.jpg", 244, 1, 0.475f, 0.305f, 0.25f, white, 118, 118 },
        { "Tesserin-02", "0_None.jpg", 863, 2, 0.278f, 0.5f, 0.25f, black, 0, 0 },
        { "Tesserin-03", "sketch_25.jpg", 252, 2, 0.38f, 0.0f, 0.0f, paleBlue, 0, 0 },
        { "Tesserin-04", "sketch_01.jpg", 294, 1, 0.474f, 0.382f, 0.25f, white, 118, 118 },
        { "Tesserin-05", "2_Gray.jpg", 232, 2, 0.351f, 0.5f, 1.0f, white, 277, 233 },
        { "Tesserin-06", "sketch_26.jpg", 491, 0, 1.0f, 0.484f, 1.0f, white, 6, 6 },
        { "Tesserin-07", "2_Gray.jpg", 863, 2, 0.078f, 0.464f, 0.293f, white, 0, 0 },
        { "Tesserin-08", "sketch_25.jpg", 252, 2, 0.127f, 0.0f, 0.0f, white, 0, 0 },
        { "Tesserin-09", "sketch_12.jpg", 81, 2, 0.367f, 0.469f, 0.534f, white, 0, 0 },
        { "Tesserin-10", "2_Gray.jpg", 1207, 2, 0.345f, 0.114f, 1.0f, white, 302, 254 },
        { "Tesserin-11", "1_Black.jpg", 248, 3, 0.548f, 0.253f, 1.0f, white, 6, 6 },
        { "Tesserin-12", "sketch_14.jpg", 1701, 1, 0.62f, 0.548f, 1.0f, white, 302, 254 },
        { "Tesserin-13", "wood-grey.jpg", 1365, 0, 0.487f, 0.326f, 1.0f, white, 302, 254 },
        { "Tesserin-14", "sketch_15.jpg", 602, 4, 0.524f, 0.337f, 1.0f, white, 302, 254 },
    };

    SxPropertySet shapePreset(const ShapeRow& row)
    {
        // The lambda runs under the style's settings lock, after the shared values are set and
        // before the style is saved, so what it sets ends up in the preset.
        return tesserinPresets::presetFrom<TessrinShapes>(row, [&row](TessrinShapes& style) {
            style.settings.colorStyle = row.colorStyle;
            style.settings.imageShift = row.imageShift;
        });
    }

    SxPropertySet gridPreset(const GridRow& row)
    {
        SxPropertySet saved = tesserinPresets::presetFrom<RozevGrid>(row, [&row](RozevGrid& style) {
            style.border.borderSize = row.borderSize;
            style.border.borderColor = row.borderColor;
        });
        // Clicks go straight into the saved keys, not through the style, so this must follow
        // presetFrom. The walk depends on the row's seed, so rows with equal counts but different
        // seeds get different strokes.
        tesserinPresets::addClicks(saved, row.seed, row.clicks, row.erasing);
        return saved;
    }
}

void writeShapesAndGridBundles(const juce::File& output, SxImageRgbaBytes& landscape)
{
    // Each bundle restarts the system random from its own seed, so neither depends on what the
    // other drew.
    tesserinPresets::writeBundle<TessrinShapes>(output.getChildFile("TessrinShapes"), landscape, shapeRows, 0x53686170,
                                                shapePreset);
    tesserinPresets::writeBundle<RozevGrid>(output.getChildFile("RozevGrid"), landscape, gridRows, 0x526f7a65, gridPreset);
}
