/*
 * Opens a picture file as a document or returns a refusal whose message can be shown to the user.
 * The file name chooses the path: TIFF files go to libtiff and have their size checked before
 * loading, while other files are read whole into memory and decoded by content. On that second
 * path the header is probed for a size only after decoding has failed, to choose between the
 * too-large and the unreadable message. Resolution starts from defaults, and later sources replace
 * earlier ones.
 */
#include "SxImageFileReader.h"
#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <tiffio.h>
#include <juce_graphics/juce_graphics.h>
#include "JpegMetadata.h"
#include "SxImageCodec.h"
#include "SxImageLoader.h"
#include "SxImageLoaderFormats.h"
#include "SxTiffFile.h"
#include "SxImageRgbaBytes.h"

namespace
{
    constexpr double centimetresPerInch = 2.54;

    struct PictureSize
    {
        uint64_t width = 0, height = 0;
        bool tooLargeToStore() const noexcept
        {
            // The side checks short-circuit, so the product is formed only from sides up to 32767
            // and cannot overflow. 20000 x 20000 passes them but has 400,000,000 pixels, above the
            // limit of 268,435,456. A size of 0 x 0, meaning unknown, is not too large.
            return width > (uint64_t) SxImageCodec::maxStoredSize || height > (uint64_t) SxImageCodec::maxStoredSize
                   || width * height > (uint64_t) SxImageCodec::maxStoredPixels;
        }
    };

    bool countsAsTiff(const juce::File& file)
    {
        // The ending is matched without its dot, so "scantif" counts as well; the extension test
        // adds names such as "scan.tif_old".
        const juce::String name = file.getFileName();
        return name.endsWithIgnoreCase("tif") || name.endsWithIgnoreCase("tiff")
               || file.getFileExtension().toLowerCase().contains("tif");
    }

    bool isJpegName(const juce::File& file)
    {
        const juce::String name = file.getFileName();
        return name.endsWithIgnoreCase("jpg") || name.endsWithIgnoreCase("jpeg");
    }

    SxOpenedImageFile refused(const juce::String& message)
    {
        SxOpenedImageFile result;
        result.message = message;
        return result;
    }

    juce::String tooLargeMessage(const juce::File& file, PictureSize size)
    {
        return "\"" + file.getFileName() + "\" is " + juce::String(size.width) + " x " + juce::String(size.height)
               + " pixels. Images can be opened up to " + juce::String(SxImageCodec::maxStoredSize)
               + " pixels on each side and " + juce::String(SxImageCodec::maxStoredPixels / 1000000)
               + " megapixels in all.";
    }

    juce::String unreadableMessage(const juce::File& file)
    {
        return "\"" + file.getFileName() + "\" cannot be opened: it is not a JPEG, PNG or TIFF image, "
               "or it is damaged or incomplete.";
    }

    //==============================================================================
    SxTiffHandle openTiffQuietly(const juce::File& file) { return openTiffFile(file, "r", nullptr); }

    SxOpenedImageFile openTiff(const juce::File& file)
    {
        {
            // The inner scope closes this handle before loadTiffImageFile is given the file.
            const auto tiff = openTiffQuietly(file);
            if (tiff == nullptr)
                return refused(unreadableMessage(file));
            // An absent tag leaves its zero, which passes the size check, so the loader decides
            // about such a file.
            uint32_t width = 0, height = 0;
            TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
            TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
            if (PictureSize { width, height }.tooLargeToStore())
                return refused(tooLargeMessage(file, { width, height }));
        }

        SxOpenedImageFile result;
        result.image.reset(loadTiffImageFile(file));
        if (result.image == nullptr)
            return refused(unreadableMessage(file));
        // The result can be ignored: on failure both values are left alone and the 72 dpi defaults
        // stay.
        readTiffResolution(file, result.resolutionX, result.resolutionY);
        return result;
    }

    //==============================================================================
    // A whole file in memory. A photo's file is megabytes, read into fresh memory on the one
    // thread that opens it: in 2 MB pages that is a few faults instead of one for each 4 KB.
    class FileBytes
    {
    public:
        // False when the file cannot be opened or gives fewer bytes than its length.
        bool read(const juce::File& file)
        {
            juce::FileInputStream input(file);
            if (! input.openedOk() || input.getTotalLength() < 0)
                return false;
            count = (size_t) input.getTotalLength();
            allocate();
            for (size_t done = 0; done < count;)
            {
                // read() takes an int count, so a request is capped at 2^30 bytes and a 3 GiB file
                // needs at least three passes. A pass may deliver less than was asked for, so the
                // loop advances by what arrived.
                const int got = input.read(bytes.get() + done, (int) std::min<size_t>(count - done, 1 << 30));
                if (got <= 0)
                    return false;
                done += (size_t) got;
            }
            return true;
        }

        const uint8_t* data() const noexcept { return bytes.get(); }
        size_t size() const noexcept { return count; }

    private:
        struct Free
        {
            // Memory from malloc and from aligned_alloc must both go back through free, not
            // delete.
            void operator()(uint8_t* pointer) const noexcept { std::free(pointer); }
        };

        void allocate()
        {
            constexpr size_t largePage = (size_t) 2 << 20;
            const bool large = count >= largePage;
            // The size given to aligned_alloc is kept a multiple of the alignment: 5,000,000 bytes
            // round up to 6,291,456, three pages of 2 MiB. The minimum of 1 avoids malloc(0),
            // which may return null and would then pass for a lack of memory. size() still reports
            // the unrounded count.
            const size_t room = large ? (count + largePage - 1) / largePage * largePage : std::max<size_t>(count, 1);
            bytes.reset(static_cast<uint8_t*>(large ? std::aligned_alloc(largePage, room) : std::malloc(room)));
            if (bytes == nullptr)
                throw std::bad_alloc();
            // Only a hint: if the kernel declines it, the memory works the same in ordinary pages,
            // so the result is not checked.
            if (large)
                madvise(bytes.get(), room, MADV_HUGEPAGE);
        }

        std::unique_ptr<uint8_t, Free> bytes;
        size_t count = 0;
    };

    uint32_t bigEndian32(const uint8_t* bytes) noexcept
    {
        // Each cast precedes its shift because a byte promotes to int, where 128 or more shifted
        // by 24 would not fit. The bytes 00 00 10 00 give 4096.
        return (uint32_t) bytes[0] << 24 | (uint32_t) bytes[1] << 16 | (uint32_t) bytes[2] << 8 | bytes[3];
    }

    // What the header says, for a decoder that refused the picture: PNG from its IHDR chunk,
    // JPEG from its frame header. Zero when the header does not say.
    PictureSize probeSize(const FileBytes& bytes)
    {
        const uint8_t* data = bytes.data();
        if (SxPngImageFormat::hasSignature(data, bytes.size()))
        {
            // The 8-byte signature is followed by the chunk's 4-byte length and its type at offset
            // 12. Width and height sit at 16 and 20, so 24 bytes must be present.
            if (bytes.size() >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0)
                return { bigEndian32(data + 16), bigEndian32(data + 20) };
            return {};
        }
        JpegMetadataReader reader;
        reader.setMessageSink(nullptr);
        reader.readJpegMetadata(data, bytes.size(), JpegReadMode::metadata);
        return { reader.metadata.width, reader.metadata.height };
    }

    // EXIF turns the picture and, when it states a unit, gives the resolution.
    void applyExif(SxOpenedImageFile& result, const FileBytes& bytes, const juce::File& file)
    {
        JpegMetadataReader reader;
        reader.readJpegMetadata(bytes.data(), bytes.size(), JpegReadMode::any,
                                file.getFullPathName().toRawUTF8());
        const JpegMetadata& exif = reader.metadata;
        // The turning function takes the image over and hands back the same object or a turned
        // one, so ownership is released first.
        result.image.reset(turnUprightByExifOrientation(result.image.release(), exif.orientation));

        // Unit 1 means no absolute unit, so the values are only a ratio and the earlier resolution
        // stays. Unit 3 is per centimetre: 118.11 becomes about 300 dpi. Other units are read as
        // inches.
        if (exif.xResolution > 0.0f && exif.yResolution > 0.0f && exif.resolutionUnit != 1)
        {
            const double factor = exif.resolutionUnit == 3 ? centimetresPerInch : 1.0;
            result.resolutionX = exif.xResolution * factor;
            result.resolutionY = exif.yResolution * factor;
        }
    }

    // A JPEG decodes straight into the document's pixels; a PNG through a toolkit image.
    bool decodeIntoDocument(const FileBytes& bytes, SxOpenedImageFile& result)
    {
        if (SxJpegImageFormat::hasSignature(bytes.data(), bytes.size()))
        {
            result.image.reset(SxJpegImageFormat::decodeToImage(bytes.data(), bytes.size(), result.metadata));
            return result.image != nullptr;
        }
        const juce::Image decoded = decodeToolkitImage(bytes.data(), bytes.size());
        if (! decoded.isValid())
            return false;
        result.image.reset(new SxImageRgbaBytes(decoded));
        if (const juce::NamedValueSet* properties = decoded.getProperties())
            result.metadata = *properties;
        return true;
    }

    SxOpenedImageFile openByContent(const juce::File& file)
    {
        FileBytes bytes;
        if (! bytes.read(file))
            return refused("\"" + file.getFileName() + "\" cannot be read.");

        SxOpenedImageFile result;
        if (! decodeIntoDocument(bytes, result))
        {
            const PictureSize size = probeSize(bytes);
            return refused(size.tooLargeToStore() ? tooLargeMessage(file, size) : unreadableMessage(file));
        }
        // Must come before applyExif, which replaces these values only when the EXIF data holds a
        // usable resolution.
        result.resolutionX = (double) result.metadata.getWithDefault("resX", SxOpenedImageFile::defaultDotsPerInch);
        result.resolutionY = (double) result.metadata.getWithDefault("resY", SxOpenedImageFile::defaultDotsPerInch);
        if (isJpegName(file))
            applyExif(result, bytes, file);
        return result;
    }
}

//==============================================================================
SxOpenedImageFile openImageFileForDocument(const juce::File& file)
{
    if (! file.existsAsFile())
        return refused("\"" + file.getFullPathName() + "\" does not exist or is not a file.");
    if (file.getSize() == 0)
        return refused("\"" + file.getFileName() + "\" is empty.");

    // Unwinding frees the file bytes and any partly built result before the refusal is made.
    try
    {
        return countsAsTiff(file) ? openTiff(file) : openByContent(file);
    }
    catch (const std::bad_alloc&)
    {
        return refused("There is not enough memory to open \"" + file.getFileName() + "\".");
    }
}

bool readTiffResolution(const juce::File& file, double& resolutionX, double& resolutionY)
{
    const auto tiff = openTiffQuietly(file);
    if (tiff == nullptr)
        return false;

    float x = 0.0f, y = 0.0f;
    if (TIFFGetField(tiff.get(), TIFFTAG_XRESOLUTION, &x) != 1 || TIFFGetField(tiff.get(), TIFFTAG_YRESOLUTION, &y) != 1
        || x <= 0.0f || y <= 0.0f)
        return false;

    uint16_t unit = RESUNIT_INCH;
    // The defaulted variant supplies inches when the file has no unit tag.
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_RESOLUTIONUNIT, &unit);
    if (unit == RESUNIT_NONE)
        return false;

    const double factor = unit == RESUNIT_CENTIMETER ? centimetresPerInch : 1.0;
    resolutionX = x * factor;
    resolutionY = y * factor;
    return true;
}
