/*
 * Compares preset file names so that numbers inside them sort by value, and turns the favourites
 * list into its stored text and back. The sort puts a listing in natural order; favouritesFirst
 * then splits such a listing into two groups without sorting again.
 */
#include "PresetFileOrder.h"

#include <algorithm>
#include <limits>

namespace presetorder
{
namespace
{
bool isDigit(juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}

// Reads the run of digits at i as a number; very long runs saturate rather than overflow.
juce::uint64 readNumber(const juce::String& s, int& i)
{
    juce::uint64 value = 0;
    for (; i < s.length() && isDigit(s[i]); ++i)
        value = value > (std::numeric_limits<juce::uint64>::max() - 9) / 10 ? value : value * 10 + (juce::uint64) (s[i] - '0');
    return value;
}

// Walks both names together, a run of digits counting as one step: "preset 2" and "preset 10"
// match up to the digits, then 2 < 10 decides. Runs of equal value, such as "01" and "1", do not
// decide, so the walk goes on after them.
bool naturalLess(const juce::String& a, const juce::String& b)
{
    int i = 0, j = 0;
    while (i < a.length() && j < b.length())
    {
        const bool digitA = isDigit(a[i]), digitB = isDigit(b[j]);
        if (digitA && digitB)
        {
            const auto numberA = readNumber(a, i), numberB = readNumber(b, j);
            if (numberA != numberB)
                return numberA < numberB;
            continue;
        }
        // A digit sorts before any other character, which keeps the order consistent when only one
        // name has a number at this place.
        if (digitA != digitB)
            return digitA;
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // With no difference found, the name that ends first is the lesser; two names that end
    // together are equal, so neither is less.
    return i >= a.length() && j < b.length();
}

bool contains(const std::vector<juce::String>& names, const juce::String& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}
} // namespace

bool compareFileNamesNaturally(const juce::File& a, const juce::File& b)
{
    return naturalLess(a.getFileName().toLowerCase(), b.getFileName().toLowerCase());
}

void sortNaturally(juce::Array<juce::File>& files)
{
    // Names that tie, such as "a01" and "A1", keep the order the listing gave them, because the
    // sort is stable.
    std::stable_sort(files.begin(), files.end(), compareFileNamesNaturally);
}

std::vector<juce::String> parseFavourites(const juce::String& stored)
{
    std::vector<juce::String> favourites;
    auto rest = stored.trim();
    for (int end = rest.indexOfChar(';'); end >= 0; end = rest.indexOfChar(';'))
    {
        const auto piece = rest.substring(0, end);
        if (piece.isNotEmpty())
            favourites.push_back(piece);
        rest = rest.substring(end + 1);
    }
    return favourites;
}

juce::String joinFavourites(const std::vector<juce::String>& favourites)
{
    juce::String stored;
    for (const auto& name : favourites)
        stored << name << ";";
    return stored;
}

bool canBeFavourite(const juce::String& presetName)
{
    return presetName.isNotEmpty() && !presetName.containsChar(';');
}

juce::Array<juce::File> favouritesFirst(const juce::Array<juce::File>& files,
                                        const std::vector<juce::String>& favourites)
{
    juce::Array<juce::File> placed;
    // Each file matches exactly one of the two passes, so none is lost or doubled. The extension
    // is left out, so files that share a favourite's name all move to the front.
    for (const bool wantFavourites : { true, false })
        for (const auto& file : files)
            if (contains(favourites, file.getFileNameWithoutExtension()) == wantFavourites)
                placed.add(file);
    return placed;
}
} // namespace presetorder
