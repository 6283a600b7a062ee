#include "SxCreaseData.h"
#include <algorithm>
#include <cstdint>
#include "SxPropertySet.h"
#include "SxStoredChildSet.h"
#include "SxStoredNumber.h"

namespace
{
    // The frequency is the renderer's noise wavelength: a stored 0 or less would make it
    // divide by zero, so such a value (a missing key included) reads as the default. Below the
    // lower bound the noise lattice's cells outgrow an int on the largest pictures.
    constexpr float defaultFrequency = 50.0f, lowestFrequency = 0.01f, highestFrequency = 1.0e6f;
    // The noise is seeded with 34 × the seed, which must stay an int.
    constexpr int seedLimit = 1 << 24;
    // Steps and grooves take their width in pixels; no picture is wider than a 16-bit side.
    constexpr float widestStepInPixels = 65535.0f;
    // The bumps scale the height field; beyond this the shading saturates anyway.
    constexpr float largestBumps = 100.0f;

    float storedFraction(const juce::PropertySet& set, const char* key, float highest = 1.0f)
    {
        return (float) readStoredNumber(set, key, 0.0, (double) highest, 0.0);
    }

    // The kinds the renderers draw keep their own width unit: a share of the larger side for
    // the soft creases and the fold-over, pixels for the step and the groove.
    bool widthInPixels(int32_t kind) noexcept { return kind == 2 || kind == 9; }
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
    // Every kind is kept: the renderers draw 0 to 3 and 9 and leave any other alone.
    mCreaseType = readStoredInt(set, "mCreaseType", INT32_MIN, INT32_MAX, 0);
    mDepth = storedFraction(set, "mDepth");
    mWidth = storedFraction(set, "mWidth", widthInPixels(mCreaseType) ? widestStepInPixels : 1.0f);
    mWayup = readStoredInt(set, "mWayup", 0, 1, 0);
    const float frequency = readStoredFloat(set, "mFrequency");
    mFrequency = frequency > 0.0f ? std::clamp(frequency, lowestFrequency, highestFrequency) : defaultFrequency;
    mSeed = readStoredInt(set, "mSeed", -seedLimit, seedLimit, 0);
    mUneven = storedFraction(set, "mUneven");
    mBumps = storedFraction(set, "mBumps", largestBumps);
}
