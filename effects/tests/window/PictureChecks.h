#pragma once
// What the tool-strip tests in the window look at in pictures: how much of a box changed between
// two renders or two snapshots, and how many pixels of a snapshot have a colour a tool draws.
#include "foundation/SxImageRgbaBytes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <functional>

namespace picturecheck
{
    // The part of the component not cut off by any of its parents, in screen pixels.
    inline juce::Rectangle<int> visiblePart(juce::Component& component)
    {
        auto area = component.getScreenBounds();
        for (auto* parent = component.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
            area = area.getIntersection(parent->getScreenBounds());
        return area;
    }

    inline int channelGap(juce::Colour a, juce::Colour b)
    {
        return std::abs(a.getRed() - b.getRed()) + std::abs(a.getGreen() - b.getGreen()) + std::abs(a.getBlue() - b.getBlue());
    }

    inline juce::Colour colourOf(PackedColor p) { return juce::Colour(packed::red(p), packed::green(p), packed::blue(p)); }

    // The summed channel differences of two renders over a box of picture pixels.
    inline long channelDifference(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b, juce::Rectangle<int> box)
    {
        long sum = 0;
        box = box.getIntersection({ 0, 0, a.width, a.height });
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                sum += channelGap(colourOf(a.getPixel(x, y)), colourOf(b.getPixel(x, y)));
        return sum;
    }

    // Pixels of the box whose channels differ by more than a few levels in all.
    inline int changedPixels(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b, juce::Rectangle<int> box)
    {
        int count = 0;
        box = box.getIntersection({ 0, 0, a.width, a.height });
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                count += channelGap(colourOf(a.getPixel(x, y)), colourOf(b.getPixel(x, y))) > 6;
        return count;
    }

    inline int changedPixels(const juce::Image& a, const juce::Image& b, juce::Rectangle<int> box)
    {
        int count = 0;
        box = box.getIntersection(a.getBounds());
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                count += channelGap(a.getPixelAt(x, y), b.getPixelAt(x, y)) > 6;
        return count;
    }

    // Pixels of a snapshot (of its box, when one is given) that pass the test.
    inline int pixelsWhere(const juce::Image& picture, const std::function<bool(juce::Colour)>& test,
                           juce::Rectangle<int> box = { 0, 0, 1 << 20, 1 << 20 })
    {
        int count = 0;
        box = box.getIntersection(picture.getBounds());
        const juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::readOnly);
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                count += test(pixels.getPixelColour(x, y));
        return count;
    }

    inline bool isWhite(juce::Colour c) { return c.getRed() == 255 && c.getGreen() == 255 && c.getBlue() == 255; }
    // The brush tools' tint of their mask.
    inline bool isPureRed(juce::Colour c) { return c.getRed() >= 250 && c.getGreen() <= 5 && c.getBlue() <= 5; }
}
