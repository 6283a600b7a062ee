/*
 * Finds the tips pages by exact name in their own resource bundle and hands them out as bytes, as
 * a copied block or as a decoded image. Each route starts at findPage, where an unknown name gives
 * an entry with null data, so the callers test the data before they use the size. The cached
 * getters hand the load functions to the shared caches as the way to make a picture that is not
 * there yet.
 */
#include "SxTipsPages.h"

#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageCache.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxResourceBundle.h"

const char* const selectiveMaskTipsPageNames[3] = { "SelectiveMask_WizardPage_01", "SelectiveMask_WizardPage_02",
                                                    "SelectiveMask_WizardPage_03" };

namespace
{
    const ResourceBundle* tipsPages() noexcept { return findResourceBundle(ResourceBundleId::tipsPages); }

    ResourceEntry findPage(const char* name) noexcept { return findResourceExactly(tipsPages(), name); }
}

void getTipsPageResource(const char* name, const uint8_t*& data, int32_t& size)
{
    const ResourceEntry entry = findPage(name);
    data = entry.data;
    size = entry.data != nullptr ? entry.size : 0;
}

void getTipsPageResourceForFile(const juce::String& fileName, juce::MemoryBlock*& out)
{
    // The reduced name is a temporary that lives until this statement ends, long enough for the
    // lookup.
    const ResourceEntry entry = findPage(reduceToIdentifier(fileName).toRawUTF8());
    if (entry.data != nullptr && entry.size > 0)
        out = new juce::MemoryBlock(entry.data, (size_t) entry.size);
}

SxImageRgbaBytes* loadTipsPageImage(const char* name)
{
    const ResourceEntry entry = findPage(name);
    return entry.data != nullptr && entry.size > 0 ? decodeImage(entry.data, entry.size) : nullptr;
}

SxImageAlphaByte* loadTipsPageAlphaImage(const char* name)
{
    // Holds the decoded picture's one reference, so it is released on return.
    SxHeldImage<SxImageRgbaBytes> colour(loadTipsPageImage(name));
    if (colour == nullptr)
        return nullptr;
    auto* alpha = new SxImageAlphaByte(colour->width, colour->height);
    const size_t pixels = (size_t) colour->width * (size_t) colour->height;
    // Four bytes per pixel with alpha first, so pixel 3's alpha is byte 12.
    for (size_t i = 0; i < pixels; ++i)
        alpha->data[i] = colour->data[i * 4];
    return alpha;
}

SxImageRgbaBytes* getCachedTipsPageImage(const char* name)
{
    return getOrAddCached(getUiColorImageCache(), name, loadTipsPageImage);
}

SxImageAlphaByte* getCachedTipsPageAlphaImage(const char* name)
{
    return getOrAddCached(getUiGrayImageCache(), name, loadTipsPageAlphaImage);
}
