#pragma once
// Colour palettes on disk: a saved copy of the colour history under a name the user chose.
// Each palette is a pair of files in the folder "ColorPalettes" of the application's data
// folder: the palette file (name.qpl, the plist XML of a property set with the palette keys)
// and a 200 × 200 JPEG thumbnail of the colours beside it (name.jpg).
#include "foundation/SxImageTypes.h"

#include <juce_core/juce_core.h>

#include <vector>

class SxImageRgbaBytes;

namespace sxpalettes
{
    inline constexpr const char* folderName = "ColorPalettes";
    inline constexpr const char* extension = ".qpl";
    inline constexpr int thumbnailSize = 200;
    inline constexpr int thumbnailQuality = 80;

    // The palettes folder (not created).
    juce::File getFolder();

    // The palette file for a typed name: a missing extension becomes ".qpl", another one is
    // replaced by it. The name is made a legal file name first, so it cannot leave the folder;
    // a name that leaves nothing to name the file by (blank, only an extension) gives the
    // non-existent default file.
    juce::File paletteFileFor(const juce::String& name);
    // The thumbnail beside a palette file.
    juce::File thumbnailFileFor(const juce::File& paletteFile);

    // Every "*.qpl" file directly in the folder, in the order the folder listing gives them.
    juce::Array<juce::File> listPaletteFiles();

    // Writes the palette file and its thumbnail, replacing an earlier palette of that name.
    // Each file is written beside its target under a temporary name and renamed over it when
    // complete. False when the name is refused or a file cannot be written.
    bool writePalette(const juce::String& name, const std::vector<PackedColor>& colours);

    // The colours of a palette file; empty when it does not parse. A missing "totalColors"
    // counts as 27, a missing channel as 255.
    std::vector<PackedColor> readPaletteFile(const juce::File& file);

    // Deletes the palette file and its thumbnail; true when both are gone.
    bool deletePalette(const juce::File& paletteFile);

    // The thumbnail picture: the colours as a grid of cells on opaque black, made opaque
    // because JPEG keeps no alpha.
    void paintThumbnail(SxImageRgbaBytes& image, const std::vector<PackedColor>& colours);
}
