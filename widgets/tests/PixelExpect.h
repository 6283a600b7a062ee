#pragma once
#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

// Checks a pixel of a snapshot (straight alpha) against a colour, within a tolerance.
inline void expectPixel(const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 2)
{
    const auto c = image.getPixelAt(x, y);
    const auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    EXPECT_TRUE(close(c.getRed(), expected.getRed()) && close(c.getGreen(), expected.getGreen())
                && close(c.getBlue(), expected.getBlue()) && close(c.getAlpha(), expected.getAlpha()))
        << "at (" << x << ", " << y << "): " << c.toDisplayString(true) << ", expected "
        << expected.toDisplayString(true);
}
