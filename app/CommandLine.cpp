/*
 * Turns command-line text into small request values: the text is first classed by its prefix or
 * its ending, then its paths are stripped of quotes. No state is kept between calls.
 */
#include "CommandLine.h"

namespace
{
    const juce::String batchToken { "-r" };

    juce::String trimmedAndUnquoted(const juce::String& text)
    {
        // The first trim brings the quotes to the ends, where withoutQuotes looks for them; the
        // second removes blanks that stood inside the quotes.
        return CommandLine::withoutQuotes(text.trim()).trim();
    }
}

namespace CommandLine
{
    juce::String fromArguments(const juce::StringArray& arguments)
    {
        return arguments.joinIntoString(" ");
    }

    juce::String withoutQuotes(const juce::String& text)
    {
        auto s = text;
        if (s.startsWithChar('"'))
            s = s.trimCharactersAtStart("\"").trimCharactersAtStart("\\");
        if (s.endsWithChar('"'))
            s = s.dropLastCharacters(1);
        return s;
    }

    bool isBatch(const juce::String& commandLine)
    {
        return commandLine.startsWith(batchToken);
    }

    StartupRequest parseStartup(const juce::String& commandLine)
    {
        if (commandLine.isEmpty())
            return {};

        if (! isBatch(commandLine))
            return { StartupRequest::Kind::openPath, withoutQuotes(commandLine), {} };

        // This may take the outer quotes of two separately quoted paths, so each side is unquoted
        // again after the split. "a.jpg","b.jpg" becomes a.jpg","b.jpg here, is cut at index 6,
        // and ends as a.jpg and b.jpg.
        const auto paths = withoutQuotes(commandLine.substring(batchToken.length()).trim());
        const int comma = paths.indexOfChar(',');
        // Without a comma the whole text is the input and the output path stays empty.
        if (comma < 0)
            return { StartupRequest::Kind::batch, trimmedAndUnquoted(paths), {} };
        return { StartupRequest::Kind::batch, trimmedAndUnquoted(paths.substring(0, comma)),
                 trimmedAndUnquoted(paths.substring(comma + 1)) };
    }

    SecondInstanceRequest parseSecondInstance(const juce::String& commandLine, const juce::String& projectExtension)
    {
        if (commandLine.isEmpty())
            return {};

        const auto path = withoutQuotes(commandLine);
        for (const auto& extension : { juce::String(".qhp"), juce::String(".qrp"), "." + projectExtension })
            if (path.endsWithIgnoreCase(extension))
                return { SecondInstanceRequest::Kind::openProject, path };
        return { SecondInstanceRequest::Kind::openImage, path };
    }
}
