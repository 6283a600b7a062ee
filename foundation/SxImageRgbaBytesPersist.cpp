/*
 * Saves and restores images in several stored forms, leaving the byte work to SxImageCodec and
 * deciding here what a failed read yields and when pixels are released. Loaders decode into a
 * temporary result and call adoptDecoded only if it is ok. Functions that return an image pointer
 * create it with new, so the caller must delete it. swapToDisk and swapIn form a pair tied
 * together by swappedToDisk and data.
 */
#include <algorithm>
#include <cstring>
#include "SxAppDataFolder.h"
#include "SxImageCodec.h"
#include "SxImageRgbaBytes.h"
#include "SxPropertySet.h"

// The persistent forms of a colour image: property set, stream record, application-data and
// swap files. The byte formats are the codec's.

namespace
{
    using DecodedImage = SxImageCodec::DecodedImage;
    constexpr int pixelBytes = 4;

    juce::String widthKey(const juce::String& name) { return name + "_width"; }
    juce::String heightKey(const juce::String& name) { return name + "_height"; }
    juce::String dataKey(const juce::String& name) { return name + "_data"; }

    // A stored size from a property-set number: 1 … 32767, else 0.
    int storedSize(double value) noexcept
    {
        // The range is tested before the cast because converting an out-of-range double to int is
        // undefined. NaN fails the first comparison and gives 0; 640.7 gives 640.
        return value >= 1.0 && value <= (double) SxImageCodec::maxStoredSize ? (int) value : 0;
    }

    // Bytes stored in reversed order per pixel (the body's flag byte set) back to alpha, red, green, blue.
    void reversePixelBytes(uint8_t* pixels, size_t numBytes) noexcept
    {
        // A trailing partial pixel is left alone: with 10 bytes, the pixels at 0 and 4 are
        // reversed and bytes 8 and 9 stay. Writing the bound as an addition also avoids unsigned
        // wrap-around when numBytes is below 3.
        for (size_t i = 0; i + 3 < numBytes; i += pixelBytes)
        {
            std::swap(pixels[i], pixels[i + 3]);
            std::swap(pixels[i + 1], pixels[i + 2]);
        }
    }
}

//==============================================================================
void SxImageRgbaBytes::saveToPropertySet(SxPropertySet& set, const juce::String& imageName, bool uncompressed) const
{
    // A size the 16-bit stored fields cannot hold would read back as another image.
    if (!SxImageCodec::canStoreSize(width, height))
    {
        jassertfalse;
        return;
    }

    if (uncompressed)
    {
        // The size goes into its own entries because the loader hands it to decodeRawText
        // separately. A float holds whole numbers up to 32767 exactly.
        set.setFloatValue(widthKey(imageName), (float) width);
        set.setFloatValue(heightKey(imageName), (float) height);
        set.setStringValue(dataKey(imageName), SxImageCodec::toMemoryBlockText(data, data != nullptr ? getNumBytes() : 0));
        return;
    }

    // Both forms share the data entry and nothing stored here tells them apart, so loading must
    // pass the same uncompressed value as saving.
    set.setStringValue(dataKey(imageName), SxImageCodec::encodeCompressedText(data, width, height, pixelBytes));
}

// A non-null result does not prove success: a failed decode other than noData gives an empty
// image. Null comes back only for the compressed form without data.
SxImageRgbaBytes* SxImageRgbaBytes::loadFromPropertySet(const SxPropertySet& set, const juce::String& imageName,
                                                        bool uncompressed)
{
    const auto text = set.getValue(dataKey(imageName), {});

    auto decoded = uncompressed
                       ? SxImageCodec::decodeRawText(text, storedSize(set.getDoubleValue(widthKey(imageName), 0.0)),
                                                     storedSize(set.getDoubleValue(heightKey(imageName), 0.0)),
                                                     pixelBytes)
                       : SxImageCodec::decodeCompressedText(text, pixelBytes);
    if (uncompressed && decoded.status == DecodedImage::Status::noData)
        return new SxImageRgbaBytes(); // the uncompressed form always gives an image
    if (decoded.status == DecodedImage::Status::noData)
        return nullptr;

    auto* image = new SxImageRgbaBytes();
    if (decoded.isOk())
    {
        if (decoded.flag != 0)
            reversePixelBytes(static_cast<uint8_t*>(decoded.pixels.getData()), decoded.pixels.getSize());
        image->adoptDecoded(decoded.pixels.getData(), decoded.width, decoded.height);
    }
    return image;
}

//==============================================================================
SxImageRgbaBytes* readImageFromStream(juce::InputStream& stream)
{
    auto decoded = SxImageCodec::readImageRecord(stream);
    // Kept before the fallback overwrites decoded, since it decides below whether failure means
    // null or an empty image.
    const bool hadMagic = decoded.status != DecodedImage::Status::noData;
    if (!hadMagic)
        decoded = SxImageCodec::readCompressedBodyFromStream(stream, pixelBytes);

    if (!decoded.isOk())
        return hadMagic ? nullptr : new SxImageRgbaBytes();

    auto* image = new SxImageRgbaBytes();
    image->adoptDecoded(decoded.pixels.getData(), decoded.width, decoded.height);
    return image;
}

bool writeImageToStream(const SxImageRgbaBytes& image, juce::OutputStream& stream)
{
    return SxImageCodec::writeImageRecord(stream, image.data, image.width, image.height);
}

//==============================================================================
bool SxImageRgbaBytes::saveToAppDataFile(const juce::String& fileName) const
{
    if (data == nullptr && getNumBytes() > 0)
        return false;
    return SxImageCodec::writeRawImageFile(SxAppDataFolder::getFile(fileName), data, width, height, pixelBytes);
}

bool SxImageRgbaBytes::loadFromAppDataFile(const juce::String& fileName, bool deleteAfter)
{
    // The old picture is dropped before the file is read, so a failed load leaves the image empty.
    freePixels();
    width = height = 0;
    ownsData = true;
    name = {};
    swappedToDisk = false;

    const auto file = SxAppDataFolder::getFile(fileName);
    const auto decoded = SxImageCodec::readRawImageFile(file, pixelBytes);
    if (!decoded.isOk())
        return false;

    adoptDecoded(decoded.pixels.getData(), decoded.width, decoded.height);
    // Deleted only after a successful decode, so an unreadable file stays on disk.
    if (deleteAfter)
        file.deleteFile();
    return true;
}

void SxImageRgbaBytes::deleteAppDataImageFile(const juce::String& fileName)
{
    SxAppDataFolder::getFile(fileName).deleteFile();
}

//==============================================================================
bool SxImageRgbaBytes::swapToDisk(bool force, bool freePixelsAfter)
{
    if (!ownsData || data == nullptr)
        return false;

    // The earlier swap file is reused without writing. The result is false even when the pixels
    // are freed here, and a caller that has changed pixels since that write must pass force to
    // store them.
    if (swappedToDisk && !force)
    {
        if (freePixelsAfter)
            freePixels();
        return false;
    }

    const auto file = SxAppDataFolder::getFile(getSwapFileName());
    file.deleteFile();
    swappedToDisk = SxImageCodec::writeRawImageFile(file, data, width, height, pixelBytes);
    // A failed write removes the partial file and keeps the pixels, now the only copy.
    if (!swappedToDisk)
        file.deleteFile();
    else if (freePixelsAfter)
        freePixels();
    return swappedToDisk;
}

bool SxImageRgbaBytes::swapIn(bool deleteFile)
{
    if (!swappedToDisk || data != nullptr)
        return false;

    ownsData = true;
    const auto file = SxAppDataFolder::getFile(getSwapFileName());
    const auto decoded = SxImageCodec::readRawImageFile(file, pixelBytes);
    // swappedToDisk stays set here, so a later call can try the file again.
    if (!decoded.isOk())
        return false;

    adoptDecoded(decoded.pixels.getData(), decoded.width, decoded.height);
    // If the file is kept, swappedToDisk stays true and the next unforced swapToDisk can free the
    // pixels without writing.
    if (deleteFile)
    {
        file.deleteFile();
        swappedToDisk = false;
    }
    return true;
}
