#include "GenericAppComponent.h"

#include "GenericAppDocument.h"
#include "HostDetection.h"
#include "HostImageExchange.h"
#include "Layer.h"
#include "EffectPanel.h"
#include "LayerManager.h"
#include "MainToolbar.h"
#include "PresetBarArea.h"
#include "SxMainLookAndFeel.h"

#include "foundation/SxAppDataFolder.h"
#include "foundation/SxImageRgbaBytes.h"
#include "widgets/SxActivityContainer.h"
#include "widgets/SxEaseComponentAnimator.h"
#include "pickers/SxImageListSettings.h"

namespace
{
    GenericAppComponent* theMainComponent = nullptr;
}

GenericAppComponent* getGenericAppComponent()
{
    return theMainComponent;
}

GenericAppComponent::GenericAppComponent()
{
    setExchangeFolder(juce::File::getCurrentWorkingDirectory());
    theMainComponent = this;
    setMainComponentServices(this);

    commandManager = std::make_unique<juce::ApplicationCommandManager>();
    commandManager->registerAllCommandsForTarget(this);
    if (auto* application = juce::JUCEApplication::getInstance())
        commandManager->registerAllCommandsForTarget(application);
    registerStandardEditCommands();
    addKeyListener(commandManager->getKeyMappings());
    setApplicationCommandManagerToWatch(commandManager.get());

    lookAndFeel = std::make_unique<SxMainLookAndFeel>([this] { return modalPanelFlag; });
    setLookAndFeel(lookAndFeel.get());
    juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel.get());

    addMouseListener(this, true);
}

GenericAppComponent::~GenericAppComponent()
{
    // Owners call shutdown first; a running preview is joined here at the latest.
    shutdown();
    // Their download threads are joined and their call-outs closed while this is whole.
    feeds.reset();
    hideActivity();
    // The image lists must not write into the settings file after it closes.
    SxImageListSettings::setSettingsFile(nullptr);
    // A running preview reads the stack and the images released below.
    previewRenderer.reset();
    // A layer's strip button may hold the keys; losing them as it goes would tell its layer,
    // deleted by then.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent(); focused != nullptr && isParentOf(focused))
        focused->giveAwayKeyboardFocus();
    // The layer panel's rows point at the layers: it goes before them.
    delete layerPanel;
    layerPanel = nullptr;
    // The layers go while the panels they may have put into this component still exist; the
    // prototypes first, as one of them may be the stack's effect layer.
    releaseEffectPrototypes();
    layerManager.reset();
    releaseLayout();
    deleteAllChildren();
    document = nullptr;
    // The document's images, once no layer or canvas points at them.
    releaseAndClear(hiResResult);
    releaseAndClear(workImage);
    releaseAndClear(sourceImage);

    setApplicationCommandManagerToWatch(nullptr);
    removeKeyListener(commandManager->getKeyMappings());
    commandManager.reset();

    // Nothing may still use the look-and-feel when it goes.
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    setLookAndFeel(nullptr);

    setMainComponentServices(nullptr);
    if (theMainComponent == this)
        theMainComponent = nullptr;
}

void GenericAppComponent::shutdown()
{
    stopPresetPreviewThread();
    // The preview thread calls into this component: it ends while the whole object still stands.
    if (previewRenderer != nullptr)
        previewRenderer->joinRunningRender();
}

void GenericAppComponent::stopPresetPreviewThread()
{
    if (presetPreviewThread != nullptr)
        presetPreviewThread->stopThread(-1);
    presetPreviewThread.reset();
}

bool GenericAppComponent::isHost(int code) const
{
    return HostCode::matches(hostCode, code);
}

bool GenericAppComponent::confirmQuit()
{
    quitRequested = true;
    if (! isHost(1))
        SxAppDataFolder::getFile("origBeforeEdit.tmp").deleteFile();
    return true;
}

void GenericAppComponent::endWithExitCode(int exitCode)
{
    pendingExitCode = exitCode;
    if (auto* application = juce::JUCEApplicationBase::getInstance())
    {
        application->setApplicationReturnValue(exitCode);
        juce::JUCEApplicationBase::quit();
    }
}

juce::PropertiesFile* GenericAppComponent::getSettings() const
{
    return settings != nullptr ? settings->getUserSettings() : nullptr;
}

juce::PropertiesFile* GenericAppComponent::getDefaultLayerSettings() const
{
    return defaultLayerSettings != nullptr ? defaultLayerSettings->getUserSettings() : nullptr;
}

void GenericAppComponent::showActivity(const juce::String& message, bool startSpinner, bool show)
{
    if (activityContainer == nullptr)
        activityContainer = std::make_unique<SxActivityContainer>();
    if (! show)
        return;

    // Added whenever it has no parent yet, so a container first made hidden still shows later.
    if (activityContainer->getParentComponent() == nullptr && document != nullptr)
        document->addAndMakeVisible(activityContainer.get());
    activityContainer->setCentreRelative(0.5f, 0.5f);
    activityContainer->setTitle(message);

    if (startSpinner)
    {
        activityContainer->setIndicatorImage(SxActivityContainer::indicatorBusy);
        activityContainer->startIndicator();
    }
    else
    {
        activityContainer->setIndicatorImage(SxActivityContainer::indicatorIdle);
    }
}

void GenericAppComponent::hideActivity()
{
    if (activityContainer == nullptr)
        return;
    // The preview's display is a modal panel: the controls come back with it gone.
    if (activityContainer->isCurrentlyModal())
        hideModalPanel(activityContainer.get());
    if (auto* parent = activityContainer->getParentComponent())
        parent->removeChildComponent(activityContainer.get());
    activityContainer.reset();
}

void GenericAppComponent::showModalPanel(juce::Component* panel, bool flag)
{
    modalPanelFlag = flag;
    if (presetBar != nullptr)
        presetBar->collapseOnOutsideClick(panel);
    if (panel != nullptr)
        panel->enterModalState(false);
    disableControls();
}

// Panels nest: the controls come back only when the last modal one has gone.
void GenericAppComponent::hideModalPanel(juce::Component* panel)
{
    if (panel != nullptr)
        panel->exitModalState(1);
    if (juce::Component::getCurrentlyModalComponent() != nullptr)
    {
        modalPanelFlag = false;
        return;
    }
    modalPanelFlag = true;
    enableControls();
}
