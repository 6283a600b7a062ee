#pragma once
#include "CropController.h"
#include "LayerPanelArea.h"
#include "EffectCategory.h"
#include "LayerCallback.h"
#include "PresetManagerCallback.h"
#include "RenderThread.h"
#include "SxFileDialogs.h"
#include "SxOnlineServices.h"
#include "SxQuestionDialogs.h"
#include "SxUndo.h"

#include "foundation/SxSmartPtr.h"
#include "pickers/ColorHistoryAddon.h"
#include "widgets/SxMainComponentServices.h"
#include "widgets/SxNamingDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class GenericAppDocument;
class Layer;
class LayerManager;
class RenderPresetImagePreviewsThread;
class SxActivityContainer;
class SxImageAlphaByte;
struct HostImageExchange;
struct SaveOptions;
class SxMainLookAndFeel;
class SxMainTabController;
class SxCallOutBox;
class SxGlobalRandomizeHintGlow;
class ControlClickForwarder;
class EffectPanelSlide;
class PresetBarArea;
class LayerPanelArea;
class SxPreferenceComponent;
class EaseComponentAnimator;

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
                            public PreviewRendererOwner,
                            public juce::MultiTimer,
                            public juce::MenuBarModel,
                            public juce::ApplicationCommandTarget,
                            public SxMainComponentServices,
                            public ColorHistoryAddon,
                            public juce::FileDragAndDropTarget,
                            public SxNamingDialogCallback,
                            public PresetManagerCallback,
                            public LayerControllerDelegate
{
public:
    // The version that writes "lastVersionNumber": 1.2.23, one byte per number (0x010217).
    static constexpr int currentVersion = 66071;

    // Numbered timers; every one stops itself when it fires.
    static constexpr int presetPreviewTimer = 3005;
    static constexpr int presetLoadTimer = 300;
    static constexpr int presetLoadCancelTimer = 302;
    static constexpr int presetListTimer = 500;
    static constexpr int defaultSettingsSavedTimer = 4001;
    static constexpr int hostImageTimer = 8300;
    static constexpr int canvasFocusTimer = 9000;
    static constexpr int randomizeHintTimer = 8400;
    static constexpr int fitCanvasTimer = 8200;
    static constexpr int fitCanvasDelayMs = 1500;
    static constexpr int hostImageDelayMs = 325;
    static constexpr int canvasFocusDelayMs = 600;
    static constexpr int menuClosedSettleMs = 40;
    // Deletes the preferences panel once it has slid out.
    static constexpr int preferencesCloseTimer = 601;

    // A hosted start whose hand-over files are missing or unreadable ends with this code.
    static constexpr int handOverMissingExitCode = 174;

    GenericAppComponent();
    ~GenericAppComponent() override;

    // Stops the preset preview job and the preview render (waiting for both); the owner calls
    // it before deleting the component, whose preview thread calls into it.
    virtual void shutdown();
    virtual int getLayerPresetVersion() { return -1; }
    virtual int getEffectPresetVersion() { return -1; }
    // The base name of the resource pack file.
    virtual juce::String getEditionKey() { return getAppName(); }
    // A pack of the program's own, read instead of the pack file when not null (called on
    // whichever thread reads a resource).
    virtual std::unique_ptr<juce::InputStream> getResourcePackStream() { return nullptr; }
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
    // Host hand-over (GenericAppComponentHost.cpp). Reads the whole request 325 ms after
    // start-up; a request that cannot be read ends the program with exit code 174.
    virtual void reloadHostImage();
    virtual bool readHostExchangeFile(const juce::File& path, bool headerOnly);
    // The host image becomes the document, or a recorded action is replayed and handed back.
    virtual void applyActionData();
    virtual bool isHostLaunched() { return isHost(1); }
    virtual bool skipsHandBackWrite() { return false; }
    // Replace the image by its copy converted with the host's colour profile, when there is one.
    virtual void hostProfileToSrgb(SxImageRgbaBytes*& image);
    virtual void srgbToHostProfile(SxImageRgbaBytes*& image);
    virtual bool maskWithHostSelection(SxImageRgbaBytes& result, const SxImageRgbaBytes& hostImage,
                                       const SxImageAlphaByte& mask);
    // The full-size result in the request's pixel layout, ready for the hand-back.
    virtual void prepareHostResult(SxImageRgbaBytes*& result);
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
    // The layer panel of a multi-layer document (a child of the effect panel), else null.
    LayerPanelArea* getLayerPanel() const noexcept { return layerPanel; }
    // LayerControllerDelegate: shows the layer's controls, or none for null.
    void layerSelected(Layer* layer) override;
    // The layer panel's add menu: the styles by category (headers with several categories),
    // a sub-category as an item that opens a second list of its styles.
    void fillAddLayerMenu(SxPopoverComboBox* popover) override;
    void addLayerMenuItemChosen(SxPopoverComboBox* popover, int index) override;
    void showSaveLayerPresetDialog() override;
    // In a multi-layer document: every layer goes and the stack starts again from the source
    // layer, or from the saved start-up layers where this program offers them; then renders.
    virtual void resetLayers(bool renderNow);
    // Set by whoever knows the coming render only composites: that render shows no busy overlay.
    bool skipNextActivity = false;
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

    // The preview road (GenericAppComponentPreview.cpp): a changed layer renders on the one
    // preview thread and its composite is shown on the canvas. Nothing starts in a batch run
    // or while a full-size render owns the stack.
    void startRender(bool force, const SxRectF* region) override;
    void renderIfAllowed(bool force, const SxRectF* region) override { startRender(force, region); }
    void showResult(SxImageRgbaBytes* composite) override;
    void repaintCanvas() override;
    void updateImageRegion(const SxRectF& rect) override;
    // LayerCallback: a synchronous render of a rectangle of the image while a tool paints.
    void renderRegion(const SxRectF& rect, int arg) override;
    const SxImageAlphaByte* getHostSelectionMask() const override;
    SxTool* getPanTool() override { return panTool; }
    // The one rule of the render road: the preview thread reads the stack, its layers, the
    // prototypes and their settings without locks, so whatever changes any of them (style or
    // category choice, randomize, undo, presets, projects, crop, opening) or renders the stack
    // elsewhere (thumbnails, project and full-size renders) calls this first. It waits for a
    // running preview without a time limit and completes it.
    void finishPreviewRender();
    // True while the preview thread exists; preset loads are refused then.
    bool isPreviewThreadRunning() const noexcept;
    // The preview's busy display: "Rendering..." over the canvas as the modal panel, so the
    // controls are off until the render ends.
    void showRenderActivity(bool show) override;
    void hideRenderActivity() override;
    PreviewRenderer* getPreviewRenderer() const noexcept { return previewRenderer.get(); }

    // Saving images (GenericAppComponentSave.cpp): the document rendered at full size and
    // written as JPEG, PNG or TIFF by the target's extension.
    virtual void saveImage();
    // The full-size render behind the busy window; null when nothing was rendered, with
    // fullSizeRenderFailure saying why when a layer's render failed.
    virtual SxImageRgbaBytes* renderFullResolution();
    const juce::String& getFullSizeRenderFailure() const noexcept { return fullSizeRenderFailure; }
    virtual bool rendersFullSizeInThread() { return true; }

    // Undo of the document (GenericAppComponentUndo.cpp): each snapshot holds the edited effect's
    // settings (the whole stack in a multi-layer document), the app and style they belong to and
    // the part of the photograph a crop kept; undo and redo go back to exactly that.
    void saveUndoState() override;
    virtual void undo();
    virtual void redo();
    const WorkImageRemap* getWorkImageRemap() const override;

    // Where the file questions go; tests put in their own (not owned; null restores the native dialogs).
    void setFileDialogs(SxFileDialogs* dialogs) noexcept { fileDialogs = dialogs; }
    // Makes and places every child of the main window once: toolbar, preset bar, effect panel
    // (closed), canvas and pan tool; the controls start disabled (GenericAppComponentLayout.cpp).
    virtual void buildUi();
    virtual void setTooltips() {}
    // Deletes the user's presets (every visible file and folder of the application's data
    // folder); the built-in ones come back at the next start.
    virtual void rebuildDefaultPresets();
    // Asks "Save Project?" while there are unsaved changes, then reads the project.
    virtual void openProjectWithPrompt(const juce::File& file);

    // Projects (GenericAppComponentProject.cpp). A project holds the source image, its
    // resolution, the layer stack, the colour history and a thumbnail of the result.
    // Writes through a temporary file beside the target; false when anything fails, the reason
    // for the user then in projectWriteFailure.
    virtual bool writeProject(const juce::File& target);
    // Replaces the document by the project. A file that cannot be read, is cut short or has no
    // image is reported and leaves the document, its path and its layers as they were.
    virtual bool readProject(const juce::File& file);
    virtual void writeDocumentProperties(SxPropertySet& project);
    // writeProject behind the "Saving Project..." busy window; failures are reported.
    bool saveProjectTo(const juce::File& target);
    // A message box in the program, the error stream in a batch run.
    void reportFailure(const juce::String& title, const juce::String& message);
    // The question dialogs in use: the tests' ones when set, else the native ones.
    SxQuestionDialogs& getQuestionDialogs();
    // Saves to the open project, or asks where; then opens "NeedsToLoadImagePath" when asked to.
    virtual bool saveProjectAs(bool openPendingAfterwards);

    // Presets (GenericAppComponentPresets.cpp), in the current style's preset folder.
    virtual juce::File getPresetFolder();
    virtual juce::Array<juce::File> getPresetFiles();
    virtual juce::Array<juce::File> getExtraPresetFolders() { return {}; }
    virtual bool compressesPresets() { return false; }
    // The category preset browser (preset folders as tabs) instead of the plain bar, and its
    // "Projects" group; both off in this program.
    virtual bool usesCategoryPresetBrowser() { return false; }
    virtual bool showsProjectsInPresetBrowser() { return false; }
    // A docked preset bar that expands upwards over the canvas; off in this program.
    virtual bool usesPresetBarDock() { return false; }
    // Tools that keep their controls in an option panel of their own instead of rows in the
    // effect's panel; off in this program.
    virtual bool usesToolOptionPanels() { return false; }
    // The name typed for a new preset: asks "Replace Preset?" when it is taken, then writes.
    void presetNameEntered(const juce::String& name, bool layerPreset);
    // The naming dialog's answer; only that of the dialog kept in presetNamingDialog counts.
    void nameEntered(SxNamingDialog* dialog, const juce::String& name) override;
    // ".pre" (the effect's settings) or ".prel" (the selected layers) with a thumbnail. A name
    // that would leave the folder is refused.
    virtual bool writePreset(const juce::String& name, bool layerPreset);
    // Loads at once, or behind "Loading Preset" for large files (timer presetLoadTimer).
    void presetSelected(const juce::File& file) override;
    bool loadPendingPreset();
    virtual void reinstallBuiltInPresets();
    SxPropertySet readPropertySetFile(const juce::File& file);
    juce::StringArray readPresetLines(const juce::File& file);
    virtual void loadEffectPresetFile();
    void presetFilesChanged() override;
    void effectSelected(int index) override;
    // The preset bar's tabs changed which presets it shows: their previews again, 500 ms later.
    void presetGroupChanged() override;
    // A full-size render runs.
    bool isBusy() override { return fullSizeRenderActive; }
    void randomizeCurrentEffect();
    virtual int pickRandomEffectIndex();
    void randomizeEffect() override;
    // Timer presetPreviewTimer: the thumbnails of the presets on the current image.
    void startPresetPreviews();
    void presetPreviewsFinished(RenderPresetImagePreviewsThread* thread);
    // Where a finished thumbnail goes; kept in presetPreviewImages here.
    virtual void presetPreviewRendered(const juce::File& file, const juce::Image& thumbnail);
    // Where the questions go; tests put in their own (not owned; null restores the native ones).
    void setQuestionDialogs(SxQuestionDialogs* dialogs) noexcept { questionDialogs = dialogs; }

    juce::ApplicationCommandManager& getCommandManager() { return *commandManager; }

    // The busy display over the canvas. It is made on first use; with show false nothing else
    // happens. startSpinner chooses the turning or the still indicator.
    void showActivity(const juce::String& message, bool startSpinner, bool show);
    void hideActivity();
    SxActivityContainer* getActivityContainer() const noexcept { return activityContainer.get(); }

    // The program's settings ("windowSavedState", "lastVersionNumber", ...) and the start-up
    // layer settings; null before start-up. Virtual so a test host can hand its own file.
    virtual juce::PropertiesFile* getSettings() const;
    juce::PropertiesFile* getDefaultLayerSettings() const;

    GenericAppDocument* getDocument() const noexcept { return document; }
    SxDocumentCanvas* getDocumentCanvas() override;
    // The document's layer stack; null before start-up.
    LayerManager* getLayerManager() const noexcept { return layerManager.get(); }

    // The exit code with which start-up ended the program, 0 while it goes on.
    int getPendingExitCode() const noexcept { return pendingExitCode; }

    // SxMainComponentServices. A modal panel holds the controls off until the last one closes.
    juce::Component& getMainComponent() override { return *this; }
    void showModalPanel(juce::Component* panel, bool flag) override;
    void hideModalPanel(juce::Component* panel) override;
    bool isQuitRequested() const override { return quitRequested; }

    // Opens a web page in the default browser; addresses other than http and https are ignored.
    virtual void openLink(const juce::String& url);

    // The tooltip window follows the setting "showToolTips" (default on); tips show after 800 ms.
    void setShowToolTips();
    void hideToolTips();
    juce::TooltipWindow* getTooltipWindow() const noexcept { return tooltipWindow.get(); }
    // The one dispatcher of the toolbar buttons, the panels and the alerts, by identity first,
    // then by component name; names it does not know do nothing.
    void controlChanged(juce::Component* control) override;

    // The main layout (GenericAppComponentLayout.cpp). Holding the original button shows the
    // work image before any effect; releasing it shows the result again.
    void showOriginal(bool show);
    bool isShowingOriginal() const noexcept { return showingOriginal; }
    void resized() override;
    // The first frame of the shown window lets the feeds start.
    void paintOverChildren(juce::Graphics& g) override;
    // The effect panel slides in from the right edge and out again; clicks during a slide are
    // ignored. Closed after buildUi; start-up opens it.
    void showEffectPanel();
    void hideEffectPanel();
    bool isEffectPanelOpen() const;
    // After start-up: the effect panel slides in and the preset bar up when they are outside.
    void revealPanels();
    // While the category browser is open the controls stay off and the preset list is disabled.
    void openCategoryBrowser(juce::Component* browser);
    void closeCategoryBrowser();
    juce::Component* getCategoryBrowser() const noexcept { return categoryBrowser; }
    // The pulsing hint on the randomize buttons (only where showsRandomizeHint).
    void showRandomizeHint();
    void hideRandomizeHint();
    void positionRandomizeHint();
    SxGlobalRandomizeHintGlow* getRandomizeHintGlow(int index) const;
    // The news controller reports here: show (non-zero) or hide the news button with its count.
    virtual void updateNewsBadge(int show, int count);
    // The news controller and the notification banner come from the installed online services:
    // the first call makes them and starts the news update; checkNotifications shows the next
    // announcement (a check asked for before they exist waits for them); the news button's
    // click goes to the news popover. Only a window of its own starts them, after start-up and
    // once its first frame is on screen: the batch run and a host's hand-over never connect.
    virtual void forwardToNewsController();
    virtual void checkNotifications();
    SxMainComponentFeeds* getFeeds() const noexcept { return feeds.get(); }
    // Asks the toolkit application to quit, which asks confirmQuit first.
    void requestQuit();
    // The crop call-out while it is open, else null.
    CropController* getCropPanel() const noexcept { return cropPanel.get(); }
    SxCallOutBox* getCropCallOut() const;

    // Menus, commands and keys (GenericAppComponentCommands.cpp). A menu item only invokes
    // its command; the command's active state follows controlsEnabled.
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex(int menuIndex, const juce::String& menuName) override;
    void menuItemSelected(int, int) override {}
    // A closed menu leaves the window repainted where it lay and the keys to the window.
    void menuBarActivated(bool isActive) override;
    // The keys come back to the window when nothing in it holds them (after a menu or a chooser).
    void takeBackKeyboardFocus();
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& info) override;
    // True for every command of getAllCommands, including those that do nothing.
    bool perform(const InvocationInfo& invocation) override;
    // Canvas keys go to the edited effect, then to the active tool; holding the space bar
    // switches to the pan tool until it is released.
    bool keyPressed(const juce::KeyPress& key) override;
    bool keyStateChanged(bool isKeyDown) override;
    // Ctrl+A to the active tool.
    virtual void selectAll();

    // What this product's menus offer.
    virtual bool hasProjectCommands() { return false; }
    virtual bool hasNewProjectCommand() { return false; }
    virtual bool hasPluginInstaller() { return false; }
    virtual bool showsPresetFolderCommand() { return false; }
    virtual bool hasDefaultSettingsCommands() { return false; }
    virtual bool hasCustomInfo() { return false; }
    virtual bool hasSecondTips() { return false; }

    // What this product's layout shows.
    // Non-empty: the randomize button is a round text button and the right-hand buttons move.
    virtual juce::String getRandomizeButtonText() { return {}; }
    // Non-empty: a second text button "randomizeSpecialButton" runs randomizeSpecial.
    virtual juce::String getRandomizeSpecialButtonText() { return {}; }
    // A text button "newRecipeButton" runs makeNewRecipe.
    virtual bool hasNewRecipeButton() { return false; }
    virtual void randomizeSpecial() {}
    virtual void makeNewRecipe() {}
    virtual bool showsOriginalButton() { return true; }
    virtual bool showsStandaloneButtons() { return true; }
    virtual bool keepsEffectPanelFullHeight() { return false; }
    virtual bool showsRandomizeHint() { return false; }
    virtual bool keepsRandomizeInLayerMode() { return false; }

    // Command operations. The empty ones are filled in where their panels and pages are built.
    // Asks for the name of a new effect preset in the naming dialog.
    virtual void showSavePresetDialog();
    virtual void chooseProjectFile() {}
    virtual void newProject() {}
    // The preferences panel slides down over the top edge and is modal until Done; one at a time.
    virtual void showPreferences();
    // Slides the panel out and deletes it 300 ms later; ignored while it is still moving.
    void closePreferences();
    SxPreferenceComponent* getPreferencePanel() const;
    virtual void showAboutBox();
    virtual void showInfoPage() {}
    virtual void showCustomInfo() {}
    virtual void showSecondTips() {}
    // The maker's product page.
    virtual void showProducts();
    // Stores the current layers (the effect's settings in a single-effect document) as the
    // start-up default in the default-layer-settings file.
    virtual void applyStartupLayerSettings();
    // Whether a multi-layer document applies the start-up default to each opened image.
    virtual bool offersSaveLayersAsDefaults() { return false; }
    // Shows the current style's preset folder in the system file browser.
    virtual void revealPresetFolder();
    virtual void installPlugin();
    virtual juce::StringArray getIncludedPluginFiles() { return {}; }
    // Forgets "startupLayerSettings" in both settings files.
    void resetDefaultSettings();

    // The controls as a group: enabling needs a work image and no open category browser.
    // Both refresh the menu bar.
    virtual void enableControls();
    virtual void disableControls();
    bool controlsEnabled = false;
    bool categoryBrowserOpen = false;
    // The flag of the last showModalPanel: whether clicks outside that panel beep.
    bool modalPanelFlag = false;
    // The pan tool of the toolbar, once the layout has made it (not owned).
    SxTool* panTool = nullptr;
    bool showingOriginal = false;
    // The last crop rectangle (fractions of the picture) and its aspect mode, handed to the next
    // crop panel; empty until then.
    SxRectF lastCropRect;
    int cropOptions = 0;

    void timerCallback(int timerId) override;

    // LayerCallback: the tool that receives the canvas's events, or none.
    void setActiveTool(SxTool* tool) override;

    // What the preset bar asks of the registry. Choosing the current category again does nothing.
    std::vector<juce::Image> getCategoryIcons() override;
    std::vector<juce::String> getCategoryTitles() override;
    void categorySelected(int index, int effectIndex, bool renderNow) override;
    // The first category of that title, category 0 when none has it.
    void categorySelectedByName(const juce::String& title, int effectIndex, bool renderNow) override;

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
    // The request as read in full; null until then and when not hosted.
    std::unique_ptr<HostImageExchange> hostExchange;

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
    juce::String fullSizeRenderFailure;
    bool controlsEnabledOnce = false;
    SxUndo undoStore;

    juce::File pendingPresetFile;
    bool savingLayerPreset = false;
    // The open preset naming dialog; it deletes itself when it closes.
    juce::Component::SafePointer<SxNamingDialog> presetNamingDialog;
    // The rendered preset thumbnails by full path.
    std::map<juce::String, juce::Image> presetPreviewImages;

protected:
    // Opens a preset naming dialog as this component's modal panel and keeps it in
    // presetNamingDialog; its name tells an effect preset from a layer preset.
    void openPresetNamingDialog(const juce::String& dialogName, const juce::String& title);
    // "LastCategory", clamped to the categories there are.
    void restoreLastCategory();
    // Builds the style's control tabs in the effect panel, when the layout has one.
    virtual void showLayerControls(Layer* layer);
    // The style's tool panel under the toolbar, or the tool bar out of sight when it has none.
    void showToolPanel(Layer& layer);

    // Ends the program with the exit code through the toolkit's quit, so that windows and
    // settings are closed as on a normal quit.
    void endWithExitCode(int exitCode);

    // Points the four hand-over paths into the folder.
    void setExchangeFolder(const juce::File& folder);

    // The keyboard's space bar state (tests hold it down without a keyboard).
    virtual bool isSpaceBarDown() const;

    // The file dialogs in use: the tests' ones when set, else the native ones.
    SxFileDialogs& getFileDialogs();

private:
    // A fresh randomized instance of the prototype, linked and given the work image.
    Layer* createLayerFromPrototype(Layer* prototype) override;
    // The layer panel rebuilds its rows from the stack after the stack changed here.
    void refreshLayerPanel(bool scrollToSelection);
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
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    std::unique_ptr<juce::ApplicationProperties> settings, defaultLayerSettings;
    std::unique_ptr<LayerManager> layerManager;
    std::unique_ptr<PreviewRenderer> previewRenderer;   // goes before the stack it renders
    GenericAppDocument* document = nullptr;   // a child, deleted with the children
    std::unique_ptr<SxActivityContainer> activityContainer;
    int pendingExitCode = 0;

    // Opening, saving and undo helpers.
    bool openDocumentImage(const juce::File& file, bool fitCanvas);
    bool saveDocumentImage();
    bool writeResultTo(const juce::File& target);
    // Writes the result and then the done file, and quits; a failed write is reported and
    // leaves no done file.
    bool handBackToHost();
    // Tells why the hand-over cannot go on and ends the program with exit code 174.
    void endHandOver(const juce::String& message);
    juce::File chooseSaveTarget();
    void restoreUndoSnapshot(const SxPropertySet& snapshot);
    // Makes the category current as the preset bar's choice does (the setting, the bar's title and
    // tabs), without choosing a style; false when it already was.
    bool switchCategory(int index);
    // A new document's picture is the whole photograph: kept uncropped for later crops and undo.
    void rememberUncroppedSource();
    // Makes that part of the uncropped photograph the document's source and work image, the layers
    // told how their image points moved; false when it already is, or cannot be.
    bool showCropArea(const juce::Rectangle<int>& area);
    // The work image derived from the source image (one reference, the caller's).
    SxImageRgbaBytes* makeWorkImage();
    // The work image goes into the stack and every prototype; the previous one is released after.
    void replaceWorkImage(SxImageRgbaBytes* work, bool keepState);
    void installWorkImage(bool keepState);
    void showOnCanvas(SxImageRgbaBytes* image);
    SxQuestionDialogs* questionDialogs = nullptr;
    // Project and preset helpers.
    void replaceDocumentLayers();
    void installProjectLayers(const SxPropertySet& stored);
    // The stored layers replace all but the source layer; the selected one's controls show.
    void rebuildLayersFrom(const SxPropertySet& stored, const SaveOptions* options = nullptr);
    // The start-up default rebuilt into the stack, when offered and stored; false otherwise.
    bool restoreStartupLayerSettings();
    bool applyPresetFile(const juce::File& file);
    void reportDamagedPreset(const juce::File& file);
    // Tells the user which stored styles the last load left out, if any; the file named them.
    void reportUnknownStyles(const juce::File& file);
    SxHeldImage<SxImageRgbaBytes> renderDocumentThumbnail();
    SxFileDialogs* fileDialogs = nullptr;
    std::unique_ptr<SxNativeFileDialogs> nativeFileDialogs;
    SxMainTabController* effectTabController = nullptr;   // a child of the effect panel

    // Layout helpers (GenericAppComponentLayout.cpp).
    void buildToolbar();
    void buildPresetBar();
    void buildEffectPanel();
    // In a multi-layer document, the layer panel over the effect controls; returns where the
    // effect controls go.
    juce::Component* buildLayerPanel(juce::Component& panel);
    void buildPanTool();
    // Which buttons the controls group switches; missing ones are skipped.
    void setControlGroupEnabled(bool enabled);
    void startCrop();
    void finishCrop();
    // Drops the crop panel, its call-out and the kept image; the picture stays as it was.
    void discardCrop();
    // Before the children go: the animators and the crop panel refer to them.
    void releaseLayout();
    std::unique_ptr<ControlClickForwarder> clickForwarder;
    std::unique_ptr<EffectPanelSlide> effectPanelSlide;
    PresetBarArea* presetBar = nullptr;                   // a child
    LayerPanelArea* layerPanel = nullptr;                 // a child of the effect panel
    // What each row of the add-layer menus stands for: a header (null), a sub-category or a style.
    struct AddLayerMenuEntry
    {
        const EffectCategory* subCategory = nullptr;
        Layer* prototype = nullptr;
    };
    std::vector<AddLayerMenuEntry> addLayerMenuEntries, addLayerSubMenuEntries;
    // The second add-layer list of a chosen sub-category (an SxPopoverComboBox).
    std::unique_ptr<juce::Component> addLayerSubMenu;
    void showAddLayerSubMenu(const EffectCategory& subCategory);
    juce::Component* categoryBrowser = nullptr;            // not owned
    std::unique_ptr<CropController> cropPanel;
    juce::Component::SafePointer<SxCallOutBox> cropCallOut;
    SxHeldImage<SxImageRgbaBytes> imageBeforeCrop;
    // The photograph as opened (a crop cuts from it) and the part of it the document shows.
    SxHeldImage<SxImageRgbaBytes> uncroppedSource;
    juce::Rectangle<int> documentCropArea;
    std::optional<WorkImageRemap> activeRemap;
    SxGlobalRandomizeHintGlow* randomizeHintGlows[3] = {}; // children, made on first use

    // Why the last writeProject failed (written by the saving job, read once it ended).
    juce::String projectWriteFailure;

    // The preferences panel while shown (a child) and the animator that slides it.
    void finishClosingPreferences();
    juce::Component::SafePointer<SxPreferenceComponent> preferencePanel;
    std::unique_ptr<EaseComponentAnimator> panelAnimator;
    // The news controller and the banner; they go before the children are deleted.
    std::unique_ptr<SxMainComponentFeeds> feeds;
    // When both hold, the feeds start (once) on the next message.
    void allowFeeds();
    void startFeedsWhenReady();
    bool feedsAllowed = false, firstFrameShown = false, feedsStartPosted = false;
    bool notificationCheckPending = false;

    // Commands and keys helpers.
    void registerStandardEditCommands();
    bool canvasShowsImage() const;
    // The effect being edited: the selected layer in multi-layer mode, else the stack's effect.
    Layer* getEditedLayer();
    // The active tool when it is selected and no full-size render runs; else null.
    SxTool* getToolForKeys() const;
    // The tool the space bar replaced by the pan tool, while the space-pan is on.
    juce::Component::SafePointer<SxTool> toolBeforeSpacePan;
    bool spacePanActive = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GenericAppComponent)
};

// The one main component, or null before its constructor ran and after its destructor.
GenericAppComponent* getGenericAppComponent();
