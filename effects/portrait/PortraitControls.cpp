// The portrait styles' control tab, their detail tool panel and the control handler.
#include "ColorfulPortrait.h"
#include "OilRealism.h"

#include "EffectPageRows.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxColorPickerRows.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxLabelSliders.h"
#include "widgets/SxUiImages.h"

namespace
{
    // Builds the adjust tab's rows and the detail tool's bar for two painting layers, and turns
    // presses and changes into refreshed controls, an undo state and a new render. The rows are
    // bound straight to the layer's settings, so a row edits the value the painting reads.
    // controlChanged picks out the two ellipse buttons by component name; the rest goes to
    // changeCommitted, where the ellipse edits end as well. The palette layer extends creation,
    // refresh and teardown with its own rows. Widget pointers are cleared on deactivate, and the
    // refresh methods return early on null.
    SxLabelSegmentController* makeCanvasStyleRow(OilRealism& owner, int width, int& value)
    {
        auto* row = new SxLabelSegmentController("canvasStyleSegment", "Canvas Style", &value, false, false);
        row->setSize(width, 53);
        row->setDefaultTooltip({});
        for (const char* text : { "Canvas", "Linen" })
            row->addSegments(text, 1);
        row->buildButtons();
        row->setDefaultTooltip("Choose between Canvas or Linen for the Canvas Texture.");
        row->listener = &owner;
        return row;
    }
}

void OilRealism::createControls()
{
    Layer::createControls();
    addRows();
    // Laid out only after the last row is in. The cast is unchecked: the first control component
    // has to be an SxMainTabComponent.
    static_cast<SxMainTabComponent*>(controlComponents.front())->relayout();
    updateControls();
}

void OilRealism::addRows()
{
    auto& tab = effectPage::prepareAdjustTab(*controlComponents.front(), settingsLock);
    auto& s = settings;
    // The renderer turns this into a tile size: 0.5 at scale 1 gives (0.8 * 0.5 + 0.2) * 8 = 4.8,
    // cut to tiles of 4. The same value also drives the stroke amplitude.
    effectPage::addSliderRow(tab, *this, "brushSizeSlider", "Brush Size", s.mBrushSize,
                             "Changes the thickness of the brush strokes.");
    // Zero does not remove the canvas: its lightness becomes 0.35 and its relief depth 3 * 0.35 =
    // 1.05, against 3 at a strength of 1.
    effectPage::addSliderRow(tab, *this, "canvasSlider", "Canvas Strength", s.mCanvas,
                             "Change the opacity of the canvas texture.");
    // The renderer takes Canvas_3 for a style of exactly 1 and Canvas_2 for any other number, so
    // an unexpected stored value still names a texture.
    canvasStyleRow = makeCanvasStyleRow(*this, tab.getController().getWidth(), s.canvasStyle);
    tab.addControl(canvasStyleRow, false);
    // Feeds two steps: at 0 the local contrast gives back 0.4 of the source and the last
    // sharpening runs at 0.25; at 1 those become 0 and 1.
    effectPage::addSliderRow(tab, *this, "contrastSlider", "Vibrancy", s.contrast,
                             "Increases the blacks and whites in your image to create shadows and highlights.");
    effectPage::addSliderRow(tab, *this, "saturationSlider", "Color Enhance", s.saturation,
                             "Increase the Saturation of the image making the image more bright and colorful.");
    effectPage::addSliderRow(tab, *this, "strokeLenghtSlider", "Stroke Length", s.strokeLength,
                             "Change the length of the paint strokes. Move left to smooth some areas of color together "
                             "or move right to increase some of the small details.");
    // Lowers the share of unsmoothed picture mixed back after both smoothings: from 0.75 to 0.3
    // for the first and from 0.65 to 0 for the second, as the slider goes from 0 to 1.
    effectPage::addSliderRow(tab, *this, "smoothingSlider", "Smooth Skin", s.smoothing,
                             "Used to get rid of color banding and other unwanted noise.");
    effectPage::addSliderRow(tab, *this, "bristleDepthSlider", "Bristle Strength", s.bristleDepth,
                             "Change the opacity of the bristle texture on your image.");
}

void ColorfulPortrait::createControls()
{
    // Calls Layer directly, not OilRealism::createControls, which would lay out and refresh the
    // tab before the palette rows exist. Both steps run once, at the end.
    Layer::createControls();
    addRows();
    auto& tab = *static_cast<SxMainTabComponent*>(controlComponents.front());
    const int width = tab.getController().getWidth();

    auto* holder = new SxComponent();
    holder->setSize(width, 31);
    randomButton = new SxThreeImageButton("randomButton", "Randomize Colors");
    randomButton->setBounds(5, 0, width - 5, 31);
    randomButton->setTooltip("Randomizes the six color boxes by choosing colors found in your image.");
    randomButton->addListener(this);
    holder->addAndMakeVisible(randomButton);
    tab.addControl(holder, false);

    auto& c = pickerColours;
    // The pickers hold addresses into pickerColours, so its six elements must stay where they are
    // while the row lives. How many pickers are enabled comes from settings.colorList instead.
    pickersRow = new SxLabelSixColorPickers("colorPickersComponent", "Palette Colors", &c[0], &c[1], &c[2], &c[3],
                                            &c[4], &c[5], false);
    pickersRow->listener = this;
    pickersRow->setTooltip("Choose colors to use on your image. The image will change depending on the order of the "
                           "colors chosen.");
    tab.addFullWidthControl(pickersRow, false);
    tab.relayout();
    updateControls();
}

juce::Component* OilRealism::createToolPanel()
{
    Layer::createToolPanel();
    deleteEllipseTool(); // a panel built again replaces the last one's tool
    auto* panel = new effectPage::SettingsToolBar(settingsLock);
    panel->setSize(620, 28);
    effectPage::addToolLabel(*panel, "Detail Tool", "Detail Tool:", 0, 3, 92);

    auto* tool = effectPage::addEllipseTool(*panel, { 53, 1, 50, 27 },
                                            "Show or hide the detail tool ellipse. Move and resize the ellipse to an "
                                            "area where fine detail or focus is needed.");
    tool->ellipseCallback = &toolEllipses;
    ellipseTool = tool;
    if (layerCallback != nullptr)
        layerCallback->setActiveTool(tool);

    effectPage::addToolLabel(*panel, "Add Detail", "Add Detail:", 108, 3, 90);
    addButton = effectPage::addToolButton(*panel, *this, "addEllipseTool", "tool_ellipseadd", 160, 1,
                              "Add a detail tool ellipse or several. Move and resize each ellipse to the area where "
                              "fine detail or focus is needed.");
    effectPage::addToolLabel(*panel, "Delete Detail", "Delete Detail:", 211, 3, 99);
    removeButton = effectPage::addToolButton(*panel, *this, "removeEllipseTool", "tool_ellipsedelete", 275, 1,
                                 "Use this to delete the detail tool ellipse(s).");
    if (layerCallback != nullptr)
    {
        // None first: the canvas ignores a request for the tool it already has.
        layerCallback->setActiveTool(nullptr);
        layerCallback->setActiveTool(tool);
    }

    // In scaleDetailMask a strength of 0 still leaves a factor of 0.25, so a mask value of 255
    // becomes 63; a strength of 1 gives about 0.8. The ellipses therefore keep some effect at the
    // lowest setting.
    auto* strength = effectPage::makeSliderRow(*this, "detailEllipseSlider", "Detail Strength:", settings.detailStrength,
                                               "Change the brush size on the area inside the ellipse.");
    strength->setLabelOnLeft(true); // the compact row: the caption beside the slider
    panel->addAndMakeVisible(strength);
    // The row would fill its parent's width, as on a page.
    setBoundsExpression(*strength, "320, -2, left + 190, top + 50");
    updatables.push_back(strength);
    strength->update();

    // controlChanged has no case for this button's name, so its press falls through to
    // changeCommitted, which is what renders the moved ellipses.
    auto* apply = new SxRoundRectangleButton("fillButton1", "Apply",
                                             "Apply your ellipse changes to the image. You can also see the changes by "
                                             "changing any other control in the adjust area.",
                                             3, packed::make(255, 69, 69, 69), packed::make(255, 129, 129, 129),
                                             packed::make(255, 79, 195, 212), packed::make(255, 59, 59, 59));
    // Starts 10 past the slider row, which spans 320 to 510, and ends at 595 of the panel's 620.
    apply->setBounds(520, 5, 75, 20);
    apply->addListener(this);
    panel->addAndMakeVisible(apply);
    updateControls();
    return panel;
}

void OilRealism::deleteEllipseTool() { effectPage::deleteEllipseTool(ellipseTool, layerCallback); }

void OilRealism::deactivate()
{
    deleteEllipseTool();
    Layer::deactivate();
    // Cleared so that a later updateControls finds null and returns instead of reaching for
    // buttons of a closed panel.
    canvasStyleRow = nullptr;
    addButton = removeButton = nullptr;
}

void ColorfulPortrait::deactivate()
{
    OilRealism::deactivate();
    randomButton = nullptr;
    pickersRow = nullptr;
}

void OilRealism::updateControls()
{
    Layer::updateControls();
    updateDetailButtons();
}

void ColorfulPortrait::updateControls()
{
    OilRealism::updateControls();
    updatePickerStates();
}

void ColorfulPortrait::updatePickerStates()
{
    if (pickersRow == nullptr)
        return;
    size_t count;
    {
        // Held just long enough to read the size; the widgets are touched after the lock is
        // released.
        const juce::ScopedLock lock(settingsLock);
        // With four colours, pickers 0 to 3 are enabled and 4 and 5 disabled. An empty list
        // disables them all, and the renderer then skips the palette step's recolouring.
        count = settings.colorList.size();
    }
    // A picker past the end of a shorter list would edit a colour the painting never uses.
    for (int i = 0; i < pickersRow->getNumPickers(); ++i)
        pickersRow->getPicker(i).setEnabled((size_t) i < count);
    pickersRow->update();
}

void OilRealism::updateDetailButtons()
{
    // The tab can exist without the tool panel, so a refresh may come before these buttons are
    // made.
    if (addButton == nullptr || removeButton == nullptr)
        return;
    const size_t count = getEllipses().snapshot()->ellipses.size();
    // The tool's own limit wins; the spotlight limit serves while there is no tool.
    const int limit = ellipseTool != nullptr ? ellipseTool->maxEllipses : spotlights::maxEllipses;
    addButton->setEnabled(count < (size_t) limit);
    removeButton->setEnabled(count > 0);
}

void OilRealism::addDetailEllipse()
{
    // Not checked for null: callers must have made sure that the tool exists, as controlChanged
    // does.
    auto* tool = ellipseTool.getComponent();
    EllipseShape ellipse;
    // Both refusals come before the deselection, so a full list or a missing default ellipse
    // leaves the current selection as it was.
    if (getEllipses().snapshot()->ellipses.size() >= (size_t) tool->maxEllipses || ! makeDefaultEllipse(ellipse))
        return;
    deselectAllEllipses();
    tool->addEllipse(ellipse); // appends, selects it alone and reports through ellipsesChanged
    afterEllipseEdit();
}

void OilRealism::removeDetailEllipses()
{
    ellipseTool->removeSelectedEllipses(true);
    afterEllipseEdit();
}

void OilRealism::afterEllipseEdit()
{
    updateControls();
    auto* tool = ellipseTool.getComponent();
    // An edit brings a hidden overlay back, so the user sees the ellipses that were just changed.
    tool->overlayHidden = false;
    if (layerCallback != nullptr)
    {
        // A tool that is still selected is left alone; otherwise it is switched off and on again,
        // for the reason given in createToolPanel.
        if (! tool->isSelected())
        {
            layerCallback->setActiveTool(nullptr);
            layerCallback->setActiveTool(tool);
        }
        layerCallback->repaintCanvas();
    }
    // Comes after the edit, so the saved undo state includes the new ellipse list.
    changeCommitted();
}

void OilRealism::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return;
    const juce::String name = control->getName();
    // Without a tool, a press with this name is handled like any other control's change.
    if (ellipseTool != nullptr && name == "addEllipseTool")
    {
        // A full list: the press changes nothing, not even the undo list.
        if (getEllipses().snapshot()->ellipses.size() >= (size_t) ellipseTool->maxEllipses)
            return;
        addDetailEllipse();
        return;
    }
    if (ellipseTool != nullptr && name == "removeEllipseTool")
    {
        removeDetailEllipses();
        return;
    }
    changeCommitted();
}

void OilRealism::changeCommitted()
{
    updateControls();
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
    // Asked for even without a layerCallback. Where the job keeps its steps, their caches are
    // keyed by the settings they read: a new saturation reuses the smoothed bands and repaints
    // from the tiles on.
    requestRender(nullptr);
}
