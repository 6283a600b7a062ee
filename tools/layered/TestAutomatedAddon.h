#pragma once
// Drives the running program the way a user would, one step per tick: it opens and applies the
// crop panel, clicks presets, randomizes the effect or a layer, moves sliders, undoes and
// redoes, adds, selects and removes layers, zooms, picks brush tools and paints taps and strokes
// with synthetic mouse events. It works only through the main component's own buttons, panels,
// commands and tools. Every step shows in the action label and goes to a log in the user's
// application-data folder. Whoever makes it calls tick() periodically. Message thread only.
#include <juce_gui_basics/juce_gui_basics.h>

#include <mutex>
#include <utility>
#include <vector>

class GenericAppComponent;
class Layer;
class SxBrushTool;
class SxImageRgbaBytes;
class SxSliderBase;

// An append-only text log of the exerciser's steps. The first entry of each log object starts
// a session: a file grown beyond 4 MB is emptied first, then a dated header follows. The file
// is made with mode 0600 and never opened through a link, since its folder is the user's own
// but its name is fixed.
class AutoTestLog
{
public:
    static constexpr juce::int64 maxBytes = 0x400000;
    static constexpr const char* fileName = "CorvAutoTest.log";

    explicit AutoTestLog(juce::File file);
    // The process's log in the application's data folder.
    static AutoTestLog& processLog();

    // False when the file could not be written (a link in its place, no folder, a full disk).
    bool append(const juce::String& text);
    const juce::File& getFile() const noexcept { return file; }

private:
    bool write(const std::string& bytes);

    juce::File file;
    std::mutex lock;
    bool sessionStarted = false;
};

class TestAutomatedAddon
{
public:
    enum ActionKind : int
    {
        save = 0, load = 1, preset = 2, randomizeGlobal = 3, randomizeLocal = 4, crop = 5, slider = 6, undo = 7,
        redo = 8, addLayer = 9, removeLayer = 10, duplicateLayer = 11, brushOn = 12, brushOff = 13, zoomIn = 14,
        zoomOut = 15, selectLayer = 16, deselectTool = 17, brushSize = 18, brushScribble = 19
    };
    static constexpr int saveCommand = 8193;
    static constexpr int maxDragsPerStroke = 800;

    TestAutomatedAddon() = default;
    virtual ~TestAutomatedAddon() = default;

    virtual std::vector<int> initialActions();
    virtual std::vector<int> extraInitialActions() { return {}; }
    virtual void runAction(int kind) { performAction(kind); }
    virtual void performAction(int kind);
    virtual void runRandomAction();
    // (kind, weight) in the order the weighted pick walks them.
    virtual std::vector<std::pair<int, int>> actionWeights();
    virtual juce::String actionName(int kind);
    virtual void checkDocument();

    // One step; nothing while the previous one still runs, while paused or during a full render.
    void tick();
    void logStep(const juce::String& text);
    // 0 for n <= 0, else a random index below n.
    int randomIndex(int n);
    // The kind the weighted pick gives for a value below the sum of the weights; -1 for none.
    int pickForValue(int value);

    bool selectRandomLayer();
    bool activateBrushTool(bool on, bool anyLayer);
    void scribble();
    std::vector<SxSliderBase*> collectBrushSliders(Layer& layer);
    juce::MouseEvent makeMouseEvent(juce::Point<int> position, juce::Point<int> downAt, juce::Time downTime, bool dragged);

    int getActionCount() const noexcept { return actionCount; }
    const std::vector<int>& getQueue() const noexcept { return queue; }
    const std::vector<int>& getCycle() const noexcept { return cycle; }
    bool isCropApplyPending() const noexcept { return cropApplyPending; }

    // Set by the owner.
    bool paused = false;
    int waitTicks = 0;
    bool randomMode = false;
    // Not owned; either may be absent.
    juce::Label* countLabel = nullptr;
    juce::Label* actionLabel = nullptr;
    // Not owned; the process's log unless a caller gives another.
    AutoTestLog* log = &AutoTestLog::processLog();
    // Not owned; the choices come from the process's shared generator unless a caller gives a
    // generator of its own, whose seed then replays the same choices (renders draw from the
    // shared one on other threads).
    juce::Random* generator = nullptr;

private:
    void setActionLabel(const juce::String& text);
    void appendToLog(const juce::String& text);
    float random();
    GenericAppComponent* mainComponent() const;
    void clickNamed(const juce::String& name);
    void applyCrop();
    void runQueuedOrRandom();
    void runNextOfCycle();
    // A random layer above the base; null with none. index and count describe the pick.
    Layer* pickRandomLayer(int& index, int& count, bool& noLayers);
    void selectThroughPanel(Layer* layer);
    void clickRandomPreset();
    void randomizeRandomLayer();
    void moveRandomSlider();
    void addRandomLayer();
    void removeRandomLayer();
    void deselectCurrentTool();
    void setRandomBrushSlider();
    void scribbleWithChangingTools();
    std::vector<SxBrushTool*> wantedTools(Layer& layer, bool on) const;
    bool brushableLayerExists() const;
    void sendStroke(juce::Component& view, const juce::Rectangle<int>& image, juce::Point<int> start, int segments, bool spill,
                    juce::Point<int>& last, int& drags);
    juce::Point<int> randomViewPoint(const juce::Rectangle<int>& image, bool spill);

    bool cropApplyPending = false;
    int actionCount = 0;
    std::vector<int> cycle;
    std::vector<int> queue;
    bool busy = false;
    const SxImageRgbaBytes* lastPhoto = nullptr;
    int lastPhotoWidth = 0, lastPhotoHeight = 0;
};
