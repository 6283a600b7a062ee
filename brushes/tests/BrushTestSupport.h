#pragma once
#include <initializer_list>
#include <utility>
#include "SpriteSheet.h"
#include "SxImageRgbaBytes.h"
#include "SxPropertySet.h"
#include "SxSmartPtr.h"

using HeldRgbaImage = SxHeldImage<SxImageRgbaBytes>;

// Atlas description text with the given keys and values, as the resource packs carry it.
inline juce::String atlasDescription(std::initializer_list<std::pair<const char*, juce::String>> entries)
{
    SxPropertySet set;
    for (const auto& [key, value] : entries)
        set.setStringValue(key, value);
    return set.createPlistXml()->toString();
}

// Every pixel the same four bytes, A, R, G, B.
inline SxImageRgbaBytes* filledAtlas(int width, int height, uint8_t a, uint8_t r, uint8_t g, uint8_t b)
{
    auto* image = new SxImageRgbaBytes(width, height);
    for (size_t i = 0; i < image->getNumBytes(); i += 4)
    {
        image->data[i] = a;
        image->data[i + 1] = r;
        image->data[i + 2] = g;
        image->data[i + 3] = b;
    }
    return image;
}

// One cell covering the whole atlas.
inline juce::String wholeAtlasDescription(int width, int height)
{
    return atlasDescription({ { "count", "1" }, { "1_name", "tip" }, { "1_width", juce::String(width) },
                              { "1_height", juce::String(height) } });
}
