#pragma once
// How preset listings are ordered and how the user's favourite presets are stored.
#include <juce_core/juce_core.h>

#include <vector>

namespace presetorder
{
// Lower-cased file names in natural order: runs of digits compare by value, so "Preset 2"
// sorts before "Preset 10". A strict "less than" for std::sort.
bool compareFileNamesNaturally(const juce::File& a, const juce::File& b);
void sortNaturally(juce::Array<juce::File>& files);

// The stored favourites ("Soft;Warm Light;"): every non-empty piece followed by ";". Text
// after the last ";" was never completed by a write and is ignored.
std::vector<juce::String> parseFavourites(const juce::String& stored);
juce::String joinFavourites(const std::vector<juce::String>& favourites);

// A name holding the separator would be stored as two favourites and split every later
// read, so such a preset cannot be favoured.
bool canBeFavourite(const juce::String& presetName);

// The files whose names are favourites first, then the others; each group keeps the order
// of the listing, not the order the favourites were chosen in.
juce::Array<juce::File> favouritesFirst(const juce::Array<juce::File>& files,
                                        const std::vector<juce::String>& favourites);
} // namespace presetorder
