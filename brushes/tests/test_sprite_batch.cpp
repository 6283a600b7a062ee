/*
 * Saves a batch of two dabs of different classes to text in a property set, loads it back and
 * checks order, kind and fields; the same text, damaged in set ways, then shows how many dabs a
 * load still takes. Dabs being saved stay with their unique_ptr owners, while loaded ones are raw
 * pointers the test must delete, so saving and loading use different holders.
 */
#include "Sprite3Color.h"
#include "SpriteBatch.h"
#include "SxStoredBlockText.h"
#include "SxPropertySet.h"
#include <gtest/gtest.h>
#include <memory>

namespace
{
    // Takes over the dabs a load appends.
    struct OwnedBatch
    {
        // Only dabs that came from a load may be in this list when the holder goes, since its
        // destructor deletes each entry; a null entry does no harm.
        SpriteBatch batch;
        ~OwnedBatch()
        {
            for (Sprite* dab : batch.sprites)
                delete dab;
        }
    };

    std::unique_ptr<Sprite3Color> fadeDab()
    {
        auto dab = std::make_unique<Sprite3Color>();
        dab->setPosition(12.5f, -3.0f);
        dab->setSize(40.0f, 20.0f);
        dab->color = packed::make(200, 10, 20, 30);
        dab->sheetIndex = 2;
        dab->cellIndex = 5;
        dab->setFadeCell1(7);
        dab->setFadeCell2(-1);
        return dab;
    }

    std::unique_ptr<Sprite> plainDab()
    {
        auto dab = std::make_unique<Sprite>();
        dab->setPosition(1.0f, 2.0f);
        dab->setSize(3.0f, 4.0f);
        dab->setOpacity(0.25f);
        dab->cellIndex = 9;
        return dab;
    }

    // The saved text of a batch of one fade dab and one plain dab.
    juce::String savedPair()
    {
        auto fade = fadeDab();
        auto plain = plainDab();
        // A bare SpriteBatch, since its pointers are borrowed from the two owners above; an
        // OwnedBatch would delete each dab a second time.
        SpriteBatch batch;
        batch.name = "pair";
        batch.flag = true;
        batch.values[1] = 0.5f;
        batch.sprites = { fade.get(), plain.get() };
        SxPropertySet set;
        saveSpriteBatch(batch, set, "batch");
        return set.getValue("batch");
    }

    size_t loadedCount(const juce::String& text)
    {
        SxPropertySet set;
        set.setStringValue("batch", text);
        OwnedBatch loaded;
        loadSpriteBatch(loaded.batch, set, "batch");
        return loaded.batch.sprites.size();
    }
}

TEST(SpriteBatch, ComesBackInOrderAndKindWithItsFields)
{
    SxPropertySet set;
    set.setStringValue("batch", savedPair());
    OwnedBatch loaded;
    Sprite leftOver; // a load clears the list without deleting what it held
    loaded.batch.sprites.push_back(&leftOver);
    loaded.batch.sprites.clear();
    // The null entry is in the list when the load starts, and a size of 2 afterwards, not 3, shows
    // it was dropped. leftOver lives on the stack, so it must be out of the list before the
    // holder's destructor runs.
    loaded.batch.sprites.push_back(nullptr);
    loadSpriteBatch(loaded.batch, set, "batch");

    ASSERT_EQ(2u, loaded.batch.sprites.size());
    EXPECT_EQ(juce::String("pair"), loaded.batch.name);
    EXPECT_TRUE(loaded.batch.flag);
    EXPECT_EQ(0.5f, loaded.batch.values[1]);
    auto* fade = dynamic_cast<Sprite3Color*>(loaded.batch.sprites[0]);
    ASSERT_NE(nullptr, fade);
    EXPECT_EQ(7, fade->getFadeCell1());
    EXPECT_EQ(-1, fade->getFadeCell2());
    EXPECT_EQ(12.5f, fade->position.x);
    EXPECT_EQ(packed::make(200, 10, 20, 30), fade->color);
    EXPECT_EQ(2, fade->sheetIndex);
    EXPECT_EQ(5, fade->cellIndex);
    Sprite* plain = loaded.batch.sprites[1];
    EXPECT_EQ(nullptr, dynamic_cast<Sprite3Color*>(plain));
    EXPECT_EQ(juce::String("Sprite"), plain->getTypeName());
    EXPECT_EQ(0.25f, plain->opacity);
    EXPECT_EQ(9, plain->cellIndex);
}

TEST(SpriteBatch, AFadeDabCutInsideItsFadeCellsIsNotTaken)
{
    juce::MemoryOutputStream out;
    fadeDab()->writeToStream(out, 258);
    EXPECT_EQ(112u, out.getDataSize()) << "the 26 values of a dab and the two cells";
    // The cut leaves 110 bytes: 104 for the 26 values, 4 for the first cell and half of the
    // second. The dab's own values could all be read, yet none may be stored. The stream reads
    // out's memory without copying it, so out must outlive it.
    juce::MemoryInputStream cut(out.getData(), out.getDataSize() - 2, false);
    Sprite3Color read;
    EXPECT_FALSE(read.readFromStream(cut, 258));
    EXPECT_EQ(0.0f, read.position.x) << "the dab's values stay as they were";
    EXPECT_EQ(0, read.fadeCell1);
}

TEST(SpriteBatch, DamagedTextsLoadTheWholeRecordsAndNeverMore)
{
    const juce::String good = savedPair();
    const int dot = good.indexOfChar('.');
    const juce::String encoded = good.substring(dot + 1);
    const int bytes = good.substring(0, dot).getIntValue();
    // A block with its stored count raised far beyond the dabs it holds.
    auto withCount = [](int count) {
        juce::MemoryOutputStream out;
        out.writeInt(258);
        out.writeString("x");
        for (int i = 0; i < 3; ++i)
            out.writeFloat(0.0f);
        out.writeInt(0);
        out.writeInt(count);
        out.writeString("Sprite");
        plainDab()->writeToStream(out, 258);
        return encodeBlockText(out.getMemoryBlock());
    };
    // Damage inside the bytes garbles the values; the load takes at most what the text holds.
    constexpr size_t atMostTwo = 99;
    struct Case
    {
        const char* name;
        juce::String text;
        // Either an exact count or the marker atMostTwo, which turns the check into an upper
        // limit.
        size_t expected;
    };
    // A base 64 character carries 6 bits, so dropping 20 loses about 15 bytes, less than the
    // second dab's 104, and the first dab survives. Keeping 60 leaves 45 bytes, too few for the
    // first dab's 112. The garbled texts replace characters one for one, so the data keeps its
    // length.
    const Case cases[] = {
        { "whole", good, 2 },
        { "empty", "", 0 },
        { "no dot", "12345", 0 },
        { "count not a number", "x1." + encoded, 0 },
        { "cut inside the second dab", good.substring(0, good.length() - 20), 1 },
        { "cut inside the first dab", good.substring(0, dot + 1 + 60), 0 },
        { "stored byte count beyond the text", "2000000000." + encoded, 2 },
        { "stored byte count of 20 digits", "99999999999999999999." + encoded, 0 },
        { "byte count below the data", juce::String(bytes - 30) + "." + encoded, 1 },
        { "characters outside base 64", juce::String(bytes) + ".!!!!" + encoded.substring(4), atMostTwo },
        { "bytes garbled", juce::String(bytes) + "." + encoded.substring(0, 40) + "zzzzzzzzzzzzzzzzzz" + encoded.substring(58),
          atMostTwo },
        { "garbage", "17.\x01\x02~~~~ zz", 0 },
        { "dab count far beyond the block", withCount(2'000'000'000), 1 },
        { "negative dab count", withCount(-5), 0 },
    };
    for (const Case& c : cases)
    {
        if (c.expected == atMostTwo)
        {
            EXPECT_LE(loadedCount(c.text), 2u) << c.name;
        }
        else
        {
            EXPECT_EQ(c.expected, loadedCount(c.text)) << c.name;
        }
    }
}
