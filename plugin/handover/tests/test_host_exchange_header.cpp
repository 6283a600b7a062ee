/*
 * Feeds hand-assembled bytes to the header reader and checks which lengths it accepts. The helpers
 * build a byte vector, readBytes puts it into a temporary file and reads it, and the tests look at
 * the key, the action data length or the refusal. The format's writer takes no part, so lengths it
 * would not produce can be tried.
 */
#include "HostExchangeFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    using Bytes = std::vector<uint8_t>;

    void appendInt32(Bytes& bytes, int32_t value)
    {
        // Lowest byte first, whatever the machine's own order. The shift is done on the unsigned
        // value, so -1 becomes four bytes of 255.
        for (int i = 0; i < 4; ++i)
            bytes.push_back((uint8_t) ((uint32_t) value >> (8 * i)));
    }

    // The length is passed in because the text may hold zero bytes, where strlen would stop.
    void appendText(Bytes& bytes, const char* text, size_t length)
    {
        bytes.insert(bytes.end(), text, text + length);
    }

    // appKey as stored (length counting the closing zero), the action data length, then `rest`
    // bytes of anything.
    Bytes header(const char* key, int32_t actionDataLength, size_t rest)
    {
        Bytes bytes;
        appendInt32(bytes, (int32_t) std::strlen(key) + 1);
        appendText(bytes, key, std::strlen(key) + 1);
        appendInt32(bytes, actionDataLength);
        bytes.resize(bytes.size() + rest, 7);
        return bytes;
    }

    Bytes withoutLast(Bytes bytes, size_t count)
    {
        bytes.resize(bytes.size() - count);
        return bytes;
    }

    HostExchangeRead<HostExchangeHeader> readBytes(const Bytes& bytes)
    {
        // Deletes the file when the function returns; the record handed back keeps its own copy of
        // the key.
        const juce::TemporaryFile file;
        file.getFile().replaceWithData(bytes.data(), bytes.size());
        return readHostExchangeHeader(file.getFile());
    }
}

TEST(HostExchangeHeader, ReadsTheKeyAndTheActionDataLength)
{
    const auto interactive = readBytes(header("Ondelle", 0, 100));
    ASSERT_TRUE(interactive);
    EXPECT_EQ(interactive->appKey, "Ondelle");
    EXPECT_EQ(interactive->actionDataLength, 0);

    // The 20 bytes announced are exactly the 20 that follow, the largest length this file allows.
    const auto recorded = readBytes(header("Pintora - Oil", 20, 20));
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->appKey, "Pintora - Oil");
    EXPECT_EQ(recorded->actionDataLength, 20);

    Bytes zeroInside;
    appendInt32(zeroInside, 6);
    // The literal is A, b, 0, c, d and its own closing zero, so six bytes match the stored length.
    appendText(zeroInside, "Ab\0cd", 6);
    appendInt32(zeroInside, 0);
    const auto cut = readBytes(zeroInside);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->appKey, "Ab") << "the key ends at its first zero byte";
}

TEST(HostExchangeHeader, RefusesFilesWhoseLengthsDoNotFit)
{
    auto keyLength = [](int32_t length)
    {
        Bytes bytes;
        appendInt32(bytes, length);
        bytes.resize(bytes.size() + 64, 'a');
        return bytes;
    };

    // The limits are missed by one where that is possible: 65 bytes of key with 64 present, and
    // 101 of action data with 100. Length 0 is refused because even an empty key stores its
    // closing zero, and so has length 1.
    const struct { const char* what; Bytes bytes; } cases[] = {
        { "empty file", {} },
        { "key length 0", keyLength(0) },
        { "negative key length", keyLength(-5) },
        { "key longer than the file", keyLength(65) },
        { "huge key length", keyLength(0x7fffffff) },
        { "no action data length", withoutLast(header("Ondelle", 0, 0), 4) },
        { "negative action data length", header("Ondelle", -1, 100) },
        { "action data past the end", header("Ondelle", 101, 100) },
    };

    for (const auto& c : cases)
        EXPECT_FALSE(readBytes(c.bytes)) << c.what;
}

TEST(HostExchangeHeader, AMissingFileCannotBeOpened)
{
    const juce::File missing("/nonexistent/.CorvImg.dat");
    EXPECT_FALSE(canOpenForUpdate(missing));
    EXPECT_FALSE(readHostExchangeHeader(missing));
    // The folder exists, so existence alone must not be enough.
    EXPECT_FALSE(canOpenForUpdate(juce::File::getSpecialLocation(juce::File::tempDirectory))) << "a folder";
}
