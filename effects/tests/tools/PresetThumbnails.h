#pragma once
// The picture and the render the build-time preset tools make their thumbnails with.
#include "BundleWriter.h"
#include "app/Layer.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace presetThumbnails
{
    constexpr int thumbnailWidth = 150, thumbnailHeight = 100;

    // A landscape a painting suits: sky, sun, layered hills and a few trees, with grain; the
    // same pixels on every run.
    SxHeldImage<SxImageRgbaBytes> makeLandscape();

    // A picture drawn at twice the thumbnail size, with a seeded grain of ±grain levels on its
    // colours, scaled to the thumbnail size: what every tool's generated picture is made into.
    SxHeldImage<SxImageRgbaBytes> grainedThumbnailPicture(const juce::Image& drawn, uint32_t seed, int grain);

    // The style's preset-thumbnail render of the picture, as a JPEG.
    Bytes render(Layer& style, SxImageRgbaBytes& picture);

    // "Style 07" from ("Style ", 7).
    juce::String numbered(const char* prefix, int number);

    // A preset's plist text as bytes.
    Bytes plistBytes(const SxPropertySet& set);
    // A preset's "VER2" stream (the tag, then the set in its binary form) as bytes.
    Bytes version2Bytes(const SxPropertySet& set);

    // One bundle of a style's presets as its randomize draws them from the seed: each name gets
    // keysOf(the saved look, its index), which the style loads back for the thumbnail, stored as
    // bytesOf gives it.
    template <typename Style, typename KeysOf>
    void writeDrawnBundle(const juce::File& folder, const std::vector<juce::String>& names, uint32_t seed,
                          SxImageRgbaBytes& landscape, const KeysOf& keysOf, Bytes (*bytesOf)(const SxPropertySet&))
    {
        setSystemRandomSeed(seed);
        BundleWriter out;
        int index = 0;
        for (const juce::String& name : names)
        {
            Style style;
            SxPropertySet saved;
            style.saveProperties(saved, nullptr);
            const SxPropertySet preset = keysOf(saved, index++);
            style.loadProperties(preset, nullptr); // the thumbnail shows what the preset loads
            out.addPreset(name.toStdString(), render(style, landscape), bytesOf(preset));
        }
        out.writeTo(folder.getFullPathName().toStdString());
    }

    // The main of a tool run as "TOOL PACK_FILE OUTPUT_FOLDER": installs the embedded bundles
    // and the pack, checks that each named pack has entries, then write(output folder). Returns
    // the exit code; a wrong command line or a failure is told on stderr under the tool's name.
    int runPresetTool(int argc, char** argv, const char* toolName, std::initializer_list<const char*> neededPacks,
                      const std::function<void(const juce::File& output)>& write);
}
