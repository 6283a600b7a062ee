#pragma once
// The stored parameters of an effect style, declared once: the table drives saving, loading and
// resetting, so a key, its field and its default are written in one place.
#include <initializer_list>
#include <type_traits>
#include <variant>
#include <vector>
#include "foundation/SxPropertySet.h"

template <typename Settings>
struct EffectParameter
{
    using Field = std::variant<float Settings::*, int Settings::*, bool Settings::*, juce::String Settings::*>;

    const char* key;
    Field field;
    // The value a set without the key loads (strings load empty).
    double missingValue = 0.0;
    // Kept by a reset to defaults (the flip states).
    bool keptOnReset = false;
};

template <typename Settings>
class EffectParameterTable
{
public:
    EffectParameterTable(std::initializer_list<EffectParameter<Settings>> parameters) : entries(parameters) {}

    // In table order. Flags are stored as the numbers 0 and 1; empty strings are not stored.
    void save(const Settings& settings, SxPropertySet& set) const
    {
        for (const auto& entry : entries)
            std::visit([&](auto member) { saveValue(set, entry.key, settings.*member); }, entry.field);
    }

    void load(Settings& settings, const SxPropertySet& set) const
    {
        for (const auto& entry : entries)
            std::visit([&](auto member) { loadValue(set, entry, settings.*member); }, entry.field);
    }

    void reset(Settings& settings, const Settings& defaults) const
    {
        for (const auto& entry : entries)
            if (! entry.keptOnReset)
                std::visit([&](auto member) { settings.*member = defaults.*member; }, entry.field);
    }

    const std::vector<EffectParameter<Settings>>& getEntries() const noexcept { return entries; }

private:
    static void saveValue(SxPropertySet& set, const char* key, float value) { set.setFloatValue(key, value); }
    static void saveValue(SxPropertySet& set, const char* key, int value) { set.setIntValue(key, value); }
    static void saveValue(SxPropertySet& set, const char* key, bool value) { set.setFloatValue(key, value ? 1.0f : 0.0f); }
    static void saveValue(SxPropertySet& set, const char* key, const juce::String& value)
    {
        if (value.isNotEmpty())
            set.setStringValue(key, value);
    }

    // Numbers are read as numbers whatever their stored form; ints truncate, flags are "not 0".
    static void loadValue(const SxPropertySet& set, const EffectParameter<Settings>& entry, float& value)
    {
        value = (float) set.getDoubleValue(entry.key, entry.missingValue);
    }
    static void loadValue(const SxPropertySet& set, const EffectParameter<Settings>& entry, int& value)
    {
        value = (int) set.getDoubleValue(entry.key, entry.missingValue);
    }
    static void loadValue(const SxPropertySet& set, const EffectParameter<Settings>& entry, bool& value)
    {
        value = set.getDoubleValue(entry.key, entry.missingValue) != 0.0;
    }
    static void loadValue(const SxPropertySet& set, const EffectParameter<Settings>& entry, juce::String& value)
    {
        value = set.getValue(entry.key, {});
    }

    std::vector<EffectParameter<Settings>> entries;
};
