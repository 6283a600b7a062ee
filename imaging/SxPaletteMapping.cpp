#include "SxPaletteMapping.h"
#include <utility>
#include "SxImageRgbaBytes.h"
#include "SxTwoHalfWorkers.h"

namespace
{
    double luma(PackedColor c) noexcept
    {
        return 0.3 * packed::red(c) + 0.59 * packed::green(c) + 0.11 * packed::blue(c);
    }

    int weightedDistance(PackedColor p, PackedColor q) noexcept
    {
        const double dg = 0.59 * (packed::green(p) - packed::green(q));
        const double dr = 0.3 * (packed::red(p) - packed::red(q));
        const double db = 0.11 * (packed::blue(p) - packed::blue(q));
        return (int) (dg * dg + dr * dr + db * db);
    }
}

int nearestPaletteIndex(const std::vector<PackedColor>& palette, PackedColor pixel) noexcept
{
    int best = 0, bestDistance = 16581375; // 255³, above any weighted distance
    for (size_t i = 0; i < palette.size(); ++i)
    {
        const int d = weightedDistance(pixel, palette[i]);
        if (d < bestDistance)
        {
            bestDistance = d;
            best = (int) i;
        }
    }
    return best;
}

void sortPaletteByLuma(std::vector<PackedColor>& palette) noexcept
{
    // The exchange order decides where equal lumas end up; callers' palettes keep that order.
    for (size_t i = 0; i + 1 < palette.size(); ++i)
        for (size_t j = i + 1; j < palette.size(); ++j)
            if (luma(palette[j]) < luma(palette[i]))
                std::swap(palette[i], palette[j]);
}

void mapNearestPaletteColors(SxImageRgbaBytes& image, const std::vector<PackedColor>& palette)
{
    if (palette.empty() || image.isEmpty())
        return;
    for (int y = 0; y < image.height; ++y)
    {
        auto* pixel = reinterpret_cast<PackedColor*>(image.getLinePointer(y));
        for (int x = 0; x < image.width; ++x)
            pixel[x] = palette[(size_t) nearestPaletteIndex(palette, pixel[x])];
    }
}

void mapToNearestPaletteColor(SxImageRgbaBytes& image, std::vector<PackedColor>& palette, bool sortFirst)
{
    if (sortFirst)
        sortPaletteByLuma(palette);
    mapNearestPaletteColors(image, palette);
}

void mapToNearestPaletteColorThreaded(SxImageRgbaBytes& image, std::vector<PackedColor>& palette, bool sortFirst)
{
    if (sortFirst)
        sortPaletteByLuma(palette);
    if (image.isEmpty() || palette.empty())
        return;
    // Every pixel maps on its own, so the two bands need no overlap.
    const int topRows = image.height / 2;
    SxImageRgbaBytes top(image.width, topRows, image.getLinePointer(0));
    SxImageRgbaBytes bottom(image.width, image.height - topRows, image.getLinePointer(topRows));
    ReplaceColorsInImageThread topWorker(top, palette), bottomWorker(bottom, palette);
    topWorker.startOrRunHere();
    bottomWorker.startOrRunHere();
    topWorker.join();
    bottomWorker.join();
}
