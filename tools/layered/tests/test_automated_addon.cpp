// The exerciser's steps on the program's main component: what it queues and runs, its re-entry
// guard, the crop that applies a tick later, its weighted pick, its seeded choices and its log file.
#include "LayeredHarness.h"

#include "app/CropController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

using namespace layeredtest;

namespace
{
    // Whitespace-only lines go too, so the blank line that opens a session header is not counted,
    // and the last entry is the last line with text.
    juce::StringArray linesOf(const juce::File& file)
    {
        juce::StringArray lines;
        lines.addLines(file.loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    }

    // Counts matching lines, not occurrences, so a line holding the text twice adds one. The match
    // is case-sensitive.
    int countContaining(const juce::StringArray& lines, const juce::String& text)
    {
        int n = 0;
        for (const auto& line : lines)
            n += line.contains(text) ? 1 : 0;
        return n;
    }

    // Each test declares its addon as a local, so the addon is gone before TearDown and before the
    // log and labels it points to.
    class Exerciser : public HostSuite
    {
    protected:
        void SetUp() override
        {
            // A skip here returns before the log is made. The test body does not run but TearDown
            // still does, so it must cope with a null log and an unset logFile.
            if (! photograph.existsAsFile())
                GTEST_SKIP() << "no " << photograph.getFullPathName();
            // The argument is only the ending of a unique name, and no file is created yet: the
            // log itself creates it on the first entry.
            logFile = juce::File::createTempFile("autotest.log");
            log = std::make_unique<AutoTestLog>(logFile);
        }
        void TearDown() override
        {
            HostSuite::TearDown();
            logFile.deleteFile();
        }
        // Hands over plain pointers to fixture members; the addon must not outlive the fixture.
        void attach(TestAutomatedAddon& addon)
        {
            addon.log = log.get();
            addon.countLabel = &countLabel;
            addon.actionLabel = &actionLabel;
        }
        juce::StringArray logLines() const { return linesOf(logFile); }

        juce::File logFile;
        std::unique_ptr<AutoTestLog> log;
        juce::Label countLabel, actionLabel;
    };
}

TEST(ExerciserLists, NamesWeightsAndTheFixedCycle)
{
    TestAutomatedAddon addon;
    // The position in this list is the action's number, which the weights and cycles below use: 3
    // is RandomizeGlobal, 12 is BrushOn.
    const char* const names[] = { "Save", "Load", "Preset", "RandomizeGlobal", "RandomizeLocal", "Crop", "Slider",
                                  "Undo", "Redo", "AddLayer", "RemoveLayer", "DuplicateLayer", "BrushOn", "BrushOff",
                                  "ZoomIn", "ZoomOut", "SelectLayer", "DeselectTool", "BrushSize", "BrushScribble" };
    for (int kind = 0; kind < 20; ++kind)
        EXPECT_EQ(addon.actionName(kind), names[kind]);
    // A number outside the list, on either side, still gets a printable name with its sign kept,
    // so log lines for a subclass's own kinds stay readable.
    EXPECT_EQ(addon.actionName(20), "Custom20");
    EXPECT_EQ(addon.actionName(-3), "Custom-3");

    // One RandomizeGlobal, seven RandomizeLocal, then Load: nine steps, a length the re-entry test
    // below relies on.
    EXPECT_EQ(addon.initialActions(), (std::vector<int> { 3, 4, 4, 4, 4, 4, 4, 4, 1 }));
}

TEST(ExerciserLists, ThePickMapsEveryValueToItsWeightedKind)
{
    // The weights as runs of values, in the order the pick walks them.
    const std::pair<int, int> runs[] = { { 12, 20 }, { 13, 12 }, { 19, 6 }, { 18, 6 }, { 16, 8 }, { 17, 3 },
                                         { 4, 8 },   { 3, 5 },   { 6, 6 },  { 7, 6 },  { 8, 4 },  { 14, 3 },
                                         { 15, 3 },  { 1, 3 },   { 2, 2 },  { 5, 1 } };
    // Unrolls the runs into one entry per value: 0 to 19 give kind 12, 20 to 31 give 13, and so on
    // up to 95, which gives 5. Kinds 0, 9, 10 and 11 have no weight, so the pick never returns
    // them.
    std::vector<int> expected;
    for (const auto& [kind, weight] : runs)
        expected.insert(expected.end(), (size_t) weight, kind);
    // Fatal on a mismatch, because the loop below indexes this vector up to 95. A changed weight
    // has to be changed in the runs and in this total.
    ASSERT_EQ(expected.size(), 96u);

    TestAutomatedAddon addon;
    for (int value = 0; value < 96; ++value)
        EXPECT_EQ(addon.pickForValue(value), expected[(size_t) value]) << value;
    // The first value past the total weight matches no kind.
    EXPECT_EQ(addon.pickForValue(96), -1);
    // An empty, negative or single-item range gives 0 rather than failing, so a caller with an
    // empty list must check for that before it uses the index.
    for (int n : { -2, 0, 1 })
        EXPECT_EQ(addon.randomIndex(n), 0) << n;
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(juce::isPositiveAndBelow(addon.randomIndex(7), 7));
}

// A run stopped by a fault is replayed from its seed: a generator of the caller's makes every
// choice, and the same seed makes the same ones.
TEST(ExerciserLists, ACallersGeneratorMakesEveryChoiceAndItsSeedReplaysThem)
{
    // Generator and addon are both new on each call, so nothing but the seed can carry over
    // between two sequences.
    const auto choices = [](juce::int64 seed) {
        juce::Random generator(seed);
        TestAutomatedAddon addon;
        addon.generator = &generator;
        std::vector<int> picks;
        for (int i = 0; i < 64; ++i)
            picks.push_back(addon.randomIndex(1000));
        return picks;
    };
    EXPECT_EQ(choices(7), choices(7));
    EXPECT_NE(choices(7), choices(8));
    for (const int pick : choices(7))
        EXPECT_TRUE(juce::isPositiveAndBelow(pick, 1000));
}

TEST(ExerciserLog, ALogOverFourMegabytesIsReplacedASmallerOneGrowsALinkIsRefused)
{
    const auto folder = juce::File::createTempFile("autotest-logs");
    ASSERT_TRUE(folder.createDirectory());
    struct Case
    {
        const char* what;
        juce::int64 before;
        bool replaced;
    };
    // The limit itself is still allowed: maxBytes is kept and appended to, and one byte more
    // starts the file afresh.
    for (const auto& c : { Case { "just over", AutoTestLog::maxBytes + 1, true }, Case { "exactly the limit", AutoTestLog::maxBytes, false },
                           Case { "small", 100, false } })
    {
        SCOPED_TRACE(c.what);
        const auto file = folder.getChildFile("sized.log");
        // FileOutputStream appends to an existing file, so without this the second case would
        // start from the first one's content.
        file.deleteFile();
        {
            // The inner scope closes the stream, so the full size is on disk before the log looks
            // at it.
            juce::FileOutputStream out(file);
            const std::string block((size_t) c.before, 'x');
            out.write(block.data(), block.size());
        }
        AutoTestLog log(file);
        EXPECT_TRUE(log.append("first"));
        EXPECT_TRUE(log.append("second"));
        const auto text = file.loadFileAsString();
        if (c.replaced)
        {
            EXPECT_TRUE(text.startsWith("\n==== AutoTest session ")) << text.substring(0, 40);
            // Room for a header and two entries, but not for any real part of the old block.
            EXPECT_LT(file.getSize(), 200);
        }
        else
            EXPECT_GT(file.getSize(), c.before);
        // Two appends through one log object write a single header: it marks the session, not the
        // entry.
        EXPECT_EQ(countContaining(linesOf(file), "==== AutoTest session"), 1);
        EXPECT_TRUE(linesOf(file)[linesOf(file).size() - 1].endsWith("  second"));
    }

    // A new log is the user's alone.
    const auto fresh = folder.getChildFile("fresh.log");
    AutoTestLog freshLog(fresh);
    ASSERT_TRUE(freshLog.append("entry"));
    struct stat info {};
    ASSERT_EQ(::stat(fresh.getFullPathName().toRawUTF8(), &info), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A link planted under the log's name is not written through.
    const auto target = folder.getChildFile("target.txt");
    target.replaceWithText("keep");
    const auto planted = folder.getChildFile("planted.log");
    ASSERT_EQ(::symlink(target.getFullPathName().toRawUTF8(), planted.getFullPathName().toRawUTF8()), 0);
    AutoTestLog plantedLog(planted);
    // The refusal is reported through the return value, and the link's target must be unchanged as
    // well.
    EXPECT_FALSE(plantedLog.append("entry"));
    EXPECT_EQ(target.loadFileAsString(), "keep");
    folder.deleteRecursively();
}

TEST_F(Exerciser, WithoutAPhotoEveryTickQueuesLoadAndRunsIt)
{
    openHost(false);
    ASSERT_EQ(host->getWorkImage(), nullptr);
    TestAutomatedAddon addon;
    attach(addon);
    addon.randomMode = true;
    for (int i = 0; i < 3; ++i)
    {
        // Queueing and running happen within the same tick, hence the empty queue after it. No
        // photo is open on the next tick either, so Load is queued again.
        addon.tick();
        EXPECT_TRUE(addon.getQueue().empty()) << i;
    }
    // The label has its own wording for an action; the log uses the name from actionName, here
    // "Load".
    EXPECT_EQ(actionLabel.getText(), "Image Load");
    EXPECT_EQ(countLabel.getText(), "Testing Action Count : 3");
    const auto lines = logLines();
    EXPECT_EQ(countContaining(lines, "   queue Load (no photo open)"), 3);
    EXPECT_EQ(countContaining(lines, " run queued Load"), 3);
    // Log numbers count the actions finished before the step, so the third run is #2 while the
    // label already says 3.
    EXPECT_EQ(countContaining(lines, "#2 run queued Load"), 1);
}

namespace
{
    // A random crop spends the next tick on its apply button, which is not an action: without it
    // every tick here runs exactly one.
    struct NoCropAddon : TestAutomatedAddon
    {
        // Filters the base list instead of repeating it, so changed base weights carry over.
        // Without crop's weight of 1 the total falls from 96 to 95.
        std::vector<std::pair<int, int>> actionWeights() override
        {
            auto weights = TestAutomatedAddon::actionWeights();
            weights.erase(std::remove_if(weights.begin(), weights.end(),
                                         [](const auto& entry) { return entry.first == crop; }),
                          weights.end());
            return weights;
        }
    };
}

TEST_F(Exerciser, ANewPhotoQueuesRandomizeGlobalOnceBeforeAnyRandomAction)
{
    openHost(true);
    addDecorations(0.0f);
    waitForPreview();
    NoCropAddon addon;
    attach(addon);
    addon.randomMode = true;
    for (int i = 0; i < 4; ++i)
    {
        addon.tick();
        pump(20);
    }
    const auto lines = logLines();
    const auto* work = host->getWorkImage();
    // A random action after it (an undo, a removed layer) may leave no brushable layer, which
    // queues it again for that reason: the new photo queues it once.
    EXPECT_EQ(countContaining(lines, "queue RandomizeGlobal (new photo"), 1) << lines.joinIntoString("\n");
    // Queued under #0, so before any action had run, and with the size of the work image in the
    // text.
    EXPECT_EQ(countContaining(lines, "#0   queue RandomizeGlobal (new photo " + juce::String(work->width) + "x"
                                         + juce::String(work->height) + ")"),
              1);
    int firstRun = -1;
    for (int i = 0; i < lines.size() && firstRun < 0; ++i)
        if (lines[i].contains(" run "))
            firstRun = i;
    // Stops here if no run line was found, since firstRun would still be -1 when used as an index.
    ASSERT_GE(firstRun, 0);
    EXPECT_TRUE(lines[firstRun].endsWith("#0 run queued RandomizeGlobal")) << lines[firstRun];
    // The queued randomize counts as an action like the random ones: four ticks, four actions.
    EXPECT_EQ(addon.getActionCount(), 4);
}

namespace
{
    // Ticks again from inside its own step, as a modal loop inside an action would.
    struct ReenteringAddon : TestAutomatedAddon
    {
        void performAction(int kind) override
        {
            kinds.push_back(kind);
            const auto cycleBefore = getCycle().size();
            tick();
            // The outer step is counted only after performAction returns, so the count must still
            // be 0 here. An inner tick that got through would raise it, shorten the cycle or add a
            // second kind.
            innerChangedSomething = getActionCount() != 0 || getCycle().size() != cycleBefore || kinds.size() != 1;
        }
        std::vector<int> kinds;
        // Starts as true so that the test also fails if performAction never runs.
        bool innerChangedSomething = true;
    };
}

TEST_F(Exerciser, ATickInsideATickDoesNothing)
{
    openHost(false);
    ReenteringAddon addon;
    attach(addon);
    addon.tick();
    // Random mode is off, so the step comes from the fixed cycle, whose first entry is 3, and no
    // Load is queued despite the missing photo.
    EXPECT_EQ(addon.kinds, std::vector<int> { 3 });
    EXPECT_FALSE(addon.innerChangedSomething);
    EXPECT_EQ(addon.getActionCount(), 1);
    // One of the nine initial steps is used up; a second one taken by the inner tick would leave
    // seven.
    EXPECT_EQ(addon.getCycle().size(), 8u);
}

namespace
{
    struct CroppingAddon : TestAutomatedAddon
    {
        std::vector<int> initialActions() override { return { crop, duplicateLayer }; }
    };
}

TEST_F(Exerciser, ACropStepIsFollowedOnTheNextTickByApply)
{
    openHost(true);
    CroppingAddon addon;
    attach(addon);
    addon.tick();
    EXPECT_EQ(actionLabel.getText(), "Crop");
    EXPECT_TRUE(addon.isCropApplyPending());
    // The panel may appear some time after the step, and the next tick needs its apply button, so
    // the test waits for it first.
    ASSERT_TRUE(waitUntil([this] { return host->getCropPanel() != nullptr; }, 3000));

    // The apply tick is not a step of its own.
    addon.tick();
    EXPECT_FALSE(addon.isCropApplyPending());
    EXPECT_EQ(addon.getActionCount(), 1);
    EXPECT_TRUE(waitUntil([this] { return host->getCropPanel() == nullptr; }, 3000)) << "applyButton was clicked";

    // The next step is DuplicateLayer, which changes nothing.
    const int layers = host->getLayerManager()->getNumLayers();
    const auto linesBefore = logLines().size();
    addon.tick();
    EXPECT_EQ(addon.getActionCount(), 2);
    EXPECT_EQ(host->getLayerManager()->getNumLayers(), layers);
    EXPECT_EQ(logLines().size(), linesBefore + 1) << "only its run line";
    // Numbered #1 although it is the third tick, because the apply tick took no number.
    EXPECT_TRUE(logLines()[logLines().size() - 1].endsWith("#1 run DuplicateLayer"));
}
