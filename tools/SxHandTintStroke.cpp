#include "SxHandTintStroke.h"

#include "colour/strokes/SxStoredBlock.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxStoredNumber.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    // Every mask colour takes four keys: a forged "count" cannot ask for more than the set holds.
    constexpr int keysPerMaskColor = 4;

    juce::String maskColorKey(int index, const char* channel)
    {
        return "colorMaskColor" + juce::String(index) + "." + channel;
    }

    // A stored channel beyond a byte would wrap into another colour: it is held at the ends.
    uint8_t storedChannel(const juce::PropertySet& set, const juce::String& key, int fallback)
    {
        return (uint8_t) std::clamp(set.getIntValue(key, fallback), 0, 255);
    }

    // As the replay draws a stored diameter: none below 0, none beyond the largest tip.
    float drawableDiameter(float diameter)
    {
        if (std::isnan(diameter))
            return 0.0f;
        return std::clamp(diameter, 0.0f, SxHandTintStroke::largestDiameter);
    }
}

float SxHandTintStroke::remapCoordinates(const PathPoint& newSize, const PathPoint& oldSize)
{
    const float ratio = newSize.x / oldSize.x;
    for (float& d : brushDiameters)
        d *= ratio;
    return SxStroke::remapCoordinates(newSize, oldSize);
}

juce::String SxHandTintStroke::encodeDiameters(const std::vector<float>& diameters)
{
    // The block keeps room for 8 bytes a diameter although it fills only 4: readers skip the rest.
    const size_t n = diameters.size();
    juce::MemoryBlock block(8 * n + 4, true);
    auto* bytes = static_cast<char*>(block.getData());
    const auto count = juce::ByteOrder::swapIfBigEndian((uint32_t) n);
    std::memcpy(bytes, &count, 4);
    for (size_t i = 0; i < n; ++i)
    {
        uint32_t word;
        std::memcpy(&word, &diameters[i], 4);
        word = juce::ByteOrder::swapIfBigEndian(word);
        std::memcpy(bytes + 4 + 4 * i, &word, 4);
    }
    return encodeBlockText(block);
}

std::vector<float> SxHandTintStroke::decodeDiameters(const juce::String& text, size_t maxCount)
{
    juce::MemoryBlock block;
    // Only the count and the diameters a stroke can use are decoded, whatever the text claims.
    decodeBlockText(text, block, 4 + 4 * maxCount);
    sxblock::Reader reader { block };
    const int stored = reader.readInt();
    const size_t n = stored <= 0 ? 0 : std::min((size_t) stored, maxCount);
    std::vector<float> diameters;
    diameters.reserve(n);
    for (size_t i = 0; i < n; ++i)
        diameters.push_back(reader.readFloat());
    return diameters;
}

void SxHandTintStroke::saveToPropertySet(SxPropertySet& set, const juce::String& key) const
{
    // The stroke's own keys come first, as the stroke writes them.
    SxStroke::saveToPropertySet(set, key);
    SxPropertySet nested = set.getPropertySetValue(key);
    nested.setIntValue("count", (int) colorMaskColors.size());
    for (int i = 0; i < (int) colorMaskColors.size(); ++i)
    {
        const PackedColor c = colorMaskColors[(size_t) i];
        nested.setIntValue(maskColorKey(i, "red"), packed::red(c));
        nested.setIntValue(maskColorKey(i, "green"), packed::green(c));
        nested.setIntValue(maskColorKey(i, "blue"), packed::blue(c));
        nested.setIntValue(maskColorKey(i, "alpha"), packed::alpha(c));
    }
    nested.setFloatValue("hueVariance", hueVariance);
    nested.setStringValue("brushDiameterList", encodeDiameters(brushDiameters));
    set.setPropertySetValue(key, nested);
}

void SxHandTintStroke::loadFromPropertySet(const SxPropertySet& set, const juce::String& key)
{
    if (! sxblock::holdsXml(set, key))
        return;
    SxStroke::loadFromPropertySet(set, key);
    diameter = drawableDiameter(diameter);

    SxPropertySet nested = set.getPropertySetValue(key);
    const int held = std::min(maxMaskColors, nested.getAllProperties().size() / keysPerMaskColor);
    const int count = std::clamp(nested.getIntValue("count", 0), 0, held);
    colorMaskColors.clear();
    for (int i = 0; i < count; ++i)
        colorMaskColors.push_back(packed::make(storedChannel(nested, maskColorKey(i, "alpha"), 0),
                                               storedChannel(nested, maskColorKey(i, "red"), 0),
                                               storedChannel(nested, maskColorKey(i, "green"), 0),
                                               storedChannel(nested, maskColorKey(i, "blue"), 0)));
    hueVariance = readStoredFloat(nested, "hueVariance");

    const juce::String list = nested.getValue("brushDiameterList");
    if (list.isEmpty())
    {
        // Written before the size could change within a stroke: one diameter throughout.
        brushDiameters.assign((size_t) points.size(), diameter);
        return;
    }
    // One diameter per point: a longer list has nothing to describe.
    brushDiameters = decodeDiameters(list, (size_t) points.size());
    std::transform(brushDiameters.begin(), brushDiameters.end(), brushDiameters.begin(), drawableDiameter);
}
