#pragma once
// The pictures the widgets draw: entries of the embedded UI bundle, decoded through the
// toolkit's image cache from memory so that repeated requests share one image, and image
// files of an optional resource folder on disk.
#include <juce_graphics/juce_graphics.h>

// A lookup of encoded pictures: a picture name in, the entry's bytes and size out, or null
// and 0 when there is no such entry.
using SxUiResourceLookup = const void* (*) (const char* name, int& size);

// Replaces where the pictures come from (tests serve pictures of their own); null goes back
// to the embedded UI bundle.
void setUiResourceLookup(SxUiResourceLookup lookup);

// The named UI picture (double resolution: widgets draw it at half its pixel size), or the
// null image when it is missing or cannot be decoded; widgets then draw nothing in its place.
juce::Image getUiJuceImage(const juce::String& name);

// The folder whose image files can stand in for bundle pictures; none by default.
void setUiResourceFolder(const juce::File& folder);
juce::File getUiResourceFolder();

// The image file of that name inside the resource folder, or the null image when no folder
// is set or the file cannot be read.
juce::Image loadResourceFolderImage(const juce::String& fileName);
