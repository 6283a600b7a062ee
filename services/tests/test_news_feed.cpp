// The news feed against the loopback server: the list and descriptor fetches, the cache files
// and the seen list in a folder of the test's own, the audience lists, the badge and the popover.
#include "FeedTestSupport.h"

#include "SxFeedFiles.h"
#include "SxNewsController.h"

#include "widgets/SxCallOutBox.h"

namespace
{
    constexpr const char* listPath = "/news_inapp/desktop.newslist";
    constexpr const char* appId = "com.corvane.corvella";

    // One call of the badge callback: how many entries are listed and how many of them are unseen.
    struct Badge
    {
        int shown, unseen;
        bool operator==(const Badge& o) const { return shown == o.shown && unseen == o.unseen; }
    };

    // Keeps the whole history of badge calls, not just the last, because runUpdate tells a
    // finished update by the list growing.
    struct RecordingCallback : SxNewsControllerCallback
    {
        void updateNewsBadge(int shown, int unseen) override { badges.push_back({ shown, unseen }); }
        void openLink(const juce::String& url) override { links.add(url); }
        std::vector<Badge> badges;
        juce::StringArray links;
    };

    // Each test serves descriptors and a list, makes a controller on the test's folder, runs an
    // update and looks at the badge, the shown ids, the files and the server's request counts. The
    // recorder is a member, so it outlives the controllers that the tests hold as locals and that
    // point to it.
    struct NewsFeed : feedtest::FeedTest
    {
        // A second controller on the same folder plays the next start of the program: it knows
        // nothing but what the first left in its files. Callback and application id are set before
        // a test can start an update.
        std::unique_ptr<SxNewsController> makeController()
        {
            auto controller = std::make_unique<SxNewsController>(folder);
            controller->callback = &recorder;
            controller->applicationId = appId;
            return controller;
        }

        // The digits in the file name are the id the feed works with: 12 gives
        // "/news/12.newsObject".
        std::string descriptorPath(int id) const { return "/news/" + std::to_string(id) + ".newsObject"; }

        // A descriptor with its picture; the pairs given replace the defaults.
        void serveEntry(int id, std::initializer_list<std::pair<const char*, juce::String>> extra = {},
                        int pictureWidth = 40, int pictureHeight = 20)
        {
            const auto picture = "/img/" + std::to_string(id) + ".png";
            SxPropertySet set;
            set.setIntValue("newsID", id);
            set.setStringValue("imageURL", server.addressOf(picture));
            set.setStringValue("navigateToURL", "https://example.invalid/news/" + juce::String(id));
            // Applied after the defaults, so a pair with the same key wins. This is how a test
            // swaps the link or adds a blacklist.
            for (const auto& [key, value] : extra)
                set.setStringValue(key, value);
            server.answer(descriptorPath(id), servicetest::replyWith(200, set.createPlistXml()->toString().toStdString()));
            // A test that wants another picture sets this path again after serveEntry; the later
            // answer replaces this one.
            server.answer(picture, servicetest::replyWith(200, feedtest::pngBytes(pictureWidth, pictureHeight)));
        }

        // Ends each line with "\r\n", so the reader must not take the "\r" as part of an address.
        // The status can be an error with lines in the body, to show that such a body is not used.
        void serveList(const std::vector<std::string>& lines, int status = 200)
        {
            std::string body;
            for (const auto& line : lines)
                body += line + "\r\n";
            server.answer(listPath, servicetest::replyWith(status, body));
        }

        std::string line(int id) const { return address(descriptorPath(id)); }

        // Starts the update and waits for its badge.
        void runUpdate(SxNewsController& controller)
        {
            const auto before = recorder.badges.size();
            controller.startNewsUpdate();
            ASSERT_TRUE(feedtest::waitFor([&] { return recorder.badges.size() > before; })) << "no badge update";
            // The badge is the end of the update: by the time it arrives the download must be
            // over.
            EXPECT_FALSE(controller.isDownloading());
        }

        // Keeps the controller's order, which the tests compare too.
        std::vector<int> shownIds(const SxNewsController& controller) const
        {
            std::vector<int> ids;
            for (const auto& entry : controller.getShown())
                ids.push_back(entry->newsID);
            return ids;
        }

        // Searches subfolders too, so a file made anywhere below the folder is seen. The sort
        // respects case, which puts names starting with a digit before "News.plist".
        juce::StringArray cacheFiles() const
        {
            juce::StringArray names;
            for (const auto& file : folder.findChildFiles(juce::File::findFiles, true, "*"))
                names.add(file.getFileName());
            names.sort(false);
            return names;
        }

        // Opens the popover as a press of the news button does and dismisses it, after which the
        // entries count as seen. Messages are pumped because the box closes through the message
        // loop.
        void openAndClosePopover(SxNewsController& controller)
        {
            juce::TextButton newsButton("newsButton");
            main.addAndMakeVisible(newsButton);
            newsButton.setBounds(600, 1, 50, 30);
            controller.controlChanged(&newsButton);
            auto* popover = controller.getPopover();
            ASSERT_NE(popover, nullptr);
            ASSERT_NE(popover->getNewsCallOutBox(), nullptr);
            popover->getNewsCallOutBox()->dismiss();
            widgettest::pumpMessages(30);
            main.removeChildComponent(&newsButton);
        }

        RecordingCallback recorder;
    };

    TEST_F(NewsFeed, ListLineGivesShortNameFeedIdCacheFileAndSeenKey)
    {
        serveEntry(12);
        serveList({ line(12) });
        // The short name is the last part of the line without its extension. The same 12 then
        // appears as the entry's id, in the cache file's name and in the key "12Viewed".
        EXPECT_EQ(newsShortNameOf(juce::String(line(12))), "12");

        auto controller = makeController();
        runUpdate(*controller);
        ASSERT_EQ(shownIds(*controller), std::vector<int>({ 12 }));
        EXPECT_EQ(cacheFiles(), juce::StringArray({ "12.newsObject" }));
        EXPECT_EQ(recorder.badges.back(), (Badge { 1, 1 }));

        // The cache file holds the descriptor and its picture.
        const auto cached = sxfeed::readPlistFile(folder.getChildFile("12.newsObject"));
        ASSERT_TRUE(cached.has_value());
        EXPECT_EQ(cached->getIntValue("newsID"), 12);
        // The served descriptor has no newsURL; the feed adds the line it came from before writing
        // the file.
        EXPECT_EQ(cached->getValue("newsURL"), juce::String(line(12)));
        // 40 is the default picture width of serveEntry, so the picture was stored inside the
        // descriptor's file and not just its address.
        EXPECT_EQ(sxfeed::decodeImageText(cached->getValue("image")).getWidth(), 40);

        openAndClosePopover(*controller);
        const auto seen = sxfeed::readPlistFile(controller->getSeenListFile());
        ASSERT_TRUE(seen.has_value());
        EXPECT_TRUE(seen->getBoolValue("12Viewed"));
        EXPECT_EQ(recorder.badges.back(), (Badge { 1, 0 })) << "the button stays, the badge shows 0";
    }

    TEST_F(NewsFeed, NextStartCountsOnlyUnseenAndFetchesOnlyNewEntries)
    {
        serveEntry(12);
        serveList({ line(12) });
        {
            auto controller = makeController();
            runUpdate(*controller);
            openAndClosePopover(*controller);
        }
        serveEntry(13);
        serveList({ line(12), line(13) });
        auto controller = makeController();
        runUpdate(*controller);
        EXPECT_EQ(shownIds(*controller), std::vector<int>({ 13, 12 }));
        // Two entries are listed, and 13 alone is unseen, as 12 was marked during the first run.
        EXPECT_EQ(recorder.badges.back(), (Badge { 2, 1 }));
        // The count covers both controllers, so the single request is the one from the first
        // start.
        EXPECT_EQ(requestsTo(descriptorPath(12)), 1) << "a cached entry is not fetched again";
        EXPECT_EQ(requestsTo("/img/12.png"), 1) << "a cached picture comes from its file";
    }

    TEST_F(NewsFeed, AudienceListsDecideWhatShows)
    {
        struct Case
        {
            const char* whitelist;
            const char* blacklist;
            bool shows;
        };
        // Each list is split at commas and a piece matches when it lies within the application id,
        // not the other way round. "com.corvane.other" therefore does not match
        // "com.corvane.corvella", while "CORVANE.corv" does. An empty piece lies within any text,
        // which is why a trailing comma matters although an empty list does not.
        const Case cases[] = {
            { "", "", true },                           // an empty whitelist admits all
            { "com.corvane.other", "", false },         // a whitelist that does not name us
            { "other, CORVANE.corv", "", true },        // substrings in any case, pieces trimmed
            { "other,", "", true },                     // a trailing comma is an empty piece: matches all
            { "", "  Corvella ", false },               // blacklisted by a substring
            { "", "lumistep", true },                   // another application's blacklist
            { "corvella", "corvane", false },           // the blacklist wins
            { "", "lumistep,", false },                 // an empty blacklist piece blocks all
        };
        auto controller = makeController();
        for (const auto& c : cases)
        {
            // Built by hand and asked directly, with no download, so the two lists are all that
            // differs between the cases.
            SxNewsObject entry("https://example.invalid/1.newsObject", &recorder, controller.get());
            entry.imageURL = "https://example.invalid/1.png";
            entry.whitelistString = c.whitelist;
            entry.blacklistString = c.blacklist;
            EXPECT_EQ(entry.shouldShow(), c.shows) << "white '" << c.whitelist << "' black '" << c.blacklist << "'";
        }
    }

    TEST_F(NewsFeed, BlacklistedEntryIsNeitherShownNorCachedButItsIdProtectsItsFile)
    {
        // The lists are part of the descriptor, so that has to be fetched before the entry can be
        // ruled out. The picture and the cache file come after that decision.
        serveEntry(4, { { "blacklistString", "corvella" } });
        serveList({ line(4) });
        auto controller = makeController();
        runUpdate(*controller);
        EXPECT_TRUE(controller->getShown().empty());
        EXPECT_TRUE(cacheFiles().isEmpty());
        EXPECT_EQ(requestsTo("/img/4.png"), 0) << "a filtered entry's picture is not fetched";
        // An update with nothing to show still reports its badge.
        EXPECT_EQ(recorder.badges.back(), (Badge { 0, 0 }));
    }

    TEST_F(NewsFeed, DuplicateIdsGiveOneEntryAndThePopoverListsByDecreasingId)
    {
        for (int id : { 3, 12, 7 })
            serveEntry(id);
        // 12 is listed twice and the ids are out of order; the result is 12, 7, 3 whatever the
        // order of the lines.
        serveList({ line(3), line(12), line(7), line(12) });
        auto controller = makeController();
        runUpdate(*controller);
        EXPECT_EQ(shownIds(*controller), std::vector<int>({ 12, 7, 3 }));
        EXPECT_EQ(recorder.badges.back(), (Badge { 3, 3 }));

        juce::TextButton newsButton("newsButton");
        main.addAndMakeVisible(newsButton);
        newsButton.setBounds(600, 1, 50, 30);
        controller->controlChanged(&newsButton);
        auto* popover = controller->getPopover();
        ASSERT_NE(popover, nullptr);
        EXPECT_EQ(popover->getNumItems(), 3);
        // A row is 127 high, so three make 381. That is below the cap of 450, and content and
        // inner component have the same height.
        EXPECT_EQ(popover->getInner()->getHeight(), 3 * 127);
        EXPECT_EQ(popover->getContent()->getWidth(), 375);
        EXPECT_EQ(popover->getContent()->getHeight(), 3 * 127) << "under the 450 maximum";

        // A click on the second row opens the entry with the second-largest id.
        auto* row = popover->getItemButton(1);
        ASSERT_NE(row, nullptr);
        row->triggerClick();
        // triggerClick only posts the click, so nothing has happened until messages are pumped.
        widgettest::pumpMessages(30);
        EXPECT_EQ(recorder.links, juce::StringArray({ "https://example.invalid/news/7" }));
        EXPECT_EQ(popover->getNewsCallOutBox(), nullptr) << "a choice closes the popover";
        // Opening the popover marks all three entries as seen, not just the one that was clicked.
        EXPECT_EQ(recorder.badges.back(), (Badge { 3, 0 }));
        main.removeChildComponent(&newsButton);
    }

    TEST_F(NewsFeed, PopoverChoiceOutsideShownOrWithoutHttpsOpensNothing)
    {
        serveEntry(2, { { "navigateToURL", "http://example.invalid/plain" } });
        serveEntry(5, { { "navigateToURL", "file:///etc/passwd" } });
        serveEntry(9);
        serveList({ line(2), line(5), line(9) });
        auto controller = makeController();
        runUpdate(*controller);
        ASSERT_EQ(controller->getShown().size(), 3u);

        // Sorted by falling id, index 0 is entry 9, 1 is the file address of entry 5 and 2 the
        // plain http address of entry 2. With three entries, 3 is the first index past the end.
        // The addresses are judged when a row is chosen: all three entries are listed, but just
        // the https one opens.
        for (int index : { -1, 3, 100, 1, 2 })
            controller->popoverItemSelected(nullptr, index);
        EXPECT_TRUE(recorder.links.isEmpty()) << recorder.links.joinIntoString(" ");
        controller->popoverItemSelected(nullptr, 0);
        EXPECT_EQ(recorder.links, juce::StringArray({ "https://example.invalid/news/9" }));
    }

    TEST_F(NewsFeed, IdGoneFromTheListDeletesItsFile)
    {
        serveEntry(5);
        serveEntry(6);
        serveList({ line(5), line(6) });
        {
            auto controller = makeController();
            runUpdate(*controller);
            openAndClosePopover(*controller);
        }
        ASSERT_EQ(cacheFiles(), juce::StringArray({ "5.newsObject", "6.newsObject", "News.plist" }));
        // Replaces the first list, so the next start finds 5 in the folder but no longer in the
        // feed.
        serveList({ line(6) });
        auto controller = makeController();
        runUpdate(*controller);
        // News.plist is not named by any list line and must survive the clean-up.
        EXPECT_EQ(cacheFiles(), juce::StringArray({ "6.newsObject", "News.plist" }));
        EXPECT_EQ(shownIds(*controller), std::vector<int>({ 6 }));
    }

    TEST_F(NewsFeed, ListThatDidNotArriveKeepsAndShowsTheCache)
    {
        serveEntry(8);
        serveList({ line(8) });
        {
            auto controller = makeController();
            runUpdate(*controller);
        }
        struct Case
        {
            const char* what;
            std::function<void()> breakServer;
        };
        // In each case the list is not usable, so it must not count as an empty one, which would
        // delete the file of entry 8. The lines for 9 and 10 would add entries if a failed body
        // were read after all. Offline comes last because it changes the host, and later cases
        // would no longer reach the server.
        const Case cases[] = {
            { "server error", [&] { serveList({}, 500); } },
            { "not found with lines", [&] { serveList({ line(9) }, 404); } },
            { "cut short", [&] { server.answer(listPath, servicetest::cutShort(line(9) + "\n" + line(10), 10)); } },
            { "offline", [&] { getOnlineServiceSettings().makerHost = servicetest::refusedAddress(); } },
        };
        for (const auto& c : cases)
        {
            c.breakServer();
            auto controller = makeController();
            runUpdate(*controller);
            EXPECT_EQ(cacheFiles(), juce::StringArray({ "8.newsObject" })) << c.what;
            EXPECT_EQ(shownIds(*controller), std::vector<int>({ 8 })) << c.what;
            // The popover was not opened in this test, so entry 8 stays unseen.
            EXPECT_EQ(recorder.badges.back(), (Badge { 1, 1 })) << c.what;
        }
    }

    TEST_F(NewsFeed, RemoteNamesThatAreNotDigitsTouchNoFile)
    {
        // Files the lines' names would reach.
        const auto outside = outer.getChildFile("x.newsObject");
        outside.replaceWithText("keep");
        folder.getChildFile("x.newsObject").replaceWithText("not a plist");
        serveEntry(3);
        server.answer("/x.newsObject", servicetest::replyWith(200, feedtest::plistText({ { "newsID", "3" } })));
        // None of these may become an entry except 3: two climb out of the folder, one is a name
        // without digits, one hides a slash behind "%2F", one has a letter after its digit, and
        // one is all digits but ten of them.
        serveList({ "../../x.newsObject", "../x.newsObject", address("/x.newsObject"), address("/news/..%2F.newsObject"),
                    address("/news/3a.newsObject"), address("/news/1234567890.newsObject"), line(3) });
        auto controller = makeController();
        runUpdate(*controller);
        EXPECT_EQ(shownIds(*controller), std::vector<int>({ 3 }));
        EXPECT_EQ(requestsTo("/x.newsObject"), 0) << "a line without an all-digit name is skipped";
        EXPECT_EQ(outside.loadFileAsString(), "keep");
        EXPECT_EQ(cacheFiles(), juce::StringArray({ "3.newsObject" })) << "the stale non-digit file goes, nothing else is made";
    }

    TEST_F(NewsFeed, BadBodiesAndFilesNeitherCrashNorHang)
    {
        // Cache and seen list that are not what they claim.
        folder.getChildFile("40.newsObject").replaceWithText("<plist><dict><key>newsID</key><string>40");
        folder.getChildFile("41.newsObject").replaceWithText(juce::String::repeatedString("\x01\x02", 500));
        // A well-formed file with a damaged picture: the number before the dot does not fit the
        // four characters after it, so reading the plist succeeds and the picture itself has to be
        // refused.
        SxPropertySet forged;
        forged.setIntValue("newsID", 42);
        forged.setStringValue("newsURL", "https://example.invalid/42.newsObject");
        forged.setStringValue("imageURL", "https://example.invalid/42.png");
        forged.setStringValue("image", "99999999999.AAAA");
        sxfeed::writePlistFile(folder.getChildFile("42.newsObject"), forged);
        // The seen list is damaged as well, which must neither stop the update nor hide entry 25.
        folder.getChildFile("News.plist").replaceWithText("<plist><dict><key>");

        server.answer("/news/20.newsObject", servicetest::cutShort(feedtest::plistText({ { "newsID", "20" } }), 12));
        server.answer("/news/21.newsObject", servicetest::replyWith(200, "not xml at all <<<"));
        // Over the text limit by 100 bytes, and made of nothing but opening brackets, a poor thing
        // to hand to an XML parser.
        server.answer("/news/22.newsObject", servicetest::replyWith(200, std::string(sxfeed::maxTextBytes + 100, '<')));
        serveEntry(23);
        // Set after serveEntry, which answers the same path with a valid picture. Entries 23 and
        // 24 have good descriptors, so the picture alone keeps them from being shown.
        server.answer("/img/23.png", servicetest::replyWith(200, feedtest::hugeDeclaredPng()));
        serveEntry(24);
        server.answer("/img/24.png", servicetest::replyWith(200, "\xff\xd8\xff\xe0 not really a jpeg"));
        serveEntry(25);
        // The bare 40, 41 and 42 name the ids of the damaged cache files. An id that is not in the
        // list has its file deleted, so without them the files would go as stale.
        serveList({ address("/news/20.newsObject"), address("/news/21.newsObject"), address("/news/22.newsObject"),
                    line(23), line(24), line(25), "40", "41", "42" });
        auto controller = makeController();
        runUpdate(*controller);
        EXPECT_EQ(shownIds(*controller), std::vector<int>({ 25 }));
        EXPECT_EQ(recorder.badges.back(), (Badge { 1, 1 })) << "an unreadable seen list counts all as unseen";

        openAndClosePopover(*controller);
        const auto seen = sxfeed::readPlistFile(controller->getSeenListFile());
        ASSERT_TRUE(seen.has_value()) << "marking seen writes a fresh list";
        EXPECT_TRUE(seen->getBoolValue("25Viewed"));
    }

    TEST_F(NewsFeed, HugeListBodyIsRefused)
    {
        serveEntry(3);
        std::string body = line(3) + "\n";
        // Stops with the first line that takes the body past the limit. Every line is valid by
        // itself, so a list that was cut at the limit and read anyway would fetch entry 3; the
        // count of 0 shows the body is refused whole.
        while (body.size() <= sxfeed::maxTextBytes)
            body += line(3) + "\n";
        server.answer(listPath, servicetest::replyWith(200, body));
        auto controller = makeController();
        runUpdate(*controller);
        EXPECT_TRUE(controller->getShown().empty());
        EXPECT_EQ(requestsTo(descriptorPath(3)), 0);
    }

    TEST_F(NewsFeed, DestroyingTheControllerAbortsAStalledFetch)
    {
        server.answer(listPath, servicetest::stalledFor(20000));
        // The controller is destroyed when the lambda ends, so the time measured includes its
        // destructor. The wait inside makes sure the fetch has reached the server before that.
        const auto taken = servicetest::millisecondsTaken([&] {
            auto controller = makeController();
            controller->startNewsUpdate();
            ASSERT_TRUE(feedtest::waitFor([&] { return !server.requests().empty(); }));
        });
        EXPECT_LT(taken, 3000) << "the download is stopped, not waited out";
        // An aborted update reports no badge, neither during destruction nor before it.
        EXPECT_TRUE(recorder.badges.empty());
    }

    TEST_F(NewsFeed, PopoverScreenshot)
    {
        const juce::Colour colours[] = { juce::Colours::tomato, juce::Colours::seagreen, juce::Colours::steelblue,
                                         juce::Colours::goldenrod };
        std::vector<std::string> lines;
        for (int id = 1; id <= 4; ++id)
        {
            serveEntry(id);
            server.answer("/img/" + std::to_string(id) + ".png",
                          servicetest::replyWith(200, feedtest::pngBytes(375, 127, colours[id - 1])));
            lines.push_back(line(id));
        }
        serveList(lines);
        auto controller = makeController();
        runUpdate(*controller);

        juce::TextButton newsButton("newsButton");
        main.addAndMakeVisible(newsButton);
        newsButton.setBounds(450, 1, 50, 30);
        controller->controlChanged(&newsButton);
        ASSERT_NE(controller->getPopover()->getNewsCallOutBox(), nullptr);
        // Four rows would need 508.
        EXPECT_EQ(controller->getPopover()->getContent()->getHeight(), 450) << "four rows of 127 are capped";
        widgettest::pumpMessages(50);
        const auto shot = widgettest::snapshot(main);
        EXPECT_TRUE(widgettest::keepArtefact(shot, "news_popover.png").existsAsFile());
        // The first (newest, id 4) row's colour shows inside the box below the button.
        const auto* box = controller->getPopover()->getNewsCallOutBox();
        // Forty pixels below the border is well inside the first row of 127, so the pixel belongs
        // to entry 4, whose colour is the last in the array.
        const auto inside = box->getBounds().getCentre().withY(box->getY() + SxCallOutBox::borderSize + 40);
        const auto pixel = shot.getPixelAt(inside.x, inside.y);
        // Goldenrod has red 218 and blue 32, white has 255 for both, so either check tells the row
        // from a blank background.
        EXPECT_NEAR(pixel.getRed(), juce::Colours::goldenrod.getRed(), 20);
        EXPECT_LT(pixel.getBlue(), 90) << "not the white behind the rows";
        main.removeChildComponent(&newsButton);
    }
}

namespace
{
    // Pictures are measured from their headers before decoding; a reader that misses a format
    // refuses every picture of it.
    TEST(FeedPictures, DeclaredSizesAreReadFromEachFormatsHeader)
    {
        const auto picture = widgettest::solidPicture(37, 23, juce::Colours::purple);
        juce::PNGImageFormat png;
        juce::JPEGImageFormat jpeg;
        juce::GIFImageFormat gif;
        struct Case
        {
            const char* what;
            std::string bytes;
            bool readable;
        };
        auto encoded = [&](juce::ImageFileFormat& format) {
            juce::MemoryOutputStream out;
            format.writeImageToStream(picture, out);
            return std::string((const char*) out.getData(), out.getDataSize());
        };
        const Case cases[] = {
            { "png", encoded(png), true },
            { "jpeg", encoded(jpeg), true },
            { "gif header", std::string("GIF89a\x25\0\x17\0", 10), true },
            { "jpeg cut before its frame", encoded(jpeg).substr(0, 20), false },
            { "empty", {}, false },
            { "text", "hello there, no picture", false },
        };
        for (const auto& c : cases)
        {
            int width = 0, height = 0;
            EXPECT_EQ(sxfeed::readDeclaredImageSize(c.bytes.data(), c.bytes.size(), width, height), c.readable) << c.what;
            // Width and height are compared only after a successful read; for the other cases
            // their content is not part of the contract.
            if (c.readable)
                EXPECT_EQ(juce::Point<int>(width, height), juce::Point<int>(37, 23)) << c.what;
        }
        const auto huge = feedtest::hugeDeclaredPng();
        // Refused for the size its header declares, so that no memory is set aside for the pixels.
        EXPECT_FALSE(sxfeed::decodeBoundedImage(huge.data(), huge.size()).isValid());
        const auto text = sxfeed::encodeImageText(picture);
        // Encoding and decoding give back the picture's size, which shows that the two refusals
        // below come from the altered text.
        EXPECT_EQ(sxfeed::decodeImageText(text).getBounds(), picture.getBounds());
        // Keeps the valid data and changes just the number in front of the dot, so the number
        // alone must be enough for a refusal. The next line has a number with no data at all.
        EXPECT_FALSE(sxfeed::decodeImageText("4000000000." + text.fromFirstOccurrenceOf(".", false, false)).isValid());
        EXPECT_FALSE(sxfeed::decodeImageText("12.").isValid());
    }
}
