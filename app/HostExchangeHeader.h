#pragma once
#include <juce_core/juce_core.h>

#include <optional>

// The names of the hand-over files in the user's profile folder.
namespace HandOverFileName
{
    constexpr const char* image = ".CorvImg.dat";
    constexpr const char* flag = ".CorvFlag.dat";
    constexpr const char* done = ".CorvData.dat";
    constexpr const char* actionData = ".CorvActionData.dat";
}

// The start of a host's hand-over image file: the application key (an int32 length that
// counts a closing zero byte, then the bytes) and the int32 length of the recorded action data.
struct HostExchangeHeader
{
    // The key is a category title; longer ones are refused as damage.
    static constexpr int maxAppKeyBytes = 4096;

    juce::String appKey;
    int actionDataLength = 0;
};

// Whether the file exists and can be opened for reading and writing.
bool canOpenForUpdate(const juce::File& file);

// The header of the image file, or nothing when the file cannot be opened for reading and
// writing or its lengths do not fit in it (a cut-short or damaged file).
std::optional<HostExchangeHeader> readHostExchangeHeader(const juce::File& imageFile);
