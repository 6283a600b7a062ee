#pragma once
// What the widgets need of the component tree beyond the toolkit's own calls: bound
// expressions that a component keeps as text, and a search of all descendants by name.
#include <juce_gui_basics/juce_gui_basics.h>

// Places the component by a relative-rectangle expression with four terms, x, y, right and
// bottom ("0, 0, left + parent.width, top + 44"), and keeps the text so that layouts can read
// back what the component was last given.
void setBoundsExpression(juce::Component& component, const juce::String& expression);

// The expression last given to the component; empty when it has none.
juce::String getBoundsExpression(const juce::Component& component);

// Drops the expression and its positioner; the component keeps its current bounds.
void removeBoundsExpression(juce::Component& component);

// Every descendant, in the order the widgets rely on: the direct children from the last added
// to the first, then, again from the last child to the first, the same for each child.
juce::Array<juce::Component*> collectDescendants(const juce::Component& root);

// The first descendant in that order whose component name is the given one, or null.
juce::Component* findDescendantByName(const juce::Component& root, const juce::String& name);
