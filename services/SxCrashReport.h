#pragma once
// The crash report: at start-up the program can look for crash dumps of the maker's programs
// that it has not seen yet, ask whether to send one, and upload the first new one with a short
// description of the computer. Seen dumps are remembered whether or not the report was sent.
#include "SxHttpsClient.h"

#include "app/SxQuestionDialogs.h"

#include <juce_data_structures/juce_data_structures.h>

// The folder shared by the maker's programs, beside the application's data folder: it holds the
// known-dump list ("Crashes.plist") and the dumps ("CrashDumps").
struct SxCrashReportPlaces
{
    juce::File commonFolder;

    juce::File getDumpFolder() const { return commonFolder.getChildFile("CrashDumps"); }
    juce::PropertiesFile::Options getKnownDumpListOptions() const;

    static SxCrashReportPlaces standard();
};

// The check with the standard places, asking with the native message box.
void offerCrashReport();
void offerCrashReport(const SxCrashReportPlaces& places, SxQuestionDialogs& questions);

// The dumps under the folder, sub-folders included, in path order: regular files only, and no
// symbolic link (to a file or a folder) is followed.
juce::Array<juce::File> listCrashDumps(const juce::File& dumpFolder);

// Holds one upload; it runs on the caller's thread, a juce::Thread only so that a caller that
// does start it can stop it early.
class SxEmailCrashesThread : public juce::Thread
{
public:
    explicit SxEmailCrashesThread(const juce::String& dumpPath);
    ~SxEmailCrashesThread() override;

    // A multipart POST of "message", "filename", "sysinfo" and the dump as "crashdump".
    void run() override;

    juce::String dumpPath;
    SxHttpResponse response;
};

// The description of the computer sent with a dump: eight "name : value" lines.
juce::String makeCrashReportSystemInfo();

// The crash-dump writer's completion callback: tells the user the program will close (in a
// message box on the message thread; elsewhere, where no window can be shown, on the error
// stream) and returns the flag that tells whether the dump was written.
bool crashDumpFinished(const wchar_t* dumpFolder, const wchar_t* dumpId, void* context, void* exceptionInfo,
                       void* assertionInfo, bool succeeded);
