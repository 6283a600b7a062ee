#include "SxCreaseData.h"
#include <algorithm>
#include "SxPropertySet.h"
#include "SxStoredChildSet.h"
#include "SxStoredNumber.h"

namespace
{
    // The frequency is the renderer's noise wavelength: a stored 0 or less would make it
    // divide by zero, so such a value (a missing key included) reads as the default.
    constexpr float defaultFrequency = 50.0f;

    float unitFraction(const juce::PropertySet& set, const char* key)
    {
        return std::clamp(readStoredFloat(set, key), 0.0f, 1.0f);
    }

    int32_t storedIndex(const juce::PropertySet& set, const char* key, int32_t highest)
    {
        return std::clamp(set.getIntValue(key, 0), 0, highest);
    }
}

SxCreaseData::SxCreaseData() noexcept
{
    noise.init(200);
}

void SxCreaseData::saveToPropertySet(juce::PropertySet& parent, const juce::String& key) const
{
    SxPropertySet set;
    set.setIntValue("mCreaseType", mCreaseType);
    set.setFloatValue("mDepth", mDepth);
    set.setFloatValue("mWidth", mWidth);
    set.setIntValue("mWayup", mWayup);
    set.setFloatValue("mFrequency", mFrequency);
    set.setIntValue("mSeed", mSeed);
    set.setFloatValue("mUneven", mUneven);
    set.setFloatValue("mBumps", mBumps);
    storeChildSet(parent, key, set);
}

void SxCreaseData::loadFromPropertySet(const juce::PropertySet& parent, const juce::String& key)
{
    const auto xml = parent.getXmlValue(key);
    if (xml == nullptr)
        return;
    SxPropertySet set;
    set.restoreFromPlist(*xml);
    mCreaseType = storedIndex(set, "mCreaseType", 2);
    mDepth = unitFraction(set, "mDepth");
    mWidth = unitFraction(set, "mWidth");
    mWayup = storedIndex(set, "mWayup", 1);
    const float frequency = readStoredFloat(set, "mFrequency");
    mFrequency = frequency > 0.0f ? frequency : defaultFrequency;
    mSeed = set.getIntValue("mSeed", 0);
    mUneven = unitFraction(set, "mUneven");
    mBumps = readStoredFloat(set, "mBumps");
}
