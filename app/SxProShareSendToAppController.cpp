#include "SxProShareSendToAppController.h"

#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxImageWriter.h"
#include "platform/SxMakerPrograms.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
    // Far beyond any real folder; it bounds the search for a free name.
    constexpr int maxPictureNumber = 100000;
}

class SxProShareSendToAppController::FindCorvaneAppsThread : public juce::Thread
{
public:
    explicit FindCorvaneAppsThread(SxProShareSendToAppController& c) : juce::Thread({}), controller(c) {}

    void run() override
    {
        controller.findInstalledPrograms();
        controller.scanRunning.store(false, std::memory_order_release);
    }

private:
    SxProShareSendToAppController& controller;
};

class SxProShareSendToAppController::SaveFileActivityWindow : public ThreadedActivityWindow
{
public:
    SaveFileActivityWindow(SxProShareSendToAppController& c, const juce::String& base, const juce::File& app,
                           const SxImageRgbaBytes& picture, juce::Component* parent)
        : ThreadedActivityWindow("Saving...", 10000, parent), controller(c), baseName(base), program(app), image(picture)
    {
    }

    void run() override { outcome = controller.saveImageAndLaunch(baseName, program, image); }

    HandOver outcome;

private:
    SxProShareSendToAppController& controller;
    juce::String baseName;
    juce::File program;
    const SxImageRgbaBytes& image;
};

//==============================================================================
SxProShareSendToAppController::SxProShareSendToAppController(SxSendToAppOwner* sendOwner) : owner(sendOwner)
{
    restartProgramScan();
}

SxProShareSendToAppController::~SxProShareSendToAppController()
{
    waitForScan();
    reapStartedPrograms();
}

void SxProShareSendToAppController::restartProgramScan()
{
    waitForScan();
    scanRunning.store(true, std::memory_order_release);
    scanThread = std::make_unique<FindCorvaneAppsThread>(*this);
    if (! scanThread->startThread())
        scanRunning.store(false, std::memory_order_release);
}

void SxProShareSendToAppController::waitForScan()
{
    if (scanThread != nullptr)
        scanThread->waitForThreadToExit(-1);
}

void SxProShareSendToAppController::findInstalledPrograms()
{
    if (! programs.empty())
        return;
    const auto found = SxPlatform::listProgramsIn(SxPlatform::getMakerProgramsFolder(),
                                                  SxPlatform::getRunningProgramFile());
    for (const auto& program : found)
    {
        // Each command names one program: those past the last command are not offered.
        if ((int) programs.size() > lastCommand - firstCommand)
            break;
        programs.push_back(program);
        if (std::find(iconFiles.begin(), iconFiles.end(), program) == iconFiles.end())
        {
            iconFiles.push_back(program);
            icons.push_back(extractProgramIcon(program));
        }
    }
}

juce::Image SxProShareSendToAppController::extractProgramIcon(const juce::File& program)
{
    const auto iconFile = program.getSiblingFile(program.getFileNameWithoutExtension() + ".png");
    if (! iconFile.existsAsFile())
        return {};
    return juce::PNGImageFormat::loadFrom(iconFile);
}

juce::Array<juce::File> SxProShareSendToAppController::getPrograms() const
{
    juce::Array<juce::File> result;
    if (isScanFinished())
        for (const auto& program : programs)
            result.add(program);
    return result;
}

juce::Image SxProShareSendToAppController::getAppIcon(const juce::File& program) const
{
    if (! isScanFinished())
        return {};
    for (size_t i = 0; i < iconFiles.size(); ++i)
        if (iconFiles[i] == program)
            return icons[i];
    return {};
}

//==============================================================================
void SxProShareSendToAppController::sendToApp(int command)
{
    const int index = command - firstCommand;
    if (owner == nullptr || ! isScanFinished() || index < 0 || index >= (int) programs.size())
        return;
    reapStartedPrograms();
    const auto program = programs[(size_t) index];
    const auto opened = owner->getImageFileToSend();
    const auto baseName = opened != juce::File() && opened.getFileNameWithoutExtension().isNotEmpty()
                              ? opened.getFileNameWithoutExtension()
                              : juce::String(unnamedDocumentBase);

    auto* image = owner->renderImageToSend();
    if (image == nullptr)
    {
        owner->reportSendToFailure("Cannot Send Picture", "There is no image to send.");
        return;
    }

    HandOver outcome;
    owner->showSendToActivity(*this, true);
    {
        SaveFileActivityWindow job(*this, baseName, program, *image, owner->getActivityParent());
        job.runThread();
        outcome = job.outcome;
    }
    owner->showSendToActivity(*this, false);
    owner->sendToAppFinished();
    if (! outcome.written || ! outcome.started)
        owner->reportSendToFailure("Cannot Send Picture", outcome.error);
}

juce::File SxProShareSendToAppController::getPictureFolder()
{
    return SxPlatform::getUserPicturesFolder().getChildFile("Corvane");
}

juce::File SxProShareSendToAppController::createNumberedPicture(const juce::File& folder, const juce::String& baseName)
{
    for (int n = 0; n <= maxPictureNumber; ++n)
    {
        const auto name = n == 0 ? baseName + ".png" : baseName + "(" + juce::String(n) + ").png";
        const auto candidate = folder.getChildFile(name);
        // Created exclusively: two sends at once never get the same file.
        const int fd = ::open(candidate.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0)
        {
            ::close(fd);
            return candidate;
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
}

SxProShareSendToAppController::HandOver
SxProShareSendToAppController::saveImageAndLaunch(const juce::String& baseName, const juce::File& program,
                                                  const SxImageRgbaBytes& image)
{
    HandOver outcome;
    const auto folder = getPictureFolder();
    if (folder.createDirectory().wasOk())
        outcome.picture = createNumberedPicture(folder, juce::File::createLegalFileName(baseName));
    if (outcome.picture == juce::File())
    {
        outcome.error = "The picture could not be written to " + folder.getFullPathName() + ".";
        return outcome;
    }

    // The program's own PNG writer: straight alpha as the document holds it, through a
    // temporary file renamed over the name reserved above, so no half picture is ever seen.
    outcome.written = SxImageWriter::saveImageFile(image, outcome.picture, {}).ok;
    if (! outcome.written)
    {
        // The reserved name goes again: nothing was handed over.
        outcome.picture.deleteFile();
        outcome.error = "The picture could not be written to " + outcome.picture.getFullPathName() + ".";
        return outcome;
    }

    juce::String startError;
    outcome.started = launchProgramWithImage(outcome.picture, program, startError);
    if (! outcome.started)
        outcome.error = "The process could not be started... (" + program.getFileName() + ": " + startError + ")";
    return outcome;
}

bool SxProShareSendToAppController::launchProgramWithImage(const juce::File& image, const juce::File& program,
                                                           juce::String& error)
{
    SxPlatform::ProcessLaunch launch;
    launch.program = program;
    // One argument, as it is: no shell ever splits it at blanks.
    launch.arguments.add(image.getFullPathName());
    auto process = std::make_unique<SxPlatform::SxChildProcess>();
    if (! process->start(launch))
    {
        error = process->getStartError();
        return false;
    }
    startedPrograms.push_back(std::move(process));
    return true;
}

void SxProShareSendToAppController::reapStartedPrograms()
{
    // A started program runs on its own; those that ended are collected so none lingers.
    startedPrograms.erase(std::remove_if(startedPrograms.begin(), startedPrograms.end(),
                                         [](auto& process) { return ! process->isRunning(); }),
                          startedPrograms.end());
}
