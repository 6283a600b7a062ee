#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The program's two look-and-feels. So far they draw everything as the toolkit's V2 look does;
// the dark menus, tooltips and bubbles are drawn by the overrides added to them later.

// The main component's look-and-feel, also the toolkit's default.
class SxMainLookAndFeel : public juce::LookAndFeel_V2
{
};

// The main window's look-and-feel: its menu bar, the menus dropping from it, its bubbles.
class SxMainWindowLookAndFeel : public juce::LookAndFeel_V2
{
};
