#include <gtest/gtest.h>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxPropertySet.h"

// Damaged streams and plists must read as whatever could be read: never a crash, a hang or
// an allocation beyond the data. Deterministic, so a failure reproduces; CI also runs it
// under the address sanitizer.
namespace
{
    constexpr juce::int64 fuzzSeed = 0x5eedc0de;
    constexpr int casesPerForm = 1500;

    SxPropertySet makeSampleSet()
    {
        SxPropertySet set;
        set.setStringValue("layerName", "Watercolor");
        set.setFloatValue("layerOpacity", 0.75f);
        set.setBoolValue("visible", true);
        set.setIntValue("seed", 12345);
        set.setStringValue("empty", "");
        set.setStringValue("accent", juce::String::fromUTF8("caf\xc3\xa9 \xe2\x82\xac"));
        set.setStringValue("long", juce::String::repeatedString("0123456789", 400));
        return set;
    }

    SxPropertySet makeSampleSetWithImages()
    {
        auto set = makeSampleSet();
        auto* image = new SxImageRgbaBytes(6, 5);
        for (int i = 0; i < 6 * 5 * 4; ++i)
            image->data[i] = (uint8_t) (i * 13);
        auto* mask = new SxImageAlphaByte(3, 3);
        set.addImage(image, "photo");
        set.addAlphaImage(mask, "mask");
        image->release();
        mask->release();
        return set;
    }

    juce::MemoryBlock streamOf(const SxPropertySet& set, bool compressed)
    {
        juce::MemoryOutputStream out;
        compressed ? set.writeCompressedToStream(out) : set.writeToStream(out);
        return out.getMemoryBlock();
    }

    // Either cut the data short or flip a few of its bits (or both).
    juce::MemoryBlock damaged(const juce::MemoryBlock& original, juce::Random& random)
    {
        juce::MemoryBlock copy(original);
        auto* bytes = static_cast<uint8_t*>(copy.getData());
        const int mode = random.nextInt(3);

        if (mode != 0 && copy.getSize() > 0)
        {
            const int flips = 1 + random.nextInt(8);
            for (int i = 0; i < flips; ++i)
                bytes[random.nextInt((int) copy.getSize())] ^= (uint8_t) (1u << random.nextInt(8));
        }
        if (mode != 1)
            copy.setSize((size_t) random.nextInt((int) copy.getSize() + 1));
        return copy;
    }

    // Deflate expands at most about 1032:1.
    size_t maxInflatedPairs(const juce::MemoryBlock& data)
    {
        return data.getSize() * 1032 / 2 + 1;
    }

    // Reading never makes more pairs than the data could hold (two terminators a pair),
    // counting the inflated size for the compressed form.
    void readDamagedStream(const juce::MemoryBlock& data, size_t maxPairs)
    {
        juce::MemoryInputStream in(data, false);
        SxPropertySet set;
        set.readFromStream(in);
        ASSERT_LE((size_t) set.getAllProperties().size(), maxPairs);
    }
}

TEST(PropertySetFuzz, DamagedPlainStreams)
{
    juce::Random random(fuzzSeed);
    const auto original = streamOf(makeSampleSet(), false);

    for (int i = 0; i < casesPerForm; ++i)
        readDamagedStream(damaged(original, random), original.getSize() / 2);
}

TEST(PropertySetFuzz, DamagedCompressedStreams)
{
    juce::Random random(fuzzSeed + 1);
    const auto original = streamOf(makeSampleSet(), true);

    for (int i = 0; i < casesPerForm; ++i)
    {
        auto data = damaged(original, random);
        if (data.getSize() >= 4)
            std::memcpy(data.getData(), "CPRP", 4); // keep it on the inflating path
        readDamagedStream(data, maxInflatedPairs(data));
    }
}

TEST(PropertySetFuzz, RandomBytesAsStreams)
{
    juce::Random random(fuzzSeed + 2);
    for (int i = 0; i < casesPerForm; ++i)
    {
        juce::MemoryBlock data((size_t) random.nextInt(200));
        random.fillBitsRandomly(data.getData(), data.getSize());
        if (random.nextBool() && data.getSize() >= 4)
            std::memcpy(data.getData(), "CPRP", 4);
        readDamagedStream(data, maxInflatedPairs(data));
    }
}

TEST(PropertySetFuzz, DamagedPlistTexts)
{
    juce::Random random(fuzzSeed + 3);
    const auto text = makeSampleSetWithImages().createPlistXml()->toString(juce::XmlElement::TextFormat().singleLine());
    const juce::MemoryBlock original(text.toRawUTF8(), text.getNumBytesAsUTF8());

    for (int i = 0; i < casesPerForm; ++i)
    {
        const auto data = damaged(original, random);
        // Through the stream reader, which makes the damaged bytes well-formed UTF-8.
        juce::MemoryInputStream in(data, false);
        const auto damagedText = readZeroTerminatedString(in, 64);

        SxPropertySet holder;
        holder.setStringValue("nested", damagedText);
        const auto nested = holder.getPropertySetValue("nested");
        ASSERT_LE(nested.getImageNames().size(), 1);
        ASSERT_LE(nested.getAlphaImageNames().size(), 1);

        if (auto xml = juce::parseXML(damagedText))
        {
            SxPropertySet restored;
            restored.restoreFromPlist(*xml);
        }
    }
}
