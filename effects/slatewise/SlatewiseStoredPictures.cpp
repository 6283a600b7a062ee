/*
 * Converts pictures and masks to text for storage and back again. Going out, the pixels become a
 * juce::Image, which is written as JPEG or PNG into memory and encoded. Coming in, the text is
 * decoded to bytes and the size the file declares is checked against the caller's limit before any
 * pixels are decoded. Failure is reported as an empty string on the way out and as null on the way
 * in.
 */
#include "SlatewiseStoredPictures.h"

#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageCodec.h"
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
            // A null image makes encodedText return an empty string, so an empty picture is stored
            // as no text.
            if (picture.isEmpty())
                return {};
            juce::Image out(juce::Image::ARGB, picture.width, picture.height, false);
            const juce::Image::BitmapData bitmap(out, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < picture.height; ++y)
            {
                const uint8_t* in = picture.getLinePointer(y); // alpha, red, green, blue
                for (int x = 0; x < picture.width; ++x, in += 4)
                {
                    // juce's ARGB images hold premultiplied colour. Alpha 255 leaves the three
                    // colours as they are, while alpha 0 turns them to 0, so the colour under
                    // fully transparent pixels is not kept.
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

        // Leaves the file's bytes in block and returns true when they may be decoded. Empty text
        // means no picture was stored and is refused without being noted as damage.
        bool decodableBlock(const juce::String& text, int maximumSide, juce::MemoryBlock& block)
        {
            if (text.isEmpty())
                return false;
            int width = 0, height = 0;
            // The order matters: the header is read once there are bytes, and the sides are
            // compared once the header is understood. The limit is inclusive, so with maximumSide
            // 1500 a side of 1500 passes and 1501 is refused.
            const bool fits = decodeBlockText(text, block, std::numeric_limits<size_t>::max()) && block.getSize() > 4
                              && readDeclaredImageSize(block.getData(), block.getSize(), width, height) && width > 0
                              && height > 0 && width <= maximumSide && height <= maximumSide;
            // A picture that is there but not taken is damage the reader of the preset reports.
            if (! fits)
                SxImageCodec::RefusalWatch::noteRefusal();
            return fits;
        }
    }

    juce::String pictureAsJpegText(const SxImageRgbaBytes& picture, float quality)
    {
        // JPEG has no alpha channel; pictureAsPngText is the one to use where transparency must
        // survive.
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
        return SxImageCodec::readDeclaredPictureSize(data, size, width, height);
    }

    SxImageRgbaBytes* pictureFromText(const juce::String& text, int maximumSide)
    {
        juce::MemoryBlock block;
        if (! decodableBlock(text, maximumSide, block))
            return nullptr;
        SxImageRgbaBytes* picture = decodeImage(block.getData(), (int32_t) block.getSize());
        // An image without pixels is released here, so the caller gets either null or a picture it
        // can use and must release.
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
