/*
 * Pins the byte layout that SxPropertySet writes and how its reader treats whole, cut and corrupt
 * input. Pairs go through makeSet into a set, through plainBytes or compressedBytes into bytes,
 * and through readPairs back into pairs, so a case can compare either end. The body is a
 * little-endian 32-bit count followed by zero-terminated UTF-8 keys and values; the compressed
 * form is a four-byte tag and a zlib stream of that body. Reading keeps whatever pairs it could
 * get, while the result of readFromStream, seen through readsWhole, tells whether the body was
 * complete.
 */
#include <gtest/gtest.h>
#include <vector>
#include "SxPropertySet.h"

namespace
{
    using Bytes = std::vector<uint8_t>;
    using Pairs = std::vector<std::pair<juce::String, juce::String>>;

    // Sets the pairs in the order given, which the expected bodies depend on: z before a stays z
    // before a.
    SxPropertySet makeSet(const Pairs& pairs)
    {
        SxPropertySet set;
        for (const auto& [key, value] : pairs)
            set.setStringValue(key, value);
        return set;
    }

    // Keys and values are parallel arrays matched by index, so the result keeps the set's order
    // and comparing it with == checks order too.
    Pairs pairsOf(SxPropertySet& set)
    {
        Pairs pairs;
        const auto& all = set.getAllProperties();
        for (int i = 0; i < all.size(); ++i)
            pairs.emplace_back(all.getAllKeys()[i], all.getAllValues()[i]);
        return pairs;
    }

    // Copies the bytes, so the result outlives the temporary block that getMemoryBlock returns.
    Bytes bytesOf(const juce::MemoryBlock& block)
    {
        auto* begin = static_cast<const uint8_t*>(block.getData());
        return Bytes(begin, begin + block.getSize());
    }

    Bytes plainBytes(const SxPropertySet& set)
    {
        juce::MemoryOutputStream out;
        set.writeToStream(out);
        return bytesOf(out.getMemoryBlock());
    }

    Bytes compressedBytes(const SxPropertySet& set)
    {
        juce::MemoryOutputStream out;
        set.writeCompressedToStream(out);
        return bytesOf(out.getMemoryBlock());
    }

    Bytes zlibOf(const Bytes& body)
    {
        juce::MemoryOutputStream out;
        {
            // The inner scope destroys the compressor before out is read, because its destructor
            // finishes the stream and writes the checksum. The level matters: the result is
            // compared byte for byte with what writeCompressedToStream gives.
            juce::GZIPCompressorOutputStream zlib(out, 6);
            zlib.write(body.data(), body.size());
        }
        return bytesOf(out.getMemoryBlock());
    }

    // The first argument is taken by value, so appending to it leaves a caller's cprpTag
    // unchanged.
    Bytes concat(Bytes a, const Bytes& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    const Bytes cprpTag { 0x43, 0x50, 0x52, 0x50 };

    // The stream refers to the caller's bytes without copying them. The result of readFromStream
    // is dropped on purpose, so that damaged input still shows which pairs came through.
    Pairs readPairs(const Bytes& bytes)
    {
        juce::MemoryInputStream in(bytes.data(), bytes.size(), false);
        SxPropertySet set;
        set.readFromStream(in);
        return pairsOf(set);
    }
}

TEST(PropertySetStream, BodyBytesOfKnownSets)
{
    // Each body is checked both ways: the set must write exactly these bytes, and these bytes must
    // read back as the pairs. For the pair a, b that is four bytes of count, then 'a', 0, 'b', 0,
    // eight in all. An empty value is a lone terminator.
    const struct
    {
        const char* name;
        Pairs pairs;
        Bytes body;
    } cases[] = {
        { "empty", {}, { 0, 0, 0, 0 } },
        { "one pair", { { "a", "b" } }, { 1, 0, 0, 0, 'a', 0, 'b', 0 } },
        { "empty value", { { "k", "" } }, { 1, 0, 0, 0, 'k', 0, 0 } },
        { "in insertion order", { { "z", "1" }, { "a", "2" } }, { 2, 0, 0, 0, 'z', 0, '1', 0, 'a', 0, '2', 0 } },
        { "UTF-8", { { "n", juce::String::fromUTF8("\xc3\xa9") } }, { 1, 0, 0, 0, 'n', 0, 0xc3, 0xa9, 0 } },
    };

    for (const auto& c : cases)
    {
        const auto set = makeSet(c.pairs);
        EXPECT_EQ(plainBytes(set), c.body) << c.name;
        EXPECT_EQ(bytesOf(set.writeToMemory()), c.body) << c.name;
        // The compressed form is the tag and the zlib stream of the same body.
        EXPECT_EQ(compressedBytes(set), concat(cprpTag, zlibOf(c.body))) << c.name;
        EXPECT_EQ(readPairs(c.body), c.pairs) << c.name;
        EXPECT_EQ(readPairs(compressedBytes(set)), c.pairs) << c.name;
    }
}

TEST(PropertySetStream, CompressedFormIsAZlibStreamWithItsHeader)
{
    const auto bytes = compressedBytes(makeSet({ { "a", "b" } }));
    // The tag takes bytes 0 to 3 and the zlib header bytes 4 and 5. The assertion stops the test
    // before the checks below could index past the end.
    ASSERT_GT(bytes.size(), 6u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), cprpTag);
    EXPECT_EQ(bytes[4], 0x78); // deflate, 32 KB window
    // A zlib header read as a big-endian 16-bit number is a multiple of 31. For example 0x78 0x9c
    // is 30876, which is 31 times 996.
    EXPECT_EQ(((bytes[4] << 8) | bytes[5]) % 31, 0);
}

TEST(PropertySetStream, ReadingBodiesThatDisagreeWithTheirCount)
{
    // The count is an upper limit, and the end of the data stops the reader earlier. The bytes ff
    // ff ff 7f are 2147483647, yet one pair is read; ff ff ff ff is -1 and gives none. After an
    // empty key its value x is still consumed, or the next pair would start at the wrong string.
    const struct
    {
        const char* name;
        Bytes body;
        Pairs expected;
    } cases[] = {
        { "count 3, two pairs", { 3, 0, 0, 0, 'a', 0, '1', 0, 'b', 0, '2', 0 }, { { "a", "1" }, { "b", "2" } } },
        { "count 1, two pairs", { 1, 0, 0, 0, 'a', 0, '1', 0, 'b', 0, '2', 0 }, { { "a", "1" } } },
        { "negative count", { 0xff, 0xff, 0xff, 0xff, 'a', 0, '1', 0 }, {} },
        { "huge count", { 0xff, 0xff, 0xff, 0x7f, 'a', 0, '1', 0 }, { { "a", "1" } } },
        { "empty key skipped", { 2, 0, 0, 0, 0, 'x', 0, 'b', 0, '2', 0 }, { { "b", "2" } } },
        { "duplicate key keeps first place", { 3, 0, 0, 0, 'a', 0, '1', 0, 'b', 0, '2', 0, 'a', 0, '3', 0 },
          { { "a", "3" }, { "b", "2" } } },
        { "value cut by the end", { 1, 0, 0, 0, 'a', 0, 'x', 'y' }, { { "a", "xy" } } },
        { "key cut by the end", { 2, 0, 0, 0, 'a', 0, '1', 0, 'k', 'e' }, { { "a", "1" }, { "ke", "" } } },
        { "short count", { 1, 0 }, {} },
        { "nothing", {}, {} },
        { "zeros", Bytes(64, 0), {} },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ(readPairs(c.body), c.expected) << c.name;
        // The same body inside an intact zlib stream must give the same pairs, so the leniency
        // belongs to the pair reader and not to one form.
        EXPECT_EQ(readPairs(concat(cprpTag, zlibOf(c.body))), c.expected) << c.name << " (compressed)";
    }
}

TEST(PropertySetStream, CorruptCompressedBodiesGiveWhatCouldBeRead)
{
    const Bytes body { 2, 0, 0, 0, 'a', 0, '1', 0, 'b', 0, '2', 0 };
    // A zlib stream ends with a four-byte Adler-32 checksum, so leaving out the last four bytes
    // keeps all the deflate data.
    const auto zlib = zlibOf(body);

    // 0x12 cannot start a zlib stream: its low four bits name the method and are 2, where deflate
    // is 8.
    EXPECT_TRUE(readPairs(concat(cprpTag, Bytes { 0x12, 0x34, 0x56 })).empty());
    EXPECT_TRUE(readPairs(cprpTag).empty());
    // Cut before the checksum: the pairs are complete.
    EXPECT_EQ(readPairs(concat(cprpTag, Bytes(zlib.begin(), zlib.end() - 4))), (Pairs { { "a", "1" }, { "b", "2" } }));

    // Cut anywhere: never more than the two pairs, never a crash.
    for (size_t cut = 0; cut < zlib.size(); ++cut)
        EXPECT_LE(readPairs(concat(cprpTag, Bytes(zlib.begin(), zlib.begin() + (std::ptrdiff_t) cut))).size(), 2u);
}

TEST(PropertySetStream, ReadingAddsToTheSetWithoutClearingIt)
{
    SxPropertySet set;
    set.setStringValue("kept", "1");
    set.setStringValue("a", "old");

    const Bytes body { 1, 0, 0, 0, 'a', 0, 'n', 'e', 'w', 0 };
    juce::MemoryInputStream in(body.data(), body.size(), false);
    // The existing key a takes the new value in its old place, and kept stays. A caller that wants
    // just the stream's content has to read into a fresh set.
    set.readFromStream(in);

    EXPECT_EQ(pairsOf(set), (Pairs { { "kept", "1" }, { "a", "new" } }));
}

TEST(PropertySetStream, DataAfterTheBodyIsFoundByItsOffset)
{
    const auto set = makeSet({ { "layerName", "Sketch" }, { "layerOpacity", "0.5" } });

    for (const bool compressed : { false, true })
    {
        juce::MemoryOutputStream out;
        out.writeInt(0x33524556); // a caller's own header
        compressed ? set.writeCompressedToStream(out) : set.writeToStream(out);
        // Noted while writing, because the position the reader leaves behind is not relied on: it
        // reads through a buffer and may have gone past the body.
        const auto trailerOffset = out.getPosition();
        out.writeInt(0x12345678);

        juce::MemoryInputStream in(out.getData(), out.getDataSize(), false);
        // Taking the header first leaves the stream at offset 4, so the set has to be read from
        // the current position and not from the start.
        EXPECT_EQ(in.readInt(), 0x33524556);
        SxPropertySet read;
        read.readFromStream(in);
        EXPECT_EQ(pairsOf(read), (Pairs { { "layerName", "Sketch" }, { "layerOpacity", "0.5" } }));

        ASSERT_TRUE(in.setPosition(trailerOffset));
        EXPECT_EQ(in.readInt(), 0x12345678) << compressed;
    }
}

TEST(PropertySetStream, LongValuesRoundTripInBothForms)
{
    // Several values longer than the reader's buffer, with a short one between them, so
    // that values straddle buffer refills.
    std::string textA, textB;
    // textA comes to 869070 characters and textB to 300000. Their patterns repeat every 281 and 26
    // characters, neither of which divides a power of two, so a buffer of such a size filled twice
    // with the same chunk would show up.
    for (int i = 0; i < 300000; ++i)
    {
        textA += std::to_string(i % 97) + ',';
        textB += (char) ('a' + i % 26);
    }
    const auto longA = juce::String(textA), longB = juce::String(textB);
    const Pairs pairs { { "imageA_data", longA }, { "short", "x" }, { "imageB_data", longB } };
    const auto set = makeSet(pairs);

    EXPECT_EQ(readPairs(plainBytes(set)), pairs);
    EXPECT_EQ(readPairs(compressedBytes(set)), pairs);
}

TEST(PropertySetStream, ZeroTerminatedReaderStopsAtTheTerminatorOrTheEnd)
{
    const char bytes[] = { 'a', 'b', 0, 'c', 0, 'd', 'e' };
    juce::MemoryInputStream in(bytes, sizeof(bytes), false);

    // The first read takes a, b and the terminator and must leave the position at 3, even though
    // the limit passed is 4; otherwise the next string would lose its first character.
    EXPECT_EQ(readZeroTerminatedString(in, 4), "ab");
    EXPECT_EQ(in.getPosition(), 3);
    EXPECT_EQ(readZeroTerminatedString(in, 4), "c");
    // The last string has no terminator and ends with the data. The read after it gives an empty
    // string, so an empty result alone does not tell an empty string from the end.
    EXPECT_EQ(readZeroTerminatedString(in, 4), "de");
    EXPECT_TRUE(in.isExhausted());
    EXPECT_EQ(readZeroTerminatedString(in, 4), "");
}

TEST(PropertySetStream, MalformedUtf8IsReplacedCharacterByCharacter)
{
    const auto replacement = juce::String::fromUTF8("\xef\xbf\xbd");
    // Each byte that is not part of a valid sequence gives one replacement character, and decoding
    // resumes at the next byte: the cut e2 82 gives two, the surrogate ed a0 80 three. The
    // overlong c0 af must not turn into the slash its bits spell.
    const struct
    {
        const char* name;
        Bytes text;
        juce::String expected;
    } cases[] = {
        { "valid two-byte", { 'a', 0xc3, 0xa9 }, juce::String::fromUTF8("a\xc3\xa9") },
        { "valid four-byte", { 0xf0, 0x9f, 0x99, 0x82 }, juce::String::fromUTF8("\xf0\x9f\x99\x82") },
        { "lone continuation", { 'a', 0x80, 'b' }, "a" + replacement + "b" },
        { "cut sequence", { 'a', 0xe2, 0x82 }, "a" + replacement + replacement },
        { "overlong", { 0xc0, 0xaf }, replacement + replacement },
        { "surrogate", { 0xed, 0xa0, 0x80 }, replacement + replacement + replacement },
        { "beyond U+10FFFF", { 0xf4, 0x90, 0x80, 0x80 }, juce::String::repeatedString(replacement, 4) },
        { "invalid lead", { 0xff, 'x' }, replacement + "x" },
    };

    for (const auto& c : cases)
    {
        // As a key and as a value: both must come out well-formed.
        Bytes body { 1, 0, 0, 0 };
        body.insert(body.end(), c.text.begin(), c.text.end());
        body.push_back(0);
        body.insert(body.end(), c.text.begin(), c.text.end());
        body.push_back(0);

        const auto pairs = readPairs(body);
        ASSERT_EQ(pairs.size(), 1u) << c.name;
        EXPECT_EQ(pairs[0].first, c.expected) << c.name;
        EXPECT_EQ(pairs[0].second, c.expected) << c.name;
        // The 1000 limits how many bytes the check may read; the longest text here is 12 bytes,
        // four replacements of three bytes each.
        EXPECT_TRUE(juce::CharPointer_UTF8::isValidString(pairs[0].first.toRawUTF8(), 1000)) << c.name;
    }
}

TEST(PropertySetStream, FilesAreWrittenWholeInBothForms)
{
    juce::TemporaryFile folder;
    ASSERT_TRUE(folder.getFile().createDirectory());
    const auto file = folder.getFile().getChildFile("settings.prop");
    const Pairs pairs { { "a", "b" }, { "count", "3" } };

    for (const bool compress : { false, true })
    {
        // Saving twice makes the second save replace an existing file, so any trace of the pair
        // old would show in the comparison below.
        ASSERT_TRUE(makeSet({ { "old", "1" } }).saveToFile(file, compress));
        ASSERT_TRUE(makeSet(pairs).saveToFile(file, compress));

        juce::MemoryBlock content;
        ASSERT_TRUE(file.loadFileAsData(content));
        // Saved files start with a tag in both forms, whereas a plain stream body starts directly
        // with its count. loadFromFile is given no form and has to tell it from the content.
        const Bytes tag(static_cast<const uint8_t*>(content.getData()), static_cast<const uint8_t*>(content.getData()) + 4);
        EXPECT_EQ(tag, compress ? cprpTag : (Bytes { 'P', 'R', 'O', 'P' }));

        const auto loaded = SxPropertySet::loadFromFile(file);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(pairsOf(*loaded), pairs);
        EXPECT_EQ(folder.getFile().getNumberOfChildFiles(juce::File::findFiles), 1) << "no temporary left behind";
    }

    // A missing file and a file with foreign content both give null, which a caller can tell from
    // a saved set that is empty.
    EXPECT_EQ(SxPropertySet::loadFromFile(folder.getFile().getChildFile("missing")), nullptr);
    ASSERT_TRUE(file.replaceWithText("not a set"));
    EXPECT_EQ(SxPropertySet::loadFromFile(file), nullptr);
}

namespace
{
    bool readsWhole(const Bytes& bytes)
    {
        juce::MemoryInputStream in(bytes.data(), bytes.size(), false);
        SxPropertySet set;
        return set.readFromStream(in);
    }
}

// The reader tells a whole body from a damaged one, so that callers can refuse half a preset.
TEST(PropertySetStream, OnlyAWholeBodyReadsAsWhole)
{
    // Whole means that as many pairs as the count says were read, each string with its terminator.
    // Bytes after the last counted pair do not matter, since a set may sit inside a larger stream.
    // The body ending after 'a', 0 lacks its value, while one more zero makes that value empty and
    // the body whole.
    const struct
    {
        const char* name;
        Bytes body;
        bool whole;
    } cases[] = {
        { "two pairs", { 2, 0, 0, 0, 'a', 0, '1', 0, 'b', 0, '2', 0 }, true },
        { "data after the pairs", { 1, 0, 0, 0, 'a', 0, '1', 0, 'b', 0, '2', 0 }, true },
        { "empty set", { 0, 0, 0, 0 }, true },
        { "empty value at the end", { 1, 0, 0, 0, 'a', 0, 0 }, true },
        { "count 3, two pairs", { 3, 0, 0, 0, 'a', 0, '1', 0, 'b', 0, '2', 0 }, false },
        { "negative count", { 0xff, 0xff, 0xff, 0xff, 'a', 0, '1', 0 }, false },
        { "huge count", { 0xff, 0xff, 0xff, 0x7f, 'a', 0, '1', 0 }, false },
        { "value cut by the end", { 1, 0, 0, 0, 'a', 0, 'x', 'y' }, false },
        { "value missing", { 1, 0, 0, 0, 'a', 0 }, false },
        { "short count", { 1, 0 }, false },
        { "nothing", {}, false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(readsWhole(c.body), c.whole) << c.name;
        EXPECT_EQ(readsWhole(concat(cprpTag, zlibOf(c.body))), c.whole) << c.name << " (compressed)";
    }
}

TEST(PropertySetStream, EveryCutOfABodyIsDamage)
{
    const auto set = makeSet({ { "layerName", "Sketch" }, { "amount", "0.25" }, { "colour", "ff00ff00" } });
    const auto plain = plainBytes(set);
    const auto compressed = compressedBytes(set);
    // Checked first, because a reader that refuses everything would pass both loops below.
    ASSERT_TRUE(readsWhole(plain));
    ASSERT_TRUE(readsWhole(compressed));

    // The body ends with the last value's terminator, so even the longest cut, one byte short,
    // removes something the reader needs.
    for (size_t cut = 0; cut < plain.size(); ++cut)
        EXPECT_FALSE(readsWhole(Bytes(plain.begin(), plain.begin() + (std::ptrdiff_t) cut))) << "plain cut at " << cut;
    // Down to the last checksum byte: the pairs may all be there, the stream is not.
    for (size_t cut = 0; cut < compressed.size(); ++cut)
        EXPECT_FALSE(readsWhole(Bytes(compressed.begin(), compressed.begin() + (std::ptrdiff_t) cut))) << "compressed cut at " << cut;
}

TEST(PropertySetStream, ACorruptCompressedBodyIsDamage)
{
    const auto compressed = compressedBytes(makeSet({ { "a", "1" }, { "b", "2" } }));
    EXPECT_FALSE(readsWhole(concat(cprpTag, Bytes { 0x12, 0x34, 0x56 })));
    EXPECT_FALSE(readsWhole(cprpTag));
    // Each byte of the zlib stream (after the tag) flipped in turn: inflating fails or the
    // checksum does not match.
    for (size_t i = 4; i < compressed.size(); ++i)
    {
        // A fresh copy each round keeps the damage to a single byte. XOR with a non-zero value
        // changes that byte whatever it held.
        auto damaged = compressed;
        damaged[i] ^= 0x5a;
        EXPECT_FALSE(readsWhole(damaged)) << "byte " << i;
    }
}
