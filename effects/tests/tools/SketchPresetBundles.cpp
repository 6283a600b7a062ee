// Writes the built-in presets of the pencil sketch as a bundle folder for the bundle compiler,
// at build time:
//
//   corvella_sketch_presets PACK_FILE OUTPUT_FOLDER
//
// gives OUTPUT_FOLDER/PintoraSketch: "01" to "17", "19" to "24" and "Portrait", each a plist of
// the style's keys as its randomize draws them from a fixed seed, with a JPEG thumbnail of the
// style drawing a generated landscape with it. Same bytes on every run.
#include "effects/sketch/SketchStyles.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"
#include "BundleWriter.h"
#include "PresetThumbnails.h"

namespace
{
    juce::StringArray presetNames()
    {
        juce::StringArray names;
        for (int i = 1; i <= 24; ++i)
            if (i != 18)
                names.add(presetThumbnails::numbered("", i));
        names.add("Portrait");
        return names;
    }

    void writeBundle(const juce::File& folder, uint32_t seed, SxImageRgbaBytes& landscape)
    {
        setSystemRandomSeed(seed);
        BundleWriter out;
        for (const juce::String& name : presetNames())
        {
            PintoraSketch style; // its constructor draws the look
            style.markAsPreviewCopy();
            SxPropertySet keys;
            SketchSettings::table().save(style.settings, keys);
            out.addPreset(name.toStdString(), presetThumbnails::render(style, landscape),
                          presetThumbnails::plistBytes(keys));
        }
        out.writeTo(folder.getFullPathName().toStdString());
    }
}

int main(int argc, char** argv)
{
    return presetThumbnails::runPresetTool(argc, argv, "corvella_sketch_presets", { sketch::paperPack },
                                           [](const juce::File& output) {
        auto landscape = presetThumbnails::makeLandscape();
        writeBundle(output.getChildFile("PintoraSketch"), 0x536b6530u, *landscape);
    });
}
