// The share dialog's layout, its recommended apps and its keys and clicks, on a dialog of its
// own with a recording owner.
#include "SxProShareController.h"

#include <gtest/gtest.h>

namespace
{
    struct RecordingOwner : SxProShareDialogCallback
    {
        void shareCommandChosen(int id) override { chosen.push_back(id); }
        void shareDialogClosed() override { ++closed; }
        std::vector<int> chosen;
        int closed = 0;
    };

    std::unique_ptr<SxCorvProRecommendedApp> appNamed(const juce::String& name)
    {
        auto app = std::make_unique<SxCorvProRecommendedApp>();
        app->productName = name;
        return app;
    }

    class ShareDialog : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            dialog.setBounds(0, 0, SxProShareController::initialWidth, SxProShareController::initialHeight);
            dialog.buildContent();
        }

        // The content's children of that kind, in the order added.
        template <typename Kind>
        std::vector<Kind*> piecesOf() const
        {
            std::vector<Kind*> found;
            for (auto* piece : dialog.getContent()->getChildren())
                if (auto* kind = dynamic_cast<Kind*>(piece))
                    found.push_back(kind);
            return found;
        }

        void handOver(int count)
        {
            std::vector<std::unique_ptr<SxCorvProRecommendedApp>> apps;
            for (int i = 0; i < count; ++i)
                apps.push_back(appNamed("App " + juce::String(i)));
            dialog.receiveFetchedApps(std::move(apps));
            juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        }

        juce::ScopedJuceInitialiser_GUI gui;
        RecordingOwner owner;
        SxProShareController dialog { &owner };
    };
}

TEST_F(ShareDialog, TheFirstHeaderAndRowsSitWhereTheLayoutPutsThem)
{
    dialog.addSectionHeader("Save");
    dialog.addShareRow("Save", {}, 0);
    dialog.addShareRow("Save Preset", {}, 2);
    dialog.addSectionHeader("Social");

    const auto labels = piecesOf<juce::Label>();
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front()->getBounds(), juce::Rectangle<int>(5, -2, 260, 20));
    const auto buttons = piecesOf<juce::Button>();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->getBounds(), juce::Rectangle<int>(20, 23, 240, 32));
    EXPECT_EQ(buttons[1]->getBounds(), juce::Rectangle<int>(20, 68, 240, 32));
    EXPECT_EQ(buttons[1]->getName(), "2");

    // The separators: under the first header, then one under each row.
    std::vector<int> separatorTops;
    for (auto* piece : dialog.getContent()->getChildren())
        if (piece->getName() == "breaker-bar_share")
            separatorTops.push_back(piece->getY());
    ASSERT_GE(separatorTops.size(), 3u);
    EXPECT_EQ(separatorTops[0], 18);
    EXPECT_EQ(separatorTops[1], 23 + 32 + 5);
    // The second header lies 15 below the last row's advance: label at 113 + 15 - 10.
    EXPECT_EQ(labels.back()->getText(), "Social");
    EXPECT_EQ(labels.back()->getY(), 118);
    EXPECT_EQ(dialog.getContentHeight(), 113 + 15 + 10 + 5 + 5);
    ASSERT_EQ(dialog.getRows().size(), 2u);
    EXPECT_EQ(dialog.getRows()[1]->text, "Save Preset");
}

TEST_F(ShareDialog, ClearRowsStartsTheLayoutAgain)
{
    dialog.addSectionHeader("Save");
    dialog.addShareRow("Save", {}, 0);
    dialog.clearRows();
    EXPECT_FALSE(dialog.isBuilt());
    EXPECT_EQ(dialog.getContent(), nullptr);
    EXPECT_EQ(dialog.getNumChildComponents(), 0);
    EXPECT_TRUE(dialog.getRows().empty());
    EXPECT_TRUE(dialog.isOpaque());

    dialog.buildContent();
    dialog.addSectionHeader("Save");
    EXPECT_EQ(piecesOf<juce::Label>().front()->getY(), -2);
}

TEST_F(ShareDialog, ARecordWithoutValuesIsABlankRowWithTheUnknownIcon)
{
    const ProShareObject blank;
    EXPECT_EQ(blank.text, "Blank");
    EXPECT_EQ(blank.id, 0);
    EXPECT_TRUE(blank.image.isValid());
}

TEST_F(ShareDialog, EscapeAndTheCloseControlCloseThroughTheOwnerAndRowsReportTheirCommand)
{
    EXPECT_TRUE(dialog.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(owner.closed, 1);
    EXPECT_FALSE(dialog.keyPressed(juce::KeyPress('a')));
    EXPECT_FALSE(dialog.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_EQ(owner.closed, 1);

    dialog.addShareRow("Send", {}, 104);
    dialog.getItemButton(104)->triggerClick();
    juce::TextButton close("closeImage"), odd("not a number");
    close.addListener(&dialog);
    odd.addListener(&dialog);
    close.triggerClick();
    odd.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(30);
    EXPECT_EQ(owner.chosen, (std::vector<int> { 104, 0 }));
    EXPECT_EQ(owner.closed, 2);
}

TEST_F(ShareDialog, UpToThreeFetchedAppsShowInOrder)
{
    for (const int count : { 1, 3 })
    {
        dialog.clearRows();
        dialog.buildContent();
        handOver(count);
        dialog.addRecommendedApps();
        ASSERT_EQ((int) dialog.getChosenApps().size(), count);
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ(dialog.getRows()[(size_t) i]->text, "App " + juce::String(i));
            EXPECT_EQ(dialog.getRows()[(size_t) i]->id, 15050 + i);
        }
        EXPECT_EQ(dialog.getSectionTitles(), juce::StringArray("Recommended Apps"));
    }
}

TEST_F(ShareDialog, FiveFetchedAppsGiveThreeDistinctOnes)
{
    handOver(5);
    std::set<juce::String> everShown;
    for (int round = 0; round < 40; ++round)
    {
        dialog.clearRows();
        dialog.buildContent();
        dialog.addRecommendedApps();
        std::set<juce::String> shown;
        for (const auto& row : dialog.getRows())
            shown.insert(row->text);
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(dialog.getRows().back()->id, 15052);
        everShown.insert(shown.begin(), shown.end());
    }
    // Drawn, not the first three every time.
    EXPECT_GT(everShown.size(), 3u);
}

TEST_F(ShareDialog, NoFetchedAppsAddNoSection)
{
    dialog.addRecommendedApps();
    EXPECT_TRUE(dialog.getSectionTitles().isEmpty());
    EXPECT_TRUE(dialog.getRows().empty());
}

TEST(RecommendedApp, ReadsItsDescriptorAndSplitsTheBlacklist)
{
    SxPropertySet set;
    set.setValue("bundleID", "com.corvane.ondelle");
    set.setValue("productName", "Ondelle");
    set.setValue("blacklistString", " com.corvane.lumistep , Zeppik,");
    SxCorvProRecommendedApp app;
    app.readFromPropertySet(set);
    EXPECT_EQ(app.productName, "Ondelle");
    EXPECT_EQ(app.blacklist, juce::StringArray({ "com.corvane.lumistep", "Zeppik" }));

    // The two rules are each other's opposite containment.
    struct Case { const char* id; bool dialogRule, workerRule; };
    for (const auto& c : { Case { "com.corvane.lumistep", true, true }, Case { "lumistep", true, false },
                           Case { "com.corvane.lumistep.pro", false, true }, Case { "ZEPPIK", true, true },
                           Case { "com.other", false, false } })
    {
        EXPECT_EQ(app.isBlacklisted(c.id), c.dialogRule) << c.id;
        EXPECT_EQ(app.isBlockedFor(c.id), c.workerRule) << c.id;
    }
}

TEST(RecommendedApp, OnlyAPlainBundleIdNamesACacheFile)
{
    const juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("share-icon-cache");
    SxCorvProRecommendedApp app;
    for (const char* id : { "../escape", "a/b", "..", "sub\\name", "", " spaced", "x..y" })
    {
        app.bundleID = id;
        EXPECT_EQ(app.getIconCacheFile(folder), juce::File()) << id;
    }
    app.bundleID = "com.corvane.ondelle";
    EXPECT_EQ(app.getIconCacheFile(folder), folder.getChildFile("com.corvane.ondelle.png"));
}
