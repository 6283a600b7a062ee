// Writes the built-in presets of the chalk board style as a bundle folder for the bundle
// compiler, at build time:
//
//   corvella_slatewise_presets PACK_FILE OUTPUT_FOLDER
//
// gives OUTPUT_FOLDER/SlatewiseEffect: "Chalk 01" … "Chalk 10", each the board as the style's
// randomize draws it from a fixed seed with the photograph as its one item (its picture is
// rebuilt from the user's photograph on load, so it is not stored), and a JPEG thumbnail of
// the style chalking a generated landscape. Same bytes on every run.
#include "effects/slatewise/SlatewiseStyles.h"
#include "effects/slatewise/SxSlatewiseFunItem.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxSystemRandom.h"
#include "resources/EmbeddedResources.h"
#include "BundleWriter.h"
#include "PresetThumbnails.h"

#include <cstdio>
#include <stdexcept>

namespace
{
    constexpr int chalkPresetCount = 10;

    void writeChalkBundle(const juce::File& folder, SxImageRgbaBytes& landscape)
    {
        if (getResourcePackEntryCount(SxSlatewiseFunItem::texturePack) == 0)
            throw std::runtime_error("the resource pack has no chalk textures");

        setSystemRandomSeed(0x43686c6bu);
        BundleWriter out;
        for (int i = 1; i <= chalkPresetCount; ++i)
        {
            SlatewiseEffect style;
            style.setSourceImage(&landscape, false);
            style.randomize();
            SxPropertySet saved;
            style.saveProperties(saved, nullptr);
            out.addPreset(presetThumbnails::numbered("Chalk ", i).toStdString(),
                          presetThumbnails::render(style, landscape), presetThumbnails::plistBytes(saved));
        }
        out.writeTo(folder.getFullPathName().toStdString());
    }
}

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s PACK_FILE OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    try
    {
        installEmbeddedResources();
        const juce::File pack = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
        setResourcePackStreamSource([pack] { return std::unique_ptr<juce::InputStream>(pack.createInputStream()); });

        const juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]);
        auto landscape = presetThumbnails::makeLandscape();
        writeChalkBundle(output.getChildFile("SlatewiseEffect"), *landscape);
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "corvella_slatewise_presets: %s\n", e.what());
        return 1;
    }
}
