#include "GenericAppComponent.h"

#include "GenericAppDocument.h"
#include "GenericApplication.h"
#include "HostDetection.h"
#include "plugin/handover/HostExchangeFormat.h"
#include "Layer.h"
#include "LayerManager.h"

#include "foundation/SxAppDataFolder.h"
#include "foundation/SxReplacingFile.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxWorkerFailures.h"
#include "platform/SxProcesses.h"
#include "platform/SxUserFolders.h"
#include "pickers/SxImageListSettings.h"

#include <cstdio>
#include <iostream>
#include <unistd.h>

namespace
{
    juce::PropertiesFile::Options settingsOptions(const juce::String& name,
                                                  juce::PropertiesFile::StorageFormat format)
    {
        juce::PropertiesFile::Options options;
        options.applicationName = name;
        options.filenameSuffix = "plist";
        // An absolute folder name keeps both stores in the application's data folder, where
        // the program's other files live.
        options.folderName = SxAppDataFolder::getFolder().getFullPathName();
        options.osxLibrarySubFolder = "Application Support";
        options.commonToAllUsers = false;
        options.ignoreCaseOfKeyNames = false;
        options.millisecondsBeforeSaving = 3000;
        options.storageFormat = format;
        return options;
    }

    std::unique_ptr<juce::ApplicationProperties> openStore(const juce::String& name,
                                                           juce::PropertiesFile::StorageFormat format)
    {
        auto store = std::make_unique<juce::ApplicationProperties>();
        store->setStorageParameters(settingsOptions(name, format));
        return store;
    }

    juce::String applicationCommandLine()
    {
        const auto* application = getGenericApplication();
        return application != nullptr ? application->getCommandLine() : juce::String();
    }

    // The main component's own pack when it has one, else the pack file. The main component is
    // looked up at each read, so a read after it has gone falls back to the file.
    std::unique_ptr<juce::InputStream> openMainComponentPackStream()
    {
        if (auto* main = getGenericAppComponent())
            if (auto stream = main->getResourcePackStream())
                return stream;
        return std::make_unique<juce::FileInputStream>(getResourcePackFile());
    }

    // A render that fails on a worker thread is told on the message thread, as any failure.
    void reportWorkerFailuresTo(GenericAppComponent& mainComponent)
    {
        juce::Component::SafePointer<GenericAppComponent> main(&mainComponent);
        workerFailures::setReporter([main](const juce::String& message) {
            juce::MessageManager::callAsync([main, message] {
                if (auto* shown = main.getComponent())
                    shown->reportFailure("Rendering Failed", message);
            });
        });
    }

    void reportHandOverFailure(const juce::File& file, const juce::String& reason = {})
    {
        std::cerr << "Host hand-over file missing or unreadable: " << file.getFullPathName();
        if (reason.isNotEmpty())
            std::cerr << " (" << reason << ")";
        std::cerr << std::endl;
    }
}

void GenericAppComponent::startUp()
{
    if (! suppressesHostDetection() && supportsHostMode())
        detectHost();

    SxAppDataFolder::setApplicationName(getAppName());
    // Saves that a kill interrupted leave their temporary files; none of them is in use now
    // unless another copy of the program is saving (those stay locked).
    SxReplacingFile::removeStaleTemporariesIn(SxAppDataFolder::getFolder(), true);
    setResourcePackEditionKey(getEditionKey());
    setResourcePackStreamSource(openMainComponentPackStream);
    reportWorkerFailuresTo(*this);
    openSettingsStores();
    createLayerStack();
    registerEffects(layerManager.get());
    createDocument();
    loadColorHistory();
    installBuiltInPresets();

    buildExchangePaths();
    readExchangeHeader();
}

void GenericAppComponent::detectHost()
{
    const auto commandLine = applicationCommandLine();
    juce::String parentPath;

    if (commandLine != HostCode::hostArgument)
    {
        const int parent = SxPlatform::getParentProcessId();
        // A console line: started from a desktop, a pipe or a test harness there is none to write to.
        if (::isatty(::fileno(stdout)) != 0)
        {
            std::printf("PID: %i; PPID: %i\n", (int) ::getpid(), parent);
            std::fflush(stdout);
        }
        parentPath = SxPlatform::getProcessImagePath(parent);
    }

    const auto hostText = HostCode::chooseHostText(commandLine, parentPath);
    if (hostText.isNotEmpty())
        hostCode = HostCode::fromHostText(hostText);
}

void GenericAppComponent::openSettingsStores()
{
    settings = openStore(getAppName(), juce::PropertiesFile::storeAsXML);
    readVersionSettings();
    defaultLayerSettings = openStore(getAppName() + "_DefaultLayerSettings", juce::PropertiesFile::storeAsBinary);
    SxImageListSettings::setSettingsFile(getSettings());
}

void GenericAppComponent::readVersionSettings()
{
    auto* store = getSettings();
    useImageLocation = store->getBoolValue("useImageLocation", true);
    lastVersionNumber = store->getIntValue("lastVersionNumber", 0);
    currentVersionNumber = currentVersion;
    store->setValue("lastVersionNumber", currentVersionNumber);
}

void GenericAppComponent::createLayerStack()
{
    layerManager = std::make_unique<LayerManager>();
    layerManager->setCallback(this);
    previewRenderer = std::make_unique<PreviewRenderer>(*layerManager, *this);
}

void GenericAppComponent::createDocument()
{
    document = new GenericAppDocument(true);
    addAndMakeVisible(document);
    juce::RelativeRectangle("30, 34, left+parent.width - 300, top+parent.height - 150").applyToComponent(*document);
}

// The version rules of the built-in presets. Both versions are -1 in this program, so they
// never force a reinstall: a style's presets are installed only where its preset folder is
// missing, which is up to each registered style.
void GenericAppComponent::installBuiltInPresets()
{
    const int effectPresetVersion = getEffectPresetVersion();
    if (effectPresetVersion != -1 && lastVersionNumber < effectPresetVersion)
        rebuildDefaultPresets();

    if (isMultiLayerDocument())
    {
        installLayerPresets(shouldForceLayerPresets());
        return;
    }
    // A style whose preset folder is missing gets its built-in presets (a first start, or after
    // the user deleted them); an existing folder is the user's and stays as it is.
    const bool force = shouldForceLayerPresets();
    for (auto& category : getCategories())
        for (Layer* prototype : category.effects)
            if (force || ! prototype->presetFolderExists())
                prototype->installBuiltInPresets();
}

bool GenericAppComponent::shouldForceLayerPresets()
{
    const int layerPresetVersion = getLayerPresetVersion();
    return layerPresetVersion != -1 && lastVersionNumber < layerPresetVersion
           && lastVersionNumber < currentVersionNumber;
}

void GenericAppComponent::buildExchangePaths()
{
    if (! isHost(1) || usesStrictHostExchange())
        return;

    // The plug-in may still be closing the files it has just written.
    juce::Thread::sleep(500);
    setExchangeFolder(SxPlatform::getUserProfileFolder());
}

void GenericAppComponent::setExchangeFolder(const juce::File& folder)
{
    flagPath = folder.getChildFile(HandOverFileName::flag);
    imagePath = folder.getChildFile(HandOverFileName::image);
    donePath = folder.getChildFile(HandOverFileName::done);
    actionDataPath = folder.getChildFile(HandOverFileName::actionData);
}

bool GenericAppComponent::readExchangeHeader()
{
    if (! HostCode::usesHandOverFiles(hostCode))
        return true;

    if (! canOpenForUpdate(flagPath))
    {
        reportHandOverFailure(flagPath);
        endWithExitCode(handOverMissingExitCode);
        return false;
    }
    return readHandOverImageHeader();
}

bool GenericAppComponent::readHandOverImageHeader()
{
    const auto header = readHostExchangeHeader(imagePath);
    if (! header)
    {
        reportHandOverFailure(imagePath, header.error);
        endWithExitCode(handOverMissingExitCode);
        return false;
    }

    appKey = header->appKey;
    actionDataLength = header->actionDataLength;
    return true;
}

void GenericAppComponent::afterInitialise()
{
    setWantsKeyboardFocus(true);
    grabKeyboardFocus();
    if (auto* window = getTopLevelComponent())
        window->toFront(true);

    if (batchMode)
    {
        runBatchRender();
        juce::JUCEApplicationBase::quit();
        return;
    }
    revealPanels();

    if (! isHost(1))
    {
        allowFeeds();
        return;
    }

    // The image file must still be there; the registry then selects the category it names.
    if (HostCode::usesHandOverFiles(hostCode) && ! readHandOverImageHeader())
        return;
    if (appKey.isNotEmpty())
        categorySelectedByName(appKey, 0, false);
    startTimer(hostImageTimer, hostImageDelayMs);
}
