#include "GenericApplication.h"

#include "CommandLine.h"
#include "CorvMainWindow.h"
#include "GenericAppComponent.h"
#include "EmbeddedResources.h"
#include "HostDetection.h"

#include "foundation/SxUtilities.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "pickers/SxScroller.h"
#include "platform/SxProcesses.h"

namespace
{
    GenericApplication* theApplication = nullptr;

    // Paths on the command line may be relative to the folder the program was started in.
    juce::File fileAt(const juce::String& path)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile(path);
    }

    bool somethingExistsAt(const juce::String& path)
    {
        return path.isNotEmpty() && fileAt(path).exists();
    }

    template <typename Query>
    void withSharedGlContext(Query&& query)
    {
        if (! GPUImageOpenGLESContext::acquire())
            return;
        query();
        GPUImageOpenGLESContext::release();
    }
}

GenericApplication* getGenericApplication()
{
    return theApplication;
}

void InitializeCompleteMessage::messageCallback()
{
    if (auto* component = getGenericAppComponent())
        component->afterInitialise();
}

GenericApplication::GenericApplication()
{
    theApplication = this;
}

GenericApplication::~GenericApplication()
{
    mainWindow.reset();
    if (theApplication == this)
        theApplication = nullptr;
}

// On this platform the toolkit cannot hand a second instance's command line to the running
// one, so refusing the second instance would silently lose its request (a batch render, a host
// hand-over, a file to open). Only a start that asks for nothing stays single.
bool GenericApplication::moreThanOneInstanceAllowed()
{
    if (CommandLine::fromArguments(getCommandLineParameterArray()).isNotEmpty())
        return true;
    const auto parentPath = SxPlatform::getProcessImagePath(SxPlatform::getParentProcessId());
    return HostCode::fromHostText(parentPath) != HostCode::notHosted;
}

void GenericApplication::initialise(const juce::String&)
{
    // Icons, category icons and presets must be findable before the first window is built.
    installEmbeddedResources();
    installScrollerForLayouts();

    GPUImageOpenGLESContext::useDesktopGL = false;
    readGpuVersion();

    // The toolkit's own text quotes every argument that holds a blank, which would hide the
    // host argument "photoshop "; the arguments themselves are what the launcher passed.
    commandLine = CommandLine::fromArguments(getCommandLineParameterArray());

    juce::Desktop::getInstance().setOrientationsEnabled(isTabletDevice() ? juce::Desktop::allOrientations
                                                                         : juce::Desktop::upright);
    readGpuLimits();

    mainWindow = std::make_unique<CorvMainWindow>();
    if (mainComponent != nullptr && mainComponent->getPendingExitCode() != 0)
        return;   // start-up has asked the toolkit to quit

    if (mainComponent != nullptr)
        mainWindow->setName(mainComponent->getAppName());
    actOnStartupCommandLine();
    (new InitializeCompleteMessage())->post();
}

void GenericApplication::readGpuVersion()
{
    withSharedGlContext([this] { glVersion = GPUImageOpenGLESContext::getVersionString(); });
}

void GenericApplication::readGpuLimits()
{
    withSharedGlContext([this] { maxTextureSize = juce::jmax(GPUImageOpenGLESContext::getMaxTextureSize(), 2048); });
}

void GenericApplication::actOnStartupCommandLine()
{
    using Kind = CommandLine::StartupRequest::Kind;
    const auto request = CommandLine::parseStartup(commandLine);
    if (mainComponent == nullptr)
        return;

    // A batch line always runs as a batch, so that a missing input ends with a message and a
    // non-zero exit instead of starting the program as if nothing had been asked.
    if (request.kind == Kind::batch)
    {
        mainComponent->batchMode = true;
        mainComponent->batchInputPath = fileAt(request.inputPath).getFullPathName();
        mainComponent->batchOutputPath = request.outputPath.isEmpty() ? juce::String()
                                                                      : fileAt(request.outputPath).getFullPathName();
    }
    else if (request.kind == Kind::openPath && somethingExistsAt(request.inputPath))
    {
        mainComponent->openImage(fileAt(request.inputPath), true);
    }
}

void GenericApplication::shutdown()
{
    if (mainComponent != nullptr)
        mainComponent->shutdown();
}

void GenericApplication::anotherInstanceStarted(const juce::String& otherCommandLine)
{
    using Kind = CommandLine::SecondInstanceRequest::Kind;
    if (mainComponent == nullptr)
        return;

    const auto request = CommandLine::parseSecondInstance(otherCommandLine, mainComponent->getProjectExtension());
    if (request.kind == Kind::openProject)
        mainComponent->openProjectWithPrompt(fileAt(request.path));
    else if (request.kind == Kind::openImage && request.path.isNotEmpty() && fileAt(request.path).existsAsFile())
        mainComponent->openImage(fileAt(request.path), true);
}

void GenericApplication::openFiles(const juce::StringArray& paths)
{
    if (mainComponent != nullptr)
        mainComponent->openFiles(juce::StringArray(paths));
}

void GenericApplication::systemRequestedQuit()
{
    if (mainComponent == nullptr || mainComponent->confirmQuit())
        quit();
}

void GenericApplication::resumed()
{
    if (mainComponent != nullptr)
        mainComponent->appResumed();
    juce::JUCEApplication::resumed();
}

GenericAppComponent* GenericApplication::getMainComponent()
{
    return mainComponent != nullptr ? mainComponent : new GenericAppComponent();
}
