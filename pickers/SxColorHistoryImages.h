#pragma once
// The small pictures of the colour widgets and the palette list, drawn once at double
// resolution (the widgets show them at half their pixel size) and shared through the
// toolkit's image cache.
#include <juce_graphics/juce_graphics.h>

namespace colorhistoryimages
{
    // Button glyphs: white when normal, grey #4D4D4D when pressed.
    inline const juce::Colour normalGlyph { 0xffffffff };
    inline const juce::Colour pressedGlyph { 0xff4d4d4d };

    // A plus sign centred in width × height, transparent around it.
    juce::Image plusSign(int width, int height, juce::Colour colour);
    juce::Image minusSign(int width, int height, juce::Colour colour);
    // Two stacked sheets: the load button of the compact widgets.
    juce::Image stackedSheets(int width, int height, juce::Colour colour);
    // Two circular arrows, 48 × 48: the reset button (light grey normal, turquoise pressed).
    juce::Image circularArrows(juce::Colour colour);
    // The delete icon of a palette thumbnail, 46 × 46: a white cross in a grey ring.
    juce::Image deleteCross();
    // 108 × 108: white outside, a turquoise band inside, transparent centre.
    juce::Image selectionFrame();
    // 220 × 220: a soft black shadow behind a thumbnail.
    juce::Image softShadow();
}
