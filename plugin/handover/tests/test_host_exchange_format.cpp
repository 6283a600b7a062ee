/*
 * Checks that the hand-over functions read back what they write and that the bytes on disk follow
 * the documented layout. Requests are built by imageInfo and requestOf, written into a
 * TemporaryFolder, read again and compared field by field. One request is also held against bytes
 * typed by hand, because a writer and a reader that share a mistake would still agree with each
 * other. The damage test cuts or patches a good file at computed offsets and expects a refusal
 * with a message. Tests that touch the disk make their own folder, so they share no state and run
 * in any order.
 */
#include "HostExchangeFormat.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <vector>

namespace
{
    using Bytes = std::vector<uint8_t>;

    // Owns a folder on disk for the length of one test. The destructor also runs when an ASSERT
    // leaves the test early, so the files inside go in that case too.
    struct TemporaryFolder
    {
        TemporaryFolder() { folder.createDirectory(); }
        ~TemporaryFolder() { folder.deleteRecursively(); }
        juce::File file(const char* name) const { return folder.getChildFile(name); }

        // createTempFile picks an unused name and creates nothing. This initialiser runs before
        // the constructor's body, which then makes the folder under that name.
        juce::File folder = juce::File::createTempFile("handover");
    };

    // A file that cannot be loaded gives an empty vector, so a comparison with expected bytes
    // fails as an ordinary test failure.
    Bytes contentsOf(const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData(block);
        const auto* data = static_cast<const uint8_t*>(block.getData());
        return Bytes(data, data + block.getSize());
    }

    // Compared as byte vectors: JUCE's MemoryBlock comparison hands memcmp a null pointer
    // when both blocks are empty.
    Bytes bytesOf(const juce::MemoryBlock& block)
    {
        const auto* data = static_cast<const uint8_t*>(block.getData());
        return data == nullptr ? Bytes() : Bytes(data, data + block.getSize());
    }

    juce::MemoryBlock blockOf(const Bytes& bytes)
    {
        return juce::MemoryBlock(bytes.data(), bytes.size());
    }

    // Byte i is seed + 7 · i modulo 256: seed 50 gives 50, 57, 64 and so on. As 7 is odd, the
    // values repeat only after 256 bytes, so bytes that slipped by a few places do not compare
    // equal. Size 0 gives an empty block.
    juce::MemoryBlock patterned(size_t size, uint8_t seed)
    {
        juce::MemoryBlock block(size);
        for (size_t i = 0; i < size; ++i)
            block[i] = (char) (uint8_t) (seed + i * 7);
        return block;
    }

    int permissionsOf(const juce::File& file)
    {
        // Zeroed first, so a stat that fails yields permissions 0, which cannot pass for the
        // expected 0600.
        struct stat info {};
        ::stat(file.getFullPathName().toRawUTF8(), &info);
        // st_mode also carries the file type; the mask keeps the nine permission bits.
        return (int) (info.st_mode & 0777);
    }

    // The rectangle's left and top stay 0, so its right and bottom edges equal the width and
    // height. The result carries no mask; requestOf adds one.
    HostExchangeImageInfo imageInfo(int mode, int planes, int width, int height, int padding)
    {
        HostExchangeImageInfo info;
        info.inLoPlane = 0;
        // The high plane is inclusive: three planes are numbered 0 to 2, and planes() adds the 1
        // back.
        info.inHiPlane = planes - 1;
        info.inRectRight = width;
        info.inRectBottom = height;
        info.imageMode = mode;
        // Both 16-bit modes have numbers from grey16 upwards, the 8-bit ones lie below. Five
        // pixels of three planes in rgb16 with padding 4 take 5 · 3 · 2 + 4 = 34 bytes a row.
        info.inRowBytes = width * planes * (mode >= HostExchangeMode::grey16 ? 2 : 1) + padding;
        return info;
    }

    // A request of the given layout with every block filled.
    HostExchangeRequest requestOf(const HostExchangeImageInfo& info, bool withMask, size_t profileSize,
                                  const char* actionText)
    {
        HostExchangeRequest request;
        request.appKey = "Pintora - Sketch";
        // The block includes the text's closing zero, hence the + 1: "x" is stored as two bytes. A
        // null text leaves the block empty, which marks a normal run.
        if (actionText != nullptr)
            request.actionData = juce::MemoryBlock(actionText, std::strlen(actionText) + 1);
        request.imageInfo = info;
        if (withMask)
        {
            request.imageInfo.haveMask = 1;
            // The mask starts one pixel in from the top left, so its size differs from the
            // image's: a 5 × 3 image gets a 4 × 2 mask. Mixing up the two rectangles would give
            // wrong lengths.
            request.imageInfo.maskRectLeft = 1;
            request.imageInfo.maskRectTop = 1;
            request.imageInfo.maskRectRight = info.inRectRight;
            request.imageInfo.maskRectBottom = info.inRectBottom;
            // Three bytes of padding make the stride differ from the mask's width. The width is
            // computed from the edges, so these must be set before; a 4 × 2 mask gets stride 7 and
            // 14 bytes of data.
            request.imageInfo.maskRowBytes = request.imageInfo.maskWidth() + 3;
            // maskDataLength() returns 0 without haveMask and needs the edges and the stride, so
            // the block is made last.
            request.maskData = patterned((size_t) request.imageInfo.maskDataLength(), 200);
        }
        request.iccProfile = patterned(profileSize, 50);
        // The length is stride times height, so the padding at the end of each row is filled and
        // compared as well.
        request.pixelData = patterned((size_t) info.pixelDataLength(), 1);
        return request;
    }
}

// Built by hand from the layout tables: a 2 × 1 RGB request without action data, profile or mask.
TEST(HostExchangeFormat, TheRequestOfATwoPixelRgbImageHasTheDocumentedBytes)
{
    const Bytes golden {
        9, 0, 0, 0, 'A', 'm', 'o', 'r', 'e', 't', 't', 'e', 0,   // application key, length + 1
        0, 0, 0, 0,                                              // no action data
        2, 0, 0, 0,   0, 0, 0, 0,                                // planes: high 2, low 0
        0, 0, 0, 0,   0, 0, 0, 0,   2, 0, 0, 0,   1, 0, 0, 0,    // image rectangle 0, 0, 2, 1
        3, 0, 0, 0,                                              // mode 3: RGB, 8 bits
        6, 0, 0, 0,                                              // row bytes
        0, 0, 0, 0,                                              // no mask
        0, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0, 0,    // mask rectangle
        0, 0, 0, 0,                                              // mask row bytes
        0, 0, 0, 0,                                              // no colour profile
        6, 0, 0, 0,   255, 0, 0,   0, 128, 255,                  // pixels: red, then a blue-green
        0, 0, 0, 0,                                              // no mask block
    };

    HostExchangeRequest request;
    request.appKey = "Amorette";
    request.imageInfo = imageInfo(HostExchangeMode::rgb8, 3, 2, 1, 0);
    request.pixelData = blockOf({ 255, 0, 0, 0, 128, 255 });

    const TemporaryFolder folder;
    const auto written = folder.file(HandOverFileName::image);
    ASSERT_TRUE(writeHostExchangeRequest(written, request).wasOk());
    EXPECT_EQ(contentsOf(written), golden);

    // The reader gets the hand-made bytes and not the writer's output, so each direction is
    // checked against the layout by itself.
    const auto goldenFile = folder.file("golden.dat");
    goldenFile.replaceWithData(golden.data(), golden.size());
    const auto read = readHostExchangeRequest(goldenFile);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read->appKey, "Amorette");
    EXPECT_TRUE(read->imageInfo == request.imageInfo);
    EXPECT_EQ(bytesOf(read->pixelData), bytesOf(request.pixelData));
    EXPECT_TRUE(read->actionData.isEmpty());
}

TEST(HostExchangeFormat, RequestsRoundTripInEveryModeAndLayout)
{
    // The cases mix one to five planes, 8 and 16 bits, padded and tight rows, and the optional
    // blocks present or absent. An absent block still has its length of 0 in the file, and the
    // blocks after it must be found all the same.
    const struct
    {
        int mode, planes, padding;
        bool mask;
        size_t profileSize;
        const char* actionText;
    } cases[] = {
        { HostExchangeMode::grey8, 1, 0, false, 0, nullptr },
        { HostExchangeMode::grey8, 2, 3, true, 0, nullptr },
        { HostExchangeMode::rgb8, 3, 0, false, 560, nullptr },
        { HostExchangeMode::rgb8, 4, 1, true, 0, "<?xml version=\"1.0\"?>\n<plist/>" },
        { HostExchangeMode::rgb8, 5, 0, false, 0, nullptr },
        { HostExchangeMode::grey16, 1, 2, false, 128, nullptr },
        { HostExchangeMode::grey16, 2, 0, true, 0, nullptr },
        { HostExchangeMode::rgb16, 3, 4, true, 3000, "x" },
        { HostExchangeMode::rgb16, 4, 0, false, 0, nullptr },
        { HostExchangeMode::rgb16, 5, 6, true, 0, nullptr },
    };

    const TemporaryFolder folder;
    // One path serves all cases, so each request replaces the one before, and a short request also
    // follows a longer one.
    const auto file = folder.file(HandOverFileName::image);
    for (const auto& c : cases)
    {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", planes " + std::to_string(c.planes));
        const auto request = requestOf(imageInfo(c.mode, c.planes, 5, 3, c.padding), c.mask, c.profileSize, c.actionText);
        ASSERT_TRUE(writeHostExchangeRequest(file, request).wasOk());
        EXPECT_EQ(permissionsOf(file), 0600);

        const auto read = readHostExchangeRequest(file);
        ASSERT_TRUE(read) << read.error;
        EXPECT_EQ(read->appKey, request.appKey);
        EXPECT_EQ(bytesOf(read->actionData), bytesOf(request.actionData));
        EXPECT_TRUE(read->imageInfo == request.imageInfo);
        EXPECT_EQ(bytesOf(read->iccProfile), bytesOf(request.iccProfile));
        EXPECT_EQ(bytesOf(read->pixelData), bytesOf(request.pixelData));
        EXPECT_EQ(bytesOf(read->maskData), bytesOf(request.maskData));

        // The header reader takes the same file but stops before the image. The length it reports
        // counts the closing zero, as the block does.
        const auto header = readHostExchangeHeader(file);
        ASSERT_TRUE(header) << header.error;
        EXPECT_EQ(header->actionDataLength, (int) request.actionData.getSize());
    }
}

TEST(HostExchangeFormat, TheResultAndTheSmallFilesRoundTrip)
{
    const TemporaryFolder folder;
    HostExchangeResult result;
    result.name = "Corvella";
    result.actionText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist><dict/></plist>\n";
    // A result carries no geometry, so 96 bytes can stand for any image of that size; the reader
    // has to take the length from the file.
    result.pixelData = patterned(4 * 8 * 3, 9);

    const auto image = folder.file(HandOverFileName::image);
    ASSERT_TRUE(writeHostExchangeResult(image, result).wasOk());
    const auto read = readHostExchangeResult(image);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read->name, "Corvella");
    EXPECT_EQ(read->actionText, result.actionText);
    EXPECT_EQ(bytesOf(read->pixelData), bytesOf(result.pixelData));

    const auto flag = folder.file(HandOverFileName::flag);
    ASSERT_TRUE(writeHostExchangeMarker(flag).wasOk());
    // The marker value 32 as a little-endian int32.
    EXPECT_EQ(contentsOf(flag), (Bytes { 32, 0, 0, 0 }));
    EXPECT_EQ(permissionsOf(flag), 0600);

    const auto action = folder.file(HandOverFileName::actionData);
    ASSERT_TRUE(writeHostExchangeActionData(action, result.actionText).wasOk());
    EXPECT_EQ(action.loadFileAsString(), result.actionText) << "the text alone, no length and no zero";
    EXPECT_EQ(permissionsOf(action), 0600);
}

TEST(HostExchangeFormat, SixteenBitSamplesRunToFullIntensityAt32768)
{
    // The values sit at the edges of truncation: 128 · 255 / 32768 is just under 1 and gives 0,
    // 129 is the first sample to give 1, and 32767 still gives 254. Samples above 32768 are held
    // at 255.
    const struct { uint16_t sample; uint8_t byte; } reads[] = {
        { 0, 0 }, { 128, 0 }, { 129, 1 }, { 16384, 127 }, { 32767, 254 }, { 32768, 255 }, { 65535, 255 },
    };
    for (const auto& r : reads)
        EXPECT_EQ(hostSampleToByte(r.sample), r.byte) << r.sample;

    EXPECT_EQ(byteToHostSample(0), 0);
    EXPECT_EQ(byteToHostSample(255), 32768);
    // Rounding up on the way out makes this hold. Byte 1 becomes (32768 + 254) / 255 = 129, which
    // reads as 1; rounded down it would be 128 and read as 0.
    for (int value = 0; value < 256; ++value)
        EXPECT_EQ(hostSampleToByte(byteToHostSample((uint8_t) value)), value) << "bytes survive the round trip";
}

TEST(HostExchangeFormat, TheHandBackWritesTheDoneFileOnlyAfterACompleteResult)
{
    const TemporaryFolder folder;
    const auto image = folder.file(HandOverFileName::image), done = folder.file(HandOverFileName::done);
    HostExchangeResult result { "Corvella", "<plist/>", patterned(64, 3) };

    // The stale marker makes the next check mean something: the failing hand-back has to remove
    // it, not merely refrain from creating one.
    ASSERT_TRUE(writeHostExchangeMarker(done).wasOk());   // left from an earlier apply
    // The parent folder does not exist, so the result cannot be written there, while the done
    // file's own folder stays usable.
    const auto unwritable = folder.file("missing folder").getChildFile(HandOverFileName::image);
    EXPECT_TRUE(handBackHostExchangeResult(unwritable, done, result).failed());
    EXPECT_FALSE(done.exists()) << "a failed hand-back leaves no done file";

    ASSERT_TRUE(handBackHostExchangeResult(image, done, result).wasOk());
    EXPECT_TRUE(done.existsAsFile());
    EXPECT_EQ(permissionsOf(done), 0600);
    const auto read = readHostExchangeResult(image);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(bytesOf(read->pixelData), bytesOf(result.pixelData));
    EXPECT_FALSE(folder.file(".CorvImg.dat.writing").exists()) << "no temporary file stays behind";
}

TEST(HostExchangeFormat, DamagedRequestsAreRefusedWithAReason)
{
    // A 4 × 3 image with stride 4 · 4 · 2 + 2 = 34 and 102 pixel bytes, a 3 × 2 mask with stride 6
    // and 12 bytes, a 16-byte profile and 9 bytes of action data. The offsets below depend on
    // these sizes and on the 16-letter key, so a change here must be carried over to them.
    const auto good = requestOf(imageInfo(HostExchangeMode::rgb16, 4, 4, 3, 2), true, 16, "<plist/>");
    const TemporaryFolder folder;
    const auto file = folder.file(HandOverFileName::image);
    ASSERT_TRUE(writeHostExchangeRequest(file, good).wasOk());
    const Bytes whole = contentsOf(file);

    // Byte offsets of the fields in `good`.
    const size_t actionLengthAt = 4 + 17, infoAt = actionLengthAt + 4 + 9;
    // The fourteen int32 of the image information take 56 bytes. With the key's 4 + 17 bytes and
    // the action data's 4 + 9 before them, infoAt is 34, profileAt 90 and pixelsAt 110. The last
    // two point at the length fields, not at the data.
    const size_t profileAt = infoAt + 14 * 4, pixelsAt = profileAt + 4 + 16;
    // The field number is the position in HostExchangeImageInfo: 0 is the high plane, 4 and 5 the
    // right and bottom edges, 7 the row bytes, 11 the mask's right edge and 13 its row bytes.
    const auto info = [&](int field) { return infoAt + 4 * (size_t) field; };
    const auto withInt = [&](size_t offset, int32_t value)
    {
        Bytes bytes = whole;
        const uint8_t little[4] { (uint8_t) value, (uint8_t) (value >> 8), (uint8_t) (value >> 16), (uint8_t) (value >> 24) };
        // An offset outside the file would leave the bytes undamaged; the request would then read,
        // and the case would fail visibly.
        if (offset + 4 <= bytes.size())
            std::memcpy(bytes.data() + offset, little, 4);
        return bytes;
    };
    const auto cut = [&](size_t length) { return Bytes(whole.begin(), whole.begin() + (long) length); };

    // Each case breaks one thing. A profile length of the whole file's size is below the cap but
    // more than what remains, while 0x7fffffff is above the cap. Height 32767 is an allowed side,
    // but 34 · 32767 bytes no longer match the stored pixel length of 102. High plane -1 gives -1
    // - 0 + 1 = 0 planes.
    const struct { const char* what; Bytes bytes; } cases[] = {
        { "empty file", {} },
        { "cut inside the key", cut(10) },
        { "cut inside the image information", cut(info(5)) },
        { "cut inside the pixels", cut(pixelsAt + 20) },
        { "cut before the mask block", cut(whole.size() - good.maskData.getSize() - 4) },
        { "action data past the end", withInt(actionLengthAt, 1 << 20) },
        { "negative action data length", withInt(actionLengthAt, -4) },
        { "profile past the end", withInt(profileAt, (int32_t) whole.size()) },
        { "huge profile", withInt(profileAt, 0x7fffffff) },
        { "pixel length unlike the image's", withInt(pixelsAt, 12) },
        { "negative width", withInt(info(4), -4) },
        { "edge beyond 16 bits", withInt(info(5), 70000) },
        { "huge height", withInt(info(5), 32767) },
        { "row stride smaller than the width", withInt(info(7), 8) },
        { "negative row stride", withInt(info(7), -34) },
        { "no planes", withInt(info(0), -1) },
        { "six planes", withInt(info(0), 5) },
        { "mask stride smaller than the mask", withInt(info(13), 1) },
        { "inverted mask rectangle", withInt(info(11), 0) },
    };

    for (const auto& c : cases)
    {
        file.replaceWithData(c.bytes.data(), c.bytes.size());
        const auto read = readHostExchangeRequest(file);
        EXPECT_FALSE(read) << c.what;
        EXPECT_TRUE(read.error.isNotEmpty()) << c.what;
    }

    // The control: the same bytes without damage are accepted, so the refusals above come from the
    // changes and not from the way the file is put back.
    file.replaceWithData(whole.data(), whole.size());
    EXPECT_TRUE(readHostExchangeRequest(file)) << "the undamaged request reads";
}
