#pragma once
#include <cstdint>
#include <juce_core/juce_core.h>
#include "SxResourceBundleTable.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

// The bytes of one entry; null and 0 when it is missing.
struct ResourceEntry
{
    const uint8_t* data = nullptr;
    int32_t size = 0;
};

// The identifiers of the Foundation's own bundles. Each preset bundle is named after the
// effect class that installs it.
namespace ResourceBundleId
{
    constexpr const char* uiIcons = "UiIcons";
    constexpr const char* categoryIcons = "CategoryIcons";
    constexpr const char* brushShapes = "BrushShapes";
    constexpr const char* hashedResources = "HashedResources";
}

//==============================================================================
// Lookups in one bundle. Names match when their bytes are equal once the letters A to Z are
// taken as a to z (no other folding); the first match in table order wins. A null bundle or
// name, or a missing name, gives nothing.
bool resourceNamesMatch(const char* a, const char* b) noexcept;
ResourceEntry findResource(const ResourceBundle* bundle, const char* name) noexcept;
// The same with the name compared exactly, letter case included (the bundles whose entries are
// addressed by their exact names).
ResourceEntry findResourceExactly(const ResourceBundle* bundle, const char* name) noexcept;
// The entry decoded into a new image owned by the caller; null when it is missing, empty or
// cannot be decoded.
SxImageRgbaBytes* loadBundleImage(const ResourceBundle* bundle, const char* name);
SxImageAlphaByte* loadBundleAlphaImage(const ResourceBundle* bundle, const char* name);

// A file name reduced to an identifier: everything from the last "." on dropped, blanks and
// dots made "_", then only ASCII letters, digits and "_" kept ("tool undo.png" → "tool_undo").
juce::String reduceToIdentifier(const juce::String& name);

//==============================================================================
// The installed bundles. The generated library installs its bundles at start-up (before the
// first window opens); the Foundation finds them here, so it does not link the generated
// tables itself. Installing a name twice keeps the first.
void installResourceBundle(const ResourceBundle& bundle);
const ResourceBundle* findResourceBundle(const char* bundleName) noexcept;

//==============================================================================
// Decoding with the program's image formats (PNG, JPEG). From the stream when one is
// given, else from the bytes, which must be more than 4. Null when there is nothing to decode
// or decoding fails. The caller owns the new image.
SxImageRgbaBytes* decodeImage(const void* data, int32_t size, juce::InputStream* stream = nullptr);
// Decoded as above, then each byte (R + G + B) / 3 of the colour pixel.
SxImageAlphaByte* decodeAlphaImage(const void* data, int32_t size, juce::InputStream* stream = nullptr);
