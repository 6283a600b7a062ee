/*
 * Works mainly on label maps, one int32 per pixel in row-major order, where a negative value means
 * no label. Counting, renumbering and painting share one scheme: find the largest label, build a
 * table up to it, then look up each pixel's label. Memory therefore grows with the largest label,
 * not with how many labels occur. The helpers at the end, from differences to a checksum, don't
 * use label maps.
 */
#include "SxSuperpixelLabels.h"
#include <algorithm>
#include <array>
#include <cstdlib>
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"

namespace
{
    size_t pixelCount(int rows, int columns) noexcept
    {
        return (size_t) std::max(0, rows) * (size_t) std::max(0, columns);
    }

    // The tables of the tools are sized by the largest label, at least 0.
    int32_t largestLabel(const int32_t* labels, size_t count) noexcept
    {
        // Starting at 0 means that an empty or wholly unlabelled map still gives tables one entry.
        int32_t largest = 0;
        for (size_t i = 0; i < count; ++i)
            largest = std::max(largest, labels[i]);
        return largest;
    }

    // Writes colours[label] (red, green, blue) into every labelled pixel and black elsewhere,
    // keeping alpha; band by band, since each pixel is written alone.
    void paintLabelColours(const int32_t* labels, SxImageRgbaBytes& image, const std::vector<std::array<uint8_t, 3>>& colours)
    {
        // The table must reach the largest label in the map, as the lookup isn't checked. Bands
        // share labels and colours but only read them.
        sx::forEachRowBandOf(image.height, image.width, [&](int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y)
            {
                uint8_t* pixel = image.getLinePointer(y);
                const int32_t* row = labels + (size_t) y * (size_t) image.width;
                for (int x = 0; x < image.width; ++x, pixel += 4)
                {
                    static constexpr std::array<uint8_t, 3> black { 0, 0, 0 };
                    const auto& c = row[x] >= 0 ? colours[(size_t) row[x]] : black;
                    pixel[1] = c[0];
                    pixel[2] = c[1];
                    pixel[3] = c[2];
                }
            }
        });
    }

    bool differsFromNeighbour(const int32_t* labels, int x, int y, int width, int height) noexcept
    {
        const int32_t own = labels[(size_t) y * (size_t) width + (size_t) x];
        const auto at = [&](int nx, int ny) { return labels[(size_t) ny * (size_t) width + (size_t) nx]; };
        // Both sides of a border count, so the row 1 1 2 2 marks its two middle pixels. The image
        // edge is no border: each bounds test guards the read after it.
        return (y > 0 && at(x, y - 1) != own) || (y + 1 < height && at(x, y + 1) != own)
            || (x > 0 && at(x - 1, y) != own) || (x + 1 < width && at(x + 1, y) != own);
    }
}

int countLabels(const int32_t* labels, int rows, int columns)
{
    const size_t count = pixelCount(rows, columns);
    std::vector<bool> seen((size_t) largestLabel(labels, count) + 1, false);
    int distinct = 0;
    for (size_t i = 0; i < count; ++i)
        if (labels[i] >= 0 && !seen[(size_t) labels[i]])
        {
            seen[(size_t) labels[i]] = true;
            ++distinct;
        }
    return distinct;
}

// Numbers follow first appearance: 7, 3, 7, −1, 9 becomes 0, 1, 0, −1, 2. A table entry of −1
// marks a label not yet met.
void relabelConsecutive(int32_t* labels, int rows, int columns)
{
    const size_t count = pixelCount(rows, columns);
    std::vector<int32_t> renumbered((size_t) largestLabel(labels, count) + 1, -1);
    int32_t next = 0;
    for (size_t i = 0; i < count; ++i)
    {
        if (labels[i] < 0)
            continue;
        int32_t& entry = renumbered[(size_t) labels[i]];
        if (entry < 0)
            entry = next++;
        labels[i] = entry;
    }
}

// Borders are found in the label map, so pixels already drawn don't affect later ones. The copy is
// returned as a raw pointer that the caller takes over; contour pixels get alpha 0.
SxImageRgbaBytes* drawLabelContours(const int32_t* labels, const SxImageRgbaBytes& image, int blue, int green, int red)
{
    SxImageRgbaBytes* result = image.clone();
    for (int y = 0; y < image.height; ++y)
    {
        uint8_t* pixel = result->getLinePointer(y);
        for (int x = 0; x < image.width; ++x, pixel += 4)
            if (differsFromNeighbour(labels, x, y, image.width, image.height))
            {
                pixel[0] = 0;
                pixel[1] = (uint8_t) red;
                pixel[2] = (uint8_t) green;
                pixel[3] = (uint8_t) blue;
            }
    }
    return result;
}

void paintLabelsRandom(const int32_t* labels, SxImageRgbaBytes& image)
{
    const size_t count = pixelCount(image.height, image.width);
    // Entry 0 is drawn but unused: label l takes entry l + 1, which keeps the sequence of
    // rand() draws that callers seeding with srand() rely on.
    std::vector<std::array<uint8_t, 3>> table((size_t) largestLabel(labels, count) + 2);
    for (auto& entry : table)
    {
        // Separate draws fix the order: the first lands in blue, the third in red, each cut to its
        // low eight bits.
        const int first = std::rand(), second = std::rand(), third = std::rand();
        entry = { (uint8_t) third, (uint8_t) second, (uint8_t) first };
    }
    table.erase(table.begin());
    paintLabelColours(labels, image, table);
}

void paintLabelsMean(const int32_t* labels, SxImageRgbaBytes& image)
{
    const size_t count = pixelCount(image.height, image.width);
    const size_t entries = (size_t) largestLabel(labels, count) + 1;
    std::vector<std::array<uint64_t, 4>> sums(entries, { 0, 0, 0, 0 });
    for (size_t i = 0; i < count; ++i)
        if (labels[i] >= 0)
        {
            const uint8_t* pixel = image.data + i * 4;
            auto& sum = sums[(size_t) labels[i]];
            sum[0] += pixel[1];
            sum[1] += pixel[2];
            sum[2] += pixel[3];
            sum[3] += 1;
        }
    std::vector<std::array<uint8_t, 3>> means(entries, { 0, 0, 0 });
    // Integer division rounds down, so 10 and 11 average to 10. Numbers that no pixel carries are
    // skipped, which avoids dividing by zero.
    for (size_t l = 0; l < entries; ++l)
        if (sums[l][3] > 0)
            for (int c = 0; c < 3; ++c)
                means[l][(size_t) c] = (uint8_t) (sums[l][(size_t) c] / sums[l][3]);
    paintLabelColours(labels, image, means);
}

// The first value is kept, so a running sum restores the input up to rounding: 3, 5, 4 gives 3, 2,
// −1.
std::vector<float> consecutiveDifferences(const std::vector<float>& values)
{
    std::vector<float> out(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        out[i] = i == 0 ? values[0] : values[i] - values[i - 1];
    return out;
}

std::vector<uint32_t> neighbourPoints8(uint32_t point, int width, int height)
{
    static constexpr int offsets[8][2] = { { 1, 0 }, { 0, -1 }, { -1, 0 }, { 0, 1 }, { 1, -1 }, { -1, -1 }, { -1, 1 }, { 1, 1 } };
    // x sits in the low 16 bits, y in the high 16. Direct neighbours come before diagonals: point
    // 0 in a 4 × 4 image gives (1, 0), (0, 1) and (1, 1).
    const int x = (int) (point & 0xffff), y = (int) (point >> 16);
    std::vector<uint32_t> out;
    for (const auto& o : offsets)
    {
        const int nx = x + o[0], ny = y + o[1];
        if (nx >= 0 && nx < width && ny >= 0 && ny < height)
            out.push_back(packPoint(nx, ny));
    }
    return out;
}

bool maskCentroid(const uint8_t* mask, int width, int height, uint32_t& meanX, uint32_t& meanY)
{
    uint64_t sumX = 0, sumY = 0, count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (mask[(size_t) y * (size_t) width + (size_t) x] != 0)
            {
                sumX += (uint64_t) x;
                sumY += (uint64_t) y;
                ++count;
            }
    // An empty mask leaves meanX and meanY untouched. Otherwise the means are rounded down and,
    // for a ring-shaped mask, can lie off it.
    if (count == 0)
        return false;
    meanX = (uint32_t) (sumX / count);
    meanY = (uint32_t) (sumY / count);
    return true;
}

void sortPairsByValue(std::vector<std::pair<int32_t, int32_t>>& pairs, bool descending)
{
    // Only the pair's first member is compared; pairs with equal keys may end in any order.
    std::sort(pairs.begin(), pairs.end(), [descending](const auto& a, const auto& b) {
        return descending ? a.first > b.first : a.first < b.first;
    });
}

// An Adler-32 sum; passing a previous result as start carries it on over the next block. From
// start 1 the single byte 97 makes both halves 98, so the result is 0x00620062. A null pointer
// returns 1 whatever the other arguments are.
uint32_t bufferChecksum(uint32_t start, const uint8_t* data, size_t length, bool nonZero)
{
    if (data == nullptr)
        return 1;
    constexpr uint32_t modulus = 65521;
    // 5552 bytes is the most that two 32-bit sums take before they must be reduced.
    constexpr size_t chunk = 5552;
    uint32_t first = start & 0xffff, second = start >> 16;
    while (length > 0)
    {
        const size_t n = std::min(length, chunk);
        for (size_t i = 0; i < n; ++i)
        {
            first += data[i];
            second += first;
        }
        first %= modulus;
        second %= modulus;
        data += n;
        length -= n;
    }
    const uint32_t result = (second << 16) | first;
    return nonZero && result == 0 ? 0xFFFFFFFFu : result;
}
