#include "ColorHistoryAddon.h"

#include "foundation/SxAppDataFolder.h"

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
