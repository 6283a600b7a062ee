#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>
#include <juce_core/juce_core.h>
#include "SxResourceBundle.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

// The lookups of the Foundation's own bundles. Missing resources are not errors: a name that
// is not there, or a bundle that was not installed, gives null and 0.

// The UI icons (stored at twice their display size).
ResourceEntry getUiImageResource(const char* name) noexcept;
// A copy of the icon found under the name reduced to an identifier (reduceToIdentifier), so
// "tool undo.png" finds "tool_undo"; empty when missing or empty.
juce::MemoryBlock getUiImageResourceBlock(const juce::String& name);
SxImageRgbaBytes* getUiImage(const char* name);
// (R + G + B) / 3 of the decoded icon.
SxImageAlphaByte* getUiAlphaImage(const char* name);
// Decoded once and kept in the process-wide UI caches: the caller neither frees nor releases
// the image (retain it to keep it past a clear of the cache).
SxImageRgbaBytes* getCachedUiImage(const char* name);
SxImageAlphaByte* getCachedUiAlphaImage(const char* name);

// The category icons, by category key ("Ondelle", "Zeppik", …).
ResourceEntry getCategoryIconResource(const char* key) noexcept;
SxImageRgbaBytes* getCategoryIconImage(const char* key);
SxImageAlphaByte* getCategoryIconAlphaImage(const char* key);

// The brush shapes ("Octagon").
ResourceEntry getBrushShapeResource(const char* name) noexcept;
SxImageRgbaBytes* getBrushShapeImage(const char* name);
SxImageAlphaByte* getBrushShapeAlphaImage(const char* name);

//==============================================================================
// The application icon "icon_png", reached by the 32-bit name hash (hash × 31 + each byte as a
// signed char, from 0) and then by the name itself, so another name with the same hash does
// not find it. Null and size 0 otherwise.
const uint8_t* findEmbeddedResourceByHash(const char* name, int32_t& size) noexcept;
uint32_t hashResourceName(const char* name) noexcept;

//==============================================================================
// Images registered by name at start-up (the category icons, the decorations editor's
// toolbar icons). It only grows; lookups compare names as the bundles do.
class NamedImageRegistry
{
public:
    void add(const char* name, const uint8_t* data, int32_t size);
    ResourceEntry find(const char* name) const;
    // A new colour image decoded from the entry; null when it is missing, empty or undecodable.
    SxImageRgbaBytes* loadImage(const char* name) const;

    int getNumEntries() const;
    std::string getName(int index) const;

private:
    struct Entry
    {
        std::string name;
        int32_t size;
        const uint8_t* data;
    };

    mutable std::mutex lock;
    std::vector<Entry> entries;
};

// The one registry, created empty on first use.
NamedImageRegistry& getNamedImageRegistry();
// Appends every entry of the bundle (name, size, data) in table order; a null bundle adds none.
void registerBundleImages(const ResourceBundle* bundle);
// Appends the installed category icons (key, size, data) in table order.
void registerCategoryIcons();
