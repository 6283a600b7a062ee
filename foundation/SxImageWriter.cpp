#include "SxImageWriter.h"
#include "SxReplacingFile.h"
#include <cerrno>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"
#include "SxImageTypes.h"
#include "SxTiffFile.h"

// libjpeg and libpng report fatal errors by a long jump. Each function below that sets a jump
// target keeps nothing with a destructor in its own frame: what must be cleaned up lives in
// the caller's frame, which the jump does not leave.

namespace SxImageWriter
{
    namespace
    {
        constexpr double inchesPerMetre = 39.3701;
        constexpr size_t pixelBytes = 4;

        // JPEG cannot hold transparency: the pixel as it would look over white.
        void argbRowToRgbOnWhite(const uint8_t* argb, uint8_t* rgb, int width) noexcept
        {
            for (int x = 0; x < width; ++x, argb += pixelBytes, rgb += 3)
            {
                uint8_t pixel[4] = { 255, 255, 255, 255 };
                if (argb[0] == 255)
                    std::memcpy(pixel, argb, pixelBytes);
                else
                    blendPixelOver(pixel, argb);
                rgb[0] = pixel[1];
                rgb[1] = pixel[2];
                rgb[2] = pixel[3];
            }
        }

        void argbRowToRgba(const uint8_t* argb, uint8_t* rgba, int width) noexcept
        {
            for (int x = 0; x < width; ++x, argb += pixelBytes, rgba += pixelBytes)
            {
                rgba[0] = argb[1];
                rgba[1] = argb[2];
                rgba[2] = argb[3];
                rgba[3] = argb[0];
            }
        }

        //==============================================================================
        struct JpegErrorState
        {
            jpeg_error_mgr manager; // first: libjpeg hands back a pointer to it
            std::jmp_buf jump;
        };

        [[noreturn]] void jpegFatalError(j_common_ptr info)
        {
            std::longjmp(reinterpret_cast<JpegErrorState*>(info->err)->jump, 1);
        }
        void jpegOutputNothing(j_common_ptr) {}

        // libjpeg's destination on a toolkit stream, through a fixed buffer.
        struct JpegStreamDestination
        {
            jpeg_destination_mgr manager; // first: libjpeg hands back a pointer to it
            juce::OutputStream* output;
            bool failed;
            JOCTET buffer[16384];
        };

        JpegStreamDestination& destinationOf(j_compress_ptr info)
        {
            return *reinterpret_cast<JpegStreamDestination*>(info->dest);
        }

        void jpegInitDestination(j_compress_ptr info)
        {
            auto& destination = destinationOf(info);
            destination.manager.next_output_byte = destination.buffer;
            destination.manager.free_in_buffer = sizeof(destination.buffer);
        }

        boolean jpegEmptyBuffer(j_compress_ptr info)
        {
            auto& destination = destinationOf(info);
            if (! destination.output->write(destination.buffer, sizeof(destination.buffer)))
                destination.failed = true;
            jpegInitDestination(info);
            return TRUE;
        }

        void jpegTermDestination(j_compress_ptr info)
        {
            auto& destination = destinationOf(info);
            const size_t used = sizeof(destination.buffer) - destination.manager.free_in_buffer;
            if (used > 0 && ! destination.output->write(destination.buffer, used))
                destination.failed = true;
        }

        struct JpegCompressor
        {
            explicit JpegCompressor(juce::OutputStream& output)
            {
                jpeg_std_error(&errors.manager);
                errors.manager.error_exit = jpegFatalError;
                errors.manager.output_message = jpegOutputNothing;
                info.err = &errors.manager;
                destination.manager.init_destination = jpegInitDestination;
                destination.manager.empty_output_buffer = jpegEmptyBuffer;
                destination.manager.term_destination = jpegTermDestination;
                destination.output = &output;
                destination.failed = false;
            }
            // Safe on a structure that was never created: libjpeg frees only what it allocated.
            ~JpegCompressor() { jpeg_destroy_compress(&info); }

            jpeg_compress_struct info {};
            JpegErrorState errors {};
            JpegStreamDestination destination {};
            std::vector<uint8_t> argb, rgb;
        };

        uint16_t jfifDensity(double dotsPerInch) { return (uint16_t) juce::roundToInt(dotsPerInch); }

        // After the input's size and colour space are set: quality and the JFIF density.
        void setJpegParameters(jpeg_compress_struct& info, Resolution resolution, int quality)
        {
            jpeg_set_defaults(&info);
            jpeg_set_quality(&info, juce::jlimit(1, 100, quality), TRUE);

            const bool densityFits = resolution.x >= 1.0 && resolution.x <= 65535.0
                                     && resolution.y >= 1.0 && resolution.y <= 65535.0;
            info.write_JFIF_header = TRUE;
            info.density_unit = 1; // dots per inch
            info.X_density = densityFits ? jfifDensity(resolution.x) : (uint16_t) defaultDotsPerInch;
            info.Y_density = densityFits ? jfifDensity(resolution.y) : (uint16_t) defaultDotsPerInch;
        }

        // Called after the caller's setjmp: a codec error here jumps back into the caller.
        void startJpeg(JpegCompressor& jpeg, int width, int height, int components, J_COLOR_SPACE space,
                       Resolution resolution, int quality, unsigned restartInterval = 0)
        {
            jpeg_create_compress(&jpeg.info);
            jpeg.info.dest = &jpeg.destination.manager;
            jpeg.info.image_width = (JDIMENSION) width;
            jpeg.info.image_height = (JDIMENSION) height;
            jpeg.info.input_components = components;
            jpeg.info.in_color_space = space;
            setJpegParameters(jpeg.info, resolution, quality);
            jpeg.info.restart_interval = restartInterval;
            jpeg_start_compress(&jpeg.info, TRUE);
        }

        bool compressJpeg(JpegCompressor& jpeg, const RowSource& rows, Resolution resolution, int quality)
        {
            if (setjmp(jpeg.errors.jump) != 0)
                return false;

            startJpeg(jpeg, rows.width, rows.height, 3, JCS_RGB, resolution, quality);

            for (int y = 0; y < rows.height; ++y)
            {
                rows.readRow(y, jpeg.argb.data());
                argbRowToRgbOnWhite(jpeg.argb.data(), jpeg.rgb.data(), rows.width);
                JSAMPROW row = jpeg.rgb.data();
                jpeg_write_scanlines(&jpeg.info, &row, 1);
            }
            jpeg_finish_compress(&jpeg.info);
            return ! jpeg.destination.failed;
        }

        struct RowRange
        {
            int first, end;
        };

        bool rowsAreOpaque(const SxImageRgbaBytes& image, RowRange rows) noexcept
        {
            const uint8_t* pixel = image.getLinePointer(rows.first);
            const uint8_t* end = pixel + (size_t) (rows.end - rows.first) * (size_t) image.width * pixelBytes;
            for (; pixel < end; pixel += pixelBytes)
                if (pixel[0] != 255)
                    return false;
            return true;
        }

        bool isOpaque(const SxImageRgbaBytes& image)
        {
            std::atomic<bool> opaque { true };
            sx::forEachRowBandOf(image.height, image.width, [&](int firstRow, int endRow) {
                if (opaque.load(std::memory_order_relaxed) && ! rowsAreOpaque(image, { firstRow, endRow }))
                    opaque = false;
            });
            return opaque;
        }

        // Rows of the picture as a JPEG of their own height. An opaque picture over white is
        // itself: libjpeg-turbo reads the program's alpha, red, green, blue rows as they are, many
        // a call, and converts them to YCbCr with the same arithmetic as from RGB, so the file is
        // the same bytes as from RGB rows without a copy of each row.
        bool compressImageRows(JpegCompressor& jpeg, const SxImageRgbaBytes& image, RowRange rows, bool opaque,
                               unsigned restartInterval, Resolution resolution, int quality)
        {
            if (setjmp(jpeg.errors.jump) != 0)
                return false;

            startJpeg(jpeg, image.width, rows.end - rows.first, opaque ? 4 : 3, opaque ? JCS_EXT_ARGB : JCS_RGB,
                      resolution, quality, restartInterval);

            constexpr int rowsPerCall = 16;
            const size_t rgbRowBytes = (size_t) image.width * 3;
            JSAMPROW batch[rowsPerCall];
            while (jpeg.info.next_scanline < jpeg.info.image_height)
            {
                const int first = rows.first + (int) jpeg.info.next_scanline;
                const int count = std::min(rowsPerCall, rows.end - first);
                for (int i = 0; i < count; ++i)
                {
                    batch[i] = opaque ? image.getLinePointer(first + i) : jpeg.rgb.data() + (size_t) i * rgbRowBytes;
                    if (! opaque)
                        argbRowToRgbOnWhite(image.getLinePointer(first + i), batch[i], image.width);
                }
                jpeg_write_scanlines(&jpeg.info, batch, (JDIMENSION) count);
            }
            jpeg_finish_compress(&jpeg.info);
            return ! jpeg.destination.failed;
        }

        bool writeImageRows(const SxImageRgbaBytes& image, RowRange rows, bool opaque, unsigned restartInterval,
                            juce::OutputStream& output, Resolution resolution, int quality)
        {
            try
            {
                JpegCompressor jpeg(output);
                if (! opaque)
                    jpeg.rgb.resize((size_t) image.width * 3 * 16);
                return compressImageRows(jpeg, image, rows, opaque, restartInterval, resolution, quality);
            }
            catch (const std::bad_alloc&)
            {
                return false;
            }
        }

        //==============================================================================
        // A large picture is encoded in bands of whole rows of 16 × 16 blocks side by side, each
        // as a file of its own with the same tables, and the bands' entropy-coded data joined as
        // restart intervals of one file. A restart begins the same as a fresh file (the DC
        // predictions start at zero, the bits start on a byte), and without smoothing no block
        // looks at rows of another, so every block holds the coefficients the one-piece file
        // holds and decodes to the same pixels.
        constexpr int blockRowHeight = 16; // the default 2 × 2 luma sampling
        constexpr int64_t pixelsPerEncodeBand = 1 << 19;
        constexpr int64_t maxRestartInterval = 65535;

        // Zero when the picture is written in one piece.
        int encodeBandRows(int width, int height)
        {
            const int64_t blocksPerRow = (width + blockRowHeight - 1) / blockRowHeight;
            const int64_t wanted = std::max<int64_t>(1, pixelsPerEncodeBand / width / blockRowHeight);
            const int64_t blockRows = std::min(wanted, maxRestartInterval / blocksPerRow);
            const int64_t rows = blockRows * blockRowHeight;
            return blockRows >= 1 && rows < height ? (int) rows : 0;
        }

        uint16_t bigEndian16(const uint8_t* bytes) { return (uint16_t) ((bytes[0] << 8) | bytes[1]); }

        // The end of the header (after the scan header) of one of libjpeg's files, and where the
        // frame header holds the height. False when the bytes are not laid out as expected.
        struct JpegLayout
        {
            size_t heightAt = 0, dataStart = 0;
        };

        bool findJpegLayout(const juce::MemoryOutputStream& file, JpegLayout& layout)
        {
            const auto* bytes = static_cast<const uint8_t*>(file.getData());
            const size_t size = file.getDataSize();
            for (size_t at = 2; at + 4 <= size && bytes[at] == 0xFF;)
            {
                const uint8_t marker = bytes[at + 1];
                const size_t end = at + 2 + bigEndian16(bytes + at + 2);
                if (marker >= 0xC0 && marker <= 0xC2)
                    layout.heightAt = at + 5;
                if (marker == 0xDA)
                {
                    layout.dataStart = end;
                    return layout.heightAt != 0 && end + 2 <= size && bytes[size - 2] == 0xFF
                           && bytes[size - 1] == 0xD9;
                }
                at = end;
            }
            return false;
        }

        // The first band's header with the whole height, then each band's data, the bands
        // parted by restart markers, then the end of the image. A band is written as soon as it
        // and every band above it are encoded, by the thread that finished the last of them, so
        // the file fills while the later bands are still being encoded.
        class BandJoiner
        {
        public:
            BandJoiner(int bandCount, int imageHeight, juce::OutputStream& target)
                : bands((size_t) bandCount), done((size_t) bandCount, false), height(imageHeight), output(target)
            {
                for (auto& band : bands)
                    band = std::make_unique<juce::MemoryOutputStream>();
            }

            juce::MemoryOutputStream& band(int index) { return *bands[(size_t) index]; }

            // The band is complete (encoded, or failed when `ok` is false).
            void bandDone(int index, bool ok)
            {
                const std::lock_guard<std::mutex> held(lock);
                done[(size_t) index] = true;
                written = written && ok;
                for (; next < bands.size() && done[next]; ++next)
                {
                    written = written && writeBand(*bands[next], next);
                    bands[next].reset(); // written: its bytes can go
                }
            }

            // After every band is done.
            bool finish()
            {
                const uint8_t endOfImage[2] = { 0xFF, 0xD9 };
                return written && next == bands.size() && output.write(endOfImage, 2);
            }

        private:
            bool writeBand(const juce::MemoryOutputStream& band, size_t index)
            {
                JpegLayout layout;
                if (! findJpegLayout(band, layout))
                    return false;
                const auto* bytes = static_cast<const uint8_t*>(band.getData());
                if (index == 0)
                {
                    std::vector<uint8_t> header(bytes, bytes + layout.dataStart);
                    header[layout.heightAt] = (uint8_t) (height >> 8);
                    header[layout.heightAt + 1] = (uint8_t) height;
                    if (! output.write(header.data(), header.size()))
                        return false;
                }
                const uint8_t restart[2] = { 0xFF, (uint8_t) (0xD0 + (index - 1) % 8) };
                return (index == 0 || output.write(restart, 2))
                       && output.write(bytes + layout.dataStart, band.getDataSize() - layout.dataStart - 2);
            }

            std::mutex lock;
            std::vector<std::unique_ptr<juce::MemoryOutputStream>> bands;
            std::vector<bool> done;
            size_t next = 0;
            bool written = true;
            const int height;
            juce::OutputStream& output;
        };

        // Each band takes its own road, opaque or over white: both give the same blocks for opaque
        // rows, and a band's rows are read just before they are encoded rather than in a walk of
        // their own over the whole picture first.
        bool writeJpegInBands(const SxImageRgbaBytes& image, int bandRows, juce::OutputStream& output,
                              Resolution resolution, int quality)
        {
            const int bandCount = (image.height + bandRows - 1) / bandRows;
            const auto restartInterval = (unsigned) ((image.width + blockRowHeight - 1) / blockRowHeight
                                                     * (bandRows / blockRowHeight));
            BandJoiner joiner(bandCount, image.height, output);
            sx::forEachIndex(bandCount, [&](int band) {
                const RowRange rows { band * bandRows, std::min(image.height, (band + 1) * bandRows) };
                joiner.bandDone(band, writeImageRows(image, rows, rowsAreOpaque(image, rows),
                                                     band == 0 ? restartInterval : 0, joiner.band(band), resolution,
                                                     quality));
            });
            return joiner.finish();
        }

        //==============================================================================
        [[noreturn]] void pngFatalError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
        void pngWarning(png_structp, png_const_charp) {}

        void pngWrite(png_structp png, png_bytep data, png_size_t count)
        {
            if (! static_cast<juce::OutputStream*>(png_get_io_ptr(png))->write(data, count))
                png_error(png, "Write Error");
        }
        void pngFlush(png_structp png) { static_cast<juce::OutputStream*>(png_get_io_ptr(png))->flush(); }

        struct PngCompressor
        {
            PngCompressor()
            {
                png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFatalError, pngWarning);
                if (png != nullptr)
                    info = png_create_info_struct(png);
            }
            ~PngCompressor() { png_destroy_write_struct(&png, info != nullptr ? &info : nullptr); }

            png_structp png = nullptr;
            png_infop info = nullptr;
            std::vector<uint8_t> argb, rgba;
        };

        png_uint_32 pixelsPerMetre(double dotsPerInch)
        {
            const double dpi = dotsPerInch > 0.0 ? dotsPerInch : defaultDotsPerInch;
            return (png_uint_32) std::llround(juce::jmin(dpi * inchesPerMetre, 2147483647.0));
        }

        bool compressPng(PngCompressor& encoder, const RowSource& rows, Resolution resolution, juce::OutputStream& output)
        {
            png_structp png = encoder.png;
            png_infop info = encoder.info;
            if (setjmp(png_jmpbuf(png)) != 0)
                return false;

            png_set_write_fn(png, &output, pngWrite, pngFlush);
            png_set_IHDR(png, info, (png_uint_32) rows.width, (png_uint_32) rows.height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                         PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_set_pHYs(png, info, pixelsPerMetre(resolution.x), pixelsPerMetre(resolution.y), PNG_RESOLUTION_METER);
            png_write_info(png, info);

            for (int y = 0; y < rows.height; ++y)
            {
                rows.readRow(y, encoder.argb.data());
                argbRowToRgba(encoder.argb.data(), encoder.rgba.data(), rows.width);
                png_write_row(png, encoder.rgba.data());
            }
            png_write_end(png, info);
            return true;
        }

        //==============================================================================
        SxTiffHandle createTiff(const juce::File& file, juce::String& messages)
        {
            return openTiffFile(file, "w", &messages);
        }

        bool hasUsableSize(const RowSource& rows)
        {
            return rows.width > 0 && rows.height > 0 && rows.readRow != nullptr;
        }

        bool writeByType(FileType type, const SxImageRgbaBytes& image, const SxReplacingFile& file, Resolution resolution)
        {
            if (type == FileType::tiff)
                return writeTiffFile(rowsOf(image), file.getTemporaryFile(), resolution);

            SxReplacingFile::Stream output(file, 16384);
            if (! output.openedOk())
                return false;
            const bool written = type == FileType::png ? writePng(rowsOf(image), output, resolution)
                                                       : writeJpeg(image, output, resolution);
            output.flush();
            return written && output.getStatus().wasOk();
        }
    }

    //==============================================================================
    FileType fileTypeOf(const juce::File& file)
    {
        const juce::String extension = file.getFileExtension().toLowerCase();
        if (extension == ".jpg" || extension == ".jpeg")
            return FileType::jpeg;
        if (extension == ".png")
            return FileType::png;
        if (extension == ".tif" || extension == ".tiff")
            return FileType::tiff;
        return FileType::unsupported;
    }

    RowSource rowsOf(const SxImageRgbaBytes& image)
    {
        const SxImageRgbaBytes* source = &image;
        return { image.width, image.height, [source](int y, uint8_t* argbRow) {
                    std::memcpy(argbRow, source->getLinePointer(y), (size_t) source->width * pixelBytes);
                } };
    }

    RowSource rowsOf(const juce::Image& image)
    {
        // The bitmap is shared with the caller's image, which outlives the write.
        auto pixels = std::make_shared<juce::Image::BitmapData>(image, juce::Image::BitmapData::readOnly);
        return { image.getWidth(), image.getHeight(), [pixels](int y, uint8_t* argbRow) {
                    for (int x = 0; x < pixels->width; ++x, argbRow += pixelBytes)
                    {
                        const juce::Colour colour = pixels->getPixelColour(x, y);
                        argbRow[0] = colour.getAlpha();
                        argbRow[1] = colour.getRed();
                        argbRow[2] = colour.getGreen();
                        argbRow[3] = colour.getBlue();
                    }
                } };
    }

    Resolution resolutionOf(const juce::Image& image)
    {
        Resolution resolution;
        if (const juce::NamedValueSet* properties = image.getProperties())
        {
            resolution.x = (double) properties->getWithDefault("resX", defaultDotsPerInch);
            resolution.y = (double) properties->getWithDefault("resY", defaultDotsPerInch);
        }
        return resolution;
    }

    bool writeJpeg(const RowSource& rows, juce::OutputStream& output, Resolution resolution, int quality)
    {
        if (! hasUsableSize(rows))
            return false;
        try
        {
            JpegCompressor jpeg(output);
            jpeg.argb.resize((size_t) rows.width * pixelBytes);
            jpeg.rgb.resize((size_t) rows.width * 3);
            return compressJpeg(jpeg, rows, resolution, quality);
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
    }

    bool writeJpeg(const SxImageRgbaBytes& image, juce::OutputStream& output, Resolution resolution, int quality)
    {
        if (image.isEmpty())
            return false;
        if (const int bandRows = encodeBandRows(image.width, image.height); bandRows > 0)
            return writeJpegInBands(image, bandRows, output, resolution, quality);
        return writeImageRows(image, { 0, image.height }, isOpaque(image), 0, output, resolution, quality);
    }

    bool writePng(const RowSource& rows, juce::OutputStream& output, Resolution resolution)
    {
        if (! hasUsableSize(rows))
            return false;
        try
        {
            PngCompressor encoder;
            if (encoder.info == nullptr)
                return false;
            encoder.argb.resize((size_t) rows.width * pixelBytes);
            encoder.rgba.resize((size_t) rows.width * pixelBytes);
            return compressPng(encoder, rows, resolution, output);
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
    }

    bool writeTiffFile(const RowSource& rows, const juce::File& file, Resolution resolution)
    {
        if (! hasUsableSize(rows))
            return false;

        juce::String messages;
        const auto tiff = createTiff(file, messages);
        if (tiff == nullptr)
            return false;

        // The program's pixels are straight alpha: readers must not take them as premultiplied.
        const uint16_t extraSamples[] = { EXTRASAMPLE_UNASSALPHA };
        TIFF* t = tiff.get();
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, (uint32_t) rows.width);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, (uint32_t) rows.height);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extraSamples);
        TIFFSetField(t, TIFFTAG_XRESOLUTION, (float) resolution.x);
        TIFFSetField(t, TIFFTAG_YRESOLUTION, (float) resolution.y);
        TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);

        std::vector<uint8_t> argb((size_t) rows.width * pixelBytes), rgba(argb.size());
        for (int y = 0; y < rows.height; ++y)
        {
            rows.readRow(y, argb.data());
            argbRowToRgba(argb.data(), rgba.data(), rows.width);
            if (TIFFWriteScanline(t, rgba.data(), (uint32_t) y, 0) != 1)
                return false;
        }
        // Closing flushes the last strip and the directory; only then is the file complete.
        return TIFFFlush(t) == 1;
    }

    SaveResult saveImageFile(const SxImageRgbaBytes& image, const juce::File& target, Resolution resolution)
    {
        const FileType type = fileTypeOf(target);
        if (type == FileType::unsupported)
            return { false, "Images can be saved as JPEG (.jpg, .jpeg), PNG (.png) or TIFF (.tif, .tiff); \""
                                + target.getFileName() + "\" has none of these extensions." };
        if (image.isEmpty())
            return { false, "There is no image to save." };
        if (! target.getParentDirectory().isDirectory())
            return { false, SxReplacingFile::describeFailure(target, 0) };

        SxReplacingFile replacing(target);
        if (! replacing.isReady())
            return { false, replacing.describeFailure() };
        errno = 0;
        if (! writeByType(type, image, replacing, resolution))
        {
            replacing.noteWriteError(errno);
            return { false, replacing.describeFailure() };
        }
        if (! replacing.replaceTarget())
            return { false, replacing.describeFailure() };
        return { true, {} };
    }
}
