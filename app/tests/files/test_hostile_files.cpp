// Hostile files the program reads without a window: host hand-over requests with sizes at and
// beyond every limit, cut blocks and an empty colour profile, and presets and projects whose
// pictures declare more than their bytes hold. Each is refused with a reason, or read when it
// is sound, and nothing is allocated from what a file merely declares. The sanitizer build
// runs these tables (integer overflow and memory errors fail them there).
#include "app/HostImageExchange.h"
#include "app/PresetFiles.h"
#include "app/ProjectFileLayout.h"
#include "app/ProjectFiles.h"
#include "effects/slatewise/SlatewiseStoredPictures.h"
#include "foundation/SxImageCodec.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>
#include <zlib.h>

#include <sys/resource.h>

#include <array>
#include <climits>
#include <optional>
#include <vector>

namespace
{
    using Bytes = std::vector<uint8_t>;

    // The process's peak resident size so far, in megabytes.
    long peakMegabytes()
    {
        rusage usage {};
        ::getrusage(RUSAGE_SELF, &usage);
        // Linux reports this value in kilobytes. It never falls, so the difference between two
        // calls is how far the peak rose in between.
        return usage.ru_maxrss / 1024;
    }

    // A file's worth of no more than this may be allocated for what a case declares.
    constexpr long allowedGrowthMegabytes = 200;

    // Lowest byte first: 258 becomes 2, 1, 0, 0. The value is shifted as unsigned, so a negative
    // one is written as its two's complement, -1 as four bytes of 255.
    void appendInt32(Bytes& bytes, int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back((uint8_t) ((uint32_t) value >> (8 * i)));
    }

    // A block as the file holds it: the length it declares, then the bytes that follow.
    struct Block
    {
        // Kept apart from the size of the bytes so that a case can declare a length that is false,
        // even a negative one.
        int32_t declared;
        Bytes bytes;
    };

    // Members in braces are initialised from left to right, so the size is read before the bytes
    // are moved away.
    Block block(Bytes bytes) { return { (int32_t) bytes.size(), std::move(bytes) }; }
    // The closing zero is part of the block: "Ondelle" makes 8 bytes.
    Block text(const char* t) { return block(Bytes(t, t + std::strlen(t) + 1)); }

    // The image information's fourteen fields, in file order.
    enum Field { hiPlane, loPlane, left, top, right, bottom, mode, rowBytes, haveMask, maskLeft, maskTop, maskRight,
                 // The values are indices into Request::info, so the order here and the order of
                 // the numbers there have to stay the same.
                 maskBottom, maskRowBytes };

    // A request that is sound as it stands. The cases start from it and spoil one thing, so that a
    // refusal can be put down to that thing.
    struct Request
    {
        Block key = text("Ondelle");
        Block action = block({});
        // A 4 × 3 RGB image without mask.
        std::array<int32_t, 14> info { 2, 0, 0, 0, 4, 3, HostExchangeMode::rgb8, 12, 0, 0, 0, 0, 0, 0 };
        Block profile = block({});
        // Three rows of 12 bytes, each row being 4 pixels of the three planes 0 to 2.
        Block pixels = block(Bytes(36, 90));
        Block mask = block({});
        size_t cutTo = SIZE_MAX;

        Bytes encode() const
        {
            Bytes bytes;
            // The declared length and the real bytes are written independently. A profile that
            // declares 4000 bytes but has none therefore sends the reader on into the pixel block
            // and past the end of the file.
            const auto add = [&](const Block& b) {
                appendInt32(bytes, b.declared);
                bytes.insert(bytes.end(), b.bytes.begin(), b.bytes.end());
            };
            add(key);
            add(action);
            for (auto field : info)
                appendInt32(bytes, field);
            add(profile);
            add(pixels);
            add(mask);
            // This can only shorten the file; the default of SIZE_MAX leaves it whole.
            if (cutTo < bytes.size())
                bytes.resize(cutTo);
            return bytes;
        }
    };

    Request with(Field field, int32_t value)
    {
        Request r;
        r.info[(size_t) field] = value;
        return r;
    }

    // A 4 × 3 mask covering the image, 4 bytes a row.
    Request withMask()
    {
        Request r;
        r.info[haveMask] = 1;
        r.info[maskRight] = 4;
        r.info[maskBottom] = 3;
        r.info[maskRowBytes] = 4;
        // Three rows of 4 bytes, one byte for each pixel.
        r.mask = block(Bytes(12, 200));
        return r;
    }

    // Starts from a request whose mask is sound, so the changed field is the only thing wrong with
    // it.
    Request withMaskField(Field field, int32_t value)
    {
        auto r = withMask();
        r.info[(size_t) field] = value;
        return r;
    }

    // For cases that need several fields or a block changed. The change gets the request by
    // reference and may also replace it as a whole, as the cut mask does with withMask().
    template <typename Change>
    Request changed(Change change)
    {
        Request r;
        change(r);
        return r;
    }

    struct TemporaryFolder
    {
        TemporaryFolder() { folder.createDirectory(); }
        ~TemporaryFolder() { folder.deleteRecursively(); }
        juce::File file(const juce::String& name) const { return folder.getChildFile(name); }
        // Initialised before the constructor's body runs, so the name is already chosen when the
        // folder is created.
        juce::File folder = juce::File::createTempFile("hostile");
    };
}

TEST(HostileFiles, HandOverRequestsAreCheckedInWidthsThatCannotOverflow)
{
    struct Case
    {
        const char* what;
        Request request;
        bool readable;
    };
    // Several rows aim at differences that do not fit 32 bits: a bottom of 48 less a top of -2^31
    // is 2147483696, above the largest int, and -2^31 less 1 is below the smallest. A hiPlane of
    // -1 with loPlane 0 makes a count of -1 - 0 + 1 = 0 planes. The first cut keeps the key's
    // length and 8 bytes, the length of the empty action and 20 bytes, so five of the fourteen
    // fields. The last one removes 4 bytes, which is all that an empty mask block takes.
    const Case cases[] = {
        { "sound, with an empty colour profile", Request(), true },
        { "sound, with a mask", withMask(), true },
        { "an unknown mode reads as a blank picture", with(mode, 7), true },
        { "bottom -2^31", with(bottom, INT_MIN), false },
        { "top -2^31 over a bottom of 48", changed([](Request& r) { r.info[top] = INT_MIN; r.info[bottom] = 48; }), false },
        { "bottom -2^31 under a top of 1", changed([](Request& r) { r.info[top] = 1; r.info[bottom] = INT_MIN; }), false },
        { "top 2^31 - 1", with(top, INT_MAX), false },
        { "left -2^31 and right 2^31 - 1", changed([](Request& r) { r.info[left] = INT_MIN; r.info[right] = INT_MAX; }), false },
        { "zero width", with(right, 0), false },
        { "negative height", with(bottom, -3), false },
        { "a side of 32767 the pixel block does not hold", with(bottom, 32767), false },
        { "more pixels than the program works on", changed([](Request& r) { r.info[right] = 32767; r.info[bottom] = 32767; r.info[rowBytes] = 3 * 32767; }), false },
        { "row stride 2^31 - 1", with(rowBytes, INT_MAX), false },
        { "row stride 0", with(rowBytes, 0), false },
        { "row stride -2^31", with(rowBytes, INT_MIN), false },
        { "planes up to 2^31 - 1", with(hiPlane, INT_MAX), false },
        { "planes from -2^31", with(loPlane, INT_MIN), false },
        { "no planes", with(hiPlane, -1), false },
        { "mask bottom -2^31", withMaskField(maskBottom, INT_MIN), false },
        { "mask right 2^31 - 1", withMaskField(maskRight, INT_MAX), false },
        { "mask stride 2^31 - 1", withMaskField(maskRowBytes, INT_MAX), false },
        { "mask stride -1", withMaskField(maskRowBytes, -1), false },
        { "mask block cut", changed([](Request& r) { r = withMask(); r.mask.bytes.resize(5); }), false },
        { "colour profile of -1 bytes", changed([](Request& r) { r.profile.declared = -1; }), false },
        { "colour profile of 2^31 - 1 bytes", changed([](Request& r) { r.profile.declared = INT_MAX; }), false },
        { "colour profile that is no profile", changed([](Request& r) { r.profile = block(Bytes(128, 7)); }), false },
        { "colour profile declared past the end", changed([](Request& r) { r.profile.declared = 4000; }), false },
        { "pixel block of 0 bytes", changed([](Request& r) { r.pixels = block({}); }), false },
        { "pixel block cut", changed([](Request& r) { r.pixels.bytes.resize(20); }), false },
        { "pixel block declared 2^31 - 1", changed([](Request& r) { r.pixels.declared = INT_MAX; }), false },
        { "key of -2^31 bytes", changed([](Request& r) { r.key.declared = INT_MIN; }), false },
        { "key of 0 bytes", changed([](Request& r) { r.key = block({}); }), false },
        { "key of 2^31 - 1 bytes", changed([](Request& r) { r.key.declared = INT_MAX; }), false },
        { "action data of 2^31 - 1 bytes", changed([](Request& r) { r.action.declared = INT_MAX; }), false },
        { "action data without its file", changed([](Request& r) { r.action = text("<plist/>"); }), false },
        { "cut inside the image information", changed([](Request& r) { r.cutTo = 4 + 8 + 4 + 20; }), false },
        { "cut before the mask block", changed([](Request& r) { r.cutTo = r.encode().size() - 4; }), false },
    };

    const TemporaryFolder folder;
    const auto file = folder.file(HandOverFileName::image);
    // Never created, so the row with action data refers to a file that is absent, while the rows
    // with an empty action block do not need one.
    const auto missingAction = folder.file(HandOverFileName::actionData);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto bytes = c.request.encode();
        ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
        // Read after the case is encoded and written, so that the test's own buffers do not count
        // as growth.
        const long before = peakMegabytes();
        const auto read = readHostRequest(file, missingAction);
        EXPECT_LT(peakMegabytes() - before, allowedGrowthMegabytes);
        EXPECT_EQ(read.isOk(), c.readable) << read.error;
        if (! c.readable)
        {
            // A refusal has to bring both a reason and no image; the checks further down are for
            // readable requests only.
            EXPECT_TRUE(read.error.isNotEmpty());
            EXPECT_EQ(read.image, nullptr);
            continue;
        }
        ASSERT_NE(read.image, nullptr);
        EXPECT_EQ(read.image->width, 4);
        EXPECT_EQ(read.image->height, 3);
        ASSERT_NE(read.exchange, nullptr);
        EXPECT_TRUE(read.exchange->iccProfile.isEmpty());
        // This holds for the rows without a mask too: the exchange then still has a selection mask
        // as wide as the image.
        EXPECT_EQ(read.exchange->hostSelectionMask->width, 4);
    }
}

// ---------------------------------------------------------------------------------------------

namespace
{
    Bytes deflated(const Bytes& raw)
    {
        // Goes in as the room available, which compressBound makes large enough for the worst
        // case, and comes back as the length used, to which the buffer is then cut.
        uLongf size = compressBound((uLong) raw.size());
        Bytes out(size);
        compress2(out.data(), &size, raw.data(), (uLong) raw.size(), 9);
        out.resize(size);
        return out;
    }

    // The compressed body's text: flag 0, the stored sizes, `pixelBytes` bytes of pixels,
    // deflated; cut to `keep` bytes of the zlib stream when asked.
    juce::String bodyText(int16_t width, int16_t height, size_t pixelBytes, size_t keep = SIZE_MAX)
    {
        // Both sides are stored as 16 bits, low byte first: 32767 is 255, 127 and -1 is 255, 255.
        // With no pixel bytes the body is just these five, though 32767 x 32767 at 4 bytes a pixel
        // claims 4294705156, more than a 32-bit int can hold.
        Bytes raw { 0, (uint8_t) width, (uint8_t) ((uint16_t) width >> 8), (uint8_t) height,
                    (uint8_t) ((uint16_t) height >> 8) };
        raw.resize(raw.size() + pixelBytes, 128);
        auto body = deflated(raw);
        // Cuts the compressed stream and not the pixels, so the sizes may still unpack while the
        // stream has no proper end.
        if (keep < body.size())
            body.resize(keep);
        return SxImageCodec::toMemoryBlockText(body.data(), body.size());
    }

    juce::String pngText(const juce::Image& picture)
    {
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream(picture, out);
        return out.getMemoryBlock().toBase64Encoding();
    }

    // A PNG of the picture whose header then declares another size (its checksum left stale).
    juce::String pngDeclaring(uint32_t width, uint32_t height)
    {
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream(juce::Image(juce::Image::RGB, 8, 8, true), out);
        juce::MemoryBlock bytes = out.getMemoryBlock();
        auto* p = static_cast<uint8_t*>(bytes.getData());
        // A PNG opens with 8 bytes of signature, then the first chunk's length and type at 4 bytes
        // each, so the width sits at 16 and the height at 20, both high byte first: 0x7fffffff is
        // written as 127, 255, 255, 255.
        for (int i = 0; i < 4; ++i)
        {
            p[16 + i] = (uint8_t) (width >> (24 - 8 * i));
            p[20 + i] = (uint8_t) (height >> (24 - 8 * i));
        }
        return bytes.toBase64Encoding();
    }

    // keepCharacters works as a percentage of the decoded bytes: 50 keeps 100 of 200. Encoding
    // again writes a count that fits the shorter data, so the text itself is well formed and only
    // the picture inside is incomplete.
    juce::String cutText(const juce::String& memoryBlockText, int keepCharacters)
    {
        juce::MemoryBlock bytes;
        bytes.fromBase64Encoding(memoryBlockText);
        bytes.setSize(bytes.getSize() * (size_t) keepCharacters / 100);
        return bytes.toBase64Encoding();
    }
}

TEST(HostileFiles, PicturesInPresetsAreBoundedAndNeverZeroFilled)
{
    struct Case
    {
        const char* what;
        juce::String data;
        bool sound;
    };
    // The row with half its pixels holds 4194176 of the 8388352 bytes it needs, so the sizes are
    // plausible and only the amount gives it away. The last two rows never get as far as a zlib
    // stream: the number before the dot is the byte count of the text form, and that is already
    // false.
    const Case cases[] = {
        { "a sound 8 x 8 picture", bodyText(8, 8, 8 * 8 * 4), true },
        { "32767 x 32767 declared by a few bytes", bodyText(32767, 32767, 0), false },
        { "32767 x 64 with half its pixels", bodyText(32767, 64, 32767 * 32 * 4), false },
        { "more pixels than the program stores", bodyText(16384, 16385, 0), false },
        { "width 0", bodyText(0, 8, 0), false },
        { "width -1", bodyText(-1, 8, 0), false },
        { "height -32768", bodyText(8, -32768, 0), false },
        { "a zlib stream cut short", bodyText(8, 8, 8 * 8 * 4, 12), false },
        { "a text counting 2^31 - 1 bytes", "2147483647.ABCD", false },
        { "a text counting -1 bytes", "-1.ABCD", false },
    };

    const TemporaryFolder folder;
    const auto file = folder.file("hostile.pre");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // An XML preset as older versions wrote them, its picture attached.
        SxPropertySet stored;
        stored.setIntValue("propertyImageCount", 1);
        stored.setStringValue("propertyImage0_data", c.data);
        stored.setStringValue("propertyPath0", "paper");
        ASSERT_TRUE(file.replaceWithText(stored.createPlistXml()->toString()));

        const long before = peakMegabytes();
        // Made before the read, since it is asked afterwards whether that read refused a picture.
        SxImageCodec::RefusalWatch pictures;
        const auto content = PresetFiles::readPresetFile(file);
        EXPECT_LT(peakMegabytes() - before, allowedGrowthMegabytes);
        EXPECT_EQ(pictures.sawRefusal(), ! c.sound) << "the preset's reader must hear of it";
        // A refused picture must not appear under its name either, so the settings then list none.
        EXPECT_EQ(content.settings.getImageNames().size(), c.sound ? 1 : 0);
    }
}

TEST(HostileFiles, UncompressedPicturesMustHoldEveryPixel)
{
    struct Case
    {
        const char* what;
        // Kept as text, the form in which the property set receives them, so a row can hold any
        // number a file might.
        const char* width;
        const char* height;
        size_t bytes;
        bool sound;
    };
    // The sound row has exactly 6 x 5 x 4 = 120 bytes, while 100 x 100 would need 40000. Height 0
    // needs no bytes at all, so that row fails on its size and not on missing data.
    const Case cases[] = {
        { "sound", "6", "5", 6 * 5 * 4, true },
        { "ten bytes for 100 x 100", "100", "100", 10, false },
        { "width 2^31 - 1", "2147483647", "1", 64, false },
        { "width -5", "-5", "5", 64, false },
        { "height 0", "6", "0", 64, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SxPropertySet set;
        set.setStringValue("p_width", c.width);
        set.setStringValue("p_height", c.height);
        const std::vector<uint8_t> pixels(c.bytes, 9);
        set.setStringValue("p_data", SxImageCodec::toMemoryBlockText(pixels.data(), pixels.size()));

        SxImageCodec::RefusalWatch pictures;
        const SxHeldImage<SxImageRgbaBytes> image(SxImageRgbaBytes::loadFromPropertySet(set, "p", true));
        // Here a refusal gives an empty image and not a null one, so the pointer is checked before
        // the image is asked whether it is empty.
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->isEmpty(), ! c.sound);
        EXPECT_EQ(pictures.sawRefusal(), ! c.sound);
    }
}

TEST(HostileFiles, EncodedPicturesAreRefusedFromTheirHeaderBeforeDecoding)
{
    const juce::Image sound(juce::Image::ARGB, 8, 8, true);
    struct Case
    {
        const char* what;
        juce::String data;
        bool sound;
    };
    // The rows with a changed header still hold the data of an 8 x 8 picture, so they are small
    // files with large claims: 32767 x 32767 at three bytes a pixel would come to about 3.2 GB
    // once decoded.
    const Case cases[] = {
        { "a sound PNG", pngText(sound), true },
        { "a PNG declaring 2^31 - 1 x 1", pngDeclaring(0x7fffffffu, 1), false },
        { "a PNG declaring 0 x 0", pngDeclaring(0, 0), false },
        { "a PNG declaring 32767 x 32767", pngDeclaring(32767, 32767), false },
        { "a PNG cut in half", cutText(pngText(sound), 50), false },
        { "no picture at all", juce::MemoryBlock("hello there", 11).toBase64Encoding(), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const long before = peakMegabytes();
        SxImageCodec::RefusalWatch pictures;
        const SxHeldImage<SxImageRgbaBytes> picture(slatewise::pictureFromText(c.data, 4096));
        EXPECT_LT(peakMegabytes() - before, allowedGrowthMegabytes);
        // Unlike loadFromPropertySet in the test above, this reader answers a refusal with null.
        EXPECT_EQ(picture != nullptr, c.sound);
        EXPECT_EQ(pictures.sawRefusal(), ! c.sound);
    }
}

TEST(HostileFiles, AProjectWhoseImageDeclaresMoreThanItHoldsIsNotReadable)
{
    const TemporaryFolder folder;
    const auto file = folder.file("bomb.qhp");
    SxPropertySet project;
    // With no layers stored, the source picture is the one thing in the project that can be
    // refused.
    project.setIntValue("LayerCount", 0);
    // The picture's data is stored under the image's key with "_data" added, here five bytes
    // before compression that declare 32767 x 32767.
    project.setStringValue(ProjectFiles::sourceImageKey + juce::String("_data"), bodyText(32767, 32767, 0));
    ASSERT_TRUE(ProjectFileLayout::writeFile(file, project, false, nullptr));

    const long before = peakMegabytes();
    SxImageCodec::RefusalWatch pictures;
    const auto content = ProjectFiles::readProjectFile(file);
    EXPECT_LT(peakMegabytes() - before, allowedGrowthMegabytes);
    // A project without its source image cannot be opened in part, so the refusal of the picture
    // has to make the whole content unusable.
    EXPECT_FALSE(content.isUsable());
    EXPECT_TRUE(pictures.sawRefusal());
}
