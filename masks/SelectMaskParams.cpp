/*
 * Stores the mask settings as flat keys under a caller's prefix and reads them back; both
 * directions must agree on prefix and key names, and loading starts from the defaults.
 */
#include "SelectMaskParams.h"
#include <algorithm>
#include <cmath>
#include "SxPropertySet.h"

void SelectMaskParams::reset()
{
    *this = SelectMaskParams();
}

void SelectMaskParams::saveToPropertySet(SxPropertySet& set, const juce::String& prefix) const
{
    set.setIntValue(prefix + "Mode", mode);
    set.setIntValue(prefix + "UseCanny", useCanny ? 1 : 0);
    set.setIntValue(prefix + "Invert", invert ? 1 : 0);
    set.setIntValue(prefix + "BaseThreshold", baseThreshold);
    set.setIntValue(prefix + "BandCount", bandCount);
    set.setIntValue(prefix + "BandSpread", bandSpread);
    set.setIntValue(prefix + "Intersect", intersect);
    // The fingerprint keeps its top bit clear, so it fits a signed int unchanged.
    set.setIntValue(prefix + "SourceStamp", (int) sourceStamp);
    set.setIntValue(prefix + "RegionalRole", regionalRole);
    set.setFloatValue(prefix + "RegionalBudget", regionalBudget);
}

void SelectMaskParams::loadFromPropertySet(const SxPropertySet& set, const juce::String& prefix)
{
    // Resetting first means the early return below leaves defaults, not the values of an earlier
    // load.
    reset();
    // Saving writes this key unconditionally, so it marks a stored block: without it, other keys
    // under the prefix are ignored.
    if (!set.containsKey(prefix + "Mode"))
        return;

    // Supplies the fallback for each key that is absent from an otherwise present block.
    const SelectMaskParams d;
    const auto readInt = [&](const char* name, int fallback) { return set.getIntValue(prefix + name, fallback); };
    mode = readInt("Mode", d.mode);
    useCanny = readInt("UseCanny", d.useCanny ? 1 : 0) != 0;
    invert = readInt("Invert", d.invert ? 1 : 0) != 0;
    baseThreshold = readInt("BaseThreshold", d.baseThreshold);
    bandCount = readInt("BandCount", d.bandCount);
    bandSpread = readInt("BandSpread", d.bandSpread);
    intersect = readInt("Intersect", d.intersect);
    sourceStamp = (uint32_t) readInt("SourceStamp", (int) d.sourceStamp);
    // Out-of-range roles move to the nearest end: 9 becomes 7, -2 becomes 0.
    regionalRole = std::clamp(readInt("RegionalRole", d.regionalRole), 0, 7);
    // A finite 1.7 becomes 1, but infinity gives the default, not 1.
    const double budget = set.getDoubleValue(prefix + "RegionalBudget", d.regionalBudget);
    // NaN would pass a clamp unchanged.
    regionalBudget = std::isfinite(budget) ? std::clamp((float) budget, 0.0f, 1.0f) : d.regionalBudget;
}
