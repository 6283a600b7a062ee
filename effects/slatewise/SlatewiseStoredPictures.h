#pragma once
// The chalk items keep their pictures in presets and projects as text: the image file's bytes
// in the toolkit's memory-block text encoding (the byte count, a dot, six bits a character).
#include <juce_core/juce_core.h>

class SxImageAlphaByte;
class SxImageRgbaBytes;

namespace slatewise
{
    juce::String pictureAsJpegText(const SxImageRgbaBytes& picture, float quality);
    juce::String pictureAsPngText(const SxImageRgbaBytes& picture);
    // The mask as an opaque grey PNG.
    juce::String maskAsPngText(const SxImageAlphaByte& mask);

    // The width and height a PNG or JPEG file declares, without decoding it; false for
    // anything else or a truncated header.
    bool readDeclaredImageSize(const void* data, size_t size, int& width, int& height);
    // A new image (one reference) from the text, or null when the text is no image, is damaged,
    // or declares more than maximumSide pixels on a side: a small text must not make a huge
    // picture.
    SxImageRgbaBytes* pictureFromText(const juce::String& text, int maximumSide);
    // The same reduced to grey (R + G + B) / 3.
    SxImageAlphaByte* maskFromText(const juce::String& text, int maximumSide);
}
