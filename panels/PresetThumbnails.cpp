#include "PresetThumbnails.h"

#include "foundation/SxImageCodec.h"

namespace presetthumbnails
{
namespace
{
// A JPEG starts with SOI and its last marker is EOI; anything else is foreign or cut short,
// and the decoder would otherwise show a grey-filled guess.
bool looksLikeWholeJpeg(const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const juce::uint8*>(data.getData());
    const auto size = data.getSize();
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return false;
    for (auto i = size - 1; i > 2; --i)
        if (bytes[i - 1] == 0xFF && bytes[i] == 0xD9)
            return true;
    return false;
}
} // namespace

juce::Image readThumbnailFile(const juce::File& thumbnail)
{
    juce::MemoryBlock data;
    if (thumbnail.getSize() > maxThumbnailBytes || ! thumbnail.loadFileAsData(data))
        return {};
    return SxImageCodec::decodePicture(data.getData(), data.getSize());
}

juce::Image readEmbeddedThumbnail(const juce::File& presetFile)
{
    juce::FileInputStream in(presetFile);
    if (!in.openedOk() || in.getTotalLength() < 8 || (juce::uint32) in.readInt() != ver3Magic)
        return {};
    // The offset is stored unsigned; the stored length that follows it is not trusted.
    const auto offset = (juce::int64) (juce::uint32) in.readInt();
    const auto remaining = in.getTotalLength() - offset;
    if (offset < 8 || remaining <= 0 || !in.setPosition(offset))
        return {};
    juce::MemoryBlock data;
    in.readIntoMemoryBlock(data, (juce::pointer_sized_int) juce::jmin(remaining, maxThumbnailBytes));
    if (!looksLikeWholeJpeg(data))
        return {};
    return SxImageCodec::decodePicture(data.getData(), data.getSize());
}
} // namespace presetthumbnails
