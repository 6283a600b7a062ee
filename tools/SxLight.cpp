/*
 * Builds a light from two angles and a colour, and stores it as a property set of its own, held as
 * XML under one key of a parent set. Saving fills a fresh set and hands it to the parent; loading
 * takes that XML back out and reads the fields by the same key names. The direction vector is not
 * stored: it is derived from the angles and the two elevation modifiers, so construction and
 * loading both end by computing it.
 */
#include "SxLight.h"
#include <cmath>
#include "SxLightDirection.h"
#include "SxPropertySet.h"

SxLight::SxLight(float azimuth, float elevation, PackedColor colour) : lightColor(colour)
{
    lightDirection.azimuth = azimuth;
    lightDirection.elevation = elevation;
    // direction is a kept copy of the result: code that changes an angle or an elevation modifier
    // must compute it again, or it goes stale.
    direction = getLightDirection();
}

std::array<float, 3> SxLight::getLightDirection() const noexcept
{
    return lightDirectionVector(lightDirection.azimuth, lightDirection.elevation, lightElevationLowerModifier,
                                lightElevationUpperModifier);
}

namespace
{
    // Stored bytes are truncated and held to a byte: a damaged file must not wrap a channel.
    uint8_t storedByte(const SxPropertySet& set, const juce::String& key)
    {
        const double value = set.getDoubleValue(key, 0.0);
        // The comparisons come before the cast because converting a double beyond int's range is
        // undefined. 300 gives 255, -5 gives 0 and 127.9 gives 127; NaN fails both tests and gives
        // 0.
        return (uint8_t) (value >= 255.0 ? 255 : (value > 0.0 ? (int) value : 0));
    }

    // A damaged value (NaN, infinity or beyond a float) reads as a missing one.
    float storedFloat(const SxPropertySet& set, const char* key, float missing = 0.0f)
    {
        const double value = set.getDoubleValue(key, missing);
        // The test is made on the float: 1e39 is finite as a double but not as a float, so it
        // yields the missing value.
        return std::isfinite((float) value) ? (float) value : missing;
    }
}

void storedLight::saveColour(SxPropertySet& set, const juce::String& prefix, PackedColor colour)
{
    set.setFloatValue(prefix + ".red", packed::red(colour));
    set.setFloatValue(prefix + ".green", packed::green(colour));
    set.setFloatValue(prefix + ".blue", packed::blue(colour));
    set.setFloatValue(prefix + ".alpha", packed::alpha(colour));
}

PackedColor storedLight::loadColour(const SxPropertySet& set, const juce::String& prefix)
{
    // Alpha comes first in packed::make, unlike the order in which saveColour writes the channels.
    return packed::make(storedByte(set, prefix + ".alpha"), storedByte(set, prefix + ".red"),
                        storedByte(set, prefix + ".green"), storedByte(set, prefix + ".blue"));
}

void storedLight::storeChild(SxPropertySet& parent, const juce::String& key, const SxPropertySet& child)
{
    const auto xml = child.createPlistXml();
    parent.setValue(key, xml.get());
}

bool storedLight::readChild(const SxPropertySet& parent, const juce::String& key, SxPropertySet& child)
{
    const auto xml = parent.getXmlValue(key);
    if (xml == nullptr)
        return false;
    child.restoreFromPlist(*xml);
    return true;
}

void SxLight::saveToPropertySet(SxPropertySet& parent, const juce::String& key) const
{
    SxPropertySet set;
    set.setIntValue("lightType", lightType);
    set.setFloatValue("lightDirection.azimuth", lightDirection.azimuth);
    set.setFloatValue("lightDirection.elevation", lightDirection.elevation);
    storedLight::saveColour(set, "lightColor", lightColor);
    set.setFloatValue("lightStrength", lightStrength);
    storedLight::saveColour(set, "shadowColor", shadowColor);
    set.setFloatValue("shadowStrength", shadowStrength);
    set.setFloatValue("shadowHeight", shadowHeight);
    set.setFloatValue("shadowRadius", shadowRadius);
    set.setFloatValue("featherDistance", featherDistance);
    set.setIntValue("selected", selected ? 1 : 0);
    set.setFloatValue("lightElevationLowerModifier", lightElevationLowerModifier);
    set.setFloatValue("lightElevationUpperModifier", lightElevationUpperModifier);
    storedLight::storeChild(parent, key, set);
}

void SxLight::loadFromPropertySet(const SxPropertySet& parent, const juce::String& key)
{
    SxPropertySet set;
    // Without stored XML the light keeps its present values. With it, each field below is
    // overwritten, and an absent key gives its fallback, not the old value.
    if (!storedLight::readChild(parent, key, set))
        return;
    lightType = set.getIntValue("lightType", 0);
    lightDirection.azimuth = storedFloat(set, "lightDirection.azimuth");
    lightDirection.elevation = storedFloat(set, "lightDirection.elevation");
    lightColor = storedLight::loadColour(set, "lightColor");
    lightStrength = storedFloat(set, "lightStrength");
    shadowColor = storedLight::loadColour(set, "shadowColor");
    shadowStrength = storedFloat(set, "shadowStrength");
    shadowHeight = storedFloat(set, "shadowHeight");
    shadowRadius = storedFloat(set, "shadowRadius");
    featherDistance = storedFloat(set, "featherDistance");
    selected = set.getIntValue("selected", 0) != 0;
    lightElevationLowerModifier = storedFloat(set, "lightElevationLowerModifier");
    // The one float here that falls back to 1 instead of 0.
    lightElevationUpperModifier = storedFloat(set, "lightElevationUpperModifier", 1.0f);
    // This must follow the angles and both modifiers, since it reads all four.
    direction = getLightDirection();
}

SxLight makeStandardLight()
{
    // White at alpha 127 of 255, about half. The constructor has already set direction, which does
    // not depend on selected.
    SxLight light(-0.375f, 0.5f, packed::make(127, 255, 255, 255));
    light.selected = true;
    return light;
}
