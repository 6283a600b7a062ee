#pragma once
// The stored parameters of an effect style, declared once: the table drives saving, loading and
// resetting, so a key, its field, its range and its default are written in one place.
//
// Loading trusts nothing it reads: a project or preset may be damaged or hostile, and a value
// far outside its range can size an allocation or a loop in the render. Every number is
// clamped to its entry's range; a NaN or an infinity takes the entry's load default (or, when the
// style loads with its reset values, the reset value).
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>
#include "foundation/SxImageTypes.h"
#include "foundation/SxPropertySet.h"

// The closed range of a stored number: what the style's control offers, or what its use allows.
// A number is clamped into it, except for a choice among named options: there a value outside
// names no option, and it loads as the entry's load default (what the render makes of it).
struct EffectParameterRange
{
    double minimum = -std::numeric_limits<double>::max();
    double maximum = std::numeric_limits<double>::max();
    bool outsideIsUnknown = false;
};

namespace effectRanges
{
    constexpr EffectParameterRange unit { 0.0, 1.0 };
    constexpr EffectParameterRange flag { 0.0, 1.0 };
    constexpr EffectParameterRange channel { 0.0, 255.0 };
    // The options first … last of a segment row or a list.
    constexpr EffectParameterRange choices(int first, int last) { return { (double) first, (double) last, true }; }
}

// How a colour's four channel keys are spelled after its key: "color1.red" … "color1.alpha",
// or "colorRed" … "colorAlpha".
enum class ColourKeys { dotted, capitalised };

template <typename Settings>
struct EffectParameter
{
    // A PackedColor field is stored as four channel numbers, each clamped to a byte.
    using Field = std::variant<float Settings::*, int Settings::*, bool Settings::*, juce::String Settings::*,
                               PackedColor Settings::*>;

    const char* key;
    Field field;
    // Ignored by strings; a colour's channels always use the byte range.
    EffectParameterRange range {};
    // The value a set without the key loads, and what a value that is not a number loads (strings
    // load empty; a colour's missing channels load this value each).
    double missingValue = 0.0;
    // Kept by a reset to defaults (the flip states).
    bool keptOnReset = false;
    ColourKeys colourKeys = ColourKeys::dotted;
    // Added to a number as it is stored and taken off as it is loaded ("hueShift" is stored
    // + 0.5, so −0.05 is stored as 0.45). The load default is a stored number; the range
    // holds the value itself.
    double storedOffset = 0.0;
};

template <typename Settings>
class EffectParameterTable
{
public:
    EffectParameterTable(std::initializer_list<EffectParameter<Settings>> parameters) : entries(parameters) {}
    // A table assembled from parts (styles whose key lists differ by a few keys).
    explicit EffectParameterTable(std::vector<EffectParameter<Settings>> parameters) : entries(std::move(parameters)) {}

    // In table order. Flags are stored as the numbers 0 and 1; empty strings are not stored;
    // colour channels are stored as numbers, red, green, blue, alpha.
    void save(const Settings& settings, SxPropertySet& set) const
    {
        for (const auto& entry : entries)
            std::visit([&](auto member) { saveValue(set, entry, settings.*member); }, entry.field);
    }

    void load(Settings& settings, const SxPropertySet& set) const
    {
        for (const auto& entry : entries)
            std::visit([&](auto member) { loadValue(set, entry, settings.*member, nullptr); }, entry.field);
    }

    // As load, but a stored number that is not finite takes the field's value in resetValues.
    void load(Settings& settings, const SxPropertySet& set, const Settings& resetValues) const
    {
        for (const auto& entry : entries)
            std::visit([&](auto member) { loadValue(set, entry, settings.*member, &(resetValues.*member)); },
                       entry.field);
    }

    void reset(Settings& settings, const Settings& defaults) const
    {
        for (const auto& entry : entries)
            if (! entry.keptOnReset)
                std::visit([&](auto member) { settings.*member = defaults.*member; }, entry.field);
    }

    const std::vector<EffectParameter<Settings>>& getEntries() const noexcept { return entries; }

    // The keys of a colour entry, in their stored order.
    static juce::StringArray channelKeys(const EffectParameter<Settings>& entry)
    {
        static const char* const dotted[] = { ".red", ".green", ".blue", ".alpha" };
        static const char* const capitalised[] = { "Red", "Green", "Blue", "Alpha" };
        const auto* const suffixes = entry.colourKeys == ColourKeys::dotted ? dotted : capitalised;
        juce::StringArray keys;
        for (int i = 0; i < 4; ++i)
            keys.add(juce::String(entry.key) + suffixes[i]);
        return keys;
    }

    // The stored number, finite and inside the range; a missing key gives the load default.
    static double readNumber(const SxPropertySet& set, const juce::String& key, const EffectParameterRange& range,
                             double missingValue)
    {
        const double value = set.getDoubleValue(key, missingValue);
        if (! std::isfinite(value))
            return missingValue;
        return std::clamp(value, range.minimum, range.maximum);
    }

private:
    // The entry's value read back: the stored number less the offset, inside the range; a
    // missing key gives the load default less the offset, a stored number that is not finite
    // the fallback when there is one.
    // A float entry's text is the shortest that gives its stored float back: that float, not
    // the decimal, has the offset taken off, or a value would move by an ulp on each load.
    static double readValue(const SxPropertySet& set, const EffectParameter<Settings>& entry, const double* fallback,
                            bool storedAsFloat = false)
    {
        double stored = set.getDoubleValue(entry.key, entry.missingValue);
        if (! std::isfinite(stored))
        {
            if (fallback != nullptr)
                return *fallback;
            stored = entry.missingValue;
        }
        if (storedAsFloat && std::abs(stored) <= (double) std::numeric_limits<float>::max())
            stored = (double) (float) stored;
        const double value = stored - entry.storedOffset;
        if (entry.range.outsideIsUnknown && ! (value >= entry.range.minimum && value <= entry.range.maximum))
            return entry.missingValue - entry.storedOffset;
        return std::clamp(value, entry.range.minimum, entry.range.maximum);
    }

    static void saveValue(SxPropertySet& set, const EffectParameter<Settings>& entry, float value)
    {
        set.setFloatValue(entry.key, (float) (value + entry.storedOffset));
    }
    static void saveValue(SxPropertySet& set, const EffectParameter<Settings>& entry, int value)
    {
        set.setIntValue(entry.key, (int) (value + entry.storedOffset));
    }
    static void saveValue(SxPropertySet& set, const EffectParameter<Settings>& entry, bool value)
    {
        set.setFloatValue(entry.key, value ? 1.0f : 0.0f);
    }
    static void saveValue(SxPropertySet& set, const EffectParameter<Settings>& entry, const juce::String& value)
    {
        if (value.isNotEmpty())
            set.setStringValue(entry.key, value);
    }
    static void saveValue(SxPropertySet& set, const EffectParameter<Settings>& entry, PackedColor value)
    {
        const uint8_t channels[] = { packed::red(value), packed::green(value), packed::blue(value), packed::alpha(value) };
        const auto keys = channelKeys(entry);
        for (int i = 0; i < 4; ++i)
            set.setFloatValue(keys[i], (float) channels[i]);
    }

    // Numbers are read as numbers whatever their stored form; ints truncate, flags are "not 0".
    static void loadValue(const SxPropertySet& set, const EffectParameter<Settings>& entry, float& value,
                          const float* resetValue)
    {
        constexpr double largest = std::numeric_limits<float>::max();
        const double fallback = resetValue != nullptr ? (double) *resetValue : 0.0;
        value = (float) std::clamp(readValue(set, entry, resetValue != nullptr ? &fallback : nullptr, true), -largest, largest);
    }
    static void loadValue(const SxPropertySet& set, const EffectParameter<Settings>& entry, int& value,
                          const int* resetValue)
    {
        constexpr double lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
        const double fallback = resetValue != nullptr ? (double) *resetValue : 0.0;
        value = (int) std::clamp(readValue(set, entry, resetValue != nullptr ? &fallback : nullptr), lowest, highest);
    }
    static void loadValue(const SxPropertySet& set, const EffectParameter<Settings>& entry, bool& value,
                          const bool* resetValue)
    {
        const double stored = set.getDoubleValue(entry.key, entry.missingValue);
        if (! std::isfinite(stored) && resetValue != nullptr)
            value = *resetValue;
        else
            value = readNumber(set, entry.key, {}, entry.missingValue) != 0.0;
    }
    static void loadValue(const SxPropertySet& set, const EffectParameter<Settings>& entry, juce::String& value,
                          const juce::String*)
    {
        value = set.getValue(entry.key, {});
    }
    static void loadValue(const SxPropertySet& set, const EffectParameter<Settings>& entry, PackedColor& value,
                          const PackedColor* resetValue)
    {
        const auto keys = channelKeys(entry);
        uint8_t c[4];
        for (int i = 0; i < 4; ++i)
        {
            const double stored = set.getDoubleValue(keys[i], entry.missingValue);
            if (! std::isfinite(stored) && resetValue != nullptr)
                c[i] = channelOf(*resetValue, i);
            else
                c[i] = (uint8_t) readNumber(set, keys[i], effectRanges::channel, entry.missingValue);
        }
        value = packed::make(c[3], c[0], c[1], c[2]);
    }

    // Red, green, blue, alpha by index.
    static uint8_t channelOf(PackedColor colour, int index) noexcept
    {
        const uint8_t channels[] = { packed::red(colour), packed::green(colour), packed::blue(colour),
                                     packed::alpha(colour) };
        return channels[index];
    }

    std::vector<EffectParameter<Settings>> entries;
};
