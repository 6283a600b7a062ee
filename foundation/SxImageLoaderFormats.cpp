/*
 * Decodes JPEG and PNG bytes held in memory into toolkit images or, for JPEG, straight into the
 * program's own rows. A decode checks the signature, reads the header under the size limits, reads
 * the rows and then attaches the properties. Stream input is first read into memory and takes the
 * same path. Codec state lives in a decompressor object in the decoding function's frame, while
 * the helpers it calls set the jump targets and turn a fatal error into false, which becomes a
 * null result. Large non-progressive JPEGs are split into bands that share the input bytes, the
 * destination image and one error flag.
 */
#include "SxImageLoaderFormats.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include <csetjmp>
#include <memory>
#include <cstdio>
#include <cstring>
#include <vector>
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>
#include "SxImageCodec.h"
#include "SxImageRgbaBytes.h"
#include "SxImageWriter.h"
#include "SxRowBands.h"

// Both codecs report fatal errors by a long jump. Each function below that sets a jump target
// keeps nothing with a destructor in its own frame: whatever must be cleaned up lives in the
// caller's frame, which the jump does not leave.

namespace
{
    constexpr int maxPictureSize = SxImageCodec::maxStoredSize;

    // Both tests are needed: 32767 x 32767 passes the side limits but has 1,073,676,289 pixels,
    // which the pixel limit has to judge. The 64-bit parameters keep the product of two 32-bit
    // sizes from wrapping.
    bool fitsPictureLimits(uint64_t width, uint64_t height) noexcept
    {
        return width <= (uint64_t) maxPictureSize && height <= (uint64_t) maxPictureSize
               && width * height <= (uint64_t) SxImageCodec::maxStoredPixels;
    }
    constexpr double centimetresPerInch = 2.54;
    constexpr double inchesPerMetre = 39.3701;

    void setResolution(juce::Image& image, double dotsPerInchX, double dotsPerInchY)
    {
        image.getProperties()->set("resX", dotsPerInchX);
        image.getProperties()->set("resY", dotsPerInchY);
    }

    // Reads from the stream's current position to its end, so the stream must stand at the start
    // of the picture. The bytes stay alive until decode returns, which matters because the codecs
    // read from them in place.
    juce::Image readAll(juce::InputStream& input, juce::Image (*decode)(const void*, size_t))
    {
        juce::MemoryBlock bytes;
        input.readIntoMemoryBlock(bytes);
        return decode(bytes.getData(), bytes.getSize());
    }

    //==============================================================================
    struct JpegErrorState
    {
        jpeg_error_mgr manager; // first: libjpeg hands back a pointer to it
        std::jmp_buf jump;
        bool truncated;
    };

    // The cast holds only while manager is the first member of JpegErrorState and info->err points
    // at that member.
    JpegErrorState& errorStateOf(j_common_ptr info) { return *reinterpret_cast<JpegErrorState*>(info->err); }

    // libjpeg does not expect error_exit to return, so control leaves by the jump to whichever
    // function set the target last.
    [[noreturn]] void jpegFatalError(j_common_ptr info) { std::longjmp(errorStateOf(info).jump, 1); }

    // Warnings are silent; the one that says the data ended early makes the image unusable.
    void jpegMessage(j_common_ptr info, int level)
    {
        // Negative levels are warnings. When data runs out, libjpeg warns, supplies an end marker
        // of its own and carries on with made-up rows, so the flag is the only sign that the
        // picture is incomplete.
        if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
            errorStateOf(info).truncated = true;
    }

    // Replaces libjpeg's default, which prints to stderr.
    void jpegOutputNothing(j_common_ptr) {}

    // Ties the libjpeg structure to its error state. info.err points into the same object, so a
    // decompressor must stay where it was built and not be copied or moved.
    struct JpegDecompressor
    {
        JpegDecompressor()
        {
            // Fills in the default handlers, so it has to run before the replacements below.
            jpeg_std_error(&errors.manager);
            errors.manager.error_exit = jpegFatalError;
            errors.manager.emit_message = jpegMessage;
            errors.manager.output_message = jpegOutputNothing;
            errors.truncated = false;
            // Set before creation, because jpeg_create_decompress already reports its errors
            // through err and keeps the pointer when it clears the rest.
            info.err = &errors.manager;
        }
        // Safe on a structure that was never created: libjpeg frees only what it allocated.
        ~JpegDecompressor() { jpeg_destroy_decompress(&info); }

        // The zeroed structure is what lets the destructor run when creation never happened:
        // libjpeg sees no memory manager and frees nothing.
        jpeg_decompress_struct info {};
        JpegErrorState errors {};
    };

    // On success the decompressor is started: output sizes are known and the next call may read or
    // skip rows. The jump target dies with this function's frame, so each later function that
    // calls into the codec's reading sets its own.
    bool readJpegHeader(JpegDecompressor& jpeg, const void* data, size_t size, J_COLOR_SPACE outputSpace)
    {
        if (setjmp(jpeg.errors.jump) != 0)
            return false;

        // Creation may fail for lack of memory, which libjpeg reports by the jump too.
        jpeg_create_decompress(&jpeg.info);
        // libjpeg keeps the pointer and does not copy the bytes, so data must outlive the reading
        // of the last row.
        jpeg_mem_src(&jpeg.info, static_cast<const unsigned char*>(data), (unsigned long) size);
        if (jpeg_read_header(&jpeg.info, TRUE) != JPEG_HEADER_OK)
            return false;
        if (! fitsPictureLimits(jpeg.info.image_width, jpeg.info.image_height))
            return false;

        // Has to stand between the two calls: reading the header sets a default colour space, and
        // starting fixes the conversion. A file libjpeg cannot convert to the wanted space, such
        // as CMYK, fails in the start by the jump.
        jpeg.info.out_color_space = outputSpace;
        return jpeg_start_decompress(&jpeg.info) != 0;
    }

    // Rows [firstRow, endRow) straight into the program's rows: libjpeg-turbo writes alpha 255,
    // red, green, blue itself, several rows a call, so nothing is converted or copied afterwards.
    // Rows above firstRow are skipped, which decodes only their entropy-coded data. Only the
    // decompressor that reads the last row reads the file to its end.
    bool readJpegRowsInto(JpegDecompressor& jpeg, SxImageRgbaBytes& image, int firstRow, int endRow)
    {
        if (setjmp(jpeg.errors.jump) != 0)
            return false;

        // Fewer skipped rows than asked for would put the band's pixels at the wrong height, so
        // that counts as failure.
        if (firstRow > 0 && jpeg_skip_scanlines(&jpeg.info, (JDIMENSION) firstRow) != (JDIMENSION) firstRow)
            return false;
        JSAMPROW rows[16];
        while ((int) jpeg.info.output_scanline < endRow)
        {
            const int first = (int) jpeg.info.output_scanline;
            // The last group is cut to the band's end: with endRow 100 and 96 rows done, 4 are
            // asked for. libjpeg may deliver fewer than asked, so the loop takes its position from
            // output_scanline rather than adding count.
            const int count = std::min<int>(16, endRow - first);
            for (int i = 0; i < count; ++i)
                rows[i] = image.getLinePointer(first + i);
            if (jpeg_read_scanlines(&jpeg.info, rows, (JDIMENSION) count) == 0 || jpeg.errors.truncated)
                return false;
        }
        // Finishing before the last row has been read is a fatal error in libjpeg, so the other
        // bands just stop and leave the clean-up to the destructor. Finishing reads on to the end
        // marker and may still set truncated, hence the test after it.
        if (endRow == image.height)
            jpeg_finish_decompress(&jpeg.info);
        return ! jpeg.errors.truncated;
    }

    // Without restart markers a band can only be reached by decoding the entropy-coded data above
    // it, which is most of a decode's work. So the bands shrink: each later one spends on its own
    // rows about what the one before spent on more skipping, and all end at about the time the
    // last one has merely run through the whole file.
    constexpr uint64_t bandDecodeMinPixels = 1u << 20;
    // The largest number of bands; low pictures can get fewer.
    constexpr int decodeBands = 6;

    // Band starts by the picture's size and the height of its rows of blocks alone.
    std::vector<int> jpegDecodeBandStarts(const jpeg_decompress_struct& info)
    {
        const int height = (int) info.output_height;
        const int blockRows = info.max_v_samp_factor * DCTSIZE;
        std::vector<int> starts { 0 };
        // One band for progressive files, because their scans are all read before the first row
        // comes out and every band would repeat that work. Small pictures also stay whole: 1000 x
        // 1000 is below the 1,048,576 pixel minimum.
        if (info.progressive_mode || info.scale_num != info.scale_denom
            || (uint64_t) info.output_width * (uint64_t) height < bandDecodeMinPixels)
            return starts;

        // Scales the halving shares so that the last band ends at the full height. With 6 bands
        // this is 63/64, and the bands start at 32/63, 48/63, 56/63, 60/63 and 62/63 of the
        // height.
        const double whole = 1.0 - std::ldexp(1.0, -decodeBands);
        for (int band = 1; band < decodeBands; ++band)
        {
            const double share = (1.0 - std::ldexp(1.0, -band)) / whole;
            // Rounded down to a whole row of blocks, so no such row is divided between bands. For
            // height 4000 and 16-pixel block rows the starts are 0, 2016, 3040, 3552, 3808 and
            // 3936.
            const int start = (int) (share * height) / blockRows * blockRows;
            // Rounding can make neighbouring starts equal, and an empty band is dropped. Height 33
            // with 16-pixel block rows gives 0, 16 and 32.
            if (start > starts.back() && start < height)
                starts.push_back(start);
        }
        return starts;
    }

    // One decompressor a band on the same bytes, each skipping to its band's first row.
    bool readJpegBandsInto(JpegDecompressor& first, const void* data, size_t size, SxImageRgbaBytes& image)
    {
        // Needs the first decompressor already started, since the starts come from its output
        // height and sampling factors.
        const std::vector<int> starts = jpegDecodeBandStarts(first.info);
        if (starts.size() == 1)
            return readJpegRowsInto(first, image, 0, image.height);

        // Read before the bands start: band 0 decodes with the first decompressor meanwhile.
        const J_COLOR_SPACE outputSpace = first.info.out_color_space;
        // Shared by the bands: one failure keeps bands that have not begun their rows from
        // starting, while those already reading run on. The bands write separate rows, so the
        // pixels need no lock.
        std::atomic<bool> ok { true };
        sx::forEachIndex((int) starts.size(), [&](int band) {
            const int endRow = band + 1 < (int) starts.size() ? starts[(size_t) band + 1] : image.height;
            std::unique_ptr<JpegDecompressor> own;
            JpegDecompressor* jpeg = &first;
            if (band > 0)
            {
                // Later bands begin again from the file's first byte, with error state and jump
                // target of their own, so a fatal error in one cannot jump into another's frame.
                own = std::make_unique<JpegDecompressor>();
                jpeg = own.get();
                if (! readJpegHeader(*jpeg, data, size, outputSpace))
                    ok = false;
            }
            if (ok && ! readJpegRowsInto(*jpeg, image, starts[(size_t) band], endRow))
                ok = false;
        });
        return ok;
    }

    // Densities of 1 or less set no resolution. In unit 2 the density is per centimetre, so 118
    // becomes 299.72 dots per inch. The density fields are still valid after the decompressor has
    // finished.
    void setJpegProperties(const jpeg_decompress_struct& info, juce::NamedValueSet& properties)
    {
        properties.set("originalImageHadAlpha", false);
        if (info.X_density > 1 && info.Y_density > 1)
        {
            const double scale = info.density_unit == 2 ? centimetresPerInch : 1.0;
            properties.set("resX", info.X_density * scale);
            properties.set("resY", info.Y_density * scale);
        }
    }

    // Expects a decompressor started with three-byte RGB output and a bitmap of exactly its output
    // size. Rows go through a buffer because the toolkit's pixel order and stride may differ from
    // libjpeg's.
    bool readJpegScanlines(JpegDecompressor& jpeg, const juce::Image::BitmapData& pixels)
    {
        if (setjmp(jpeg.errors.jump) != 0)
            return false;

        const JDIMENSION width = jpeg.info.output_width;
        // The row buffer comes from libjpeg's image pool, so it is released with the decompressor
        // even when a jump leaves this function.
        JSAMPARRAY row = (*jpeg.info.mem->alloc_sarray)((j_common_ptr) &jpeg.info, JPOOL_IMAGE, width * 3, 1);
        for (int y = 0; y < pixels.height; ++y)
        {
            if (jpeg_read_scanlines(&jpeg.info, row, 1) != 1 || jpeg.errors.truncated)
                return false;

            const JSAMPLE* source = row[0];
            uint8_t* destination = pixels.getLinePointer(y);
            for (JDIMENSION x = 0; x < width; ++x, source += 3, destination += pixels.pixelStride)
                reinterpret_cast<juce::PixelRGB*>(destination)->setARGB(0xff, source[0], source[1], source[2]);
        }
        jpeg_finish_decompress(&jpeg.info);
        return ! jpeg.errors.truncated;
    }

    //==============================================================================
    struct PngSource
    {
        const uint8_t* data;
        size_t size;
        size_t position;
    };

    [[noreturn]] void pngFatalError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    void pngWarning(png_structp, png_const_charp) {}

    // A short read is an error: the file ended inside a chunk.
    void pngRead(png_structp png, png_bytep destination, png_size_t count)
    {
        auto& source = *static_cast<PngSource*>(png_get_io_ptr(png));
        // Compares with what is left instead of adding to position, so a huge count cannot wrap
        // round. png_error jumps and does not return, so the copy below is reached only with
        // enough data.
        if (count > source.size - source.position)
            png_error(png, "Read Error");
        std::memcpy(destination, source.data + source.position, count);
        source.position += count;
    }

    struct PngDecompressor
    {
        PngDecompressor()
        {
            // Null when memory is short or the library does not match the header's version. info
            // then stays null too, so callers need to test info alone.
            png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFatalError, pngWarning);
            if (png != nullptr)
                info = png_create_info_struct(png);
        }
        ~PngDecompressor() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }

        png_structp png = nullptr;
        png_infop info = nullptr;
        PngSource source {};
        png_uint_32 width = 0, height = 0;
        bool hasAlpha = false;
    };

    // Reads the header and asks for 8-bit RGBA rows whatever the file holds.
    bool readPngHeader(PngDecompressor& decoder)
    {
        png_structp png = decoder.png;
        png_infop info = decoder.info;
        if (setjmp(png_jmpbuf(png)) != 0)
            return false;

        png_set_read_fn(png, &decoder.source, pngRead);
        // Makes libpng itself refuse a side over the limit while it reads the header; the test
        // further down adds the pixel count.
        png_set_user_limits(png, maxPictureSize, maxPictureSize);
        png_read_info(png, info);

        int bitDepth = 0, colourType = 0;
        png_get_IHDR(png, info, &decoder.width, &decoder.height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
        if (! fitsPictureLimits(decoder.width, decoder.height))
            return false;
        const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
        // Recorded from the file before the transformations, because afterwards each row has an
        // alpha byte whether the file had transparency or not.
        decoder.hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || hasTransparency;

        // Keeps the high byte of each 16-bit sample: 0xABCD becomes 0xAB.
        if (bitDepth == 16)
            png_set_strip_16(png);
        // Turns palette entries into RGB, widens grey samples below 8 bits and makes a tRNS chunk
        // into real alpha.
        if (colourType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8 || hasTransparency)
            png_set_expand(png);
        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
        // Adds opaque alpha where there is none; pixels that already have alpha keep theirs.
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
        // Requested before the update below, so that an interlaced file's passes are combined into
        // full rows.
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        // The row size after all transformations must be exactly the four bytes a pixel that
        // decode allots, or reading would run past its buffer.
        return png_get_rowbytes(png, info) == (size_t) decoder.width * 4;
    }

    bool readPngRows(PngDecompressor& decoder, png_bytepp rows)
    {
        if (setjmp(png_jmpbuf(decoder.png)) != 0)
            return false;

        // Reading on to the end chunk means a file cut off after its pixels is refused as well.
        png_read_image(decoder.png, rows);
        png_read_end(decoder.png, nullptr);
        return true;
    }

    juce::Image makeImageFromRgbaRows(const std::vector<uint8_t>& rgba, int width, int height, bool hasAlpha)
    {
        juce::Image image(hasAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, false);
        // The toolkit's ARGB pixels are premultiplied while PNG's are straight: red 200 at alpha
        // 128 is stored as about 100. RGB images drop the alpha byte, which is 255 throughout.
        const bool premultiply = image.hasAlphaChannel();
        const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < height; ++y)
        {
            // Widened before multiplying, so the offset into a large picture is not computed in
            // int.
            const uint8_t* source = rgba.data() + (size_t) y * (size_t) width * 4;
            uint8_t* destination = pixels.getLinePointer(y);
            for (int x = 0; x < width; ++x, source += 4, destination += pixels.pixelStride)
            {
                if (premultiply)
                {
                    auto* pixel = reinterpret_cast<juce::PixelARGB*>(destination);
                    pixel->setARGB(source[3], source[0], source[1], source[2]);
                    pixel->premultiply();
                }
                else
                    reinterpret_cast<juce::PixelRGB*>(destination)->setARGB(0xff, source[0], source[1], source[2]);
            }
        }
        return image;
    }

    // A pHYs chunk without the metre unit gives only the pixels' shape, so no resolution is set.
    // 2835 pixels per metre become about 72 dots per inch.
    void attachPngResolution(const PngDecompressor& decoder, juce::Image& image)
    {
        png_uint_32 x = 0, y = 0;
        int unit = 0;
        if (png_get_pHYs(decoder.png, decoder.info, &x, &y, &unit) != 0 && unit == PNG_RESOLUTION_METER)
            setResolution(image, x / inchesPerMetre, y / inchesPerMetre);
    }
}

//==============================================================================
bool SxJpegImageFormat::hasSignature(const void* data, size_t size) noexcept
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The size is tested first, so empty data is never dereferenced.
    return size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// Moves the stream past the bytes it reads; the caller has to rewind before decodeImage, which
// starts at the current position.
bool SxJpegImageFormat::canUnderstand(juce::InputStream& input)
{
    uint8_t header[3];
    return input.read(header, 3) == 3 && hasSignature(header, 3);
}

juce::Image SxJpegImageFormat::decode(const void* data, size_t size)
{
    if (! hasSignature(data, size))
        return {};

    try
    {
        JpegDecompressor jpeg;
        if (! readJpegHeader(jpeg, data, size, JCS_RGB))
            return {};

        // Left uncleared because a successful read fills every row, and a failed one discards the
        // image.
        juce::Image image(juce::Image::RGB, (int) jpeg.info.output_width, (int) jpeg.info.output_height, false);
        {
            // The inner scope ends the pixel access before the image is given its properties and
            // returned.
            const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
            if (! readJpegScanlines(jpeg, pixels))
                return {};
        }
        setJpegProperties(jpeg.info, *image.getProperties());
        return image;
    }
    catch (const std::bad_alloc&)
    {
        return {};
    }
}

// Asks for alpha, red, green, blue, the program's own byte order, so rows need no conversion.
// properties is touched only on success.
SxImageRgbaBytes* SxJpegImageFormat::decodeToImage(const void* data, size_t size, juce::NamedValueSet& properties)
{
    if (! hasSignature(data, size))
        return nullptr;

    try
    {
        JpegDecompressor jpeg;
        if (! readJpegHeader(jpeg, data, size, JCS_EXT_ARGB))
            return nullptr;

        // Held until the rows are complete, so the early return does not leak it; release then
        // passes it to the caller.
        SxHeldImage<SxImageRgbaBytes> image(
            new SxImageRgbaBytes((int) jpeg.info.output_width, (int) jpeg.info.output_height));
        if (! readJpegBandsInto(jpeg, data, size, *image))
            return nullptr;
        setJpegProperties(jpeg.info, properties);
        return image.release();
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

juce::Image SxJpegImageFormat::decodeImage(juce::InputStream& input) { return readAll(input, decode); }

bool SxJpegImageFormat::writeImageToStream(const juce::Image& image, juce::OutputStream& output)
{
    return SxImageWriter::writeJpeg(SxImageWriter::rowsOf(image), output, SxImageWriter::resolutionOf(image));
}

//==============================================================================
bool SxPngImageFormat::hasSignature(const void* data, size_t size) noexcept
{
    static const uint8_t signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    return size >= sizeof(signature) && std::memcmp(data, signature, sizeof(signature)) == 0;
}

bool SxPngImageFormat::canUnderstand(juce::InputStream& input)
{
    uint8_t header[8];
    return input.read(header, 8) == 8 && hasSignature(header, 8);
}

juce::Image SxPngImageFormat::decode(const void* data, size_t size)
{
    if (! hasSignature(data, size))
        return {};

    try
    {
        PngDecompressor decoder;
        if (decoder.info == nullptr)
            return {};

        // Set before the header is read, because pngRead takes its bytes from here through a
        // pointer to this member.
        decoder.source = { static_cast<const uint8_t*>(data), size, 0 };
        if (! readPngHeader(decoder))
            return {};

        const int width = (int) decoder.width, height = (int) decoder.height;
        // The pixels and row pointers belong to this frame, not to readPngRows, so a jump there
        // cannot skip their destructors.
        std::vector<uint8_t> rgba((size_t) width * (size_t) height * 4);
        std::vector<png_bytep> rows((size_t) height);
        for (size_t y = 0; y < rows.size(); ++y)
            rows[y] = rgba.data() + y * (size_t) width * 4;

        if (! readPngRows(decoder, rows.data()))
            return {};

        juce::Image image = makeImageFromRgbaRows(rgba, width, height, decoder.hasAlpha);
        // Comes from the image's format, which followed hasAlpha: a file with an alpha channel
        // counts even if all its pixels are opaque.
        image.getProperties()->set("originalImageHadAlpha", image.hasAlphaChannel());
        attachPngResolution(decoder, image);
        return image;
    }
    catch (const std::bad_alloc&)
    {
        return {};
    }
}

juce::Image SxPngImageFormat::decodeImage(juce::InputStream& input) { return readAll(input, decode); }

bool SxPngImageFormat::writeImageToStream(const juce::Image& image, juce::OutputStream& output)
{
    return SxImageWriter::writePng(SxImageWriter::rowsOf(image), output, SxImageWriter::resolutionOf(image));
}

//==============================================================================
juce::Image decodeToolkitImage(const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};
    if (SxJpegImageFormat::hasSignature(data, size))
        return SxJpegImageFormat::decode(data, size);
    if (SxPngImageFormat::hasSignature(data, size))
        return SxPngImageFormat::decode(data, size);
    // The toolkit's GIF decoder indexes outside its tables on damaged files, and nothing the
    // program offers or embeds is a GIF: other formats are not decoded.
    return {};
}

// readAll's parameter type selects the overload taking a pointer and size, so this does not call
// itself.
juce::Image decodeToolkitImage(juce::InputStream& input) { return readAll(input, decodeToolkitImage); }
