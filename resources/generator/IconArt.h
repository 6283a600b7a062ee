#pragma once
#include <string>
#include <juce_graphics/juce_graphics.h>

// Stand-in artwork: a simple glyph per family of icon names (arrows, brushes, erasers, lights,
// flips, undo and redo, segments, tabs, the toolbar's and tools' own glyphs, the tab, segment,
// layer and share menu icons, the empty picture wells and a few more), drawn with the toolkit's
// graphics on a transparent background, coloured by the state the name states ("-hover",
// "-down", "_active", "_light", …). Bars, rules, shadows, the panel frame and button faces are
// surfaces, drawn by SurfaceArt.
juce::Image drawUiIcon(const std::string& name, int width, int height);

// An opaque backdrop for the few icons stored as JPEG (pages, tiles).
juce::Image drawBackdrop(const std::string& name, int width, int height);

// A category's icon: a rounded tile in the category's own hue with a simple motif.
juce::Image drawCategoryIcon(int categoryIndex, int size);
