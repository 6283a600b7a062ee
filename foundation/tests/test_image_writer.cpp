// Writing finished pictures: the resolution each format carries, JPEG's white background,
// the TIFF tags, and saves that fail without touching the target.
#include <gtest/gtest.h>
#include <csetjmp>
#include <jpeglib.h>
#include <png.h>
#include "RgbaTestSupport.h"
#include "SxImageFileReader.h"
#include "SxImageLoaderFormats.h"
#include "SxImageRgbaBytes.h"
#include "SxImageWriter.h"
#include "UniqueTempFolder.h"

using rgbatest::argb;

namespace
{
    // A unit of -1 means no resolution was read, as libpng's own units are 0 and 1.
    struct PhysChunk
    {
        png_uint_32 x = 0, y = 0;
        int unit = -1;
    };

    // libpng's read callback; the stream is the pointer given to png_set_read_fn. On a short read
    // png_error does not return but jumps back to the caller's setjmp.
    void pngMemoryRead(png_structp png, png_bytep out, png_size_t count)
    {
        auto* in = static_cast<juce::MemoryInputStream*>(png_get_io_ptr(png));
        if (in->read(out, (int) count) != (int) count)
            png_error(png, "short");
    }

    PhysChunk readPhys(const juce::MemoryBlock& bytes)
    {
        PhysChunk phys;
        // false means the stream reads the block in place, so the block must outlive it. It is
        // created before setjmp, so a jump cannot skip its destructor.
        juce::MemoryInputStream in(bytes, false);
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // setjmp returns 0 on the first pass and non-zero after png_error, which then falls
        // through to the clean-up with the unit still at -1.
        if (setjmp(png_jmpbuf(png)) == 0)
        {
            png_set_read_fn(png, &in, pngMemoryRead);
            png_read_info(png, info);
            // Leaves the three values as they are when the file has no pHYs chunk.
            png_get_pHYs(png, info, &phys.x, &phys.y, &phys.unit);
        }
        png_destroy_read_struct(&png, &info, nullptr);
        return phys;
    }

    struct JfifHeader
    {
        int unit = -1, x = 0, y = 0;
    };

    JfifHeader readJfif(const juce::MemoryBlock& bytes)
    {
        jpeg_decompress_struct info {};
        jpeg_error_mgr errors {};
        // The error handler has to be in place before jpeg_create_decompress, which may already
        // report errors through it.
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, static_cast<const unsigned char*>(bytes.getData()), (unsigned long) bytes.getSize());
        // Parsing the header is enough to get the density; no pixels are decoded.
        jpeg_read_header(&info, TRUE);
        // Copied out before the decompressor is destroyed.
        const JfifHeader header { info.density_unit, info.X_density, info.Y_density };
        jpeg_destroy_decompress(&info);
        return header;
    }

    rgbatest::ImagePtr solid(int width, int height, PackedColor colour)
    {
        rgbatest::ImagePtr image(new SxImageRgbaBytes(width, height));
        image->fill(colour);
        return image;
    }

    // Takes the writer as a plain function pointer, so one helper serves both formats. A failed
    // write is recorded by EXPECT but the bytes so far are still returned.
    juce::MemoryBlock encode(bool (*writer)(const SxImageWriter::RowSource&, juce::OutputStream&, SxImageWriter::Resolution),
                             const SxImageRgbaBytes& image, SxImageWriter::Resolution resolution)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE(writer(SxImageWriter::rowsOf(image), out, resolution));
        return out.getMemoryBlock();
    }

    // writeJpeg can also be called with an image. This wrapper picks the row source form and has
    // exactly the signature that encode() takes.
    bool writeJpegDefault(const SxImageWriter::RowSource& rows, juce::OutputStream& out, SxImageWriter::Resolution r)
    {
        return SxImageWriter::writeJpeg(rows, out, r);
    }

    // A stream that refuses every byte, like a full disk.
    struct RefusingStream : juce::OutputStream
    {
        void flush() override {}
        // Seeking is refused as well, so a writer cannot get round the failed writes by moving on.
        bool setPosition(juce::int64) override { return false; }
        juce::int64 getPosition() override { return 0; }
        bool write(const void*, size_t) override { return false; }
    };

    class SavingImages : public TempFolderTest
    {
    protected:
        SavingImages() : TempFolderTest("corvella-save") {}

        // Hidden files too: a temporary file left behind would show here.
        juce::StringArray filesInFolder() const
        {
            juce::StringArray names;
            // The search is not recursive: a folder is listed by name, but the files inside it are
            // not.
            for (const auto& child : folder.findChildFiles(juce::File::findFilesAndDirectories, false, "*"))
                names.add(child.getFileName());
            // Directory order is not fixed, so the names are sorted before they are compared with
            // a literal list.
            names.sort(false);
            return names;
        }

    };
}

TEST(ImageWriter, PngCarriesTheResolutionAsPixelsPerMetre)
{
    const auto image = solid(3, 2, argb(255, 10, 20, 30));
    struct Case { double dpi; png_uint_32 perMetre; };
    // One inch is 0.0254 m: 300 / 0.0254 = 11811.02 gives 11811, and 72 / 0.0254 = 2834.6 gives
    // 2835. Zero and negative resolutions fall back to 72 dpi.
    const Case cases[] = { { 300, 11811 }, { 72, 2835 }, { 0, 2835 }, { -5, 2835 } };
    for (const auto& c : cases)
    {
        const PhysChunk phys = readPhys(encode(SxImageWriter::writePng, *image, { c.dpi, c.dpi }));
        EXPECT_EQ(phys.x, c.perMetre) << c.dpi;
        EXPECT_EQ(phys.y, c.perMetre) << c.dpi;
        EXPECT_EQ(phys.unit, PNG_RESOLUTION_METER) << c.dpi;
    }
}

TEST(ImageWriter, PngKeepsStraightAlphaExactly)
{
    rgbatest::ImagePtr image(new SxImageRgbaBytes(16, 9));
    rgbatest::fillRandom(*image, 7);
    const juce::MemoryBlock bytes = encode(SxImageWriter::writePng, *image, {});
    const juce::Image decoded = SxPngImageFormat::decode(bytes.getData(), bytes.getSize());
    ASSERT_TRUE(decoded.isValid());

    // Read back through libpng directly: the toolkit image would premultiply.
    juce::MemoryInputStream in(bytes, false);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> row(16 * 4);
    // Changed between setjmp and a possible longjmp. Without volatile its value after the jump
    // would be indeterminate.
    volatile bool same = true;
    if (setjmp(png_jmpbuf(png)) == 0)
    {
        png_set_read_fn(png, &in, pngMemoryRead);
        png_read_info(png, info);
        for (int y = 0; y < 9; ++y)
        {
            png_read_row(png, row.data(), nullptr);
            for (int x = 0; x < 16; ++x)
            {
                // Memory holds alpha first and the PNG row holds it last, so p[0] is compared with
                // the fourth file byte and p[1] to p[3] with the first three.
                const uint8_t* p = image->getLinePointer(y) + x * 4;
                same = same && row[(size_t) x * 4] == p[1] && row[(size_t) x * 4 + 1] == p[2]
                       && row[(size_t) x * 4 + 2] == p[3] && row[(size_t) x * 4 + 3] == p[0];
            }
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    EXPECT_TRUE(same);
}

TEST(ImageWriter, JpegDensityIsTheRoundedResolutionOr72)
{
    const auto image = solid(8, 8, argb(255, 200, 100, 50));
    struct Case { double x, y; int expectedX, expectedY; };
    // Values are rounded per axis, 299.6 to 300 and 150.2 to 150. One unusable axis resets both to
    // 72: 0.5 is too small, and 70000 does not fit the 16-bit density field, whose limit is 65535.
    const Case cases[] = {
        { 300, 300, 300, 300 }, { 299.6, 150.2, 300, 150 }, { 0.5, 300, 72, 72 }, { 300, 70000, 72, 72 },
    };
    for (const auto& c : cases)
    {
        const JfifHeader header = readJfif(encode(writeJpegDefault, *image, { c.x, c.y }));
        // Unit 1 is dots per inch in a JFIF header.
        EXPECT_EQ(header.unit, 1) << c.x;
        EXPECT_EQ(header.x, c.expectedX) << c.x;
        EXPECT_EQ(header.y, c.expectedY) << c.x;
    }
}

TEST(ImageWriter, JpegFlattensTransparencyOntoWhite)
{
    rgbatest::ImagePtr image(new SxImageRgbaBytes(16, 16));
    image->fill(argb(0, 0, 0, 0));                      // transparent black
    // The right and bottom edges are inclusive, so this covers columns 8 to 15, the right half of
    // the image.
    SxRectF half { 8, 0, 15, 15 };
    image->fillRect(half, argb(128, 255, 0, 0));        // half-covered red
    const juce::MemoryBlock bytes = encode(writeJpegDefault, *image, {});
    const juce::Image decoded = SxJpegImageFormat::decode(bytes.getData(), bytes.getSize());
    ASSERT_TRUE(decoded.isValid());

    // Both samples lie several pixels away from the colour edge at column 8, where JPEG blurs
    // most. Red at alpha 128 over white keeps red at 255 and leaves green and blue at 255 - 128 =
    // 127; the tolerances allow for lossy coding.
    const juce::Colour clear = decoded.getPixelAt(3, 8), pink = decoded.getPixelAt(12, 8);
    EXPECT_GE(clear.getRed(), 250);
    EXPECT_GE(clear.getGreen(), 250);
    EXPECT_GE(clear.getBlue(), 250);
    EXPECT_GE(pink.getRed(), 245);
    EXPECT_NEAR(pink.getGreen(), 127, 6);
    EXPECT_NEAR(pink.getBlue(), 127, 6);
}

// An opaque picture is encoded from its own rows; one with any other alpha goes over white row
// by row. Either way the file holds the bytes the row-by-row encoder writes.
TEST(ImageWriter, APictureEncodesToTheBytesOfTheRowByRowEncoder)
{
    struct Case
    {
        const char* what;
        int alphaAtOnePixel;
    };
    // 254 is the smallest step away from opaque, so a single such pixel must already send the
    // picture over white.
    const Case cases[] = { { "opaque", 255 }, { "one pixel not opaque", 254 }, { "one pixel clear", 0 } };
    for (const auto& c : cases)
    {
        // Neither side is a multiple of 8, so partly filled JPEG blocks at the right and bottom
        // edges are compared too.
        rgbatest::ImagePtr image(new SxImageRgbaBytes(37, 29));
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x)
            {
                // Unsigned arithmetic wraps without undefined behaviour and gives repeatable
                // noise, which makes a shifted or repeated row visible in the output.
                const uint32_t h = ((uint32_t) x * 73856093u) ^ ((uint32_t) y * 19349663u);
                // x * 7 needs no mask, as its largest value is 36 * 7 = 252. The other two
                // channels are cut to 0 to 255.
                image->setPixel(argb(255, (int) (h >> 3) & 255, x * 7, (y * 9 + (int) (h >> 11)) & 255), x, y);
            }
        image->setPixel(argb(c.alphaAtOnePixel, 10, 200, 30), 30, 20);

        juce::MemoryOutputStream direct;
        ASSERT_TRUE(SxImageWriter::writeJpeg(*image, direct, { 300, 300 })) << c.what;
        const juce::MemoryBlock rowByRow = encode(writeJpegDefault, *image, { 300, 300 });
        EXPECT_TRUE(direct.getMemoryBlock() == rowByRow) << c.what;
    }
}

TEST(ImageWriter, TheFormatClassesWriteTheImagePropertiesResolution)
{
    juce::Image picture(juce::Image::ARGB, 4, 4, true);
    // The two axes differ so that a mix-up shows. The PNG check reads x, where 240 / 0.0254 =
    // 9448.8 gives 9449 per metre, and the JPEG check reads y, which stays 120.
    picture.getProperties()->set("resX", 240.0);
    picture.getProperties()->set("resY", 120.0);

    juce::MemoryOutputStream png, jpeg;
    ASSERT_TRUE(SxPngImageFormat().writeImageToStream(picture, png));
    ASSERT_TRUE(SxJpegImageFormat().writeImageToStream(picture, jpeg));
    EXPECT_EQ(readPhys(png.getMemoryBlock()).x, (png_uint_32) 9449);
    EXPECT_EQ(readJfif(jpeg.getMemoryBlock()).y, 120);
}

TEST(ImageWriter, AStreamThatRefusesBytesFailsTheWrite)
{
    const auto image = solid(64, 64, argb(255, 1, 2, 3));
    RefusingStream refusing;
    // Both encoders must pass the stream's refusal on as false, not report success for a file that
    // was never written.
    EXPECT_FALSE(SxImageWriter::writePng(SxImageWriter::rowsOf(*image), refusing, {}));
    EXPECT_FALSE(SxImageWriter::writeJpeg(SxImageWriter::rowsOf(*image), refusing, {}));
}

TEST(ImageWriter, FileTypeFollowsTheFinalExtensionInAnyCase)
{
    using Type = SxImageWriter::FileType;
    struct Case { const char* name; Type type; };
    // Only the part after the last dot counts, so "b.png.bmp" is not a PNG, and "jpg" without a
    // dot is a name, not an extension. The paths need not exist.
    const Case cases[] = {
        { "/a/b.JPG", Type::jpeg }, { "/a/b.jpeg", Type::jpeg }, { "/a/b.Png", Type::png },
        { "/a/b.tif", Type::tiff }, { "/a/b.TIFF", Type::tiff }, { "/a/b.png.bmp", Type::unsupported },
        { "/a/b", Type::unsupported }, { "/a/jpg", Type::unsupported },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SxImageWriter::fileTypeOf(juce::File(c.name)), c.type) << c.name;
}

TEST_F(SavingImages, TiffTagsAreThoseOfAnUncompressedRgbaImageWithItsResolution)
{
    const juce::String tiffinfo = "/usr/bin/tiffinfo";
    if (! juce::File(tiffinfo).existsAsFile())
        GTEST_SKIP() << "tiffinfo (libtiff-tools) is not installed";

    const auto image = solid(3, 2, argb(128, 255, 0, 0));
    const juce::File target = folder.getChildFile("out.tif");
    // Different values for x and y, so swapped resolution tags would be caught.
    const auto result = SxImageWriter::saveImageFile(*image, target, { 300, 150 });
    ASSERT_TRUE(result.ok) << result.message;

    juce::ChildProcess process;
    // Arguments are passed as an array, so a space in the path would not split it.
    ASSERT_TRUE(process.start(juce::StringArray { tiffinfo, target.getFullPathName() }));
    const juce::String report = process.readAllProcessOutput();
    // "unassoc-alpha" is TIFF's term for straight alpha, where colours are not multiplied by it.
    // The four samples are the three colours and that alpha.
    for (const char* line : { "Image Width: 3 Image Length: 2", "Resolution: 300, 150 pixels/inch",
                              "Bits/Sample: 8", "Compression Scheme: None", "Photometric Interpretation: RGB color",
                              "Extra Samples: 1<unassoc-alpha>", "Samples/Pixel: 4",
                              "Planar Configuration: single image plane" })
        EXPECT_TRUE(report.contains(line)) << line << "\n" << report;

    // And it opens again with its straight alpha and resolution.
    const auto opened = openImageFileForDocument(target);
    ASSERT_TRUE(opened.isOk());
    // (2, 1) is the last pixel of the 3 by 2 image, so the file has to be complete to its end.
    const PackedColor pixel = opened.image->getPixel(2, 1);
    EXPECT_EQ(packed::alpha(pixel), 128);
    // Premultiplied colours would show here: red would read 255 * 128 / 255 = 128, far outside the
    // tolerance.
    EXPECT_NEAR(packed::red(pixel), 255, 1);
    EXPECT_NEAR(opened.resolutionY, 150, 0.01);
}

TEST_F(SavingImages, ASaveReplacesTheTargetAndLeavesNoTemporaryFile)
{
    const juce::File target = folder.getChildFile("picture.png");
    // The old content is plain text, so the file opening as an image below proves that it was
    // replaced.
    ASSERT_TRUE(target.replaceWithText("old picture"));
    const auto image = solid(5, 5, argb(255, 0, 128, 0));
    ASSERT_TRUE(SxImageWriter::saveImageFile(*image, target, {}).ok);

    EXPECT_TRUE(openImageFileForDocument(target).isOk());
    EXPECT_EQ(filesInFolder(), juce::StringArray { "picture.png" });
}

TEST_F(SavingImages, FailedSavesSayWhyAndLeaveEverythingAsItWas)
{
    const auto image = solid(5, 5, argb(255, 0, 128, 0));
    // Carries a valid .png name, so the save gets past the extension check and fails only because
    // a folder is in the way.
    const juce::File occupied = folder.getChildFile("taken.png");   // a folder with a file in it
    ASSERT_TRUE(occupied.createDirectory());
    ASSERT_TRUE(occupied.getChildFile("keep.txt").replaceWithText("keep"));
    ASSERT_TRUE(folder.getChildFile("old.bmp").replaceWithText("old"));

    struct Case { const char* what; juce::File target; };
    // The first two cases fail on the file type, the last two on the target's location.
    const Case cases[] = {
        { "unsupported extension", folder.getChildFile("old.bmp") },
        { "no extension", folder.getChildFile("noextension") },
        { "missing folder", folder.getChildFile("missing").getChildFile("out.jpg") },
        { "target is a folder", occupied },
    };
    for (const auto& c : cases)
    {
        const auto result = SxImageWriter::saveImageFile(*image, c.target, {});
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_TRUE(result.message.isNotEmpty()) << c.what;
    }
    EXPECT_EQ(folder.getChildFile("old.bmp").loadFileAsString(), "old");
    EXPECT_EQ(occupied.getChildFile("keep.txt").loadFileAsString(), "keep");
    // Also shows that neither "noextension" nor the folder "missing" was created, and that no
    // temporary file remains.
    EXPECT_EQ(filesInFolder(), (juce::StringArray { "old.bmp", "taken.png" }));
}
