// Writes the built-in presets of the two woodblock styles as bundle folders for the bundle
// compiler, at build time:
//
//   corvella_kirepo_presets PACK_FILE OUTPUT_FOLDER
//
// gives OUTPUT_FOLDER/GraphicNovel and OUTPUT_FOLDER/PaletteColors, sixteen named presets each.
// The values are the looks the styles ship with; each preset holds the style's keys without the
// layer's and without "blackStyle" (so it loads as "Normal"), the paper and edge with ".jpg"
// (no edge key for a preset without an edge), and a few keys of older versions that nothing
// reads. Its thumbnail is the style rendering the generated landscape with it.
#include "app/RenderRequest.h"
#include "effects/kirepo/KirepoStyles.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "BundleWriter.h"
#include "PresetThumbnails.h"

#include <vector>

namespace
{
    // Channels are plain 0 to 255 integers, the scale setColour stores them in.
    struct Rgb
    {
        int red, green, blue;
    };

    // The slider values of one preset. The tables below fill it by position, so the field order is
    // part of their format: swapping two floats here would still compile but give each preset the
    // wrong look.
    struct Look
    {
        // In both tables these run from 0 to 1. The row for "Fluid Detail" reads as saturation
        // 0.734, imageStrength 1, numberColors 0.349, outlineSmoothing 1, outlineWidth 0.541 and
        // outlineStrength 0.8. numberColors is thus a slider position too, not a count of colours.
        float saturation, imageStrength, numberColors, outlineSmoothing, outlineWidth, outlineStrength;
        Rgb tint;
        float tintStrength;
    };

    // One row of the tables, also filled by position. presetSet turns it into the keys of a saved
    // preset; the name stays outside the keys and goes to the bundle writer.
    struct Preset
    {
        // Paper and edge are written without an extension, since presetSet appends ".jpg"; adding
        // one here would double it.
        const char* name;
        const char* paper;
        const char* edge; // nullptr: no edge key
        Look look;
        int seed;
        // Rows of the other style leave this as {}, which makes it all zeros. Those zeros never
        // reach a preset, because presetSet reads the array only when fiveColours is set.
        Rgb colours[5];   // the five-colour style's only
        bool oldPaperStyle; // holds "paperStyle" 0
    };

    // The tint shared by the rows that have no colour of their own. It can still show strongly:
    // "Strong Color" uses it at strength 1, "Graph Paper" at 0.426.
    const Rgb plainTint { 255, 240, 238 };

    // The rows for GraphicNovel, written out with fiveColours false. Their order is the order in
    // which the presets are added to the bundle.
    const std::vector<Preset> colourPresets {
        { "Fluid Detail", "sketch_19", "VE03a", { 0.734f, 1.0f, 0.349f, 1.0f, 0.541f, 0.8f, { 215, 86, 86 }, 0.0f }, 1719, {}, false },
        { "Graph Paper", "Texture_31", "VE07", { 0.509f, 0.684f, 0.284f, 0.0f, 0.486f, 0.287f, plainTint, 0.426f }, 1719, {}, false },
        { "Landscape 2", "Texture_28", "Pintora-08a", { 0.735f, 0.749f, 0.539f, 0.646f, 0.273f, 0.795f, { 215, 155, 86 }, 0.219f }, 1809, {}, true },
        { "Landscape", "sketch_08", "Pintora-04", { 0.658f, 0.833f, 1.0f, 0.382f, 0.287f, 0.71f, { 205, 191, 197 }, 0.0f }, 1719, {}, false },
        { "Nature", "Texture_32", "VE05a", { 0.348f, 0.797f, 0.464f, 0.474f, 0.434f, 0.925f, { 215, 125, 86 }, 0.271f }, 1038, {}, false },
        { "Painting", "Texture_34", "VE06", { 0.354f, 0.739f, 0.749f, 0.178f, 0.735f, 0.631f, plainTint, 0.935f }, 1719, {}, false },
        { "People", "sketch_05", "VE07", { 0.252f, 0.462f, 0.313f, 0.268f, 0.296f, 0.904f, { 85, 215, 215 }, 0.38f }, 822, {}, false },
        { "Portrait - Canvas", "sketch_05", "VE03a", { 0.539f, 0.959f, 0.414f, 0.71f, 1.0f, 1.0f, plainTint, 0.426f }, 1719, {}, false },
        { "Portrait", "sketch_05", "Pintora-04", { 0.31f, 0.623f, 0.973f, 0.381f, 0.47f, 0.953f, { 174, 155, 25 }, 0.218f }, 990, {}, false },
        { "Soft Color", "sketch_01", "VE04", { 0.452f, 0.362f, 0.411f, 0.401f, 0.437f, 0.558f, { 215, 215, 86 }, 0.139f }, 1546, {}, false },
        { "Strong Color", "01-Wood1", nullptr, { 0.254f, 0.894f, 1.0f, 0.476f, 0.357f, 0.705f, plainTint, 1.0f }, 1719, {}, false },
        { "Strong Outline Soft Color", "sketch_02", nullptr, { 0.923f, 0.117f, 0.038f, 0.69f, 0.595f, 1.0f, plainTint, 0.426f }, 1719, {}, false },
        { "Textile - 2 Color", "Texture_34", nullptr, { 0.0f, 0.739f, 0.027f, 1.0f, 1.0f, 0.795f, plainTint, 0.887f }, 1719, {}, false },
        { "Textile - Multi Color", "Texture_16", "VE04a", { 0.571f, 0.536f, 0.637f, 0.52f, 0.672f, 0.633f, { 85, 215, 215 }, 0.34f }, 798, {}, false },
        { "Thick Outline Low Color", "sketch_03", "Pintora-08a", { 1.0f, 0.334f, 0.414f, 0.307f, 1.0f, 1.0f, plainTint, 0.426f }, 1719, {}, false },
        { "Thin Outline Low Color", "sketch_01", nullptr, { 0.249f, 0.739f, 0.0f, 0.382f, 0.287f, 1.0f, { 205, 191, 197 }, 0.0f }, 1719, {}, false },
    };

    // The rows for PaletteColors, written out with fiveColours true, so each needs its five
    // colours filled in: a colour left out would be saved as black (0, 0, 0). They all share seed
    // 1192, so the differences between them come from the other values.
    const std::vector<Preset> blockPresets {
        { "Blue Pink Green", "sketch_05", "Pintora-07", { 0.534f, 0.829f, 0.989f, 0.676f, 0.417f, 0.511f, { 169, 133, 64 }, 1.0f }, 1192,
          { { 20, 0, 210 }, { 166, 26, 100 }, { 112, 140, 37 }, { 128, 49, 193 }, { 80, 81, 245 } }, false },
        { "Brown Tan Turquoise", "Texture_22", "Pintora-04", { 0.159f, 0.824f, 0.844f, 0.496f, 0.362f, 1.0f, { 187, 165, 124 }, 0.0f }, 1192,
          { { 23, 107, 138 }, { 113, 150, 195 }, { 170, 164, 133 }, { 196, 239, 243 }, { 56, 29, 12 } }, false },
        { "Cold Colors", "sketch_06", "Pintora-09", { 0.229f, 0.719f, 0.444f, 0.676f, 0.576f, 0.86f, { 193, 188, 191 }, 0.163f }, 1192,
          { { 5, 0, 143 }, { 91, 0, 187 }, { 0, 52, 171 }, { 120, 52, 223 }, { 39, 77, 228 } }, true },
        { "Green & Orange", "sketch_16", "VE04a", { 0.454f, 0.614f, 0.899f, 0.676f, 0.476f, 0.885f, { 205, 109, 50 }, 0.0f }, 1192,
          { { 206, 204, 2 }, { 222, 153, 0 }, { 202, 103, 35 }, { 148, 211, 2 }, { 71, 186, 0 } }, true },
        { "Greens", "sketch_01", "VE04a", { 0.624f, 0.794f, 0.909f, 0.676f, 0.476f, 0.601f, { 31, 74, 72 }, 1.0f }, 1192,
          { { 0, 143, 64 }, { 0, 125, 15 }, { 35, 151, 0 }, { 0, 176, 147 }, { 0, 100, 136 } }, false },
        { "Grey", "sketch_08", "Pintora-08a", { 0.229f, 0.719f, 0.154f, 0.676f, 0.77f, 0.86f, { 193, 188, 191 }, 0.413f }, 1192,
          { { 249, 242, 255 }, { 202, 202, 202 }, { 127, 127, 127 }, { 68, 68, 68 }, { 0, 0, 0 } }, false },
        { "Orange & Turquoise", "sketch_04", "Pintora-06", { 0.919f, 0.944f, 1.0f, 0.676f, 0.669f, 0.903f, { 173, 136, 35 }, 1.0f }, 1192,
          { { 19, 87, 116 }, { 49, 180, 193 }, { 24, 116, 112 }, { 184, 147, 43 }, { 141, 86, 47 } }, false },
        { "Pinks", "sketch_19", "VE05a", { 0.454f, 0.394f, 1.0f, 0.676f, 0.476f, 0.885f, { 205, 109, 50 }, 0.0f }, 1192,
          { { 236, 188, 226 }, { 181, 116, 200 }, { 138, 45, 162 }, { 187, 108, 162 }, { 171, 48, 127 } }, false },
        { "Purple & White", "sketch_02", "VE03a", { 0.498f, 0.812f, 1.0f, 0.382f, 0.581f, 0.69f, { 215, 125, 86 }, 0.0f }, 1192,
          { { 70, 10, 135 }, { 255, 255, 255 }, { 81, 1, 109 }, { 94, 33, 102 }, { 100, 1, 84 } }, false },
        { "Red & Green", "sketch_03", "Pintora-04", { 0.624f, 0.794f, 0.879f, 0.676f, 0.621f, 0.919f, { 205, 109, 50 }, 0.23f }, 1192,
          { { 17, 108, 3 }, { 97, 184, 58 }, { 30, 77, 38 }, { 171, 68, 31 }, { 120, 29, 30 } }, false },
        { "Red & Orange", "Texture_02", "VE03", { 0.714f, 0.924f, 1.0f, 0.765f, 0.745f, 0.526f, { 142, 23, 0 }, 0.169f }, 1192,
          { { 104, 79, 39 }, { 149, 107, 58 }, { 173, 136, 54 }, { 86, 51, 17 }, { 206, 150, 69 } }, false },
        { "Tan & Brown", "Texture_06", nullptr, { 0.629f, 0.869f, 1.0f, 1.0f, 0.362f, 0.775f, { 187, 165, 124 }, 1.0f }, 1192,
          { { 64, 60, 37 }, { 86, 80, 57 }, { 189, 170, 142 }, { 49, 36, 20 }, { 41, 25, 20 } }, false },
        { "Tan & Pink", "sketch_02", "VE03a", { 0.319f, 0.914f, 0.949f, 0.382f, 0.775f, 0.69f, { 215, 125, 86 }, 0.0f }, 1192,
          { { 192, 166, 163 }, { 255, 255, 255 }, { 196, 162, 169 }, { 170, 150, 135 }, { 81, 36, 64 } }, false },
        { "Tan & Turquoise", "sketch_07", "VE03", { 0.384f, 0.364f, 0.789f, 1.0f, 0.621f, 0.516f, { 193, 188, 191 }, 0.0f }, 1192,
          { { 199, 153, 71 }, { 80, 66, 59 }, { 146, 184, 178 }, { 168, 142, 97 }, { 115, 134, 118 } }, false },
        { "Warm Colors", "sketch_09", "VE04a", { 0.624f, 0.794f, 0.909f, 0.676f, 0.476f, 0.82f, { 205, 109, 50 }, 0.0f }, 1192,
          { { 116, 37, 32 }, { 141, 78, 27 }, { 172, 132, 55 }, { 132, 120, 48 }, { 170, 165, 51 } }, false },
        { "Yellow & Purple", "sketch_03", "Pintora-04", { 0.723f, 0.853f, 0.784f, 0.236f, 0.704f, 1.0f, { 190, 179, 20 }, 0.248f }, 1192,
          { { 95, 24, 128 }, { 44, 28, 109 }, { 72, 43, 96 }, { 199, 178, 67 }, { 193, 189, 41 } }, false },
    };

    // Spreads one colour over four keys, as a property set holds single values. The channels keep
    // their 0 to 255 scale as floats: the tint { 215, 86, 86 } under "paperTintColor" gives
    // "paperTintColor.red" 215, ".green" 86, ".blue" 86 and ".alpha" 255. Rgb has no alpha, so
    // every colour is stored opaque.
    void setColour(SxPropertySet& set, const juce::String& key, Rgb colour)
    {
        set.setFloatValue(key + ".red", (float) colour.red);
        set.setFloatValue(key + ".green", (float) colour.green);
        set.setFloatValue(key + ".blue", (float) colour.blue);
        set.setFloatValue(key + ".alpha", 255.0f);
    }

    // The keys in the styles' saved order.
    SxPropertySet presetSet(const Preset& p, bool fiveColours)
    {
        SxPropertySet set;
        set.setStringValue("backgroundFileName", juce::String(p.paper) + ".jpg");
        // The check has to come before the juce::String is made. With a null edge the key is
        // absent, rather than present with the bare value ".jpg", which would name a file.
        if (p.edge != nullptr)
            set.setStringValue("edgeImagePath", juce::String(p.edge) + ".jpg");
        const Look& l = p.look;
        // The seeds are small whole numbers, such as 1719, which a float holds exactly, so the
        // cast loses nothing.
        set.setFloatValue("seed", (float) p.seed);
        set.setFloatValue("saturation", l.saturation);
        set.setFloatValue("imageStrength", l.imageStrength);
        set.setFloatValue("numberColors", l.numberColors);
        set.setFloatValue("outlineSmoothing", l.outlineSmoothing);
        set.setFloatValue("outlineWidth", l.outlineWidth);
        set.setFloatValue("outlineStrength", l.outlineStrength);
        setColour(set, "paperTintColor", l.tint);
        set.setFloatValue("paperTintStrength", l.tintStrength);
        if (fiveColours)
        {
            // The array counts from 0 and the keys from 1: colours[0] becomes "color1" and
            // colours[4] becomes "color5". For "Blue Pink Green", "color1" is therefore (20, 0,
            // 210).
            for (int i = 0; i < 5; ++i)
                setColour(set, "color" + juce::String(i + 1), p.colours[i]);
            // The same value for all the five-colour presets, which is why it stands here and not
            // in the table.
            set.setFloatValue("sepiaStrength", 0.283f);
        }
        // Written only for the rows flagged true, such as "Landscape 2" and "Cold Colors"; the
        // others lack the key entirely.
        if (p.oldPaperStyle)
            set.setFloatValue("paperStyle", 0.0f);
        return set;
    }

    // Builds the whole bundle of one style in memory, then writes it. The fiveColours flag must
    // suit both Style and the table, since nothing here checks that they match.
    template <typename Style>
    void writeBundle(const juce::File& folder, const std::vector<Preset>& presets, bool fiveColours,
                     SxImageRgbaBytes& landscape)
    {
        BundleWriter out;
        for (const Preset& p : presets)
        {
            // This one set feeds both the style and the saved plist, so the thumbnail shows just
            // what the stored keys produce. The plist comes from the set itself and not from the
            // style saving its state, which keeps the extra keys and leaves absent keys absent.
            const SxPropertySet set = presetSet(p, fiveColours);
            // A new style for each preset, so a key missing from this one, such as the edge, can't
            // keep the value the previous preset loaded.
            Style rendered; // the preset as a user's load gives it
            rendered.markAsPreviewCopy();
            rendered.loadProperties(set, nullptr);
            out.addPreset(p.name, presetThumbnails::render(rendered, landscape), presetThumbnails::plistBytes(set));
        }
        // Comes after the loop, so if loading or rendering a preset throws, this folder isn't
        // written.
        out.writeTo(folder.getFullPathName().toStdString());
    }
}

int main(int argc, char** argv)
{
    // Both packs are named so that a pack file without papers or edges stops the tool with exit
    // code 1 before the lambda runs, instead of giving thumbnails that lack them.
    return presetThumbnails::runPresetTool(argc, argv, "corvella_kirepo_presets", { kirepo::backgroundPack, kirepo::edgePack },
                                           [](const juce::File& output) {
        // Drawn once and lent to both bundles by reference, so all 32 thumbnails show the same
        // scene and differ only by style and preset. It must outlive both calls.
        auto landscape = presetThumbnails::makeLandscape();
        writeBundle<GraphicNovel>(output.getChildFile("GraphicNovel"), colourPresets, false, *landscape);
        writeBundle<PaletteColors>(output.getChildFile("PaletteColors"), blockPresets, true, *landscape);
    });
}
