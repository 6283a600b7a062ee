#pragma once
#include "EffectCategory.h"
#include "LayerCallback.h"
#include "SxFileDialogs.h"
#include "SxUndo.h"

#include "pickers/ColorHistoryAddon.h"
#include "widgets/SxMainComponentServices.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class GenericAppDocument;
class Layer;
class LayerManager;
class SxActivityContainer;
class SxMainLookAndFeel;
class SxMainTabController;

// The program's controller and the root of everything inside the main window: it owns the
// layer stack, the document canvas, the settings stores and the command manager, runs the
// numbered one-shot timers, and finishes start-up on the message loop.
// GenericAppComponentLayers and UnihostComponent derive from it. Exactly one exists;
// getGenericAppComponent() reaches it.
//
// Its operations are virtual so the program's final class can answer its own names and
// switches. Opening projects, presets and reading the host image do nothing here yet; they are
// filled in where those are built.
class GenericAppComponent : public juce::ImageComponent,
                            public LayerManagerCallback,
                            public LayerCallback,
                            public juce::MultiTimer,
                            public juce::MenuBarModel,
                            public juce::ApplicationCommandTarget,
                            public SxMainComponentServices,
                            public ColorHistoryAddon,
                            public juce::FileDragAndDropTarget
{
public:
    // The version that writes "lastVersionNumber": 1.2.23, one byte per number (0x010217).
    static constexpr int currentVersion = 66071;

    // Numbered timers; every one stops itself when it fires.
    static constexpr int presetPreviewTimer = 3005;
    static constexpr int defaultSettingsSavedTimer = 4001;
    static constexpr int hostImageTimer = 8300;
    static constexpr int canvasFocusTimer = 9000;
    static constexpr int fitCanvasTimer = 8200;
    static constexpr int fitCanvasDelayMs = 1500;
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
    // Opens batchInputPath, renders it at full size and saves to batchOutputPath (never over
    // an existing file); a failure is told on the error stream and sets a non-zero exit code.
    virtual void runBatchRender();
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
    // The effect registry: the categories and their prototype styles, the current category and
    // the choice of a style (GenericAppComponentRegistry.cpp).
    virtual void addCategory(const juce::String& title, const juce::Image& icon);
    virtual void addEffect(Layer* layer);
    // Null before the registry has a category.
    virtual EffectCategory* getCurrentCategory();
    virtual std::vector<EffectCategory>& getCategories() { return categories; }
    virtual int getCategoryIndex() const { return currentCategoryIndex; }
    virtual juce::String getCategoryTitle();
    virtual juce::Image getCategoryIcon();
    // Nothing happens for an index outside the current category.
    virtual void selectEffect(int index, bool renderNow);
    // Makes the prototype the effect being edited: layer 1 of the stack, selected, its controls shown.
    virtual void activateEffect(Layer* layer, bool renderNow);
    virtual Layer* addOrReplaceEffectLayer(Layer* layer, bool renderNow);
    virtual bool isMultiLayerDocument() { return false; }
    virtual void installLayerPresets(bool /*force*/) {}
    int getMaxLayerCount() override { return 10; }
    virtual bool rendersPresetPreviews() { return false; }
    virtual juce::String getAppName() { return "Lumistep"; }
    virtual juce::String getMakerName() { return "Corvane"; }
    virtual juce::String getBundleId() { return "com.corvane.lumistep"; }
    virtual juce::String getProjectExtension() { return "qhp"; }
    // The first of the files, as an image.
    virtual void openFiles(const juce::StringArray& paths);
    virtual void openImage(const juce::File& file, bool fitCanvas);

    // Opening images (GenericAppComponentOpen.cpp). A file that cannot be opened is reported
    // and leaves the document, its images, layers and title as they were.
    virtual void chooseImage();
    virtual void prepareWorkImage(bool keepState);
    // Inclusive rectangle: the work image's longer side is its width + 1 pixels.
    virtual SxRectF getWorkSize() { return { 0.0f, 0.0f, 1424.0f, 1424.0f }; }
    virtual int getMaxImageSize();
    virtual bool usesAreaResamplingForWork() { return false; }
    virtual bool cropOnOpen() { return false; }
    virtual bool preprocessOnOpen() { return false; }
    virtual void selectFirstEffect();
    virtual void enableAfterLoad();
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;
    SxImageRgbaBytes* getWorkImage() override { return workImage; }
    SxImageRgbaBytes* getFullSizeImage() override { return sourceImage; }
    // 1 without a document; otherwise the longer side of layer 0's image / 1024.
    float getRenderScale() override;

    // Saving images (GenericAppComponentSave.cpp): the document rendered at full size and
    // written as JPEG, PNG or TIFF by the target's extension.
    virtual void saveImage();
    // The full-size render behind the busy window; null when nothing was rendered.
    virtual SxImageRgbaBytes* renderFullResolution();
    virtual bool rendersFullSizeInThread() { return true; }

    // Undo of the edited effect's settings (GenericAppComponentUndo.cpp).
    void saveUndoState() override;
    virtual void undo();
    virtual void redo();

    // Where the file questions go; tests put in their own (not owned; null restores the native dialogs).
    void setFileDialogs(SxFileDialogs* dialogs) noexcept { fileDialogs = dialogs; }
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
    SxDocumentCanvas* getDocumentCanvas() override;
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

    // LayerCallback: the tool that receives the canvas's events, or none.
    void setActiveTool(SxTool* tool) override;

    // What the preset bar asks of the registry. Choosing the current category again does nothing.
    std::vector<juce::Image> getCategoryIcons();
    std::vector<juce::String> getCategoryTitles();
    void categorySelected(int index, int effectIndex, bool renderNow);
    // The first category of that title, category 0 when none has it.
    void categorySelectedByName(const juce::String& title, int effectIndex, bool renderNow);

    std::vector<EffectCategory> categories;
    int currentCategoryIndex = 0;
    int currentSubCategoryIndex = -1;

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

    // The open document's images: the decoded picture at full size, upright, and the smaller
    // copy every preview renders from. Both are owned (one reference each).
    SxImageRgbaBytes* sourceImage = nullptr;
    SxImageRgbaBytes* workImage = nullptr;
    juce::File openedImageFile;
    double resolutionX = 72.0, resolutionY = 72.0;
    juce::NamedValueSet imageMetadata;
    SxImageRgbaBytes* hiResResult = nullptr;
    bool controlsEnabledOnce = false;
    SxUndo undoStore;

protected:
    // "LastCategory", clamped to the categories there are.
    void restoreLastCategory();
    // Builds the style's control tabs in the effect panel, when the layout has one.
    virtual void showLayerControls(Layer* layer);

    // Ends the program with the exit code through the toolkit's quit, so that windows and
    // settings are closed as on a normal quit.
    void endWithExitCode(int exitCode);

    // Points the four hand-over paths into the folder.
    void setExchangeFolder(const juce::File& folder);

private:
    // A fresh randomized instance of the prototype, linked and given the work image.
    Layer* createLayerFromPrototype(Layer* prototype);
    // Takes the prototypes out of the stack and the prototype list, then deletes them.
    void releaseEffectPrototypes();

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

    // Opening, saving and undo helpers.
    bool openDocumentImage(const juce::File& file, bool fitCanvas);
    bool saveDocumentImage();
    bool writeResultTo(const juce::File& target);
    juce::File chooseSaveTarget();
    void restoreUndoSnapshot(const SxPropertySet& snapshot);
    void installWorkImage(bool keepState);
    void showOnCanvas(SxImageRgbaBytes* image);
    // A message box in the program, the error stream in a batch run.
    void reportFailure(const juce::String& title, const juce::String& message);
    SxFileDialogs& getFileDialogs();
    SxFileDialogs* fileDialogs = nullptr;
    std::unique_ptr<SxNativeFileDialogs> nativeFileDialogs;
    SxMainTabController* effectTabController = nullptr;   // a child of the effect panel

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GenericAppComponent)
};

// The one main component, or null before its constructor ran and after its destructor.
GenericAppComponent* getGenericAppComponent();
