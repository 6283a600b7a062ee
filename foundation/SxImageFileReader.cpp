#include "SxImageFileReader.h"
#include <cstdarg>
#include <cstring>
#include <new>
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
            return width > (uint64_t) SxImageCodec::maxStoredSize || height > (uint64_t) SxImageCodec::maxStoredSize
                   || width * height > (uint64_t) SxImageCodec::maxStoredPixels;
        }
    };

    bool countsAsTiff(const juce::File& file)
    {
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
            const auto tiff = openTiffQuietly(file);
            if (tiff == nullptr)
                return refused(unreadableMessage(file));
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
        readTiffResolution(file, result.resolutionX, result.resolutionY);
        return result;
    }

    //==============================================================================
    uint32_t bigEndian32(const uint8_t* bytes) noexcept
    {
        return (uint32_t) bytes[0] << 24 | (uint32_t) bytes[1] << 16 | (uint32_t) bytes[2] << 8 | bytes[3];
    }

    // What the header says, for a decoder that refused the picture: PNG from its IHDR chunk,
    // JPEG from its frame header. Zero when the header does not say.
    PictureSize probeSize(const juce::MemoryBlock& bytes)
    {
        const auto* data = static_cast<const uint8_t*>(bytes.getData());
        if (SxPngImageFormat::hasSignature(data, bytes.getSize()))
        {
            if (bytes.getSize() >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0)
                return { bigEndian32(data + 16), bigEndian32(data + 20) };
            return {};
        }
        JpegMetadataReader reader;
        reader.setMessageSink(nullptr);
        reader.readJpegMetadata(data, bytes.getSize(), JpegReadMode::metadata);
        return { reader.metadata.width, reader.metadata.height };
    }

    // EXIF turns the picture and, when it states a unit, gives the resolution.
    void applyExif(SxOpenedImageFile& result, const juce::MemoryBlock& bytes, const juce::File& file)
    {
        JpegMetadataReader reader;
        reader.readJpegMetadata(static_cast<const uint8_t*>(bytes.getData()), bytes.getSize(), JpegReadMode::any,
                                file.getFullPathName().toRawUTF8());
        const JpegMetadata& exif = reader.metadata;
        result.image.reset(turnUprightByExifOrientation(result.image.release(), exif.orientation));

        if (exif.xResolution > 0.0f && exif.yResolution > 0.0f && exif.resolutionUnit != 1)
        {
            const double factor = exif.resolutionUnit == 3 ? centimetresPerInch : 1.0;
            result.resolutionX = exif.xResolution * factor;
            result.resolutionY = exif.yResolution * factor;
        }
    }

    // A JPEG decodes straight into the document's pixels; a PNG through a toolkit image.
    bool decodeIntoDocument(const juce::MemoryBlock& bytes, SxOpenedImageFile& result)
    {
        if (SxJpegImageFormat::hasSignature(bytes.getData(), bytes.getSize()))
        {
            result.image.reset(SxJpegImageFormat::decodeToImage(bytes.getData(), bytes.getSize(), result.metadata));
            return result.image != nullptr;
        }
        const juce::Image decoded = decodeToolkitImage(bytes.getData(), bytes.getSize());
        if (! decoded.isValid())
            return false;
        result.image.reset(new SxImageRgbaBytes(decoded));
        if (const juce::NamedValueSet* properties = decoded.getProperties())
            result.metadata = *properties;
        return true;
    }

    SxOpenedImageFile openByContent(const juce::File& file)
    {
        juce::MemoryBlock bytes;
        if (! file.loadFileAsData(bytes))
            return refused("\"" + file.getFileName() + "\" cannot be read.");

        SxOpenedImageFile result;
        if (! decodeIntoDocument(bytes, result))
        {
            const PictureSize size = probeSize(bytes);
            return refused(size.tooLargeToStore() ? tooLargeMessage(file, size) : unreadableMessage(file));
        }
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
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_RESOLUTIONUNIT, &unit);
    if (unit == RESUNIT_NONE)
        return false;

    const double factor = unit == RESUNIT_CENTIMETER ? centimetresPerInch : 1.0;
    resolutionX = x * factor;
    resolutionY = y * factor;
    return true;
}
