#pragma once
#include <juce_core/juce_core.h>
#include "SxPropertySet.h"

// A child set kept as one line of plist text under a key of any toolkit property set, so
// that placements and segments persist into plain toolkit sets as well as into SxPropertySet.
void storeChildSet(juce::PropertySet& parent, const juce::String& key, const SxPropertySet& child);
// The child set under the key; empty when the key is missing or its text is not a plist.
SxPropertySet readChildSet(const juce::PropertySet& parent, const juce::String& key);
