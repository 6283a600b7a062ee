#include "ColorHistoryAddon.h"

#include "foundation/SxAppDataFolder.h"
#include "foundation/SxPropertySet.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
    class TestHistory : public ColorHistoryAddon
    {
    };

    // Points the application's data folder (~/.config/<name>) at a fresh temporary home.
    class HistoryFileTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (const char* home = std::getenv("HOME"))
                previousHome = home;
            folder = juce::File::createTempFile("history");
            ASSERT_TRUE(folder.createDirectory());
            setenv("HOME", folder.getFullPathName().toRawUTF8(), 1);
        }
        void TearDown() override
        {
            setenv("HOME", previousHome.c_str(), 1);
            folder.deleteRecursively();
        }

        juce::File historyFile() const
        {
            return SxAppDataFolder::getFolder().getChildFile("Color History.plist");
        }

        juce::File folder;
        std::string previousHome;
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
    file.setValue("red26", 256 + 7);   // only the low byte counts
    ASSERT_TRUE(file.save());

    TestHistory history;
    history.loadColorHistory();

    ASSERT_EQ(history.getHistoryColors().size(), 27u);
    EXPECT_EQ(history.getHistoryColors()[0], packed::make(255, 10, 20, 30));
    EXPECT_EQ(history.getHistoryColors()[1], 0u);
    EXPECT_EQ(history.getHistoryColors()[26], packed::make(0, 7, 0, 0));
}

TEST_F(HistoryFileTest, AMissingFileGivesEmptySlots)
{
    TestHistory history;
    history.loadColorHistory();

    ASSERT_EQ(history.getHistoryColors().size(), 27u);
    for (auto colour : history.getHistoryColors())
        EXPECT_EQ(colour, 0u);
    EXPECT_FALSE(historyFile().exists()) << "reading creates no file";
}

TEST_F(HistoryFileTest, PaletteKeysRoundTripAndTheReadListIsSaved)
{
    SxPropertySet palette;
    palette.setIntValue("totalColors", 30);   // more than the history shows: kept, not trimmed
    for (int i = 0; i < 30; ++i)
        for (const char* key : { "ColorRed", "ColorGreen", "ColorBlue", "ColorAlpha" })
            palette.setIntValue(key + juce::String(i), 0);
    palette.setIntValue("ColorRed29", 9);
    palette.setIntValue("ColorAlpha29", 255);
    palette.setIntValue("ColorBlue0", 300);   // only the low byte counts

    TestHistory history;
    history.readPalette(palette);
    ASSERT_EQ(history.getHistoryColors().size(), 30u);
    EXPECT_EQ(history.getHistoryColors()[29], packed::make(255, 9, 0, 0));
    EXPECT_EQ(history.getHistoryColors()[0], packed::make(0, 0, 0, 44));

    SxPropertySet written;
    history.writePalette(written, false);
    EXPECT_EQ(written.getIntValue("totalColors"), 30);
    EXPECT_EQ(written.getIntValue("ColorRed29"), 9);
    EXPECT_EQ(written.getIntValue("ColorAlpha29"), 255);

    // The file holds what was read; the next start shows its first 27.
    TestHistory restarted;
    restarted.loadColorHistory();
    ASSERT_EQ(restarted.getHistoryColors().size(), 27u);
    EXPECT_EQ(restarted.getHistoryColors()[0], packed::make(0, 0, 0, 44));
}

TEST_F(HistoryFileTest, PaletteCountIsBoundedByTheKeysThatCouldHoldIt)
{
    TestHistory history;
    SxPropertySet noKeys;
    history.readPalette(noKeys);
    EXPECT_EQ(history.getHistoryColors().size(), 27u);   // a project without a palette: empty slots

    SxPropertySet huge;
    huge.setIntValue("totalColors", 2000000000);
    history.readPalette(huge);
    EXPECT_LE(history.getHistoryColors().size(), 27u);
}
