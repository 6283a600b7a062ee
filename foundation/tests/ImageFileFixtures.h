/*
 * Writes JPEG and TIFF files to disk from pixels a test supplies, so that a loader can be run on
 * input whose properties are known. The JPEG writer asks a callback for each pixel, gathers a row
 * and passes it to libjpeg, taking its optional EXIF section from the ExifFixtures builders. The
 * TIFF writer takes a finished RGBA buffer and hands its rows to libtiff. Both report by their
 * return value whether the file could be written, so a test should check it before loading the
 * file.
 */
#pragma once
// Image files made in code for the loader's tests and benchmarks: JPEG through libjpeg (with an
// EXIF orientation and a JFIF density when asked), TIFF through libtiff.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include <jpeglib.h>
#include <tiffio.h>
#include "ExifFixtures.h"

namespace ImageFileFixtures
{
    struct Rgb
    {
        uint8_t r, g, b;
    };

    using PixelFunction = std::function<Rgb(int x, int y)>;

    struct JpegOptions
    {
        int orientation = 0;        // 0: no EXIF section
        bool bigEndianExif = false;
        int densityUnit = 1;        // JFIF: 1 dots per inch, 2 dots per centimetre
        int xDensity = 72, yDensity = 72;
        int quality = 90;
        int lumaSamplingX = 2, lumaSamplingY = 2; // chroma is one sample a block: 4:2:0 by default
        bool grey = false;
        bool progressive = false;
        // Counted in MCU rows, not pixel rows: with 2x2 luma sampling an MCU row of a colour image
        // is 16 lines, so 2 puts a marker after every 32 lines.
        int restartRows = 0; // 0: no restart markers
        bool arithmetic = false;
    };

    // The APP1 payload of an EXIF block holding only the orientation.
    inline ExifFixtures::Bytes orientationExif(int orientation, bool bigEndian)
    {
        ExifFixtures::TiffBlock block(bigEndian);
        // One entry makes a directory of 2 + 12 + 4 = 18 bytes behind the 8-byte TIFF header; with
        // the 6 bytes of the Exif prefix the payload is 32 bytes. The short sits inside its entry.
        ExifFixtures::addDirectory(block, { ExifFixtures::shortEntry(block, 0x0112, (uint16_t) orientation) });
        return ExifFixtures::exifPayload(block);
    }

    // False means that the file could not be opened or closed. A fatal libjpeg error does not
    // return here: the standard error handler ends the process.
    inline bool writeJpeg(const std::string& path, int width, int height, const PixelFunction& pixel,
                          const JpegOptions& options = {})
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return false;

        jpeg_compress_struct info {};
        jpeg_error_mgr errors {};
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        jpeg_stdio_dest(&info, file);
        info.image_width = (JDIMENSION) width;
        info.image_height = (JDIMENSION) height;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        // Needs the input colour space set above, and resets density, sampling and coding choices,
        // so the options are applied after it.
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, options.quality, TRUE);
        info.density_unit = (UINT8) options.densityUnit;
        info.X_density = (UINT16) options.xDensity;
        info.Y_density = (UINT16) options.yDensity;
        if (options.grey)
            jpeg_set_colorspace(&info, JCS_GRAYSCALE);
        // Set after the colour space, because jpeg_set_colorspace puts the sampling factors back
        // to its own values.
        info.comp_info[0].h_samp_factor = options.lumaSamplingX;
        info.comp_info[0].v_samp_factor = options.lumaSamplingY;
        // The scan script is built from the number of components, so grey has to be chosen before
        // this.
        if (options.progressive)
            jpeg_simple_progression(&info);
        info.restart_in_rows = options.restartRows;
        info.arith_code = options.arithmetic ? TRUE : FALSE;
        jpeg_start_compress(&info, TRUE);

        // libjpeg accepts extra markers only between the start of compression and the first
        // scanline.
        if (options.orientation != 0)
        {
            const ExifFixtures::Bytes exif = orientationExif(options.orientation, options.bigEndianExif);
            jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), (unsigned int) exif.size());
        }

        // Three samples a pixel even for a grey file: the input stays RGB and libjpeg converts it.
        std::vector<JSAMPLE> row((size_t) width * 3);
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const Rgb c = pixel(x, y);
                row[(size_t) x * 3] = c.r;
                row[(size_t) x * 3 + 1] = c.g;
                row[(size_t) x * 3 + 2] = c.b;
            }
            JSAMPROW rows[1] = { row.data() };
            jpeg_write_scanlines(&info, rows, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        // Closing flushes what stdio still buffers, so a full disk can show up only here.
        return std::fclose(file) == 0;
    }

    // An 8-bit RGBA TIFF (unassociated alpha), one strip, rows top first.
    inline bool writeTiffRgba(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
    {
        TIFF* tiff = TIFFOpen(path.c_str(), "w");
        if (tiff == nullptr)
            return false;

        // Declares the fourth sample as alpha that has not been multiplied into the colours;
        // without it the extra sample has no stated meaning.
        const uint16_t extra[] = { EXTRASAMPLE_UNASSALPHA };
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, (uint32_t) width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, (uint32_t) height);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, (uint32_t) height);
        bool ok = true;
        // The buffer must hold width * height * 4 bytes. The first row that fails ends the loop,
        // and the file is still closed below.
        for (int y = 0; y < height && ok; ++y)
            ok = TIFFWriteScanline(tiff, (void*) (rgba.data() + (size_t) y * (size_t) width * 4), (uint32_t) y, 0) == 1;
        TIFFClose(tiff);
        return ok;
    }
}
