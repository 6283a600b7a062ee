#include "SxUtilities.h"
#include <atomic>
#include <cstdlib>
#include <cxxabi.h>
#include "SxNumberText.h"

int getCpuCount()
{
    // Any thread that fills the cache computes the same value, so a race is harmless.
    static std::atomic<int> cpuCount { -1 };

    int count = cpuCount.load(std::memory_order_relaxed);
    if (count < 0)
    {
        count = juce::SystemStats::getNumCpus();
        cpuCount.store(count, std::memory_order_relaxed);
    }
    return count;
}

int getPhysicalMemoryMB()
{
    return juce::SystemStats::getMemorySizeInMegabytes() + 1;
}

namespace
{
    std::atomic<juce::int64> generalStartMs { 0 };
    std::atomic<juce::int64> renderStartMs { 0 };

    void logSecondsSince(const std::atomic<juce::int64>& startMs, const juce::String& label)
    {
        const double seconds = (double) (juce::Time::currentTimeMillis() - startMs.load()) / 1000.0;
        // A label without its trailing blank would run into the total ("Render CompleteTotal").
        const bool separated = label.isEmpty() || juce::CharacterFunctions::isWhitespace(label.getLastCharacter());
        juce::Logger::writeToLog(label + (separated ? "" : " ") + "Total : " + toNumberText(seconds));
    }

    // A g++ type name: <length><identifier> or a nested N…E name. Plain names are left
    // alone, so a class whose name happens to be a valid mangling keeps it.
    bool looksMangled(const juce::String& name)
    {
        return juce::CharacterFunctions::isDigit(name[0])
            || (name.startsWithChar('N') && name.endsWithChar('E') && juce::CharacterFunctions::isDigit(name[1]));
    }

    juce::String demangle(const juce::String& name)
    {
        if (! looksMangled(name))
            return name;

        int status = 0;
        char* plain = abi::__cxa_demangle(name.toRawUTF8(), nullptr, nullptr, &status);
        const juce::String result = (status == 0 && plain != nullptr) ? juce::String::fromUTF8(plain) : name;
        std::free(plain);
        return result;
    }

    // Everything after the last "::" that lies outside template arguments.
    juce::String withoutNamespace(const juce::String& name)
    {
        int depth = 0;
        int start = 0;
        for (int i = 0; i < name.length(); ++i)
        {
            const auto c = name[i];
            if (c == '<')
                ++depth;
            else if (c == '>')
                --depth;
            else if (depth == 0 && c == ':' && name[i + 1] == ':')
                start = i + 2;
        }
        return name.substring(start);
    }
}

void startTiming()
{
    generalStartMs.store(juce::Time::currentTimeMillis());
}

void startRenderTiming()
{
    renderStartMs.store(juce::Time::currentTimeMillis());
}

void logElapsedTime(const juce::String& label)
{
    logSecondsSince(generalStartMs, label);
}

void logRenderElapsedTime(const juce::String& label)
{
    logSecondsSince(renderStartMs, label);
}

void checkpointTiming(const juce::String&)
{
    [[maybe_unused]] const auto now = juce::Time::currentTimeMillis();
}

juce::String stripClassPrefix(const juce::String& typeName)
{
    return withoutNamespace(demangle(typeName).replace("class ", "", true));
}
