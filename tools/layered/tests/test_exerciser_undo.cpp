// The UI exerciser let loose on the program window over a photograph in the soft glow app, whose
// styles have presets, brushes and brush sliders: random steps (style and preset changes,
// sliders, brush strokes and sizes, crops, undo and redo, zooms), then the undo button pressed
// until there is nothing left to undo. That must give back the opened photograph's first render,
// settings and picture exactly. Five hundred steps in rounds of 50, each on a fresh window with a
// small work image, so that a round stays short.
#include "WindowHarness.h"

#include "TestAutomatedAddon.h"
#include "foundation/SxSystemRandom.h"

using namespace windowtest;

namespace
{
    class ExerciserUndo : public WindowSuite, public ::testing::WithParamInterface<int>
    {
    protected:
        void SetUp() override
        {
            WindowSuite::SetUp();
            workEdge = 480.0f;
            if (IsSkipped())
                return;
            logFile = juce::File::createTempFile("exerciser-undo.log");
            log = std::make_unique<AutoTestLog>(logFile);
            addon.log = log.get();
        }
        void TearDown() override
        {
            WindowSuite::TearDown();
            if (logFile == juce::File())
                return;
            const juce::File artefacts(CORVELLA_TEST_ARTEFACTS);
            artefacts.createDirectory();
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            logFile.moveFileTo(artefacts.getChildFile(juce::File::createLegalFileName(test->name()) + ".log"));
        }

        // Each step runs to its end (its render, the crop panel's apply) before the next.
        void runSteps(int count)
        {
            while (addon.getActionCount() < count)
            {
                addon.tick();
                runFor(20);
                waitForPreview();
                if (addon.isCropApplyPending())
                {
                    runFor(60);
                    addon.tick();
                    runFor(20);
                    waitForPreview();
                }
            }
        }

        int linesContaining(const juce::String& text) const
        {
            juce::StringArray lines;
            lines.addLines(logFile.loadFileAsString());
            int n = 0;
            for (const auto& line : lines)
                n += line.contains(text) ? 1 : 0;
            return n;
        }

        juce::File logFile;
        std::unique_ptr<AutoTestLog> log;
        TestAutomatedAddon addon;
    };
}

TEST_P(ExerciserUndo, FiftyRandomStepsUndoneAllTheWayBackGiveTheFirstRender)
{
    openWindow("Amorette");
    const DocumentState first = capture();
    setSystemRandomSeed(1000 + GetParam());
    // A preset, a brush stroke and a brush size first, so that every round has them.
    addon.runAction(TestAutomatedAddon::preset);
    addon.runAction(TestAutomatedAddon::brushOn);
    addon.runAction(TestAutomatedAddon::brushSize);
    runFor(50);
    waitForPreview();
    EXPECT_EQ(linesContaining("Preset Skipped"), 0);
    EXPECT_EQ(linesContaining("Brush On Skipped"), 0);
    EXPECT_EQ(linesContaining("Brush Slider "), 1);
    addon.randomMode = true;
    runSteps(50);

    const int steps = main->undoStore.getIndex();
    for (int i = 0; i < steps; ++i)
        clickUndo();
    EXPECT_EQ(main->undoStore.getIndex(), 0);
    expectSame(capture(), first, "undone all the way back after " + juce::String(steps) + " undo steps");

    EXPECT_EQ(linesContaining("Preset Skipped"), 0) << "the app's presets were there to click";
}

INSTANTIATE_TEST_SUITE_P(FiveHundred, ExerciserUndo, ::testing::Range(0, 10));
