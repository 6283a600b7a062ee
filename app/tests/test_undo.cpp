// The undo history's slots and index, and the save targets' names.
#include "ImageSaveTargets.h"
#include "SxUndo.h"
#include "foundation/tests/UniqueTempFolder.h"

#include <gtest/gtest.h>

namespace
{
    SxPropertySet state(int n)
    {
        SxPropertySet set;
        set.setIntValue("state", n);
        return set;
    }

    int stateOf(const SxPropertySet* set) { return set != nullptr ? set->getIntValue("state", -1) : -1; }
}

TEST(UndoHistory, KeepsTheLastFiveAndStepsBackToTheOldestKept)
{
    SxUndo history;
    for (int n = 0; n <= 5; ++n)
        history.push(state(n));

    EXPECT_EQ(history.getIndex(), 4);
    for (int slot = 0; slot < SxUndo::slotCount; ++slot)
        EXPECT_EQ(history.getSlot(slot).getIntValue("state", -1), slot + 1);

    for (int expected : { 4, 3, 2, 1 })
        EXPECT_EQ(stateOf(history.stepBack()), expected);
    EXPECT_EQ(history.stepBack(), nullptr);
    EXPECT_EQ(history.getIndex(), 0);

    for (int expected : { 2, 3, 4, 5 })
        EXPECT_EQ(stateOf(history.stepForward()), expected);
    EXPECT_EQ(history.stepForward(), nullptr);
    EXPECT_EQ(history.getIndex(), 4);
}

TEST(UndoHistory, ANewChangeAfterUndoCutsTheRedoTail)
{
    SxUndo history;
    for (int n = 0; n <= 5; ++n)
        history.push(state(n));
    EXPECT_EQ(stateOf(history.stepBack()), 4);
    history.push(state(6));

    EXPECT_EQ(history.stepForward(), nullptr);
    EXPECT_EQ(history.getIndex(), history.getTop());
    EXPECT_EQ(stateOf(history.stepBack()), 4);
}

TEST(UndoHistory, AFreshHistoryRestoresNothing)
{
    SxUndo history;
    EXPECT_EQ(history.stepBack(), nullptr);
    EXPECT_EQ(history.getIndex(), 0);
    EXPECT_EQ(history.stepForward(), nullptr);
    EXPECT_EQ(history.getIndex(), -1);

    // An empty snapshot (no effect layer then) is kept but restores nothing.
    history.push(SxPropertySet());
    history.push(state(1));
    EXPECT_EQ(history.stepBack(), nullptr);
    EXPECT_EQ(history.getIndex(), 0);
}

TEST(UndoHistory, ClearEmptiesEverySlot)
{
    SxUndo history;
    history.push(state(1));
    history.push(state(2));
    history.clear();
    EXPECT_EQ(history.getIndex(), -1);
    EXPECT_EQ(history.getTop(), -1);
    for (int slot = 0; slot < SxUndo::slotCount; ++slot)
        EXPECT_FALSE(history.getSlot(slot).containsKey("state"));
}

//==============================================================================
class NumberedSaveTargets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = makeUniqueTempFolder("corvella-targets");
        ASSERT_TRUE(folder.createDirectory());
    }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File touch(const juce::String& relative)
    {
        const auto file = folder.getChildFile(relative);
        EXPECT_TRUE(file.getParentDirectory().createDirectory());
        EXPECT_TRUE(file.replaceWithText("x"));
        return file;
    }

    juce::File folder;
};

TEST_F(NumberedSaveTargets, TakeTheFirstFreeNumber)
{
    const auto output = folder.getChildFile("out.png");
    EXPECT_EQ(ImageSaveTargets::firstFreeNumberedFile(output), output);
    touch("out.png");
    EXPECT_EQ(ImageSaveTargets::firstFreeNumberedFile(output), folder.getChildFile("out (1).png"));
    touch("out (1).png");
    EXPECT_EQ(ImageSaveTargets::firstFreeNumberedFile(output), folder.getChildFile("out (2).png"));
}

TEST_F(NumberedSaveTargets, CutOnlyTheFinalExtension)
{
    const auto output = touch("my.png.files/out.png");
    EXPECT_EQ(ImageSaveTargets::firstFreeNumberedFile(output), folder.getChildFile("my.png.files/out (1).png"));
    const auto bare = touch("result");
    EXPECT_EQ(ImageSaveTargets::firstFreeNumberedFile(bare), folder.getChildFile("result (1)"));
}

TEST(SaveProposal, TakesTheOpenedImagesExtensionWhenTheProgramWritesIt)
{
    struct Case { const char* lastPath; const char* opened; const char* proposal; };
    const Case cases[] = {
        { "/p/holiday.jpg", "/p/holiday.jpg", "/p/holiday.jpg" },
        { "/p/last.png", "/p/photo.TIF", "/p/last.TIF" },
        { "/p/last.png", "/p/photo.bmp", "/p/last.png" },
        { "/p/old.bmp", "", "/p/old.png" },
        { "/p/noext", "", "/p/noext.png" },
        { "", "/p/photo.jpg", "" },
    };
    for (const auto& c : cases)
    {
        const juce::File opened = juce::String(c.opened).isEmpty() ? juce::File() : juce::File(c.opened);
        const juce::File proposal = ImageSaveTargets::proposedSaveFile(c.lastPath, opened);
        EXPECT_EQ(proposal.getFullPathName(), juce::String(c.proposal)) << c.lastPath << " / " << c.opened;
    }
}

TEST(SaveProposal, AChosenNameWithoutExtensionTakesTheLastImagesExtension)
{
    EXPECT_EQ(ImageSaveTargets::withMissingExtensionFrom(juce::File("/p/result"), "/p/photo.png"),
              juce::File("/p/result.png"));
    EXPECT_EQ(ImageSaveTargets::withMissingExtensionFrom(juce::File("/p/result.jpg"), "/p/photo.png"),
              juce::File("/p/result.jpg"));
    EXPECT_EQ(ImageSaveTargets::withMissingExtensionFrom(juce::File("/p/result"), ""), juce::File("/p/result"));
}
