/*
 * Adds panel rows, shortcut keys and saved settings to the paint and erase tool pair. Size and
 * opacity live in shared statics: the sliders are bound to them, the keys and loadProperties write
 * them, and applyBrush copies them to both tools. buildControls creates the tools first, then the
 * strip and the sliders, and selects the remembered tool last, with selection events ignored until
 * it is done. Slider and button events end in controlChanged, which recognises the reset button by
 * its name.
 */
#include "BrushPointListAddonEffectUI.h"
#include "PointListReplay.h"

#include "app/Layer.h"
#include "app/SxToolStrip.h"
#include "foundation/SxPropertySet.h"
#include "pickers/SxLabelSliderPro.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxLayoutComponent.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Codes of the capital letters: a typed 'b' (98) passes through upperCased and becomes 66
    // before it is compared.
    constexpr int keyB = 66, keyO = 79, keyE = 69;

    // The strip shows the two tools, but the layer owns them (its tool list deletes them): the
    // strip gives them up before its other children go with it.
    class ToolStrip : public SxImageComponent
    {
    public:
        ToolStrip() : SxImageComponent({}) {}
        ~ToolStrip() override
        {
            // Counts down because removing a child shifts the indices of the children after it.
            for (int i = getNumChildComponents(); --i >= 0;)
                if (dynamic_cast<SxTool*>(getChildComponent(i)) != nullptr)
                    removeChildComponent(i);
            deleteAllChildren();
        }
    };

    void place(juce::Component& parent, juce::Component& child, const char* bounds)
    {
        parent.addAndMakeVisible(child);
        // The last two terms are the right and bottom edges, so "62, 3, left + 24, top + 24" is a
        // 24 by 24 square at (62, 3).
        juce::RelativeRectangle(bounds).applyToComponent(child);
    }

    // Letters arrive as typed characters on X11: either case is the shortcut.
    int upperCased(int keyCode) { return keyCode >= 'a' && keyCode <= 'z' ? keyCode - 'a' + 'A' : keyCode; }

    // A stored value out of a file: within the range, or the default when it is no number.
    float storedWithin(const SxPropertySet& set, const char* key, float fallback, float minimum, float maximum)
    {
        const double value = set.getDoubleValue(key, fallback);
        // The finite test has to come first: NaN compares false with both limits and would pass
        // straight through the clamp. For an opacity held to 0..1, a stored 1.7 becomes 1 and NaN
        // becomes the fallback.
        return std::isfinite(value) ? std::clamp((float) value, minimum, maximum) : fallback;
    }
}

BrushPointListAddonEffectUI::BrushPointListAddonEffectUI(Layer& owner, int maskStartsFilled)
    : BrushPointListAddon(owner, maskStartsFilled)
{
}

BrushPointListAddonEffectUI::~BrushPointListAddonEffectUI() = default;

// Both addTools and buildControls call this, so the tools exist whichever of the two runs first.
void BrushPointListAddonEffectUI::createTools()
{
    pointlist::makeLineTools(tools, this, this,
                             { "icon_Mtab_brush_orig", "Remove the effect on specific parts of the image.",
                               "Add back the effect that was removed.", toolSoftness });
}

void BrushPointListAddonEffectUI::addTools(Layer* target)
{
    if (toolsSuppressed || target == nullptr)
        return;
    createTools();
    for (auto* tool : { getBrushOnTool(), getBrushOffTool() })
    {
        // A tool the layer lists already stays listed once.
        const auto& listed = target->getTools();
        if (std::find(listed.begin(), listed.end(), tool) == listed.end())
            target->addTool(tool, true);
        // Just the size is handed over here; the opacity reaches the tools through applyBrush.
        tool->setBrushSize(sharedBrushSize);
        tool->updateCursor();
    }
}

void BrushPointListAddonEffectUI::buildControls(SxLayoutComponent* panel)
{
    if (panel == nullptr)
        return;
    // Must precede addToolStrip, which dereferences both tools.
    createTools();
    // Lowered for a rebuild too, so that selections fired while the rows are replaced do not
    // overwrite selectedTool before it is used below.
    controlsReady = false;
    addToolStrip(*panel);
    addSliders(*panel);
    applyBrush();
    // Any stored value other than 0 selects the off tool.
    makeCurrent(selectedTool == 0 ? (SxTool*) getBrushOnTool() : (SxTool*) getBrushOffTool());
    controlsReady = true;
}

void BrushPointListAddonEffectUI::addToolStrip(SxLayoutComponent& panel)
{
    auto* reset = new SxImageButton("resetToolButton");
    const juce::Image resetPicture = getUiJuceImage("icon_Mtab_reset");
    reset->setImages(false, true, true, resetPicture, 1.0f, {}, resetPicture, 1.0f, {},
                     getUiJuceImage("icon_Mtab_reset_active"), 1.0f, {});
    // The layer listens to this button, not the add-on. controlChanged looks for
    // "resetToolButton", so the name has to stay the same in both places.
    reset->addListener(&getLayer());
    reset->setTooltip("Reset all paint strokes");

    pointlist::addToolsCaption(panel);

    auto* strip = new ToolStrip();
    strip->setImage(getUiJuceImage("tool_divider_3"), juce::RectanglePlacement::stretchToFit);
    juce::RelativeRectangle("-3, 15, left + 251, top + 47").applyToComponent(*strip);
    placeToolInStrip(*strip, *getBrushOnTool(), "62, 3, left + 24, top + 24");
    placeToolInStrip(*strip, *getBrushOffTool(), "114, 3, left + 24, top + 24");
    place(*strip, *reset, "167, 3, left + 24, top + 24");
    panel.addControl(strip, true);
    panel.setControlTopOffset(strip, 14);
}

void BrushPointListAddonEffectUI::addSliders(SxLayoutComponent& panel)
{
    auto* size = new SxProBrushSizeSlider("manualBrushSizeSlider02", nullptr, "Brush Size");
    // The slider works on the shared static itself. controlChanged copies no value out of a
    // control; it relies on this binding and reads the statics.
    size->setValuePointer(&sharedBrushSize);
    size->setSliderListener(this);
    size->getSlider().setTooltip("Increase the size of the brush strokes");
    size->setRange(brushaddon::minimumSize, brushaddon::maximumSize, 0.0);
    panel.addFullWidthControl(size, false);
    sizeSlider = size;

    auto* opacity = new SxLabelSliderPro("manualBrushOpacitySlider02", nullptr, "Brush Opacity");
    opacity->setValuePointer(&sharedBrushOpacity);
    opacity->setSliderListener(this);
    opacity->getSlider().setTooltip("Adjust the strength of the brush strokes");
    panel.addFullWidthControl(opacity, false);
    opacitySlider = opacity;
    // Bound after their ranges were set: they show the shared values only once they re-read them.
    size->update();
    opacity->update();
}

void BrushPointListAddonEffectUI::makeCurrent(SxTool* tool)
{
    if (tool == nullptr)
        return;
    // Without a layer callback there is no canvas to tell, but the layer still records the tool.
    if (auto* callback = getLayer().getLayerCallback())
        callback->setActiveTool(tool);
    getLayer().activeTool = tool;
}

void BrushPointListAddonEffectUI::applyBrush()
{
    // The tools are held by pointers that turn null when a tool is deleted, hence the check on
    // each.
    for (auto* tool : { getBrushOnTool(), getBrushOffTool() })
        if (tool != nullptr)
        {
            tool->setBrushSize(sharedBrushSize);
            tool->setBrushOpacity(sharedBrushOpacity);
            tool->updateCursor();
        }
}

bool BrushPointListAddonEffectUI::controlChanged(juce::Component* control)
{
    // Runs for whichever control changed, null included, since applyBrush reads the shared values
    // and not the control.
    applyBrush();
    if (control != nullptr && control->getName() == "resetToolButton")
    {
        // Passing the current base state back keeps an earlier inversion: a mask whose base was
        // swapped to filled is still filled after the reset, just without strokes.
        resetStrokes(isInitialMaskFilled());
        for (auto* tool : { getBrushOnTool(), getBrushOffTool() })
            if (tool != nullptr)
                tool->clearStrokePoints();
    }
    return false;
}

void BrushPointListAddonEffectUI::toolSelectionChanged(SxTool* tool, bool selected)
{
    // Selections made while the panel is being built are the panel's own, not the user's.
    if (! selected || ! controlsReady || tool == nullptr)
        return;
    // The choice is remembered by tool name, as 0 or 1, which is the form saveProperties writes. A
    // tool with another name leaves it unchanged but is still passed to the layer.
    if (tool->getName() == "brushOnTool")
        selectedTool = 0;
    else if (tool->getName() == "brushOffTool")
        selectedTool = 1;
    getLayer().controlChanged(tool);
}

bool BrushPointListAddonEffectUI::keyPressed(int keyCode)
{
    const int key = upperCased(keyCode);
    if (key == keyB || key == keyO || key == keyE)
    {
        // B and O both choose the on tool, E the off tool. A tool that is already selected is not
        // activated again.
        SxTool* tool = key == keyE ? (SxTool*) getBrushOffTool() : (SxTool*) getBrushOnTool();
        if (tool != nullptr && ! tool->isSelected())
            if (auto* callback = getLayer().getLayerCallback())
                callback->setActiveTool(tool);
        return false;
    }
    // Gets the key code as it came, not the folded one. An empty result means the key changes no
    // size, and the method returns false.
    const auto size = brushaddon::steppedSize(keyCode, sharedBrushSize, brushaddon::minimumSize, brushaddon::maximumSize);
    if (! size)
        return false;
    sharedBrushSize = *size;
    for (auto* tool : { getBrushOnTool(), getBrushOffTool() })
        if (tool != nullptr)
            tool->setBrushSize(sharedBrushSize);
    // The size row shows the new size too.
    if (auto* slider = getSizeSlider())
        slider->update();
    updateControls();
    return true;
}

// Changes the shared values, so other point-list add-ons see them too. Nothing is pushed to the
// tools here; the next applyBrush, for example from buildControls, does that.
void BrushPointListAddonEffectUI::loadProperties(const SxPropertySet& set, const SaveOptions* /*options*/)
{
    // Held to the sliders' ranges: a size from a damaged file would ask for a tip of gigabytes.
    sharedBrushSize = storedWithin(set, "HandTintBrushBrushSize", startBrushSize, brushaddon::minimumSize,
                                   brushaddon::maximumSize);
    sharedBrushOpacity = storedWithin(set, "HandTintBrushBrushOpacity", 1.0f, 0.0f, 1.0f);
    selectedTool = set.getIntValue("HandTintBrushSelectedTool", 0);
}

void BrushPointListAddonEffectUI::saveProperties(SxPropertySet& set, const SaveOptions* /*options*/)
{
    // These three keys must match the ones loadProperties reads, or the settings fall back to
    // their defaults on loading.
    set.setFloatValue("HandTintBrushBrushSize", sharedBrushSize);
    set.setFloatValue("HandTintBrushBrushOpacity", sharedBrushOpacity);
    set.setIntValue("HandTintBrushSelectedTool", selectedTool);
}
