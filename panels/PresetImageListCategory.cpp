/*
 * Finds, lists and orders the files behind one preset grid. The folder name is resolved step by
 * step under the presets root, the resulting path is searched for presets and, in the projects
 * folder, for project files as well, and the ordering step then puts projects ahead of presets.
 * Listing depends on the main component: without one, no project files are added and the project
 * extension falls back to a fixed one.
 */
#include "PresetImageListCategory.h"

#include "PresetFileOrder.h"

#include "app/GenericAppComponent.h"
#include "foundation/SxAppDataFolder.h"
#include "foundation/SxReplacingFile.h"

namespace presetfolders
{
juce::File presetsRoot()
{
    return SxAppDataFolder::getFolder().getChildFile("EffectPresets");
}

juce::File resolveInside(const juce::File& root, const juce::String& relativePath)
{
    const auto names = juce::StringArray::fromTokens(relativePath.replaceCharacter('\\', '/'), "/", {});
    juce::File folder = root;
    for (const auto& name : names)
    {
        // ".." or "." would let a stored or typed path point anywhere; an empty step means nothing.
        if (name == ".." || name == ".")
            return {};
        if (name.isNotEmpty())
            folder = folder.getChildFile(name);
    }
    // JUCE's getChildFile replaces the folder when a step reads as an absolute path, such as one
    // starting with "~" on macOS, so the finished path is checked against the root as well.
    if (folder != root && !folder.isAChildOf(root))
        return {};
    return folder;
}

juce::String relativePath(const juce::File& root, const juce::File& folder)
{
    if (folder == root || !folder.isAChildOf(root))
        return {};
    return folder.getRelativePathFrom(root).replaceCharacter('\\', '/');
}
} // namespace presetfolders

namespace
{
juce::String projectExtension()
{
    auto* main = getGenericAppComponent();
    return main != nullptr ? main->getProjectExtension() : juce::String("qhp");
}

juce::Array<juce::File> filesMatching(const juce::File& folder, const juce::String& pattern)
{
    if (!folder.isDirectory())
        return {};
    auto files = folder.findChildFiles(juce::File::findFiles, false, pattern);
    // A save in progress, or one a kill interrupted, is neither preset nor project.
    files.removeIf([](const juce::File& file) { return SxReplacingFile::isTemporaryName(file.getFileName()); });
    return files;
}
} // namespace

PresetImageListCategory::PresetImageListCategory(const juce::String& presetFolderName, bool vertical)
    : PresetImageList(presetFolderName, vertical)
{
}

juce::String PresetImageListCategory::getEffectPresetFolder(const juce::String& subFolder)
{
    const auto root = presetfolders::presetsRoot();
    auto folder = presetfolders::resolveInside(root, getFolderName());
    // A folder name that left the root lists nothing rather than another folder's files.
    if (folder == juce::File())
        folder = root.getChildFile(".invalid");
    if (subFolder.isNotEmpty())
        folder = folder.getChildFile(juce::File::createLegalFileName(subFolder));
    return folder.getFullPathName() + juce::File::getSeparatorString();
}

juce::Array<juce::File> PresetImageListCategory::listEffectPresetFiles(const juce::String& subFolder)
{
    const juce::File folder(getEffectPresetFolder(subFolder));
    auto* main = getGenericAppComponent();
    juce::Array<juce::File> files;
    // Projects need both the main component's consent and a folder with exactly this last name; a
    // subfolder of it lists presets alone.
    if (main != nullptr && main->showsProjectsInPresetBrowser() && folder.getFileName() == presetfolders::projectsFolderName)
        files = filesMatching(folder, "*." + projectExtension() + "*");
    files.addArray(filesMatching(folder, "*.pre*"));
    return files;
}

bool PresetImageListCategory::isProjectFile(const juce::File& file)
{
    // A prefix test, to agree with the trailing "*" of the search pattern: with the extension
    // "qhp", both "a.qhp" and "a.QHP2" count as projects.
    return file.getFileExtension().startsWithIgnoreCase("." + projectExtension());
}

void PresetImageListCategory::orderPresetFiles(juce::Array<juce::File>& files)
{
    // Each group is sorted by itself and then joined, so a project stays ahead of a preset
    // whatever their names.
    juce::Array<juce::File> projects, presets;
    for (const auto& file : files)
        (isProjectFile(file) ? projects : presets).add(file);
    presetorder::sortNaturally(projects);
    presetorder::sortNaturally(presets);
    projects.addArray(presets);
    files = projects;
}
