/*
 * Records brush strokes as lists of points and replays them as dabs into an alpha mask, and builds
 * the paint, erase and eye-dropper tools with their controls. strokeMoved gathers points in
 * currentStroke and asks for a redraw around each one; strokeFinished adds colour, opacity and
 * style and appends the stroke to finishedStrokes, from which drawStrokes stamps the mask.
 * strokeLock guards the stroke lists, initialMaskFilled and maskCache, and is let go before
 * listeners are called or dabs are stamped. Sliders, picker and tabs point straight at the shared
 * brush members, while the tools hold their own size and opacity, so a change made in code needs
 * applyBrush and updateControls to reach both. The tools are made once, by addTools or
 * buildControls, whichever runs first, and deactivate lets them go.
 */
#include "HandTintBrushPointListAddon.h"
#include "PointListReplay.h"

#include "app/GenericAppComponent.h"
#include "app/Layer.h"
#include "app/SxToolStrip.h"
#include "colour/strokes/SxBrush.h"
#include "colour/strokes/SxDabPainting.h"
#include "foundation/SxGeometry.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "pickers/SxLabelColorPickerWithColorHistory.h"
#include "pickers/SxLabelSliderPro.h"
#include "pickers/SxTabController.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxLayoutComponent.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace
{
    // Upper-case ASCII codes; upperCased folds a typed letter to these before keyPressed compares.
    constexpr int keyB = 66, keyO = 79, keyE = 69, keyI = 73;
    // Steps for the size keys: sizes below 50 move by 6, sizes from 50 up by 12.
    constexpr float smallStep = 6.0f, largeStep = 12.0f, largeStepFrom = 50.0f;
    // The order is red, green, blue, alpha, and writeColorSettings pairs its values with it by
    // index. The constructor picks by number, so reordering means changing all three places.
    const char* const colorKeys[] = { "BrushAddonColor.red", "BrushAddonColor.green", "BrushAddonColor.blue",
                                      "BrushAddonColor.alpha" };

    // Only a to z are changed: 'b' (98) becomes 98 - 97 + 65 = 66, which is keyB. Other codes,
    // such as the size keys, pass through as they are.
    int upperCased(int keyCode) { return keyCode >= 'a' && keyCode <= 'z' ? keyCode - 'a' + 'A' : keyCode; }

    // Null when there is no main component, so callers check before reading or writing.
    juce::PropertiesFile* applicationSettings()
    {
        auto* main = getGenericAppComponent();
        return main != nullptr ? main->getSettings() : nullptr;
    }

    // The main component seen through its history base; a null main component converts to a null
    // history.
    ColorHistoryAddon* colorHistory() { return getGenericAppComponent(); }

    // A colour byte from a file: held to 0 … 255, the default when it is no number, so a stored
    // 300 does not wrap to 44.
    uint8_t storedByte(double value, uint8_t fallback)
    {
        return std::isfinite(value) ? (uint8_t) std::clamp(value, 0.0, 255.0) : fallback;
    }

    // Missing settings or a missing key give the fallback. The value is read as a double so that
    // storedByte sees an out-of-range number before it is narrowed: 300 gives 255, and 127.9 is
    // cut to 127.
    uint8_t settingsByte(const juce::PropertiesFile* settings, const char* key, uint8_t fallback)
    {
        if (settings == nullptr || ! settings->containsKey(key))
            return fallback;
        return storedByte(settings->getDoubleValue(key, fallback), fallback);
    }

    // Finite values are clamped to the range; NaN and infinity give the fallback, which is
    // returned unclamped and so must lie within the range itself.
    float storedWithin(const SxPropertySet& set, const char* key, float fallback, float minimum, float maximum)
    {
        const double value = set.getDoubleValue(key, fallback);
        return std::isfinite(value) ? std::clamp((float) value, minimum, maximum) : fallback;
    }

    // The strip shows the tools but the layer owns them: only the reset button is the strip's.
    class ToolStrip : public SxImageComponent
    {
    public:
        ToolStrip() : SxImageComponent({}) {}
        std::unique_ptr<juce::Component> resetButton;
    };

    // Bounds are written as left, top, right, bottom, where the last two may refer to the first:
    // "33, 3, left + 24, top + 24" is a 24 by 24 square at (33, 3). The child is only shown in the
    // parent; its ownership does not change here.
    void place(juce::Component& parent, juce::Component& child, const char* bounds)
    {
        parent.addAndMakeVisible(child);
        juce::RelativeRectangle(bounds).applyToComponent(child);
    }

    juce::Image ui(const juce::String& name) { return getUiJuceImage(name); }

    // Returns a new button that the caller must give an owner. Its name is the one controlChanged
    // looks for, so the two must change together.
    SxImageButton* makeResetButton(juce::Button::Listener* listener)
    {
        auto* reset = new SxImageButton("resetToolButton");
        const juce::Image picture = ui("icon_Mtab_reset");
        reset->setImages(false, true, true, picture, 1.0f, {}, picture, 1.0f, {}, ui("icon_Mtab_reset_active"), 1.0f, {});
        reset->addListener(listener);
        reset->setTooltip("Resets all paint strokes");
        return reset;
    }

    // The label is new and has no parent yet; the caller adds it to a panel.
    SxLabel* makeLabel(const char* name, const char* text, const char* bounds)
    {
        auto* label = new SxLabel(name, text);
        juce::RelativeRectangle(bounds).applyToComponent(*label);
        return label;
    }
}

// Starts with the colour last written by writeColorSettings, or opaque 255, 128, 128 when nothing
// is stored. packed::make takes alpha first, while colorKeys has it last, hence index 3 before 0,
// 1 and 2.
HandTintBrushPointListAddon::HandTintBrushPointListAddon(Layer& owner, bool maskStartsFilled)
    : AddonCallback(owner), initialMaskFilled(maskStartsFilled)
{
    const auto* settings = applicationSettings();
    brushColor = packed::make(settingsByte(settings, colorKeys[3], 255), settingsByte(settings, colorKeys[0], 255),
                              settingsByte(settings, colorKeys[1], 128), settingsByte(settings, colorKeys[2], 128));
}

// The history is reached through the main component and can outlive this object, so a listener
// that points to our picker is taken back first.
HandTintBrushPointListAddon::~HandTintBrushPointListAddon()
{
    forgetHistoryListener();
}

void HandTintBrushPointListAddon::forgetHistoryListener()
{
    // Another widget may hold the history's listener by now: only our own picker is let go.
    auto* history = colorHistory();
    // The picker may already have gone with its panel; then there is nothing of ours to take back.
    auto* picker = colorPicker.getComponent();
    if (history != nullptr && picker != nullptr
        && history->getChangedCallback() == static_cast<ColorHistoryChangedCallback*>(picker))
        history->setChangedCallback(nullptr);
}

// Gives the next brush size for a size key, or nothing when the key is another one or the size is
// already at its limit. The step depends on the size before the change, so down does not always
// undo up: 48 grows by 6 to 54, and 54 shrinks by 12 to 42.
std::optional<float> HandTintBrushPointListAddon::steppedSize(int keyCode, float size)
{
    if (keyCode != brushaddon::smallerKey && keyCode != brushaddon::largerKey)
        return std::nullopt;
    const float step = size < largeStepFrom ? smallStep : largeStep;
    if (keyCode == brushaddon::smallerKey)
    {
        if (size <= brushaddon::minimumSize)
            return std::nullopt;
        // The last step is shortened to land exactly on the limit, and the test above then refuses
        // the next key press.
        return std::max(size - step, brushaddon::minimumSize);
    }
    if (size >= brushaddon::maximumSize)
        return std::nullopt;
    return std::min(size + step, brushaddon::maximumSize);
}

//==============================================================================
int HandTintBrushPointListAddon::styleOf(const SxBrushLineTool* tool) const
{
    // The eraser is told by its name, which must match the name the tool was made with. Any other
    // tool, or none, gives the paint style.
    return tool != nullptr && tool->getName() == "brushOffTool" ? SxStroke::erase : paintStrokeStyle();
}

// Called for each new point of a stroke. The point is recorded before renderAround asks for a
// redraw, so a render started by it can already find the point in the lists.
void HandTintBrushPointListAddon::strokeMoved(SxBrushLineTool* tool, const PathPoint& to, const PathPoint& from,
                                              SxBrush* brush, bool eraseMode)
{
    {
        const std::lock_guard<std::mutex> guard(strokeLock);
        strokeInProgress = true;
        // Size and style are taken afresh at each move, so the stroke carries the latest ones even
        // if the size changes while drawing.
        currentStroke.diameter = sharedBrushSize;
        currentStroke.style = styleOf(tool);
        currentStroke.points.add(to);
        // One diameter for each point: the two lists grow together and are cleared together in
        // strokeFinished.
        currentStroke.brushDiameters.push_back(sharedBrushSize);
        // Kept apart from the whole stroke so that a render can take just the points added since
        // the last takePendingPoints.
        pendingPoints.push_back(to);
    }
    // Called outside the lock: a listener that asks, say, isStrokeInProgress would otherwise lock
    // the same mutex twice on one thread.
    if (strokeListener != nullptr)
        strokeListener->strokeMoved(tool, to, from, brush, eraseMode);
    renderAround(to);
}

void HandTintBrushPointListAddon::renderAround(const PathPoint& point) const
{
    const auto* result = getLayer().getResultImage();
    auto* mainComponent = getGenericAppComponent();
    if (result == nullptr || mainComponent == nullptr)
        return;
    // Half the brush rounded down, plus one pixel of margin. A size of 25 gives 12 + 1 = 13, so a
    // point at (100, 100) redraws from 87 to 113 both ways.
    const float h = std::floor(sharedBrushSize * 0.5f) + 1.0f;
    SxRectF rect { point.x - h, point.y - h, point.x + h, point.y + h };
    // Near an edge the square reaches outside the picture: with the same brush a point at x = 5
    // starts at -8, so the rectangle is cut to the result image.
    rect.clipTo(SxRectF::ofImage(result->width, result->height));
    mainComponent->renderRegion(rect, 0);
}

// Closes the stroke gathered by strokeMoved; the points passed in are ignored because
// currentStroke already holds them. Colour, opacity and hue variance are read here, so the values
// at the end of the stroke count for all of it.
void HandTintBrushPointListAddon::strokeFinished(SxBrushLineTool* tool, std::vector<PathPoint>& /*points*/)
{
    // Stays empty; it is there because the listener's call takes a list of points.
    std::vector<PathPoint> leftOver;
    {
        const std::lock_guard<std::mutex> guard(strokeLock);
        strokeInProgress = false;
        // Points not yet taken are dropped, since the whole stroke goes into finishedStrokes
        // within the same lock.
        pendingPoints.clear();
        currentStroke.colour = brushColor;
        currentStroke.opacity = sharedBrushOpacity;
        currentStroke.diameter = sharedBrushSize;
        currentStroke.softness = 1.0f;
        currentStroke.hueVariance = sharedHueVariance;
        currentStroke.style = styleOf(tool);
        // The stroke is copied, then its lists are emptied, so the next strokeMoved starts from no
        // points. The other fields keep their values until they are set again.
        finishedStrokes.push_back(currentStroke);
        currentStroke.points.clearQuick();
        currentStroke.brushDiameters.clear();
    }
    if (strokeListener != nullptr)
        strokeListener->strokeFinished(tool, leftOver);
}

// Hands over the waiting points and leaves an empty list in one locked step, so a point is given
// out once and none added meanwhile is lost.
std::vector<PathPoint> HandTintBrushPointListAddon::takePendingPoints()
{
    const std::lock_guard<std::mutex> guard(strokeLock);
    return std::exchange(pendingPoints, {});
}

// Inverts by swapping the starting fill and the role of each finished stroke, without touching
// pixels: a dab painted on an empty mask becomes a dab erased from a full one. A stroke in
// progress is left alone. It takes strokeLock itself, so the caller must not hold it.
void HandTintBrushPointListAddon::invertMask()
{
    const std::lock_guard<std::mutex> guard(strokeLock);
    initialMaskFilled = ! initialMaskFilled;
    for (auto& stroke : finishedStrokes)
        stroke.style = stroke.style == SxStroke::erase ? paintStrokeStyle() : (int) SxStroke::erase;
}

// True when the tool exists and is the stored choice; before the tools are made or after
// deactivate the stored choice alone is not enough.
bool HandTintBrushPointListAddon::isPaintToolActive() const
{
    return getBrushOnTool() != nullptr && sharedSelectedTool == paintTool;
}

bool HandTintBrushPointListAddon::isEraseToolActive() const
{
    return getBrushOffTool() != nullptr && sharedSelectedTool == eraseTool;
}

// Stamps the strokes that the mode selects onto whatever the mask already holds. The mask is not
// filled here and initialMaskFilled is not consulted, so the caller prepares the starting fill.
void HandTintBrushPointListAddon::drawStrokes(SxImageAlphaByte* mask, int mode)
{
    if (mask == nullptr)
        return;
    std::vector<SxHandTintStroke> replay;
    {
        // The copy is stamped after the lock is let go, so painting never waits for a replay.
        const std::lock_guard<std::mutex> guard(strokeLock);
        // All the stroke state is read under one lock, so a stroke that ends meanwhile is seen
        // either as in progress or as finished, not as both or neither.
        replay = pointlist::strokesToReplay(mode, finishedStrokes, currentStroke, strokeInProgress, pendingPoints);
    }

    // One tip per diameter, built before the bands start, which only read them.
    std::map<int, std::unique_ptr<SxBrush>> tips;
    std::vector<Path> resampled;
    // Needed for correctness, not just speed: each run keeps a pointer to its path in this vector,
    // and growth would move the paths and leave earlier pointers dangling. At most one path is
    // added per stroke, so this room is enough.
    resampled.reserve(replay.size());
    std::vector<DabRun> runs;
    for (auto& stroke : replay)
    {
        // A stored diameter of 0 would never advance the resampling and a huge one would ask
        // for a tip of gigabytes.
        if (! std::isfinite(stroke.diameter))
            continue;
        const float diameter = std::clamp(stroke.diameter, 1.0f, SxHandTintStroke::largestDiameter);
        // Tips are keyed by the whole-number diameter: strokes of 37.2 and 37.9 share the tip of
        // 37. The map owns the brushes and does not move them, so the image pointers in the runs
        // stay valid until the function ends.
        auto& tip = tips[(int) diameter];
        if (tip == nullptr)
        {
            tip = std::make_unique<SxBrush>();
            tip->size = (float) (int) diameter;
            tip->softness = tipSoftness;
            tip->opacity = tipOpacity;
            // Comes after size, softness and opacity are set, as the tip image is built from them.
            tip->updateBrushImage();
        }
        // Dabs are spaced by a share of the stroke's own diameter, fraction included, so two
        // strokes that share a tip can still differ slightly in spacing.
        resampled.push_back(resamplePath(stroke.points, diameter * spacingShare));
        DabRun run;
        run.points = &resampled.back();
        run.tip = &tip->getBrushImage(1.0f, 0.0f);
        run.erase = stroke.style == SxStroke::erase;
        runs.push_back(run);
    }
    // The runs keep the order of the replay list. Order matters: painting and then erasing a spot
    // does not give the same mask as erasing and then painting it.
    stampDabRuns(*mask, runs);
}

//==============================================================================
bool HandTintBrushPointListAddon::keyPressed(int keyCode)
{
    const int key = upperCased(keyCode);
    if (key == keyB || key == keyO || key == keyE || key == keyI)
    {
        SxTool* tool = key == keyE ? (SxTool*) getBrushOffTool()
                     : key == keyI ? (SxTool*) getEyeDropperTool()
                                   : (SxTool*) getBrushOnTool();
        // A tool that is already selected is not activated again, and a letter pressed before the
        // tools exist does nothing.
        if (tool != nullptr && ! tool->isSelected())
            if (auto* callback = getLayer().getLayerCallback())
                callback->setActiveTool(tool);
        return false;
    }
    const auto size = steppedSize(keyCode, sharedBrushSize);
    if (! size)
        return false;
    sharedBrushSize = *size;
    // The tools keep their own size, so both get the new one, whichever is selected; otherwise
    // switching tools would bring back the old size.
    for (auto* tool : { getBrushOnTool(), getBrushOffTool() })
        if (tool != nullptr)
            tool->setBrushSize(sharedBrushSize);
    updateControls();
    return true;
}

// Null is allowed and leaves the layer without an active tool. activeTool is set even when the
// layer has no callback.
void HandTintBrushPointListAddon::makeCurrent(SxTool* tool)
{
    if (auto* callback = getLayer().getLayerCallback())
        callback->setActiveTool(tool);
    getLayer().activeTool = tool;
}

// Applies the saved choice: -1 means no tool, and a number that matches no tool leaves the current
// selection alone, which matters because loadProperties takes the number as stored.
void HandTintBrushPointListAddon::selectStoredTool()
{
    switch (sharedSelectedTool)
    {
        case paintTool: makeCurrent(getBrushOnTool()); break;
        case eraseTool: makeCurrent(getBrushOffTool()); break;
        case eyeDropper: makeCurrent(getEyeDropperTool()); break;
        case -1: makeCurrent(nullptr); break;
        default: break;
    }
}

void HandTintBrushPointListAddon::updateBrushCursor()
{
    if (auto* tool = tools.selected())
        tool->updateCursor();
}

//==============================================================================
void HandTintBrushPointListAddon::makeTools(const ToolLooks& looks)
{
    // Both addTools and buildControls come through here; the second call must not replace tools
    // that are already in use.
    if (tools.on != nullptr)
        return;
    pointlist::makeLineTools(tools, this, this,
                             { looks.paintIcon, looks.paintTooltip, "Erase the paint : keyboard ( E )", sharedToolSoftness });

    const juce::Image dropper = ui("icon_Mtab_eye-dropper");
    auto* picker = new SxEyeDropperTool("eyeDropperTool", dropper, dropper, ui("icon_Mtab_eye-dropper_active"), this);
    juce::RelativeRectangle("0, 0, left + 50, top + 27").applyToComponent(*picker);
    // Picked points arrive at this object, which passes them on in pointPicked.
    picker->secondCallback = this;
    picker->setTooltip("Color Selection Tool is a quick way to isolate areas for fast and accurate painting. Example: "
                       "If you choose a green color a mask is created for all the green areas found in the image, to "
                       "add more colors to the mask hold the SHIFT key and click on the new color. You can also select "
                       "this tool with keyboard ( I ).");
    eyeDropperTool = picker;
}

void HandTintBrushPointListAddon::createTools()
{
    makeTools({ "icon_Mtab_brush_paint", "Paint using a custom color : keyboard ( B )" });
}

// Differs from the other createTools only in the paint tool's icon and tooltip; both go through
// makeTools.
void HandTintColorizeBrushPointListAddon::createTools()
{
    makeTools({ "icon_Mtab_brush_orig", "Paint using the original color : keyboard ( B )" });
}

void HandTintBrushPointListAddon::addTools(Layer* target)
{
    if (toolsSuppressed || target == nullptr)
        return;
    // Must come before the loop below, which adds the tools to the layer, and before
    // fillOptionPanel, which dereferences them.
    createTools();
    for (SxTool* tool : { (SxTool*) getBrushOnTool(), (SxTool*) getBrushOffTool(), (SxTool*) getEyeDropperTool() })
    {
        // A tool the layer lists already stays listed once.
        const auto& listed = target->getTools();
        if (std::find(listed.begin(), listed.end(), tool) == listed.end())
            target->addTool(tool, true);
    }
    applyBrush();
    auto* main = getGenericAppComponent();
    if (main != nullptr && main->usesToolOptionPanels())
        for (auto* tool : { getBrushOnTool(), getBrushOffTool() })
            fillOptionPanel(*tool);
}

void HandTintBrushPointListAddon::fillOptionPanel(SxBrushLineTool& tool)
{
    auto* panel = tool.getToolUIComponent();
    // The slider's component ID, set in the loop below, marks a panel as filled. A later addTools
    // call therefore does not add the rows twice.
    if (panel == nullptr || panel->findChildWithID("manualBrushSizeSlider") != nullptr)
        return;
    Layer& owner = getLayer();
    // The button and the sliders in this panel report to the layer, not to this object directly.
    auto* reset = makeResetButton(&owner);
    reset->setBounds(0, 3, 20, 20);
    panel->addAndMakeVisible(reset);

    struct Row
    {
        const char* labelName;
        const char* labelText;
        const char* labelBounds;
        const char* sliderName;
        int x;
        const char* tooltip;
        // Points at the shared member itself, so the rows of the paint and erase tools show and
        // change the same value.
        float* value;
        float minimum, maximum;
    };
    const Row rows[] = {
        { "brushSize", "Brush Size:", "30, 3, left + 190, top + 23", "manualBrushSizeSlider", 95,
          "Increase the size of the brush strokes : keyboard ( ] )", &sharedBrushSize, brushaddon::minimumSize,
          brushaddon::maximumSize },
        { "brushOpacity", "Opacity:", "210, 3, left + 90, top + 23", "manualBrushOpacitySlider", 262,
          "Adjust the strength of the brush strokes", &sharedBrushOpacity, 0.0f, 1.0f },
    };
    for (const Row& row : rows)
    {
        panel->addAndMakeVisible(makeLabel(row.labelName, row.labelText, row.labelBounds));
        auto* slider = new SxSlider(row.sliderName, nullptr);
        slider->setComponentID(row.sliderName);
        slider->setBounds(row.x, 5, 120, 21);
        // The range comes before the value: a slider holds its value to the range it has at that
        // moment.
        slider->getSlider().setRange(row.minimum, row.maximum, 0.0);
        slider->setValuePointer(row.value);
        slider->getSlider().setTooltip(row.tooltip);
        slider->getSlider().addListener(&owner);
        slider->update();
        panel->addAndMakeVisible(slider);
    }
}

//==============================================================================
void HandTintBrushPointListAddon::buildControls(SxLayoutComponent* panel)
{
    if (panel == nullptr)
        return;
    createTools();
    controlPanel = panel;
    controlsReady = false;
    auto* main = getGenericAppComponent();
    const bool optionPanels = main != nullptr && main->usesToolOptionPanels();
    // With option panels the tools carry their own controls, so the strip is left out; the pages
    // are added either way.
    if (! optionPanels)
        addToolStrip(*panel);
    addPages(*panel);
    if (auto* tabs = getTabController())
        tabs->update();
    applyBrush();
    selectStoredTool();
    controlsReady = true;
}

// Dereferences all three tools, so makeTools must have run before; buildControls sees to that.
void HandTintBrushPointListAddon::addToolStrip(SxLayoutComponent& panel)
{
    pointlist::addToolsCaption(panel);

    auto* strip = new ToolStrip();
    strip->setImage(ui("tool_divider_2or4"), juce::RectanglePlacement::stretchToFit);
    juce::RelativeRectangle("-3, 15, left + 251, top + 47").applyToComponent(*strip);
    placeToolInStrip(*strip, *getBrushOnTool(), "33, 3, left + 24, top + 24");
    placeToolInStrip(*strip, *getBrushOffTool(), "86, 3, left + 24, top + 24");
    placeToolInStrip(*strip, *getEyeDropperTool(), "140, 3, left + 24, top + 24");
    // The strip keeps the button alive; place only makes it a visible child.
    strip->resetButton.reset(makeResetButton(&getLayer()));
    place(*strip, *strip->resetButton, "194, 3, left + 24, top + 24");
    panel.addControl(strip, true);
    panel.setControlTopOffset(strip, 14);
}

void HandTintBrushPointListAddon::addPages(SxLayoutComponent& panel)
{
    // The controller reads the selected tool through this pointer, so the tool numbers double as
    // page numbers, and changing the tool followed by update() turns the page.
    auto* tabs = new SxTabController(&sharedSelectedTool, "toolEffectTabController");
    juce::RelativeRectangle("0, 0, left + 230, top + 200").applyToComponent(*tabs);
    panel.addControl(tabs, false);
    tabController = tabs;
    tabs->buildPages(3, 0, 0);
    addPaintPage(*tabs->getPage(paintTool));
    addSizeAndOpacity(*tabs->getPage(eraseTool), "02", "Increase the size of the brush strokes : keyboard ( ] )");
    tabs->getPage(eraseTool)->relayout();
    addEyeDropperPage(*tabs->getPage(eyeDropper));
}

// The suffix tells the paint page's sliders from the erase page's, while both pairs point at the
// same size and opacity. Moving one pair leaves the other out of date until the tabs are updated.
void HandTintBrushPointListAddon::addSizeAndOpacity(SxLayoutComponent& page, const char* suffix, const char* sizeTooltip)
{
    // With option panels the tools carry these rows themselves.
    auto* main = getGenericAppComponent();
    if (main != nullptr && main->usesToolOptionPanels())
        return;
    auto* size = new SxProBrushSizeSlider(juce::String("manualBrushSizeSlider") + suffix, nullptr, "Brush Size");
    size->setRange(brushaddon::minimumSize, brushaddon::maximumSize, 0.0);
    size->setValuePointer(&sharedBrushSize);
    size->setSliderListener(this);
    size->getSlider().setTooltip(sizeTooltip);
    page.addFullWidthControl(size, false);

    auto* opacity = new SxLabelSliderPro(juce::String("manualBrushOpacitySlider") + suffix, nullptr, "Brush Opacity");
    opacity->setValuePointer(&sharedBrushOpacity);
    opacity->setSliderListener(this);
    opacity->getSlider().setTooltip("Adjust the strength of the brush strokes");
    page.addFullWidthControl(opacity, false);
    size->update();
    opacity->update();
}

void HandTintBrushPointListAddon::addPaintPage(SxLayoutComponent& page)
{
    addSizeAndOpacity(page, "01", "");
    // A colour is offered only when strokes are painted in the plain style 0; with any other paint
    // style the page has just the sliders.
    if (paintStrokeStyle() == 0)
    {
        auto* picker = new SxLabelColorPickerWithColorHistory("HandTintBrushColorPicker", "Brush Color", colorHistory(),
                                                              &brushColor, false, false);
        picker->listener = &pickerRelay;
        // Set without a notification, so that filling in the saved name does not look like a
        // user's change.
        picker->getPaletteLabel().setText(paletteName, juce::dontSendNotification);
        picker->getPicker().setTooltip("Click to choose a color to paint on your image");
        page.addControl(picker, false);
        colorPicker = picker;
    }
    page.relayout();
}

void HandTintBrushPointListAddon::addEyeDropperPage(SxLayoutComponent& page)
{
    auto* main = getGenericAppComponent();
    if (main == nullptr || ! main->usesToolOptionPanels())
    {
        auto* variance = new SxLabelSliderPro("hueVarianceSlider", nullptr, "Color Variance");
        variance->setValuePointer(&sharedHueVariance);
        // The host builds the colour-selection mask: the variance is its control, not ours.
        variance->setSliderListener(&getLayer());
        variance->getSlider().setTooltip(
            "Move the slider right to add similar colors to the mask or move left to reduce the amount");
        page.addFullWidthControl(variance, false);
        variance->update();

        auto* clear = new SxThreeImageButton("clearSelectionButton", "Clear Selection");
        juce::RelativeRectangle("15, 0, left + 214, top + 23").applyToComponent(*clear);
        clear->addListener(&getLayer());
        // Starts disabled; getClearSelectionButton gives access to it for enabling it later.
        clear->setEnabled(false);
        clear->setTooltip("Remove the Color Selection mask (You can also press X in the top left corner of your image)");
        page.addControl(clear, true);
        clearSelectionButton = clear;
    }
    page.relayout();
}

//==============================================================================
void HandTintBrushPointListAddon::applyBrush()
{
    for (auto* tool : { getBrushOnTool(), getBrushOffTool() })
        if (tool != nullptr)
        {
            tool->setBrushSize(sharedBrushSize);
            tool->setBrushOpacity(sharedBrushOpacity);
            tool->updateCursor();
        }
}

// Stores the colour that the constructor of a later object starts from. The values follow the
// order of colorKeys: red, green, blue, alpha.
void HandTintBrushPointListAddon::writeColorSettings() const
{
    auto* settings = applicationSettings();
    if (settings == nullptr)
        return;
    const int values[] = { packed::red(brushColor), packed::green(brushColor), packed::blue(brushColor),
                           packed::alpha(brushColor) };
    for (int i = 0; i < 4; ++i)
        settings->setValue(colorKeys[i], values[i]);
    settings->saveIfNeeded();
}

// Refreshes what is shown after the shared values change; tools and tabs that do not exist are
// skipped.
void HandTintBrushPointListAddon::updateControls()
{
    for (SxTool* tool : { (SxTool*) getBrushOnTool(), (SxTool*) getBrushOffTool(), (SxTool*) getEyeDropperTool() })
        if (tool != nullptr)
            tool->updateToolUI();
    if (auto* tabs = getTabController())
        tabs->update();
}

bool HandTintBrushPointListAddon::controlChanged(juce::Component* control)
{
    // Done for any control, even a null one, before the name is looked at: the colour is stored
    // and the tools take the shared size and opacity that a slider may just have changed through
    // its pointer.
    writeColorSettings();
    applyBrush();
    if (control == nullptr)
        return false;
    const auto name = control->getName();
    // A slider reports with the toolkit slider inside the row: the row's name tells them apart.
    const auto rowName = name.isEmpty() && control->getParentComponent() != nullptr
                           ? control->getParentComponent()->getName()
                           : name;
    auto* layerCallback = getLayer().getLayerCallback();
    // The page sliders end in 01 or 02, so a prefix that stops after the 0 matches both pages.
    if (rowName.startsWith("manualBrushSizeSlider0") || rowName.startsWith("manualBrushOpacitySlider0"))
    {
        if (layerCallback != nullptr)
            layerCallback->saveUndoState();
    }
    else if (name == "brushOnTool" || name == "brushOffTool")
    {
        if (auto* tabs = getTabController())
            tabs->update();
        // Turning the page can change the height that the panel needs, so the panel is laid out
        // again.
        if (auto* panel = controlPanel.getComponent())
            panel->relayout();
    }
    else if (name == "fillButton1" || name == "fillButton2" || name == "clearButton1" || name == "clearButton2")
    {
        // Fill and clear replace the whole drawing: the starting fill is set and the strokes are
        // dropped in one lock, so a replay cannot see the new fill with the old strokes.
        // invertMask below is called without the lock because it takes it itself.
        const std::lock_guard<std::mutex> guard(strokeLock);
        initialMaskFilled = name.startsWith("fill");
        finishedStrokes.clear();
    }
    else if (name == "invertButton1" || name == "invertButton2")
        invertMask();
    else if (name == "resetToolButton")
    {
        if (auto* tool = getBrushOnTool())
            tool->clearStrokePoints();
    }
    else if (name == "HandTintBrushColorPicker")
    {
        if (auto* picker = getColorPicker())
            paletteName = picker->getPaletteLabel().getText();
        if (layerCallback != nullptr)
            layerCallback->saveUndoState();
        // The picker is the one control answered with true, and it leaves before updateControls.
        return true;
    }
    updateControls();
    return false;
}

void HandTintBrushPointListAddon::colorChanged(SxColorPicker* picker, PackedColor colour)
{
    // Stored before the layer is told, since the layer's reaction may read brushColor.
    brushColor = colour;
    getLayer().controlChanged(picker);
}

// A switch can report one tool deselected and another selected; only the selection counts. The
// stored choice is changed before the layer is told, so tabs updated as a result show the new
// tool's page.
void HandTintBrushPointListAddon::toolSelectionChanged(SxTool* tool, bool selected)
{
    // Selections made while the panel is being built are the panel's own, not the user's.
    if (! controlsReady || ! selected || tool == nullptr)
        return;
    if (tool == getBrushOnTool())
        sharedSelectedTool = paintTool;
    else if (tool == getBrushOffTool())
        sharedSelectedTool = eraseTool;
    else if (tool == getEyeDropperTool())
        sharedSelectedTool = eyeDropper;
    getLayer().controlChanged(tool);
}

void HandTintBrushPointListAddon::pointPicked(SxTool* tool, const PathPoint& imagePoint, bool shiftHeld)
{
    if (strokeListener != nullptr)
        strokeListener->pointPicked(tool, imagePoint, shiftHeld);
}

//==============================================================================
void HandTintBrushPointListAddon::loadProperties(const SxPropertySet& set, const SaveOptions* /*options*/)
{
    // Held to the sliders' ranges: a size from a damaged file would ask for a tip of gigabytes.
    sharedBrushSize = storedWithin(set, "HandTintBrushBrushSize", startBrushSize, brushaddon::minimumSize,
                                   brushaddon::maximumSize);
    sharedBrushOpacity = storedWithin(set, "HandTintBrushBrushOpacity", 1.0f, 0.0f, 1.0f);
    sharedSelectedTool = set.getIntValue("HandTintBrushSelectedTool", paintTool);
    // Alpha is not among the saved properties, so the current one is kept; missing colour parts
    // become 120.
    brushColor = packed::make(packed::alpha(brushColor), storedByte(set.getDoubleValue("brushColor.red", 120.0), 120),
                              storedByte(set.getDoubleValue("brushColor.green", 120.0), 120),
                              storedByte(set.getDoubleValue("brushColor.blue", 120.0), 120));
    // A missing name and a stored empty one both end as the default name.
    paletteName = set.getValue("SxLabelColorPickerWithColorHistoryPaletteName", defaultPaletteName);
    if (paletteName.isEmpty())
        paletteName = defaultPaletteName;
    // The panel may not be built yet; addPaintPage then puts the name into the picker.
    if (auto* picker = getColorPicker())
        picker->getPaletteLabel().setText(paletteName, juce::dontSendNotification);
}

void HandTintBrushPointListAddon::saveProperties(SxPropertySet& set, const SaveOptions* /*options*/)
{
    set.setFloatValue("HandTintBrushBrushSize", sharedBrushSize);
    set.setFloatValue("HandTintBrushBrushOpacity", sharedBrushOpacity);
    set.setIntValue("HandTintBrushSelectedTool", sharedSelectedTool);
    set.setFloatValue("brushColor.red", packed::red(brushColor));
    set.setFloatValue("brushColor.green", packed::green(brushColor));
    set.setFloatValue("brushColor.blue", packed::blue(brushColor));
    set.setStringValue("SxLabelColorPickerWithColorHistoryPaletteName", paletteName);
}

// Drops the cached mask, which was made before the picture changed. The strokes are kept, and the
// cursor of the selected line tool is refreshed.
void HandTintBrushPointListAddon::setSourceImage(SxImageRgbaBytes* /*image*/, bool /*flag*/)
{
    setMaskCache(nullptr);
    updateBrushCursor();
}

void HandTintBrushPointListAddon::deactivate()
{
    // The selection is noted while the tools still exist, for a later selectStoredTool; after the
    // drops below the getters have nothing to ask. With none selected the stored choice stays.
    if (getBrushOnTool() != nullptr && getBrushOnTool()->isSelected())
        sharedSelectedTool = paintTool;
    else if (getBrushOffTool() != nullptr && getBrushOffTool()->isSelected())
        sharedSelectedTool = eraseTool;
    else if (getEyeDropperTool() != nullptr && getEyeDropperTool()->isSelected())
        sharedSelectedTool = eyeDropper;
    // Must come while the picker can still be reached, since it is compared with the history's
    // listener.
    forgetHistoryListener();
    tools.drop(getLayer());
    brushaddon::dropTool(getLayer(), eyeDropperTool);
    clearSelectionButton = nullptr;
    tabController = nullptr;
}

void HandTintBrushPointListAddon::beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage)
{
    const std::lock_guard<std::mutex> guard(strokeLock);
    // Reset directly rather than through setMaskCache, which would lock strokeLock a second time
    // on this thread.
    maskCache.reset();
    // Works on the finished strokes in place. endFullSizeRender passes the same list back, so the
    // two calls belong together, and between them getFinishedStrokes gives the list as begin left
    // it.
    fullSize.begin(finishedStrokes, workImage, fullImage);
}

void HandTintBrushPointListAddon::endFullSizeRender(SxImageRgbaBytes* /*workImage*/, SxImageRgbaBytes* /*fullImage*/)
{
    const std::lock_guard<std::mutex> guard(strokeLock);
    // A mask cached during the full-size render must not be reused for the work image.
    maskCache.reset();
    fullSize.end(finishedStrokes);
}

//==============================================================================
bool HandTintBrushPointListAddon::isInitialMaskFilled() const
{
    const std::lock_guard<std::mutex> guard(strokeLock);
    return initialMaskFilled;
}

// True from the first strokeMoved until strokeFinished.
bool HandTintBrushPointListAddon::isStrokeInProgress() const
{
    const std::lock_guard<std::mutex> guard(strokeLock);
    return strokeInProgress;
}

// Returns a copy, so the caller can go through it while new strokes are added.
std::vector<SxHandTintStroke> HandTintBrushPointListAddon::getFinishedStrokes() const
{
    const std::lock_guard<std::mutex> guard(strokeLock);
    return finishedStrokes;
}

// Replaces the whole list; the starting fill, a stroke in progress and the cached mask stay as
// they are.
void HandTintBrushPointListAddon::setFinishedStrokes(std::vector<SxHandTintStroke> strokes)
{
    const std::lock_guard<std::mutex> guard(strokeLock);
    finishedStrokes = std::move(strokes);
}

void HandTintBrushPointListAddon::setMaskCache(std::unique_ptr<SxImageAlphaByte> mask)
{
    const std::lock_guard<std::mutex> guard(strokeLock);
    maskCache = std::move(mask);
}

// The lock covers only the reading of the pointer. The mask still belongs to this object and is
// gone after the next setMaskCache, setSourceImage or full-size render, so the pointer must not be
// kept.
SxImageAlphaByte* HandTintBrushPointListAddon::getMaskCache() const
{
    const std::lock_guard<std::mutex> guard(strokeLock);
    return maskCache.get();
}

SxTabController* HandTintBrushPointListAddon::getTabController() const noexcept { return tabController.getComponent(); }

// Null before the paint page is built, after the panel is gone, and when the paint style has no
// colour picker.
SxLabelColorPickerWithColorHistory* HandTintBrushPointListAddon::getColorPicker() const noexcept
{
    return colorPicker.getComponent();
}

SxThreeImageButton* HandTintBrushPointListAddon::getClearSelectionButton() const noexcept
{
    return clearSelectionButton.getComponent();
}
