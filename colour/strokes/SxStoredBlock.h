#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <juce_core/juce_core.h>
#include "SxStoredBlockText.h"

// The binary blocks that strokes and curves store as base-64 text in a property set: little-
// endian int32 and float32 fields behind the marker 258. The counts inside them come from
// files and presets and are never trusted.
namespace sxblock
{
    constexpr int32_t marker = 258;

    // Whether the key holds a nested set (plist XML text) rather than a block.
    inline bool holdsXml(const juce::PropertySet& set, const juce::String& key)
    {
        return juce::parseXML(set.getValue(key)) != nullptr;
    }

    // Fields of a decoded block; reads past its end give 0.
    struct Reader
    {
        const juce::MemoryBlock& block;
        size_t offset = 0;

        size_t remaining() const noexcept { return offset < block.getSize() ? block.getSize() - offset : 0; }

        int32_t readInt() noexcept { return (int32_t) readWord(); }

        float readFloat() noexcept
        {
            const uint32_t word = readWord();
            float value;
            std::memcpy(&value, &word, sizeof value);
            return value;
        }

        uint32_t readWord() noexcept
        {
            uint32_t word = 0;
            if (remaining() >= 4)
                word = juce::ByteOrder::littleEndianInt(static_cast<const char*>(block.getData()) + offset);
            offset += 4;
            return word;
        }
    };

    // A stored count limited to the whole items that the rest of the data can hold; a
    // negative count is none.
    inline int boundedCount(int64_t stored, size_t available, size_t bytesPerItem) noexcept
    {
        if (stored <= 0)
            return 0;
        return (int) std::min<size_t>((size_t) stored, available / bytesPerItem);
    }

    // The block under the key; false when the key holds no text. Damaged text still yields
    // the bytes the decoder managed, which the reader bounds; the stored byte count is trusted
    // only as far as the text can hold it.
    inline bool decode(const juce::PropertySet& set, const juce::String& key, juce::MemoryBlock& block)
    {
        const juce::String text = set.getValue(key);
        if (text.isEmpty())
            return false;
        decodeBlockText(text, block, std::numeric_limits<size_t>::max());
        return true;
    }
}
