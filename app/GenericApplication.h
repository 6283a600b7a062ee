#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CorvMainWindow;
class GenericAppComponent;

// The program's reusable application base, driven by the toolkit through its life cycle: it
// reads the GPU limits, creates the main window (which builds the main component), acts on
// the command line and lets the main component finish its start-up on the message loop.
class GenericApplication : public juce::JUCEApplication
{
public:
    GenericApplication();
    ~GenericApplication() override;

    const juce::String getApplicationName() override { return "GenericApp"; }
    const juce::String getApplicationVersion() override { return "1.2.23"; }
    bool moreThanOneInstanceAllowed() override;
    void initialise(const juce::String& commandLineFromToolkit) override;
    void shutdown() override;
    void anotherInstanceStarted(const juce::String& otherCommandLine) override;
    // Files the system asks the running program to open; handed to the main component.
    virtual void openFiles(const juce::StringArray& paths);
    void systemRequestedQuit() override;
    void resumed() override;
    void unhandledException(const std::exception*, const juce::String&, int) override {}

    // The main component the window shows. Here: the one that is set, or a new plain one;
    // the caller owns a new one.
    virtual GenericAppComponent* getMainComponent();

    // The command line given to the program, kept for host detection.
    const juce::String& getCommandLine() const noexcept { return commandLine; }
    CorvMainWindow* getMainWindow() const noexcept { return mainWindow.get(); }

    // The GL version and maximum texture size read at start-up (empty and 2048 without GL).
    const juce::String& getGlVersion() const noexcept { return glVersion; }
    int getMaxTextureSize() const noexcept { return maxTextureSize; }

    // Set by the main window; the window owns the component.
    GenericAppComponent* mainComponent = nullptr;

protected:
    juce::String commandLine;
    std::unique_ptr<CorvMainWindow> mainWindow;

private:
    void readGpuVersion();
    void readGpuLimits();
    void actOnStartupCommandLine();

    juce::String glVersion;
    int maxTextureSize = 2048;
};

// The one application object, or null when there is none.
GenericApplication* getGenericApplication();

// Posted at the end of initialise; delivers the main component's afterInitialise once the
// message loop runs.
class InitializeCompleteMessage : public juce::CallbackMessage
{
public:
    void messageCallback() override;
};
