#pragma once
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <juce_core/juce_core.h>

// A float value of a stored child set. Text that is missing, malformed, not finite or
// beyond the float range reads as 0, so a damaged file gives the documented defaults.
inline float readStoredFloat(const juce::PropertySet& set, const juce::StringRef key)
{
    const double value = set.getDoubleValue(key, 0.0);
    return std::isfinite(value) && std::abs(value) <= (double) FLT_MAX ? (float) value : 0.0f;
}

// A stored number held to [low, high]; text that is missing, malformed or not finite reads as
// the fallback. Read as a double, so a huge or negative count can never wrap on the way in.
inline double readStoredNumber(const juce::PropertySet& set, const juce::StringRef key, double low, double high,
                               double fallback)
{
    const double value = set.getDoubleValue(key, fallback);
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

// The same for a whole number: the fraction is dropped after the clamp.
inline int readStoredInt(const juce::PropertySet& set, const juce::StringRef key, int low, int high, int fallback)
{
    return (int) readStoredNumber(set, key, (double) low, (double) high, (double) fallback);
}
