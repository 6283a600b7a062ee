#pragma once
#include <cstddef>
#include <cstdint>

// The one 8-bit mask with which stored bytes are scrambled: the values of the image stores and
// the entries of the resource packs. Whatever writes those files uses the same value, so it
// must never change.
constexpr uint8_t storedBytesMask = 0xA7;

// Scrambles or unscrambles in place: each byte XOR the mask (the operation is its own inverse).
inline void scrambleStoredBytes(uint8_t* bytes, size_t length) noexcept
{
    for (size_t i = 0; i < length; ++i)
        bytes[i] ^= storedBytesMask;
}
