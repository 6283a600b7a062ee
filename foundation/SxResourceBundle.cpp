/*
 * Finds named byte entries in resource tables and decodes them into images. A process-wide list,
 * guarded by one mutex, maps bundle names to installed tables, so a bundle must be installed
 * before it can be found by name. An entry then passes from the table scan to the decoder, and a
 * miss or a failed decode comes out as null.
 */
#include "SxResourceBundle.h"
#include "SxImageCodec.h"
#include <cstring>
#include <mutex>
#include <vector>
#include "SxImageAlphaByte.h"
#include "SxImageLoader.h"
#include "SxImageLoaderFormats.h"
#include "SxImageRgbaBytes.h"

namespace
{
    char lowerAscii(char c) noexcept { return c >= 'A' && c <= 'Z' ? (char) (c - 'A' + 'a') : c; }

    struct InstalledBundles
    {
        std::mutex lock;
        std::vector<const ResourceBundle*> bundles;
    };

    InstalledBundles& installedBundles()
    {
        // Constructed on the first call, so code that installs bundles during static
        // initialisation still finds a live list.
        static InstalledBundles installed;
        return installed;
    }
}

bool resourceNamesMatch(const char* a, const char* b) noexcept
{
    for (;; ++a, ++b)
    {
        // Comparing before testing for the end means a zero byte is reached in both names
        // together: "icon" and "icons" part at 0 against 's', and neither is read past its end.
        if (lowerAscii(*a) != lowerAscii(*b))
            return false;
        if (*a == 0)
            return true;
    }
}

ResourceEntry findResource(const ResourceBundle* bundle, const char* name) noexcept
{
    if (bundle == nullptr || name == nullptr)
        return {};

    for (int32_t i = 0; i < bundle->count; ++i)
        if (resourceNamesMatch(bundle->names[i], name))
            return { bundle->data[i], bundle->sizes[i] };
    return {};
}

ResourceEntry findResourceExactly(const ResourceBundle* bundle, const char* name) noexcept
{
    if (bundle == nullptr || name == nullptr)
        return {};

    for (int32_t i = 0; i < bundle->count; ++i)
        if (std::strcmp(bundle->names[i], name) == 0)
            return { bundle->data[i], bundle->sizes[i] };
    return {};
}

SxImageRgbaBytes* loadBundleImage(const ResourceBundle* bundle, const char* name)
{
    const ResourceEntry entry = findResource(bundle, name);
    return entry.size > 0 ? decodeImage(entry.data, entry.size) : nullptr;
}

SxImageAlphaByte* loadBundleAlphaImage(const ResourceBundle* bundle, const char* name)
{
    const ResourceEntry entry = findResource(bundle, name);
    return entry.size > 0 ? decodeAlphaImage(entry.data, entry.size) : nullptr;
}

juce::String reduceToIdentifier(const juce::String& name)
{
    // Blanks and dots are replaced before the filter, which would otherwise delete them: "a.b
    // c.png" becomes "a.b c", then "a_b_c". A name without a dot is kept whole.
    return name.upToLastOccurrenceOf(".", false, true)
        .replaceCharacters(" .", "__")
        .retainCharacters("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_0123456789");
}

//==============================================================================
void installResourceBundle(const ResourceBundle& bundle)
{
    auto& installed = installedBundles();
    const std::lock_guard<std::mutex> guard(installed.lock);
    // Bundle names are compared with letter case, unlike the entry names in findResource.
    for (const ResourceBundle* present : installed.bundles)
        if (std::strcmp(present->name, bundle.name) == 0)
            return;
    // The list keeps the address, not a copy, so the bundle must outlive every lookup.
    installed.bundles.push_back(&bundle);
}

const ResourceBundle* findResourceBundle(const char* bundleName) noexcept
{
    if (bundleName == nullptr)
        return nullptr;

    auto& installed = installedBundles();
    const std::lock_guard<std::mutex> guard(installed.lock);
    for (const ResourceBundle* bundle : installed.bundles)
        if (std::strcmp(bundle->name, bundleName) == 0)
            return bundle;
    return nullptr;
}

//==============================================================================
SxImageRgbaBytes* decodeImage(const void* data, int32_t size, juce::InputStream* stream)
{
    // Bundles, packs and pictures stored as text come from files: the bounded decoder.
    juce::Image decoded;
    // A given stream takes precedence: data and size are then ignored, even if the stream yields
    // nothing decodable.
    if (stream != nullptr)
    {
        juce::MemoryBlock bytes;
        stream->readIntoMemoryBlock(bytes);
        decoded = SxImageCodec::decodePicture(bytes.getData(), bytes.getSize());
    }
    else if (data != nullptr && size > 4)
        decoded = SxImageCodec::decodePicture(data, (size_t) size);

    return decoded.isValid() ? new SxImageRgbaBytes(decoded) : nullptr;
}

SxImageAlphaByte* decodeAlphaImage(const void* data, int32_t size, juce::InputStream* stream)
{
    const SxHeldImage<SxImageRgbaBytes> colour(decodeImage(data, size, stream));
    return colour != nullptr ? new SxImageAlphaByte(*colour) : nullptr;
}
