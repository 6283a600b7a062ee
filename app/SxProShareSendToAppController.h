#pragma once
// Hands the finished picture to another of the maker's programs installed on this computer:
// finds them (on a scan thread), offers them to the share dialog with their icons, and on a
// pick renders the document at full size, writes it as a new numbered PNG in the user's
// pictures folder and starts the program with that file.
#include "ThreadedActivityWindow.h"

#include "platform/SxProcesses.h"
#include "widgets/SxComponent.h"

#include <atomic>
#include <memory>
#include <vector>

class SxImageRgbaBytes;

// What the hand-over needs of the main component.
class SxSendToAppOwner
{
public:
    virtual ~SxSendToAppOwner() = default;
    // The document rendered at full size, or null when there is nothing to send. The image
    // stays unchanged until sendToAppFinished.
    virtual SxImageRgbaBytes* renderImageToSend() = 0;
    // The image file the document was opened from; none for a document without one.
    virtual juce::File getImageFileToSend() = 0;
    // Where the busy window shows while the picture is written.
    virtual juce::Component* getActivityParent() = 0;
    // The busy display with its message and the controller as the modal panel, or neither.
    virtual void showSendToActivity(juce::Component& modalPanel, bool show) = 0;
    virtual void reportSendToFailure(const juce::String& title, const juce::String& message) = 0;
    // The rendered image is no longer needed.
    virtual void sendToAppFinished() {}
};

class SxProShareSendToAppController : public SxComponent
{
public:
    static constexpr int firstCommand = 100;
    static constexpr int lastCommand = 199;
    static constexpr const char* unnamedDocumentBase = "Untitled";

    // Starts the scan at once.
    explicit SxProShareSendToAppController(SxSendToAppOwner* owner);
    // Waits for the scan to end.
    ~SxProShareSendToAppController() override;

    // The scan (on the scan thread); does nothing when programs were already found.
    void findInstalledPrograms();
    // A new scan on a new thread, once the one before has ended.
    void restartProgramScan();
    // True once the scan thread has ended; until then the lists count as empty.
    bool isScanFinished() const noexcept { return ! scanRunning.load(std::memory_order_acquire); }
    // Blocks until the scan has ended (tests, and callers that must have the list).
    void waitForScan();

    // The programs found, in order; the row command of programs[i] is 100 + i.
    juce::Array<juce::File> getPrograms() const;
    // The icon beside the program, or an empty image.
    juce::Image getAppIcon(const juce::File& program) const;

    // Renders, writes and starts the program of that command (100 + its index); other
    // commands do nothing. Failures are shown to the user.
    void sendToApp(int command);

    // What one hand-over did; the job fills it on its thread.
    struct HandOver
    {
        juce::File picture;
        bool written = false, started = false;
        juce::String error;
    };
    // The job's body: writes the picture as a new numbered file, then starts the program.
    HandOver saveImageAndLaunch(const juce::String& baseName, const juce::File& program, const SxImageRgbaBytes& image);
    // False, with the reason, when the program cannot be started.
    bool launchProgramWithImage(const juce::File& image, const juce::File& program, juce::String& error);

    // The program's icon: a PNG of its base name beside it, or an empty image.
    static juce::Image extractProgramIcon(const juce::File& program);
    // The folder pictures are handed over in.
    static juce::File getPictureFolder();
    // base + ".png", or the first base + "(n)" + ".png" free, created empty here so that no
    // other send takes the name; none when the folder cannot hold a new file.
    static juce::File createNumberedPicture(const juce::File& folder, const juce::String& baseName);
    // Put after the operating system's name in the support mail's subject.
    static juce::String getOsVersionSuffix() { return {}; }

private:
    class FindCorvaneAppsThread;
    class SaveFileActivityWindow;

    void reapStartedPrograms();

    SxSendToAppOwner* owner;
    std::unique_ptr<juce::Thread> scanThread;
    std::atomic<bool> scanRunning { false };
    // Written by the scan thread only while scanRunning; read on the message thread after.
    std::vector<juce::File> programs, iconFiles;
    std::vector<juce::Image> icons;
    // Started programs, kept so their exit is collected.
    std::vector<std::unique_ptr<SxPlatform::SxChildProcess>> startedPrograms;
};
