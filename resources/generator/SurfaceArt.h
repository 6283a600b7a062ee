#pragma once
#include <string>
#include <juce_graphics/juce_graphics.h>

// The pictures that are surfaces rather than glyphs: bars and strips that the layouts stretch,
// rules and dividers, drop shadows, the panel frame's pieces and the button faces. Each is drawn
// so that stretching it along the axis its role stretches leaves no smear: flat fills, edges
// one picture pixel wide, soft shadows that fade to nothing inside their bounds.
namespace surfaceArt
{
    // The program's palette (the look-and-feel's greys and its cyan accent).
    inline const juce::Colour toolbarGrey { 65, 65, 65 };
    inline const juce::Colour panelGrey { 52, 52, 52 };
    inline const juce::Colour barGrey { 77, 77, 77 };
    inline const juce::Colour accent { 81, 196, 212 };

    // Draws the surface the name asks for and returns true, or returns false for a glyph.
    bool drawSurface(juce::Graphics& g, juce::Rectangle<float> bounds, const std::string& name);
}
