/*
 * Turns a label image into one region per colour with a graph of touching colours, and merges or
 * sorts those regions. Building rewrites each pixel to its key first and then reads the keys back
 * to find neighbours, so the two steps cannot be swapped. Rows are handled in bands that fill
 * separate tables, which are joined in band order afterwards. Merges change only the map and leave
 * the label image with the old keys, so rebuilding the graph from that image would bring absorbed
 * keys back into the lists.
 */
#include "ColorRegionMap.h"
#include <algorithm>
#include <cmath>
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"

namespace
{
    uint32_t colourValueOf(PackedColor pixel) noexcept
    {
        return ((uint32_t) packed::red(pixel) << 16) | ((uint32_t) packed::green(pixel) << 8) | packed::blue(pixel);
    }

    // The same value read from the raw bytes, where byte 0 is alpha and is skipped. On a rewritten
    // label image this value is the key itself.
    uint32_t colourValueAt(const uint8_t* pixel) noexcept
    {
        return ((uint32_t) pixel[1] << 16) | ((uint32_t) pixel[2] << 8) | pixel[3];
    }

    void removeAll(std::vector<int32_t>& list, int32_t key)
    {
        list.erase(std::remove(list.begin(), list.end(), key), list.end());
    }

    bool holds(const std::vector<int32_t>& list, int32_t key)
    {
        return std::find(list.begin(), list.end(), key) != list.end();
    }

    // Appends at the end, so a sorted list may lose its order until setNeighbours sorts it again.
    void addOnce(std::vector<int32_t>& list, int32_t key)
    {
        if (!holds(list, key))
            list.push_back(key);
    }

    // Bands of rows of the label image, numbered so that per-band results join in row order.
    template <typename Body>
    void forEachNumberedBand(const SxImageRgbaBytes& image, int& bandCount, Body&& body)
    {
        const int bandRows = sx::rowBandHeight(image.width);
        // Rounds up so that a short last band counts: 100 rows in bands of 32 give 4 bands, the
        // last with 4 rows. No rows give 0 bands. There are never more bands than rows, which is
        // why callers size their tables by the height.
        bandCount = (image.height + bandRows - 1) / bandRows;
        sx::forEachRowBand(image.height, bandRows, [&](int firstRow, int endRow) { body(firstRow / bandRows, firstRow, endRow); });
    }

    using BandPixels = std::unordered_map<int32_t, std::vector<RegionPixel>>;

    // Rewrites the band's pixels to their keys and lists its pixels per key, row-major.
    void keyBand(SxImageRgbaBytes& image, int firstRow, int endRow, BandPixels& out)
    {
        // Keys start at 1, so −1 matches none and the list pointer is set at the first pixel.
        int32_t lastKey = -1;
        std::vector<RegionPixel>* lastList = nullptr;
        for (int y = firstRow; y < endRow; ++y)
        {
            uint8_t* pixel = image.getLinePointer(y);
            for (int x = 0; x < image.width; ++x, pixel += 4)
            {
                // 10, 20, 30 has the value 660510 and the key 660511, stored as 10, 20, 31. The
                // added 1 can carry: 10, 20, 255 becomes 10, 21, 0. The key is computed before any
                // byte is overwritten.
                const int32_t key = colourKeyOf(packed::make(0, pixel[1], pixel[2], pixel[3]));
                pixel[1] = (uint8_t) (key >> 16);
                pixel[2] = (uint8_t) (key >> 8);
                pixel[3] = (uint8_t) key;
                // Label images hold long runs of one colour: skip the table for them.
                if (key != lastKey)
                {
                    lastKey = key;
                    // References to elements of an unordered_map survive later insertions, so the
                    // pointer stays good while other keys are added.
                    lastList = &out[key];
                }
                lastList->push_back({ x, y });
            }
        }
    }

    using BandAdjacency = std::unordered_map<uint32_t, std::vector<int32_t>>;

    // Reads one row above and below its band, so all rows must already hold keys. All eight
    // directions are tested from every pixel, so both sides of a contact record each other and the
    // relation comes out symmetric.
    void adjacencyBand(const SxImageRgbaBytes& image, int firstRow, int endRow, BandAdjacency& out)
    {
        static constexpr int offsets[8][2] = { { -1, -1 }, { 0, -1 }, { 1, -1 }, { -1, 0 },
                                               { 1, 0 },   { -1, 1 }, { 0, 1 },  { 1, 1 } };
        for (int y = firstRow; y < endRow; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                const uint32_t v = colourValueAt(image.getLinePointer(y) + x * 4);
                std::vector<int32_t>* list = nullptr;
                for (const auto& o : offsets)
                {
                    const int nx = x + o[0], ny = y + o[1];
                    if (!image.contains(nx, ny))
                        continue;
                    const uint32_t w = colourValueAt(image.getLinePointer(ny) + nx * 4);
                    if (w == v)
                        continue;
                    // The entry is created at the first differing neighbour, so a colour that
                    // touches no other gets none here.
                    if (list == nullptr)
                        list = &out[v];
                    addOnce(*list, (int32_t) w);
                }
            }
    }

    ColorRegion* firstPixelRegion(const ColorRegionMap& map, int32_t key)
    {
        ColorRegion* region = map.findRegion(key);
        return region != nullptr && !region->pixels.empty() ? region : nullptr;
    }
}

//==============================================================================
void ColorRegion::getBounds(int32_t& outX, int32_t& outY, int32_t& outWidth, int32_t& outHeight) const
{
    pointListBounds(outX, outY, outWidth, outHeight, pixels);
}

// The map keeps ownership; the pointer is good until the region is erased, which a merge does to
// the absorbed one.
ColorRegion* ColorRegionMap::findRegion(int32_t key) const
{
    const auto found = regions.find(key);
    return found != regions.end() ? found->second.get() : nullptr;
}

// Being a copy, the result can be looped over while merges rewrite the stored lists.
std::vector<int32_t> ColorRegionMap::getNeighbours(int32_t key) const
{
    const auto found = neighbours.find(key);
    return found != neighbours.end() ? found->second : std::vector<int32_t>();
}

// Changes made through the pointer bypass the sorting in setNeighbours.
std::vector<int32_t>* ColorRegionMap::findNeighbours(int32_t key)
{
    const auto found = neighbours.find(key);
    return found != neighbours.end() ? &found->second : nullptr;
}

// Sorts but does not drop duplicates; callers pass lists that have none.
void ColorRegionMap::setNeighbours(int32_t key, std::vector<int32_t> list)
{
    std::sort(list.begin(), list.end());
    neighbours[key] = std::move(list);
}

// Removes only the key's own entry. Other lists that name the key must be cleaned separately, as
// mergeRegions does.
void ColorRegionMap::eraseNeighbours(int32_t key)
{
    neighbours.erase(key);
}

//==============================================================================
int32_t colourKeyOf(PackedColor pixel) noexcept
{
    uint32_t c = colourValueOf(pixel);
    // White plus 1 would be 0x1000000, which does not fit the three colour bytes and would be
    // stored as 0. Folding it onto the colour below keeps keys within 1 … 0xFFFFFF.
    if (c == 0xFFFFFFu)
        c = 0xFEFEFEu;
    return (int32_t) c + 1;
}

// Needs an empty map and an image not yet keyed: a second run on the same image would shift the
// keys by one again.
bool buildRegionsFromImage(SxImageRgbaBytes& labelImage, ColorRegionMap& map)
{
    // Each band keys its own rows; joining the bands in order keeps every pixel list row-major.
    std::vector<BandPixels> bands((size_t) std::max(1, labelImage.height));
    int bandCount = 0;
    forEachNumberedBand(labelImage, bandCount, [&](int band, int firstRow, int endRow) {
        keyBand(labelImage, firstRow, endRow, bands[(size_t) band]);
    });
    for (int band = 0; band < bandCount; ++band)
        for (auto& [key, pixels] : bands[(size_t) band])
        {
            // The lookup creates an empty pointer for a new key, so the region is made and its key
            // listed just once, however many bands contain it.
            std::unique_ptr<ColorRegion>& region = map.regions[key];
            if (region == nullptr)
            {
                region = std::make_unique<ColorRegion>();
                region->key = key;
                map.keys.push_back(key);
            }
            region->pixels.insert(region->pixels.end(), pixels.begin(), pixels.end());
        }
    // The tables are walked in hash order; sorting makes the key order repeatable.
    std::sort(map.keys.begin(), map.keys.end());
    return buildAdjacency(labelImage, map);
}

bool buildAdjacency(const SxImageRgbaBytes& labelImage, ColorRegionMap& map)
{
    // The lists end sorted and without duplicates, so the bands' union does not depend on how
    // the rows were split.
    std::vector<BandAdjacency> bands((size_t) std::max(1, labelImage.height));
    int bandCount = 0;
    forEachNumberedBand(labelImage, bandCount, [&](int band, int firstRow, int endRow) {
        adjacencyBand(labelImage, firstRow, endRow, bands[(size_t) band]);
    });
    BandAdjacency all;
    for (int band = 0; band < bandCount; ++band)
        for (const auto& [value, list] : bands[(size_t) band])
        {
            std::vector<int32_t>& joined = all[value];
            for (int32_t w : list)
                addOnce(joined, w);
        }
    for (int32_t key : map.keys)
    {
        const auto found = all.find((uint32_t) key);
        // A key without contacts still gets an empty entry, for example in an image of one colour.
        // Moving the list out is fine because each key is looked up once.
        map.setNeighbours(key, found != all.end() ? std::move(found->second) : std::vector<int32_t>());
    }
    return true;
}

//==============================================================================
void mergeRegions(ColorRegionMap& map, std::pair<int32_t, int32_t> keyPair)
{
    ColorRegion* a = map.findRegion(keyPair.first);
    ColorRegion* b = map.findRegion(keyPair.second);
    if (a == nullptr || b == nullptr || a == b)
        return;
    // Only a strictly larger second region wins, so the first keeps its key on a tie.
    ColorRegion& keeper = b->pixels.size() > a->pixels.size() ? *b : *a;
    ColorRegion& absorbed = &keeper == a ? *b : *a;
    // The keys are copied because the absorbed region is destroyed at the end while its key is
    // still needed.
    const int32_t keeperKey = keeper.key, absorbedKey = absorbed.key;

    // The pixels are appended, so the keeper's list is no longer row-major after a merge.
    keeper.pixels.insert(keeper.pixels.end(), absorbed.pixels.begin(), absorbed.pixels.end());
    absorbed.pixels.clear();
    const auto inKeys = std::find(map.keys.begin(), map.keys.end(), absorbedKey);
    if (inKeys != map.keys.end())
        map.keys.erase(inKeys);

    std::vector<int32_t> keeperList = map.getNeighbours(keeperKey);
    removeAll(keeperList, absorbedKey);
    map.setNeighbours(keeperKey, std::move(keeperList));

    // Moves the absorbed region's contacts to the keeper. With keeper 1, absorbed 2 and lists 1:
    // {2}, 2: {1, 3}, 3: {2}, the result is 1: {3} and 3: {1}.
    for (int32_t d : map.getNeighbours(absorbedKey))
    {
        // The keeper is normally in this list too; without the skip it would become its own
        // neighbour.
        if (d == keeperKey)
            continue;
        std::vector<int32_t> list = map.getNeighbours(d);
        removeAll(list, absorbedKey);
        // If d already lists the keeper, symmetry means the keeper already lists d, so nothing has
        // to be added on that side.
        if (!holds(list, keeperKey))
        {
            list.push_back(keeperKey);
            std::vector<int32_t> grown = map.getNeighbours(keeperKey);
            addOnce(grown, d);
            map.setNeighbours(keeperKey, std::move(grown));
        }
        map.setNeighbours(d, std::move(list));
    }
    map.eraseNeighbours(absorbedKey);
    // Destroys the absorbed region, so pointers to it obtained before the merge must not be used
    // again.
    map.regions.erase(absorbedKey);
}

void mergeUniformNeighbours(ColorRegionMap& map, const SxImageRgbaBytes& image)
{
    // Collected up front because merging erases from map.keys, which would break a loop running
    // over it.
    std::vector<int32_t> uniform;
    for (int32_t key : map.keys)
        if (isRegionUniform(map, image, key))
            uniform.push_back(key);

    for (int32_t a : uniform)
    {
        // An earlier merge may have absorbed this key.
        if (map.findRegion(a) == nullptr)
            continue;
        // Loops over the neighbours as they were at the start; contacts gained by merging in this
        // loop are not visited in it.
        for (int32_t l : map.getNeighbours(a))
        {
            // Looked up again each round, since merges change the map between rounds.
            const ColorRegion* region = map.findRegion(a);
            // All of a's pixels share one colour, so its first pixel can stand for the region. The
            // ordered pair lets the smaller key win when sizes are equal.
            if (map.findRegion(l) != nullptr && regionHasColourOf(map, image, *region, l))
                mergeRegions(map, orderedPair(a, l));
            // The neighbour was larger and took over a, so there is no region left to compare
            // with.
            if (map.findRegion(a) == nullptr)
                break;
        }
    }
}

bool isRegionUniform(const ColorRegionMap& map, const SxImageRgbaBytes& image, int32_t key)
{
    const ColorRegion* region = firstPixelRegion(map, key);
    return region != nullptr && regionHasColourOf(map, image, *region, key);
}

// Takes the colour of the region's first pixel and tests every pixel of the keyed region against
// it. Passing the region's own key therefore tests whether it is uniform.
bool regionHasColourOf(const ColorRegionMap& map, const SxImageRgbaBytes& image, const ColorRegion& region, int32_t key)
{
    const ColorRegion* other = map.findRegion(key);
    if (other == nullptr || region.pixels.empty())
        return false;
    const RegionPixel first = region.pixels.front();
    return pixelsHaveColour(image, colourValueOf(image.getPixel(first.x, first.y)), other->pixels);
}

// Ignores alpha and does not fold white, so 255 and 254 greys count as different here even though
// they share a key.
bool pixelsHaveColour(const SxImageRgbaBytes& image, uint32_t colourValue, const std::vector<RegionPixel>& pixels)
{
    return std::all_of(pixels.begin(), pixels.end(),
                       [&](const RegionPixel& p) { return colourValueOf(image.getPixel(p.x, p.y)) == colourValue; });
}

//==============================================================================
void sortKeysByRegionSize(ColorRegionMap& map)
{
    std::vector<const ColorRegion*> ordered;
    ordered.reserve(map.keys.size());
    // Keys without a region are dropped from the list by the rebuild.
    for (int32_t key : map.keys)
        if (const ColorRegion* region = map.findRegion(key))
            ordered.push_back(region);
    std::sort(ordered.begin(), ordered.end(),
              [](const ColorRegion* a, const ColorRegion* b) { return compareRegionsBySize(*a, *b); });
    map.keys.clear();
    for (const ColorRegion* region : ordered)
        map.keys.push_back(region->key);
}

bool compareRegionsBySize(const ColorRegion& first, const ColorRegion& second)
{
    if (first.pixels.size() != second.pixels.size())
        return first.pixels.size() > second.pixels.size();
    // Keys are unique, so the order is complete and the sort gives the same result every time.
    return first.key < second.key;
}

// Uses the region's stored colour, not the image, so regions still black from construction compare
// as equal. Pure green gives √0.691 ≈ 0.83 and sorts before pure red with √0.241 ≈ 0.49.
bool compareRegionsByBrightness(const ColorRegion& first, const ColorRegion& second)
{
    const auto brightness = [](const ColorRegion& c) {
        const float r = c.red / 255.0f, g = c.green / 255.0f, b = c.blue / 255.0f;
        return std::sqrt(0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
    };
    return brightness(first) > brightness(second);
}

void pointListBounds(int32_t& outX, int32_t& outY, int32_t& outWidth, int32_t& outHeight,
                     const std::vector<RegionPixel>& list)
{
    if (list.empty())
    {
        // Without positions all four outputs are zero, and the list's front is not read.
        outX = outY = outWidth = outHeight = 0;
        return;
    }
    int32_t left = list.front().x, right = left, top = list.front().y, bottom = top;
    for (const RegionPixel& p : list)
    {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    outX = left;
    outY = top;
    // Both end columns belong to the box: x from 3 to 7 gives width 5.
    outWidth = right - left + 1;
    outHeight = bottom - top + 1;
}

std::pair<int32_t, int32_t> orderedPair(int32_t a, int32_t b) noexcept
{
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}
