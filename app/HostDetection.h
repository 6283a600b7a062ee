#pragma once
#include <juce_core/juce_core.h>

// Which host image editor started the program, and the rules that tell it from the command
// line or from the path of the parent process.
namespace HostCode
{
    constexpr int notHosted = 0;
    constexpr int photoshop = 2;
    constexpr int aperture = 3;
    constexpr int lightroom = 4;
    constexpr int photos = 8;
    constexpr int paintShop = 9;
    constexpr int affinityRozev = 10;
    constexpr int otherHandOverHost = 11;

    // The whole command line with which a host's plug-in starts the program (with its blank).
    inline const juce::String hostArgument { "photoshop " };

    // The code that a host text names, by the first rule that matches: "lightroom" anywhere
    // (ignoring case) 4; "photoshop" 2; "paintShop" 9; a file name (without folder and
    // extension) of exactly "Rozev", or "Affinity" anywhere, 10; otherwise 0.
    int fromHostText(const juce::String& hostText);

    // What host detection looks at: the command line when it is the host argument, otherwise
    // the parent process's program path, or the command line when that path is empty.
    juce::String chooseHostText(const juce::String& commandLine, const juce::String& parentProgramPath);

    // The main component's host test isHost(code): code 1 asks whether the program is hosted at
    // all, code 7 whether the code is 5, 6 or 7, any other code whether it is that code.
    bool matches(int hostCode, int code);

    // Whether the host exchanges its images through the hand-over files.
    bool usesHandOverFiles(int hostCode);
}
