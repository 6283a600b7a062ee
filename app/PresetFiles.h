#pragma once
#include "foundation/SxPropertySet.h"

#include <juce_core/juce_core.h>

class Layer;
struct SaveOptions;

// What a preset file holds: settings for the effect layer, or the lines of an old text preset
// (which effects ignore; the layer is only rendered again).
struct PresetContent
{
    SxPropertySet settings;
    juce::StringArray lines;
    // A versioned file whose settings are cut short or corrupt: nothing of it is applied.
    bool damaged = false;

    bool hasSettings() const { return const_cast<SxPropertySet&>(settings).getAllProperties().size() > 0; }
    bool isEmpty() const { return ! hasSettings() && lines.isEmpty(); }
};

// Preset files (".pre" effect presets, ".prel" layer presets) share the project layout; older
// ones are "VER2" files, XML plists or text with one value a line.
namespace PresetFiles
{
    constexpr const char* effectExtension = ".pre";
    constexpr const char* layerExtension = ".prel";
    constexpr const char* thumbnailExtension = ".jpg";
    constexpr const char* layerPresetFolderName = "Layer_Presets";
    // Larger files load behind the "Loading Preset" display.
    constexpr juce::int64 deferredLoadKilobytes = 5000;

    bool isLayerPreset(const juce::File& file);
    // The file as an XML plist; an empty set when it is not XML.
    SxPropertySet readPropertySetFile(const juce::File& file);
    // The file's lines when it is not XML; empty when it is, or when it is empty.
    juce::StringArray readPresetLines(const juce::File& file);
    // Version 3 or 2, then XML, then text lines; empty content for a file that cannot be read,
    // marked damaged when a versioned file's settings are not whole.
    PresetContent readPresetFile(const juce::File& file);
    // Settings go to loadProperties (with the options), lines to invalidate. False when the
    // content is empty.
    bool applyToLayer(const PresetContent& content, Layer& layer, const SaveOptions* options = nullptr);
}
