/*
 * Builds resource packs in memory and checks what the lookups return for them: bytes, names,
 * counts, options and decoded pictures. makePackFile lays out a pack from its specs, and the
 * fixture's usePack installs it through setResourcePackStreamSource, after which the lookups open
 * streams on it as they need them. That source is global state, so a test installs its pack before
 * the first lookup and TearDown clears it. The opened counter records each opening, which shows
 * whether a failed lookup is tried again and whether threads share one decode.
 */
#include <gtest/gtest.h>
#include <atomic>
#include "AllAtOnce.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxPropertySet.h"
#include "SxResourcePack.h"
#include "SxStoredBytesMask.h"

namespace
{
    struct PackEntry
    {
        juce::String name;
        juce::MemoryBlock bytes;
        int sizeOverride = -1; // an index that claims more bytes than it stores
    };

    // Becomes one nested property set in the index, stored under name.
    struct PackSpec
    {
        juce::String name;
        std::vector<PackEntry> entries;
    };

    // The terminator is not stored, so whoever reads the entry has to go by its size.
    juce::MemoryBlock bytesOf(const char* text)
    {
        return { text, strlen(text) };
    }

    // A pack file as the format lays it out: the 8-byte index offset, the entries' bytes, then
    // the index length and the index set.
    juce::MemoryBlock makePackFile(const std::vector<PackSpec>& packs, int version,
                                   const std::vector<std::pair<juce::String, juce::String>>& plainKeys = {},
                                   juce::int64 offsetHighBits = 0)
    {
        juce::MemoryOutputStream data;
        // Holds the place of the index offset, which is known once the entries are written and is
        // patched in at the end. It also puts the first entry at location 8, as locations count
        // from the start of the file.
        data.writeInt64(0);

        SxPropertySet index;
        index.setIntValue(ResourcePackFormat::versionKey, version);
        for (const auto& pack : packs)
        {
            SxPropertySet entries;
            // The entry list is flat: Count, then Name0, Location0, Size0, Name1 and so on.
            entries.setIntValue("Count", (int) pack.entries.size());
            for (size_t i = 0; i < pack.entries.size(); ++i)
            {
                const auto& entry = pack.entries[i];
                // The scrambling works in place, so it is done on a copy and the spec keeps its
                // plain bytes. Version 0 stores entries as they are. Each entry is scrambled by
                // itself, without regard to its position in the file.
                juce::MemoryBlock stored(entry.bytes);
                if (version > 0)
                    scrambleStoredBytes(static_cast<uint8_t*>(stored.getData()), stored.getSize());
                const juce::String n((int) i);
                entries.setStringValue("Name" + n, entry.name);
                // Taken before the entry is written, so it is the position of its first byte. For
                // PAPER and then WASH the locations are 8 and 13, and the index follows at 17.
                entries.setIntValue("Location" + n, (int) data.getPosition());
                entries.setIntValue("Size" + n, entry.sizeOverride >= 0 ? entry.sizeOverride : (int) stored.getSize());
                data.write(stored.getData(), stored.getSize());
            }
            index.setPropertySetValue(pack.name, entries);
        }
        // Plain strings go into the same set as the packs, so the lookups have to tell the two
        // apart by their content.
        for (const auto& [key, value] : plainKeys)
            index.setStringValue(key, value);

        // The offset leads to the 64-bit length in front of the index set, not to the set itself.
        const auto indexOffset = data.getPosition();
        const auto body = index.writeToMemory();
        data.writeInt64((juce::int64) body.getSize());
        data.write(body.getData(), body.getSize());

        juce::MemoryBlock file(data.getData(), data.getDataSize());
        // The real offset fills the low half and offsetHighBits the high half. With an offset of 9
        // and high bits 0x7f the field holds 0x0000007f00000009.
        const juce::int64 offsetField = indexOffset | (offsetHighBits << 32);
        file.copyFrom(&offsetField, 0, sizeof(offsetField));
        return file;
    }

    // Returns the picture itself, not encoded; pngBytes does the encoding. Width and height
    // differ, so a mix-up of the two would show.
    juce::Image smallPng()
    {
        juce::Image image(juce::Image::ARGB, 3, 2, true);
        image.setPixelAt(0, 0, juce::Colour(0xff306090));
        image.setPixelAt(2, 1, juce::Colour(0xffffffff));
        return image;
    }

    juce::MemoryBlock pngBytes(const juce::Image& image)
    {
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream(image, out);
        return out.getMemoryBlock();
    }

    class ResourcePackTest : public ::testing::Test
    {
    protected:
        // The installed source captures the fixture and would outlive it, so it has to be cleared
        // before the fixture is destroyed.
        void TearDown() override { setResourcePackStreamSource({}); }

        void usePack(const juce::MemoryBlock& file)
        {
            // The memory streams refer to the block without copying it, so the source keeps it
            // alive through a shared pointer. Each opening gets its own stream, starting at
            // position 0.
            auto shared = std::make_shared<juce::MemoryBlock>(file);
            setResourcePackStreamSource([shared, this] {
                ++opened;
                return std::make_unique<juce::MemoryInputStream>(*shared, false);
            });
        }

        juce::String readText(const juce::String& pack, const juce::String& entry)
        {
            // The block is filled beforehand because a lookup that finds nothing must leave it
            // alone. The word untouched therefore means absent, which an empty block could not be
            // told from an empty entry.
            juce::MemoryBlock block(bytesOf("untouched"));
            loadResourceData(pack, entry, block);
            return block.toString();
        }

        // Atomic because lookups on several threads may open the pack at the same time.
        std::atomic<int> opened { 0 };
    };
}

TEST_F(ResourcePackTest, EntriesAreReturnedAsStoredOrUnscrambledByVersion)
{
    for (int version : { 0, 1 })
    {
        SCOPED_TRACE(version);
        usePack(makePackFile({ { "Textures", { { "paper-01.jpg", bytesOf("PAPER") }, { "wash", bytesOf("WASH") } } } },
                             version));
        // The round with version 1 is the one that proves this, as 0 is also the version of the
        // other pack.
        EXPECT_EQ(getResourcePackVersion(), 0); // nothing is read before the first lookup

        uint8_t* data = nullptr;
        int32_t size = 0;
        readResourcePackEntry("Textures", "wash", data, size);
        ASSERT_NE(data, nullptr);
        // The bytes carry no terminator, so the size has to be passed along. The array belongs to
        // the caller, who releases it with delete[].
        EXPECT_EQ(juce::String::fromUTF8((const char*) data, size), "WASH");
        delete[] data;
        EXPECT_EQ(getResourcePackVersion(), version);
    }
}

TEST_F(ResourcePackTest, NamesAreFoundWithOrWithoutExtensionButLetterCaseCounts)
{
    usePack(makePackFile({ { "Textures", { { "paper-01.jpg", bytesOf("PAPER") } } } }, 1));

    struct Case { const char* pack; const char* entry; const char* expected; };
    const Case cases[] = {
        { "Textures", "paper-01", "PAPER" },
        { "Textures", "paper-01.jpg", "PAPER" },
        { "Textures", "Paper-01", "untouched" },
        { "textures", "paper-01", "untouched" },
        { "Textures", "paper-02", "untouched" },
        { "Missing", "paper-01", "untouched" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(readText(c.pack, c.entry), c.expected) << c.pack << " / " << c.entry;
}

TEST_F(ResourcePackTest, EntryReachingPastTheEndOfTheFileIsAbsent)
{
    // The last entry's size claims bytes the file does not have (a truncated download).
    auto file = makePackFile({ { "Brushes", { { "whole", bytesOf("OK") }, { "cut", bytesOf("DATA"), 1 << 20 } } } }, 0);
    // The entry cut stores 4 bytes but claims 1048576. It must count as absent, with a null
    // pointer and size 0, and not come back shortened, while its neighbour whole still reads.
    usePack(file);

    EXPECT_EQ(readText("Brushes", "whole"), "OK");
    uint8_t* data = nullptr;
    int32_t size = 0;
    readResourcePackEntry("Brushes", "cut", data, size);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_FALSE(loadResourceJuceImage("Brushes", "cut").isValid());
}

TEST_F(ResourcePackTest, PlainValuesArePacksWithoutEntriesAndGiveOptions)
{
    usePack(makePackFile({ { "Textures", { { "a.b.png", bytesOf("x") }, { "c", bytesOf("y") } } }, { "Empty", {} } }, 0,
                         { { "Oil_optionData", "scale 2\t\"big name\" \"quoted value\"\nscale 3" } }));

    // Empty is left out because it has no entries, and Oil_optionData because its text is no entry
    // list.
    EXPECT_EQ(getResourcePackNames(), juce::StringArray("Textures"));
    EXPECT_EQ(getResourcePackEntryCount("Textures"), 2);
    EXPECT_EQ(getResourcePackEntryCount("Oil_optionData"), 0);
    // Dropping the extension removes the last one alone, so a.b.png becomes a.b.
    EXPECT_EQ(getResourcePackEntryNames("Textures", false), juce::StringArray("a.b", "c"));
    EXPECT_EQ(getResourcePackEntryNames("Textures", true), juce::StringArray("a.b.png", "c"));
    EXPECT_TRUE(getResourcePackEntryNames("Nope", true).isEmpty());

    // Options come from the plain value named after the pack with _optionData added. Its text
    // splits at whitespace, quotes keep words together, and the pieces pair up as name and value.
    // scale appears on both lines, with 2 and then 3, and the first is returned. An unknown option
    // and an unknown pack both give an empty string.
    EXPECT_EQ(getResourcePackOption("Oil", "scale"), "2");
    EXPECT_EQ(getResourcePackOption("Oil", "big name"), "quoted value");
    EXPECT_EQ(getResourcePackOption("Oil", "missing"), "");
    EXPECT_EQ(getResourcePackOption("Nope", "scale"), "");
}

TEST_F(ResourcePackTest, ALongEntryListKeepsEachEntryAtItsOwnPlace)
{
    std::vector<PackEntry> entries;
    juce::StringArray names;
    for (int i = 0; i < 300; ++i)
    {
        names.add("e" + juce::String(i));
        entries.push_back({ names[i], bytesOf(("E" + juce::String(i)).toRawUTF8()) });
    }
    usePack(makePackFile({ { "Rain", entries } }, 1));

    EXPECT_EQ(getResourcePackEntryNames("Rain", false), names);
    // Numbered keys such as Name1 and Name10 share a beginning, so matching by prefix would return
    // the wrong entry. 257 lies beyond what a single byte can count.
    for (int i : { 0, 1, 10, 257, 299 })
        EXPECT_EQ(readText("Rain", names[i]), "E" + juce::String(i));
}

// An entry list as the index stores it, in the form a property set restores: the last of a
// repeated key counts, the pairs bound the count, a missing key reads empty, and an attached
// picture's pairs are taken out before they are counted.
TEST_F(ResourcePackTest, EntryListsReadAsAPropertySetRestoresThem)
{
    const auto plist = [](const juce::String& pairs) { return "<plist><dict>" + pairs + "</dict></plist>"; };
    const auto pair = [](const char* key, const char* value) {
        return juce::String("<key>") + key + "</key><string>" + value + "</string>";
    };
    struct Case { juce::String list; juce::StringArray names; };
    // Count 5 over two pairs gives two names, the second empty because Name1 is missing. Count 9
    // over four pairs gives three, as one pair is gone before the limit is taken. Without a Count
    // there are no names. Text of nothing but spaces reads as empty, while spaces around other
    // text stay.
    const Case cases[] = {
        { plist(pair("Count", "1") + pair("Name0", "first") + pair("Name0", "last")), juce::StringArray("last") },
        { plist(pair("Count", "5") + pair("Name0", "a")), juce::StringArray("a", "") },
        { plist(pair("Name0", "a")), juce::StringArray() },
        { plist(pair("Count", "9") + pair("Name0", "a") + pair("propertyImageCount", "1") + pair("propertyPath0", "p")),
          juce::StringArray("a", "", "") },
        // Text the markup parser reads in its own way.
        { plist(pair("Count", "1") + pair("Name0", "a&amp;b")), juce::StringArray("a&b") },
        { plist(pair("Count", "1") + pair("Name0", "a\r\nb")), juce::StringArray("a\nb") },
        { plist(pair("Count", "2") + pair("Name0", " ") + pair("Name1", " b ")), juce::StringArray("", " b ") },
        { "<?xml version=\"1.0\"?>\n" + plist("\n" + pair("Count", "1") + "\n" + pair("Name0", "a") + "\n"),
          juce::StringArray("a") },
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?> " + plist(pair("Count", "1") + pair("Name0", "a")),
          juce::StringArray("a") },
        { plist(pair("Count", "1") + "<key>Name0</key><string>a<b/>c</string>"), juce::StringArray("ac") },
    };
    for (const auto& c : cases)
    {
        // Passed as a plain string and not through setPropertySetValue, so the reader gets the
        // markup exactly as written above.
        usePack(makePackFile({}, 0, { { "Listed", c.list } }));
        EXPECT_EQ(getResourcePackEntryNames("Listed", true), c.names) << c.list;
        EXPECT_EQ(getResourcePackEntryCount("Listed"), c.names.size()) << c.list;
    }
}

TEST_F(ResourcePackTest, IndexOffsetIsReadByItsLow32Bits)
{
    // Read as a full 64-bit number, the offset would point far past the end of the file and no
    // index would be found.
    usePack(makePackFile({ { "Textures", { { "t", bytesOf("T") } } } }, 0, {}, 0x7f));
    EXPECT_EQ(readText("Textures", "t"), "T");
}

TEST_F(ResourcePackTest, ImagesDecodeToColourAndGrey)
{
    usePack(makePackFile({ { "Textures", { { "dot.png", pngBytes(smallPng()) }, { "junk.png", bytesOf("not a picture") } } } }, 1));

    // The load functions hand out a picture for the caller to hold, which SxHeldImage does here.
    // The pointer from the cached lookup further down is used without such a holder.
    SxHeldImage<SxImageRgbaBytes> colour(loadResourceImage("Textures", "dot"));
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->width, 3);
    EXPECT_EQ(colour->height, 2);

    SxHeldImage<SxImageAlphaByte> grey(loadResourceAlphaImage("Textures", "dot"));
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->width, 3);

    // An entry that is no picture and an entry that does not exist give the same null.
    EXPECT_EQ(loadResourceImage("Textures", "junk"), nullptr);
    EXPECT_EQ(loadResourceImage("Textures", "none"), nullptr);

    auto* cached = getCachedResourceImage("Textures", "dot");
    ASSERT_NE(cached, nullptr);
    // The same pointer twice shows that the second call was answered from the cache and not by a
    // new decode.
    EXPECT_EQ(getCachedResourceImage("Textures", "dot"), cached);
}

// Renders keep textures from the caches; a pack put in place later (another edition, another
// test) must give its own pictures, or none, never the earlier pack's.
TEST_F(ResourcePackTest, CachedPicturesFollowAChangeOfPack)
{
    usePack(makePackFile({ { "Textures", { { "dot.png", pngBytes(smallPng()) } } } }, 1));
    // Kept across two changes of pack and read again at the end, so a change of pack must not
    // destroy pictures already handed out.
    const SxImageRgbaBytes* firstColour = getCachedResourceImage("Textures", "dot");
    const SxImageAlphaByte* firstGrey = getCachedResourceAlphaImage("Textures", "dot");
    ASSERT_NE(firstColour, nullptr);
    ASSERT_NE(firstGrey, nullptr);

    usePack(makePackFile({ { "Textures", {} } }, 1));
    EXPECT_EQ(getCachedResourceImage("Textures", "dot"), nullptr);
    EXPECT_EQ(getCachedResourceAlphaImage("Textures", "dot"), nullptr);

    // Five pixels wide where smallPng is three, so the width tells which pack a picture came from.
    juce::Image wider(juce::Image::ARGB, 5, 2, true);
    usePack(makePackFile({ { "Textures", { { "dot.png", pngBytes(wider) } } } }, 1));
    const SxImageAlphaByte* grey = getCachedResourceAlphaImage("Textures", "dot");
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->width, 5);
    EXPECT_EQ(getCachedResourceImage("Textures", "dot")->width, 5);

    // A picture handed out before the change is still whole.
    EXPECT_EQ(firstGrey->width, 3);
    EXPECT_EQ(firstColour->height, 2);
}

// Two steps of a render ask for one large texture at once: it is decoded once, and every
// step gets that picture.
TEST_F(ResourcePackTest, ACachedPictureAskedForFromManyThreadsAtOnceIsDecodedOnce)
{
    // Noise hardly compresses, so decoding takes long enough for the threads to overlap. The fixed
    // seed gives the same picture on each run.
    juce::Image noise(juce::Image::ARGB, 800, 800, true);
    juce::Random random(7);
    for (int y = 0; y < noise.getHeight(); ++y)
        for (int x = 0; x < noise.getWidth(); ++x)
            noise.setPixelAt(x, y, juce::Colour((juce::uint32) random.nextInt() | 0xff000000u));
    usePack(makePackFile({ { "Textures", { { "noise.png", pngBytes(noise) } } } }, 1));
    // The first read of the pack also reads its index; the count is of a read after it.
    SxHeldImage<SxImageAlphaByte> first(loadResourceAlphaImage("Textures", "noise"));
    ASSERT_NE(first, nullptr);
    // The openings one decode needs are measured, not assumed. This works because
    // loadResourceAlphaImage reads the pack again on each call, and the shared decode below can
    // match the number only if these loads do not fill the cache.
    const int beforeOne = opened.load();
    SxHeldImage<SxImageAlphaByte> alone(loadResourceAlphaImage("Textures", "noise"));
    const int opensPerDecode = opened.load() - beforeOne;
    ASSERT_GT(opensPerDecode, 0);

    // All ask together, so several would decode it were nothing waiting.
    constexpr int threads = 8;
    const SxImageAlphaByte* got[threads] = {};
    const int before = opened.load();
    // Each thread writes its own slot of got, so no lock is needed. Eight separate decodes would
    // open the pack eight times as often as one.
    runAllAtOnce(threads, [&](int t) { got[t] = getCachedResourceAlphaImage("Textures", "noise"); });
    EXPECT_EQ(opened.load() - before, opensPerDecode);
    ASSERT_NE(got[0], nullptr);
    for (const SxImageAlphaByte* picture : got)
        EXPECT_EQ(picture, got[0]);
    EXPECT_EQ(got[0]->width, 800);
}

TEST_F(ResourcePackTest, MissingPackFileFindsNothingAndIsLookedForAgain)
{
    const auto missing = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("no-such-pack.bin");
    setResourcePackStreamSource([this, missing] {
        ++opened;
        // The source returns a stream object whose file could not be opened, not a null pointer,
        // so the lookup has to notice the failure itself.
        return std::make_unique<juce::FileInputStream>(missing);
    });

    EXPECT_EQ(getResourcePackEntryCount("Textures"), 0);
    const int afterFirst = opened.load();
    EXPECT_GE(afterFirst, 1);
    EXPECT_EQ(readText("Textures", "paper"), "untouched");
    // More openings than after the first lookup show that the failure was not remembered, so a
    // pack file that turns up later can still be found.
    EXPECT_GT(opened.load(), afterFirst);
}

TEST(ResourcePackNames, NameWithoutExtension)
{
    struct Case { const char* name; const char* expected; };
    // Everything up to the last backslash goes first, then the last extension. The dot in dir.x
    // belongs to the folder and must not cut the name, so the result is plain.
    const Case cases[] = {
        { "paper-01.jpg", "paper-01" }, { "a.b.png", "a.b" }, { "c", "c" },
        { "folder\\wash.png", "wash" }, { "dir.x\\plain", "plain" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(resourceNameWithoutExtension(c.name), c.expected) << c.name;
}
