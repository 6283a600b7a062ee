// The undo history's slots and index, and the save targets' names.
#include "ImageSaveTargets.h"
#include "SxUndo.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/tests/UniqueTempFolder.h"

#include <gtest/gtest.h>

namespace
{
    // Makes a snapshot that can be recognised by its number alone.
    SxPropertySet state(int n)
    {
        SxPropertySet set;
        set.setIntValue("state", n);
        return set;
    }

    // Gives -1 for a null set as well as for one without the value, so tests use numbers from 0 up
    // to keep a real snapshot distinct.
    int stateOf(const SxPropertySet* set) { return set != nullptr ? set->getIntValue("state", -1) : -1; }
}

// Six pushes into a history of five drop state 0, so slots 0 to 4 hold states 1 to 5 and the index
// rests on 4.
TEST(UndoHistory, KeepsTheNewestStepsWithinItsCountAndStepsBackToTheOldestKept)
{
    SxUndo history(5);
    for (int n = 0; n <= 5; ++n)
        EXPECT_TRUE(history.push(state(n)));

    ASSERT_EQ(history.getNumSnapshots(), 5);
    EXPECT_EQ(history.getIndex(), 4);
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(history.getSlot(slot).getIntValue("state", -1), slot + 1);

    // stepBack moves first and then returns the snapshot it lands on. From state 5 the first
    // answer is therefore 4, and the fourth is 1, at index 0.
    for (int expected : { 4, 3, 2, 1 })
        EXPECT_EQ(stateOf(history.stepBack()), expected);
    // At the oldest snapshot a further step gives null and leaves the index where it is, so the
    // steps forward begin again with state 2.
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
    EXPECT_EQ(stateOf(history.stepBack()), 3);
    // The history stands at state 3 here. The push discards 4 and 5 and leaves 0, 1, 2, 3 and 6,
    // which makes the five snapshots counted below.
    history.push(state(6));

    EXPECT_EQ(history.stepForward(), nullptr);
    EXPECT_EQ(history.getIndex(), history.getTop());
    EXPECT_EQ(history.getNumSnapshots(), 5);
    EXPECT_EQ(stateOf(history.stepBack()), 3);
}

// With nothing stored, the index reads 0 after a step back and -1 after a step forward. Callers
// must go by the null result, not by the index, to know whether there is something to restore.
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
    // Null does not mean that no step was taken: the index has moved from 1 to 0, onto the empty
    // snapshot.
    EXPECT_EQ(history.stepBack(), nullptr);
    EXPECT_EQ(history.getIndex(), 0);
}

TEST(UndoHistory, ASnapshotLikeTheCurrentOneIsNoStep)
{
    SxUndo history;
    SxHeldImage<SxImageAlphaByte> mask(new SxImageAlphaByte(4, 4)), other(new SxImageAlphaByte(4, 4));
    SxPropertySet withMask = state(1);
    withMask.addAlphaImage(mask.get(), "mask");
    EXPECT_TRUE(history.push(withMask));
    // A copy of the set holds the same values and the same image, so it is refused and push
    // reports false.
    EXPECT_FALSE(history.push(SxPropertySet(withMask)));

    // The same text with another image (an edited copy) is a change; so is a changed child set.
    SxPropertySet withOther = state(1);
    // Both masks are 4 by 4 and use the same key, so neither size nor name can tell this set from
    // the one before.
    withOther.addAlphaImage(other.get(), "mask");
    EXPECT_TRUE(history.push(withOther));
    SxPropertySet parent = withOther, child = state(7);
    parent.addChildSet(child, "child");
    EXPECT_TRUE(history.push(parent));
    SxPropertySet changed = withOther;
    // Differs from the snapshot before it only inside the child set, 8 against 7, so the
    // comparison has to look into nested sets.
    changed.addChildSet(state(8), "child");
    EXPECT_TRUE(history.push(changed));
    EXPECT_EQ(history.getNumSnapshots(), 4);

    // After an undo the comparison is with the snapshot undo went back to.
    EXPECT_EQ(stateOf(history.stepBack()), 1);
    // The current snapshot is now the one pushed as parent, while the newest is still the changed
    // one. Comparing with the newest would wrongly accept this push.
    EXPECT_FALSE(history.push(parent));
    // A refused push leaves the redo tail alone: the top stays at 3 although the index went back
    // to 2.
    EXPECT_EQ(history.getTop(), 3);
}

TEST(UndoHistory, TheBytesBoundDropsTheOldestAndCountsASharedImageOnce)
{
    // Each mask is 100 × 100 = 10 000 bytes; the text of a snapshot is a few bytes.
    SxUndo history(100, 35000);
    // Holds the masks for the whole test, so the byte count can fall only because snapshots are
    // dropped, not because an image has gone.
    std::vector<SxHeldImage<SxImageAlphaByte>> masks;
    for (int n = 0; n < 3; ++n)
        masks.emplace_back(new SxImageAlphaByte(100, 100));

    // One mask shared by many snapshots costs its bytes once.
    for (int n = 0; n < 20; ++n)
    {
        SxPropertySet set = state(n);
        set.addAlphaImage(masks[0].get(), "mask");
        history.push(set);
    }
    EXPECT_EQ(history.getNumSnapshots(), 20);
    // Counted once per snapshot, the mask would come to 200 000 bytes and the bound would have
    // left three snapshots at most.
    EXPECT_LT(history.getBytes(), 11000);

    // Three distinct masks and their text pass the bound: the oldest snapshots go until the
    // first mask is held by none.
    for (int n = 1; n < 3; ++n)
    {
        SxPropertySet set = state(100 + n);
        set.addAlphaImage(masks[(size_t) n].get(), "mask");
        // The filler makes the sums work. With both new snapshots, three masks and two fillers
        // come to about 42 000 bytes, over the bound of 35 000. Dropping one old snapshot frees
        // only its few bytes of text while another still holds the first mask, so all twenty must
        // go, leaving about 32 000.
        set.setStringValue("filler", juce::String::repeatedString("x", 6000));
        history.push(set);
    }
    EXPECT_LE(history.getBytes(), history.getMaximumBytes());
    EXPECT_EQ(stateOf(&history.getSlot(history.getNumSnapshots() - 1)), 102);
    // Dropping from the front shifts the remaining slots down, and the index has to shift with
    // them to stay on the newest.
    EXPECT_EQ(history.getIndex(), history.getNumSnapshots() - 1);
    // State 101 is still there, so dropping stops once the total fits.
    EXPECT_EQ(stateOf(history.stepBack()), 101);

    // A single snapshot over the bound is still kept: the current state must stay restorable.
    SxUndo tight(100, 10);
    SxPropertySet big = state(1);
    big.setStringValue("filler", juce::String::repeatedString("x", 100));
    tight.push(big);
    tight.push(state(2));
    // The big snapshot stayed only while it was the sole one. The next push makes it the oldest,
    // and it goes.
    EXPECT_EQ(tight.getNumSnapshots(), 1);
    EXPECT_EQ(stateOf(tight.current()), 2);
}

TEST(UndoHistory, ClearEmptiesTheHistory)
{
    SxUndo history;
    history.push(state(1));
    history.push(state(2));
    // Index and top both return to -1, and current must give null instead of reaching into an
    // empty list.
    history.clear();
    EXPECT_EQ(history.getIndex(), -1);
    EXPECT_EQ(history.getTop(), -1);
    EXPECT_EQ(history.getNumSnapshots(), 0);
    EXPECT_EQ(history.current(), nullptr);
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
    // GoogleTest calls this even when the assertion in SetUp fails, so a partly made folder is
    // removed too.
    void TearDown() override { folder.deleteRecursively(); }

    // Creates the parent folders as well, so a test may name a file in a subfolder. The checks are
    // EXPECT because ASSERT can only be used in functions returning void.
    juce::File touch(const juce::String& relative)
    {
        const auto file = folder.getChildFile(relative);
        EXPECT_TRUE(file.getParentDirectory().createDirectory());
        EXPECT_TRUE(file.replaceWithText("x"));
        return file;
    }

    juce::File folder;
};

// The wanted name itself comes first if it is free. Numbering starts at 1 and goes before the
// extension.
TEST_F(NumberedSaveTargets, TakeTheFirstFreeNumber)
{
    const auto output = folder.getChildFile("out.png");
    EXPECT_EQ(ImageSaveTargets::firstFreeNumberedFile(output), output);
    touch("out.png");
    EXPECT_EQ(ImageSaveTargets::firstFreeNumberedFile(output), folder.getChildFile("out (1).png"));
    touch("out (1).png");
    EXPECT_EQ(ImageSaveTargets::firstFreeNumberedFile(output), folder.getChildFile("out (2).png"));
}

// The folder's name also contains ".png", so cutting at the first match would put the number into
// the folder. A name without an extension takes the number at its end.
TEST_F(NumberedSaveTargets, CutOnlyTheFinalExtension)
{
    const auto output = touch("my.png.files/out.png");
    EXPECT_EQ(ImageSaveTargets::firstFreeNumberedFile(output), folder.getChildFile("my.png.files/out (1).png"));
    const auto bare = touch("result");
    EXPECT_EQ(ImageSaveTargets::firstFreeNumberedFile(bare), folder.getChildFile("result (1)"));
}

// The folder and base name come from the last path and only the extension from the opened image,
// with its capitals kept, as in last.TIF. For a bmp the last path's png stays. With no opened
// image, an extension that is unwritable or absent becomes png, and an empty last path gives no
// proposal.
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
        // An empty entry becomes a default File, which stands for no image opened.
        const juce::File opened = juce::String(c.opened).isEmpty() ? juce::File() : juce::File(c.opened);
        const juce::File proposal = ImageSaveTargets::proposedSaveFile(c.lastPath, opened);
        EXPECT_EQ(proposal.getFullPathName(), juce::String(c.proposal)) << c.lastPath << " / " << c.opened;
    }
}

// An extension the user typed wins over that of the last image. With neither, the name comes back
// unchanged.
TEST(SaveProposal, AChosenNameWithoutExtensionTakesTheLastImagesExtension)
{
    EXPECT_EQ(ImageSaveTargets::withMissingExtensionFrom(juce::File("/p/result"), "/p/photo.png"),
              juce::File("/p/result.png"));
    EXPECT_EQ(ImageSaveTargets::withMissingExtensionFrom(juce::File("/p/result.jpg"), "/p/photo.png"),
              juce::File("/p/result.jpg"));
    EXPECT_EQ(ImageSaveTargets::withMissingExtensionFrom(juce::File("/p/result"), ""), juce::File("/p/result"));
}
