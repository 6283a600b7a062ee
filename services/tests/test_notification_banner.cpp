// The notification banner against the loopback server: the descriptor fetch, the fitted
// picture in its call-out at the products button, dismissal for good, and the reminder store,
// all in a folder of the test's own.
#include "FeedTestSupport.h"

#include "SxAdvertisementClass.h"
#include "SxFeedFiles.h"

#include "widgets/SxCallOutBox.h"

namespace
{
    // The tests both serve an answer at these paths and count the requests made to them.
    constexpr const char* descriptorPath = "/notify/WinOS.corvNotification";
    constexpr const char* picturePath = "/notify/picture.png";

    // Stands in for opening a browser: each link handed to the callback is kept in order, so an
    // empty list means nothing was opened.
    struct RecordingCallback : SxAdvertisementCallback
    {
        void openLink(const juce::String& url) override { links.add(url); }
        juce::StringArray links;
    };

    // Each test starts with a new banner on the fixture's folder. The folder outlives a single
    // banner, so a test can replace the object and still find the dismissals and reminders written
    // before.
    struct Banner : feedtest::FeedTest
    {
        void SetUp() override
        {
            FeedTest::SetUp();
            // makeBanner passes no pointer to this button. The first test checks that the
            // call-out's target area meets these bounds.
            products.setComponentID("productsButton");
            products.setBounds(800, 1, 50, 30);
            main.addAndMakeVisible(products);
            banner = makeBanner();
        }

        // The banner goes first, while the button and the recorder it may still refer to exist.
        // The pumping then lets queued messages run out before the button leaves the main
        // component, which belongs to the base fixture.
        void TearDown() override
        {
            banner.reset();
            widgettest::pumpMessages(20);
            main.removeChildComponent(&products);
            FeedTest::TearDown();
        }

        // The banner gets a plain pointer to the recorder, so the recorder has to outlive it. The
        // application id set here is what the blacklist cases are matched against.
        std::unique_ptr<SxAdvertisementClass> makeBanner()
        {
            auto made = std::make_unique<SxAdvertisementClass>(folder);
            made->callback = &recorder;
            made->applicationId = "alpha.beta.gamma";
            return made;
        }

        // Width and height are those of the served picture, before fitting. A test that wants a
        // bad picture calls this first and then answers the picture path again, which replaces the
        // good one.
        void serveDescriptor(const juce::String& id, const juce::String& blacklist = {},
                             const juce::String& link = "https://example.invalid/offer", int width = 1024, int height = 512)
        {
            server.answer(descriptorPath,
                          servicetest::replyWith(200, feedtest::plistText({ { "notificationID", id },
                                                                            { "imageURL", server.addressOf(picturePath) },
                                                                            { "navigateToURL", link },
                                                                            { "blacklist", blacklist } })));
            server.answer(picturePath, servicetest::replyWith(200, feedtest::pngBytes(width, height)));
        }

        // Asks for the next announcement and waits until its fetch has ended.
        void showNext()
        {
            banner->showNextNotification();
            // A failed ASSERT in a helper leaves only the helper, so the calling test carries on
            // after a timeout.
            ASSERT_TRUE(feedtest::waitFor([&] { return !banner->isDownloading(); }));
            widgettest::pumpMessages(30);
        }

        // Reads the list from disk instead of asking the banner, so it proves that the dismissal
        // was stored. A missing or unreadable list counts as not dismissed.
        bool isDismissed(const juce::String& id) const
        {
            const auto list = sxfeed::readPlistFile(banner->getDismissalFile());
            return list && list->getBoolValue(id);
        }

        // A reminder's descriptor and picture as the store holds them.
        void storeReminder(const juce::String& id, const juce::File& reminderFolder)
        {
            // This object is only written out, so it needs neither callback nor owner. Using the
            // class's own writeToPropertySet keeps the keys the same as the ones it uses itself.
            SxCorvNotification reminder({}, nullptr, nullptr);
            reminder.notificationID = id;
            reminder.navigateToURL = "https://example.invalid/reminder";
            SxPropertySet set;
            reminder.writeToPropertySet(set);
            ASSERT_TRUE(sxfeed::writePlistFile(reminderFolder.getChildFile(id + ".corvNotification"), set));
            // The picture lies beside the descriptor under the same id, with only the extension
            // differing. At 600 x 300 it is fitted to 512 x 256, which gives a holder 513 wide.
            const auto bytes = feedtest::pngBytes(600, 300);
            ASSERT_TRUE(reminderFolder.getChildFile(id + ".corvPicture").replaceWithData(bytes.data(), bytes.size()));
        }

        // Members are destroyed in reverse order, so the banner goes before the recorder and the
        // button even without TearDown.
        juce::TextButton products;
        RecordingCallback recorder;
        std::unique_ptr<SxAdvertisementClass> banner;
    };

    // The longer side becomes 512 and the other follows in proportion, cut to a whole pixel; the
    // holder adds one to each. So 300 x 900 becomes 170 x 512 (300 * 512 / 900 = 170.67) in a
    // holder of 171 x 513. Small pictures are enlarged: 100 x 50 becomes 512 x 256.
    TEST_F(Banner, PictureIsFittedInto512AndHeldOnePixelLarger)
    {
        struct Case
        {
            int width, height, holderWidth, holderHeight;
        };
        for (const auto& c : { Case { 1024, 512, 513, 257 }, Case { 300, 900, 171, 513 }, Case { 512, 512, 513, 513 },
                               Case { 100, 50, 513, 257 } })
        {
            banner = makeBanner();
            // The id differs in each round because the dismissal at the end of a round stays in
            // the folder, and a repeated id would show nothing.
            serveDescriptor("size" + juce::String(c.width), {}, "https://example.invalid/offer", c.width, c.height);
            showNext();
            auto* holder = banner->getBannerHolder();
            ASSERT_NE(holder, nullptr) << c.width << " x " << c.height;
            EXPECT_EQ(holder->getWidth(), c.holderWidth) << c.width << " x " << c.height;
            EXPECT_EQ(holder->getHeight(), c.holderHeight) << c.width << " x " << c.height;
            ASSERT_NE(banner->getCallOutBox(), nullptr);
            EXPECT_TRUE(banner->getCallOutBox()->getTargetArea().intersects(products.getBounds()));
            banner->getCallOutBox()->dismiss();
            widgettest::pumpMessages(20);
        }
        // A picture with no width has no proportion to keep, so the result is the zero point.
        EXPECT_EQ(SxAdvertisementClass::fitInto512(0, 10), juce::Point<int>());
    }

    // An entry blocks when the application id contains it, not the other way round: "beta" is
    // inside "alpha.beta.gamma", but "alpha.beta.gamma.delta" is longer than the id and does not
    // block. Spaces around an entry are ignored. A stray comma turns the harmless "delta" into a
    // block, since it leaves an empty entry, and that is a substring of any id.
    TEST_F(Banner, BlacklistEntriesBlockBySubstringInAnyCase)
    {
        struct Case
        {
            const char* blacklist;
            bool blocked;
        };
        for (const auto& c : { Case { "BETA", true }, Case { "delta, ", true }, Case { ",delta", true },
                               Case { "delta", false }, Case { "", false }, Case { " Alpha.Beta.Gamma ", true },
                               Case { "alpha.beta.gamma.delta", false } })
        {
            SxCorvNotification notification({}, &recorder, banner.get());
            notification.blacklist = sxfeed::splitAudience(c.blacklist);
            EXPECT_EQ(notification.isBlacklisted(), c.blocked) << "'" << c.blacklist << "'";
        }
        // The same rule through the whole fetch: the descriptor is read first, and the blacklist
        // decides before the picture is requested.
        serveDescriptor("blocked", "beta");
        showNext();
        EXPECT_EQ(banner->getBannerHolder(), nullptr);
        EXPECT_EQ(requestsTo(picturePath), 0) << "a blocked announcement's picture is not fetched";
    }

    // Both ways of closing record the dismissal. A click also passes the link on, but in these
    // cases only the https one reaches the callback; the http and javascript links are dropped and
    // the announcement is still dismissed.
    TEST_F(Banner, ClickOpensTheLinkAndCloseDismissesWithoutOpening)
    {
        struct Case
        {
            const char* id;
            const char* link;
            bool click;
            const char* opened;
        };
        for (const auto& c : { Case { "clicked", "https://example.invalid/offer", true, "https://example.invalid/offer" },
                               Case { "closed", "https://example.invalid/offer", false, "" },
                               Case { "plainHttp", "http://example.invalid/offer", true, "" },
                               Case { "script", "javascript:alert(1)", true, "" } })
        {
            // All rounds share one recorder and one banner, so links from the round before must
            // go, and every case needs an id of its own.
            recorder.links.clear();
            serveDescriptor(c.id, {}, c.link);
            showNext();
            ASSERT_NE(banner->getCallOutBox(), nullptr) << c.id;
            if (c.click)
                banner->getCurrent()->getImageButton()->triggerClick();
            else
                banner->getCallOutBox()->dismiss();
            // triggerClick() only posts a message, so the click has no effect until the loop runs.
            widgettest::pumpMessages(30);
            // Joining the links also catches one opened twice, as the text would then hold two
            // addresses.
            EXPECT_EQ(recorder.links.joinIntoString(" "), juce::String(c.opened)) << c.id;
            EXPECT_TRUE(isDismissed(c.id)) << c.id;
            EXPECT_EQ(banner->getBannerHolder(), nullptr) << c.id;
            EXPECT_EQ(banner->getCallOutBox(), nullptr) << c.id;

            // The same descriptor then shows nothing, and its picture is not fetched again.
            const int pictureFetches = requestsTo(picturePath);
            showNext();
            EXPECT_EQ(banner->getBannerHolder(), nullptr) << c.id;
            // Compared with the count taken just before, not with zero, because this round has
            // already fetched the picture once.
            EXPECT_EQ(requestsTo(picturePath), pictureFetches) << c.id;
        }
    }

    // A stored reminder takes precedence over the server. Its two files are gone while the
    // call-out is still open, so consuming them does not depend on how the user closes it.
    TEST_F(Banner, ReminderIsShownWithoutARequestAndItsFilesAreConsumed)
    {
        storeReminder("spring", banner->getReminderFolder());
        showNext();
        EXPECT_TRUE(server.requests().empty());
        EXPECT_FALSE(banner->getReminderFolder().getChildFile("spring.corvNotification").exists());
        EXPECT_FALSE(banner->getReminderFolder().getChildFile("spring.corvPicture").exists());
        ASSERT_NE(banner->getBannerHolder(), nullptr);
        EXPECT_EQ(banner->getBannerHolder()->getWidth(), 513);

        banner->getCallOutBox()->dismiss();
        widgettest::pumpMessages(20);
        EXPECT_TRUE(isDismissed("spring"));
        // With the reminder used up, the next call falls through to the server. The single
        // descriptor request counted below is the only one of the whole test.
        serveDescriptor("next");
        showNext();
        EXPECT_EQ(requestsTo(descriptorPath), 1) << "the store is empty again";
    }

    // An id is used in file names in the reminder folder, so one with a path in it could reach the
    // folder above. The two decoy files sit exactly there, and deleting or overwriting either
    // would change the text "keep" checked at the end.
    TEST_F(Banner, RemoteIdThatIsNotOneNameTouchesNoFile)
    {
        // What "../a" would reach from the reminder folder.
        for (const auto& name : { "a.corvNotification", "a.corvPicture" })
            folder.getChildFile(name).replaceWithText("keep");
        serveDescriptor("../a");
        showNext();
        ASSERT_NE(banner->getCallOutBox(), nullptr);
        banner->getCallOutBox()->dismiss();
        widgettest::pumpMessages(20);
        EXPECT_TRUE(isDismissed("../a")) << "the dismissal list key is no path";

        // A stored reminder that names it is consumed without reaching outside.
        storeReminder("r1", banner->getReminderFolder());
        // The file's own name is harmless here; the path hides in the id inside it, so checking
        // file names alone would not be enough.
        SxPropertySet forged;
        forged.setStringValue("notificationID", "../a");
        ASSERT_TRUE(sxfeed::writePlistFile(banner->getReminderFolder().getChildFile("forged.corvNotification"), forged));
        banner = makeBanner();
        // Two rounds for the two stored reminders, in whichever order they are taken. The box may
        // be null, since "../a" was dismissed above and the forged reminder has no picture of its
        // own.
        for (int i = 0; i < 2; ++i)
        {
            showNext();
            if (auto* box = banner->getCallOutBox())
                box->dismiss();
            widgettest::pumpMessages(20);
        }
        for (const auto& name : { "a.corvNotification", "a.corvPicture" })
            EXPECT_EQ(folder.getChildFile(name).loadFileAsString(), "keep") << name;
    }

    // One banner goes through all the failures in turn. Each must end its fetch, or showNext times
    // out, and leave nothing on screen; the good announcement at the end shows that the banner
    // still works.
    TEST_F(Banner, BadBodiesAndFilesNeitherCrashNorHang)
    {
        // Nothing has been dismissed yet, so the list's folder may not exist.
        banner->getDismissalFile().getParentDirectory().createDirectory();
        banner->getDismissalFile().replaceWithText("<plist><dict><key>x</key");
        struct Case
        {
            const char* what;
            std::function<void()> serve;
        };
        // The first four cases fail at the descriptor, the huge one by being ten bytes over the
        // text limit. The last two serve a sound descriptor and fail at the picture. The functions
        // run inside the loop, so each case sets its answers just before its own fetch.
        const Case cases[] = {
            { "not xml", [&] { server.answer(descriptorPath, servicetest::replyWith(200, "}{ not xml")); } },
            { "truncated", [&] { server.answer(descriptorPath, servicetest::cutShort(feedtest::plistText({ { "notificationID", "t" } }), 20)); } },
            { "server error", [&] { server.answer(descriptorPath, servicetest::replyWith(503, feedtest::plistText({ { "notificationID", "e" } }))); } },
            { "huge body", [&] { server.answer(descriptorPath, servicetest::replyWith(200, std::string(sxfeed::maxTextBytes + 10, ' '))); } },
            { "huge picture", [&] {
                  serveDescriptor("huge");
                  server.answer(picturePath, servicetest::replyWith(200, feedtest::hugeDeclaredPng()));
              } },
            { "picture not an image", [&] {
                  serveDescriptor("junk");
                  server.answer(picturePath, servicetest::replyWith(200, "GIF8 but no more"));
              } },
        };
        for (const auto& c : cases)
        {
            c.serve();
            showNext();
            EXPECT_EQ(banner->getBannerHolder(), nullptr) << c.what;
        }
        serveDescriptor("good");
        showNext();
        ASSERT_NE(banner->getCallOutBox(), nullptr);
        banner->getCallOutBox()->dismiss();
        widgettest::pumpMessages(20);
        EXPECT_TRUE(isDismissed("good")) << "an unreadable dismissal list is replaced";
    }

    TEST_F(Banner, DestroyingTheBannerAbortsAStalledFetch)
    {
        server.answer(descriptorPath, servicetest::stalledFor(20000));
        const auto taken = servicetest::millisecondsTaken([&] {
            banner->showNextNotification();
            // Waits until the request has reached the server, so that the banner is destroyed in
            // the middle of a fetch and not before it began.
            ASSERT_TRUE(feedtest::waitFor([&] { return !server.requests().empty(); }));
            banner.reset();
        });
        // The server stalls for 20 seconds, so a destructor that waited for the answer would go
        // far past this limit.
        EXPECT_LT(taken, 3000);
    }

    TEST_F(Banner, CallOutScreenshot)
    {
        serveDescriptor("shot", {}, "https://example.invalid/offer", 400, 300);
        showNext();
        ASSERT_NE(banner->getCallOutBox(), nullptr);
        widgettest::pumpMessages(50);
        const auto shot = widgettest::snapshot(main);
        EXPECT_TRUE(widgettest::keepArtefact(shot, "notification_banner.png").existsAsFile());
        // getBounds() is relative to the box's parent, so its centre is a pixel position in the
        // snapshot only while the box sits directly in the main component and the snapshot is
        // taken at scale one.
        const auto centre = banner->getCallOutBox()->getBounds().getCentre();
        EXPECT_EQ(shot.getPixelAt(centre.x, centre.y).getRed(), juce::Colours::orange.getRed());
    }
}
