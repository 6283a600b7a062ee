/*
 * Checks the colour history against its file on disc and against palettes kept in a project's
 * property set. The fixture tests run in a fresh temporary home, change a history through its
 * public calls, then look at the colours, the recorded reports and the file. A second history that
 * loads from the same home plays the part of the next program start. The history's own file uses
 * keys such as red0, while a project's set uses ColorRed0 and totalColors.
 */
#include "ColorHistoryAddon.h"
#include "TempHomeFolder.h"

#include "foundation/SxAppDataFolder.h"
#include "foundation/SxPropertySet.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

namespace
{
    class TestHistory : public ColorHistoryAddon
    {
    };

    // Keeps each report with its edited flag, so tests can tell a user's change from a loaded
    // palette, and can show by the count that nothing was sent.
    struct RecordingHistoryListener : public ColorHistoryChangedCallback
    {
        void colorHistoryChanged(std::vector<PackedColor> colours, bool edited) override
        {
            reports.push_back({ std::move(colours), edited });
        }
        struct Report
        {
            std::vector<PackedColor> colours;
            bool edited;
        };
        std::vector<Report> reports;
    };

    // Red equals the position, so up to 256 colours differ from one another. Blue wraps at a byte:
    // position 39 gives red 39, green 216 and blue 273 - 256 = 17.
    std::vector<PackedColor> distinctColours(int count, uint8_t alpha = 255)
    {
        std::vector<PackedColor> colours;
        for (int i = 0; i < count; ++i)
            colours.push_back(packed::make(alpha, (uint8_t) i, (uint8_t) (255 - i), (uint8_t) (i * 7)));
        return colours;
    }

    SxPropertySet paletteSet(const std::vector<PackedColor>& colours)
    {
        SxPropertySet set;
        palettekeys::write(set, colours);
        return set;
    }

    class HistoryFileTest : public ::testing::Test
    {
    protected:
        juce::File historyFile() const
        {
            return SxAppDataFolder::getFolder().getChildFile("Color History.plist");
        }

        // Puts the file's time well into the past, so any rewrite shows in its time.
        void ageHistoryFile() const
        {
            // A failed assertion leaves only this helper, not the test that called it.
            ASSERT_TRUE(historyFile().setLastModificationTime(juce::Time::getCurrentTime() - juce::RelativeTime::days(2)));
        }

        // Built before each test body and removed after it, so a test starts with no history file.
        TempHomeFolder home;
    };
}

TEST_F(HistoryFileTest, ReadsTwentySevenColoursAndFillsMissingOnesWithZero)
{
    juce::PropertiesFile::Options options;
    juce::PropertiesFile file(historyFile(), options);
    file.setValue("red0", 10);
    file.setValue("green0", 20);
    file.setValue("blue0", 30);
    file.setValue("alpha0", 255);
    file.setValue("red26", 256 + 7);   // out of range: held to a byte
    file.setValue("red27", 99);        // beyond the capacity: not read
    ASSERT_TRUE(file.save());

    TestHistory history;
    history.loadColorHistory();

    ASSERT_EQ(history.getHistoryColors().size(), 27u);
    EXPECT_EQ(history.getHistoryColors()[0], packed::make(255, 10, 20, 30));
    EXPECT_EQ(history.getHistoryColors()[1], 0u);
    // Slot 26 has only a red key: 263 is held to 255, and the missing alpha, green and blue read
    // as 0.
    EXPECT_EQ(history.getHistoryColors()[26], packed::make(0, 255, 0, 0));
}

TEST_F(HistoryFileTest, AMissingFileGivesEmptySlots)
{
    TestHistory history;
    history.loadColorHistory();

    ASSERT_EQ(history.getHistoryColors().size(), 27u);
    for (auto colour : history.getHistoryColors())
        EXPECT_TRUE(ColorHistoryAddon::isEmptySlot(colour));
    EXPECT_FALSE(historyFile().exists()) << "reading creates no file";
}

TEST_F(HistoryFileTest, AddingAColourThatIsThereWritesNothingAndTellsNobody)
{
    TestHistory history;
    RecordingHistoryListener listener;
    history.loadColorHistory();
    history.setChangedCallback(&listener);

    const PackedColor red = packed::make(255, 200, 10, 10);
    // The first add does write and report; the baseline for the second is taken after it.
    history.addColor(red);
    ASSERT_TRUE(historyFile().existsAsFile());
    ASSERT_EQ(listener.reports.size(), 1u);
    ageHistoryFile();
    // The time is read back instead of being computed, as a file system may round what it stores.
    const auto writtenTime = historyFile().getLastModificationTime();
    juce::MemoryBlock writtenBytes;
    ASSERT_TRUE(historyFile().loadFileAsData(writtenBytes));

    history.addColor(red);

    EXPECT_EQ(history.getHistoryColors()[0], red);
    EXPECT_EQ(std::count(history.getHistoryColors().begin(), history.getHistoryColors().end(), red), 1);
    EXPECT_EQ(historyFile().getLastModificationTime(), writtenTime);
    juce::MemoryBlock bytesAfter;
    ASSERT_TRUE(historyFile().loadFileAsData(bytesAfter));
    EXPECT_EQ(bytesAfter, writtenBytes);
    EXPECT_EQ(listener.reports.size(), 1u);
}

TEST_F(HistoryFileTest, ANewColourGoesFirstAndAFullListDropsItsLast)
{
    TestHistory history;
    RecordingHistoryListener listener;
    const auto full = distinctColours(27);
    // Filling before the callback is set keeps this change out of the reports.
    history.setColors(full);
    history.setChangedCallback(&listener);

    const PackedColor fresh = packed::make(128, 1, 2, 3);
    history.addColor(fresh);

    const auto& colours = history.getHistoryColors();
    ASSERT_EQ(colours.size(), 27u);
    EXPECT_EQ(colours[0], fresh);
    // Each old colour moves down one place, so full[25] ends in the last slot, 26, and full[26]
    // falls off.
    EXPECT_EQ(colours[1], full[0]);
    EXPECT_EQ(colours[26], full[25]);
    EXPECT_FALSE(history.containsColor(full[26]));

    ASSERT_EQ(listener.reports.size(), 1u);
    EXPECT_TRUE(listener.reports[0].edited);
    EXPECT_EQ(listener.reports[0].colours, colours);

    TestHistory restarted;
    restarted.loadColorHistory();
    EXPECT_EQ(restarted.getHistoryColors(), colours);
}

TEST_F(HistoryFileTest, RemovingAColourTakesOutEveryCopyAndKeepsTheLength)
{
    const PackedColor twice = packed::make(255, 9, 9, 9);
    const PackedColor other = packed::make(255, 1, 1, 1);
    TestHistory history;
    history.setColors({ twice, other, twice, 0, 0 });
    RecordingHistoryListener listener;
    history.setChangedCallback(&listener);

    history.removeColor(packed::make(255, 7, 7, 7));   // not there
    EXPECT_TRUE(listener.reports.empty());

    history.removeColor(twice);
    // Dropping both copies leaves other, 0, 0; two empty slots at the end bring the length back to
    // five.
    EXPECT_EQ(history.getHistoryColors(), (std::vector<PackedColor> { other, 0, 0, 0, 0 }));
    ASSERT_EQ(listener.reports.size(), 1u);
    EXPECT_TRUE(listener.reports[0].edited);
}

TEST_F(HistoryFileTest, ResettingEmptiesEverySlotAndSavesThem)
{
    TestHistory history;
    // Thirty colours are more than the 27 slots, so the reset must also bring the length back to
    // 27.
    history.setColors(distinctColours(30));
    RecordingHistoryListener listener;
    history.setChangedCallback(&listener);

    history.resetColors();

    EXPECT_EQ(history.getHistoryColors(), std::vector<PackedColor>(27, 0));
    ASSERT_EQ(listener.reports.size(), 1u);
    EXPECT_TRUE(listener.reports[0].edited);
    TestHistory restarted;
    restarted.loadColorHistory();
    EXPECT_EQ(restarted.getHistoryColors(), std::vector<PackedColor>(27, 0));
}

TEST_F(HistoryFileTest, ALongPaletteIsKeptAndWrittenWholeAndTheNextStartReadsTwentySeven)
{
    const auto forty = distinctColours(40, 200);
    TestHistory history;
    RecordingHistoryListener listener;
    history.setChangedCallback(&listener);

    history.readPalette(paletteSet(forty));

    EXPECT_EQ(history.getHistoryColors(), forty);
    ASSERT_EQ(listener.reports.size(), 1u);
    EXPECT_FALSE(listener.reports[0].edited) << "a project's palette is not the user's edit";

    // Opening the file separately shows that entries beyond the 27th reached the disc, which a
    // second history would not reveal, as it stops at 27.
    juce::PropertiesFile file(historyFile(), {});
    EXPECT_EQ(file.getIntValue("blue39"), packed::blue(forty[39]));
    EXPECT_EQ(file.getIntValue("alpha39"), 200);

    TestHistory restarted;
    restarted.loadColorHistory();
    EXPECT_EQ(restarted.getHistoryColors(), std::vector<PackedColor>(forty.begin(), forty.begin() + 27));
}

TEST_F(HistoryFileTest, AProjectRoundTripRestoresTheColoursInOrderWithAlpha)
{
    TestHistory saving;
    // The middle colour is an empty slot and the last is nearly transparent, so neither may be
    // dropped or made opaque on the way.
    saving.setColors({ packed::make(255, 1, 2, 3), packed::make(0, 0, 0, 0), packed::make(17, 200, 100, 50) });

    // The project's set goes through the stream form a project file holds.
    SxPropertySet project;
    project.setIntValue("someLayerKey", 4);
    saving.writePalette(project, false);
    juce::MemoryOutputStream out;
    project.writeToStream(out);

    SxPropertySet opened;
    juce::MemoryInputStream in(out.getData(), out.getDataSize(), false);
    opened.readFromStream(in);

    TestHistory opening;
    // Loading gives 27 slots, so a match with the three saved colours shows that readPalette
    // replaced the list, length included.
    opening.loadColorHistory();
    opening.readPalette(opened);
    EXPECT_EQ(opening.getHistoryColors(), saving.getHistoryColors());
}

TEST_F(HistoryFileTest, AProjectWithoutPaletteKeysLeavesTheHistoryAndItsFileAlone)
{
    TestHistory history;
    const auto colours = distinctColours(27);
    history.setColors(colours);
    RecordingHistoryListener listener;
    history.setChangedCallback(&listener);
    // Filling the history has written the file, so there is a time to age; a rewrite by
    // readPalette would then show.
    ageHistoryFile();
    const auto writtenTime = historyFile().getLastModificationTime();

    SxPropertySet oldProject;
    oldProject.setIntValue("someLayerKey", 4);
    history.readPalette(oldProject);

    EXPECT_EQ(history.getHistoryColors(), colours);
    EXPECT_TRUE(listener.reports.empty());
    EXPECT_EQ(historyFile().getLastModificationTime(), writtenTime);
}

TEST_F(HistoryFileTest, StoredCountsAndChannelsAreHeldToTheirRanges)
{
    struct Case
    {
        const char* what;
        int totalColors;
        int storedRed;
        size_t expectedCount;
        uint8_t expectedRed;
    };
    const Case cases[] = {
        { "a huge count", 2000000000, 10, 256, 10 },
        { "a negative count", -5, 10, 0, 0 },
        { "a red above a byte", 1, 300, 1, 255 },
        { "a negative red", 1, -40, 1, 0 },
    };

    for (const auto& c : cases)
    {
        // totalColors sets the length, held to 0 to 256, and the channel is held to 0 to 255: a
        // stored red of 300 reads as 255 and -40 as 0.
        SxPropertySet set;
        set.setIntValue("totalColors", c.totalColors);
        set.setIntValue("ColorRed0", c.storedRed);

        TestHistory history;
        history.readPalette(set);
        ASSERT_EQ(history.getHistoryColors().size(), c.expectedCount) << c.what;
        // A count of -5 gives an empty list, which has no first colour to look at.
        if (c.expectedCount > 0)
        {
            EXPECT_EQ(packed::red(history.getHistoryColors()[0]), c.expectedRed) << c.what;
        }
    }
}

TEST(PaletteKeys, AMissingCountMeansTwentySevenWithTheCallersDefaultChannel)
{
    SxPropertySet set;
    // One channel key and no totalColors: the list still gets 27 entries, and a channel without a
    // key takes the 255 passed to read. Entry 3 keeps its green of 40, and this single key is
    // enough for isPresent.
    set.setIntValue("ColorGreen3", 40);

    const auto colours = palettekeys::read(set, 255);
    ASSERT_EQ(colours.size(), 27u);
    EXPECT_EQ(colours[0], packed::make(255, 255, 255, 255));
    EXPECT_EQ(colours[3], packed::make(255, 255, 40, 255));
    EXPECT_TRUE(palettekeys::isPresent(set));
    EXPECT_FALSE(palettekeys::isPresent(SxPropertySet()));
}
