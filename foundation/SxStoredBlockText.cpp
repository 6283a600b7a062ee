#include "SxStoredBlockText.h"
#include <algorithm>
#include <cstdint>

juce::String encodeBlockText(const juce::MemoryBlock& block)
{
    return block.toBase64Encoding();
}

bool decodeBlockText(const juce::String& text, juce::MemoryBlock& block, size_t maxBytes)
{
    block.reset();
    const int dot = text.indexOfChar('.');
    const juce::String count = text.substring(0, dot);
    // More digits than this already exceed any cap the callers pass.
    if (dot <= 0 || dot > 15 || ! count.containsOnly("0123456789"))
        return false;
    const juce::String encoded = text.substring(dot + 1);
    const auto stored = (uint64_t) count.getLargeIntValue();
    const uint64_t heldByText = (uint64_t) encoded.length() * 6 / 8;
    const auto bytes = (size_t) std::min<uint64_t>({ stored, heldByText, (uint64_t) maxBytes });
    if (bytes == 0)
        return true;
    // The toolkit's decoder sizes the block by the count before the dot and skips characters
    // outside the alphabet, so it is handed the bounded count.
    block.fromBase64Encoding(juce::String((juce::int64) bytes) + "." + encoded);
    block.setSize(bytes, true);
    return true;
}
