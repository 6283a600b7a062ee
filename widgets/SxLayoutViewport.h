#pragma once
// The scrolling viewport of the layout containers. The program's own scroller (drag and
// kinetic scrolling) sits in the pickers library, above the widgets, so the containers make
// their viewport through a maker that the pickers install; without one they use the toolkit's
// plain viewport.
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Makes a viewport of that name; dragScroll asks for vertical scrolling by dragging.
using SxLayoutViewportMaker = std::unique_ptr<juce::Viewport> (*)(const juce::String& name, bool dragScroll);

// Null goes back to the plain viewport.
void setLayoutViewportMaker(SxLayoutViewportMaker maker);

std::unique_ptr<juce::Viewport> makeLayoutViewport(const juce::String& name, bool dragScroll);
