#include "SxStroke.h"
#include <algorithm>
#include "SxPropertySet.h"
#include "SxStoredBlock.h"
#include "SxStoredNumber.h"

namespace
{
    constexpr size_t floatsPerPoint = 6;

    void readBlockPoints(Path& points, const juce::MemoryBlock& block)
    {
        sxblock::Reader reader { block };
        const bool current = reader.readInt() == sxblock::marker;
        const size_t perPoint = current ? floatsPerPoint * 4 : 8;
        if (!current)
            reader.offset = 0; // the older form has no marker

        const int count = sxblock::boundedCount(reader.readInt(), reader.remaining(), perPoint);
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
            points.add(p);
        }
    }

    void readNestedPoints(Path& points, SxPropertySet nested)
    {
        // Every point takes two keys, so the set's size bounds a forged count.
        const int count = std::clamp(nested.getIntValue("Count", 0), 0, nested.getAllProperties().size() / 2);
        for (int i = 0; i < count; ++i)
        {
            const juce::String item = "Item=" + juce::String(i);
            points.add(PathPoint(readStoredFloat(nested, item + "ValueX"), readStoredFloat(nested, item + "ValueY")));
        }
    }

    int storedColourComponent(const juce::PropertySet& set, const char* key)
    {
        return std::clamp(set.getIntValue(key, 255), 0, 255);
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
    opacity = nested.containsKey("mOpacity") ? readStoredFloat(nested, "mOpacity") : 1.0f;
    // A stroke stored without a diameter was drawn with the wizard's default brush.
    diameter = nested.containsKey("mDiameter") ? readStoredFloat(nested, "mDiameter") : 50.0f;
    softness = nested.containsKey("mSoftness") ? readStoredFloat(nested, "mSoftness") : 1.0f;
    style = nested.getIntValue("strokeStyle", paint);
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
