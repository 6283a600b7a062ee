/*
 * Writes packs in memory with PackWriter and reads them back through the resource pack functions.
 * The reader takes its bytes from a stream source that outlasts a single call, so a test sets it
 * before reading and the fixture clears it afterwards. The last test reads the generated pack file
 * from disk instead.
 */
#include <gtest/gtest.h>
#include "PackWriter.h"
#include "SxResourcePack.h"

namespace
{
    Bytes bytesOf(const std::string& text)
    {
        return Bytes(text.begin(), text.end());
    }

    class PackWriterRoundTrip : public ::testing::Test
    {
    protected:
        void TearDown() override { setResourcePackStreamSource({}); }

        void use(const Bytes& file)
        {
            // The source outlives this call and its streams read the block without copying it, so
            // the lambda shares ownership to keep the bytes alive.
            auto shared = std::make_shared<juce::MemoryBlock>(file.data(), file.size());
            setResourcePackStreamSource([shared] { return std::make_unique<juce::MemoryInputStream>(*shared, false); });
        }

        static juce::String read(const char* pack, const char* entry)
        {
            juce::MemoryBlock block;
            loadResourceData(pack, entry, block);
            return block.toString();
        }
    };
}

TEST_F(PackWriterRoundTrip, WrittenPacksReadBackInBothVersions)
{
    PackWriter writer;
    writer.add("Papers", "paper-01.jpg", bytesOf("first"));
    writer.add("Brushes", "atlas.plist", bytesOf("<plist/>"));
    writer.add("Papers", "paper-02.jpg", bytesOf("second"));
    writer.addPreset("SharedPresets", "Soft", bytesOf("VER3"));

    for (int version : { 0, PackWriter::scrambledVersion })
    {
        SCOPED_TRACE(version);
        const Bytes file = writer.serialize(version);
        if (version > 0)
        {
            const std::string clear = "second"; // nothing of the entries is in the clear
            EXPECT_EQ(std::search(file.begin(), file.end(), clear.begin(), clear.end()), file.end());
        }
        use(file);

        // The version is 0 until something is read, so this has to precede the first read.
        EXPECT_EQ(getResourcePackVersion(), 0);
        EXPECT_EQ(read("Papers", "paper-02"), "second");
        EXPECT_EQ(getResourcePackVersion(), version);
        EXPECT_EQ(read("Papers", "paper-01.jpg"), "first");
        EXPECT_EQ(read("Brushes", "atlas.plist"), "<plist/>");
        EXPECT_EQ(read("SharedPresets", "Soft"), "VER3");
        // Packs are listed in the order of their first entry; "Papers", added to twice, appears
        // once.
        EXPECT_EQ(getResourcePackNames(), juce::StringArray("Papers", "Brushes", "SharedPresets"));
    }
}

TEST(PackWriter, RefusesBadOrRepeatedEntries)
{
    PackWriter writer;
    writer.add("Papers", "a.jpg", {});
    // The same empty contents were accepted just above, so it is the repeated name that is
    // refused.
    EXPECT_THROW(writer.add("Papers", "a.jpg", {}), std::invalid_argument);
    EXPECT_THROW(writer.add("", "b.jpg", {}), std::invalid_argument);
    EXPECT_THROW(writer.add("Papers", "", {}), std::invalid_argument);
    EXPECT_THROW(writer.add("Papers", "two\nlines", {}), std::invalid_argument);
}

TEST_F(PackWriterRoundTrip, GeneratedPackFileHasAReadableIndex)
{
    const juce::File file(CORVELLA_RESOURCE_PACK_PATH);
    ASSERT_TRUE(file.existsAsFile());
    setResourcePackStreamSource([file] { return std::make_unique<juce::FileInputStream>(file); });
    // Called only to make the reader open the pack; until then the version would still be 0.
    getResourcePackNames();
    EXPECT_EQ(getResourcePackVersion(), PackWriter::scrambledVersion);
}
