/*
 * Reduces stored entry names to bare ones, falls back to a pack's first entry, and draws entries
 * at random.
 */
#include "EffectPackEntries.h"

#include "foundation/SxResourcePack.h"
#include "foundation/SxSystemRandom.h"

#include <algorithm>

namespace packEntries
{
    juce::String bareEntryName(const juce::String& stored)
    {
        // Cuts at both separators, so "a/b\paper.jpg" ends as "paper"; a name with neither passes
        // whole.
        juce::String name = stored.fromLastOccurrenceOf("/", false, false).fromLastOccurrenceOf("\\", false, false);
        if (name.endsWithIgnoreCase(".jpg") || name.endsWithIgnoreCase(".png"))
            name = name.dropLastCharacters(4);
        return name;
    }

    juce::String storedEntryName(const juce::String& stored, const char* pack)
    {
        const juce::String name = bareEntryName(stored);
        // An empty name and "a-none" both lead to the pack's first entry.
        if (name.isNotEmpty() && name != "a-none")
            return name;
        const juce::StringArray names = getResourcePackEntryNames(pack, false);
        return names.isEmpty() ? juce::String() : names[0];
    }

    int randomIndex(int count)
    {
        if (count <= 0)
            return 0;
        // The cast rounds down, so 5 entries and a draw of 0.5 give 2; the cap keeps a product
        // that reaches count on the last index.
        return std::min(count - 1, (int) ((float) count * systemRandomFloat()));
    }

    juce::String randomEntryName(const char* pack)
    {
        const juce::StringArray names = getResourcePackEntryNames(pack, false);
        return names.isEmpty() ? juce::String() : names[randomIndex(names.size())];
    }
}
