/*
 * Writes small preset files to a temporary path and checks what readEmbeddedThumbnail makes of
 * them. An intact file must give back the JPEG's dimensions, and damaged, foreign or missing files
 * must give an invalid image.
 */
#include "PresetThumbnails.h"

#include <gtest/gtest.h>

namespace
{
class PresetThumbnailFiles : public ::testing::Test
{
protected:
    // Must be declared before file, which is initialised from it. Its destructor deletes the file
    // after each test.
    juce::TemporaryFile temp { ".pre" };
    juce::File file = temp.getFile();

    static juce::MemoryBlock jpegOf(int width, int height)
    {
        juce::Image image(juce::Image::RGB, width, height, true);
        image.clear(image.getBounds(), juce::Colour(200, 40, 90));
        juce::MemoryOutputStream out;
        juce::JPEGImageFormat().writeImageToStream(image, out);
        return out.getMemoryBlock();
    }

    // The header, the offset, the length and some settings before the thumbnail.
    void writeVer3(juce::uint32 offset, const juce::MemoryBlock& jpeg, size_t keepJpegBytes)
    {
        juce::MemoryOutputStream out;
        out.writeInt((int) presetthumbnails::ver3Magic);
        out.writeInt((int) offset);
        // The full length is recorded even when fewer JPEG bytes follow, which is how the
        // cut-short case claims more data than the file holds.
        out.writeInt((int) jpeg.getSize());
        out.writeString("settings");
        out.write(jpeg.getData(), juce::jmin(keepJpegBytes, jpeg.getSize()));
        ASSERT_TRUE(file.replaceWithData(out.getData(), out.getDataSize()));
    }

    // Three 4-byte integers make 12, and writeString adds the 8 letters of "settings" plus a
    // terminating zero, so the JPEG starts at byte 21.
    static constexpr juce::uint32 jpegOffset = 12 + 9;
};

TEST_F(PresetThumbnailFiles, ReadsTheEmbeddedJpeg)
{
    const auto jpeg = jpegOf(40, 30);
    writeVer3(jpegOffset, jpeg, jpeg.getSize());
    const auto image = presetthumbnails::readEmbeddedThumbnail(file);
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.getWidth(), 40);
    EXPECT_EQ(image.getHeight(), 30);
}

TEST_F(PresetThumbnailFiles, DamagedFilesGiveNoThumbnail)
{
    const auto jpeg = jpegOf(40, 30);
    struct Case
    {
        const char* name;
        juce::uint32 offset;
        size_t keep;
    };
    // Adding the length to the huge offset would overflow 32 bits. The second offset equals the
    // file size, leaving no bytes to read. Offset 12 with this length stays inside the file, so
    // only the content can show that no JPEG starts there.
    const Case cases[] = {
        { "huge offset", 0xFFFFFFF0u, jpeg.getSize() },
        { "offset just past the end", jpegOffset + (juce::uint32) jpeg.getSize(), jpeg.getSize() },
        { "offset inside the header", 4, jpeg.getSize() },
        { "offset at settings, not a JPEG", 12, jpeg.getSize() },
        { "JPEG cut short", jpegOffset, jpeg.getSize() / 2 },
    };
    for (const auto& c : cases)
    {
        writeVer3(c.offset, jpeg, c.keep);
        EXPECT_FALSE(presetthumbnails::readEmbeddedThumbnail(file).isValid()) << c.name;
    }
}

TEST_F(PresetThumbnailFiles, ForeignAndTruncatedFilesGiveNoThumbnail)
{
    // The first two are shorter than the 4-byte magic number, and "VER3" ends before any offset or
    // length.
    const char* contents[] = { "", "VER", "VER3", "VER2\x08\0\0\0", "<?xml version=\"1.0\"?><PRESET/>" };
    for (auto* text : contents)
    {
        ASSERT_TRUE(file.replaceWithText(text));
        EXPECT_FALSE(presetthumbnails::readEmbeddedThumbnail(file).isValid()) << text;
    }
    EXPECT_FALSE(presetthumbnails::readEmbeddedThumbnail(file.getSiblingFile("missing.pre")).isValid());
}
} // namespace
