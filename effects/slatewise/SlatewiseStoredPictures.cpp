#include "SlatewiseStoredPictures.h"

#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxStoredBlockText.h"
#include "foundation/SxResourceBundle.h"

#include <juce_graphics/juce_graphics.h>
#include <limits>

namespace slatewise
{
    namespace
    {
        // Exact at full alpha: the canvas conversion rounds by shifts and would lose a level
        // of stored paint with every save.
        juce::Image asJuceImage(const SxImageRgbaBytes& picture)
        {
            if (picture.isEmpty())
                return {};
            juce::Image out(juce::Image::ARGB, picture.width, picture.height, false);
            const juce::Image::BitmapData bitmap(out, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < picture.height; ++y)
            {
                const uint8_t* in = picture.getLinePointer(y); // alpha, red, green, blue
                for (int x = 0; x < picture.width; ++x, in += 4)
                {
                    juce::PixelARGB pixel(in[0], in[1], in[2], in[3]);
                    pixel.premultiply();
                    *reinterpret_cast<juce::PixelARGB*>(bitmap.getPixelPointer(x, y)) = pixel;
                }
            }
            return out;
        }

        juce::String encodedText(const juce::Image& image, juce::ImageFileFormat& format)
        {
            juce::MemoryOutputStream bytes;
            if (image.isNull() || ! format.writeImageToStream(image, bytes))
                return {};
            return bytes.getMemoryBlock().toBase64Encoding();
        }

        uint32_t bigEndian16(const uint8_t* p) { return ((uint32_t) p[0] << 8) | p[1]; }
        uint32_t bigEndian32(const uint8_t* p) { return (bigEndian16(p) << 16) | bigEndian16(p + 2); }

        bool pngSize(const uint8_t* p, size_t size, int& width, int& height)
        {
            static const uint8_t signature[8] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
            // The signature, then the IHDR chunk: length, type, width, height.
            if (size < 24 || std::memcmp(p, signature, 8) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0)
                return false;
            const uint32_t w = bigEndian32(p + 16), h = bigEndian32(p + 20);
            if (w > 0x7fffffffu || h > 0x7fffffffu)
                return false;
            width = (int) w;
            height = (int) h;
            return true;
        }

        bool isStartOfFrame(uint8_t marker)
        {
            // SOF0 … SOF15 except DHT (C4), JPG (C8) and DAC (CC).
            return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        }

        bool jpegSize(const uint8_t* p, size_t size, int& width, int& height)
        {
            if (size < 4 || p[0] != 0xff || p[1] != 0xd8)
                return false;
            size_t at = 2;
            // Marker segments up to the frame header, which holds the size.
            while (at + 4 <= size)
            {
                if (p[at] != 0xff)
                    return false;
                const uint8_t marker = p[at + 1];
                if (marker == 0xff) // fill byte
                {
                    ++at;
                    continue;
                }
                const size_t length = bigEndian16(p + at + 2);
                if (isStartOfFrame(marker))
                {
                    if (at + 9 > size || length < 7)
                        return false;
                    height = (int) bigEndian16(p + at + 5);
                    width = (int) bigEndian16(p + at + 7);
                    return true;
                }
                if (marker == 0xd9 || marker == 0xda || length < 2)
                    return false; // image data or end before any frame header
                at += 2 + length;
            }
            return false;
        }

        bool decodableBlock(const juce::String& text, int maximumSide, juce::MemoryBlock& block)
        {
            if (text.isEmpty() || ! decodeBlockText(text, block, std::numeric_limits<size_t>::max()) || block.getSize() <= 4)
                return false;
            int width = 0, height = 0;
            return readDeclaredImageSize(block.getData(), block.getSize(), width, height) && width > 0 && height > 0
                   && width <= maximumSide && height <= maximumSide;
        }
    }

    juce::String pictureAsJpegText(const SxImageRgbaBytes& picture, float quality)
    {
        juce::JPEGImageFormat jpeg;
        jpeg.setQuality(quality);
        return encodedText(asJuceImage(picture), jpeg);
    }

    juce::String pictureAsPngText(const SxImageRgbaBytes& picture)
    {
        juce::PNGImageFormat png;
        return encodedText(asJuceImage(picture), png);
    }

    juce::String maskAsPngText(const SxImageAlphaByte& mask)
    {
        juce::Image grey;
        mask.toJuceImage(grey);
        juce::PNGImageFormat png;
        return encodedText(grey, png);
    }

    bool readDeclaredImageSize(const void* data, size_t size, int& width, int& height)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        return p != nullptr && (pngSize(p, size, width, height) || jpegSize(p, size, width, height));
    }

    SxImageRgbaBytes* pictureFromText(const juce::String& text, int maximumSide)
    {
        juce::MemoryBlock block;
        if (! decodableBlock(text, maximumSide, block))
            return nullptr;
        SxImageRgbaBytes* picture = decodeImage(block.getData(), (int32_t) block.getSize());
        if (picture != nullptr && picture->isEmpty())
        {
            picture->release();
            return nullptr;
        }
        return picture;
    }

    SxImageAlphaByte* maskFromText(const juce::String& text, int maximumSide)
    {
        juce::MemoryBlock block;
        if (! decodableBlock(text, maximumSide, block))
            return nullptr;
        SxImageAlphaByte* mask = decodeAlphaImage(block.getData(), (int32_t) block.getSize());
        if (mask != nullptr && mask->isEmpty())
        {
            mask->release();
            return nullptr;
        }
        return mask;
    }
}
