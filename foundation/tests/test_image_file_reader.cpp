// Opening a photograph as a document: the picture, its resolution and the refusals.
#include <gtest/gtest.h>
#include <cstring>
#include <tiffio.h>
#include "ImageFileFixtures.h"
#include "UniqueTempFolder.h"
#include "SxImageFileReader.h"
#include "SxImageLoaderFormats.h"
#include "SxImageRgbaBytes.h"
#include "SxImageWriter.h"

using namespace ImageFileFixtures;

namespace
{
    // The boundary uses integer division, so at width 40 columns 0 to 19 are red and 20 to 39 are
    // blue. The row is ignored, which lets a quarter turn show as a change from left and right
    // halves to top and bottom halves.
    Rgb leftRed(int x, int, int width) { return x < width / 2 ? Rgb { 230, 20, 20 } : Rgb { 20, 20, 230 }; }

    // The helpers build their files in the temporary folder and return them ready to open. They
    // check with EXPECT because gtest's ASSERT macros cannot leave a function that returns a
    // value, so a helper that fails reports it and the test carries on.
    class OpeningForDocument : public TempFolderTest
    {
    protected:
        OpeningForDocument() : TempFolderTest("corvella-open") {}

        juce::File jpeg(const juce::String& name, int width, int height, JpegOptions options = {})
        {
            const juce::File file = folder.getChildFile(name);
            EXPECT_TRUE(writeJpeg(file.getFullPathName().toStdString(), width, height,
                                  [width](int x, int y) { return leftRed(x, y, width); }, options));
            return file;
        }

        // A JPEG whose EXIF block states a resolution and its unit.
        juce::File jpegWithExifResolution(uint32_t dpi, uint16_t unit)
        {
            // This file serves as raw material: its bytes are loaded and spliced below, and the
            // result goes out under another name.
            const juce::File plain = jpeg("plain.jpg", 8, 8);
            juce::MemoryBlock bytes;
            plain.loadFileAsData(bytes);

            ExifFixtures::TiffBlock block(false);
            // Both resolutions are stored as the fraction dpi / 1. The unit decides whether they
            // count: the cases below pass 2 for inches and 1 for no unit.
            ExifFixtures::addDirectory(block, { ExifFixtures::rationalEntry(block, 0x011A, { { dpi, 1 } }),
                                                ExifFixtures::rationalEntry(block, 0x011B, { { dpi, 1 } }),
                                                ExifFixtures::shortEntry(block, 0x0128, unit) });
            const auto exif = ExifFixtures::section(0xE1, ExifFixtures::exifPayload(block));

            juce::MemoryOutputStream out;
            // The EXIF section must come directly after the two bytes that start the image. The
            // copy then resumes at offset 2, so those bytes are not repeated and the segments of
            // the plain file follow unchanged.
            out.write(bytes.getData(), 2); // start of image
            out.write(exif.data(), exif.size());
            out.write(static_cast<const char*>(bytes.getData()) + 2, bytes.getSize() - 2);
            // The name carries both arguments because the resolution test makes two files at 350
            // before it opens either. With one shared name the second would replace the first.
            return write("exif" + juce::String(dpi) + "-" + juce::String(unit) + ".jpg", out.getData(), out.getDataSize());
        }

        juce::File tiff(const juce::String& name, float xResolution, float yResolution, int unit)
        {
            const juce::File file = folder.getChildFile(name);
            TIFF* t = TIFFOpen(file.getFullPathName().toRawUTF8(), "w");
            EXPECT_NE(t, nullptr);
            const uint8_t row[3 * 3] = { 255, 0, 0, 0, 255, 0, 0, 0, 255 };
            // The tags have to be set before the first scanline is written, since libtiff fixes
            // the layout of the file at that point.
            TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 3u);
            TIFFSetField(t, TIFFTAG_IMAGELENGTH, 2u);
            TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
            TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
            TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
            TIFFSetField(t, TIFFTAG_XRESOLUTION, xResolution);
            TIFFSetField(t, TIFFTAG_YRESOLUTION, yResolution);
            TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, (uint16_t) unit);
            for (uint32_t y = 0; y < 2; ++y)
                TIFFWriteScanline(t, (void*) row, y, 0);
            // Closing writes out the directory with the tags; before that the file cannot be read
            // back.
            TIFFClose(t);
            return file;
        }

        // Without a resolution, dpi is ignored and just the size of the image is used: JUCE's own
        // PNG encoder writes a blank picture and no pHYs chunk. With one, the project's writer
        // stores dpi for both axes.
        juce::File png(const juce::String& name, const SxImageRgbaBytes& image, bool withResolution, double dpi = 72)
        {
            juce::MemoryOutputStream out;
            if (withResolution)
                EXPECT_TRUE(SxImageWriter::writePng(SxImageWriter::rowsOf(image), out, { dpi, dpi }));
            else
            {
                juce::Image picture(juce::Image::ARGB, image.width, image.height, true);
                EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(picture, out));
            }
            return write(name, out.getData(), out.getDataSize());
        }

        // This cannot go through write(), because replaceWithData deletes the file when given no
        // bytes instead of leaving an empty one.
        juce::File empty(const juce::String& name)
        {
            const juce::File file = folder.getChildFile(name);
            EXPECT_TRUE(file.create());
            return file;
        }

        juce::File write(const juce::String& name, const void* data, size_t size)
        {
            const juce::File file = folder.getChildFile(name);
            EXPECT_TRUE(file.replaceWithData(data, size));
            return file;
        }

    };
}

TEST_F(OpeningForDocument, ExifOrientationSixTurnsThePictureClockwise)
{
    JpegOptions options;
    options.orientation = 6;
    const auto opened = openImageFileForDocument(jpeg("turned.jpeg", 40, 30, options));
    ASSERT_TRUE(opened.isOk()) << opened.message;
    EXPECT_EQ(opened.image->width, 30);
    EXPECT_EQ(opened.image->height, 40);
    // The left (red) half of the stored picture is its top after a clockwise turn.
    EXPECT_GT(packed::red(opened.image->getPixel(15, 2)), 150);
    // After the turn the stored column becomes the row, so the colours meet at row 20. Rows 2 and
    // 37 lie far from that edge, and the threshold of 150 against a written 230 leaves room for
    // JPEG loss.
    EXPECT_GT(packed::blue(opened.image->getPixel(15, 37)), 150);
}

TEST_F(OpeningForDocument, ResolutionComesFromTheFileOr72)
{
    JpegOptions centimetres;
    centimetres.densityUnit = 2;
    // A density unit of 2 means dots per centimetre, so 100 is expected back as 100 × 2.54 = 254
    // per inch.
    centimetres.xDensity = centimetres.yDensity = 100;
    SxHeldImage<SxImageRgbaBytes> small(new SxImageRgbaBytes(4, 3));

    struct Case { const char* what; juce::File file; double x, y; };
    // All files are written while this array is initialised, before the loop opens the first, so
    // their names must differ. The TIFF endings also vary in case, and 300 by 150 would reveal
    // swapped axes.
    const Case cases[] = {
        { "TIFF 100/100 per centimetre", tiff("cm.tif", 100, 100, RESUNIT_CENTIMETER), 254, 254 },
        { "TIFF in inches", tiff("in.TIFF", 300, 150, RESUNIT_INCH), 300, 150 },
        { "TIFF without unit", tiff("none.Tif", 100, 100, RESUNIT_NONE), 72, 72 },
        { "PNG without pHYs", png("plain.png", *small, false), 72, 72 },
        { "PNG with pHYs", png("dense.png", *small, true, 300), 300, 300 },
        { "JPEG JFIF per centimetre", jpeg("cm.jpg", 8, 8, centimetres), 254, 254 },
        { "JPEG EXIF in inches over JFIF 72", jpegWithExifResolution(350, 2), 350, 350 },
        { "JPEG EXIF without unit keeps JFIF", jpegWithExifResolution(350, 1), 72, 72 },
    };
    for (const auto& c : cases)
    {
        const auto opened = openImageFileForDocument(c.file);
        ASSERT_TRUE(opened.isOk()) << c.what << ": " << opened.message;
        // The tolerance is needed because pHYs holds whole pixels per metre: 300 per inch becomes
        // 11811, which reads back as about 299.9994.
        EXPECT_NEAR(opened.resolutionX, c.x, 0.01) << c.what;
        EXPECT_NEAR(opened.resolutionY, c.y, 0.01) << c.what;
    }
}

TEST_F(OpeningForDocument, DecoderPropertiesBecomeTheMetadata)
{
    const auto opened = openImageFileForDocument(jpeg("photo.jpg", 8, 8));
    ASSERT_TRUE(opened.isOk());
    EXPECT_TRUE(opened.metadata.contains("originalImageHadAlpha"));
    EXPECT_TRUE(opened.metadata.contains("resX"));
}

// A JPEG is decoded straight into the document's pixels: the same bytes as through the
// toolkit image, on a size that is no whole number of blocks and with colour in every block.
TEST_F(OpeningForDocument, AJpegOpensToTheSamePixelsAsThroughAToolkitImage)
{
    const juce::File file = folder.getChildFile("noisy.jpg");
    ASSERT_TRUE(writeJpeg(file.getFullPathName().toStdString(), 37, 29, [](int x, int y) {
        // The arithmetic is unsigned because the products outgrow int: at x = 36 the first is
        // already 2658819348.
        const uint32_t h = ((uint32_t) x * 73856093u) ^ ((uint32_t) y * 19349663u);
        return Rgb { (uint8_t) (h >> 3), (uint8_t) (x * 7), (uint8_t) (y * 9 + (h >> 11)) };
    }));
    juce::MemoryBlock bytes;
    ASSERT_TRUE(file.loadFileAsData(bytes));
    const SxImageRgbaBytes throughToolkit(decodeToolkitImage(bytes.getData(), bytes.getSize()));

    const auto opened = openImageFileForDocument(file);
    ASSERT_TRUE(opened.isOk());
    // The sizes are asserted first because the byte comparison below takes its length from the
    // other image.
    ASSERT_EQ(opened.image->width, 37);
    ASSERT_EQ(opened.image->height, 29);
    EXPECT_EQ(std::memcmp(opened.image->data, throughToolkit.data, throughToolkit.getNumBytes()), 0);
}

TEST_F(OpeningForDocument, FilesThatAreNoUsablePictureGiveAMessage)
{
    const juce::File good = jpeg("good.jpg", 64, 48);
    juce::MemoryBlock bytes;
    good.loadFileAsData(bytes);
    juce::MemoryBlock corrupt(bytes);
    // The first third and the last two bytes stay as they were, so the file keeps its length, its
    // beginning and its end marker while the data between is ruined.
    for (size_t i = bytes.getSize() / 3; i < bytes.getSize() - 2; ++i)
        corrupt[i] = (char) 0xFF; // markers where entropy-coded data should be

    struct Case { const char* what; juce::File file; };
    // The JPEG named as TIFF holds the intact bytes of good.jpg, so its name alone must make it
    // fail. The folder does exist, unlike the missing file, but has no bytes to read.
    const Case cases[] = {
        { "missing", folder.getChildFile("missing.jpg") },
        { "zero bytes", empty("empty.png") },
        { "truncated", write("half.jpg", bytes.getData(), bytes.getSize() / 2) },
        { "corrupt", write("corrupt.jpg", corrupt.getData(), corrupt.getSize()) },
        { "text", write("notes.txt", "hello", 5) },
        { "a JPEG named as TIFF", write("photo.tif", bytes.getData(), bytes.getSize()) },
        { "a folder", folder },
    };
    for (const auto& c : cases)
    {
        const auto opened = openImageFileForDocument(c.file);
        EXPECT_FALSE(opened.isOk()) << c.what;
        EXPECT_TRUE(opened.message.isNotEmpty()) << c.what;
    }
}

TEST_F(OpeningForDocument, PicturesTooLargeForTheStoredSizesAreRefusedByName)
{
    // A PNG header that claims 40000 × 10 pixels; the decoder refuses it before any pixel.
    const uint8_t header[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                               0, 0, 0x9C, 0x40, 0, 0, 0, 10, 8, 6, 0, 0, 0, 0, 0, 0, 0 };
    // The width bytes 0, 0, 0x9C, 0x40 are big-endian for 40000, while the height of 10 is
    // harmless, so the width alone causes the refusal. The array ends with the header chunk and
    // holds no pixel data.
    const auto opened = openImageFileForDocument(write("wide.png", header, sizeof(header)));
    EXPECT_FALSE(opened.isOk());
    EXPECT_TRUE(opened.message.contains("40000 x 10")) << opened.message;
    // The message has to give the limit as well as the claimed size; 32767 is the largest signed
    // 16-bit value.
    EXPECT_TRUE(opened.message.contains("32767")) << opened.message;
}
