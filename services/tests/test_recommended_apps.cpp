// The recommended-apps worker against the loopback server: the list, the descriptors, the icons
// and their cache, and the share dialog that shows what it fetched.
#include "ServiceTestSupport.h"

#include "SxRecommendedAppsLoader.h"

#include "foundation/tests/UniqueTempFolder.h"

namespace
{
    constexpr const char* appId = "com.corvane.lumistep";

    struct NoOwner : SxProShareDialogCallback
    {
        void shareCommandChosen(int) override {}
        void shareDialogClosed() override {}
    };

    std::string plistOf(const std::vector<std::pair<const char*, juce::String>>& pairs)
    {
        SxPropertySet set;
        for (const auto& [key, value] : pairs)
            set.setValue(key, value);
        return set.createPlistXml()->toString().toStdString();
    }

    std::string pngBytes()
    {
        juce::Image icon(juce::Image::ARGB, 12, 12, true);
        icon.clear(icon.getBounds(), juce::Colours::teal);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream(icon, out);
        return std::string(static_cast<const char*>(out.getData()), out.getDataSize());
    }

    struct RecommendedApps : servicetest::OnlineServicesTest
    {
        void SetUp() override
        {
            OnlineServicesTest::SetUp();
            cache = makeUniqueTempFolder("corvella-recommended").getChildFile("RecommendedApps");
            auto& settings = getRecommendedAppsSettings();
            settings.listAddress = server.addressOf("/list");
            settings.descriptorAddress = server.addressOf("/app%d");
            settings.iconCacheFolder = cache;
        }

        void TearDown() override
        {
            resetRecommendedAppsSettings();
            cache.getParentDirectory().deleteRecursively();
            OnlineServicesTest::TearDown();
        }

        void serveTwoApps()
        {
            server.answer("/list", servicetest::replyWith(200, plistOf({ { "amountOfRecommendedApps", "2" } })));
            server.answer("/app0", servicetest::replyWith(200, plistOf({ { "bundleID", "com.corvane.ondelle" },
                                                                          { "productName", "Ondelle" },
                                                                          { "IconURL", server.addressOf("/icon0") } })));
            server.answer("/app1", servicetest::replyWith(200, plistOf({ { "bundleID", "com.corvane.zeppik" },
                                                                          { "productName", "Zeppik" },
                                                                          { "IconURL", server.addressOf("/icon1") } })));
            server.answer("/icon0", servicetest::replyWith(200, pngBytes()));
            server.answer("/icon1", servicetest::replyWith(404, "gone"));
        }

        // Runs the worker through the dialog until it has handed over (or given up).
        void runLoader()
        {
            auto loader = std::make_unique<SxRecommendedAppsLoader>(dialog, appId);
            auto* running = loader.get();
            dialog.startRecommendedAppsLoader(std::move(loader));
            // The dialog deletes the worker when it hands over; a failed one just ends.
            for (int i = 0; i < 400 && dialog.hasRecommendedAppsLoader() && running->isThreadRunning(); ++i)
                juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
            juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        }

        int requestsTo(const std::string& path) const
        {
            int count = 0;
            for (const auto& request : server.requests())
                count += request.path == path ? 1 : 0;
            return count;
        }

        juce::ScopedJuceInitialiser_GUI gui;
        juce::File cache;
        NoOwner owner;
        SxProShareController dialog { &owner };
    };
}

TEST_F(RecommendedApps, FetchedAppsShowWithTheirIconsOrWithoutOne)
{
    serveTwoApps();
    runLoader();
    ASSERT_FALSE(dialog.hasRecommendedAppsLoader()) << "the worker never handed over";
    ASSERT_EQ(dialog.getFetchedApps().size(), 2u);

    dialog.setBounds(0, 0, 280, 1640);
    dialog.buildContent();
    dialog.addRecommendedApps();
    EXPECT_EQ(dialog.getSectionTitles(), juce::StringArray("Recommended Apps"));
    ASSERT_EQ(dialog.getRows().size(), 2u);
    EXPECT_EQ(dialog.getRows()[0]->text, "Ondelle");
    EXPECT_EQ(dialog.getRows()[0]->image.getWidth(), 12);
    EXPECT_EQ(dialog.getRows()[1]->text, "Zeppik");
    EXPECT_TRUE(dialog.getRows()[1]->image.isNull());
    EXPECT_TRUE(cache.getChildFile("com.corvane.ondelle.png").existsAsFile());
    EXPECT_FALSE(cache.getChildFile("com.corvane.zeppik.png").exists());
    EXPECT_EQ(requestsTo("/icon0"), 1);

    // The second time the icon comes from the cache.
    SxRecommendedAppsLoader again(dialog, appId);
    const auto apps = again.fetchApps();
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_TRUE(apps[0]->iconCached);
    EXPECT_EQ(requestsTo("/icon0"), 1);
}

TEST_F(RecommendedApps, AFailedListAddsNoSection)
{
    for (const auto& answer : { servicetest::replyWith(500, "down"), servicetest::replyWith(200, "not a plist") })
    {
        server.answer("/list", answer);
        runLoader();
        EXPECT_TRUE(dialog.getFetchedApps().empty());
        dialog.setBounds(0, 0, 280, 1640);
        dialog.buildContent();
        dialog.addRecommendedApps();
        EXPECT_TRUE(dialog.getSectionTitles().isEmpty());
        dialog.clearRows();
    }
}

TEST_F(RecommendedApps, TheListsCountIsCappedAndBlacklistedOrUnreadableAppsAreLeftOut)
{
    getRecommendedAppsSettings().maxApps = 4;
    server.answer("/list", servicetest::replyWith(200, plistOf({ { "amountOfRecommendedApps", "100000000" } })));
    server.answer("/app0", servicetest::replyWith(200, plistOf({ { "productName", "Kept" } })));
    server.answer("/app1", servicetest::replyWith(200, plistOf({ { "productName", "Blocked" },
                                                                  { "blacklistString", "other, lumistep" } })));
    server.answer("/app2", servicetest::replyWith(200, "broken"));
    server.answer("/app3", servicetest::replyWith(404, "none"));
    server.answer("/app4", servicetest::replyWith(200, plistOf({ { "productName", "Past the cap" } })));

    SxRecommendedAppsLoader loader(dialog, appId);
    const auto apps = loader.fetchApps();
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0]->productName, "Kept");
    EXPECT_EQ(requestsTo("/app4"), 0);
}

TEST_F(RecommendedApps, ABundleIdThatWouldLeaveTheCacheCachesNothing)
{
    server.answer("/list", servicetest::replyWith(200, plistOf({ { "amountOfRecommendedApps", "1" } })));
    server.answer("/app0", servicetest::replyWith(200, plistOf({ { "bundleID", "../escaped" },
                                                                  { "productName", "Sly" },
                                                                  { "IconURL", server.addressOf("/icon") } })));
    server.answer("/icon", servicetest::replyWith(200, pngBytes()));

    SxRecommendedAppsLoader loader(dialog, appId);
    const auto apps = loader.fetchApps();
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0]->icon.getWidth(), 12);
    EXPECT_FALSE(cache.getParentDirectory().getChildFile("escaped.png").exists());
    EXPECT_EQ(cache.findChildFiles(juce::File::findFiles, true).size(), 0);
}

TEST_F(RecommendedApps, TheDialogStopsItsWorkerBeforeItGoes)
{
    server.answer("/list", servicetest::stalledFor(20000));
    const auto taken = servicetest::millisecondsTaken([this] {
        NoOwner other;
        SxProShareController doomed(&other);
        doomed.startRecommendedAppsLoader(std::make_unique<SxRecommendedAppsLoader>(doomed, appId));
        juce::Thread::sleep(100);
    });
    // Well before the server would answer, and before the client's own time limit.
    EXPECT_LT(taken, servicetest::testTotalTimeoutMs);
}
