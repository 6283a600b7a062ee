/*
 * Builds the brush strip, carries its control changes to the tools and the family's shared values,
 * and takes it down again. create makes the tools and sliders from those values and activates the
 * tool chosen last; handle and keyPressed write new values back; deactivate records the selection
 * before the tools go. The widget pointers are raw and null while no strip exists, and most
 * methods test them. A layer therefore has to call deactivate before its panel deletes the
 * widgets, and before it calls create again.
 */
#include "BrushToolStrip.h"

#include <algorithm>
#include "app/Layer.h"
#include "app/SxToolStrip.h"
#include "effects/EffectPageRows.h"
#include "tools/SxBrushTool.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxLabelSliders.h"
#include "widgets/SxSlider.h"
#include "widgets/SxUiImages.h"

namespace
{
    // The strip shows the two tools, but the layer owns them (its tool list deletes them): the
    // strip gives them up before it deletes the rest of its children.
    class StripComponent : public ColorComponent
    {
    public:
        ~StripComponent() override
        {
            // Counts down because each removal shifts the children behind it.
            for (int i = getNumChildComponents(); --i >= 0;)
                if (dynamic_cast<SxTool*>(getChildComponent(i)) != nullptr)
                    removeChildComponent(i);
        }
    };

    void setThreeImages(juce::ImageButton& button, const juce::String& icon)
    {
        const juce::Image normal = getUiJuceImage(icon), hover = getUiJuceImage(icon + "-hover"),
                          pressed = getUiJuceImage(icon + "-active");
        // The first false keeps the button from resizing itself to the image; its bounds come from
        // create. The empty colours mean no tint over the images.
        button.setImages(false, true, true, normal, 1.0f, {}, hover, 1.0f, {}, pressed, 1.0f, {});
    }

    // The bounds read left, top, right, bottom, with the last two relative to the first: "154, 3,
    // left + 190, top + 23" is a box at (154, 3), 190 wide and 23 high. Such a box runs on under
    // the slider that starts at 219, so the label takes no mouse clicks.
    void addLabel(juce::Component& strip, const char* name, const char* text, const char* bounds)
    {
        auto* label = new SxLabel(name, text);
        label->setFont(juce::Font(12.0f));
        label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
        label->setInterceptsMouseClicks(false, false);
        strip.addAndMakeVisible(label);
        juce::RelativeRectangle(bounds).applyToComponent(*label);
    }
}

BrushToolStrip::BrushToolStrip(Layer& layer, SxBrushToolCallback& callback, BrushToolValues& shared, Look stripLook)
    : owner(layer), painter(callback), values(shared), look(stripLook)
{
}

// Only the ellipse tool goes here; the two brushes are deleted by deactivate or with the owner's
// tool list. The safe pointer is already null if something else deleted the ellipse tool.
BrushToolStrip::~BrushToolStrip() { effectPage::deleteEllipseTool(ellipseTool, nullptr); }

// Starts a tool with the family's current size and opacity. Its slider pointers are still missing:
// create sets them once both sliders exist.
SxBrushTool* BrushToolStrip::makeTool(const char* name, const juce::String& icon, bool erase, const char* tooltip)
{
    auto* tool = new SxBrushTool(name, getUiJuceImage(icon), getUiJuceImage(icon + "-hover"),
                                 getUiJuceImage(icon + "-active"), erase);
    tool->brushCallback = &painter;
    // No red tint of the mask: the canvas shows the effect itself going and coming back.
    tool->hideMaskOverlay = true;
    tool->setBrushOpacity(values.brushOpacity);
    tool->setBrushSize(values.brushSize);
    tool->setTooltip(tooltip);
    return tool;
}

SxSlider* BrushToolStrip::makeSlider(const char* name, double minimum, double maximum, double step, double value,
                                     const char* tooltip)
{
    auto* row = new SxSlider(name, nullptr);
    // The range comes before the value, because a JUCE slider cuts a value to its range: a size of
    // 40 would end at 10 in the default 0 … 10. The value is set silently, as nothing has changed
    // for the owner.
    row->getSlider().setRange(minimum, maximum, step);
    row->getSlider().setValue(value, juce::dontSendNotification);
    row->getSlider().setTooltip(tooltip);
    row->addSliderListener(&owner);
    row->setSliderEnabled(false); // a selected tool enables them
    return row;
}

juce::Component* BrushToolStrip::create()
{
    auto* strip = new StripComponent();
    strip->colour = juce::Colours::transparentBlack;
    strip->setSize(look.stripWidth, height);

    // The names follow the mask, the icons the effect: brushOnTool paints the mask, which takes
    // the effect off, and brushOffTool erases the mask, which brings it back.
    brushOnTool = makeTool("brushOnTool", "tool_brush-off", false, "Remove the effect on specific parts of the image.");
    brushOffTool = makeTool("brushOffTool", "tool_brush-on", true, "Add back the effect that was removed.");
    restoreButton = new SxImageButton("brushRestoreButton");
    setThreeImages(*restoreButton, "tool_brush-reset");
    restoreButton->setTooltip("Resets the image to before. Removes all brushing.");
    restoreButton->addListener(&owner);

    placeToolInStrip(*strip, *brushOnTool, "0, 0, left + 50, top + 27");
    placeToolInStrip(*strip, *brushOffTool, "48, 0, left + 50, top + 27");
    strip->addAndMakeVisible(restoreButton);
    juce::RelativeRectangle("96, 0, left + 50, top + 27").applyToComponent(*restoreButton);

    addLabel(*strip, "brushSize", "Brush Size:", "154, 3, left + 190, top + 23");
    sizeSlider = makeSlider(look.sizeSliderName, minimumSize, look.largestSize, 1.0, values.brushSize, look.sizeTooltip);
    sizeSlider->setBounds(219, 5, look.sliderWidth, 21);
    strip->addAndMakeVisible(sizeSlider);
    addLabel(*strip, "brushOpacityLabel", "Opacity:",
             (juce::String(look.opacityLabelX) + ", 3, left + 190, top + 23").toRawUTF8());
    // The slider works in percent and the shared value in 0 … 1, so 0.5 shows as 50; handle
    // multiplies by 0.01 on the way back.
    opacitySlider = makeSlider("brushOpacitySlider", 25.0, 100.0, 0.01, values.brushOpacity * 100.0f,
                               "Changes the strength of the brush.");
    opacitySlider->setBounds(look.opacityLabelX + 50, 5, look.sliderWidth, 21);
    strip->addAndMakeVisible(opacitySlider);
    // The owner's list holds plain pointers to both sliders, and deactivate has to take them out
    // again.
    owner.updatables.push_back(sizeSlider);
    owner.updatables.push_back(opacitySlider);
    addEllipseTool(*strip);

    auto* canvas = owner.getLayerCallback();
    if (canvas != nullptr && ellipseTool != nullptr)
        canvas->setActiveTool(ellipseTool.getComponent());
    for (auto* tool : { brushOnTool, brushOffTool })
    {
        tool->sizeSlider = sizeSlider;
        tool->opacitySlider = opacitySlider;
        owner.addTool(tool, false);
    }
    // Leaves the canvas without a tool, so that activateChosenTool alone decides which one is
    // active.
    if (canvas != nullptr && ellipseTool != nullptr)
        canvas->setActiveTool(nullptr);
    activateChosenTool();
    return strip;
}

void BrushToolStrip::addEllipseTool(juce::Component& strip)
{
    // Runs even when the look has no ellipses, and before ellipseTool gets its new value, which
    // would otherwise lose the old tool.
    effectPage::deleteEllipseTool(ellipseTool, owner.getLayerCallback()); // a strip built again replaces it
    if (look.ellipses == nullptr)
        return;
    effectPage::addToolLabel(strip, "Spotlight", "Soft Focus:", 485, 2, 72);
    // The tool ends at x = 595, so a look with ellipses needs a strip at least that wide.
    auto* tool = effectPage::addEllipseTool(strip, { 535, 0, 60, 27 }, look.ellipseTooltip);
    tool->ellipseCallback = look.ellipses;
    ellipseTool = tool;
}

void BrushToolStrip::activateChosenTool()
{
    // The painting brush wins over the erasing one, and both over the ellipse tool. With no flag
    // set, as at the start without brushOnFirst, nothing is chosen and the canvas stays as it is.
    SxBrushTool* brush = values.brushOnWasSelected ? brushOnTool : values.brushOffWasSelected ? brushOffTool : nullptr;
    SxTool* chosen = brush;
    if (chosen == nullptr && values.ellipseToolWasSelected)
        chosen = ellipseTool.getComponent();
    if (chosen == nullptr)
        return;
    // None first: the canvas ignores a request for the tool it already has.
    if (auto* callback = owner.getLayerCallback())
    {
        callback->setActiveTool(nullptr);
        callback->setActiveTool(chosen);
    }
    // Set with or without a canvas, so the owner knows its tool either way.
    owner.activeTool = chosen;
    if (brush != nullptr)
        brush->updateCursor();
}

void BrushToolStrip::deactivate(bool recordSelection)
{
    // The selection is read while the tools still exist and before the canvas lets go of them.
    // Without any brush, as in a second call, the flags stay as recorded instead of all turning
    // false.
    if (recordSelection && (brushOnTool != nullptr || brushOffTool != nullptr))
    {
        values.brushOnWasSelected = brushOnTool != nullptr && brushOnTool->isSelected();
        values.brushOffWasSelected = brushOffTool != nullptr && brushOffTool->isSelected();
        values.ellipseToolWasSelected = ellipseTool != nullptr && ellipseTool->isSelected();
    }
    for (auto* tool : { brushOnTool, brushOffTool })
        if (tool != nullptr)
        {
            // The canvas and the owner's list give the tool up before it is deleted, so neither
            // keeps a pointer to it. Deleting a JUCE component also takes it out of its parent,
            // here the strip.
            if (auto* callback = owner.getLayerCallback())
                callback->setActiveTool(nullptr);
            owner.removeTool(tool);
            delete tool;
        }
    brushOnTool = brushOffTool = nullptr;
    effectPage::deleteEllipseTool(ellipseTool, owner.getLayerCallback());
    auto& updatables = owner.updatables;
    // Has to run before the pointers are nulled below, because it finds the list entries by
    // comparing with them.
    updatables.erase(std::remove_if(updatables.begin(), updatables.end(),
                                    [this](SxUpdateComponent* c) { return c == sizeSlider || c == opacitySlider; }),
                     updatables.end());
    // Not deleted, since the panel owns them. From here exists answers false and handle returns
    // other for any control.
    sizeSlider = opacitySlider = nullptr;
    restoreButton = nullptr;
}

BrushToolStrip::Control BrushToolStrip::handle(juce::Component* control)
{
    if (control == nullptr)
        return Control::other;
    // Changes arrive from the JUCE slider inside the row, so that one is compared, not the
    // SxSlider itself.
    if (sizeSlider != nullptr && control == &sizeSlider->getSlider())
    {
        values.brushSize = (float) sizeSlider->getSlider().getValue();
        for (auto* tool : { brushOnTool, brushOffTool })
            if (tool != nullptr)
                tool->setBrushSize(values.brushSize);
        return Control::size;
    }
    if (opacitySlider != nullptr && control == &opacitySlider->getSlider())
    {
        values.brushOpacity = (float) opacitySlider->getSlider().getValue() * 0.01f;
        for (auto* tool : { brushOnTool, brushOffTool })
            if (tool != nullptr)
                tool->setBrushOpacity(values.brushOpacity);
        return Control::opacity;
    }
    if (restoreButton != nullptr && control == restoreButton)
        return Control::restore;
    return Control::other;
}

// The path of the bracket keys. The slider follows silently, since the tools and the shared value
// are already set, and an undo step is saved, which a drag of the slider through handle does not
// do. Without a strip only the shared value changes and the undo step is saved.
void BrushToolStrip::setBrushSize(float size)
{
    values.brushSize = size;
    for (auto* tool : { brushOnTool, brushOffTool })
        if (tool != nullptr)
            tool->setBrushSize(size);
    if (sizeSlider != nullptr)
        sizeSlider->getSlider().setValue(size, juce::dontSendNotification);
    if (auto* callback = owner.getLayerCallback())
        callback->saveUndoState();
}

bool BrushToolStrip::keyPressed(const juce::KeyPress& key)
{
    if (! exists() && ! look.keysWithoutStrip)
        return false;
    const float size = values.brushSize;
    const float largest = look.largestSize;
    // Cut to a whole number: a largest size of 160 gives steps of 16.
    const float step = (float) (int) (largest * 0.1f);
    // X11 reports the brackets as typed characters; other keyboards may give only the key code.
    const juce::juce_wchar c = key.getTextCharacter() != 0 ? key.getTextCharacter() : (juce::juce_wchar) key.getKeyCode();
    // From 40, "[" gives 24, then 8, then 5, where the limit cuts in. The limits are reached
    // exactly, so comparing floats with != works, and a further press returns false and leaves the
    // key unhandled.
    if (c == '[' && size != minimumSize)
        setBrushSize(std::max(minimumSize, size - step));
    else if (c == ']' && size != largest)
        setBrushSize(std::min(largest, size + step));
    else
        return false;
    return true;
}
