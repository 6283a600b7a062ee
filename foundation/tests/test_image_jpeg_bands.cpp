// Large JPEGs are decoded and encoded in bands side by side. Whatever the layout of the file,
// the pixels must be those of a plain one-piece decode, and a banded file must decode to the
// pixels of the one-piece file (its bytes differ: it holds restart markers).
#include <gtest/gtest.h>
#include <jpeglib.h>
#include "ImageFileFixtures.h"
#include "RgbaTestSupport.h"
#include "SxImageFileReader.h"
#include "SxImageLoader.h"
#include "SxImageLoaderFormats.h"
#include "SxImageRgbaBytes.h"
#include "SxImageWriter.h"
#include "UniqueTempFolder.h"

using namespace ImageFileFixtures;
using rgbatest::argb;

namespace
{
    // Detail everywhere, so every block has coefficients of its own and a misplaced row shows.
    Rgb busy(int x, int y)
    {
        const uint32_t h = ((uint32_t) x * 73856093u) ^ ((uint32_t) y * 19349663u);
        return { (uint8_t) ((h >> 5) & 255), (uint8_t) (x * 3 + y), (uint8_t) ((y * 5 + (int) (h >> 13)) & 255) };
    }

    struct Decoded
    {
        int width = 0, height = 0;
        std::vector<uint8_t> argb;
    };

    // The reference: libjpeg alone, one decompressor, every row in order.
    Decoded decodeInOnePiece(const void* data, size_t size)
    {
        Decoded decoded;
        jpeg_decompress_struct info {};
        jpeg_error_mgr errors {};
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, static_cast<const unsigned char*>(data), (unsigned long) size);
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_EXT_ARGB;
        jpeg_start_decompress(&info);
        decoded.width = (int) info.output_width;
        decoded.height = (int) info.output_height;
        decoded.argb.resize((size_t) decoded.width * (size_t) decoded.height * 4);
        while (info.output_scanline < info.output_height)
        {
            JSAMPROW row = decoded.argb.data() + (size_t) info.output_scanline * (size_t) decoded.width * 4;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        return decoded;
    }

    Decoded decodeInOnePiece(const juce::MemoryBlock& bytes) { return decodeInOnePiece(bytes.getData(), bytes.getSize()); }

    // The first row that differs, -1 when none does.
    int firstDifferentRow(const Decoded& expected, const Decoded& actual)
    {
        if (expected.width != actual.width || expected.height != actual.height)
            return 0;
        const size_t rowBytes = (size_t) expected.width * 4;
        for (int y = 0; y < expected.height; ++y)
            if (std::memcmp(expected.argb.data() + (size_t) y * rowBytes, actual.argb.data() + (size_t) y * rowBytes,
                            rowBytes) != 0)
                return y;
        return -1;
    }

    int firstDifferentRow(const Decoded& expected, const SxImageRgbaBytes& image)
    {
        Decoded actual { image.width, image.height, std::vector<uint8_t>((size_t) image.width * (size_t) image.height * 4) };
        for (int y = 0; y < image.height; ++y)
            std::memcpy(actual.argb.data() + (size_t) y * (size_t) image.width * 4, image.getLinePointer(y),
                        (size_t) image.width * 4);
        return firstDifferentRow(expected, actual);
    }

    bool holdsMarker(const juce::MemoryBlock& bytes, uint8_t marker)
    {
        const auto* data = static_cast<const uint8_t*>(bytes.getData());
        for (size_t i = 0; i + 1 < bytes.getSize(); ++i)
            if (data[i] == 0xFF && data[i + 1] == marker)
                return true;
        return false;
    }

    rgbatest::ImagePtr busyImage(int width, int height)
    {
        rgbatest::ImagePtr image(new SxImageRgbaBytes(width, height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const Rgb c = busy(x, y);
                image->setPixel(argb(255, c.r, c.g, c.b), x, y);
            }
        return image;
    }

    class JpegBands : public TempFolderTest
    {
    protected:
        JpegBands() : TempFolderTest("corvella-jpeg-bands") {}

        juce::MemoryBlock jpegBytes(int width, int height, const JpegOptions& options, const juce::String& name = "in.jpg")
        {
            const juce::File file = folder.getChildFile(name);
            EXPECT_TRUE(writeJpeg(file.getFullPathName().toStdString(), width, height, busy, options));
            juce::MemoryBlock bytes;
            EXPECT_TRUE(file.loadFileAsData(bytes));
            return bytes;
        }

    };

    rgbatest::ImagePtr decodeToImage(const juce::MemoryBlock& bytes)
    {
        juce::NamedValueSet properties;
        return rgbatest::ImagePtr(SxJpegImageFormat::decodeToImage(bytes.getData(), bytes.getSize(), properties));
    }
}

// Each later band reaches its rows by skipping what lies above; rows of blocks are 8 or 16 high
// by the sampling, and a band may start right above a partial last row of blocks.
TEST_F(JpegBands, EveryLayoutDecodesToThePixelsOfAOnePieceDecode)
{
    struct Case
    {
        const char* what;
        int width, height;
        JpegOptions options;
    };
    JpegOptions s444, s422, grey, restarts, restartsOf420, smallest, arithmetic;
    s444.lumaSamplingX = s444.lumaSamplingY = 1;
    s422.lumaSamplingY = 1;
    grey.grey = true;
    restarts.restartRows = 3;
    restartsOf420.restartRows = 1;
    smallest.quality = 50;
    arithmetic.arithmetic = true;
    const Case cases[] = {
        { "4:2:0, odd size", 1201, 1003, {} },
        { "4:2:0, whole blocks", 1024, 1024, {} },
        { "4:2:0, one row over whole blocks", 1040, 1025, {} },
        { "4:4:4", 1203, 1001, s444 },
        { "4:2:2", 1199, 997, s422 },
        { "grey", 1301, 999, grey },
        { "restart markers", 1200, 1001, restarts },
        { "restart markers every row of blocks", 1100, 1000, restartsOf420 },
        { "low quality", 1111, 1111, smallest },
        { "arithmetic coding", 1203, 1001, arithmetic },
        { "tall and narrow", 97, 12007, {} },
        { "below the size worth bands", 300, 200, {} },
    };
    for (const auto& c : cases)
    {
        const juce::MemoryBlock bytes = jpegBytes(c.width, c.height, c.options);
        const auto image = decodeToImage(bytes);
        ASSERT_NE(image, nullptr) << c.what;
        EXPECT_EQ(firstDifferentRow(decodeInOnePiece(bytes), *image), -1) << c.what;
    }
}

// A progressive file is decoded in one piece: its rows are known only after its last scan.
TEST_F(JpegBands, AProgressiveFileDecodesToThePixelsOfAOnePieceDecode)
{
    JpegOptions progressive;
    progressive.progressive = true;
    const juce::MemoryBlock bytes = jpegBytes(1201, 1003, progressive);
    const auto image = decodeToImage(bytes);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(firstDifferentRow(decodeInOnePiece(bytes), *image), -1);
}

// The file may end inside any band: the band whose rows are lost, and every later one that
// skips through the gap, must fail the whole decode.
TEST_F(JpegBands, AFileCutShortFailsWhereverItEnds)
{
    const juce::MemoryBlock bytes = jpegBytes(1600, 1200, {});
    for (const double kept : { 0.1, 0.5, 0.8, 0.97, 0.9995 })
    {
        juce::NamedValueSet properties;
        const auto size = (size_t) ((double) bytes.getSize() * kept);
        const rgbatest::ImagePtr image(SxJpegImageFormat::decodeToImage(bytes.getData(), size, properties));
        EXPECT_EQ(image, nullptr) << "kept " << kept;
    }
}

TEST_F(JpegBands, ALargeFileIsTurnedUprightAfterItsBandsAreDecoded)
{
    JpegOptions turned;
    turned.orientation = 6;
    const juce::MemoryBlock bytes = jpegBytes(1203, 1001, turned, "turned.jpg");
    const SxOpenedImageFile opened = openImageFileForDocument(folder.getChildFile("turned.jpg"));
    ASSERT_TRUE(opened.isOk());

    const Decoded plain = decodeInOnePiece(bytes);
    // Orientation 6: the stored picture is turned a quarter clockwise to stand upright.
    ASSERT_EQ(opened.image->width, plain.height);
    ASSERT_EQ(opened.image->height, plain.width);
    for (const auto& [x, y] : { std::pair { 0, 0 }, { 1000, 0 }, { 0, 1202 }, { 1000, 1202 }, { 517, 611 } })
    {
        const size_t source = ((size_t) (plain.height - 1 - x) * (size_t) plain.width + (size_t) y) * 4;
        EXPECT_EQ(std::memcmp(opened.image->getLinePointer(y) + (size_t) x * 4, plain.argb.data() + source, 4), 0)
            << x << ", " << y;
    }
}

// Band heights are whole rows of 16 × 16 blocks; the last band may be one row high, and a
// picture of one band is written in one piece, byte for byte as before.
TEST(JpegBandWriter, ABandedFileDecodesToThePixelsOfTheOnePieceFile)
{
    struct Case
    {
        const char* what;
        int width, height;
        int clearPixels; // pixels that are not opaque go over white
        bool banded;
    };
    const Case cases[] = {
        { "odd size", 1001, 1037, 0, true },
        { "last band one row", 1001, 1057, 0, true },
        { "whole blocks", 1024, 2048, 0, true },
        { "narrow", 37, 20011, 0, true },
        { "transparent pixels", 1003, 1501, 40, true },
        { "one clear pixel, first band only", 1003, 1501, 1, true },
        { "one band", 640, 480, 0, false },
    };
    for (const auto& c : cases)
    {
        auto image = busyImage(c.width, c.height);
        for (int i = 0; i < c.clearPixels; ++i)
            image->setPixel(argb(i * 6, 200, 10, 90), (i * 131) % c.width, (i * 977) % c.height);

        juce::MemoryOutputStream banded;
        ASSERT_TRUE(SxImageWriter::writeJpeg(*image, banded, { 300, 300 })) << c.what;
        juce::MemoryOutputStream onePiece;
        ASSERT_TRUE(SxImageWriter::writeJpeg(SxImageWriter::rowsOf(*image), onePiece, { 300, 300 })) << c.what;

        const juce::MemoryBlock bandedBytes = banded.getMemoryBlock();
        EXPECT_EQ(holdsMarker(bandedBytes, 0xDD), c.banded) << c.what << ": restart interval";
        if (! c.banded)
        {
            EXPECT_TRUE(bandedBytes == onePiece.getMemoryBlock()) << c.what;
        }
        EXPECT_EQ(firstDifferentRow(decodeInOnePiece(onePiece.getMemoryBlock()), decodeInOnePiece(bandedBytes)), -1)
            << c.what;

        // The program's own decoder, which bands the file its own way, reads the same pixels.
        const auto reread = decodeToImage(bandedBytes);
        ASSERT_NE(reread, nullptr) << c.what;
        EXPECT_EQ(firstDifferentRow(decodeInOnePiece(bandedBytes), *reread), -1) << c.what;
    }
}

TEST(JpegBandWriter, AStreamThatRefusesBytesFailsABandedWrite)
{
    struct Refusing : juce::OutputStream
    {
        void flush() override {}
        bool setPosition(juce::int64) override { return false; }
        juce::int64 getPosition() override { return 0; }
        bool write(const void*, size_t) override { return false; }
    } refusing;
    EXPECT_FALSE(SxImageWriter::writeJpeg(*busyImage(1024, 2048), refusing, {}));
}
