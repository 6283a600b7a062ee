#pragma once
// Routines shared by several widgets.
#include <juce_gui_basics/juce_gui_basics.h>

// A copy of the image in ARGB. With recolour, every pixel becomes the highlight turquoise
// blended toward white by its brightness, keeping its alpha (black turns turquoise, white
// stays white); otherwise a 2-pixel turquoise rounded outline is drawn on the copy.
juce::Image makeHighlightedImage(const juce::Image& image, bool recolour);

// A white message in a bubble beside the component, in the main component and the
// application's look, for the given time or until clicked; it deletes itself.
void showBubbleMessage(juce::Component& component, const juce::String& text, juce::Point<int> offset,
                       int milliseconds);

// Hides the component and deletes it from the message loop. For components that close from
// inside one of their own (or a child's) mouse, key or command callbacks, which must not
// return into a deleted component.
void deleteAsynchronously(juce::Component* component);
