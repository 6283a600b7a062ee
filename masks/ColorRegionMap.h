#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>
#include "SxImageTypes.h"

class SxImageRgbaBytes;

// One pixel position of a region.
struct RegionPixel
{
    int32_t x = 0, y = 0;
    bool operator==(const RegionPixel& o) const noexcept { return x == o.x && y == o.y; }
};

// All pixels of one colour of a label image, touching or not, with the colour it is painted in
// (0 … 255 floats; black until the palette painting sets it).
struct ColorRegion
{
    float red = 0.0f, green = 0.0f, blue = 0.0f;
    int32_t key = 0;
    std::vector<RegionPixel> pixels; // in the order they were added

    void addPixel(int32_t x, int32_t y) { pixels.push_back({ x, y }); }
    // Needs at least one pixel.
    void getBounds(int32_t& outX, int32_t& outY, int32_t& outWidth, int32_t& outHeight) const;
};

// Regions of a label image keyed by colour (R·65536 + G·256 + B + 1, white counted as
// 254, 254, 254), with a neighbour graph over eight-connected pixels. Filled by
// buildRegionsFromImage, then changed by merges; after every merge each key of `keys` has a
// region and a neighbour entry, and the neighbour relation is symmetric.
class ColorRegionMap
{
public:
    // Selects the painting construction that takes the colour image first.
    struct ColourImageFirst {};

    ColorRegionMap() = default;
    // Builds the map from the label image (rewritten to its keys), clears the output, seeds
    // rand() with the seed, then with a non-empty palette gives every region the palette colour
    // nearest its mean in the colour image, optionally groups the regions by that colour and
    // optionally paints them into the output (opaque, only where the output has the pixel).
    ColorRegionMap(SxImageRgbaBytes& outputImage, const SxImageRgbaBytes& colourImage, SxImageRgbaBytes& labelImage,
                   const std::vector<PackedColor>& palette, bool paint, bool groupByColour, int seed);
    // The same, with the images in the order colour, label, output.
    ColorRegionMap(ColourImageFirst, const SxImageRgbaBytes& colourImage, SxImageRgbaBytes& labelImage,
                   SxImageRgbaBytes& outputImage, const std::vector<PackedColor>& palette, bool paint,
                   bool groupByColour, int seed);

    ColorRegion* findRegion(int32_t key) const;
    // A copy; empty for a key without an entry.
    std::vector<int32_t> getNeighbours(int32_t key) const;
    // The stored list, or null.
    std::vector<int32_t>* findNeighbours(int32_t key);
    // Sorts the list and stores it as the key's neighbours, creating the entry.
    void setNeighbours(int32_t key, std::vector<int32_t> list);
    void eraseNeighbours(int32_t key);

    std::unordered_map<int32_t, std::unique_ptr<ColorRegion>> regions;
    std::vector<int32_t> keys;
    std::unordered_map<int32_t, std::vector<int32_t>> neighbours;
};

// The key of a pixel colour: 1 for black up to 0xFFFFFF; white shares 254, 254, 254's key.
int32_t colourKeyOf(PackedColor pixel) noexcept;

// Fills an empty map from the label image and rewrites every pixel's R, G, B to its key
// (alpha kept), then builds the neighbour graph. Returns true.
bool buildRegionsFromImage(SxImageRgbaBytes& labelImage, ColorRegionMap& map);
// The neighbour lists (ascending, no duplicates) of the keys from the rewritten label image.
bool buildAdjacency(const SxImageRgbaBytes& labelImage, ColorRegionMap& map);

// The region with more pixels keeps its key (the pair's first on a tie) and takes the other's
// pixels and neighbours. Nothing changes for a missing key or the same key twice.
void mergeRegions(ColorRegionMap& map, std::pair<int32_t, int32_t> keyPair);
// One pass that merges neighbours whose pixels all show one same colour in the image.
void mergeUniformNeighbours(ColorRegionMap& map, const SxImageRgbaBytes& image);

// The colour tests read the image with getPixel, so it may be larger than the label image.
bool isRegionUniform(const ColorRegionMap& map, const SxImageRgbaBytes& image, int32_t key);
bool regionHasColourOf(const ColorRegionMap& map, const SxImageRgbaBytes& image, const ColorRegion& region, int32_t key);
// True when every listed pixel's R·65536 + G·256 + B is the value; true for no pixels.
bool pixelsHaveColour(const SxImageRgbaBytes& image, uint32_t colourValue, const std::vector<RegionPixel>& pixels);

// Larger regions first, equal sizes by smaller key.
void sortKeysByRegionSize(ColorRegionMap& map);
bool compareRegionsBySize(const ColorRegion& first, const ColorRegion& second);
bool compareRegionsByBrightness(const ColorRegion& first, const ColorRegion& second);

// Needs at least one position.
void pointListBounds(int32_t& outX, int32_t& outY, int32_t& outWidth, int32_t& outHeight,
                     const std::vector<RegionPixel>& list);
std::pair<int32_t, int32_t> orderedPair(int32_t a, int32_t b) noexcept;

// What the painting construction runs, one by one.
void computeRegionMeans(ColorRegionMap& map, const SxImageRgbaBytes& colourImage);
void snapRegionsToPalette(ColorRegionMap& map, const std::vector<PackedColor>& palette);
void groupAndPaintRegions(ColorRegionMap& map, SxImageRgbaBytes& outputImage, const std::vector<PackedColor>& palette,
                          bool paint, bool groupByColour);
