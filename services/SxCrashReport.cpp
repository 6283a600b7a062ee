#include "SxCrashReport.h"

#include "SxOnlineServiceSettings.h"

#include "app/SxFileDialogs.h"

#include "foundation/SxAppDataFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <iostream>

namespace
{
    constexpr const char* knownDumpsKey = "crashDumpNames";
    constexpr const char* uploadPath = "/style/js/emailcrashvtwo.php";
    // A folder of crash dumps holds a handful; the cap keeps a runaway folder from stalling start-up.
    constexpr int maximumDumpsListed = 10000;

    bool isRegularFileNotLink(const juce::File& file)
    {
        struct stat info {};
        return ::lstat(file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG(info.st_mode);
    }

    juce::String line(const juce::String& name, const juce::String& value)
    {
        return name + " : " + value;
    }
}

juce::PropertiesFile::Options SxCrashReportPlaces::getKnownDumpListOptions() const
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Crashes";
    options.filenameSuffix = "plist";
    // An absolute folder name: the list lies in the shared folder on every system.
    options.folderName = commonFolder.getFullPathName();
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    return options;
}

SxCrashReportPlaces SxCrashReportPlaces::standard()
{
    return { SxAppDataFolder::getFolder().getSiblingFile("CorvaneCommon") };
}

juce::Array<juce::File> listCrashDumps(const juce::File& dumpFolder)
{
    juce::Array<juce::File> dumps;

    for (const auto& entry : juce::RangedDirectoryIterator(dumpFolder, true, "*", juce::File::findFiles,
                                                           juce::File::FollowSymlinks::no))
    {
        if (dumps.size() >= maximumDumpsListed)
            break;
        if (isRegularFileNotLink(entry.getFile()))
            dumps.add(entry.getFile());
    }

    // The directory's own order differs between file systems; path order makes "the first" one.
    std::sort(dumps.begin(), dumps.end(),
              [](const juce::File& a, const juce::File& b) { return a.getFullPathName() < b.getFullPathName(); });
    return dumps;
}

void offerCrashReport()
{
    SxNativeQuestionDialogs native;
    offerCrashReport(SxCrashReportPlaces::standard(), native);
}

void offerCrashReport(const SxCrashReportPlaces& places, SxQuestionDialogs& questions)
{
    juce::PropertiesFile knownDumps(places.getKnownDumpListOptions());
    auto names = knownDumps.getValue(knownDumpsKey);
    juce::Array<juce::File> newDumps;

    for (const auto& dump : listCrashDumps(places.getDumpFolder()))
        if (! names.containsIgnoreCase(dump.getFileName()))
        {
            newDumps.add(dump);
            names += dump.getFileName();
        }

    if (! newDumps.isEmpty()
        && questions.askOkCancel("Send Crash Report?", "We detected that a Corvane App crashed the last time it ran. "
                                                       "Would you like to send the crash report?"))
    {
        SxEmailCrashesThread upload(newDumps.getFirst().getFullPathName());
        upload.run();
    }

    knownDumps.setValue(knownDumpsKey, names);
    knownDumps.save();
}

SxEmailCrashesThread::SxEmailCrashesThread(const juce::String& path)
    : juce::Thread("SxInfoWizardControllerEmailThread"), dumpPath(path)
{
}

SxEmailCrashesThread::~SxEmailCrashesThread()
{
    stopThread(-1);
}

void SxEmailCrashesThread::run()
{
    const juce::File dump(dumpPath);
    response = makeServiceClient().postMultipart(makerServiceAddress(uploadPath),
                                                 { { "message", getServiceAppName() },
                                                   { "filename", dump.getFileName() },
                                                   { "sysinfo", makeCrashReportSystemInfo() } },
                                                 { "crashdump", dump, "text/plain" });
}

juce::String makeCrashReportSystemInfo()
{
    using juce::SystemStats;
    return juce::StringArray {
        line("App Architecture", "x64"),
        line("CPU Vendor", SystemStats::getCpuVendor()),
        line("CPU Speed", juce::String(SystemStats::getCpuSpeedInMegahertz()) + " mhz"),
        line("CPU Num of Cores/Threads", juce::String(SystemStats::getNumCpus())),
        line("Memory Size", juce::String(SystemStats::getMemorySizeInMegabytes()) + " mbs"),
        line("OS Name", SystemStats::getOperatingSystemName()),
        line("OS Architecture", SystemStats::isOperatingSystem64Bit() ? "x64" : "x32"),
        line("OS Type", juce::String((int) SystemStats::getOperatingSystemType())),
    }.joinIntoString("\r\n");
}

bool crashDumpFinished(const wchar_t*, const wchar_t*, void*, void*, void*, bool succeeded)
{
    const juce::String title("Exception"), text("The Application has encountered an error and will now close.");
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();

    // A window can only be shown from the message thread; the dump writer may use another.
    if (messages != nullptr && messages->isThisTheMessageThread())
        SxNativeFileDialogs().showError(title, text);
    else
        std::cerr << title << ": " << text << std::endl;

    return succeeded;
}
