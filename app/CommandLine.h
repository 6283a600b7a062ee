#pragma once
#include <juce_core/juce_core.h>

// The program's command line: "-r" with an input and an output path joined by a comma (the
// batch render), a plain path to open, or the host argument. The parsing here is pure text
// work; whoever acts on the result checks that the paths exist.
namespace CommandLine
{
    // The command line as one text, as the launching program wrote it: the arguments joined by
    // one blank, without added quotes, so that a single argument keeps its blanks ("photoshop ").
    juce::String fromArguments(const juce::StringArray& arguments);

    // The quote rule: a text that starts with a double quote loses its leading run of quotes
    // and then its leading run of backslashes; one that ends with a double quote loses it.
    juce::String withoutQuotes(const juce::String& text);

    bool isBatch(const juce::String& commandLine);

    struct StartupRequest
    {
        enum class Kind { nothing, batch, openPath };

        Kind kind = Kind::nothing;
        juce::String inputPath;    // batch input, or the path to open
        juce::String outputPath;   // batch output
    };

    // What the start-up command line asks for. The batch form drops its leading "-r" token and
    // splits the rest once, at its first comma; each side is trimmed and unquoted, so paths
    // keep every other character ("/home/ann/my-raw/x.jpg" survives, and so do commas in the
    // output path).
    StartupRequest parseStartup(const juce::String& commandLine);

    struct SecondInstanceRequest
    {
        enum class Kind { nothing, openProject, openImage };

        Kind kind = Kind::nothing;
        juce::String path;
    };

    // What another instance's command line asks for: a project when the unquoted path ends
    // (ignoring case) with ".qhp", ".qrp" or "." + projectExtension, otherwise an image (to be
    // opened only when it names an existing file).
    SecondInstanceRequest parseSecondInstance(const juce::String& commandLine, const juce::String& projectExtension);
}
