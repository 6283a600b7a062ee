#include "SxPaletteMapping.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <unordered_set>
#include <utility>
#include "SxColorConversionsInt.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"

namespace
{
    // Calls rowBody(pixels, width) for every row of the image, the rows in bands on all cores.
    template <typename RowBody>
    void forEachPixelRow(SxImageRgbaBytes& image, RowBody rowBody)
    {
        sx::forEachRowBandOf(image.height, image.width, [&](int first, int end) {
            for (int y = first; y < end; ++y)
                rowBody(reinterpret_cast<PackedColor*>(image.getLinePointer(y)), image.width);
        });
    }

    double luma(PackedColor c) noexcept
    {
        return 0.3 * packed::red(c) + 0.59 * packed::green(c) + 0.11 * packed::blue(c);
    }

    inline int weightedDistance(PackedColor p, PackedColor q) noexcept
    {
        const double dg = 0.59 * (packed::green(p) - packed::green(q));
        const double dr = 0.3 * (packed::red(p) - packed::red(q));
        const double db = 0.11 * (packed::blue(p) - packed::blue(q));
        return (int) (dg * dg + dr * dr + db * db);
    }
}

namespace
{
    // The first of the entries entry(0) … entry(count − 1), in that order, at the smallest
    // weighted distance; 0 for none.
    template <typename Entry>
    int nearestOf(const std::vector<PackedColor>& palette, PackedColor pixel, size_t count, Entry entry) noexcept
    {
        int best = 0, bestDistance = 16581375; // 255³, above any weighted distance
        for (size_t k = 0; k < count; ++k)
        {
            const size_t i = entry(k);
            // The green term alone already bounds the distance from below (adding the others
            // never makes the sum smaller), so most entries are passed over after one product.
            const double dg = 0.59 * (packed::green(pixel) - packed::green(palette[i]));
            if ((int) (dg * dg) >= bestDistance)
                continue;
            const int d = weightedDistance(pixel, palette[i]);
            if (d < bestDistance)
            {
                bestDistance = d;
                best = (int) i;
            }
        }
        return best;
    }
}

int nearestPaletteIndex(const std::vector<PackedColor>& palette, PackedColor pixel) noexcept
{
    return nearestOf(palette, pixel, palette.size(), [](size_t k) { return k; });
}

void sortPaletteByLuma(std::vector<PackedColor>& palette) noexcept
{
    // The exchange order decides where equal lumas end up; callers' palettes keep that order.
    for (size_t i = 0; i + 1 < palette.size(); ++i)
        for (size_t j = i + 1; j < palette.size(); ++j)
            if (luma(palette[j]) < luma(palette[i]))
                std::swap(palette[i], palette[j]);
}

namespace
{
    // For each cube of 4 × 4 × 4 colours, the entries that can be nearest to one of its
    // colours, in palette order: an entry whose least distance to the cube truncates above the
    // smallest greatest distance of another is farther from every colour of it. A distance is
    // rounded the same way whichever colour it is of, so the bounds hold for the computed
    // distances too, and the search of a cube's list gives the whole search's answer.
    // The small cubes' lists are drawn from the lists of the cubes of 8 × 8 × 8 they lie in:
    // an entry left out of a large cube's list is left out of each of its eighths' too, as its
    // least distance to an eighth is no smaller and the smallest greatest distance no larger.
    class PaletteCubes
    {
    public:
        // The lists of one red slice of cubes lie end to end in one array of their own, so a
        // search reads one place rather than a list allocated per cube.
        explicit PaletteCubes(const std::vector<PackedColor>& palette)
            : ends((size_t) cubes), sole((size_t) cubes), slices((size_t) cubeSide)
        {
            std::vector<uint16_t> everyEntry(palette.size());
            for (size_t i = 0; i < palette.size(); ++i)
                everyEntry[i] = (uint16_t) i;
            sx::forEachIndex(cubeSide / 2, [&](int largeRed) {
                std::vector<int> nearBound(palette.size());
                std::vector<uint16_t> largeLists;
                std::vector<uint32_t> largeEnds;
                for (int green = 0; green < cubeSide; green += 2)
                    for (int blue = 0; blue < cubeSide; blue += 2)
                    {
                        listNear(palette, { largeRed * 2, green, blue, 2 }, everyEntry.data(), everyEntry.size(),
                                 largeLists, nearBound);
                        largeEnds.push_back((uint32_t) largeLists.size());
                    }
                for (int red = largeRed * 2; red < largeRed * 2 + 2; ++red)
                    for (int cube = red * cubesPerSlice; cube < (red + 1) * cubesPerSlice; ++cube)
                    {
                        const int green = cube / cubeSide % cubeSide, blue = cube % cubeSide;
                        const size_t large = (size_t) ((green / 2) * (cubeSide / 2) + blue / 2);
                        const uint32_t begin = large > 0 ? largeEnds[large - 1] : 0u;
                        std::vector<uint16_t>& listed = slices[(size_t) red];
                        const size_t first = listed.size();
                        listNear(palette, { red, green, blue, 1 }, largeLists.data() + begin, largeEnds[large] - begin,
                                 listed, nearBound);
                        ends[(size_t) cube] = (uint32_t) listed.size();
                        sole[(size_t) cube] = listed.size() == first + 1 ? (int32_t) listed.back() : -1;
                    }
            });
        }

        // The entry nearest to every colour of the pixel's cube where its list holds one only,
        // else −1: most pixels need no distance at all.
        int soleEntry(PackedColor pixel) const noexcept { return sole[(size_t) cubeOf(pixel)]; }

        int nearest(const std::vector<PackedColor>& palette, PackedColor pixel) const noexcept
        {
            const int cube = cubeOf(pixel);
            const uint32_t begin = cube % cubesPerSlice != 0 ? ends[(size_t) cube - 1] : 0u, end = ends[(size_t) cube];
            const uint16_t* listed = slices[(size_t) (cube / cubesPerSlice)].data() + begin;
            return nearestOf(palette, pixel, end - begin, [&](size_t k) { return (size_t) listed[k]; });
        }

    private:
        static constexpr int cubeBits = 2, cubeWidth = 1 << cubeBits; // colours a cube spans on each channel
        static constexpr int cubeSide = 256 / cubeWidth, cubesPerSlice = cubeSide * cubeSide,
                             cubes = cubeSide * cubesPerSlice;
        std::vector<uint32_t> ends; // where each cube's list ends in its slice
        std::vector<int32_t> sole;  // each cube's one entry, or −1
        std::vector<std::vector<uint16_t>> slices;

        // A block of cubes: its first cube's place on each channel, and its side in cubes.
        struct Block
        {
            int red, green, blue, side;
        };

        static int cubeOf(PackedColor c) noexcept
        {
            return (packed::red(c) >> cubeBits) * cubesPerSlice + (packed::green(c) >> cubeBits) * cubeSide
                   + (packed::blue(c) >> cubeBits);
        }

        // The least and greatest |difference| of one channel over [low, high] from v.
        static void channelReach(int low, int high, int v, int& nearest, int& farthest) noexcept
        {
            nearest = v < low ? low - v : (v > high ? v - high : 0);
            farthest = std::max(std::abs(v - low), std::abs(v - high));
        }

        static int distanceOf(int dr, int dg, int db) noexcept
        {
            return weightedDistance(packed::make(0, (uint8_t) dr, (uint8_t) dg, (uint8_t) db), 0u);
        }

        // Appends to `listed` those of the candidates, in their order, that can be nearest to a
        // colour of the block.
        static void listNear(const std::vector<PackedColor>& palette, const Block& block, const uint16_t* candidates,
                             size_t count, std::vector<uint16_t>& listed, std::vector<int>& nearBound)
        {
            const int span = block.side * cubeWidth, r0 = block.red * cubeWidth, g0 = block.green * cubeWidth,
                      b0 = block.blue * cubeWidth;
            int leastFar = std::numeric_limits<int>::max();
            for (size_t k = 0; k < count; ++k)
            {
                const PackedColor entry = palette[candidates[k]];
                int nr, fr, ng, fg, nb, fb;
                channelReach(r0, r0 + span - 1, packed::red(entry), nr, fr);
                channelReach(g0, g0 + span - 1, packed::green(entry), ng, fg);
                channelReach(b0, b0 + span - 1, packed::blue(entry), nb, fb);
                nearBound[k] = distanceOf(nr, ng, nb);
                leastFar = std::min(leastFar, distanceOf(fr, fg, fb));
            }
            for (size_t k = 0; k < count; ++k)
                if (nearBound[k] <= leastFar)
                    listed.push_back(candidates[k]);
        }
    };
}

namespace
{
    // The last answers of a band for the colours that hash alike: a smoothed picture repeats
    // its colours, so most pixels skip the search of the whole palette. Each slot starts as
    // the answer for colour 0, so no slot is ever unset.
    class NearestColourMemo
    {
    public:
        NearestColourMemo(const std::vector<PackedColor>& p, const std::vector<PackedColor>& shown,
                          const PaletteCubes* c)
            : palette(p), shownAs(shown), cubes(c), keys(slots, 0u),
              answers(slots, shown[(size_t) nearestPaletteIndex(p, 0u)]) {}

        PackedColor operator()(PackedColor pixel) noexcept
        {
            if (cubes != nullptr)
                if (const int only = cubes->soleEntry(pixel); only >= 0)
                    return shownAs[(size_t) only];
            const size_t slot = (size_t) ((pixel * 2654435761u) >> (32 - slotBits));
            if (keys[slot] != pixel)
            {
                keys[slot] = pixel;
                answers[slot] = shownAs[(size_t) (cubes != nullptr ? cubes->nearest(palette, pixel)
                                                                   : nearestPaletteIndex(palette, pixel))];
            }
            return answers[slot];
        }

    private:
        static constexpr int slotBits = 12;
        static constexpr size_t slots = (size_t) 1 << slotBits;
        const std::vector<PackedColor>& palette;
        const std::vector<PackedColor>& shownAs;
        const PaletteCubes* cubes; // null: each search goes through the whole palette
        std::vector<PackedColor> keys, answers;
    };
}

void mapNearestPaletteColors(SxImageRgbaBytes& image, const std::vector<PackedColor>& palette)
{
    mapNearestPaletteColorsShownAs(image, palette, palette);
}

void mapNearestPaletteColorsShownAs(SxImageRgbaBytes& image, const std::vector<PackedColor>& palette,
                                    const std::vector<PackedColor>& shownAs)
{
    if (palette.empty() || image.isEmpty() || shownAs.size() != palette.size())
        return;
    // The cubes' lists cost a search of the palette per large cube: worth it on a picture of
    // many more pixels than large cubes.
    std::unique_ptr<PaletteCubes> cubes;
    if ((size_t) image.width * (size_t) image.height >= ((size_t) 1 << 16) && palette.size() <= 65535)
        cubes = std::make_unique<PaletteCubes>(palette);
    sx::forEachRowBandOf(image.height, image.width, [&](int first, int end) {
        NearestColourMemo nearest(palette, shownAs, cubes.get());
        for (int y = first; y < end; ++y)
        {
            auto* pixel = reinterpret_cast<PackedColor*>(image.getLinePointer(y));
            for (int x = 0; x < image.width; ++x)
                pixel[x] = nearest(pixel[x]);
        }
    });
}

void mapToNearestPaletteColor(SxImageRgbaBytes& image, std::vector<PackedColor>& palette, bool sortFirst)
{
    if (sortFirst)
        sortPaletteByLuma(palette);
    mapNearestPaletteColors(image, palette);
}

void mapToNearestPaletteColorThreaded(SxImageRgbaBytes& image, std::vector<PackedColor>& palette, bool sortFirst)
{
    mapToNearestPaletteColor(image, palette, sortFirst);
}

void snapToPalettePath(SxImageRgbaBytes& image, const std::vector<PackedColor>& palette) noexcept
{
    if (image.isEmpty())
        return;
    forEachPixelRow(image, [&](PackedColor* pixel, int width) {
        for (int x = 0; x < width; ++x)
        {
            PackedColor snapped = pixel[x];
            nearestPointOnColorRamp(palette, snapped);
            // The path only moves the colour; the pixel keeps its own alpha.
            pixel[x] = (snapped & ~(PackedColor) 0xff) | packed::alpha(pixel[x]);
        }
    });
}

int nearestHue(const std::vector<int>& hues, int hue) noexcept
{
    int best = hue, bestDistance = 720;
    for (int listed : hues)
    {
        const int d = hue - listed;
        const int distance = std::min({ std::abs(d), std::abs(360 - d), std::abs(d + 360) });
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = listed;
        }
    }
    return best;
}

void snapHuesToList(const std::vector<int>& hues, SxImageRgbaBytes& image) noexcept
{
    if (image.isEmpty())
        return;
    forEachPixelRow(image, [&](PackedColor* row, int width) {
        auto* p = reinterpret_cast<uint8_t*>(row);
        for (int x = 0; x < width; ++x, p += 4)
        {
            int h = p[1], s = p[2], v = p[3];
            rgbToHsvInt(h, s, v);
            h = nearestHue(hues, h);
            hsvToRgbInt(h, s, v);
            p[1] = (uint8_t) h;
            p[2] = (uint8_t) s;
            p[3] = (uint8_t) v;
        }
    });
}

void snapHuesToPalette(const std::vector<PackedColor>& palette, SxImageRgbaBytes& image) noexcept
{
    std::vector<int> hues;
    hues.reserve(palette.size());
    for (PackedColor c : palette)
    {
        int h = packed::red(c), s = packed::green(c), v = packed::blue(c);
        rgbToHsvInt(h, s, v);
        hues.push_back(h);
    }
    snapHuesToList(hues, image);
}

namespace
{
    // Maps a byte to its posterised level. One level has no second step to divide by, and
    // more than 256 levels would make the step 0, so the count is held to 2 … 256.
    struct Posterizer
    {
        explicit Posterizer(int levels) noexcept
        {
            const int n = std::clamp(levels, 2, 256);
            step = (int) (256.0f / (float) n);
            scale = (uint8_t) (int) (255.0f / (float) (n - 1));
        }
        uint8_t operator()(uint8_t v) const noexcept { return (uint8_t) (scale * (v / step)); }
        int step;
        uint8_t scale;
    };
}

void posterizeColor(SxImageRgbaBytes& image, int levels) noexcept
{
    if (image.isEmpty())
        return;
    const Posterizer posterize(levels);
    forEachPixelRow(image, [&](PackedColor* row, int width) {
        auto* p = reinterpret_cast<uint8_t*>(row);
        for (int x = 0; x < width; ++x, p += 4)
            for (int c = 1; c < 4; ++c)
                p[c] = posterize(p[c]);
    });
}

void posterizeAlpha(SxImageAlphaByte& mask, int levels) noexcept
{
    if (mask.isEmpty())
        return;
    const Posterizer posterize(levels);
    for (size_t i = 0, n = (size_t) mask.width * (size_t) mask.height; i < n; ++i)
        mask.data[i] = posterize(mask.data[i]);
}

std::vector<PackedColor> collectDistinctColors(const SxImageRgbaBytes& image)
{
    std::vector<PackedColor> colours;
    if (image.isEmpty())
        return colours;
    // First-seen order matters to callers, so a set only speeds up the membership test.
    std::unordered_set<PackedColor> seen;
    const auto* pixel = reinterpret_cast<const PackedColor*>(image.data);
    for (size_t i = 0, n = (size_t) image.width * (size_t) image.height; i < n; ++i)
        if (seen.insert(pixel[i]).second)
            colours.push_back(pixel[i]);
    return colours;
}

int findPaletteColor(const std::vector<PackedColor>& palette, PackedColor pixel) noexcept
{
    for (size_t i = 0; i < palette.size(); ++i)
        if (palette[i] == pixel)
            return (int) i;
    return -1;
}

void paintColorSwatchGrid(SxImageRgbaBytes& image, std::vector<PackedColor> palette) noexcept
{
    if (image.isEmpty())
        return;
    image.fill(packed::make(255, 0, 0, 0));
    const int n = (int) palette.size();
    if (n == 0)
        return;
    const int rows0 = (int) std::sqrt((double) n);
    const int columns = n / rows0;
    const int rows = rows0 * columns < n ? rows0 + 1 : rows0;
    const int cellHeight = image.height / rows, cellWidth = image.width / columns;
    for (int k = 0; k < n; ++k)
        fillSwatchCell(image, (k % columns) * cellWidth, (k / columns) * cellHeight, cellWidth, cellHeight,
                       palette[(size_t) k]);
}

void fillSwatchCell(SxImageRgbaBytes& image, int left, int top, int width, int height, PackedColor colour) noexcept
{
    const int x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int x1 = std::min(left + width, image.width), y1 = std::min(top + height, image.height);
    for (int y = y0; y < y1; ++y)
    {
        auto* row = reinterpret_cast<PackedColor*>(image.getLinePointer(y));
        std::fill(row + x0, row + std::max(x0, x1), colour);
    }
}
