#pragma once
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
