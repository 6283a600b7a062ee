#include <array>
#include <vector>
#include "SxImageAlphaByte.h"
#include "SxOutlines.h"

// Table-driven parallel thinning. A pixel's code holds its 3 × 3 neighbourhood in nine bits:
// the row above in bits 8 … 6, its own row in bits 5 … 3 and the row below in bits 2 … 0,
// left to right in each, so the centre is bit 4 and north, east, south and west are 0200,
// 0010, 0002 and 0040. Each sub-pass removes, in parallel, the set pixels that the table
// marks deletable and whose code lacks the sub-pass's direction bit.

namespace
{
    constexpr int setLevel = 200;
    constexpr std::array<int, 4> directionMasks = { 0200, 0002, 0040, 0010 };

    constexpr const char* deletionBits =
        "0000000000000000" "0001001101110011" "0000000000000000" "0011101100110011"
        "0000000000000000" "0000000011110011" "0000000000000000" "0000000000110011"
        "0000000000000000" "0000000011110011" "0000000000000000" "1011101111111111"
        "0000000000000000" "1000000011110011" "0000000000000000" "1011101111111111"
        "0000000000000000" "0000000000000000" "0000000000000000" "1011101100110011"
        "0000000000000000" "0000000000000000" "0000000000000000" "0000000000110011"
        "0000000000000000" "1000000011110011" "0000000000000000" "1011101111111111"
        "0000000000000000" "1000000011110011" "0000000000000000" "1011101111111111";

    const std::array<bool, 512>& deletionTable()
    {
        static const std::array<bool, 512> table = [] {
            std::array<bool, 512> t {};
            for (size_t i = 0; i < t.size(); ++i)
                t[i] = deletionBits[i] == '1';
            return t;
        }();
        return table;
    }

    // The neighbourhood code of (x, y); pixels outside count as unset.
    int neighbourhoodCode(const std::vector<uint8_t>& set, int w, int h, int x, int y) noexcept
    {
        int code = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const int nx = x + dx, ny = y + dy;
                const bool on = nx >= 0 && ny >= 0 && nx < w && ny < h && set[(size_t) ny * (size_t) w + (size_t) nx];
                code = (code << 1) | (on ? 1 : 0);
            }
        return code;
    }

    // One sub-pass: codes from the state before it, deletions into `set`. Returns the count.
    int thinningSubPass(std::vector<uint8_t>& set, int w, int h, int directionMask)
    {
        const std::vector<uint8_t> before(set);
        const std::array<bool, 512>& table = deletionTable();
        int deleted = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const size_t i = (size_t) y * (size_t) w + (size_t) x;
                if (!before[i])
                    continue;
                const int code = neighbourhoodCode(before, w, h, x, y);
                if ((code & directionMask) == 0 && table[(size_t) code])
                    set[i] = 0, ++deleted;
            }
        return deleted;
    }
}

void thinAlpha(SxImageAlphaByte& mask)
{
    if (mask.isEmpty())
        return;
    const int w = mask.width, h = mask.height;
    const size_t count = (size_t) w * (size_t) h;
    std::vector<uint8_t> set(count);
    for (size_t i = 0; i < count; ++i)
        set[i] = mask.data[i] >= setLevel ? 1 : 0;

    int deleted;
    do
    {
        deleted = 0;
        for (int directionMask : directionMasks)
            deleted += thinningSubPass(set, w, h, directionMask);
    } while (deleted > 0);

    for (size_t i = 0; i < count; ++i)
        mask.data[i] = set[i] ? 255 : 0;
}
