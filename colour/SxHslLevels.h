#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "SxRowBands.h"

// The two levels of HSL to RGB for a saturation and lightness 0 … 255, as fractions.
inline void hslLevels(double s, double l, double& m1, double& m2) noexcept
{
    m2 = l < 128.0 ? (s + 255.0) * l / 65025.0 : (s + l - s * l / 255.0) / 255.0;
    m1 = l / 127.5 - m2;
}

// HSL to RGB on the 255-step hue circle as lookups. For a saturation and lightness, a
// channel's hue position only ever picks one of 44 values: a ramp step t = 0 … 42 (the rising
// and the falling ramp give the same value for the same t, and t = 0 is the low level), or the
// high level. Each entry is made by the formula the table is given, so its lookups give that
// formula's bytes.
class SxHslLevels
{
public:
    static constexpr int levelSlots = 44, highLevelSlot = 43;

    // valueAt(m1, m2, position): the channel byte at a hue position of the levels m1, m2; the
    // table asks for positions 0 … 42 and 64 (on the high level).
    template <typename ValueAt>
    explicit SxHslLevels(const ValueAt& valueAt) : channel((size_t) 256 * 256 * levelSlots)
    {
        for (int h = 0; h < 256; ++h)
        {
            slot[0][h] = slotOf(h + 85 > 255 ? h + 85 - 255 : h + 85);
            slot[1][h] = slotOf(h);
            slot[2][h] = slotOf(h - 85 < 0 ? h - 85 + 255 : h - 85);
        }
        // Made on all cores, isolated: a waiting thread must not take up outer work that
        // needs this table itself.
        sx::runIsolated([&] { sx::forEachIndex(256, [&](int s) { fillSaturation(s, valueAt); }); });
    }

    // Where the values of a saturation and lightness begin.
    static size_t entryOf(int s, int l) noexcept { return (size_t) ((s << 8) | l) * levelSlots; }

    // The red, green and blue bytes of the colour whose values begin at entry, at hue h.
    void toRgb(size_t entry, int h, uint8_t* rgb) const noexcept
    {
        const uint8_t* values = &channel[entry];
        rgb[0] = values[slot[0][h]];
        rgb[1] = values[slot[1][h]];
        rgb[2] = values[slot[2][h]];
    }

private:
    static uint8_t slotOf(int position) noexcept
    {
        if (position < 43)
            return (uint8_t) position;
        if (position < 128)
            return (uint8_t) highLevelSlot;
        return (uint8_t) (position < 170 ? 170 - position : 0);
    }

    template <typename ValueAt>
    void fillSaturation(int s, const ValueAt& valueAt) noexcept
    {
        for (int l = 0; l < 256; ++l)
        {
            uint8_t* values = &channel[entryOf(s, l)];
            if (s == 0)
            {
                std::fill(values, values + levelSlots, (uint8_t) l);
                continue;
            }
            double m1, m2;
            hslLevels(s, l, m1, m2);
            for (int t = 0; t < highLevelSlot; ++t)
                values[t] = (uint8_t) valueAt(m1, m2, (double) t);
            values[highLevelSlot] = (uint8_t) valueAt(m1, m2, 64.0);
        }
    }

    std::vector<uint8_t> channel; // [s][l][slot]
    uint8_t slot[3][256] {};      // red, green, blue: the slot of each hue
};
