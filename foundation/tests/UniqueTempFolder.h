#pragma once
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

// A fresh folder under the system's temporary folder, with a name no other test process can
// pick at the same time (ctest runs test processes in parallel: a "nonexistent" name checked
// by two processes at once is the same folder for both).
inline juce::File makeUniqueTempFolder(const juce::String& prefix)
{
    return juce::File::getSpecialLocation(juce::File::tempDirectory)
        .getChildFile(prefix + "-" + juce::Uuid().toString());
}

// A test fixture with a fresh folder of its own (named by the prefix), gone after each test.
class TempFolderTest : public ::testing::Test
{
protected:
    explicit TempFolderTest(const char* folderPrefix) : prefix(folderPrefix) {}
    void SetUp() override
    {
        folder = makeUniqueTempFolder(prefix);
        ASSERT_TRUE(folder.createDirectory());
    }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder;

private:
    const char* prefix;
};
