// The settings panel over the main component: the stored image quality, Done, Escape and the
// rebuild of the default presets as its owner hears of them.
#include "HintsTestSupport.h"

#include "SxPreferenceController.h"

#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxComponentTree.h"

namespace
{
using namespace hintstest;

// The fixture is itself the listener of the panel, so controlChanged below receives its reports.
class SettingsInApp : public HostSuite, public SxControlChangedCallback
{
protected:
    void TearDown() override
    {
        // The panel is a child of the host but belongs to the fixture, so it is deleted before the
        // base class takes the host down.
        panel.reset();
        HostSuite::TearDown();
    }

    // May be called again within a test. The new panel is constructed first, and the assignment
    // then deletes the old one, which also takes it off the host.
    void open(bool listen = true)
    {
        panel = std::make_unique<SxPreferenceController>();
        host->addAndMakeVisible(*panel);
        panel->setBounds(500, 250, 300, 220);
        if (listen)
            panel->closeListener = this;
        panel->buildUI();
    }

    // The owner's side: which button ended the panel and how many rebuilds had run by then.
    void controlChanged(juce::Component* source) override
    {
        closedBy.push_back(source);
        // The file has to be looked at inside the callback. A check after the click could not tell
        // whether the preset came back before or after the report.
        presetBackWhenTold = removedPreset.existsAsFile();
    }

    void pickSegment(int index)
    {
        auto& row = panel->getQualityRow()->getSegments();
        row.buttonClicked(row.getButtons()[index]);
    }

    // The value as the saved file holds it, not the one in memory.
    int savedQuality()
    {
        juce::PropertiesFile::Options options;
        juce::PropertiesFile reread(settings().getFile(), options);
        // The fallback -1 is no segment index, so a missing key cannot look like a stored quality.
        return reread.getIntValue(SxPreferenceController::imageQualityKey, -1);
    }

    std::unique_ptr<SxPreferenceController> panel;
    std::vector<juce::Component*> closedBy;
    juce::File removedPreset;
    bool presetBackWhenTold = false;
};
} // namespace

TEST_F(SettingsInApp, StoredQualitySelectsItsSegmentHighWithoutOneAndOutOfRangeClamped)
{
    // An empty var stands for no stored value and gives 2, high. Too large a number is held to the
    // last segment (7 gives 2), a negative one to the first (-3 gives 0).
    const struct
    {
        juce::var stored;
        int selected;
    } cases[] = { { juce::var(), 2 }, { 0, 0 }, { 1, 1 }, { 7, 2 }, { -3, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored.toString());
        if (c.stored.isVoid())
            settings().removeValue(SxPreferenceController::imageQualityKey);
        else
            settings().setValue(SxPreferenceController::imageQualityKey, c.stored);
        open();
        EXPECT_EQ(panel->getImageQuality(), c.selected);
        EXPECT_EQ(panel->getQualityRow()->getSegments().getSelectedSegment(), c.selected);
    }
    EXPECT_EQ(panel->getQualityRow()->getSegments().getSegmentNames(), juce::StringArray({ "Low", "Medium", "High" }));
    EXPECT_NE(findDescendantByName(*panel, "rebuildLabel"), nullptr);
    EXPECT_NE(findDescendantByName(*panel, "doneLabel"), nullptr);
    const auto done = panel->getCloseButton()->getBounds();
    // Centred and 20 above the bottom edge: for a 97 by 31 button, x is (300 - 97) / 2 = 101 in
    // whole numbers and y is 220 - 20 - 31 = 169.
    EXPECT_EQ(done, juce::Rectangle<int>((300 - done.getWidth()) / 2, 220 - 20 - done.getHeight(), 97, 31));
    runFor(100);
    keepScreenshot(*host, "settings_panel");
}

TEST_F(SettingsInApp, ChoosingASegmentIsSavedAtOnceAndDoneTellsTheOwner)
{
    open();
    pickSegment(0);
    EXPECT_EQ(settings().getIntValue(SxPreferenceController::imageQualityKey, -1), 0);
    EXPECT_EQ(savedQuality(), 0) << "saved before Done";
    EXPECT_TRUE(closedBy.empty());

    pickSegment(1);
    EXPECT_EQ(savedQuality(), 1);
    panel->buttonClicked(panel->getCloseButton());
    ASSERT_EQ(closedBy.size(), 1u);
    EXPECT_EQ(closedBy.front(), panel->getCloseButton());
}

TEST_F(SettingsInApp, EscapeActsAsDoneAndOtherKeysPassOn)
{
    open();
    // A window that is not showing cannot take the keyboard focus, so the check is waived there.
    EXPECT_TRUE(panel->hasKeyboardFocus(true) || ! window->isShowing()) << "the panel takes the keys";
    EXPECT_FALSE(panel->keyPressed(juce::KeyPress('a')));
    EXPECT_TRUE(closedBy.empty());
    EXPECT_TRUE(panel->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    ASSERT_EQ(closedBy.size(), 1u);
    // Escape reports the Done button as its source, so the owner cannot tell the two apart.
    EXPECT_EQ(closedBy.front(), panel->getCloseButton());
    // No segment was picked, yet after closing the file holds the panel's choice, 2.
    EXPECT_EQ(savedQuality(), 2);
}

TEST_F(SettingsInApp, RebuildReinstallsThePresetsBeforeTheOwnerHears)
{
    const auto folder = host->getPresetFolder();
    const auto presets = folder.findChildFiles(juce::File::findFiles, false, "*.pre");
    ASSERT_FALSE(presets.isEmpty()) << folder.getFullPathName();
    removedPreset = presets.getFirst();
    // With one preset missing, its return proves that the rebuild ran.
    ASSERT_TRUE(removedPreset.deleteFile());
    const auto own = folder.getChildFile("My Own.pre");
    ASSERT_TRUE(own.replaceWithText("kept"));

    open();
    panel->getRebuildButton()->triggerClick();
    // triggerClick posts the click instead of running it, so the message loop must turn before
    // anything is reported. The wait ends after five seconds at the latest.
    EXPECT_TRUE(waitUntil([this] { return ! closedBy.empty(); }, 5000));
    ASSERT_EQ(closedBy.size(), 1u);
    EXPECT_EQ(closedBy.front(), panel->getRebuildButton());
    EXPECT_TRUE(presetBackWhenTold) << "the built-in preset was back before the owner heard";
    EXPECT_EQ(own.loadFileAsString(), "kept") << "the user's own preset is left alone";
}

TEST_F(SettingsInApp, WithoutAListenerFinishOnlyStoresAndSaves)
{
    settings().setValue(SxPreferenceController::imageQualityKey, 1);
    open(false);
    // Changed behind the panel's back: finish writes the panel's own choice again.
    settings().removeValue(SxPreferenceController::imageQualityKey);
    // Writes the removal to disk, so that a 1 found there later can come from finish and not from
    // an earlier save.
    settings().saveIfNeeded();
    // With no listener set, finish must skip the report and still store the 1 that the panel read
    // when it was opened.
    panel->finish(panel->getCloseButton());
    EXPECT_EQ(savedQuality(), 1);
    EXPECT_TRUE(closedBy.empty());
}
