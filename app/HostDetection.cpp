/*
 * Works out which host program started this one from a piece of text, either the command line or
 * the parent program's path, and answers questions about the resulting code. The functions keep no
 * state. Text that fits no known host gives notHosted.
 */
#include "HostDetection.h"

#include <algorithm>
#include <initializer_list>

namespace
{
    bool isOneOf(int value, std::initializer_list<int> values)
    {
        return std::find(values.begin(), values.end(), value) != values.end();
    }

    // The last part of a path without its extension; host texts may be paths of either
    // platform, so both separators count.
    juce::String fileNameWithoutExtension(const juce::String& path)
    {
        // Folders go before the extension, so a dot in a folder name does no harm:
        // "a\b.c\Rozev.exe" becomes "Rozev.exe", then "Rozev".
        const auto name = path.fromLastOccurrenceOf("/", false, false).fromLastOccurrenceOf("\\", false, false);
        return name.containsChar('.') ? name.upToLastOccurrenceOf(".", false, false) : name;
    }
}

namespace HostCode
{
    // The first match wins, so a path holding both "lightroom" and "photoshop" counts as
    // lightroom. Only the "Rozev" test is case-sensitive and needs the whole file name.
    int fromHostText(const juce::String& hostText)
    {
        if (hostText.containsIgnoreCase("lightroom"))
            return lightroom;
        if (hostText.containsIgnoreCase("photoshop"))
            return photoshop;
        if (hostText.containsIgnoreCase("paintShop"))
            return paintShop;
        if (fileNameWithoutExtension(hostText) == "Rozev" || hostText.containsIgnoreCase("Affinity"))
            return affinityRozev;
        return notHosted;
    }

    juce::String chooseHostText(const juce::String& commandLine, const juce::String& parentProgramPath)
    {
        if (commandLine == hostArgument || parentProgramPath.isEmpty())
            return commandLine;
        return parentProgramPath;
    }

    // Codes 1 and 7 stand for groups, which makes the order of arguments matter: matches(5, 7) is
    // true, matches(7, 5) is false.
    bool matches(int hostCode, int code)
    {
        if (code == 1)
            return isOneOf(hostCode, { 1, photoshop, aperture, lightroom, photos, paintShop, affinityRozev, otherHandOverHost });
        if (code == 7)
            return isOneOf(hostCode, { 5, 6, 7 });
        return hostCode == code;
    }

    bool usesHandOverFiles(int hostCode)
    {
        return isOneOf(hostCode, { photoshop, paintShop, affinityRozev, otherHandOverHost });
    }
}
