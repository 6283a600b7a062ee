// The sixteen deliverables as a host meets them: each module loads, its resources parse back
// with its own row of the table, and the faults a host or a machine can cause give their codes.
#include "plugin/testhost/PluginTestHost.h"
#include "plugin/testhost/TemporaryHome.h"

#include "plugin/handover/HostExchangeFormat.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

using namespace plugintest;

namespace
{
    // One line of the deliverables table, its eight fields in column order. readTable fills it by
    // position, so the members must stay in the order of the columns.
    struct TableRow
    {
        juce::String fileName, menuName, terminologyName, caption, appKey, productName;
        int handling;
        juce::String guid;
    };

    std::vector<TableRow> readTable()
    {
        std::vector<TableRow> rows;
        juce::StringArray lines;
        lines.addLines(juce::File(CORVELLA_DELIVERABLES_TABLE).loadFileAsString());
        for (const auto& line : lines)
        {
            if (line.isEmpty() || line.startsWith("#"))
                continue;
            const auto f = juce::StringArray::fromTokens(line, "|", "");
            // A line with another number of fields is dropped without a message; the first test
            // notices it because it insists on sixteen rows.
            if (f.size() == 8)
                rows.push_back({ f[0], f[1], f[2], f[3], f[4], f[5], f[6].getIntValue(), f[7] });
        }
        return rows;
    }

    juce::File moduleFile(const TableRow& row)
    {
        return juce::File(CORVELLA_PLUGIN_FOLDER).getChildFile(row.fileName + ".8bf");
    }

    // A module that does not load is reported here with its error, but the null pointer is still
    // returned, so callers have to assert on it before use.
    std::unique_ptr<PluginTestHost> loadModule(const TableRow& row)
    {
        juce::String error;
        auto host = PluginTestHost::load(moduleFile(row), error);
        EXPECT_NE(host, nullptr) << row.fileName << ": " << error;
        return host;
    }

    // The list is compared as a vector, so the order of the properties counts as well as their
    // presence.
    std::vector<uint32_t> expectedKeys()
    {
        return { piFourCharCode("kind"), piFourCharCode("name"), piFourCharCode("catg"), piFourCharCode("vers"),
                 piFourCharCode("8664"), piFourCharCode("mode"), piFourCharCode("hstm"), piFourCharCode("enbl"),
                 piFourCharCode("ms32"), piFourCharCode("flly"), piFourCharCode("fici") };
    }

    // Drops root's right to write anywhere while it lives, so a folder's mode counts.
    class WithoutRootRights
    {
    public:
        // Root may write into a folder whatever its mode, which would keep the expected failure
        // from happening. For an ordinary user nothing changes.
        WithoutRootRights() : wasRoot(::geteuid() == 0)
        {
            if (wasRoot)
            {
                // Changes just the effective user; the real user remains root, which is what lets
                // the destructor switch back. EXPECT is used because a fatal assertion cannot
                // return from a constructor.
                EXPECT_EQ(::seteuid(65534), 0);
            }
        }
        ~WithoutRootRights()
        {
            if (wasRoot)
            {
                EXPECT_EQ(::seteuid(0), 0);
            }
        }

    private:
        bool wasRoot;
    };

    // Files may grow to this many bytes while it lives; a write beyond fails as on a full disk.
    class FileSizeLimit
    {
    public:
        explicit FileSizeLimit(rlim_t bytes)
        {
            ::getrlimit(RLIMIT_FSIZE, &previous);
            // Beyond the limit the system sends SIGXFSZ, which by default ends the process.
            // Ignored, it lets the write return an error that the plug-in can handle.
            previousHandler = std::signal(SIGXFSZ, SIG_IGN);
            // Lowers the soft limit and keeps the hard one, so the old value can be set again
            // without special rights. The limit holds for the whole process, so an object of this
            // class should live no longer than the run it is meant for.
            rlimit limited { bytes, previous.rlim_max };
            ::setrlimit(RLIMIT_FSIZE, &limited);
        }
        ~FileSizeLimit()
        {
            ::setrlimit(RLIMIT_FSIZE, &previous);
            // The old handler returns after the limit is lifted; in the other order a write in
            // between could end the process.
            std::signal(SIGXFSZ, previousHandler);
        }

    private:
        rlimit previous {};
        void (*previousHandler)(int) = nullptr;
    };
}

TEST(PluginModules, EveryDeliverableLoadsAndCarriesTheResourcesOfItsRow)
{
    const auto rows = readTable();
    ASSERT_EQ(rows.size(), 16u);
    // Collects the scopes of all rows; a set keeps equal ones once, so two rows with the same
    // identifier would leave it smaller than the table.
    std::set<juce::String> scopes;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.fileName);
        const auto host = loadModule(row);
        ASSERT_NE(host, nullptr);
        juce::String error;
        const auto list = host->readPropertyList(error);
        ASSERT_TRUE(list) << error;
        EXPECT_EQ(list->keys, expectedKeys());
        EXPECT_EQ(list->kind, piFourCharCode("8BFM"));
        EXPECT_EQ(juce::String(list->name), row.menuName);
        // Checks the table as well: the line before compares the name with the row, and this one
        // demands the ending whatever the row says.
        EXPECT_TRUE(juce::String(list->name).endsWith("..."));
        EXPECT_EQ(list->category, "Corvane");
        EXPECT_EQ(list->version, 0x00040000);
        EXPECT_EQ(list->entryPoint, "PluginMain");
        EXPECT_EQ(list->modeBytes, (std::array<uint8_t, 2> { 0x50, 0x00 }));
        EXPECT_EQ(list->terminologyClass, piFourCharCode("Corv"));
        EXPECT_EQ(list->terminologyEvent, piFourCharCode("Corv"));
        EXPECT_EQ(list->terminologyResource, 16000);
        EXPECT_EQ(juce::String(list->scope), row.guid);
        EXPECT_EQ(list->maxWidth, 32767);
        EXPECT_EQ(list->maxHeight, 32767);
        EXPECT_EQ(list->layerBytes, (std::array<uint8_t, 4> { 0x80, 0, 0, 0 }));
        for (int filterCase = 1; filterCase <= 7; ++filterCase)
        {
            // The filter cases are numbered from 1, the array from 0.
            const auto& info = list->filterCases[(size_t) filterCase - 1];
            // Cases 1, 4 and 6 must have flags 0x06 and the other four 0x0E; the two values differ
            // in the bit 0x08 alone.
            const bool withoutSelection = filterCase == 1 || filterCase == 4 || filterCase == 6;
            EXPECT_EQ(info.inputHandling, row.handling);
            EXPECT_EQ(info.outputHandling, row.handling);
            EXPECT_EQ(info.flags, withoutSelection ? 0x06 : 0x0E);
            EXPECT_EQ(info.reserved, 0);
        }

        const auto terminology = host->readTerminology(error);
        ASSERT_TRUE(terminology) << error;
        EXPECT_EQ(terminology->suiteName, "Corvane");
        EXPECT_EQ(juce::String(terminology->suiteDescription), row.terminologyName);
        EXPECT_EQ(juce::String(terminology->eventName), row.terminologyName);
        EXPECT_EQ(juce::String(terminology->eventDescription), row.terminologyName);
        EXPECT_EQ(terminology->suiteId, piFourCharCode("Corv"));
        EXPECT_EQ(terminology->eventClass, piFourCharCode("Corv"));
        EXPECT_EQ(terminology->replyType, piFourCharCode("null"));
        EXPECT_EQ(terminology->directType, piFourCharCode("#ImR"));
        EXPECT_EQ(terminology->directFlags, (std::array<uint8_t, 2> { 0xB0, 0x00 }));

        const auto version = host->readVersionInfo(error);
        ASSERT_TRUE(version) << error;
        EXPECT_EQ(version->fileVersion, (std::array<int16_t, 4> { 1, 0, 0, 0 }));
        EXPECT_EQ(version->get("CompanyName"), "Corvane, LLC");
        EXPECT_EQ(version->get("FileDescription"), "a Corvane Plugin");
        EXPECT_EQ(version->get("FileVersion"), "Version : Check Corvella Version");
        EXPECT_EQ(version->get("InternalName"), "Corvane");
        EXPECT_EQ(juce::String(version->get("ProductName")), row.productName);
        EXPECT_EQ(juce::String(version->get("OriginalFilename")), row.productName + ".8bf");
        scopes.insert(row.guid);
    }
    EXPECT_EQ(scopes.size(), rows.size()) << "every deliverable has a scope of its own";
}

TEST(PluginModules, OnlyEightAndSixteenBitRgbAndGreyImagesEnableTheFilter)
{
    const auto host = loadModule(readTable().front());
    ASSERT_NE(host, nullptr);
    // Four modes are accepted and five refused. RGB96 is among the refused, so being RGB is not
    // enough: the depth counts too.
    const std::pair<int16_t, bool> modes[] = {
        { plugInModeRGBColor, true },   { plugInModeGrayScale, true },   { plugInModeRGB48, true },
        { plugInModeGray16, true },     { plugInModeIndexedColor, false }, { plugInModeCMYKColor, false },
        { plugInModeLabColor, false },  { plugInModeRGB96, false },      { plugInModeBitmap, false },
    };
    for (const auto& [mode, enabled] : modes)
        EXPECT_EQ(host->isEnabledFor(mode), enabled) << "mode " << mode;

    // A host does not offer the filter for such an image at all.
    TemporaryHome home;
    auto cmyk = makeGradientDocument(plugInModeCMYKColor, 4, 8, 8);
    const auto run = host->run(cmyk);
    EXPECT_FALSE(run.offered);
    EXPECT_FALSE(home.file(HandOverFileName::image).exists());
}

// Faults around a real module; the application is a stand-in script that keeps a copy of the
// request and quits without applying.
class PluginModuleFaults : public ::testing::Test
{
protected:
    // Members are initialised in the order of declaration. The home comes first because the two
    // paths below are formed from its folder, and the document comes before the copy taken of it.
    TemporaryHome home;
    juce::File programFolder = home.getFolder().getChildFile("programs");
    juce::File captured = home.getFolder().getChildFile("captured.dat");
    HostDocument document = makeGradientDocument(plugInModeRGBColor, 4, 64, 48);
    // The untouched state that the document is compared with after each run.
    const HostDocument original = document;

    void SetUp() override
    {
        programFolder.createDirectory();
        const auto script = programFolder.getChildFile("Corvella");
        // The copy outlives the request, which is gone after a run, so a test can still read what
        // was sent. The line ending is given explicitly: with a carriage return after /bin/sh the
        // system would look for an interpreter of another name and the script would not start.
        script.replaceWithText("#!/bin/sh\ncp \"$HOME/.CorvImg.dat\" \"$HOME/captured.dat\"\n", false, false, "\n");
        script.setExecutePermission(true);
        ::setenv("CORVANE_PROGRAM_FOLDER", programFolder.getFullPathName().toRawUTF8(), 1);
    }
    // The variable belongs to the process; left set, it would point later tests at a folder that
    // no longer serves them.
    void TearDown() override { ::unsetenv("CORVANE_PROGRAM_FOLDER"); }
};

TEST_F(PluginModuleFaults, EachFaultGivesItsCodeAndLeavesTheImageUnchanged)
{
    // prepare sets the options a host fault needs, and run carries the run itself, so a case can
    // put a machine fault around it and take it away again.
    struct Case
    {
        const char* what;
        std::function<void(PluginRunOptions&)> prepare;
        std::function<PluginRunResult(PluginTestHost&, HostDocument&, const PluginRunOptions&)> run;
        OSErr expected;
    };
    const auto plainRun = [](PluginTestHost& host, HostDocument& doc, const PluginRunOptions& options) { return host.run(doc, options); };
    const juce::File folder = home.getFolder();
    const Case cases[] = {
        { "a profile folder that cannot be written", [](PluginRunOptions&) {},
          [folder](PluginTestHost& host, HostDocument& doc, const PluginRunOptions& options)
          {
              folder.setReadOnly(true);
              // Declared outside the inner block, so the result is still there after root's rights
              // have come back.
              PluginRunResult run;
              {
                  // Ends before the folder is made writable again, because the unprivileged user
                  // does not own the folder and could not change its mode.
                  WithoutRootRights unprivileged;
                  run = host.run(doc, options);
              }
              // The later cases write into the same folder and would fail with the wrong code if
              // it stayed read-only.
              folder.setReadOnly(false);
              return run;
          },
          openErr },
        { "a disk that fills while the request is written", [](PluginRunOptions&) {},
          [](PluginTestHost& host, HostDocument& doc, const PluginRunOptions& options)
          {
              // Four planes of 64 × 48 pixels at one byte each take 12288 bytes, three times the
              // limit. The file can be created but not completed, which is why writErr is expected
              // here and openErr above.
              FileSizeLimit limit(4096);
              return host.run(doc, options);
          },
          writErr },
        { "a missing host procedure", [](PluginRunOptions& o) { o.withoutDisplayPixels = true; }, plainRun, userCanceledErr },
        { "a handle the host cannot allocate", [](PluginRunOptions& o) { o.failHandleAllocation = true; }, plainRun, memFullErr },
        { "a host that refuses four planes, then three", [](PluginRunOptions& o) { o.largestPlaneCount = 2; }, plainRun, -1 },
        { "a host that refuses four planes: three go, and the user quits",
          [](PluginRunOptions& o) { o.largestPlaneCount = 3; }, plainRun, userCanceledErr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The last row of the table; the key checked after the loop is this row's, so a row
        // appended to the table changes both.
        const auto host = loadModule(readTable().back());
        ASSERT_NE(host, nullptr);
        PluginRunOptions options;
        c.prepare(options);
        // Removes what an earlier case captured. After the loop the copy can therefore come only
        // from the last case, the one that goes on with three planes.
        captured.deleteFile();

        const auto run = c.run(*host, document, options);
        EXPECT_EQ(run.result, c.expected);
        // All cases work on the same document, so a change that slipped through would show here in
        // the case that made it.
        EXPECT_TRUE(document == original);
        // No hand-over file may stay behind after a fault, or a later start could take it for a
        // request.
        EXPECT_FALSE(home.file(HandOverFileName::flag).exists());
        EXPECT_FALSE(home.file(HandOverFileName::image).exists());
    }

    // The run that went on with three planes sent them.
    const auto request = readHostExchangeRequest(captured);
    ASSERT_TRUE(request) << request.error;
    EXPECT_EQ(request->appKey, "Starkmono");
    // The high plane is inclusive, so 2 stands for the planes 0, 1 and 2.
    EXPECT_EQ(request->imageInfo.inHiPlane, 2);
}

TEST_F(PluginModuleFaults, OnlyTheWhiteMattedDeliverableGetsItsTransparentPixelsAgainstWhite)
{
    // The top-left pixel is fully transparent dark blue.
    for (int plane = 0; plane < 4; ++plane)
        document.sample(0, 0, plane) = (uint16_t) (plane == 2 ? 128 : 0);

    for (const auto& row : readTable())
    {
        // Two deliverables are enough for the comparison; which result each must give is taken
        // from its row's handling below.
        if (row.fileName != "Amorette Plugin 64" && row.fileName != "Ondelle Plugin 64")
            continue;
        SCOPED_TRACE(row.fileName);
        const auto host = loadModule(row);
        ASSERT_NE(host, nullptr);
        // A fresh copy for each row, so both deliverables start from the same image.
        auto copy = document;
        // The script quits without applying, so the run counts as cancelled; the request was sent
        // before that and is in the captured copy.
        EXPECT_EQ(host->run(copy).result, userCanceledErr);

        const auto request = readHostExchangeRequest(captured);
        ASSERT_TRUE(request) << request.error;
        // The first four bytes are the top-left pixel, its three colours and then the
        // transparency.
        const auto* pixel = static_cast<const uint8_t*>(request->pixelData.getData());
        const std::array<uint8_t, 4> sent { pixel[0], pixel[1], pixel[2], pixel[3] };
        // With alpha 0 nothing of the colour remains against white, so 0, 0, 128 becomes 255, 255,
        // 255. Otherwise the dark blue arrives as it was. Alpha stays 0 in both cases.
        const auto expected = row.handling == filterDataHandlingWhiteMat ? std::array<uint8_t, 4> { 255, 255, 255, 0 }
                                                                         : std::array<uint8_t, 4> { 0, 0, 128, 0 };
        EXPECT_EQ(sent, expected);
    }
}
