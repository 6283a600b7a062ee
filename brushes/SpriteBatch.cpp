/*
 * Packs a list of dabs into one block of text under a property key and unpacks it again. Both
 * directions go through the fields in the same order, so a change to one needs the same change in
 * the other. The loaded dabs are raw pointers for the caller to delete.
 */
#include "SpriteBatch.h"
#include <memory>
#include "Sprite3Color.h"
#include "SxStoredBlockText.h"
#include "SxPropertySet.h"

namespace
{
    constexpr int batchVersion = 258;
    // The bytes of the smallest dab record: 26 values of four bytes.
    constexpr size_t dabRecordBytes = 104;
    // A batch holds no more dabs than this, whatever its text claims.
    constexpr size_t largestBatch = 4'000'000;
    constexpr size_t largestBlock = largestBatch * (dabRecordBytes + 16);

    std::unique_ptr<Sprite> makeDab(const juce::String& typeName)
    {
        if (typeName == "Sprite3Color")
            return std::make_unique<Sprite3Color>();
        return std::make_unique<Sprite>();
    }
}

void saveSpriteBatch(const SpriteBatch& batch, SxPropertySet& set, const juce::String& key)
{
    juce::MemoryOutputStream out;
    out.writeInt(batchVersion);
    out.writeString(batch.name);
    for (float v : batch.values)
        out.writeFloat(v);
    out.writeInt(batch.flag ? 1 : 0);
    // Null entries are not written, so the count leaves them out too; otherwise it would promise
    // more records than follow.
    int count = 0;
    for (const Sprite* dab : batch.sprites)
        count += dab != nullptr ? 1 : 0;
    out.writeInt(count);
    for (const Sprite* dab : batch.sprites)
        if (dab != nullptr)
        {
            out.writeString(dab->getTypeName());
            dab->writeToStream(out, batchVersion);
        }
    set.setStringValue(key, encodeBlockText(out.getMemoryBlock()));
}

void loadSpriteBatch(SpriteBatch& batch, const SxPropertySet& set, const juce::String& key)
{
    batch.sprites.clear();
    const juce::String text = set.getValue(key, {});
    juce::MemoryBlock block;
    if (text.isEmpty() || ! decodeBlockText(text, block, largestBlock))
        return;
    juce::MemoryInputStream in(block, false);
    const int version = in.readInt();
    batch.name = in.readString();
    for (float& v : batch.values)
        v = in.readFloat();
    batch.flag = in.readInt() != 0;
    const int stored = in.readInt();
    // Every record takes at least a dab's values (and its type name's end byte).
    const size_t fits = (size_t) in.getNumBytesRemaining() / (dabRecordBytes + 1);
    // A stored count of 1,000,000 with 1,050 bytes left gives 1050 / 105 = 10 records at most;
    // zero or a negative count gives none.
    const size_t count = stored > 0 ? std::min({ (size_t) stored, fits, largestBatch }) : 0;
    for (size_t i = 0; i < count && ! in.isExhausted(); ++i)
    {
        auto dab = makeDab(in.readString());
        // The failed dab still belongs to the unique_ptr and is deleted here; those already
        // released into the list stay.
        if (! dab->readFromStream(in, version))
            break;
        batch.sprites.push_back(dab.release());
    }
}
