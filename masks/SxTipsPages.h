#pragma once
// The pictures of the selective mask's tips window: a bundle of their own ("TipsPages"),
// searched in table order with names compared exactly. Unknown names give null and 0.
#include <cstdint>
#include <juce_core/juce_core.h>

class SxImageRgbaBytes;
class SxImageAlphaByte;

namespace ResourceBundleId
{
    constexpr const char* tipsPages = "TipsPages";
}

// The names of the three pages, in the order the window shows them.
extern const char* const selectiveMaskTipsPageNames[3];

// The entry's bytes and size, or null and 0.
void getTipsPageResource(const char* name, const uint8_t*& data, int32_t& size);
// The file name cut before its last ".", blanks and full stops made "_", anything else that is
// not a letter, digit or "_" dropped; a found, non-empty entry comes back as a new block the
// caller owns. Otherwise the out pointer is left as it was.
void getTipsPageResourceForFile(const juce::String& fileName, juce::MemoryBlock*& out);

// A new decoded image (the caller holds its one reference), or null.
SxImageRgbaBytes* loadTipsPageImage(const char* name);
// The decoded image's alpha byte per pixel in a new alpha image, or null.
SxImageAlphaByte* loadTipsPageAlphaImage(const char* name);
// Through the program's UI image caches, keyed by the name: decoded on the first request and
// kept there. The cache holds the image; the caller neither frees nor releases it.
SxImageRgbaBytes* getCachedTipsPageImage(const char* name);
SxImageAlphaByte* getCachedTipsPageAlphaImage(const char* name);
