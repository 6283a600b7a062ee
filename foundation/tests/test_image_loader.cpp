/*
 * Writes small JPEG, PNG, TIFF and broken files and checks what the loader makes of them: size,
 * pixel bytes, resolution, log lines. The fixture gives each of its tests a folder of its own; a
 * test writes files there, loads them through a holder and asserts non-null before it looks at
 * pixels. Three things are shared by the whole process: the current logger, the file chooser hook
 * and the registry of named images. The first two are put back after use, so a test must not count
 * on an earlier one. The last tests need no folder and cover decoding from memory and looking up
 * resources by name.
 */
#include <gtest/gtest.h>
#include <thread>
#include "ImageFileFixtures.h"
#include "SxImageAlphaByte.h"
#include "SxImageLoader.h"
#include "SxImageLoaderFormats.h"
#include "SxImageRgbaBytes.h"
#include "SxResourceBundle.h"
#include "SxResourceBundleLookups.h"

using namespace ImageFileFixtures;

namespace
{
    // Left half red, right half blue: where red ends up shows how the picture was turned.
    Rgb halves(int x, int, int width) { return x < width / 2 ? Rgb { 230, 20, 20 } : Rgb { 20, 20, 230 }; }

    // The bounds leave wide room because JPEG is lossy: a written 230, 20, 20 comes back only
    // roughly. The other half, 20, 20, 230, fails both conditions, so a probe cannot pass by a
    // small colour error.
    bool isReddish(PackedColor c) { return packed::red(c) > 150 && packed::blue(c) < 100; }

    // Keeps the log lines written while it exists.
    struct LogCapture : juce::Logger
    {
        // Installs itself as the one logger of the process, which JUCE holds as a plain pointer.
        // The object must therefore outlive the logging, and the destructor has to unhook it. It
        // sets the logger to null, not to the one before, so two captures cannot be nested.
        LogCapture() { juce::Logger::setCurrentLogger(this); }
        ~LogCapture() override { juce::Logger::setCurrentLogger(nullptr); }
        void logMessage(const juce::String& message) override { lines.add(message); }
        juce::StringArray lines;
    };

    class ImageLoader : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                         .getChildFile("corvella-loader-" + juce::String::toHexString(juce::Random::getSystemRandom().nextInt64()));
            // A fatal failure here makes gtest skip the test body, so no test goes on to write
            // into a folder that does not exist. TearDown still runs.
            ASSERT_TRUE(folder.createDirectory());
        }
        void TearDown() override
        {
            // The hook outlives the test that set it. Without this reset a lambda from one test
            // would answer the chooser calls of the next.
            setImageFileChooser(nullptr);
            folder.deleteRecursively();
        }

        juce::File jpeg(const juce::String& name, int width, int height, JpegOptions options = {})
        {
            // Width and height are the size stored in the file, before any turning. The colour
            // split is at width / 2, so a 40 wide file is red for x 0 to 19. The helper returns a
            // value, which rules out ASSERT; a failed write is reported and the test goes on.
            const juce::File file = folder.getChildFile(name);
            EXPECT_TRUE(writeJpeg(file.getFullPathName().toStdString(), width, height,
                                  [width](int x, int y) { return halves(x, y, width); }, options));
            return file;
        }

        juce::File png(const juce::String& name, const juce::Image& image)
        {
            const juce::File file = folder.getChildFile(name);
            // A FileOutputStream on an existing file starts at its end, so a name may be used once
            // per test. The stream closes as the function returns, and thus the caller finds the
            // complete file.
            juce::FileOutputStream out(file);
            EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
            return file;
        }

        juce::File bytes(const juce::String& name, const void* data, size_t size)
        {
            const juce::File file = folder.getChildFile(name);
            EXPECT_TRUE(file.replaceWithData(data, size));
            return file;
        }

        static SxHeldImage<SxImageRgbaBytes> load(const juce::File& file) { return SxHeldImage<SxImageRgbaBytes>(loadImageFile(file)); }

        juce::File folder;
    };

    juce::Image solidImage(int width, int height, juce::Colour colour)
    {
        juce::Image image(juce::Image::ARGB, width, height, true);
        image.clear(image.getBounds(), colour);
        return image;
    }
}

TEST_F(ImageLoader, JpegsAreTurnedUprightByTheirExifOrientation)
{
    struct Case
    {
        int orientation;
        bool bigEndian;
        int width, height;
        int redX, redY; // a pixel that must be red
    };
    // Each probe lies deep inside the half that must be red. Orientation 6 moves file pixel (x, y)
    // to (29 − y, x), so red x below 20 becomes y below 20 and (15, 5) is red. Orientation 8 moves
    // it to (y, 39 − x), which puts red at y from 20 on. Both give 30 × 40, so the size cannot
    // tell them apart and the probe has to. A mirrored orientation 2, if applied, would turn (5,
    // 15) blue.
    const Case cases[] = {
        { 6, false, 30, 40, 15, 5 },  // clockwise: the left half becomes the top
        { 6, true, 30, 40, 15, 5 },
        { 8, false, 30, 40, 15, 35 }, // counter-clockwise: the left half becomes the bottom
        { 3, false, 40, 30, 35, 15 }, // half turn: the left half becomes the right
        { 1, false, 40, 30, 5, 15 },
        { 2, false, 40, 30, 5, 15 },  // mirrored orientations are not applied
        { 0, false, 40, 30, 5, 15 },  // no EXIF at all
    };

    for (const Case& c : cases)
    {
        JpegOptions options;
        options.orientation = c.orientation;
        options.bigEndianExif = c.bigEndian;
        const auto image = load(jpeg("photo.jpg", 40, 30, options));
        ASSERT_NE(image, nullptr) << "orientation " << c.orientation;
        EXPECT_EQ(image->width, c.width) << "orientation " << c.orientation;
        EXPECT_EQ(image->height, c.height) << "orientation " << c.orientation;
        EXPECT_TRUE(isReddish(image->getPixel(c.redX, c.redY))) << "orientation " << c.orientation;
    }
}

TEST_F(ImageLoader, OnlyFilesNamedJpegAreTurned)
{
    // The stored size is 40 × 30, so the width alone answers the question: 30 means turned, 40
    // means left as stored. The name decides about turning, while the PNG under a .jpg name shows
    // that decoding goes by the contents.
    JpegOptions turned;
    turned.orientation = 6;
    const auto first = load(jpeg("first.jpeg", 40, 30, turned));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 30);

    // A PNG named .jpg right after a turned JPEG keeps its size: the reader has no memory.
    const auto pngNamedJpg = load(png("copy.jpg", solidImage(40, 30, juce::Colours::green)));
    ASSERT_NE(pngNamedJpg, nullptr);
    EXPECT_EQ(pngNamedJpg->width, 40);

    // A JPEG with orientation 6 whose name ends in .png is not looked at.
    const auto jpegNamedPng = load(jpeg("picture.jpg.png", 40, 30, turned));
    ASSERT_NE(jpegNamedPng, nullptr);
    EXPECT_EQ(jpegNamedPng->width, 40);
}

TEST_F(ImageLoader, TiffsAreReadTopRowFirstAsAlphaRedGreenBlue)
{
    std::vector<uint8_t> rgba(3 * 2 * 4, 0);
    // The fixture takes red, green, blue, alpha, but the loaded image holds alpha first. Red
    // therefore goes in as 255, 0, 0, 255 and is expected back as 255, 255, 0, 0. Pixel (2, 1)
    // sits at byte (1 · 3 + 2) · 4 = 20 in both buffers.
    auto set = [&](int x, int y, Rgb c) {
        uint8_t* p = rgba.data() + ((size_t) y * 3 + (size_t) x) * 4;
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    };
    set(0, 0, { 255, 0, 0 });
    set(2, 1, { 0, 255, 0 });
    for (const char* name : { "rozev.tif", "ROZEV.TIFF" })
    {
        const juce::File file = folder.getChildFile(name);
        ASSERT_TRUE(writeTiffRgba(file.getFullPathName().toStdString(), 3, 2, rgba));

        const auto image = load(file);
        ASSERT_NE(image, nullptr) << name;
        ASSERT_EQ(image->width, 3);
        ASSERT_EQ(image->height, 2);
        const uint8_t* topLeft = image->data;
        EXPECT_EQ(std::vector<uint8_t>(topLeft, topLeft + 4), (std::vector<uint8_t> { 255, 255, 0, 0 })) << name;
        const uint8_t* bottomRight = image->data + (1 * 3 + 2) * 4;
        EXPECT_EQ(std::vector<uint8_t>(bottomRight, bottomRight + 4), (std::vector<uint8_t> { 255, 0, 255, 0 })) << name;
    }
}

TEST_F(ImageLoader, UnreadableFilesGiveNullAndALogLine)
{
    const char text[] = "This is not a picture.\n";
    const juce::MemoryBlock goodJpeg = [&] {
        juce::MemoryBlock b;
        jpeg("good.jpg", 64, 48).loadFileAsData(b);
        return b;
    }();
    juce::MemoryOutputStream goodPng;
    juce::PNGImageFormat().writeImageToStream(solidImage(64, 48, juce::Colours::orange), goodPng);

    // Covers wrong contents under a known extension, an unknown extension, files cut in half, and
    // a path where nothing was written. A half file must give null, not a partly filled picture.
    // PNG bytes named .tiff fail too, so that name is not retried with another reader. The GIF
    // stub needs its length of 14 spelled out because it contains zero bytes.
    const juce::File files[] = {
        bytes("readme.txt", text, sizeof(text) - 1),
        bytes("text.jpg", text, sizeof(text) - 1),
        bytes("empty.jpg", "", 0),
        bytes("empty.png", "", 0),
        bytes("truncated.jpg", goodJpeg.getData(), goodJpeg.getSize() / 2),
        bytes("truncated.png", goodPng.getData(), goodPng.getDataSize() / 2),
        bytes("garbage.tif", text, sizeof(text) - 1),
        bytes("animation.png", "GIF89a\1\0\1\0\0\0\0;", 14),
        bytes("image.tiff", goodPng.getData(), goodPng.getDataSize()),
        folder.getChildFile("missing.png"),
    };

    for (const juce::File& file : files)
    {
        // A new capture per file makes the count mean exactly one line for this load. If nothing
        // was logged, lines[0] is an empty string in JUCE, so the last check fails instead of
        // crashing.
        LogCapture log;
        EXPECT_EQ(load(file), nullptr) << file.getFileName();
        EXPECT_EQ(log.lines.size(), 1) << file.getFileName();
        EXPECT_TRUE(log.lines[0].contains(file.getFileName())) << log.lines[0];
    }
}

// Damaged variants of good files: none may crash or read outside its buffers (the sanitizer
// builds check the last); most decode to nothing.
TEST_F(ImageLoader, DamagedJpegAndPngDataDecodesSafely)
{
    juce::MemoryBlock jpegBytes;
    jpeg("seed.jpg", 48, 32).loadFileAsData(jpegBytes);
    juce::MemoryOutputStream pngBytes;
    juce::PNGImageFormat().writeImageToStream(solidImage(48, 32, juce::Colours::teal.withAlpha(0.7f)), pngBytes);

    const ExifFixtures::Bytes seeds[] = {
        ExifFixtures::Bytes((const uint8_t*) jpegBytes.getData(), (const uint8_t*) jpegBytes.getData() + jpegBytes.getSize()),
        ExifFixtures::Bytes((const uint8_t*) pngBytes.getData(), (const uint8_t*) pngBytes.getData() + pngBytes.getDataSize()),
    };
    // The fixed seed gives the same 1500 inputs on each run, so a failure can be repeated. Even
    // rounds damage the JPEG and odd ones the PNG, 750 each, and they start from the intact seed,
    // so damage does not pile up.
    ExifFixtures::Mutator mutator(99);
    for (int i = 0; i < 1500; ++i)
    {
        const ExifFixtures::Bytes input = mutator.mutate(seeds[i % 2]);
        const juce::Image decoded = decodeToolkitImage(input.data(), input.size());
        // An invalid image is an accepted result. A valid one must keep both sides within 32767,
        // whatever size the damaged header claims.
        if (decoded.isValid())
        {
            EXPECT_LE(decoded.getWidth(), 32767);
            EXPECT_LE(decoded.getHeight(), 32767);
        }
    }
}

TEST_F(ImageLoader, TwoThreadsLoadJpegsWithTheirOwnOrientation)
{
    JpegOptions clockwise, counterClockwise;
    clockwise.orientation = 6;
    counterClockwise.orientation = 8;
    const juce::File six = jpeg("six.jpg", 40, 30, clockwise);
    const juce::File eight = jpeg("eight.jpg", 40, 30, counterClockwise);

    // Both files load 30 wide, so an orientation leaking from the other thread would show only in
    // the red probe: y 5 for clockwise, y 35 for counter-clockwise. Each thread writes its own
    // flag, which the test reads after join, so no lock is needed. The loop stops at the first bad
    // load.
    auto loadMany = [](const juce::File& file, int redY, bool& ok) {
        for (int i = 0; i < 50 && ok; ++i)
        {
            const auto image = load(file);
            ok = image != nullptr && image->width == 30 && isReddish(image->getPixel(15, redY));
        }
    };
    bool sixOk = true, eightOk = true;
    // std::thread copies its arguments, so the reference parameters need std::cref and std::ref.
    // The files and flags live until both joins are done.
    std::thread a(loadMany, std::cref(six), 5, std::ref(sixOk));
    std::thread b(loadMany, std::cref(eight), 35, std::ref(eightOk));
    a.join();
    b.join();
    EXPECT_TRUE(sixOk);
    EXPECT_TRUE(eightOk);
}

TEST_F(ImageLoader, DecodedImagesCarryTheirResolution)
{
    JpegOptions centimetres;
    // Unit 2 in a JPEG header means dots per centimetre, while the properties hold dots per inch:
    // 118 · 2.54 = 299.72 across and 59 · 2.54 = 149.86 down. Two different densities reveal
    // swapped axes.
    centimetres.densityUnit = 2;
    centimetres.xDensity = 118;
    centimetres.yDensity = 59;
    juce::MemoryBlock jpegBytes;
    jpeg("dense.jpg", 16, 16, centimetres).loadFileAsData(jpegBytes);
    const juce::Image fromJpeg = decodeToolkitImage(jpegBytes.getData(), jpegBytes.getSize());
    ASSERT_TRUE(fromJpeg.isValid());
    EXPECT_NEAR((double) fromJpeg.getProperties()->getWithDefault("resX", 0), 118 * 2.54, 1e-9);
    EXPECT_NEAR((double) fromJpeg.getProperties()->getWithDefault("resY", 0), 59 * 2.54, 1e-9);
    // The default is the opposite of the expected value, here and for the PNG below, so a missing
    // property fails the test.
    EXPECT_FALSE((bool) fromJpeg.getProperties()->getWithDefault("originalImageHadAlpha", true));

    juce::MemoryOutputStream pngBytes;
    juce::PNGImageFormat().writeImageToStream(solidImage(4, 4, juce::Colours::red.withAlpha(0.5f)), pngBytes);
    const juce::Image fromPng = decodeToolkitImage(pngBytes.getData(), pngBytes.getDataSize());
    ASSERT_TRUE(fromPng.isValid());
    EXPECT_TRUE((bool) fromPng.getProperties()->getWithDefault("originalImageHadAlpha", false));
    EXPECT_FALSE(fromPng.getProperties()->contains("resX")) << "the toolkit's PNG writer states no resolution";
}

TEST_F(ImageLoader, ChoosersAnswerThroughTheirHook)
{
    // An empty File stands for a cancelled dialog: the path comes back empty and loading gives
    // null.
    setImageFileChooser([] { return juce::File(); });
    EXPECT_EQ(chooseImageFile(), juce::String());
    EXPECT_EQ(chooseAndLoadImage(), nullptr);

    const juce::File chosen = jpeg("chosen.jpg", 20, 10);
    setImageFileChooser([chosen] { return chosen; });
    EXPECT_EQ(chooseImageFile(), chosen.getFullPathName());
    const SxHeldImage<SxImageRgbaBytes> image(chooseAndLoadImage());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 20);
}

TEST_F(ImageLoader, ImagesByNameComeFromTheRegistryThenFromFiles)
{
    juce::Image pixel(juce::Image::ARGB, 1, 1, true);
    // The three colours differ, and their sum of 61 does not divide by 3, so the grey check also
    // proves truncation: 20.33 becomes 20. Full alpha keeps JUCE's premultiplied storage from
    // changing the colour.
    pixel.setPixelAt(0, 0, juce::Colour((juce::uint8) 10, (juce::uint8) 20, (juce::uint8) 31, (juce::uint8) 255));
    const juce::File file = png("grey.png", pixel);
    juce::MemoryBlock pngBytes;
    file.loadFileAsData(pngBytes);

    getNamedImageRegistry().add("RegisteredForLoaderTest", static_cast<const uint8_t*>(pngBytes.getData()), (int32_t) pngBytes.getSize());
    // The bytes are a good PNG but the stated size is 0, so the size must be what stops the
    // decoding.
    getNamedImageRegistry().add("EmptyForLoaderTest", static_cast<const uint8_t*>(pngBytes.getData()), 0);

    const SxHeldImage<SxImageRgbaBytes> registered(loadImageByName("registeredforloadertest"));
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->width, 1);
    EXPECT_EQ(getNamedImageRegistry().loadImage("EmptyForLoaderTest"), nullptr);

    const SxHeldImage<SxImageRgbaBytes> fromFile(loadImageByName(file.getFullPathName()));
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(loadImageByName(""), nullptr);

    const SxHeldImage<SxImageAlphaByte> grey(loadAlphaImageByName(file.getFullPathName()));
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->data[0], 20); // (10 + 20 + 31) / 3
    const SxHeldImage<SxImageAlphaByte> registeredGrey(loadAlphaImageByName("RegisteredForLoaderTest"));
    ASSERT_NE(registeredGrey, nullptr);
    EXPECT_EQ(registeredGrey->data[0], 20);
}

TEST(ResourceDecoding, TooFewBytesAndNoStreamDecodeToNothing)
{
    // These four bytes open a real PNG signature, so a check of the first letters alone would let
    // them through. The next call pairs a null pointer with a size of 100, which must not be read.
    const uint8_t png[4] = { 0x89, 'P', 'N', 'G' };
    EXPECT_EQ(decodeImage(png, 4), nullptr);
    EXPECT_EQ(decodeImage(nullptr, 100), nullptr);
    EXPECT_EQ(decodeAlphaImage(png, 0), nullptr);
    juce::MemoryInputStream garbage("garbage", 7, false);
    EXPECT_EQ(decodeImage(nullptr, 0, &garbage), nullptr);
}

TEST(ResourceLookups, NamesMatchIgnoringAsciiLetterCaseOnly)
{
    EXPECT_TRUE(resourceNamesMatch("tool_undo", "TOOL_Undo"));
    EXPECT_FALSE(resourceNamesMatch("tool_undo", "tool-undo"));
    EXPECT_FALSE(resourceNamesMatch("tool_undo", "tool_und"));
    // The two last bytes, A9 and 89, differ by hex 20, just as ASCII upper and lower case do.
    // Folding by that bit without a check for A to Z would make these names match.
    EXPECT_FALSE(resourceNamesMatch("caf\xc3\xa9", "CAF\xc3\x89")) << "only A to Z fold";
    EXPECT_EQ(findResource(nullptr, "x").data, nullptr);
}

TEST(ResourceLookups, NamesReduceToIdentifiers)
{
    // The part after the last dot is dropped, even when it is empty. Spaces and the dots that
    // remain become underscores, and hyphens vanish: "icon.tab.jpg" gives icon_tab and
    // "crop-circle-u.r" gives cropcircleu.
    const std::pair<const char*, const char*> cases[] = {
        { "tool undo.png", "tool_undo" },
        { "tool_undo", "tool_undo" },
        { "icon.tab.jpg", "icon_tab" },
        { "crop-circle-u.r", "cropcircleu" },
        { "no extension", "no_extension" },
        { "layer_design_edit.png", "layer_design_edit" },
        { "ends with dot.", "ends_with_dot" },
    };
    for (const auto& [name, identifier] : cases)
        EXPECT_EQ(reduceToIdentifier(name), juce::String(identifier)) << name;
}

TEST(ResourceLookups, TheApplicationIconIsFoundByHashAndName)
{
    // The value is a running hash, 31 times the old value plus the next letter, kept to 32 bits.
    // For the pair in question 112 · 31 + 110 and 113 · 31 + 79 are both 3582, so the letters
    // after it cannot separate the two names.
    EXPECT_EQ(hashResourceName("icon_png"), 0xD4093963u);
    // "pn" and "qO" add the same to the hash: the name itself must be checked too.
    EXPECT_EQ(hashResourceName("icon_qOg"), 0xD4093963u);

    // Starting from 99 shows that a failed lookup writes 0 itself, so a caller cannot pair a null
    // pointer with an old size.
    int32_t size = 99;
    EXPECT_EQ(findEmbeddedResourceByHash("icon_qOg", size), nullptr);
    EXPECT_EQ(size, 0);
    size = 99;
    EXPECT_EQ(findEmbeddedResourceByHash("", size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(findEmbeddedResourceByHash(nullptr, size), nullptr);
}
