/*
 * Checks how a stored picture name is cut down to a bare entry name, how an empty name or "a-none"
 * becomes a pack's first entry, and how picks behave when a pack is unknown or a count is zero or
 * negative.
 */
#include "EffectPackEntries.h"
#include "OndelleTestSupport.h"

#include "foundation/SxSystemRandom.h"

using PackEntries = OndelleTest;

TEST_F(PackEntries, StoredNamesLoseTheirFolderAndImageEnding)
{
    const struct
    {
        const char* stored;
        const char* expected;
    } cases[] = {
        { "VE03a.jpg", "VE03a" },         { "VE03a.JPG", "VE03a" },        { "Washes/wash-02.PNG", "wash-02" },
        { "C:\\Packs\\wash-02.png", "wash-02" }, { "wash.tiff", "wash.tiff" }, { "a-none", "a-none" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(packEntries::bareEntryName(c.stored), juce::String(c.expected)) << c.stored;
}

TEST_F(PackEntries, NoneAndEmptyBecomeThePacksFirstEntryOrNothing)
{
    // Asserted non-empty first, because the two comparisons below would prove nothing against an
    // empty name.
    const juce::String first = getResourcePackEntryNames("Ondelle_Washes", false)[0];
    ASSERT_TRUE(first.isNotEmpty());
    EXPECT_EQ(packEntries::storedEntryName("a-none", "Ondelle_Washes"), first);
    EXPECT_EQ(packEntries::storedEntryName("", "Ondelle_Washes"), first);
    EXPECT_EQ(packEntries::storedEntryName("", "No_Such_Pack"), juce::String());
    EXPECT_EQ(packEntries::randomEntryName("No_Such_Pack"), juce::String());
}

TEST_F(PackEntries, RandomIndicesStayInsideTheCount)
{
    setSystemRandomSeed(5);
    for (int count : { -3, 0, 1, 2, 7 })
        for (int i = 0; i < 200; ++i)
        {
            const int index = packEntries::randomIndex(count);
            EXPECT_GE(index, 0);
            // Counts of 0 and -3 have no valid index, so the bound becomes 1 and the two checks
            // together demand index 0.
            EXPECT_LT(index, std::max(count, 1));
        }
}
