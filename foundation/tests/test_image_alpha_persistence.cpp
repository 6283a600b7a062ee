/*
 * Stores byte-per-pixel masks in a property set, loads them back, and feeds the loader short,
 * badly sized and damaged input. The compressed form packs everything into one "_data" text: a
 * zlib stream of a flag byte, width and height as little-endian 16-bit values, then the pixels.
 * The uncompressed form keeps the sizes under separate "_width" and "_height" keys. Helpers build
 * a body byte by byte, compress it to text and load it from a one-entry set. Absent data loads as
 * null, while a body refused for its size or length loads as an empty image.
 */
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "SxImageAlphaByte.h"
#include "SxImageCodec.h"
#include "SxJuce.h"
#include "SxPropertySet.h"

namespace
{
    struct Released
    {
        // Images are reference counted, so the owner gives back its count instead of deleting.
        // unique_ptr skips the deleter for null, so a failed load needs no check here.
        void operator()(SxSmartPtr* p) const { p->release(); }
    };
    using AlphaPtr = std::unique_ptr<SxImageAlphaByte, Released>;

    SxImageAlphaByte rampMask(int w, int h)
    {
        SxImageAlphaByte mask(w, h);
        // The cast wraps modulo 256: pixel 36 is 255 and pixel 37 is 262 - 256 = 6. As 7 is odd,
        // 256 pixels in a row all differ, so a shifted or dropped byte shows up.
        for (int i = 0; i < w * h; ++i)
            mask.data[i] = (uint8_t) (i * 7 + 3);
        return mask;
    }

    bool sameBytes(const SxImageAlphaByte& a, const SxImageAlphaByte& b)
    {
        // The sizes are compared first, so std::equal cannot run past the end of b's smaller
        // buffer.
        return a.width == b.width && a.height == b.height
            && std::equal(a.data, a.data + (size_t) a.width * (size_t) a.height, b.data);
    }

    // The memory-block text of a zlib stream of the given bytes.
    juce::String compressedText(const std::vector<uint8_t>& body)
    {
        juce::MemoryOutputStream out;
        {
            // The inner scope is needed: the compressor writes the end of its stream when
            // destroyed, and that must happen before out is read.
            juce::GZIPCompressorOutputStream zip(out, 9);
            zip.write(body.data(), body.size());
        }
        return SxImageCodec::toMemoryBlockText(out.getData(), out.getDataSize());
    }

    AlphaPtr loadCompressed(const juce::String& text)
    {
        SxPropertySet set;
        // The loader adds "_data" to the name it is given, so this key pairs with "m" below.
        set.setStringValue("m_data", text);
        return AlphaPtr(SxImageAlphaByte::loadFromPropertySet(set, "m", false));
    }
}

TEST(AlphaImagePersistence, RoundTripsInBothForms)
{
    const SxImageAlphaByte mask = rampMask(37, 5);
    for (bool uncompressed : { true, false })
    {
        SxPropertySet set;
        mask.saveToPropertySet(set, "sel", uncompressed);
        EXPECT_EQ(set.containsKey("sel_width"), uncompressed);
        EXPECT_EQ(set.containsKey("sel_height"), uncompressed);

        AlphaPtr back(SxImageAlphaByte::loadFromPropertySet(set, "sel", uncompressed));
        ASSERT_NE(back, nullptr);
        // The loader hands over exactly one reference, the one AlphaPtr releases.
        EXPECT_EQ(back->getReferenceCount(), 1);
        EXPECT_TRUE(sameBytes(*back, mask)) << uncompressed;
    }
}

TEST(AlphaImagePersistence, CompressedBodyLayout)
{
    SxImageAlphaByte mask(2, 1);
    mask.data[0] = 10;
    mask.data[1] = 20;
    SxPropertySet set;
    mask.saveToPropertySet(set, "m", false);

    juce::MemoryBlock zipped;
    ASSERT_TRUE(SxImageCodec::fromMemoryBlockText(set.getValue("m_data"), zipped));
    juce::MemoryInputStream raw(zipped, false);
    // The false flags leave ownership here: raw reads zipped in place and unzip does not delete
    // raw, so both must outlive the reading.
    juce::GZIPDecompressorInputStream unzip(&raw, false, juce::GZIPDecompressorInputStream::zlibFormat);
    juce::MemoryBlock body;
    unzip.readIntoMemoryBlock(body);
    // Flag 0, width 2 as 2, 0, height 1 as 1, 0, then the two pixels.
    const std::vector<uint8_t> expected { 0, 2, 0, 1, 0, 10, 20 };
    EXPECT_EQ(std::vector<uint8_t>((const uint8_t*) body.getData(), (const uint8_t*) body.getData() + body.getSize()), expected);

    // An alpha image ignores the flag byte.
    AlphaPtr flagged = loadCompressed(compressedText({ 1, 2, 0, 1, 0, 10, 20 }));
    ASSERT_NE(flagged, nullptr);
    EXPECT_EQ(flagged->data[0], 10);
    EXPECT_EQ(flagged->data[1], 20);
}

TEST(AlphaImagePersistence, MissingEmptyAndShortData)
{
    SxPropertySet nothing;
    EXPECT_EQ(AlphaPtr(SxImageAlphaByte::loadFromPropertySet(nothing, "m", false)), nullptr);
    EXPECT_EQ(loadCompressed({}), nullptr);

    SxPropertySet set;
    // Saving an empty mask must still store something, so that loading can tell "stored but empty"
    // from "not stored".
    SxImageAlphaByte().saveToPropertySet(set, "empty", false);
    AlphaPtr empty(SxImageAlphaByte::loadFromPropertySet(set, "empty", false));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isEmpty());

    // A body that ends before all pixels is refused, never zero-filled.
    AlphaPtr shortBody = loadCompressed(compressedText({ 0, 3, 0, 1, 0, 9 }));
    // The sizes promise 3 x 1 pixels but one byte follows.
    ASSERT_NE(shortBody, nullptr);
    EXPECT_TRUE(shortBody->isEmpty());

    // The raw form likewise: the block must hold every pixel.
    SxPropertySet raw;
    raw.setFloatValue("r_width", 4.0f);
    raw.setFloatValue("r_height", 1.0f);
    const uint8_t four[] = { 5, 6, 7, 8 };
    raw.setStringValue("r_data", SxImageCodec::toMemoryBlockText(four, 2));
    AlphaPtr partial(SxImageAlphaByte::loadFromPropertySet(raw, "r", true));
    ASSERT_NE(partial, nullptr);
    EXPECT_TRUE(partial->isEmpty());
    // Same sizes, now with all four bytes, which shows that the refusal above came from the length
    // alone.
    raw.setStringValue("r_data", SxImageCodec::toMemoryBlockText(four, 4));
    AlphaPtr whole(SxImageAlphaByte::loadFromPropertySet(raw, "r", true));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(std::vector<int>(whole->data, whole->data + 4), (std::vector<int> { 5, 6, 7, 8 }));
}

TEST(AlphaImagePersistence, StoredSizesOutsideSixteenBitsAreRefused)
{
    // Compressed bodies claiming sizes that are negative, zero or beyond 32767.
    for (const auto& sizes : std::vector<std::vector<uint8_t>> { { 0xff, 0xff, 1, 0 }, { 0, 0x80, 1, 0 }, { 1, 0, 0, 0 } })
    {
        // Read as signed 16-bit values, the widths are -1 and -32768 in the first two cases; the
        // third has height 0.
        std::vector<uint8_t> body { 0 };
        body.insert(body.end(), sizes.begin(), sizes.end());
        AlphaPtr image = loadCompressed(compressedText(body));
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->isEmpty());
    }

    // The raw form with sizes no buffer should take.
    for (float w : { -3.0f, 0.0f, 40000.0f, 1.0e30f })
    {
        // 1.0e30 does not fit an int, so the range has to be checked before the float is
        // converted.
        SxPropertySet raw;
        raw.setFloatValue("r_width", w);
        raw.setFloatValue("r_height", 2.0f);
        raw.setStringValue("r_data", "");
        AlphaPtr image(SxImageAlphaByte::loadFromPropertySet(raw, "r", true));
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->isEmpty()) << w;
    }
}

TEST(AlphaImagePersistence, DamagedCompressedBodiesNeverCrash)
{
    const SxImageAlphaByte mask = rampMask(23, 17);
    SxPropertySet set;
    mask.saveToPropertySet(set, "m", false);
    const juce::String text = set.getValue("m_data");

    // Truncated at every length: the loader gives null, empty or an image of the stored size.
    for (int length = 0; length < text.length(); ++length)
    {
        AlphaPtr image = loadCompressed(text.substring(0, length));
        if (image != nullptr && !image->isEmpty())
        {
            // Cutting the text loses only the tail of the stream, so sizes that still decode are
            // the stored ones.
            EXPECT_TRUE(image->width == 23 && image->height == 17);
        }
    }

    // Bit flips in the zlib bytes.
    juce::MemoryBlock zipped;
    ASSERT_TRUE(SxImageCodec::fromMemoryBlockText(text, zipped));
    // The fixed seed repeats the same damage on every run.
    juce::Random random(7);
    for (int trial = 0; trial < 400; ++trial)
    {
        // Each trial damages a fresh copy, so flips do not add up over the trials.
        juce::MemoryBlock damaged(zipped);
        const int flips = 1 + random.nextInt(3);
        for (int f = 0; f < flips; ++f)
            damaged[random.nextInt((int) damaged.getSize())] ^= (char) (1 << random.nextInt(8));
        AlphaPtr image = loadCompressed(SxImageCodec::toMemoryBlockText(damaged.getData(), damaged.getSize()));
        if (image != nullptr && !image->isEmpty())
        {
            // Flips may change the stored sizes themselves, so only the upper limit can be
            // checked, not 23 x 17.
            EXPECT_LE(image->width, 32767);
            EXPECT_LE(image->height, 32767);
        }
    }
}
