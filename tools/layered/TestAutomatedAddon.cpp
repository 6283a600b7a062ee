/*
 * Drives the running program the way a user would: a tick runs at most one action, taken from a
 * repeating cycle or, in random mode, from a queue and then a weighted draw. The chosen kind goes
 * to runAction, and performAction maps kinds to button clicks, slider moves, layer changes and
 * brush strokes made of synthetic mouse events. Random mode first looks at the open photo, so that
 * loading or randomizing comes before anything that needs a picture or a brush. Steps are written
 * to a label and a size-limited log file, numbered by actionCount, which ties a step to the action
 * it came from. Actions look up the main component anew and skip their work when the part they
 * need is absent.
 */
#include "TestAutomatedAddon.h"

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "app/Layer.h"
#include "app/LayerManager.h"
#include "foundation/SxAppDataFolder.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxSystemRandom.h"
#include "panels/LayerController.h"
#include "panels/LayerItem.h"
#include "panels/PresetImageList.h"
#include "panels/PresetManager.h"
#include "tools/SxBrushTool.h"
#include "widgets/SxComponent.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxSlider.h"

#include <algorithm>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    juce::String countPrefix(int count) { return "#" + juce::String(count); }

    // Returns the first match in the order collectDescendants gives, or null if there is none, so
    // the result has to be tested.
    template <typename Wanted>
    Wanted* findDescendantOfType(juce::Component& root)
    {
        for (auto* child : collectDescendants(root))
            if (auto* wanted = dynamic_cast<Wanted*>(child))
                return wanted;
        return nullptr;
    }

    // Children before grandchildren: the order a user meets the controls in.
    std::vector<juce::Component*> breadthFirst(juce::Component& root)
    {
        // Walks one level at a time. If the root holds A and B, and A holds C, the result is A, B,
        // C. The root itself is not in the list, and moveRandomSlider logs an index that depends
        // on this order.
        std::vector<juce::Component*> all;
        std::vector<juce::Component*> level { &root };
        while (! level.empty())
        {
            std::vector<juce::Component*> next;
            for (auto* parent : level)
                for (auto* child : parent->getChildren())
                {
                    all.push_back(child);
                    next.push_back(child);
                }
            level = std::move(next);
        }
        return all;
    }

    // The slider's own name or its parent's may carry the word, in upper or lower case: a slider
    // "Size" inside "BrushPanel" is tested as "Size BrushPanel" and matches. Disabled sliders are
    // left out.
    bool isBrushSlider(const juce::Component& component)
    {
        juce::String name = component.getName();
        if (auto* parent = component.getParentComponent())
            name << " " << parent->getName();
        return component.isEnabled() && name.containsIgnoreCase("brush");
    }
}

//==============================================================================
AutoTestLog::AutoTestLog(juce::File logFile) : file(std::move(logFile)) {}

// The function-local static is built on the first call and shared by all later ones, so one lock
// and one session header serve the whole process.
AutoTestLog& AutoTestLog::processLog()
{
    static AutoTestLog log(SxAppDataFolder::getFolder().getChildFile(fileName));
    return log;
}

// Call with the lock held, as append does, because sessionStarted is read here. The file is opened
// and closed on each call and written at its end; false means that opening, checking or writing
// failed.
bool AutoTestLog::write(const std::string& bytes)
{
    const auto path = file.getFullPathName().toStdString();
    // O_NOFOLLOW: a link planted under the fixed name is refused, never written through.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat info {};
    // The checks use the open descriptor rather than the path, so they cover the very file the
    // bytes go to: a regular file owned by the effective user. An oversized file is emptied only
    // before the session's first write, so a session never cuts its own lines and may grow past
    // maxBytes.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
    if (ok && ! sessionStarted && info.st_size > maxBytes)
        ok = ::ftruncate(fd, 0) == 0;
    // write() may take only part of the data: of 100 bytes it may accept 60, and the next round
    // sends the other 40 from offset 60. A result of zero or less ends the loop with failure.
    for (size_t done = 0; ok && done < bytes.size();)
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0;
        done += ok ? (size_t) n : 0;
    }
    ::close(fd);
    return ok;
}

// The lock covers both the header decision and the write, so lines from several threads stay whole
// and only one of them brings the session header.
bool AutoTestLog::append(const juce::String& text)
{
    const std::lock_guard<std::mutex> guard(lock);
    std::string bytes;
    // The header goes into the same buffer as the first line, so both are sent by one write call.
    // sessionStarted is set only after that, since write needs the old value to decide whether the
    // file may be emptied.
    if (! sessionStarted)
    {
        file.getParentDirectory().createDirectory();
        bytes += "\n==== AutoTest session " + juce::Time::getCurrentTime().toString(true, true, true, false).toStdString()
                 + " ====\n";
    }
    bytes += (juce::Time::getCurrentTime().toString(false, true, true, true) + "  " + text + "\n").toStdString();
    const bool ok = write(bytes);
    sessionStarted = true;
    return ok;
}

//==============================================================================
GenericAppComponent* TestAutomatedAddon::mainComponent() const { return getGenericAppComponent(); }

// The random choices below all draw from here, so setting a generator replaces the system source
// for the whole run.
float TestAutomatedAddon::random() { return generator != nullptr ? generator->nextFloat() : systemRandomFloat(); }

// The clamp covers a draw of exactly 1.0: with n = 5, 0.5 gives 2, and 1.0 gives 5, which becomes
// 4. For n of zero or less the result is 0, which is no valid index into an empty list, so callers
// test for emptiness first.
int TestAutomatedAddon::randomIndex(int n)
{
    if (n <= 0)
        return 0;
    return juce::jlimit(0, n - 1, (int) (random() * (float) n));
}

void TestAutomatedAddon::setActionLabel(const juce::String& text)
{
    if (actionLabel != nullptr)
        actionLabel->setText(text, juce::dontSendNotification);
}

void TestAutomatedAddon::appendToLog(const juce::String& text)
{
    if (log != nullptr)
        log->append(text);
}

// The three spaces set a detail apart from the "run" line above it. tick raises actionCount only
// after the action, so both lines carry the same number.
void TestAutomatedAddon::logStep(const juce::String& text)
{
    setActionLabel(text);
    appendToLog(countPrefix(actionCount) + "   " + text);
}

// Does nothing if no descendant has the name or the one found is not a button. triggerClick posts
// the click as a message, so its effect comes after this method has returned.
void TestAutomatedAddon::clickNamed(const juce::String& name)
{
    if (auto* main = mainComponent())
        if (auto* button = dynamic_cast<juce::Button*>(findDescendantByName(*main, name)))
            button->triggerClick();
}

//==============================================================================
std::vector<int> TestAutomatedAddon::initialActions()
{
    // One cycle is a global randomize, seven local ones and a load, nine actions in all, followed
    // by whatever extraInitialActions adds.
    std::vector<int> kinds { randomizeGlobal };
    kinds.insert(kinds.end(), 7, randomizeLocal);
    kinds.push_back(load);
    const auto extra = extraInitialActions();
    kinds.insert(kinds.end(), extra.begin(), extra.end());
    return kinds;
}

// Weights are relative and need not reach 100. They add up to 96 here, so brushOn comes up in
// about 20 of 96 draws. Saving and adding, removing or duplicating layers have no entry, so this
// table never draws them.
std::vector<std::pair<int, int>> TestAutomatedAddon::actionWeights()
{
    return { { brushOn, 20 }, { brushOff, 12 }, { brushScribble, 6 }, { brushSize, 6 }, { selectLayer, 8 },
             { deselectTool, 3 }, { randomizeLocal, 8 }, { randomizeGlobal, 5 }, { slider, 6 }, { undo, 6 },
             { redo, 4 }, { zoomIn, 3 }, { zoomOut, 3 }, { load, 3 }, { preset, 2 }, { crop, 1 } };
}

juce::String TestAutomatedAddon::actionName(int kind)
{
    // The kind's number is the index, so the names must stay in the order of the enumeration. A
    // number outside the array gives, for example, "Custom25".
    static const char* const names[] = { "Save", "Load", "Preset", "RandomizeGlobal", "RandomizeLocal", "Crop", "Slider",
                                         "Undo", "Redo", "AddLayer", "RemoveLayer", "DuplicateLayer", "BrushOn",
                                         "BrushOff", "ZoomIn", "ZoomOut", "SelectLayer", "DeselectTool", "BrushSize",
                                         "BrushScribble" };
    if (kind >= 0 && kind < (int) std::size(names))
        return names[kind];
    return "Custom" + juce::String(kind);
}

// Takes each weight off the value until it falls inside one. With the table above, 0 to 19 is
// brushOn and 20 to 31 is brushOff; 32 becomes 12, then 0, and lands on brushScribble. A value at
// or beyond the total gives -1.
int TestAutomatedAddon::pickForValue(int value)
{
    for (const auto& [kind, weight] : actionWeights())
    {
        if (weight <= 0)
            continue;
        if (value < weight)
            return kind;
        value -= weight;
    }
    return -1;
}

void TestAutomatedAddon::runRandomAction()
{
    // Negative weights count as zero, matching pickForValue, which skips them; otherwise the drawn
    // value and the walk would disagree. With a total of 96, a draw of 0.5 gives 48, which ends at
    // selectLayer.
    int total = 0;
    for (const auto& entry : actionWeights())
        total += std::max(entry.second, 0);
    // Without a positive weight there is nothing to pick, and the upper limit of the clamp below
    // would fall under its lower one.
    if (total <= 0)
        return;
    const int kind = pickForValue(juce::jlimit(0, total - 1, (int) (random() * (float) total)));
    if (kind < 0)
        return;
    appendToLog(countPrefix(actionCount) + " run " + actionName(kind));
    runAction(kind);
}

//==============================================================================
void TestAutomatedAddon::tick()
{
    // A tick that arrives while an action is still running returns at once. The scoped setter
    // restores the flag on every way out, early returns included.
    if (busy)
        return;
    const juce::ScopedValueSetter<bool> guard(busy, true);
    auto* main = mainComponent();
    // Nothing is used up here: the wait count, a pending crop and the queue stay as they are until
    // the program is free again.
    if (paused || (main != nullptr && main->isBusy()))
        return;
    // A waiting tick runs no action and leaves actionCount alone.
    if (waitTicks > 0)
    {
        --waitTicks;
        return;
    }
    // Second half of a crop. performAction clicked the crop button on an earlier tick, and the
    // apply button is pressed now, before another action can be chosen. The flag is cleared first,
    // so a missing panel does not make this repeat.
    if (cropApplyPending)
    {
        cropApplyPending = false;
        applyCrop();
        return;
    }
    if (randomMode)
        runQueuedOrRandom();
    else
        runNextOfCycle();
    // Counts the turn even if the action skipped its work.
    ++actionCount;
    if (countLabel != nullptr)
        countLabel->setText("Testing Action Count : " + juce::String(actionCount), juce::dontSendNotification);
}

void TestAutomatedAddon::applyCrop()
{
    auto* main = mainComponent();
    auto* panel = main != nullptr ? main->getCropPanel() : nullptr;
    if (panel == nullptr)
        return;
    if (auto* apply = dynamic_cast<juce::Button*>(findDescendantByName(*panel, CropController::applyButtonName)))
        apply->triggerClick();
}

void TestAutomatedAddon::runQueuedOrRandom()
{
    // Runs before the queue is examined, so a load or randomize that it queues is carried out in
    // this same tick, ahead of any random action.
    checkDocument();
    if (queue.empty())
    {
        runRandomAction();
        return;
    }
    const int kind = queue.front();
    queue.erase(queue.begin());
    appendToLog(countPrefix(actionCount) + " run queued " + actionName(kind));
    runAction(kind);
}

void TestAutomatedAddon::runNextOfCycle()
{
    // Entries are taken from the front and the list is refilled once it is empty, so the cycle
    // repeats for as long as ticks come. The second test covers a refill that yields nothing.
    if (cycle.empty())
        cycle = initialActions();
    if (cycle.empty())
        return;
    const int kind = cycle.front();
    cycle.erase(cycle.begin());
    appendToLog(countPrefix(actionCount) + " run " + actionName(kind));
    runAction(kind);
}

// Counting starts at 1 because layer 0 is never a random pick either. A brush of either mode is
// enough. The main component and its layer manager must exist, which checkDocument makes sure of
// before calling.
bool TestAutomatedAddon::brushableLayerExists() const
{
    auto* stack = mainComponent()->getLayerManager();
    for (int i = 1; i < stack->getNumLayers(); ++i)
        for (auto* tool : stack->getLayer(i)->getTools())
            if (dynamic_cast<SxBrushTool*>(tool) != nullptr)
                return true;
    return false;
}

void TestAutomatedAddon::checkDocument()
{
    auto* main = mainComponent();
    if (main == nullptr || main->getLayerManager() == nullptr)
        return;
    // Keeps the same request from being queued twice, since this check runs on each random-mode
    // turn.
    const auto queued = [this](int kind) { return std::find(queue.begin(), queue.end(), kind) != queue.end(); };
    const SxImageRgbaBytes* photo = main->getWorkImage();
    if (photo == nullptr)
    {
        if (! queued(load))
        {
            queue.insert(queue.begin(), load);
            appendToLog(countPrefix(actionCount) + "   queue Load (no photo open)");
        }
        return;
    }
    // The size is compared as well as the address, because a new picture may be allocated where
    // the old one was. The stored pointer is only compared, never followed, so it may outlive its
    // picture. The values are stored right after the comparison, so a photo counts as new once.
    const bool isNew = photo != lastPhoto || photo->width != lastPhotoWidth || photo->height != lastPhotoHeight;
    lastPhoto = photo;
    lastPhotoWidth = photo->width;
    lastPhotoHeight = photo->height;
    const bool brushable = brushableLayerExists();
    // Nothing is queued for a known photo that still has a brush layer. A new photo, or the loss
    // of the last brush layer, puts a global randomize at the front, where it runs next.
    if ((! isNew && brushable) || queued(randomizeGlobal))
        return;
    queue.insert(queue.begin(), randomizeGlobal);
    const juce::String reason = isNew ? "new photo " + juce::String(photo->width) + "x" + juce::String(photo->height)
                                      : juce::String("no brushable layers");
    appendToLog(countPrefix(actionCount) + "   queue RandomizeGlobal (" + reason + ")");
}

//==============================================================================
void TestAutomatedAddon::performAction(int kind)
{
    auto* main = mainComponent();
    switch (kind)
    {
        case save:
            setActionLabel("Image Save Hires");
            if (main != nullptr)
                main->perform(juce::ApplicationCommandTarget::InvocationInfo(saveCommand));
            break;
        case load: setActionLabel("Image Load"); break;
        case preset: clickRandomPreset(); break;
        case randomizeGlobal:
            setActionLabel("Randomized Global");
            clickNamed("randomizeButton");
            break;
        case randomizeLocal: randomizeRandomLayer(); break;
        case crop:
            setActionLabel("Crop");
            // Set ahead of the click; the apply step is left to a later tick, since the posted
            // click has not opened anything yet when this method returns.
            cropApplyPending = true;
            clickNamed("cropButton");
            break;
        case slider: moveRandomSlider(); break;
        case undo:
            setActionLabel("Undo");
            if (main != nullptr)
                main->undo();
            break;
        case redo:
            setActionLabel("Redo");
            if (main != nullptr)
                main->redo();
            break;
        case addLayer: addRandomLayer(); break;
        case removeLayer: removeRandomLayer(); break;
        case duplicateLayer: break;
        case brushOn:
        case brushOff:
            // About 60 percent of these actions consider all layers; the others stay on the
            // selected layer if it has a fitting brush. A stroke follows only when a tool really
            // became active.
            if (activateBrushTool(kind == brushOn, random() < 0.6f))
                scribble();
            break;
        case zoomIn:
            setActionLabel("Zoom In");
            clickNamed("zoomInButton");
            break;
        case zoomOut:
            setActionLabel("Zoom Out");
            clickNamed("zoomOutButton");
            break;
        case selectLayer: selectRandomLayer(); break;
        case deselectTool: deselectCurrentTool(); break;
        case brushSize: setRandomBrushSlider(); break;
        case brushScribble: scribbleWithChangingTools(); break;
        default: break;
    }
}

void TestAutomatedAddon::clickRandomPreset()
{
    auto* main = mainComponent();
    auto* bar = main != nullptr ? findDescendantOfType<PresetManager>(*main) : nullptr;
    PresetImageList* grid = bar != nullptr ? bar->presetImageList : nullptr;
    if (grid == nullptr)
    {
        logStep("Preset Skipped (no preset list)");
        return;
    }
    const auto files = grid->listEffectPresetFiles({});
    // The index is used on both lists, so the shorter one sets the range: 12 files and 10 buttons
    // allow 0 to 9.
    const int n = std::min(files.size(), (int) grid->itemButtons.size());
    if (n <= 0)
    {
        logStep("Preset Skipped (no presets)");
        return;
    }
    const int index = randomIndex(n);
    grid->itemButtons[(size_t) index]->triggerClick();
    setActionLabel("Clicking Preset : " + files[index].getFileName());
}

// count leaves out layer 0, and index is zero-based among the rest: with four layers, count is 3,
// index runs from 0 to 2 and the layers are 1 to 3. noLayers tells an empty stack apart from a
// null layer. A non-null result also means that the main component and its layer manager exist,
// which the callers rely on.
Layer* TestAutomatedAddon::pickRandomLayer(int& index, int& count, bool& noLayers)
{
    auto* main = mainComponent();
    auto* stack = main != nullptr ? main->getLayerManager() : nullptr;
    count = stack != nullptr ? stack->getNumLayers() - 1 : 0;
    noLayers = count <= 0;
    if (noLayers)
        return nullptr;
    index = juce::jlimit(0, count - 1, (int) (random() * (float) count));
    return stack->getLayer(index + 1);
}

// Needs a main component. The selection goes through the panel when there is one, and straight to
// the layer manager otherwise.
void TestAutomatedAddon::selectThroughPanel(Layer* layer)
{
    auto* main = mainComponent();
    if (auto* panel = dynamic_cast<LayerController*>(main->getLayerPanel()))
        panel->selectItemForLayer(layer, false);
    else
        main->getLayerManager()->selectLayer(layer, true);
}

void TestAutomatedAddon::randomizeRandomLayer()
{
    int index = 0, count = 0;
    bool noLayers = true;
    Layer* layer = pickRandomLayer(index, count, noLayers);
    if (noLayers)
    {
        setActionLabel("Randomize Local Skipped (no layers)");
        return;
    }
    if (layer == nullptr)
    {
        setActionLabel("Randomize Local Skipped (invalid layer)");
        return;
    }
    // randomizeEffect is given no layer, so the selection has to be made before it is called.
    selectThroughPanel(layer);
    logStep("Randomized Local: " + layer->getDisplayName() + " index " + juce::String(index) + " of " + juce::String(count));
    mainComponent()->randomizeEffect();
}

bool TestAutomatedAddon::selectRandomLayer()
{
    int index = 0, count = 0;
    bool noLayers = true;
    Layer* layer = pickRandomLayer(index, count, noLayers);
    if (noLayers)
    {
        logStep("Select Layer Skipped (no layers)");
        return false;
    }
    if (layer == nullptr)
        return false;
    logStep("Select Layer " + juce::String(index) + " of " + juce::String(count) + ": " + layer->getDisplayName());
    // A layer that is already selected is not selected again, yet the method still returns true.
    if (mainComponent()->getLayerManager()->getSelectedLayer() != layer)
        selectThroughPanel(layer);
    return true;
}

void TestAutomatedAddon::moveRandomSlider()
{
    auto* main = mainComponent();
    auto* stack = main != nullptr ? main->getLayerManager() : nullptr;
    Layer* layer = stack != nullptr ? stack->getSelectedLayer() : nullptr;
    // With no layer selected, the effect layer's controls are used instead.
    if (layer == nullptr && stack != nullptr)
        layer = stack->getEffectLayer();
    if (layer == nullptr)
        return;
    // Only the first control component is searched, and only what lies inside it, as breadthFirst
    // leaves out its root.
    const auto controls = layer->getControlComponents();
    if (controls.empty() || controls.front() == nullptr)
        return;
    std::vector<SxSliderBase*> sliders;
    for (auto* component : breadthFirst(*controls.front()))
        if (auto* s = dynamic_cast<SxSliderBase*>(component))
            sliders.push_back(s);
    if (sliders.empty())
        return;
    const int index = randomIndex((int) sliders.size());
    sliders[(size_t) index]->setValue(random(), juce::sendNotificationAsync);
    setActionLabel("Moved Slider : " + juce::String(index));
}

void TestAutomatedAddon::addRandomLayer()
{
    auto* main = mainComponent();
    auto* panel = main != nullptr ? dynamic_cast<LayerController*>(main->getLayerPanel()) : nullptr;
    auto* addButton = panel != nullptr ? panel->findButton("addLayerButton") : nullptr;
    // The button is not clicked here; its enabled state serves as the test for whether another
    // layer may be added.
    if (main == nullptr || main->getWorkImage() == nullptr || addButton == nullptr || ! addButton->isEnabled())
    {
        logStep("Add Layer Skipped (no photo or layer limit reached)");
        return;
    }
    std::vector<Layer*> prototypes;
    // Categories nest to any depth, so the collector calls itself. It is a std::function because a
    // lambda has no name of its own to call.
    const std::function<void(const EffectCategory&)> collect = [&](const EffectCategory& category) {
        prototypes.insert(prototypes.end(), category.effects.begin(), category.effects.end());
        for (const auto& group : category.subCategories)
            collect(group);
    };
    for (const auto& category : main->getCategories())
        collect(category);
    if (prototypes.empty())
    {
        logStep("Add Layer Skipped (no effects registered)");
        return;
    }
    Layer* prototype = prototypes[(size_t) randomIndex((int) prototypes.size())];
    logStep("Add Layer " + prototype->getDisplayName() + " (rows before: " + juce::String((int) panel->getRows().size()) + ")");
    LayerControllerDelegate& maker = *main;
    Layer* layer = maker.createLayerFromPrototype(prototype);
    if (layer == nullptr)
        return;
    // The layer gets its row in the panel before its first render is requested.
    panel->addLayerRow(layer, -1);
    layer->requestRender(nullptr);
    // JUCE expects a component to be showing when it grabs the keyboard focus.
    if (main->isShowing())
        main->grabKeyboardFocus();
}

void TestAutomatedAddon::removeRandomLayer()
{
    auto* main = mainComponent();
    auto* panel = main != nullptr ? dynamic_cast<LayerController*>(main->getLayerPanel()) : nullptr;
    auto* removeButton = panel != nullptr ? panel->findButton("removeLayerButton") : nullptr;
    if (removeButton == nullptr)
    {
        logStep("Remove Layer Skipped (no layer panel)");
        return;
    }
    // Rows without a layer, and a layer that must stay first, are never offered for removal.
    std::vector<LayerItem*> candidates;
    for (auto* row : panel->getRows())
        if (row->getLayer() != nullptr && ! row->getLayer()->mustBeFirstLayer())
            candidates.push_back(row);
    if (candidates.empty())
    {
        logStep("Remove Layer Skipped (only the background layer)");
        return;
    }
    LayerItem* row = candidates[(size_t) randomIndex((int) candidates.size())];
    // Logged ahead of the click, while the row still has its layer and the row count is the old
    // one.
    logStep("Remove Layer " + row->getLayer()->getDisplayName() + " (rows before: " + juce::String((int) panel->getRows().size())
            + ")");
    // The click carries no row, so the selection made here is what names the layer to remove. Both
    // flags are false, and the posted click runs after this method has returned.
    panel->selectItem(row, false, false);
    removeButton->triggerClick();
}

void TestAutomatedAddon::deselectCurrentTool()
{
    auto* main = mainComponent();
    auto* view = main != nullptr ? main->getDocument() : nullptr;
    juce::String text = "Deselect Tool";
    // The name has to be read now, because the tool is cleared below.
    if (view != nullptr && view->activeTool != nullptr)
        text << " " << view->activeTool->getName();
    logStep(text);
    if (main != nullptr)
        main->setActiveTool(nullptr);
}

//==============================================================================
std::vector<SxSliderBase*> TestAutomatedAddon::collectBrushSliders(Layer& layer)
{
    std::vector<SxSliderBase*> sliders;
    std::vector<juce::Component*> searched;
    // Two lists prevent repeats: several brushes may share one parent, which is then searched
    // once, and a brush's own component may lie inside that parent, so its sliders would be met
    // twice. Without this, shared sliders would be drawn more often than others.
    const auto collectFrom = [&sliders, &searched](juce::Component* root) {
        if (root == nullptr || std::find(searched.begin(), searched.end(), root) != searched.end())
            return;
        searched.push_back(root);
        for (auto* component : breadthFirst(*root))
            if (auto* s = dynamic_cast<SxSliderBase*>(component); s != nullptr && isBrushSlider(*s)
                && std::find(sliders.begin(), sliders.end(), s) == sliders.end())
                sliders.push_back(s);
    };
    for (auto* tool : layer.getTools())
        if (auto* brush = dynamic_cast<SxBrushTool*>(tool))
        {
            collectFrom(brush->getToolUIComponent());
            // The program's styles keep their brush sliders in the strip beside the tools.
            collectFrom(brush->getParentComponent());
        }
    for (auto* control : layer.getControlComponents())
        collectFrom(control);
    return sliders;
}

void TestAutomatedAddon::setRandomBrushSlider()
{
    auto* main = mainComponent();
    Layer* layer = main != nullptr && main->getLayerManager() != nullptr ? main->getLayerManager()->getSelectedLayer() : nullptr;
    if (layer == nullptr)
        return;
    const auto sliders = collectBrushSliders(*layer);
    if (sliders.empty())
    {
        logStep("Brush Size Skipped (no brush sliders on selected layer)");
        return;
    }
    auto* s = sliders[(size_t) randomIndex((int) sliders.size())];
    const float r = random();
    const double low = s->getMinimum(), high = s->getMaximum();
    // Below 0.2 takes the minimum, from there up to 0.3 the maximum, so the ends of the range come
    // up far more often than an even draw would give. The rest is spread evenly: for a range of 1
    // to 101, a second draw of 0.25 gives 26.
    const double value = r < 0.2f ? low : r < 0.3f ? high : low + (double) random() * (high - low);
    logStep("Brush Slider " + s->getName() + " = " + juce::String(value, 2) + " on " + layer->getDisplayName());
    // Synchronous notification lets the listeners react before the next action runs.
    s->setValue(value, juce::sendNotificationSync);
}

// on = true collects brushes that are not in erase mode, and on = false collects those that are.
std::vector<SxBrushTool*> TestAutomatedAddon::wantedTools(Layer& layer, bool on) const
{
    std::vector<SxBrushTool*> tools;
    for (auto* tool : layer.getTools())
        if (auto* brush = dynamic_cast<SxBrushTool*>(tool); brush != nullptr && brush->isEraseMode() != on)
            tools.push_back(brush);
    return tools;
}

bool TestAutomatedAddon::activateBrushTool(bool on, bool anyLayer)
{
    auto* main = mainComponent();
    auto* stack = main != nullptr ? main->getLayerManager() : nullptr;
    auto* view = main != nullptr ? main->getDocument() : nullptr;
    if (stack == nullptr || view == nullptr)
        return false;
    const juce::String label = on ? "Brush On" : "Brush Off";
    std::vector<Layer*> candidates;
    Layer* selected = stack->getSelectedLayer();
    // The selected layer is the sole candidate only if the caller asked for it and it has a
    // fitting brush. In all other cases the layers from index 1 up are searched.
    if (! anyLayer && selected != nullptr && ! wantedTools(*selected, on).empty())
        candidates.push_back(selected);
    else
        for (int i = 1; i < stack->getNumLayers(); ++i)
            if (! wantedTools(*stack->getLayer(i), on).empty())
                candidates.push_back(stack->getLayer(i));
    if (candidates.empty())
    {
        logStep(label + " Skipped (no layer has that brush)");
        return false;
    }
    Layer* layer = candidates[(size_t) randomIndex((int) candidates.size())];
    if (stack->getSelectedLayer() != layer)
        selectThroughPanel(layer);
    // Asked again after the selection, because selecting a layer may change its tools; pointers
    // gathered earlier are not reused.
    const auto tools = wantedTools(*layer, on);
    if (tools.empty())
    {
        logStep(label + " Skipped (tools vanished after selecting " + layer->getDisplayName() + ")");
        return false;
    }
    SxBrushTool* tool = tools[(size_t) randomIndex((int) tools.size())];
    if (view->activeTool != tool)
        main->setActiveTool(tool);
    // setActiveTool reports nothing back, so the outcome is read from the document. True is
    // returned only if this tool is both active and selected, which scribble requires.
    if (view->activeTool != tool || ! tool->isSelected())
    {
        logStep(label + " Skipped (" + layer->getDisplayName() + " refused " + tool->getName() + ")");
        return false;
    }
    logStep(label + " tool " + tool->getName() + " on " + layer->getDisplayName() + " size="
            + juce::String(tool->getBrushSize(), 1) + " opacity=" + juce::String(tool->getBrushOpacity(), 2));
    return true;
}

void TestAutomatedAddon::scribbleWithChangingTools()
{
    bool on = random() < 0.6f;
    if (activateBrushTool(on, true))
        scribble();
    // Gives 2 to 6 strokes including the one above, so the loop starts at 1: a draw of 0.5 makes
    // 4, three of them here. The limit of 6 covers a draw of exactly 1.0.
    const int strokes = 2 + (int) (random() * 5.0f);
    for (int stroke = 1; stroke < std::min(strokes, 6); ++stroke)
    {
        // An even chance of switching between painting and erasing before each further stroke.
        if (random() < 0.5f)
            on = ! on;
        // Later strokes prefer the selected layer, so a series tends to stay on one layer while
        // its tools change. The series ends as soon as no tool can be activated.
        if (! activateBrushTool(on, false))
            break;
        scribble();
    }
}

//==============================================================================
juce::MouseEvent TestAutomatedAddon::makeMouseEvent(juce::Point<int> position, juce::Point<int> downAt, juce::Time downTime,
                                                    bool dragged)
{
    // The document must exist. It is both the event component and the original one, so positions
    // are in its own coordinates. The press point and time stay the same throughout a stroke,
    // which makes the events belong to one gesture.
    auto* view = mainComponent()->getDocument();
    return { juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(),
             juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, view, view,
             juce::Time::getCurrentTime(), downAt.toFloat(), downTime, 1, dragged };
}

juce::Point<int> TestAutomatedAddon::randomViewPoint(const juce::Rectangle<int>& image, bool spill)
{
    // With spill, a point may lie up to a fifth of the picture's size outside each edge. For a
    // left edge at 100 and a width of 500, x runs from 0 to 700 instead of 100 to 600.
    const float s = spill ? 0.2f : 0.0f;
    const float x = (float) image.getX() + (random() * (1.0f + 2.0f * s) - s) * (float) image.getWidth();
    const float y = (float) image.getY() + (random() * (1.0f + 2.0f * s) - s) * (float) image.getHeight();
    return { (int) x, (int) y };
}

void TestAutomatedAddon::sendStroke(juce::Component& view, const juce::Rectangle<int>& image, juce::Point<int> start,
                                    int segments, bool spill, juce::Point<int>& last, int& drags)
{
    auto* document = mainComponent()->getDocument();
    SxTool* tool = document->activeTool;
    const juce::Time downTime = juce::Time::getCurrentTime();
    view.mouseDown(makeMouseEvent(start, start, downTime, false));
    last = start;
    // Tested before each drag, since handling an event may change the tool or close the picture.
    // The comparison with the active tool comes first, so isSelected is never called on a tool
    // that has been replaced.
    const auto stillPainting = [document, tool] {
        return document->activeTool == tool && tool != nullptr && tool->isSelected() && document->getWorkingImage() != nullptr;
    };
    for (int segment = 0; segment < segments && drags < maxDragsPerStroke && stillPainting(); ++segment)
    {
        const juce::Point<int> target = randomViewPoint(image, spill);
        const juce::Point<int> from = last;
        const int distance = (int) from.getDistanceFrom(target);
        // One step length between 3 and 17 pixels is drawn per segment: a distance of 100 and a
        // draw of 0.5 give 10 pixels and 10 steps. The minimum of 1 avoids a division by zero when
        // the target equals the current point.
        const int steps = std::max((int) ((float) distance / (random() * 14.0f + 3.0f)), 1);
        for (int j = 1; j <= steps && drags < maxDragsPerStroke && stillPainting(); ++j)
        {
            // Each point is worked out from the segment's start rather than from the previous
            // point, so rounding does not add up and the last step lands on the target.
            last = from + (target - from) * j / steps;
            view.mouseDrag(makeMouseEvent(last, start, downTime, true));
            ++drags;
        }
    }
    // Sent even if painting stopped early, so the press above is always matched by a release.
    // Without drags the event is marked as not dragged, as in a plain click.
    view.mouseUp(makeMouseEvent(last, start, downTime, drags > 0));
}

void TestAutomatedAddon::scribble()
{
    auto* main = mainComponent();
    auto* document = main != nullptr ? main->getDocument() : nullptr;
    // sendStroke and makeMouseEvent use the document without testing it, so this check has to come
    // first.
    if (document == nullptr || document->getWorkingImage() == nullptr || document->activeTool == nullptr
        || ! document->activeTool->isSelected())
    {
        logStep("Stroke Skipped (no image or active tool)");
        return;
    }
    // The picture's rectangle on the canvas, at least a pixel each way.
    const PathPoint a = document->imageToComponent(PathPoint(0.0f, 0.0f, 1.0f));
    const auto* image = document->getWorkingImage();
    const PathPoint b = document->imageToComponent(PathPoint((float) image->width, (float) image->height, 1.0f));
    const juce::Rectangle<int> area((int) a.x, (int) a.y, std::max(1, (int) (b.x - a.x)), std::max(1, (int) (b.y - a.y)));
    const bool spill = random() < 0.25f;
    const juce::Point<int> start = randomViewPoint(area, spill);
    const bool tap = random() < 0.12f;
    // A tap has no segments, which leaves just a press and a release at the start point. Otherwise
    // there are 1 to 8 segments; a draw of 0.5 gives 5.
    const int segments = tap ? 0 : (int) (random() * 8.0f) + 1;
    // Copied before the stroke, because handling the events may leave another tool active, or
    // none.
    const juce::String toolName = document->activeTool->getName();
    juce::Point<int> last;
    int drags = 0;
    sendStroke(*document, area, start, segments, spill, last, drags);
    juce::String text;
    text << (tap ? "Tap" : "Stroke") << " " << toolName << " drags=" << drags << " from " << start.x << "," << start.y << " to "
         << last.x << "," << last.y << " zoom=" << juce::String(document->getZoom(), 3);
    if (spill)
        text << " (spills off image)";
    logStep(text);
}
