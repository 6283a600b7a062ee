#pragma once
#include "foundation/SxPropertySet.h"
#include "foundation/SxSmartPtr.h"

#include <juce_core/juce_core.h>

class SxImageRgbaBytes;

// The one layout of project files (".qhp") and preset files (".pre", ".prel"), little-endian:
//     "VER3", int32 thumbnail offset, int32 thumbnail length,
//     the property set (plain stream form, or "CPRP"-compressed),
//     the 400 × 400 JPEG thumbnail, from its offset to the end of the file.
// "VER2" files hold the property set right after the tag and no thumbnail.
namespace ProjectFileLayout
{
    constexpr int version3Tag = 0x33524556; // "VER3"
    constexpr int version2Tag = 0x32524556; // "VER2"
    constexpr int headerSize = 12;
    constexpr int thumbnailSize = 400;
    constexpr int thumbnailJpegQuality = 85;
    constexpr int outputBufferSize = 16384;

    // The render made to cover the 400 × 400 square (what overflows is cut), area-averaged onto
    // opaque black and composited over opaque grey, so transparent parts show grey.
    SxHeldImage<SxImageRgbaBytes> makeThumbnail(const SxImageRgbaBytes& render);

    // Writes the layout into a temporary file beside the target and renames it over the target,
    // so a failed write leaves the old file (and never removes a folder of that name). Without a
    // thumbnail the file ends after the set (offset and length still patched). False on failure,
    // with the reason for the user in failure when given (a read-only folder, a full disk).
    bool writeFile(const juce::File& target, const SxPropertySet& settings, bool compress,
                   const SxImageRgbaBytes* thumbnail, juce::String* failure = nullptr);

    struct Header
    {
        int tag = 0;
        int thumbnailOffset = 0;
        int thumbnailLength = 0;

        // The thumbnail lies wholly inside a file of that size, after the header.
        bool thumbnailFits(juce::int64 fileSize) const noexcept;
    };
    Header readHeader(juce::InputStream& stream);

    // The embedded JPEG's bytes; empty for files without a version-3 header or whose header
    // points outside the file.
    juce::MemoryBlock readThumbnailBytes(const juce::File& file);

    // For "VER3" and "VER2" streams, reads the set that follows the header into settings: whole,
    // or damaged (cut short or corrupt) with settings left empty. Any other stream is left at its
    // start and is not versioned.
    enum class SettingsRead { notVersioned, whole, damaged };
    SettingsRead readVersionedSettings(juce::InputStream& stream, SxPropertySet& settings);

    // A name the user typed, as the base name of a file inside folder: made legal, and refused
    // (an empty result) when it would name a folder or leave the folder ("/", "\", "..").
    juce::String legalBaseName(const juce::String& name);
}
