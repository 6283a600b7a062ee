#include "SxFunStuffUiImages.h"
#include <cstring>
#include "SxResourceBundleLookups.h"

namespace
{
    const ResourceBundle* funStuffUi() noexcept { return findResourceBundle(ResourceBundleId::funStuffUi); }
}

void initFunStuffUiBundle() { registerBundleImages(funStuffUi()); }

ResourceEntry getFunStuffUiImageData(const char* name) noexcept
{
    const ResourceBundle* bundle = funStuffUi();
    if (bundle == nullptr || name == nullptr)
        return {};

    for (int32_t i = 0; i < bundle->count; ++i)
        if (std::strcmp(bundle->names[i], name) == 0)
            return { bundle->data[i], bundle->sizes[i] };
    return {};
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
