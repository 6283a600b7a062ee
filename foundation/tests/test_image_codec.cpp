/*
 * Covers the ways an RGBA image is stored: compressed or raw in a property set, as a record in a
 * stream, and as a plain file in the application-data folder, which also serves for swapping
 * pixels out of memory. Small helpers build a body, compress it and turn it into text, so that
 * tests can forge input the writer would not produce. Stored sizes are signed 16-bit, with 32767
 * as the limit, and a pixel takes four bytes, alpha first. Loaders refuse pixel data that is too
 * short. A property set answers unusable data with an empty image, a garbled stream record gives
 * null, and a file load returns false.
 */
#include <gtest/gtest.h>
#include <random>
#include <vector>
#include "RgbaTestSupport.h"
#include "SxImageCodec.h"
#include "SxJuce.h"
#include "SxPropertySet.h"

using namespace rgbatest;

namespace
{
    // A zlib stream of the given bytes, cut off after `keep` bytes when asked.
    juce::MemoryBlock zlibOf(const std::vector<uint8_t>& bytes)
    {
        juce::MemoryOutputStream out;
        {
            // The compressor finishes its stream in its destructor, so the block may be copied
            // only after this scope ends. An empty input skips the write, as its data() may be
            // null, and still gives a valid stream of no bytes.
            juce::GZIPCompressorOutputStream zip(out, 9);
            if (!bytes.empty())
                zip.write(bytes.data(), bytes.size());
        }
        return out.getMemoryBlock();
    }

    // The toolkit's comparison hands memcmp a null pointer for empty blocks.
    bool sameBytes(const juce::MemoryBlock& a, const juce::MemoryBlock& b)
    {
        return a.getSize() == b.getSize() && (a.getSize() == 0 || std::memcmp(a.getData(), b.getData(), a.getSize()) == 0);
    }

    juce::String textOf(const juce::MemoryBlock& block)
    {
        return SxImageCodec::toMemoryBlockText(block.getData(), block.getSize());
    }

    // Flag, int16 width, int16 height, then the pixel bytes.
    std::vector<uint8_t> body(uint8_t flag, int16_t w, int16_t h, std::vector<uint8_t> pixels)
    {
        // Low byte first. The cast to uint16_t keeps the bit pattern of negative sizes, so -2
        // becomes 0xfe, 0xff. The vector was passed by value, so the caller's pixels stay as they
        // were.
        pixels.insert(pixels.begin(), { flag, (uint8_t) (w & 0xff), (uint8_t) ((uint16_t) w >> 8),
                                        (uint8_t) (h & 0xff), (uint8_t) ((uint16_t) h >> 8) });
        return pixels;
    }

    ImagePtr loadCompressed(const juce::String& text)
    {
        SxPropertySet set;
        set.setStringValue("img_data", text);
        return ImagePtr(SxImageRgbaBytes::loadFromPropertySet(set, "img", false));
    }

    SxImageRgbaBytes randomImage(int w, int h, unsigned seed)
    {
        SxImageRgbaBytes image(w, h);
        fillRandom(image, seed);
        return image;
    }

    // Points the application-data folder at a fresh folder for one test.
    class AppDataFolderTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The name is shared by the whole process and decides where files go; a random suffix
            // keeps runs from meeting in one folder.
            SxAppDataFolder::setApplicationName("CorvellaTest-" + juce::String(juce::Random::getSystemRandom().nextInt64()));
            SxAppDataFolder::getFolder().createDirectory();
        }

        void TearDown() override
        {
            // Delete before resetting the name: getFolder() follows the current name, so the other
            // order would delete the default application's folder.
            SxAppDataFolder::getFolder().deleteRecursively();
            SxAppDataFolder::setApplicationName(SxAppDataFolder::defaultApplicationName);
        }

        static juce::File file(const juce::String& name) { return SxAppDataFolder::getFile(name); }
    };
}

TEST(ImageCodec, MemoryBlockTextMatchesTheToolkit)
{
    std::mt19937 random(7);
    // Three bytes fill four characters of six bits, so sizes 0 to 39 cover full groups as well as
    // one or two bytes left over.
    for (size_t size = 0; size < 40; ++size)
    {
        juce::MemoryBlock block(size);
        for (size_t i = 0; i < size; ++i)
            block[i] = (char) random();

        const auto text = SxImageCodec::toMemoryBlockText(block.getData(), block.getSize());
        EXPECT_EQ(text, block.toBase64Encoding()) << size;

        juce::MemoryBlock decoded;
        ASSERT_TRUE(SxImageCodec::fromMemoryBlockText(text, decoded));
        EXPECT_TRUE(sameBytes(decoded, block)) << size;
    }
}

TEST(ImageCodec, MemoryBlockTextRejectsCountsItCannotHold)
{
    // The text is a byte count, a dot, then six bits per character. Three bytes need four
    // characters, so "3.AB" with its 12 bits falls short of 24.
    juce::MemoryBlock out;
    for (const char* text : { "", "no dot", "-4.ABCD", "99999999999.AB", "3.AB", "x.ABCD", ".ABCD" })
        EXPECT_FALSE(SxImageCodec::fromMemoryBlockText(text, out)) << text;
    // Refused text leaves the block empty, even after a count as large as 99999999999.
    EXPECT_EQ(out.getSize(), 0u);
    // A count of zero with nothing after the dot is valid, unlike the empty text above.
    EXPECT_TRUE(SxImageCodec::fromMemoryBlockText("0.", out));
    EXPECT_TRUE(SxImageCodec::fromMemoryBlockText("3.ABCD", out));
}

TEST(ImageCodec, PropertySetRoundTrips)
{
    const SxImageRgbaBytes image = randomImage(7, 5, 3);
    for (bool uncompressed : { false, true })
    {
        SxPropertySet set;
        image.saveToPropertySet(set, "pic", uncompressed);
        EXPECT_EQ(set.containsKey("pic_width"), uncompressed);
        ImagePtr loaded(SxImageRgbaBytes::loadFromPropertySet(set, "pic", uncompressed));
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(samePixels(*loaded, image));
        // The image has its own copy of the pixels in both forms, so it does not depend on the
        // set.
        EXPECT_TRUE(loaded->ownsData);
    }
}

TEST(ImageCodec, CompressedBodyIsZlibOfFlagSizesAndPixels)
{
    const SxImageRgbaBytes image = randomImage(3, 2, 4);
    SxPropertySet set;
    image.saveToPropertySet(set, "pic", false);

    juce::MemoryBlock stored;
    // Decoding with the toolkit rather than SxImageCodec keeps an error shared by the codec's two
    // directions from hiding.
    ASSERT_TRUE(stored.fromBase64Encoding(set.getValue("pic_data", {})));
    juce::MemoryInputStream compressed(stored, false);
    juce::GZIPDecompressorInputStream inflated(compressed);
    juce::MemoryBlock bytes;
    inflated.readIntoMemoryBlock(bytes);

    // 5 bytes of flag and sizes plus 3 x 2 x 4 pixel bytes make 29.
    const auto expected = body(0, 3, 2, std::vector<uint8_t>(image.data, image.data + image.getNumBytes()));
    EXPECT_TRUE(sameBytes(bytes, juce::MemoryBlock(expected.data(), expected.size())));
}

TEST(ImageCodec, CompressedEdgeCases)
{
    SxImageRgbaBytes empty;
    SxPropertySet set;
    // An empty image is stored as real data and loads as an empty image; a key that was not stored
    // gives null.
    empty.saveToPropertySet(set, "none", false);
    ImagePtr loadedEmpty(SxImageRgbaBytes::loadFromPropertySet(set, "none", false));
    ASSERT_NE(loadedEmpty, nullptr);
    EXPECT_EQ(loadedEmpty->data, nullptr);
    EXPECT_EQ(loadedEmpty->width, 0);

    EXPECT_EQ(SxImageRgbaBytes::loadFromPropertySet(set, "missing", false), nullptr);
    EXPECT_EQ(loadCompressed(""), nullptr);

    // Flag 1: each pixel's bytes are stored reversed.
    ImagePtr reversed = loadCompressed(textOf(zlibOf(body(1, 1, 1, { 10, 20, 30, 40 }))));
    ASSERT_NE(reversed, nullptr);
    // With flag 0 the same bytes would read as argb(10, 20, 30, 40).
    EXPECT_EQ(reversed->getPixel(0, 0), argb(40, 30, 20, 10));

    // A clean body shorter than its pixels is refused: zero-filling what it lacks would let a
    // few bytes claim any size.
    ImagePtr shortBody = loadCompressed(textOf(zlibOf(body(0, 2, 2, { 1, 2, 3, 4, 5 }))));
    // 2 x 2 pixels need 16 bytes and only 5 follow the sizes.
    ASSERT_NE(shortBody, nullptr);
    EXPECT_EQ(shortBody->data, nullptr);
    EXPECT_EQ(shortBody->width, 0);
}

TEST(ImageCodec, UnusableCompressedDataGivesAnEmptyImage)
{
    // The body is whole, 2 x 2 x 4 = 16 bytes. A zlib stream ends with its checksum, so the pixels
    // still inflate and the damage shows only if the loader reads on to the stream's end.
    auto corrupt = zlibOf(body(0, 2, 2, std::vector<uint8_t>(16, 9)));
    static_cast<uint8_t*>(corrupt.getData())[corrupt.getSize() - 1] ^= 0x55; // checksum broken

    auto truncated = zlibOf(body(0, 64, 64, std::vector<uint8_t>(64 * 64 * 4, 200)));
    truncated.setSize(truncated.getSize() / 2);

    // The texts are all present, so the answer is an empty image and not null. The last has six
    // characters, 36 bits, enough for its 4 bytes, so a length check alone cannot reject it.
    const juce::String cases[] = {
        textOf(zlibOf({})),                               // no flag byte
        textOf(zlibOf({ 0, 5 })),                         // half a width
        textOf(zlibOf(body(0, 0, 7, {}))),                // zero width
        textOf(zlibOf(body(0, 3, 0, {}))),                // zero height
        textOf(zlibOf(body(0, -2, 2, std::vector<uint8_t>(16)))), // negative
        textOf(corrupt),
        textOf(truncated),
        "garbage without a dot",
        "4.!!!!!!",
    };
    for (const auto& text : cases)
    {
        ImagePtr image = loadCompressed(text);
        ASSERT_NE(image, nullptr) << text;
        EXPECT_EQ(image->data, nullptr) << text;
    }
}

TEST(ImageCodec, UncompressedFormChecksItsSizes)
{
    SxPropertySet set;
    set.setFloatValue("a_width", 2);
    set.setFloatValue("a_height", 1);
    const uint8_t bytes[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9 }; // one more than 8
    set.setStringValue("a_data", SxImageCodec::toMemoryBlockText(bytes, sizeof(bytes)));
    ImagePtr whole(SxImageRgbaBytes::loadFromPropertySet(set, "a", true));
    // Pixel (1, 0) starts at byte 1 x 4 and so holds 5, 6, 7, 8; the surplus ninth byte is
    // ignored.
    EXPECT_EQ(whole->getPixel(1, 0), argb(5, 6, 7, 8));
    // Shorter than the pixels: refused, never zero-filled.
    set.setStringValue("a_data", SxImageCodec::toMemoryBlockText(bytes, 5));
    EXPECT_EQ(ImagePtr(SxImageRgbaBytes::loadFromPropertySet(set, "a", true))->data, nullptr);
    // The full block goes back in, so that only the width can cause the refusals below.
    set.setStringValue("a_data", SxImageCodec::toMemoryBlockText(bytes, sizeof(bytes)));

    for (double bad : { 0.0, -3.0, 40000.0, 1.0e300, std::nan("") })
    {
        // The width is replaced by text under the same key, which the loader must parse. NaN
        // compares false with everything, so a check that only looks for "too small" or "too
        // large" would let it through.
        set.setStringValue("a_width", juce::String(bad));
        ImagePtr image(SxImageRgbaBytes::loadFromPropertySet(set, "a", true));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->data, nullptr) << bad;
    }
}

TEST(ImageCodec, OversizedImagesAreNotStored)
{
    // 40000 does not fit a signed 16-bit size; stored anyway it would wrap to 40000 - 65536 =
    // -25536.
    SxImageRgbaBytes wide(40000, 1);
    SxPropertySet set;
    wide.saveToPropertySet(set, "wide", false);
    wide.saveToPropertySet(set, "wide", true);
    // Neither form may leave a part behind, such as a width without its data.
    EXPECT_EQ(set.getAllProperties().size(), 0);

    juce::MemoryOutputStream out;
    EXPECT_FALSE(writeImageToStream(wide, out));
    // The size is checked before the first byte goes out, so a refusal leaves the caller's stream
    // as it was.
    EXPECT_EQ(out.getDataSize(), 0u);

    SxImageRgbaBytes largest(32767, 1);
    EXPECT_TRUE(writeImageToStream(largest, out));
}

TEST(ImageCodec, StreamRecord)
{
    const SxImageRgbaBytes image = randomImage(5, 4, 6);
    juce::MemoryOutputStream out;
    ASSERT_TRUE(writeImageToStream(image, out));
    out.writeInt(0x12345678); // data that follows the record
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(out.getData()), (juce::uint32) SxImageCodec::imageRecordMagic);

    juce::MemoryInputStream in(out.getData(), out.getDataSize(), false);
    // The record holds its body's length after the magic, so the reader can stop at the record's
    // end although a decompressor may read ahead in blocks.
    ImagePtr loaded(readImageFromStream(in));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(samePixels(*loaded, image));
    EXPECT_EQ(in.readInt(), 0x12345678); // left right after the record

    // Without the magic the body is read straight from the stream.
    const auto bare = zlibOf(body(0, 1, 1, { 1, 2, 3, 4 }));
    juce::MemoryInputStream bareIn(bare, false);
    ImagePtr fromBare(readImageFromStream(bareIn));
    ASSERT_NE(fromBare, nullptr);
    EXPECT_EQ(fromBare->getPixel(0, 0), argb(1, 2, 3, 4));

    // Zero sizes: null after the magic, an empty image without it.
    juce::MemoryOutputStream zeroRecord;
    // Writing an empty image succeeds; only reading the record back gives null.
    ASSERT_TRUE(writeImageToStream(SxImageRgbaBytes(), zeroRecord));
    juce::MemoryInputStream zeroIn(zeroRecord.getData(), zeroRecord.getDataSize(), false);
    EXPECT_EQ(readImageFromStream(zeroIn), nullptr);

    const auto zeroBare = zlibOf(body(0, 0, 0, {}));
    juce::MemoryInputStream zeroBareIn(zeroBare, false);
    ImagePtr emptyImage(readImageFromStream(zeroBareIn));
    ASSERT_NE(emptyImage, nullptr);
    EXPECT_EQ(emptyImage->data, nullptr);
}

TEST(ImageCodec, GarbledRecordsGiveNull)
{
    const auto valid = [] {
        juce::MemoryOutputStream out;
        writeImageToStream(randomImage(4, 4, 8), out);
        return out.getMemoryBlock();
    }();

    std::vector<juce::MemoryBlock> cases;
    for (int length : { -1, 0, 1 << 30 })
    {
        juce::MemoryBlock changed(valid);
        // The length follows the 4-byte magic, hence offset 4. The values tried are negative,
        // zero, and a gigabyte that the stream does not hold.
        std::memcpy(static_cast<char*>(changed.getData()) + 4, &length, 4);
        cases.push_back(changed);
    }
    juce::MemoryBlock cut(valid);
    // The record still states its full length, but six bytes of the body are gone.
    cut.setSize(valid.getSize() - 6);
    cases.push_back(cut);
    cases.push_back(juce::MemoryBlock(valid.getData(), 6)); // magic and half a length

    for (const auto& bytes : cases)
    {
        juce::MemoryInputStream in(bytes, false);
        EXPECT_EQ(readImageFromStream(in), nullptr);
    }
}

TEST(ImageCodec, FuzzedBodiesAndRecordsNeverCrash)
{
    // A fixed seed makes a failing round repeatable.
    std::mt19937 random(20240611);
    int loaded = 0;

    for (int round = 0; round < 3000; ++round)
    {
        const int w = 1 + (int) (random() % 12), h = 1 + (int) (random() % 12);
        const SxImageRgbaBytes image = randomImage(w, h, random());

        juce::MemoryOutputStream record;
        ASSERT_TRUE(writeImageToStream(image, record));
        // About half the rounds use a full record and half a bare body. The stream reader accepts
        // both, while the other two loaders expect a bare body, so a record is foreign input to
        // them.
        juce::MemoryBlock bytes = random() % 2 ? record.getMemoryBlock()
                                               : SxImageCodec::encodeCompressedBody(image.data, w, h, 4, 9);

        // Cut it short, flip a few bits, or both.
        if (random() % 3 == 0)
            bytes.setSize(random() % bytes.getSize());
        // Zero to three flips. The loop also checks the size, because the cut may have left no
        // bytes and a remainder by zero is undefined.
        const int flips = (int) (random() % 4);
        for (int i = 0; i < flips && bytes.getSize() > 0; ++i)
            static_cast<uint8_t*>(bytes.getData())[random() % bytes.getSize()] ^= (uint8_t) (1u << (random() % 8));

        juce::MemoryInputStream asStream(bytes, false);
        ImagePtr fromStream(readImageFromStream(asStream));
        ImagePtr fromSet = loadCompressed(textOf(bytes));
        // Asks for one byte per pixel although the body was made with four, so a good result has
        // width x height bytes and not four times that.
        const auto decoded = SxImageCodec::decodeCompressedBody(bytes.getData(), bytes.getSize(), 1);

        for (const auto* result : { fromStream.get(), fromSet.get() })
            if (result != nullptr && result->data != nullptr)
            {
                ++loaded;
                ASSERT_LE(result->width, SxImageCodec::maxStoredSize);
                ASSERT_LE(result->height, SxImageCodec::maxStoredSize);
            }
        if (decoded.isOk())
        {
            ASSERT_EQ(decoded.pixels.getSize(), (size_t) decoded.width * (size_t) decoded.height);
        }
    }
    // Two rounds in three are not cut and one in four gets no flips, so about a sixth of the 3000
    // go in whole. Without this check a loader that refused everything would pass.
    EXPECT_GT(loaded, 0); // the untouched cases still load
}

TEST_F(AppDataFolderTest, FileRoundTripAndDeletion)
{
    const SxImageRgbaBytes image = randomImage(6, 3, 9);
    ASSERT_TRUE(image.saveToAppDataFile("origBeforeEdit.tmp"));
    // The file is not compressed: two 16-bit sizes, then 18 pixels of four bytes, 76 bytes in all.
    EXPECT_EQ(file("origBeforeEdit.tmp").getSize(), 4 + 6 * 3 * 4);
    // Written through a temporary file that was renamed: nothing else is left in the folder.
    EXPECT_EQ(SxAppDataFolder::getFolder().getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"), 1);

    // Starts with a 1 x 1 buffer, so the load has to replace both the sizes and the pixels.
    SxImageRgbaBytes loaded(1, 1);
    ASSERT_TRUE(loaded.loadFromAppDataFile("origBeforeEdit.tmp", false));
    EXPECT_TRUE(samePixels(loaded, image));
    EXPECT_TRUE(loaded.name.isEmpty());
    EXPECT_TRUE(file("origBeforeEdit.tmp").exists());

    // The second argument asks for the file to be deleted after a good read, so the next load
    // finds nothing.
    ASSERT_TRUE(loaded.loadFromAppDataFile("origBeforeEdit.tmp", true));
    EXPECT_FALSE(file("origBeforeEdit.tmp").exists());
    EXPECT_FALSE(loaded.loadFromAppDataFile("origBeforeEdit.tmp", false));

    ASSERT_TRUE(image.saveToAppDataFile("again.tmp"));
    SxImageRgbaBytes::deleteAppDataImageFile("again.tmp");
    EXPECT_FALSE(file("again.tmp").exists());

    EXPECT_FALSE(SxImageRgbaBytes(40000, 1).saveToAppDataFile("huge.tmp"));
    EXPECT_FALSE(file("huge.tmp").exists());
    // The parent folder exists, so a false here shows that ".." was not followed; "../x" likewise
    // ends up directly inside the folder.
    EXPECT_FALSE(SxAppDataFolder::getFile("..").exists());
    EXPECT_EQ(SxAppDataFolder::getFile("../x").getParentDirectory(), SxAppDataFolder::getFolder());
}

TEST_F(AppDataFolderTest, StoredSizesAreChecked)
{
    const auto writeRaw = [](const juce::String& name, std::vector<uint8_t> bytes) {
        file(name).replaceWithData(bytes.data(), bytes.size());
    };
    // The first two have widths 0 and -1. The third claims one pixel and has none; the fourth
    // needs 2 x 1 x 4 = 8 bytes and has 5.
    writeRaw("zero.tmp", { 0, 0, 2, 0, 1, 2, 3, 4 });
    writeRaw("negative.tmp", { 0xff, 0xff, 1, 0, 1, 2, 3, 4 });
    writeRaw("noPixels.tmp", { 1, 0, 1, 0 });
    writeRaw("short.tmp", { 2, 0, 1, 0, 9, 8, 7, 6, 5 });

    for (const char* name : { "zero.tmp", "negative.tmp", "noPixels.tmp", "short.tmp", "missing.tmp" })
    {
        // The image starts with a buffer of its own, so null data afterwards shows that a failed
        // load drops the old pixels too.
        SxImageRgbaBytes image(2, 2);
        EXPECT_FALSE(image.loadFromAppDataFile(name, true)) << name;
        EXPECT_EQ(image.data, nullptr) << name;
    }
    EXPECT_TRUE(file("zero.tmp").exists()); // a failed read deletes nothing
    EXPECT_TRUE(file("short.tmp").exists());

    // Same sizes as short.tmp but with all 8 pixel bytes, so the length alone decides between the
    // two.
    writeRaw("whole.tmp", { 2, 0, 1, 0, 9, 8, 7, 6, 5, 4, 3, 2 });
    SxImageRgbaBytes image;
    ASSERT_TRUE(image.loadFromAppDataFile("whole.tmp", false));
    EXPECT_EQ(image.getPixel(0, 0), argb(9, 8, 7, 6));
    EXPECT_EQ(image.getPixel(1, 0), argb(5, 4, 3, 2));
}

TEST_F(AppDataFolderTest, SwapFiles)
{
    const SxImageRgbaBytes original = randomImage(4, 4, 10);
    juce::File swapFile;
    {
        SxImageRgbaBytes image(original);
        // The path is kept outside the block because it is checked after the image is gone.
        swapFile = file(image.name + ".tmp");
        EXPECT_FALSE(image.swapIn(false)); // not swapped yet

        ASSERT_TRUE(image.swapToDisk(false, true));
        EXPECT_TRUE(image.swappedToDisk);
        // The buffer is freed once the file is written, so until swapIn() the file holds this
        // image's only pixels.
        EXPECT_EQ(image.data, nullptr);
        EXPECT_TRUE(swapFile.exists());
        EXPECT_FALSE(image.swapToDisk(false, false)); // no buffer to write

        ASSERT_TRUE(image.swapIn(false));
        EXPECT_TRUE(samePixels(image, original));
        // swapIn(false) reads the pixels but keeps the file, and the flag stays set, so the
        // destructor still has a file to remove.
        EXPECT_TRUE(image.swappedToDisk);
    }
    EXPECT_FALSE(swapFile.exists()); // the destructor removes it

    SxImageRgbaBytes image(original);
    ASSERT_TRUE(image.swapToDisk(true, true));
    ASSERT_TRUE(image.swapIn(true));
    // swapIn(true) uses the file up: the flag is cleared and the file deleted at once, without
    // waiting for the destructor.
    EXPECT_FALSE(image.swappedToDisk);
    EXPECT_FALSE(file(image.name + ".tmp").exists());

    // This image only wraps the caller's memory, and a buffer it does not own is not its to free,
    // so swapping out is refused.
    uint8_t foreign[4] = {};
    EXPECT_FALSE(SxImageRgbaBytes(1, 1, foreign).swapToDisk(true, true));
}
