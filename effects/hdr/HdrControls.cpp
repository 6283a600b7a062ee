// The HDR styles' "Adjust" page, their grain and wash choices, the brush tool strip and the keys.
#include "SingleHDR.h"

#include "app/LayerCallback.h"
#include "effects/EffectPageRows.h"
#include "foundation/SxResourcePack.h"
#include "pickers/SxImageListSliders.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxLabelSliders.h"

namespace
{
    constexpr const char* grainThumbnailPack = "Thumbnail_Lumistep_Grains";
    constexpr const char* colorThumbnailPack = "Thumbnail_Lumistep_Colors";
}

BrushToolStrip::Look hdr::toolStripLook()
{
    BrushToolStrip::Look look;
    look.sizeTooltip = "Changes the diameter of the brush.";
    return look; // no mask tint: the canvas shows the effect itself going
}

void SingleHDR::createControls()
{
    Layer::createControls();
    auto& tab = effectPage::prepareAdjustTab(*controlComponents.front(), settingsLock);
    addLeadingRows(tab);
    addSharedRows(tab);
    if (keepsToolChoice() && layerCallback != nullptr)
        if (auto* pan = layerCallback->getPanTool())
            layerCallback->setActiveTool(pan);
    tab.relayout();
    updateControls();
}

void SingleHDR::addLeadingRows(SxMainTabComponent& tab)
{
    effectPage::addSliderRow(tab, *this, "radiusSlider", "Area", settings.radius,
                             "Changes HDR between the light and dark area.");
    effectPage::addSliderRow(tab, *this, "strengthSlider", "Strength", settings.strength,
                             "Adjust the opacity of the HDR effect.");
}

void SingleHDR::addSharedRows(SxMainTabComponent& tab)
{
    effectPage::addSliderRow(tab, *this, "vignetteFadeSlider", "Vignette Fade", settings.vignette, vignetteFadeTooltip());
    effectPage::addSliderRow(tab, *this, "vignetteStrengthSlider", "Vignette Strength", settings.vignetteStrength,
                             "Change the opacity of the Vignette.");
    makeGrainRow(tab);
    makeColorRow(tab);
}

void SingleHDR::makeGrainRow(SxMainTabComponent& tab)
{
    grainRow = effectPage::makeImageListSliderRow(*this, *this, "grainImageListSlider", "Grain Strength",
                                                  settings.textureStrength, grainThumbnailPack, "Grain",
                                                  "Change the opacity of the chosen grain effect.");
    if (auto* list = grainRow->getList())
        list->setTooltip("This opens a content panel with other grain choices.");
    tab.addFullWidthControl(grainRow, false);
}

void SingleHDR::makeColorRow(SxMainTabComponent& tab)
{
    colorRow = new SxLabelImageListTwoSliders("colorImageListSlider", nullptr, "Color Shift", "Strength",
                                              SxImageListThumbnails::fromPack(colorThumbnailPack), "Colors", false);
    colorRow->setValuePointer(&settings.colorShift);
    colorRow->setSecondValuePointer(&settings.colorStrength);
    colorRow->addLayerListener(this);
    colorRow->getSlider().setTooltip("Increase the visibility of the colors in the chosen Wash.");
    if (auto* second = colorRow->getSecondSlider())
        second->setTooltip("Move the slider right to increase the amount of  Tint added to the image or move it left "
                           "to add the original color back into the image.");
    if (auto* list = colorRow->getList())
    {
        list->listener = this;
        list->setTooltip("This opens a content panel with other tint colors.");
    }
    tab.addFullWidthControl(colorRow, false);
}

void SingleHDR::updateControls()
{
    Layer::updateControls();
    if (controlComponents.empty())
        return;
    juce::String colorName, grainName;
    {
        const juce::ScopedLock lock(settingsLock);
        colorName = settings.colorFileName;
        grainName = settings.backGroundFileName;
    }
    if (colorRow != nullptr)
        colorRow->selectItemByName(colorName);
    if (grainRow != nullptr)
        grainRow->selectItemByName(grainName);
    // A "none" entry has no strength (a saved one loads with 0): its slider rests until a
    // picture is chosen.
    if (colorRow != nullptr && colorRow->getSecondSlider() != nullptr)
        colorRow->getSecondSlider()->setEnabled(colorName != "0a-none");
    if (grainRow != nullptr)
        grainRow->getSlider().setEnabled(grainName != "a-none");
}

void SingleHDR::imageListItemSelected(GenericImageList* list, int index)
{
    const bool isGrain = grainRow != nullptr && list == grainRow->getList();
    const bool isColor = colorRow != nullptr && list == colorRow->getList();
    if (! isGrain && ! isColor)
        return;
    // The thumbnails are in the pack's order; one beyond its entries changes nothing.
    const juce::StringArray names = getResourcePackEntryNames(isGrain ? hdr::grainPack : hdr::colorPack, false);
    if (index < 0 || index >= names.size())
        return;
    {
        // The wash and grain caches are kept under their names: the next render makes the new one.
        const juce::ScopedLock lock(settingsLock);
        (isGrain ? settings.backGroundFileName : settings.colorFileName) = names[index];
        // The "none" entry takes its strength to 0, as a saved "none" loads.
        hdr::normaliseLoadedNames(settings);
    }
    updateControls();
    saveUndoState();
    requestRender(nullptr);
}

void SingleHDR::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return;
    updateControls();
    // The strip's size, opacity and restore controls change the brushing only: no undo step, no render.
    if (family().handleStripControl(toolStrip, *this, control))
        return;
    saveUndoState();
    requestRender(nullptr);
}

juce::Component* SingleHDR::createToolPanel()
{
    Layer::createToolPanel();
    return toolStrip.create();
}

// Without the strip there is no size slider to step: the key is left to others.
bool SingleHDR::keyPressed(const juce::KeyPress& key) { return toolStrip.keyPressed(key); }

SxImageAlphaByte* SingleHDR::getBrushMask() { return family().maskForTools(*this); }

void SingleHDR::stampIntoMask(const std::function<void(SxImageAlphaByte&)>& dab) { family().paint(*this, dab); }

void SingleHDR::deactivate()
{
    Layer::deactivate();
    toolStrip.deactivate(keepsToolChoice());
    grainRow = nullptr;
    colorRow = nullptr;
    forgetOwnRows();
}
