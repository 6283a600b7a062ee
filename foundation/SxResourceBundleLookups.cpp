/*
 * Gives each built-in bundle its own lookups and keeps a separate registry of images added by
 * name. The bundle functions find their bundle by identifier, then search or decode through the
 * shared helpers. The registry is filled by copying table rows into it, and its mutex covers both
 * adding and reading.
 */
#include "SxResourceBundleLookups.h"
#include <cstring>
#include "SxImageAlphaByte.h"
#include "SxImageCache.h"
#include "SxImageRgbaBytes.h"

namespace
{
    constexpr const char* applicationIconName = "icon_png";
    // Equals hashResourceName(applicationIconName); change the two together, or the icon is no
    // longer found.
    constexpr uint32_t applicationIconHash = 0xD4093963u;

    // These ask the installed list on every call, so a bundle installed after an earlier miss is
    // still found.
    const ResourceBundle* uiIcons() noexcept { return findResourceBundle(ResourceBundleId::uiIcons); }
    const ResourceBundle* categoryIcons() noexcept { return findResourceBundle(ResourceBundleId::categoryIcons); }
    const ResourceBundle* brushShapes() noexcept { return findResourceBundle(ResourceBundleId::brushShapes); }
}

//==============================================================================
ResourceEntry getUiImageResource(const char* name) noexcept { return findResource(uiIcons(), name); }

juce::MemoryBlock getUiImageResourceBlock(const juce::String& name)
{
    // The reduced name is a temporary that lives until the end of this statement, long enough for
    // the search to read its characters.
    const ResourceEntry entry = findResource(uiIcons(), reduceToIdentifier(name).toRawUTF8());
    return entry.size > 0 ? juce::MemoryBlock(entry.data, (size_t) entry.size) : juce::MemoryBlock();
}

SxImageRgbaBytes* getUiImage(const char* name) { return loadBundleImage(uiIcons(), name); }
SxImageAlphaByte* getUiAlphaImage(const char* name) { return loadBundleAlphaImage(uiIcons(), name); }

SxImageRgbaBytes* getCachedUiImage(const char* name) { return getOrAddCached(getUiColorImageCache(), name, getUiImage); }
SxImageAlphaByte* getCachedUiAlphaImage(const char* name) { return getOrAddCached(getUiGrayImageCache(), name, getUiAlphaImage); }

ResourceEntry getCategoryIconResource(const char* key) noexcept { return findResource(categoryIcons(), key); }
SxImageRgbaBytes* getCategoryIconImage(const char* key) { return loadBundleImage(categoryIcons(), key); }
SxImageAlphaByte* getCategoryIconAlphaImage(const char* key) { return loadBundleAlphaImage(categoryIcons(), key); }

ResourceEntry getBrushShapeResource(const char* name) noexcept { return findResource(brushShapes(), name); }
SxImageRgbaBytes* getBrushShapeImage(const char* name) { return loadBundleImage(brushShapes(), name); }
SxImageAlphaByte* getBrushShapeAlphaImage(const char* name) { return loadBundleAlphaImage(brushShapes(), name); }

//==============================================================================
uint32_t hashResourceName(const char* name) noexcept
{
    uint32_t hash = 0;
    // Unsigned arithmetic wraps modulo 2^32. "ab" gives 97 * 31 + 98 = 3105, while a byte of 0xE9
    // counts as -23. The name must not be null.
    for (const char* c = name; *c != 0; ++c)
        hash = hash * 31u + (uint32_t) (int32_t) (signed char) *c;
    return hash;
}

const uint8_t* findEmbeddedResourceByHash(const char* name, int32_t& size) noexcept
{
    // Cleared first so that every early return leaves a size matching the null result.
    size = 0;
    if (name == nullptr || *name == 0)
        return nullptr;
    // The hash alone would let any colliding name through.
    if (hashResourceName(name) != applicationIconHash || std::strcmp(name, applicationIconName) != 0)
        return nullptr;

    const ResourceEntry entry = findResource(findResourceBundle(ResourceBundleId::hashedResources), applicationIconName);
    size = entry.size;
    return entry.data;
}

//==============================================================================
void NamedImageRegistry::add(const char* name, const uint8_t* data, int32_t size)
{
    const std::lock_guard<std::mutex> guard(lock);
    // The name is copied but the bytes are only pointed to, so they must outlive the registry.
    // Duplicates are kept, and find returns the earliest.
    entries.push_back({ name != nullptr ? name : "", size, data });
}

ResourceEntry NamedImageRegistry::find(const char* name) const
{
    if (name == nullptr)
        return {};

    const std::lock_guard<std::mutex> guard(lock);
    for (const Entry& entry : entries)
        if (resourceNamesMatch(entry.name.c_str(), name))
            return { entry.data, entry.size };
    return {};
}

SxImageRgbaBytes* NamedImageRegistry::loadImage(const char* name) const
{
    const ResourceEntry entry = find(name);
    return entry.data != nullptr && entry.size != 0 ? decodeImage(entry.data, entry.size) : nullptr;
}

int NamedImageRegistry::getNumEntries() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return (int) entries.size();
}

std::string NamedImageRegistry::getName(int index) const
{
    const std::lock_guard<std::mutex> guard(lock);
    // Returns a copy, since a later add may move the entries once the lock is released.
    return index >= 0 && index < (int) entries.size() ? entries[(size_t) index].name : std::string();
}

NamedImageRegistry& getNamedImageRegistry()
{
    static NamedImageRegistry registry;
    return registry;
}

void registerBundleImages(const ResourceBundle* bundle)
{
    if (bundle == nullptr)
        return;

    NamedImageRegistry& registry = getNamedImageRegistry();
    // Each add takes the lock separately, so other threads may see a partly registered bundle.
    // Registering a bundle twice appends its rows twice.
    for (int32_t i = 0; i < bundle->count; ++i)
        registry.add(bundle->names[i], bundle->data[i], bundle->sizes[i]);
}

// Adds nothing unless the category bundle is already installed.
void registerCategoryIcons() { registerBundleImages(categoryIcons()); }
