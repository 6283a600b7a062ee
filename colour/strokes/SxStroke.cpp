#include "SxStroke.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include "SxPropertySet.h"
#include "SxStoredBlock.h"
#include "SxStoredNumber.h"

namespace
{
    constexpr size_t floatsPerPoint = 6;
    // Points are image pixels; the users cast them to ints. Far beyond any picture's side.
    constexpr float largestCoordinate = 16777216.0f;
    // Brush diameters in pixels, and the automatic-selection marks at −2 … −5 (the renderers
    // take a diameter below 1 as none).
    constexpr float smallestDiameter = -5.0f, largestDiameter = 65535.0f;

    // A coordinate that is not a number reads as 0; every other one is held to the pictures'
    // range.
    float storedCoordinate(float v) noexcept
    {
        return std::isfinite(v) ? std::clamp(v, -largestCoordinate, largestCoordinate) : 0.0f;
    }

    PathPoint storedPoint(PathPoint p) noexcept
    {
        p.x = storedCoordinate(p.x);
        p.y = storedCoordinate(p.y);
        p.z = std::isfinite(p.z) ? p.z : 1.0f;
        for (float* extra : { &p.extra0, &p.extra1, &p.extra2 })
            if (!std::isfinite(*extra))
                *extra = 0.0f;
        return p;
    }

    void readBlockPoints(Path& points, const juce::MemoryBlock& block)
    {
        sxblock::Reader reader { block };
        const bool current = reader.readInt() == sxblock::marker;
        const size_t perPoint = current ? floatsPerPoint * 4 : 8;
        if (!current)
            reader.offset = 0; // the older form has no marker

        // The count first: what remains is measured after it, whatever order a call's
        // arguments are evaluated in.
        const int32_t stored = reader.readInt();
        const int count = sxblock::boundedCount(stored, reader.remaining(), perPoint);
        points.ensureStorageAllocated(count);
        for (int i = 0; i < count; ++i)
        {
            PathPoint p;
            p.x = reader.readFloat();
            p.y = reader.readFloat();
            if (current)
            {
                p.z = reader.readFloat();
                p.extra0 = reader.readFloat();
                p.extra1 = reader.readFloat();
                p.extra2 = reader.readFloat();
            }
            points.add(storedPoint(p));
        }
    }

    void readNestedPoints(Path& points, SxPropertySet nested)
    {
        // Every point takes two keys, so the set's size bounds a forged count.
        const int count = std::clamp(nested.getIntValue("Count", 0), 0, nested.getAllProperties().size() / 2);
        for (int i = 0; i < count; ++i)
        {
            const juce::String item = "Item=" + juce::String(i);
            points.add(storedPoint(PathPoint(readStoredFloat(nested, item + "ValueX"), readStoredFloat(nested, item + "ValueY"))));
        }
    }

    int storedColourComponent(const juce::PropertySet& set, const char* key)
    {
        return readStoredInt(set, key, 0, 255, 255);
    }
}

SxStroke::SxStroke(Path pointsToUse, PackedColor colourToUse, float opacityToUse)
    : points(std::move(pointsToUse)), colour(colourToUse), opacity(opacityToUse)
{
}

float SxStroke::remapCoordinates(const PathPoint& newSize, const PathPoint& oldSize)
{
    for (PathPoint& p : points)
    {
        p.x = p.x * newSize.x / oldSize.x;
        p.y = p.y * newSize.y / oldSize.y;
    }
    diameter = newSize.x / oldSize.x * diameter;
    return diameter;
}

void SxStroke::saveToPropertySet(SxPropertySet& set, const juce::String& key) const
{
    SxPropertySet nested;
    savePointList(points, nested, "mLine");
    nested.setIntValue("mColor.red", packed::red(colour));
    nested.setIntValue("mColor.green", packed::green(colour));
    nested.setIntValue("mColor.blue", packed::blue(colour));
    nested.setIntValue("mColor.alpha", packed::alpha(colour));
    nested.setFloatValue("mOpacity", opacity);
    nested.setFloatValue("mDiameter", diameter);
    nested.setFloatValue("mSoftness", softness);
    nested.setIntValue("strokeStyle", style);
    set.setPropertySetValue(key, nested);
}

void SxStroke::loadFromPropertySet(const SxPropertySet& set, const juce::String& key)
{
    if (!sxblock::holdsXml(set, key))
        return;

    const SxPropertySet nested = set.getPropertySetValue(key);
    loadPointList(points, nested, "mLine");
    colour = packed::make((uint8_t) storedColourComponent(nested, "mColor.alpha"), (uint8_t) storedColourComponent(nested, "mColor.red"),
                          (uint8_t) storedColourComponent(nested, "mColor.green"), (uint8_t) storedColourComponent(nested, "mColor.blue"));
    // A stroke stored without a diameter was drawn with the wizard's default brush; a stored
    // number that is not one reads 0, as every stored float does.
    const auto stored = [&nested](const char* key, float low, float high, float missing) {
        return nested.containsKey(key) ? std::clamp(readStoredFloat(nested, key), low, high) : missing;
    };
    opacity = stored("mOpacity", 0.0f, 1.0f, 1.0f);
    diameter = stored("mDiameter", smallestDiameter, largestDiameter, 50.0f);
    softness = stored("mSoftness", 0.0f, 1.0f, 1.0f);
    // The owners give the style its meaning (the hand tint colours with 6); any int is theirs.
    style = readStoredInt(nested, "strokeStyle", INT32_MIN, INT32_MAX, paint);
}

void savePointList(const Path& points, SxPropertySet& set, const juce::String& key)
{
    juce::MemoryOutputStream out;
    out.writeInt(sxblock::marker);
    out.writeInt(points.size());
    for (const PathPoint& p : points)
        for (const float v : { p.x, p.y, p.z, p.extra0, p.extra1, p.extra2 })
            out.writeFloat(v);
    set.setStringValue(key, out.getMemoryBlock().toBase64Encoding());
}

void loadPointList(Path& points, const SxPropertySet& set, const juce::String& key)
{
    points.clearQuick();

    if (sxblock::holdsXml(set, key))
    {
        readNestedPoints(points, set.getPropertySetValue(key));
        return;
    }

    juce::MemoryBlock block;
    if (sxblock::decode(set, key, block))
        readBlockPoints(points, block);
}
