#pragma once
// What the wizards' side panels share: a main tab holding a vertical scroller over the
// component that carries the controls, and fixed places for named children once laid out.
#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

class SxComponent;

// Adds "mainTab" (253 × 600) to the panel with an "sxScroller" (vertical bar only, 8 pixels,
// no sideways dragging) inside it over "scrollerInsideComponent" (316, 0, 243 × 268), which it
// returns: the scroller owns it.
SxComponent* buildWizardScrollerTab(juce::Component& panel);
// Lays the three out at fixed places: the main tab over the panel, the scroller its full height.
void placeWizardScrollerTab(juce::Component& panel);

struct SxFixedChildBounds
{
    const char* name;
    juce::Rectangle<int> bounds;
};

// Each named descendant leaves its bounds expression and takes its rectangle; names that
// are not there are passed over.
void placeChildrenAt(juce::Component& root, std::initializer_list<SxFixedChildBounds> children);
