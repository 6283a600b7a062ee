#include "SxTipsPages.h"

#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageCache.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxResourceBundle.h"

#include <cstring>

const char* const selectiveMaskTipsPageNames[3] = { "SelectiveMask_WizardPage_01", "SelectiveMask_WizardPage_02",
                                                    "SelectiveMask_WizardPage_03" };

namespace
{
    const ResourceBundle* tipsPages() noexcept { return findResourceBundle(ResourceBundleId::tipsPages); }

    ResourceEntry findPage(const char* name) noexcept
    {
        const ResourceBundle* bundle = tipsPages();
        if (bundle == nullptr || name == nullptr)
            return {};
        for (int32_t i = 0; i < bundle->count; ++i)
            if (std::strcmp(bundle->names[i], name) == 0)
                return { bundle->data[i], bundle->sizes[i] };
        return {};
    }

    // When another thread adds the same name meanwhile, its entry wins.
    template <typename Cache, typename Load>
    auto cachedOrLoaded(Cache& cache, const char* name, Load load) -> decltype(load(name))
    {
        if (name == nullptr)
            return nullptr;
        if (auto* cached = cache.getImage(name))
            return cached;
        auto* loaded = load(name);
        if (loaded == nullptr || cache.add(loaded, name))
            return loaded;
        loaded->release();
        return cache.getImage(name);
    }
}

void getTipsPageResource(const char* name, const uint8_t*& data, int32_t& size)
{
    const ResourceEntry entry = findPage(name);
    data = entry.data;
    size = entry.data != nullptr ? entry.size : 0;
}

void getTipsPageResourceForFile(const juce::String& fileName, juce::MemoryBlock*& out)
{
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
    SxHeldImage<SxImageRgbaBytes> colour(loadTipsPageImage(name));
    if (colour == nullptr)
        return nullptr;
    auto* alpha = new SxImageAlphaByte(colour->width, colour->height);
    const size_t pixels = (size_t) colour->width * (size_t) colour->height;
    for (size_t i = 0; i < pixels; ++i)
        alpha->data[i] = colour->data[i * 4];
    return alpha;
}

SxImageRgbaBytes* getCachedTipsPageImage(const char* name)
{
    return cachedOrLoaded(getUiColorImageCache(), name, loadTipsPageImage);
}

SxImageAlphaByte* getCachedTipsPageAlphaImage(const char* name)
{
    return cachedOrLoaded(getUiGrayImageCache(), name, loadTipsPageAlphaImage);
}
