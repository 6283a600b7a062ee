/*
 * Finds the bundle anew on each call, looks the entry up by exact name and hands its bytes to the
 * colour or alpha decoder only when there are bytes; no bundle pointer, entry or decoded image is
 * kept here between calls.
 */
#include "SxFunStuffUiImages.h"
#include "SxResourceBundleLookups.h"

namespace
{
    const ResourceBundle* funStuffUi() noexcept { return findResourceBundle(ResourceBundleId::funStuffUi); }
}

void initFunStuffUiBundle() { registerBundleImages(funStuffUi()); }

ResourceEntry getFunStuffUiImageData(const char* name) noexcept
{
    return findResourceExactly(funStuffUi(), name);
}

SxImageRgbaBytes* loadFunStuffUiImage(const char* name)
{
    const ResourceEntry entry = getFunStuffUiImageData(name);
    return entry.data != nullptr && entry.size > 0 ? decodeImage(entry.data, entry.size) : nullptr;
}

SxImageAlphaByte* loadFunStuffUiAlphaImage(const char* name)
{
    const ResourceEntry entry = getFunStuffUiImageData(name);
    return entry.data != nullptr && entry.size > 0 ? decodeAlphaImage(entry.data, entry.size) : nullptr;
}
