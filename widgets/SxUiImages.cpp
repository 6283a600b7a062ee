/*
 * Finds encoded pictures through a replaceable lookup and decodes them through the image cache,
 * and loads loose files from a folder that is set separately.
 */
#include "SxUiImages.h"

#include "SxResourceBundleLookups.h"

namespace
{
    const void* lookUpEmbeddedPicture(const char* name, int& size)
    {
        const auto entry = getUiImageResource(name);
        size = (int) entry.size;
        return entry.data;
    }

    // Message-thread state, like every widget.
    SxUiResourceLookup installedLookup = lookUpEmbeddedPicture;
    juce::File resourceFolder;
}

void setUiResourceLookup(SxUiResourceLookup lookup)
{
    installedLookup = lookup != nullptr ? lookup : lookUpEmbeddedPicture;
}

juce::Image getUiJuceImage(const juce::String& name)
{
    int size = 0;
    const void* data = installedLookup(name.toRawUTF8(), size);

    if (data == nullptr || size <= 0)
        return {};

    // The cache keys an image by the address of its bytes, so a lookup must not reuse an address
    // for different contents.
    return juce::ImageCache::getFromMemory(data, size);
}

void setUiResourceFolder(const juce::File& folder)
{
    resourceFolder = folder;
}

juce::File getUiResourceFolder()
{
    return resourceFolder;
}

juce::Image loadResourceFolderImage(const juce::String& fileName)
{
    // An empty name would otherwise resolve to the folder itself.
    if (resourceFolder == juce::File() || fileName.isEmpty())
        return {};

    return juce::ImageFileFormat::loadFrom(resourceFolder.getChildFile(fileName));
}
