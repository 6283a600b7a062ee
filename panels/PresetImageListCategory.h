#pragma once
// The category browser's grid: the presets of one folder under the presets root, named by its
// path relative to the root; in the "Projects" folder the saved projects come first.
#include "PresetImageList.h"

namespace presetfolders
{
constexpr const char* projectsFolderName = "Projects";

// Where the user's preset folders live.
juce::File presetsRoot();
// The folder at a stored relative path ("/" or "\" between names); the root itself for an
// empty path, none for a path that leaves the root or names no folder inside it.
juce::File resolveInside(const juce::File& root, const juce::String& relativePath);
// The folder's path relative to the root with "/" between names; empty for the root itself
// and for anything outside it.
juce::String relativePath(const juce::File& root, const juce::File& folder);
} // namespace presetfolders

class PresetImageListCategory : public PresetImageList
{
public:
    PresetImageListCategory(const juce::String& presetFolderName, bool vertical);

    juce::String getEffectPresetFolder(const juce::String& subFolder) override;
    juce::Array<juce::File> listEffectPresetFiles(const juce::String& subFolder) override;
    void orderPresetFiles(juce::Array<juce::File>& files) override;

    // "*.<project extension>*" of the main component.
    static bool isProjectFile(const juce::File& file);
};
