#pragma once
// Old text presets hold one value a line, at fixed line numbers per style. A line is trusted no
// more than a stored key: a number that is not one, or lies outside its range, must not reach
// a blend as an alpha of ⌊255 · amount⌋.
#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>
#include <juce_core/juce_core.h>
#include "effects/EffectPackEntries.h"
#include "effects/EffectParameterTable.h"

template <typename Settings>
struct LegacyPresetLine
{
    // A colour takes the four lines from `line` on: red, green, blue, alpha.
    using Field = std::variant<float Settings::*, PackedColor Settings::*, juce::String Settings::*>;

    int line;
    Field field;
    EffectParameterRange range = effectRanges::unit; // numbers only
};

namespace legacyPresetLines
{
    // The line's number, finite and inside the range; a missing or unreadable line, or a
    // choice that names no option, reads 0 (clamped into the range).
    inline double number(const juce::StringArray& lines, int index, const EffectParameterRange& range)
    {
        double value = lines[index].trim().getDoubleValue();
        if (! std::isfinite(value) || (range.outsideIsUnknown && ! (value >= range.minimum && value <= range.maximum)))
            value = 0.0;
        return std::clamp(value, range.minimum, range.maximum);
    }

    inline void read(const juce::StringArray& lines, float& value, int index, const EffectParameterRange& range)
    {
        value = (float) number(lines, index, range);
    }

    inline void read(const juce::StringArray& lines, PackedColor& value, int index, const EffectParameterRange&)
    {
        uint8_t c[4];
        for (int i = 0; i < 4; ++i)
            c[i] = (uint8_t) number(lines, index + i, effectRanges::channel);
        value = packed::make(c[3], c[0], c[1], c[2]);
    }

    // Names are stored as file names, some with their folder.
    inline void read(const juce::StringArray& lines, juce::String& value, int index, const EffectParameterRange&)
    {
        value = packEntries::bareEntryName(lines[index].trim());
    }

    template <typename Settings>
    void readAll(const juce::StringArray& lines, Settings& settings, const std::vector<LegacyPresetLine<Settings>>& layout)
    {
        for (const auto& entry : layout)
            std::visit([&](auto member) { read(lines, settings.*member, entry.line, entry.range); }, entry.field);
    }
}
