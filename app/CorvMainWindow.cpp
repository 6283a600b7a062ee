#include "CorvMainWindow.h"

#include "GenericAppComponent.h"
#include "GenericApplication.h"
#include "SxMainLookAndFeel.h"

namespace
{
    const juce::Colour windowBackground(211, 211, 211);
    constexpr int mainTitleBarHeight = 22;
}

juce::Rectangle<int> getMainComponentBounds(int displayWidth)
{
    const int w = (int) (0.3 * (double) displayWidth);
    const int h = (int) (0.65 * (double) w);
    return { juce::jlimit(1024, 1920, w), juce::jmax(h, 601) };
}

// Not on the desktop until it is built: the toolkit would show the bare window (under its
// class's name, at the resize limits' size) when the native title bar replaces its peer.
CorvMainWindow::CorvMainWindow()
    : juce::DocumentWindow("CorvMainWindow", windowBackground, juce::DocumentWindow::allButtons, false)
{
    setResizable(true, false);
    setResizeLimits(1024, 660, 15000, 15000);
    setTitleBarHeight(mainTitleBarHeight);

    auto* application = getGenericApplication();
    std::unique_ptr<GenericAppComponent> component(application->getMainComponent());
    mainComponent = component.get();
    application->mainComponent = mainComponent;

    mainComponent->startUp();
    if (mainComponent->getPendingExitCode() != 0)
    {
        // The program is ending: keep the component only so that it is deleted with the window.
        setContentOwned(component.release(), false);
        return;
    }

    buildMainComponent(std::move(component));
    setName(mainComponent->getAppName());
    addToDesktop();
    restoreSavedState();
    setVisible(true);
}

void CorvMainWindow::buildMainComponent(std::unique_ptr<GenericAppComponent> component)
{
    component->buildUi();
    component->setTooltips();

    const auto size = getMainComponentBounds(getDisplayWidth());
    component->setSize(size.getWidth(), size.getHeight());
    setContentOwned(component.release(), true);
    centreWithSize(getWidth(), getHeight());

    setMenuBar(mainComponent, 0);
    lookAndFeel = std::make_unique<SxMainWindowLookAndFeel>();
    setLookAndFeel(lookAndFeel.get());
    setUsingNativeTitleBar(true);

    // The menu bar and the switch to the native title bar change the window's borders after
    // the component was sized; size the window again so the component keeps its size.
    setContentComponentSize(size.getWidth(), size.getHeight());
    centreWithSize(getWidth(), getHeight());
}

void CorvMainWindow::restoreSavedState()
{
    auto* settings = mainComponent->getSettings();
    if (settings == nullptr)
        return;

    const auto savedState = settings->getValue("windowSavedState", {});
    if (savedState.isNotEmpty())
        restoreWindowStateFromString(savedState);
    settings->setValue("freshProject", true);
    trackingReady = true;
}

CorvMainWindow::~CorvMainWindow()
{
    setMenuBar(nullptr);
    clearContentComponent();
    mainComponent = nullptr;
    extra.reset();
    stopTimer();
    setLookAndFeel(nullptr);
}

int CorvMainWindow::getDisplayWidth()
{
    return juce::Desktop::getInstance().getDisplays().getTotalBounds(true).getWidth();
}

void CorvMainWindow::recordState()
{
    pendingState = getWindowStateAsString();
    saveStatePending = true;
    startTimer(saveStateDelayMs);
}

void CorvMainWindow::moved()
{
    if (mainComponent != nullptr && trackingReady)
        recordState();
    juce::DocumentWindow::moved();
}

void CorvMainWindow::resized()
{
    if (mainComponent != nullptr && trackingReady && mainComponent->getSettings() != nullptr)
        recordState();
    juce::DocumentWindow::resized();
}

void CorvMainWindow::timerCallback()
{
    if (! saveStatePending || mainComponent == nullptr)
        return;
    auto* settings = mainComponent->getSettings();
    if (settings == nullptr)
        return;

    settings->setValue("windowSavedState", pendingState);
    settings->saveIfNeeded();
    saveStatePending = false;
    stopTimer();
}

// So the host-mode question is asked for the close button too.
void CorvMainWindow::closeButtonPressed()
{
    if (auto* application = juce::JUCEApplication::getInstance())
        application->systemRequestedQuit();
}
