#pragma once
// The pictures of the placed items' editors and the placement tool: a bundle of its own whose
// entries the editors address by position, so its order is fixed (see the generator). Unlike
// the other bundles, its three lookups compare names exactly, letter case included.
#include "SxResourceBundle.h"

namespace ResourceBundleId
{
    constexpr const char* funStuffUi = "FunStuffUi";
}

// Appends the 19 entries (name, size, data) to the named-image registry in table order. Run
// from installEmbeddedResources, once the bundle is installed: not from static initialisation,
// whose order across files is not fixed. Without the bundle it registers nothing.
void initFunStuffUiBundle();

// The entry whose name equals the given one; null and 0 when none does.
ResourceEntry getFunStuffUiImageData(const char* name) noexcept;
// A new image decoded from the entry (owned by the caller); null when there is no such entry,
// it is empty or it cannot be decoded.
SxImageRgbaBytes* loadFunStuffUiImage(const char* name);
// The same reduced to (R + G + B) / 3 per pixel.
SxImageAlphaByte* loadFunStuffUiAlphaImage(const char* name);
