// The icons of the eighteen effect categories, keyed by category key in the program's table
// order: 256 × 256 PNG, the chalk category's 1024 × 1024.
#include <cstring>
#include "BundleProducer.h"
#include "IconArt.h"
#include "ImageEncoding.h"

namespace
{
    const char* const categoryKeys[] = {
        "Ondelle", "Zeppik", "Slatewise", "Starkmono", "Scuffora", "Sumivo", "Tesserin", "Kirepo", "Farglow",
        "Oil", "Dotsplash", "Visagio", "Drizzmo", "Amorette", "Lumistep", "Sketch", "Flurrow", "Patinara",
    };

    void produceCategoryIcons(BundleWriter& out)
    {
        int index = 0;
        for (const char* key : categoryKeys)
        {
            const int size = std::strcmp(key, "Slatewise") == 0 ? 1024 : 256;
            out.add(key, encodePng(drawCategoryIcon(index++, size)));
        }
    }

    const BundleProducer categoryIcons("CategoryIcons", produceCategoryIcons);
}
