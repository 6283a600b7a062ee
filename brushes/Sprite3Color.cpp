/*
 * Appends two 32-bit cell numbers to the base dab's stream form and undoes the base part when they
 * cannot be read back whole.
 */
#include "Sprite3Color.h"

void Sprite3Color::writeToStream(juce::OutputStream& stream, int version) const
{
    Sprite::writeToStream(stream, version);
    stream.writeInt(fadeCell1);
    stream.writeInt(fadeCell2);
}

bool Sprite3Color::readFromStream(juce::InputStream& stream, int version)
{
    const Sprite before(*this);
    if (! Sprite::readFromStream(stream, version))
        return false;
    // Both numbers are read together, so neither field changes on a short read.
    uint8_t cells[8];
    if (stream.read(cells, 8) != 8)
    {
        static_cast<Sprite&>(*this) = before;
        return false;
    }
    fadeCell1 = (int32_t) juce::ByteOrder::littleEndianInt(cells);
    fadeCell2 = (int32_t) juce::ByteOrder::littleEndianInt(cells + 4);
    return true;
}
