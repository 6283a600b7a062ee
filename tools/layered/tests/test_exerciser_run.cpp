// The exerciser let loose on the program's main component over a photograph with two decoration
// layers, ticked by a timer as an owner would: random steps, then direct layer additions and
// removals. Nothing may crash, and every step leaves its line in the log.
#include "LayeredHarness.h"

#include <gtest/gtest.h>

using namespace layeredtest;

namespace
{
    class ExerciserRun : public HostSuite
    {
    protected:
        void SetUp() override
        {
            if (! photograph.existsAsFile())
                GTEST_SKIP() << "no " << photograph.getFullPathName();
            logFile = juce::File::createTempFile("autotest-run.log");
            log = std::make_unique<AutoTestLog>(logFile);
            openHost(true);
            addDecorations(-0.2f * (float) host->getWorkImage()->height);
            addDecorations(0.2f * (float) host->getWorkImage()->height);
            waitForPreview();

            addon.log = log.get();
            countLabel.setBounds(20, 860, 300, 20);
            actionLabel.setBounds(330, 860, 700, 20);
            window->addAndMakeVisible(countLabel);
            window->addAndMakeVisible(actionLabel);
            addon.countLabel = &countLabel;
            addon.actionLabel = &actionLabel;
        }
        void TearDown() override
        {
            ticker.stopTimer();
            HostSuite::TearDown();
            // The steps stay with the screenshots for a look afterwards.
            const juce::File artefacts(CORVELLA_TEST_ARTEFACTS);
            artefacts.createDirectory();
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            logFile.moveFileTo(artefacts.getChildFile(juce::File::createLegalFileName(test->name()) + ".log"));
        }
        // Ticks until the count is reached, keeping a picture of the labels halfway.
        void runTicks(int count, const juce::String& screenshot)
        {
            const int start = addon.getActionCount();
            ticker.startTimer(2);
            ASSERT_TRUE(waitUntil([&] { return addon.getActionCount() >= start + count / 2; }, 25000));
            keepScreenshot(*window, screenshot);
            ASSERT_TRUE(waitUntil([&] { return addon.getActionCount() >= start + count; }, 25000));
            ticker.stopTimer();
            waitForPreview();
        }
        juce::StringArray logLines() const
        {
            juce::StringArray lines;
            lines.addLines(logFile.loadFileAsString());
            return lines;
        }
        int linesContaining(const juce::String& text) const
        {
            int n = 0;
            for (const auto& line : logLines())
                n += line.contains(text) ? 1 : 0;
            return n;
        }
        void expectRowsMatchTheStack()
        {
            const auto& rows = host->panel()->getRows();
            ASSERT_EQ((int) rows.size(), host->getLayerManager()->getNumLayers() - 1);
        }

        juce::File logFile;
        std::unique_ptr<AutoTestLog> log;
        juce::Label countLabel, actionLabel;
        TestAutomatedAddon addon;
        ExerciserTimer ticker { addon };
    };
}

// Five hundred random ticks in rounds of 100, each on a fresh main component, so that no test
// runs for long.
class ExerciserRounds : public ExerciserRun, public ::testing::WithParamInterface<int>
{
};

TEST_P(ExerciserRounds, RandomTicks)
{
    addon.randomMode = true;
    runTicks(100, "exerciser_labels_mid_run_" + juce::String(GetParam()));
    EXPECT_TRUE(countLabel.getText().startsWith("Testing Action Count : "));
    EXPECT_EQ(linesContaining(" run "), addon.getActionCount()) << "one run line per step";
    expectRowsMatchTheStack();
}

INSTANTIATE_TEST_SUITE_P(FiveHundred, ExerciserRounds, ::testing::Range(0, 5));

TEST_F(ExerciserRun, DirectAddAndRemoveLayerRuns)
{
    for (int i = 0; i < 5; ++i)
    {
        addon.runAction(TestAutomatedAddon::addLayer);
        pump(30);
        expectRowsMatchTheStack();
    }
    EXPECT_EQ(linesContaining("Add Layer "), 5);
    for (int i = 0; i < 9; ++i)
    {
        addon.runAction(TestAutomatedAddon::removeLayer);
        pump(60);
        expectRowsMatchTheStack();
    }
    waitForPreview();
    EXPECT_GE(linesContaining("Remove Layer "), 7);
    // Random steps go on over whatever is left.
    addon.randomMode = true;
    runTicks(40, "exerciser_after_layer_runs");
    expectRowsMatchTheStack();
}
