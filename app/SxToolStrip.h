#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

class SxTool;

// Puts a tool's button into a tool strip (an effect's tool panel, a wizard's tool row) at the
// bounds (a relative-rectangle expression, or fixed bounds) and lets it take the user's clicks,
// so that pressing it selects it and hovering shows its over picture. A tool ignores the mouse
// until it is placed: one that is never shown itself (a tool bar's entry has a button of its
// own) must not catch clicks meant for what lies under it. The strip owns the tool only when
// it deletes its children.
void placeToolInStrip(juce::Component& strip, SxTool& tool, const juce::String& boundsExpression);
void placeToolInStrip(juce::Component& strip, SxTool& tool, juce::Rectangle<int> bounds);
