#pragma once
// Ten stickers spread over a picture, for timing the comic styles with placed items: the
// benchmark and the render harness's timing table place the same ones.
#include "effects/comics/Comic.h"
#include "foundation/SxResourcePack.h"

namespace comicsample
{
    // Each a sixth of the picture's height, along a diagonal, some turned.
    inline void placeTenItems(int width, int height)
    {
        const juce::StringArray names = getResourcePackEntryNames(comic::funStuffThumbnailPack, false);
        if (names.isEmpty())
            return;
        const juce::ScopedLock lock(Comic::itemsLock);
        for (int i = 0; i < 10; ++i)
        {
            auto* item = new SxFunItem();
            item->setImage(loadResourceImage(comic::funStuffPack, names[i % names.size()]), true);
            item->center = PathPoint((float) width * (0.1f + 0.08f * (float) i), (float) height * (0.2f + 0.06f * (float) i), 1.0f);
            item->scale = PathPoint((float) height / 6.0f, (float) height / 6.0f, 1.0f);
            item->orientation = 0.2 * i;
            item->updateCorners();
            Comic::placedItems.push_back(item);
        }
    }

    inline void clearItems()
    {
        const juce::ScopedLock lock(Comic::itemsLock);
        for (auto* item : Comic::placedItems)
            delete item;
        Comic::placedItems.clear();
    }
}
