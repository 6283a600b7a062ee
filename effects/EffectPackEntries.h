#pragma once
// Names of resource-pack entries as the styles store and pick them. Old presets and projects
// store an entry as a file name ("paper-01.jpg"), some with the folder it was installed in
// ("Washes/paper-01.PNG"); the packs name it bare.
#include <juce_core/juce_core.h>

namespace packEntries
{
    // The stored name as the pack names it: the folder (either slash) and a ".jpg" / ".png"
    // ending in any case dropped; "a-none" or empty become the pack's first entry (empty
    // when the pack has none).
    juce::String storedEntryName(const juce::String& stored, const char* pack);

    // The name with folder and image ending dropped, "a-none" and empty kept as they are, for
    // styles to which "a-none" means "no picture".
    juce::String bareEntryName(const juce::String& stored);

    // A uniformly drawn index in 0 … count − 1 from the process's random generator; 0 when
    // count is not positive.
    int randomIndex(int count);

    // A random entry name of a pack, empty when the pack has none.
    juce::String randomEntryName(const char* pack);
}
