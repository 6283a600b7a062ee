#pragma once
#include <cstddef>
#include <juce_core/juce_core.h>

// The toolkit's memory-block text under which dab batches and mask strokes are stored: the
// byte count in decimal, a dot, the bytes in base 64.
juce::String encodeBlockText(const juce::MemoryBlock& block);

// The bytes of such a text. The stored count comes from files and is trusted only as far as
// the characters after the dot can hold it, and never beyond maxBytes: a short text gives the
// bytes it has, an oversized count allocates nothing extra. False, the block emptied, when the
// text has no count.
bool decodeBlockText(const juce::String& text, juce::MemoryBlock& block, size_t maxBytes);
