/*
 * Gathers the pixels of each label into regions, gives each region the mean of a colour image
 * under it, replaces that mean with the nearest palette entry, and optionally merges regions of
 * one colour and paints them. The first constructor drives it all and the second only reorders the
 * arguments. The ColorRegionMap is the shared state: the steps read and rewrite its regions and
 * keys. Means must exist before snapping, and snapping must precede grouping, because grouping
 * matches a region to a palette entry by exact colour.
 */
#include <cmath>
#include <cstdlib>
#include "ColorRegionMap.h"
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"

namespace
{
    // Runs body(region) for every region of `keys` at once: each region owns its own values
    // and pixels, so no two calls touch the same memory.
    template <typename Body>
    void forEachKeyedRegion(ColorRegionMap& map, Body&& body)
    {
        // The keys must hold no duplicates, or two calls would work on one region at the same
        // time; a key without a region is skipped.
        sx::forEachIndex((int) map.keys.size(), [&](int i) {
            if (ColorRegion* region = map.findRegion(map.keys[(size_t) i]))
                body(*region);
        });
    }

    // Exact float comparison holds because snapping stores whole bytes, and a float represents 0
    // to 255 exactly. A raw mean such as 127.5 equals no entry.
    bool hasEntryColour(const ColorRegion& region, PackedColor entry) noexcept
    {
        return region.red == (float) packed::red(entry) && region.green == (float) packed::green(entry)
               && region.blue == (float) packed::blue(entry);
    }

    // Regions of one palette colour become one, keyed by the first member in `keys` order; a
    // region already taken by an earlier entry (a colour listed twice) stays in that group.
    void groupRegionsByColour(ColorRegionMap& map, const std::vector<PackedColor>& palette)
    {
        std::unordered_map<int32_t, std::unique_ptr<ColorRegion>> groups;
        std::vector<int32_t> groupKeys;
        std::unordered_map<int32_t, bool> taken;
        for (PackedColor entry : palette)
        {
            ColorRegion* group = nullptr;
            for (int32_t key : map.keys)
            {
                ColorRegion* region = map.findRegion(key);
                if (region == nullptr || taken[key] || !hasEntryColour(*region, entry))
                    continue;
                taken[key] = true;
                if (group == nullptr)
                {
                    auto made = std::make_unique<ColorRegion>();
                    made->key = region->key;
                    made->red = region->red;
                    made->green = region->green;
                    made->blue = region->blue;
                    group = made.get();
                    groupKeys.push_back(made->key);
                    groups[made->key] = std::move(made);
                }
                // The member regions stay in the map until the maps are exchanged below, so their
                // pixels are copied here.
                group->pixels.insert(group->pixels.end(), region->pixels.begin(), region->pixels.end());
            }
        }
        // This frees the old regions. One whose colour is in no palette entry joined no group and
        // is gone from here on; the keys now follow the palette's order, not the labels'.
        map.regions = std::move(groups);
        map.keys = std::move(groupKeys);
    }

    void paintRegions(ColorRegionMap& map, SxImageRgbaBytes& outputImage)
    {
        forEachKeyedRegion(map, [&](ColorRegion& region) {
            // The cast truncates, which changes nothing after snapping; a region painted with a
            // raw mean of 99.8 would come out as 99.
            const PackedColor colour = packed::make(255, (uint8_t) (int) region.red, (uint8_t) (int) region.green,
                                                    (uint8_t) (int) region.blue);
            for (const RegionPixel& p : region.pixels)
                if (outputImage.contains(p.x, p.y)) // the output may be smaller than the labels
                    outputImage.setPixel(colour, p.x, p.y);
        });
    }
}

ColorRegionMap::ColorRegionMap(SxImageRgbaBytes& outputImage, const SxImageRgbaBytes& colourImage, SxImageRgbaBytes& labelImage,
                               const std::vector<PackedColor>& palette, bool paint, bool groupByColour, int seed)
{
    // Runs before the palette check, so the regions are available even when nothing is coloured or
    // painted.
    buildRegionsFromImage(labelImage, *this);
    outputImage.clear();
    // Nothing here draws; the seed fixes the random colours of whoever draws next.
    std::srand((unsigned) seed);
    if (palette.empty())
        return;
    computeRegionMeans(*this, colourImage);
    snapRegionsToPalette(*this, palette);
    groupAndPaintRegions(*this, outputImage, palette, paint, groupByColour);
}

ColorRegionMap::ColorRegionMap(ColourImageFirst, const SxImageRgbaBytes& colourImage, SxImageRgbaBytes& labelImage,
                               SxImageRgbaBytes& outputImage, const std::vector<PackedColor>& palette, bool paint,
                               bool groupByColour, int seed)
    : ColorRegionMap(outputImage, colourImage, labelImage, palette, paint, groupByColour, seed)
{
}

void computeRegionMeans(ColorRegionMap& map, const SxImageRgbaBytes& colourImage)
{
    forEachKeyedRegion(map, [&](ColorRegion& region) {
        // An empty region would divide zero by zero; it keeps the colour it had.
        if (region.pixels.empty())
            return;
        // Doubles: a float sum of a large region drifts by whole levels.
        double r = 0.0, g = 0.0, b = 0.0;
        for (const RegionPixel& p : region.pixels)
        {
            const PackedColor pixel = colourImage.getPixel(p.x, p.y);
            r += packed::red(pixel);
            g += packed::green(pixel);
            b += packed::blue(pixel);
        }
        const double count = (double) region.pixels.size();
        region.red = (float) (r / count);
        region.green = (float) (g / count);
        region.blue = (float) (b / count);
    });
}

void snapRegionsToPalette(ColorRegionMap& map, const std::vector<PackedColor>& palette)
{
    forEachKeyedRegion(map, [&](ColorRegion& region) {
        // Above any distance between colours with components from 0 to 255: black to white is only
        // about 441.7, so the first entry replaces it.
        float best = 65535.0f;
        const PackedColor* nearest = nullptr;
        for (const PackedColor& entry : palette)
        {
            const float dr = (float) packed::red(entry) - region.red;
            const float dg = (float) packed::green(entry) - region.green;
            const float db = (float) packed::blue(entry) - region.blue;
            const float distance = std::sqrt(dr * dr + dg * dg + db * db);
            if (distance < best) // strictly: the first of equally near entries wins
            {
                best = distance;
                nearest = &entry;
            }
        }
        // An empty palette leads here; the region then keeps its colour.
        if (nearest == nullptr)
            return;
        region.red = packed::red(*nearest);
        region.green = packed::green(*nearest);
        region.blue = packed::blue(*nearest);
    });
}

void groupAndPaintRegions(ColorRegionMap& map, SxImageRgbaBytes& outputImage, const std::vector<PackedColor>& palette,
                          bool paint, bool groupByColour)
{
    // Grouping replaces the map's regions, so painting comes after it and walks the merged ones.
    if (groupByColour)
        groupRegionsByColour(map, palette);
    if (paint)
        paintRegions(map, outputImage);
}
