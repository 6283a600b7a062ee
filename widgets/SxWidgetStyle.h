#pragma once
// Colours and caption style shared by the widgets.
#include "SxImageTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace sxstyle
{
    // Captions and button labels.
    inline const juce::Colour captionText { 250, 250, 250 };
    constexpr float captionFontHeight = 12.0f;

    // A PackedColor as widgets paint it: each byte over 255.
    inline juce::Colour toColour(PackedColor colour)
    {
        return juce::Colour::fromFloatRGBA(packed::red(colour) / 255.0f, packed::green(colour) / 255.0f,
                                           packed::blue(colour) / 255.0f, packed::alpha(colour) / 255.0f);
    }

    // And back: the colour's four bytes.
    inline PackedColor toPackedColor(juce::Colour colour)
    {
        return packed::make(colour.getAlpha(), colour.getRed(), colour.getGreen(), colour.getBlue());
    }
}
