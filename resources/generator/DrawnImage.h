#pragma once
// A generated picture drawn pixel by pixel from a function of its position.
#include <algorithm>
#include <functional>
#include <juce_graphics/juce_graphics.h>

namespace generatedImage
{
    inline double clamp01(double v) noexcept { return std::clamp(v, 0.0, 1.0); }

    inline juce::Image drawn(int width, int height, const std::function<juce::Colour(int, int)>& colour)
    {
        juce::Image image(juce::Image::RGB, width, height, false);
        juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.setPixelColour(x, y, colour(x, y));
        return image;
    }
}
