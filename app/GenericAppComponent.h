#pragma once
#include "LayerCallback.h"

#include "pickers/ColorHistoryAddon.h"
#include "widgets/SxMainComponentServices.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class GenericAppDocument;
class LayerManager;
class SxActivityContainer;
class SxMainLookAndFeel;

// The program's controller and the root of everything inside the main window: it owns the
// layer stack, the document canvas, the settings stores and the command manager, runs the
// numbered one-shot timers, and finishes start-up on the message loop.
// GenericAppComponentLayers and UnihostComponent derive from it. Exactly one exists;
// getGenericAppComponent() reaches it.
//
// Its operations are virtual so the program's final class can answer its own names and
// switches. Opening images and projects, presets, the batch render and reading the host image
// do nothing here yet; they are filled in where those are built.
class GenericAppComponent : public juce::ImageComponent,
                            public LayerManagerCallback,
                            public LayerCallback,
                            public juce::MultiTimer,
                            public juce::MenuBarModel,
                            public juce::ApplicationCommandTarget,
                            public SxMainComponentServices,
                            public ColorHistoryAddon
{
public:
    // The version that writes "lastVersionNumber": 1.2.23, one byte per number (0x010217).
    static constexpr int currentVersion = 66071;

    // Numbered timers; every one stops itself when it fires.
    static constexpr int presetPreviewTimer = 3005;
    static constexpr int defaultSettingsSavedTimer = 4001;
    static constexpr int hostImageTimer = 8300;
    static constexpr int canvasFocusTimer = 9000;
    static constexpr int hostImageDelayMs = 325;
    static constexpr int canvasFocusDelayMs = 600;

    // A hosted start whose hand-over files are missing or unreadable ends with this code.
    static constexpr int handOverMissingExitCode = 174;

    GenericAppComponent();
    ~GenericAppComponent() override;

    // Stops the preset preview job (waiting for it) and deletes it.
    virtual void shutdown();
    virtual int getLayerPresetVersion() { return -1; }
    virtual int getEffectPresetVersion() { return -1; }
    // The base name of the resource pack file.
    virtual juce::String getEditionKey() { return getAppName(); }
    virtual void presetApplied() {}
    virtual void runBatchRender() {}
    // Host detection, the two settings stores, the canvas, the colour history, the built-in
    // presets and the hand-over header. Called once by the main window before buildUi. A hosted
    // start without its hand-over files ends the program with exit code 174 from here.
    virtual void startUp();
    virtual void appResumed() {}
    virtual bool supportsHostMode() { return false; }
    virtual bool suppressesHostDetection() { return false; }
    virtual bool usesStrictHostExchange() { return false; }
    // The hand-over files in the user's profile folder (hosted starts only).
    virtual void buildExchangePaths();
    // Requires the flag file and reads the image file's header; false (and the program ends
    // with 174) when either cannot be opened or read. True when there is nothing to read.
    virtual bool readExchangeHeader();
    // Finishes start-up once the message loop runs.
    virtual void afterInitialise();
    virtual void reloadHostImage() {}
    // Asked before the program quits; true lets it quit.
    virtual bool confirmQuit();
    virtual bool isHost(int code) const;
    // Makes the effect categories and their prototype layers; none here.
    virtual void registerEffects(LayerManager* /*layers*/) {}
    virtual bool isMultiLayerDocument() { return false; }
    virtual void installLayerPresets(bool /*force*/) {}
    int getMaxLayerCount() override { return 10; }
    virtual bool rendersPresetPreviews() { return false; }
    virtual juce::String getAppName() { return "Lumistep"; }
    virtual juce::String getMakerName() { return "Corvane"; }
    virtual juce::String getBundleId() { return "com.corvane.lumistep"; }
    virtual juce::String getProjectExtension() { return "qhp"; }
    virtual void openFiles(const juce::StringArray& /*paths*/) {}
    virtual void openImage(const juce::File& /*file*/, bool /*fitCanvas*/) {}
    // Lays out the controls; a plain canvas so far.
    virtual void buildUi();
    virtual void setTooltips() {}
    virtual void rebuildDefaultPresets() {}
    virtual void openProjectWithPrompt(const juce::File& /*file*/) {}

    juce::ApplicationCommandManager& getCommandManager() { return *commandManager; }

    // The busy display over the canvas. It is made on first use; with show false nothing else
    // happens. startSpinner chooses the turning or the still indicator.
    void showActivity(const juce::String& message, bool startSpinner, bool show);
    void hideActivity();
    SxActivityContainer* getActivityContainer() const noexcept { return activityContainer.get(); }

    // The program's settings ("windowSavedState", "lastVersionNumber", ...) and the start-up
    // layer settings; null before start-up.
    juce::PropertiesFile* getSettings() const;
    juce::PropertiesFile* getDefaultLayerSettings() const;

    GenericAppDocument* getDocument() const noexcept { return document; }
    // The document's layer stack; null before start-up.
    LayerManager* getLayerManager() const noexcept { return layerManager.get(); }

    // The exit code with which start-up ended the program, 0 while it goes on.
    int getPendingExitCode() const noexcept { return pendingExitCode; }

    // SxMainComponentServices. The modal panels only enter and leave the modal state so far.
    juce::Component& getMainComponent() override { return *this; }
    void showModalPanel(juce::Component* panel, bool flag) override;
    void hideModalPanel(juce::Component* panel) override;
    bool isQuitRequested() const override { return quitRequested; }
    void controlChanged(juce::Component* /*control*/) override {}

    // juce::MenuBarModel and juce::ApplicationCommandTarget: no menus or commands of its own yet.
    juce::StringArray getMenuBarNames() override { return {}; }
    juce::PopupMenu getMenuForIndex(int, const juce::String&) override { return {}; }
    void menuItemSelected(int, int) override {}
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands(juce::Array<juce::CommandID>&) override {}
    void getCommandInfo(juce::CommandID, juce::ApplicationCommandInfo&) override {}
    bool perform(const InvocationInfo&) override { return false; }

    void timerCallback(int timerId) override;

    int hostCode = 0;
    int lastVersionNumber = 0;
    int currentVersionNumber = currentVersion;
    bool useImageLocation = true;

    // Set by the command line's batch form; the batch render consumes them.
    bool batchMode = false;
    juce::String batchInputPath, batchOutputPath;

    bool fullSizeRenderActive = false;
    bool quitRequested = false;

    // The hand-over files (in the current folder until a hosted start knows the profile
    // folder) and what the image file's header says.
    juce::File imagePath, flagPath, donePath, actionDataPath;
    juce::String appKey;
    int actionDataLength = 0;

    // A job that renders preset thumbnails; stopped by shutdown and by the destructor.
    std::unique_ptr<juce::Thread> presetPreviewThread;

protected:
    // Ends the program with the exit code through the toolkit's quit, so that windows and
    // settings are closed as on a normal quit.
    void endWithExitCode(int exitCode);

    // Points the four hand-over paths into the folder.
    void setExchangeFolder(const juce::File& folder);

private:
    bool readHandOverImageHeader();
    void detectHost();
    void openSettingsStores();
    void readVersionSettings();
    void createLayerStack();
    void createDocument();
    void installBuiltInPresets();
    bool shouldForceLayerPresets();
    void stopPresetPreviewThread();

    std::unique_ptr<juce::ApplicationCommandManager> commandManager;
    std::unique_ptr<SxMainLookAndFeel> lookAndFeel;
    std::unique_ptr<juce::ApplicationProperties> settings, defaultLayerSettings;
    std::unique_ptr<LayerManager> layerManager;
    GenericAppDocument* document = nullptr;   // a child, deleted with the children
    std::unique_ptr<SxActivityContainer> activityContainer;
    int pendingExitCode = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GenericAppComponent)
};

// The one main component, or null before its constructor ran and after its destructor.
GenericAppComponent* getGenericAppComponent();
