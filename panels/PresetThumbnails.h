#pragma once
// The thumbnail a preset file carries in itself, or the picture file beside it.
#include <juce_graphics/juce_graphics.h>

namespace presetthumbnails
{
// "VER3" read as a little-endian word: the header of presets that embed their thumbnail.
constexpr juce::uint32 ver3Magic = 0x33524556;
// No stored thumbnail is near this; a larger remainder is not read whole.
constexpr juce::int64 maxThumbnailBytes = 8 * 1024 * 1024;

// The JPEG embedded in a "VER3" preset, or an invalid image for any other file, an offset
// outside the file, or data that is not a whole JPEG.
juce::Image readEmbeddedThumbnail(const juce::File& presetFile);
// A thumbnail file beside a preset, through the bounded decoder; invalid when it is larger than
// maxThumbnailBytes or not a PNG or JPEG of a sane size.
juce::Image readThumbnailFile(const juce::File& thumbnail);
} // namespace presetthumbnails
