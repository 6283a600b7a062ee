/*
 * Loads a preset in whichever form it was written and hands it to a layer. The versioned form is
 * tried first, then an XML plist, then plain lines; the result travels in one PresetContent, which
 * applyToLayer turns into a property load or a mere invalidation.
 */
#include "PresetFiles.h"

#include "Layer.h"
#include "ProjectFileLayout.h"

namespace
{
    std::unique_ptr<juce::XmlElement> parseFile(const juce::File& file)
    {
        return parsePlistText(file.loadFileAsString());
    }

    juce::StringArray linesOf(const juce::String& text)
    {
        return text.isEmpty() ? juce::StringArray() : juce::StringArray::fromLines(text);
    }
}

namespace PresetFiles
{
    bool isLayerPreset(const juce::File& file)
    {
        // Any file lying directly in the layer preset folder counts, whatever its extension; one
        // in a subfolder needs the extension.
        return file.hasFileExtension(layerExtension) || file.getParentDirectory().getFileName() == layerPresetFolderName;
    }

    SxPropertySet readPropertySetFile(const juce::File& file)
    {
        SxPropertySet settings;
        if (auto xml = parseFile(file))
            settings.restoreFromPlist(*xml);
        return settings;
    }

    juce::StringArray readPresetLines(const juce::File& file)
    {
        const auto text = file.loadFileAsString();
        return parsePlistText(text) != nullptr ? juce::StringArray() : linesOf(text);
    }

    PresetContent readPresetFile(const juce::File& file)
    {
        PresetContent content;
        juce::FileInputStream in(file);
        if (! in.openedOk())
            return content;
        using Read = ProjectFileLayout::SettingsRead;
        switch (ProjectFileLayout::readVersionedSettings(in, content.settings))
        {
            case Read::whole: return content;
            // Returning here keeps a corrupt binary file from being read again below as text
            // lines, which applyToLayer would accept.
            case Read::damaged: content.damaged = true; return content;
            case Read::notVersioned: break;
        }

        // Reads the file afresh by itself, so the position of the stream above does not matter.
        const auto text = file.loadFileAsString();
        if (auto xml = parsePlistText(text))
            content.settings.restoreFromPlist(*xml);
        else
            content.lines = linesOf(text);
        return content;
    }

    bool applyToLayer(const PresetContent& content, Layer& layer, const SaveOptions* options)
    {
        // Settings win over lines. Damaged content has neither, so it ends in false and the layer
        // is left untouched.
        if (content.hasSettings())
            layer.loadProperties(content.settings, options);
        else if (! content.lines.isEmpty())
            layer.invalidate(content.lines);
        else
            return false;
        return true;
    }
}
