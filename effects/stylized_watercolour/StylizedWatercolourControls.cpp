// The stylized watercolour styles' "Adjust" page, the handler that turns a change into dropped
// images, an undo step and a render, and the hand-over of the paint area to the mask wizard.
#include "AbstractWaterColor.h"
#include "PaperChoiceUI.h"

#include "app/LayerCallback.h"
#include "effects/EffectPackEntries.h"
#include "effects/EffectPageRows.h"
#include "foundation/SxResourcePack.h"
#include "pickers/SxLabelImageList.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxLabelSliders.h"
#include "widgets/SxMainComponentServices.h"
#include "widgets/SxSlideInComponent.h"

namespace
{
    constexpr const char* borderThumbnailPack = "Sumivo_Thumbnail_Borders";
    constexpr int visibilityMilliseconds = 400;

    bool isOneOf(const juce::String& name, std::initializer_list<const char*> names)
    {
        for (const char* n : names)
            if (name == n)
                return true;
        return false;
    }

    // The bare name of entry index of the pack, empty when the pack has no such entry.
    juce::String entryNameAt(const char* pack, int index)
    {
        const juce::StringArray names = getResourcePackEntryNames(pack, false);
        return juce::isPositiveAndBelow(index, names.size()) ? packEntries::bareEntryName(names[index]) : juce::String();
    }
}

//==============================================================================
SxMainTabComponent* StylizedWatercolor::adjustTab() const noexcept
{
    return controlComponents.empty() ? nullptr : dynamic_cast<SxMainTabComponent*>(controlComponents.front());
}

void StylizedWatercolor::createControls()
{
    Layer::createControls();
    auto& tab = effectPage::prepareAdjustTab(*controlComponents.front(), settingsLock);
    auto& s = settings;
    effectPage::addSliderRow(tab, *this, "overallStrengthSlider", "Overall Strength", s.overallStrength,
                             "Controls how strong the effect is. A 0 value will be the original image and a value of "
                             "100 will be the effect. Anything in between will be partial.");
    auto* area = new SxLabelSegmentController("insideColorSegmentControl", "Color Area", &insideColorIndex, false, false);
    area->setSize(tab.getController().getWidth(), 53);
    area->setDefaultTooltip({});
    for (const char* segment : { "Dark", "Mid", "Light", "Full", "Mask" })
        area->addSegments(segment, 1);
    area->buildButtons();
    area->setDefaultTooltip("Choose where the watercolor appears on the image.");
    area->listener = this;
    tab.addControl(area, false);
    tab.setControlTopOffset(area, -10);
    addMaskHolder(tab);
    addPaintRows(tab);
    addInkAndPaperRows(tab);
    tab.relayout();
    updatePanelVisibility(true);
    updateControls();
}

void StylizedWatercolor::addMaskHolder(SxMainTabComponent& tab)
{
    auto* holder = new SxComponent("maskHolder");
    holder->setSize(tab.getController().getWidth(), 40);
    setBoundsExpression(*holder, "0, 0, parent.width, 40");
    auto* button = new SxRoundRectangleButton("selectiveMaskButton", "Selective Mask", {}, 3,
                                              packed::make(255, 69, 69, 69), packed::make(255, 129, 129, 129),
                                              packed::make(255, 79, 195, 212), packed::make(255, 59, 59, 59));
    button->addListener(this);
    holder->addAndMakeVisible(button);
    setBoundsExpression(*button, "(parent.width - 150) / 2, 5, left + 150, top + 30");
    tab.addControl(holder, false);
}

SxLabelSlider* StylizedWatercolor::makeColourShiftRow()
{
    auto* row = effectPage::makeSliderRow(*this, "hueShiftSlider", "Paint Color Shift", settings.hueShift,
                                          "Change the color of the watercolor.");
    row->getSlider().setRange(-50.0, 50.0, 0.0);
    return row;
}

SxLabelSlider* AbstractWaterColor::makeColourShiftRow()
{
    return effectPage::makeSliderRow(*this, "paintVibrancy", "Paint Vibrancy", settings.saturation,
                                     "Vibrancy of the watercolor.");
}

void StylizedWatercolor::addPaintRows(SxMainTabComponent& tab)
{
    auto& s = settings;
    const auto row = [this](const char* name, const char* caption, float& value, const char* tooltip) {
        return effectPage::makeSliderRow(*this, name, caption, value, tooltip);
    };
    effectPage::addSliderRow(tab, *this, "edgeSizeSlider", "Area Fill", s.mEdge,
                             "Change how much of the image is covered in watercolor.");
    effectPage::addSliderRow(tab, *this, "strengthSlider", "Paint Strength", s.mStrength,
                             "Change the opacity of the watercolor effect.");
    tab.addControlPair(row("paintFillSlider", "Paint Fill", s.paintFill,
                           "Change how much of the image is covered in watercolor."),
                       row("paintSizeSlider", "Paint Size", s.paintSize, "How large are the watercolor droplets."),
                       false);
    tab.addControlPair(row("variationSlider", "Paint Variation", s.mVariation,
                           "Change how the paint looks in the selected area."),
                       makeColourShiftRow(), false);
    effectPage::addSliderRow(tab, *this, "wetEdgeSizeSlider", "Wet Edges", s.mWetEdge,
                             "Change the size of the area around the watercolor effect creating a 'wet' look.");
    tab.addControlPair(row("outlineSlider", "Ink Outline", s.mOutline, "Move slider right to increase outlined areas."),
                       row("outlineDetailSlider", "Ink Outline Detail", s.mOutlineDetail,
                           "Use this to increase detail in outlined areas."),
                       false);
    effectPage::addSliderRow(tab, *this, "outlineThresholdSlider", "Ink Fill", s.mOutlineThreshold,
                             "Increases ink amount in darker areas of the image.");
}

void StylizedWatercolor::addInkAndPaperRows(SxMainTabComponent& tab)
{
    auto& s = settings;
    effectPage::addColourChipRow(tab, *this, "sepiaStrengthSlider", "Ink Color", s.sepiaColor, s.sepiaStrength,
                                 "Change the ink color for Ink Outline, Ink Outline Detail and Ink Fill. Move slider "
                                 "right to increase ink strength.",
                                 "Select a new color.");
    paperChoice = new PaperChoiceUI();
    paperChoice->bindTo(s.backgroundStyleMode, s.backgroundColor, s.backgroundPaperColor, s.backgroundPaperTintStrength);
    paperChoice->uiCallback = this;
    tab.addControl(paperChoice, false);
    tab.setControlTopOffset(paperChoice, -20);

    borderRow = new SxLabelImageList("edgeImageList", "Border", SxImageListThumbnails::fromPack(borderThumbnailPack),
                                     "Border", false, false, "0, 0, left + parent.width, top + parent.height", true, true);
    borderRow->setName("edgeImageList");
    borderRow->list->listener = this;
    borderRow->list->setTooltip("Choose a border. Borders blend with ink outlines and changes when adjustments are made "
                                "to ink sliders.");
    tab.addControl(borderRow, false);
}

void StylizedWatercolor::deactivate()
{
    // A wizard still open would hand its mask to a page that is gone: it ends as a cancel.
    if (auto* wizard = maskWizard.getComponent())
    {
        maskWizard = nullptr;
        juce::Component* panel = wizard->findParentComponentOfClass<SxSlideInComponent>();
        if (panel == nullptr)
            panel = wizard;
        if (auto* services = getMainComponentServices())
            services->hideModalPanel(panel);
        delete panel;
        maskCancelled();
    }
    Layer::deactivate();
    paperChoice = nullptr;
    borderRow = nullptr;
}

//==============================================================================
void StylizedWatercolor::updateControls()
{
    juce::String borderName, paperName;
    {
        const juce::ScopedLock lock(settingsLock);
        insideColorIndex = settings.paintArea();
        borderName = settings.borderFileName;
        paperName = settings.edgeFileName;
    }
    Layer::updateControls();
    if (adjustTab() != nullptr)
    {
        if (borderRow != nullptr)
            borderRow->selectItemByName(borderName);
        if (paperChoice != nullptr)
        {
            paperChoice->getPaperList().selectItemByName(paperName);
            paperChoice->update();
        }
    }
    updatePanelVisibility(false);
}

void StylizedWatercolor::updatePanelVisibility(bool immediate)
{
    auto* tab = adjustTab();
    if (tab == nullptr)
        return;
    auto& controller = tab->getController();
    int area;
    {
        const juce::ScopedLock lock(settingsLock);
        area = settings.paintArea();
    }
    controller.clearVisibilityQueue();
    const auto queue = [&controller](const char* name, bool show) {
        if (auto* control = controller.findControl(name))
            controller.queueVisibilityChange(control, show);
    };
    queue("maskHolder", area == StylizedWatercolorSettings::mask);
    queue("wetEdgeSizeSlider", area != StylizedWatercolorSettings::full);
    queue("edgeSizeSlider", area < StylizedWatercolorSettings::full);
    tab->relayoutAnimated(immediate ? 0 : visibilityMilliseconds, immediate);
    if (immediate)
        controller.finishAnimations();
}

bool StylizedWatercolor::maskHasCurves()
{
    const juce::ScopedLock lock(settingsLock);
    return ! maskData.curves.empty();
}

void StylizedWatercolor::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return;
    const juce::String name = control->getName();
    if (name == "selectiveMaskButton")
    {
        openMaskWizard();
        return;
    }
    if (name == "insideColorSegmentControl")
    {
        const juce::ScopedLock lock(settingsLock);
        settings.mInsideColor = (float) juce::jlimit(0, (int) StylizedWatercolorSettings::mask, insideColorIndex);
    }
    if (isOneOf(name, { "outlineSlider", "outlineDetailSlider", "outlineThresholdSlider" }))
        dropInkOutline();
    else if (isOneOf(name, { "variationSlider", "hueShiftSlider", "saturationSlider", "paintVibrancy",
                             "paintSizeSlider", "edgeSizeSlider" }))
        dropPaintLayer();
    else if (name == "insideColorSegmentControl" && insideColorIndex == StylizedWatercolorSettings::mask
             && ! maskHasCurves())
    {
        // Nothing to paint yet: the wizard makes the mask, and its apply renders.
        openMaskWizard();
        updateControls();
        saveUndoState();
        return;
    }
    updateControls();
    saveUndoState();
    requestRender(nullptr);
}

void StylizedWatercolor::imageListItemSelected(GenericImageList* list, int index)
{
    if (list == nullptr)
        return;
    const bool isBorder = borderRow != nullptr && list == borderRow->list;
    const bool isPaper = paperChoice != nullptr && list == &paperChoice->getPaperList();
    if (isBorder || isPaper)
    {
        const juce::String name = entryNameAt(isBorder ? sumivo::borderPack : sumivo::backgroundPack, index);
        if (name.isEmpty())
            return;
        isBorder ? dropBorder() : dropPaper();
        const juce::ScopedLock lock(settingsLock);
        (isBorder ? settings.borderFileName : settings.edgeFileName) = name;
    }
    // The border shows through the outline, which is rebuilt with the new pick.
    dropInkOutline();
    saveUndoState();
    requestRender(nullptr);
}

//==============================================================================
void StylizedWatercolor::openMaskWizard()
{
    if (maskWizard != nullptr)
        return;
    if (layerCallback != nullptr)
        layerCallback->setActiveTool(nullptr);
    SelectMaskData copy;
    {
        const juce::ScopedLock lock(settingsLock);
        copy = maskData;
    }
    SelectMaskParams fresh;
    fresh.reset();
    auto* wizard = new SelectiveMaskWizard(this);
    maskWizard = wizard;
    wizard->openForImage(controlComponents.empty() ? nullptr : controlComponents.front(),
                         layerCallback != nullptr ? layerCallback->getWorkImage() : nullptr, std::move(copy), &fresh);
}

void StylizedWatercolor::maskApplied(SelectMaskData data)
{
    if (layerCallback != nullptr)
        layerCallback->setActiveTool(nullptr);
    {
        const juce::ScopedLock lock(settingsLock);
        maskData.strokes = std::move(data.strokes);
        maskData.curves = std::move(data.curves);
    }
    // The applied mask is one undo step.
    saveUndoState();
    requestRender(nullptr);
}

void StylizedWatercolor::maskCancelled()
{
    if (layerCallback != nullptr)
        layerCallback->setActiveTool(nullptr);
}
