// The recommended-apps worker against the loopback server: the list, the descriptors, the icons
// and their cache, and the share dialog that shows what it fetched.
#include "ServiceTestSupport.h"

#include "SxRecommendedAppsLoader.h"

#include "foundation/tests/UniqueTempFolder.h"

#include <zlib.h>

#include <fstream>

namespace
{
    // The blacklist test relies on "lumistep" being part of this id.
    constexpr const char* appId = "com.corvane.lumistep";

    // The share dialog needs an owner to report to, but these tests choose no command, so both
    // calls do nothing.
    struct NoOwner : SxProShareDialogCallback
    {
        void shareCommandChosen(int) override {}
        void shareDialogClosed() override {}
    };

    // Values go in as text, numbers included, so the app count is served as the string "2".
    std::string plistOf(const std::vector<std::pair<const char*, juce::String>>& pairs)
    {
        SxPropertySet set;
        for (const auto& [key, value] : pairs)
            set.setValue(key, value);
        return set.createPlistXml()->toString().toStdString();
    }

    // The tests recognise this icon by its width of 12; a null image has width 0.
    std::string pngBytes()
    {
        juce::Image icon(juce::Image::ARGB, 12, 12, true);
        icon.clear(icon.getBounds(), juce::Colours::teal);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream(icon, out);
        // The size is passed explicitly because PNG data contains zero bytes, at which a string
        // built from the pointer alone would end.
        return std::string(static_cast<const char*>(out.getData()), out.getDataSize());
    }

    // Appends one PNG chunk: a four-byte length with the high byte first, the type, the data and a
    // checksum. For 13 bytes of data the length is written as 0, 0, 0, 13.
    void appendChunk(std::string& png, const char* type, const std::string& data)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back((char) ((data.size() >> shift) & 0xff));
        // Taken after the length has been written, because the checksum covers the type and the
        // data but not the length.
        const auto start = png.size();
        png.append(type, 4);
        png.append(data);
        const auto crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + start), (uInt) (png.size() - start));
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back((char) ((crc >> shift) & 0xff));
    }

    // A real picture of exactly totalBytes: one-bit grey, all black, which deflate squeezes to a
    // few kilobytes whatever its size, padded with a private chunk that readers skip. Undecoded
    // at 20000 x 20000 it costs 50 kB; decoded, 1.6 GB.
    std::string paddedBlackPng(int width, int height, std::size_t totalBytes)
    {
        std::string png("\x89PNG\r\n\x1a\n", 8);
        std::string header;
        for (const auto side : { (unsigned) width, (unsigned) height })
            for (int shift = 24; shift >= 0; shift -= 8)
                header.push_back((char) ((side >> shift) & 0xff));
        // The length 5 is needed because the text contains zero bytes. With the two sides before
        // it, the header comes to the 13 bytes PNG requires.
        header.append("\x01\x00\x00\x00\x00", 5);
        appendChunk(png, "IHDR", header);

        z_stream stream {};
        deflateInit(&stream, Z_BEST_COMPRESSION);
        // A row is one filter byte plus one bit per pixel, rounded up to whole bytes: 9 bytes for
        // a width of 64 and 2501 for 20000. All zeros means no filter and black pixels, so the
        // same buffer serves for every row.
        std::vector<Bytef> row((size_t) (width + 7) / 8 + 1, 0), out(1 << 16);
        std::string compressed;
        // Runs one pass beyond the last row. That pass supplies no input and only tells deflate to
        // finish, which writes out what it still holds.
        for (int y = 0; y <= height; ++y)
        {
            stream.next_in = row.data();
            stream.avail_in = y < height ? (uInt) row.size() : 0;
            const int flush = y < height ? Z_NO_FLUSH : Z_FINISH;
            // A full output buffer may mean that more is waiting, so deflate is called again until
            // it leaves some room.
            do
            {
                stream.next_out = out.data();
                stream.avail_out = (uInt) out.size();
                deflate(&stream, flush);
                compressed.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
            } while (stream.avail_out == 0);
        }
        deflateEnd(&stream);
        appendChunk(png, "IDAT", compressed);

        // The two chunks still to come each add 12 bytes around their data: length, type and
        // checksum. totalBytes must be at least that much above the size so far, as the
        // subtraction is unsigned and would wrap round.
        const auto padding = totalBytes - png.size() - 2 * 12;
        // In PNG the case of the letters in a chunk's type has meaning; a lower-case first letter
        // lets a reader that does not know the chunk skip it.
        appendChunk(png, "coRv", std::string(padding, '\0'));
        appendChunk(png, "IEND", {});
        return png;
    }

    // The kernel gives these fields in kilobytes: "VmRSS:   1234 kB" yields 1234 * 1024 = 1263616.
    // The result is -1 when the field or the file is not there.
    juce::int64 statusBytes(const char* field)
    {
        juce::StringArray lines;
        lines.addLines(juce::File("/proc/self/status").loadFileAsString());
        for (const auto& line : lines)
            if (line.startsWith(field))
                return line.fromFirstOccurrenceOf(":", false, false).trim().getLargeIntValue() * 1024;
        return -1;
    }

    // The process's peak resident memory starts again from what it holds now.
    bool resetPeakMemory()
    {
        // On Linux, writing 5 to this file resets the peak that VmHWM reports.
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
        return clear.good();
    }

    // Points the loader's global settings at the loopback server and a cache folder of the test's
    // own. As the settings are shared by the whole process, TearDown has to put them back, or
    // later tests would inherit them.
    struct RecommendedApps : servicetest::OnlineServicesTest
    {
        void SetUp() override
        {
            OnlineServicesTest::SetUp();
            // The cache is a subfolder of the temporary folder, which leaves room beside it to
            // look for files that escaped. TearDown deletes the parent and so removes both.
            cache = makeUniqueTempFolder("corvella-recommended").getChildFile("RecommendedApps");
            auto& settings = getRecommendedAppsSettings();
            settings.listAddress = server.addressOf("/list");
            // The %d takes the app's index, counted from zero: /app0, /app1 and so on.
            settings.descriptorAddress = server.addressOf("/app%d");
            settings.iconCacheFolder = cache;
        }

        void TearDown() override
        {
            resetRecommendedAppsSettings();
            cache.getParentDirectory().deleteRecursively();
            OnlineServicesTest::TearDown();
        }

        // The second app's icon is missing on purpose, so one run covers an app with an icon and
        // one without.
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
            // The dialog takes ownership of the worker, so a plain pointer is kept to watch it.
            // The loop below must ask the dialog first whether it still has the worker, because
            // the pointer dangles once the dialog has deleted it. It gives up after 400 rounds of
            // 10 ms, about four seconds.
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

        // JUCE has to be up before the dialog is built and stay up until it is gone, so this comes
        // first. The owner comes before the dialog, which holds a pointer to it.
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
    // The fetched apps do not appear by themselves: the content is built first, then the section
    // is added from what the worker handed over.
    dialog.buildContent();
    dialog.addRecommendedApps();
    EXPECT_EQ(dialog.getSectionTitles(), juce::StringArray("Recommended Apps"));
    ASSERT_EQ(dialog.getRows().size(), 2u);
    EXPECT_EQ(dialog.getRows()[0]->text, "Ondelle");
    EXPECT_EQ(dialog.getRows()[0]->image.getWidth(), 12);
    EXPECT_EQ(dialog.getRows()[1]->text, "Zeppik");
    // A failed icon costs the app only its picture, not its row, and leaves no file in the cache.
    EXPECT_TRUE(dialog.getRows()[1]->image.isNull());
    EXPECT_TRUE(cache.getChildFile("com.corvane.ondelle.png").existsAsFile());
    EXPECT_FALSE(cache.getChildFile("com.corvane.zeppik.png").exists());
    EXPECT_EQ(requestsTo("/icon0"), 1);

    // The second time the icon comes from the cache.
    SxRecommendedAppsLoader again(dialog, appId);
    // Called directly, without starting the thread, so the list comes back here and is not handed
    // to the dialog.
    const auto apps = again.fetchApps();
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_TRUE(apps[0]->iconCached);
    EXPECT_EQ(requestsTo("/icon0"), 1);
}

// Covers both a failing status and a successful answer that cannot be parsed. The dialog is the
// same in both rounds, so its rows are cleared in between.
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

// The server claims a hundred million apps, but with a cap of 4 only indices 0 to 3 are requested.
// Of those, one is blacklisted, one is unreadable and one is not found, which leaves a single app.
// The blacklist entry "lumistep" matches as a part of the application id.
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

// The bundle id names the cache file, so "../escaped" would land beside the cache folder. The icon
// is still used for display; it is just not stored. The recursive search also rules out a file in
// some subfolder of the cache.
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
    // The dialog is destroyed at the end of the lambda, so the measured time includes its wait for
    // the worker. The short sleep gives the worker time to get into its stalled request.
    const auto taken = servicetest::millisecondsTaken([this] {
        NoOwner other;
        SxProShareController doomed(&other);
        doomed.startRecommendedAppsLoader(std::make_unique<SxRecommendedAppsLoader>(doomed, appId));
        juce::Thread::sleep(100);
    });
    // Well before the server would answer, and before the client's own time limit.
    EXPECT_LT(taken, servicetest::testTotalTimeoutMs);
}

TEST_F(RecommendedApps, AFourMegabyteIconDeclaringTwentyThousandSquareIsRefusedWithoutAllocatingIt)
{
    constexpr std::size_t fourMiB = 4 * 1024 * 1024;
    // Four megabytes over TLS take a while under the sanitizers; the bounds are not tested here.
    getOnlineServiceSettings().limits.totalTimeoutMs = 30000;
    server.answer("/list", servicetest::replyWith(200, plistOf({ { "amountOfRecommendedApps", "1" } })));
    server.answer("/app0", servicetest::replyWith(200, plistOf({ { "bundleID", "com.corvane.ondelle" },
                                                                  { "productName", "Ondelle" },
                                                                  { "IconURL", server.addressOf("/icon") } })));
    const auto cacheFile = cache.getChildFile("com.corvane.ondelle.png");
    // The cache cases place their file before any loader has run, so the folder must already
    // exist.
    ASSERT_TRUE(cache.createDirectory());

    // The same bytes at a sane size come through: what refuses the large one is its pixel count.
    struct Case
    {
        int side;
        bool fromCache;
        int iconWidth;
    };
    // Each large picture follows a small one of the same byte size by the same route. The small
    // one proves that the route works, so a missing large icon means a refusal and not a broken
    // setup.
    for (const auto& c : { Case { 64, false, 64 }, Case { 20000, false, 0 }, Case { 64, true, 64 }, Case { 20000, true, 0 } })
    {
        const auto png = paddedBlackPng(c.side, c.side, fourMiB);
        ASSERT_EQ(png.size(), fourMiB);
        const auto where = juce::String(c.side) + (c.fromCache ? " from the cache" : " from the network");
        // Without this, the icon cached in the first round would answer the second one, and the
        // large picture would never be fetched.
        cacheFile.deleteFile();
        if (c.fromCache)
        {
            ASSERT_TRUE(cacheFile.replaceWithData(png.data(), png.size()));
        }
        // In the cache cases the server has no icon, so one that appears can only have come from
        // the file.
        server.answer("/icon", c.fromCache ? servicetest::replyWith(404, "none") : servicetest::replyWith(200, png));

        // Measured after the picture has been built, so its four megabytes are not counted as
        // growth. The peak is reset before the fetch, or an earlier, higher peak would be reported
        // instead.
        const auto residentBefore = statusBytes("VmRSS:");
        ASSERT_TRUE(resetPeakMemory());
        SxRecommendedAppsLoader loader(dialog, appId);
        const auto apps = loader.fetchApps();
        const auto peakGrowth = statusBytes("VmHWM:") - residentBefore;

        ASSERT_EQ(apps.size(), 1u) << where;
        EXPECT_EQ(apps[0]->icon.getWidth(), c.iconWidth) << where;
        // True in just one of the four cases, the small picture from the cache: a cached file that
        // is refused does not count as a cached icon.
        EXPECT_EQ(apps[0]->iconCached, c.fromCache && c.iconWidth > 0) << where;
        // Decoded, the large picture alone takes 1.6 GB; the fetch and its copies (and the
        // sanitizer's hold on freed memory) stay far below half of that.
        EXPECT_LT(peakGrowth, (juce::int64) 20000 * 20000 * 4 / 2) << where;
        // A refused download is not written to the cache, while a refused file that was already
        // there stays in place.
        if (c.iconWidth == 0)
        {
            EXPECT_EQ(cacheFile.existsAsFile(), c.fromCache) << where << ": nothing new is cached";
        }
    }
}
