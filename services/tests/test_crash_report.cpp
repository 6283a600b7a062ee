// The crash check and upload, with the shared folder in a temporary folder, the question
// answered by the test and the upload going to the loopback server.
#include "ServiceTestSupport.h"

#include "SxCrashReport.h"

#include "foundation/tests/UniqueTempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <thread>

namespace
{
    constexpr const char* uploadPath = "/style/js/emailcrashvtwo.php";

    // Takes the user's place in the crash check. The OK/Cancel question gets whatever sendReport
    // holds as its answer, and its text is kept, so a test can both choose the reply and count how
    // often it was asked.
    struct ScriptedQuestions : SxQuestionDialogs
    {
        // Leaves no trace in asked, so a crash check that put its question through this dialog
        // would fail the tests that expect one entry there.
        Answer askYesNoCancel(const juce::String&, const juce::String&) override { return cancel; }
        bool askOkCancel(const juce::String& title, const juce::String& message) override
        {
            // Title and message form one entry, joined by "|", so asked.size() is the number of
            // questions and not of strings.
            asked.add(title + "|" + message);
            return sendReport;
        }

        bool sendReport = true;
        juce::StringArray asked;
    };

    struct CrashReport : servicetest::OnlineServicesTest
    {
        void SetUp() override
        {
            OnlineServicesTest::SetUp();
            // Set before getDumpFolder() is called, so that the dumps land in this test's own
            // folder and TearDown can remove them with one recursive delete.
            places.commonFolder = makeUniqueTempFolder("corvella-crashes");
            ASSERT_TRUE(places.getDumpFolder().createDirectory());
        }

        void TearDown() override
        {
            places.commonFolder.deleteRecursively();
            OnlineServicesTest::TearDown();
        }

        // Writes a dump below the dump folder and makes its parent first, so "later/b.dmp" also
        // creates "later". It checks with EXPECT because ASSERT needs a function that returns
        // void, and this one hands back the file.
        juce::File dump(const juce::String& relativePath, const juce::String& content = "dump bytes")
        {
            const auto file = places.getDumpFolder().getChildFile(relativePath);
            EXPECT_TRUE(file.getParentDirectory().createDirectory());
            EXPECT_TRUE(file.replaceWithText(content));
            return file;
        }

        // Opens the list anew on each call, so the answer is what the crash check saved to disk.
        // With nothing recorded it is an empty string.
        juce::String knownNames() const
        {
            juce::PropertiesFile list(places.getKnownDumpListOptions());
            return list.getValue("crashDumpNames");
        }

        void setKnownNames(const juce::String& names) const
        {
            juce::PropertiesFile list(places.getKnownDumpListOptions());
            list.setValue("crashDumpNames", names);
            // The names have to be on disk before check() runs, as the crash check gets only the
            // places and not this object.
            ASSERT_TRUE(list.save());
        }

        void check() { offerCrashReport(places, questions); }

        SxCrashReportPlaces places;
        ScriptedQuestions questions;
    };
}

TEST_F(CrashReport, TwoNewDumpsGiveOneQuestionAndOneUploadOfTheFirst)
{
    dump("a.dmp", "first dump\r\ncontent");
    dump("later/b.dmp");
    check();

    ASSERT_EQ(questions.asked.size(), 1);
    EXPECT_EQ(questions.asked[0], "Send Crash Report?|We detected that a Corvane App crashed the last time it ran. "
                                  "Would you like to send the crash report?");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, uploadPath);
    // The three text fields and the dump file.
    ASSERT_EQ(requests[0].parts.size(), 4u);
    EXPECT_EQ(requests[0].part("message")->content, servicetest::testAppName);
    EXPECT_EQ(requests[0].part("filename")->content, "a.dmp");
    EXPECT_EQ(requests[0].part("sysinfo")->content, makeCrashReportSystemInfo().toStdString());
    const auto* file = requests[0].part("crashdump");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->fileName, "a.dmp");
    EXPECT_EQ(file->contentType, "text/plain");
    EXPECT_EQ(file->content, "first dump\r\ncontent");
    // Names are recorded back to back with no separator and without their folder: "a.dmp" and
    // "later/b.dmp" give "a.dmpb.dmp". Both are recorded although only the first was uploaded,
    // which is why b.dmp raises no question later.
    EXPECT_EQ(knownNames(), "a.dmpb.dmp");
    EXPECT_TRUE(places.commonFolder.getChildFile("Crashes.plist").existsAsFile());

    check();
    EXPECT_EQ(questions.asked.size(), 1);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(CrashReport, DeclinedOrFailedReportsStillRecordTheDumpsSoTheNextCheckAsksNothing)
{
    struct Case
    {
        const char* name;
        bool send;
        int status;
        bool refused;
    };
    for (const auto& c : { Case { "declined", false, 200, false }, Case { "error page", true, 500, false },
                           Case { "stalled", true, 0, false }, Case { "refused", true, 200, true } })
    {
        SCOPED_TRACE(c.name);
        // Each round needs a dump name that is not recorded yet, or no question would come. "error
        // page" gives "errorpage.dmp".
        const juce::String name = juce::String(c.name).removeCharacters(" ") + ".dmp";
        dump(name);
        questions.sendReport = c.send;
        // Assigned in every round, so that no round depends on the address an earlier one left
        // behind.
        getOnlineServiceSettings().makerHost = c.refused ? servicetest::refusedAddress() : server.getBaseAddress();
        // Status 0 in the table selects a server that stalls instead of a reply with a code.
        server.answer(uploadPath, c.status == 0 ? servicetest::stalledFor(20000) : servicetest::replyWith(c.status, "x"));
        const auto before = questions.asked.size();

        const auto ms = servicetest::millisecondsTaken([&] { check(); });
        EXPECT_LT(ms, servicetest::testTotalTimeoutMs + 1500);
        EXPECT_EQ(questions.asked.size(), before + 1);
        // The new name is at the end because the list grows by appending; the earlier rounds'
        // names stay in front of it.
        EXPECT_TRUE(knownNames().endsWith(name));

        check();
        EXPECT_EQ(questions.asked.size(), before + 1);
    }
    // Only the ones the user agreed to, and that reached the server, arrived.
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(CrashReport, ADumpWhoseNameLiesInsideARecordedNameCountsAsSeen)
{
    // Seen means that the dump's name occurs somewhere in the recorded text, in any case.
    // "Crash-2024.dmp" is found inside "BigCrash-2024.dmp", "bigcrash-2024.DMP" matches it apart
    // from case, and "old.dmp" is there as it stands. The list must also stay as it was, with no
    // name added twice.
    setKnownNames("old.dmpBigCrash-2024.dmp");
    dump("Crash-2024.dmp");
    dump("bigcrash-2024.DMP");
    dump("old.dmp");
    check();

    EXPECT_TRUE(questions.asked.isEmpty());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(knownNames(), "old.dmpBigCrash-2024.dmp");
}

TEST_F(CrashReport, OnlyRegularFilesCountAndNoLinkIsFollowed)
{
    const auto outside = places.commonFolder.getChildFile("outside");
    ASSERT_TRUE(outside.createDirectory());
    const auto secret = outside.getChildFile("secret.txt");
    ASSERT_TRUE(secret.replaceWithText("not a dump"));
    const auto dumps = places.getDumpFolder();
    ASSERT_EQ(::symlink(secret.getFullPathName().toRawUTF8(), dumps.getChildFile("link.dmp").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ(::symlink(outside.getFullPathName().toRawUTF8(), dumps.getChildFile("linkedFolder").getFullPathName().toRawUTF8()), 0);
    // A pipe without a writer blocks whoever opens it for plain reading, so a check that treated
    // it as a dump could hang here.
    ASSERT_EQ(::mkfifo(dumps.getChildFile("pipe.dmp").getFullPathName().toRawUTF8(), 0600), 0);

    check();
    EXPECT_TRUE(questions.asked.isEmpty());
    // Skipped entries are not recorded either.
    EXPECT_EQ(knownNames(), "");

    const auto real = dump("real.dmp");
    // The real dump is listed alone while the two links and the pipe still lie beside it.
    EXPECT_EQ(listCrashDumps(dumps), juce::Array<juce::File> { real });
    check();
    EXPECT_EQ(questions.asked.size(), 1);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].part("filename")->content, "real.dmp");
    EXPECT_EQ(knownNames(), "real.dmp");
}

TEST_F(CrashReport, AMissingDumpFolderAsksNothing)
{
    setKnownNames("kept.dmp");
    places.getDumpFolder().deleteRecursively();
    check();
    EXPECT_TRUE(questions.asked.isEmpty());
    // An absent folder does not clear the record, so dumps already asked about stay known.
    EXPECT_EQ(knownNames(), "kept.dmp");
}

TEST(CrashReportSystemInfo, EightLinesInTheLayoutTheServiceReads)
{
    using juce::SystemStats;
    const auto text = makeCrashReportSystemInfo();
    EXPECT_FALSE(text.endsWith("\r\n"));

    juce::StringArray lines;
    lines.addTokens(text, "\r\n", {});
    // Each of the two characters is a break of its own, so a "\r\n" leaves an empty token between
    // two lines, which has to go before the comparison.
    lines.removeEmptyStrings();
    const juce::StringArray expected {
        "App Architecture : x64",
        "CPU Vendor : " + SystemStats::getCpuVendor(),
        "CPU Speed : " + juce::String(SystemStats::getCpuSpeedInMegahertz()) + " mhz",
        "CPU Num of Cores/Threads : " + juce::String(SystemStats::getNumCpus()),
        "Memory Size : " + juce::String(SystemStats::getMemorySizeInMegabytes()) + " mbs",
        "OS Name : " + SystemStats::getOperatingSystemName(),
        juce::String("OS Architecture : ") + (SystemStats::isOperatingSystem64Bit() ? "x64" : "x32"),
        "OS Type : " + juce::String((int) SystemStats::getOperatingSystemType()),
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(text.length() - expected.joinIntoString("").length(), 7 * 2);
}

TEST(CrashDumpFinished, HandsBackWhetherTheDumpWasWritten)
{
    // Off the message thread, as a dump writer calls it: no window, the flag unchanged.
    for (const bool written : { true, false })
    {
        // Starts as the opposite of the expected value, so the comparison fails unless the call's
        // result really reaches it.
        bool answer = ! written;
        std::thread writer([&] { answer = crashDumpFinished(nullptr, nullptr, nullptr, nullptr, nullptr, written); });
        writer.join();
        EXPECT_EQ(answer, written);
    }
}
