#pragma once
#include "app/Layer.h"
#include "foundation/SxResourceBundle.h"

// Writes every entry of the style's built-in preset bundle (named after its class), in table
// order, into the style's own preset folder; returns how many were written.
inline int installPresetBundle(const Layer& style)
{
    const ResourceBundle* bundle = findResourceBundle(style.getClassName().toRawUTF8());
    if (bundle == nullptr)
        return 0;

    int written = 0;
    for (int i = 0; i < bundle->count; ++i)
        if (style.writePresetFile(bundle->names[i], bundle->data[i], (size_t) bundle->sizes[i], {}))
            ++written;
    return written;
}
