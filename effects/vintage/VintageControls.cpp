// The vintage styles' "Adjust" page: sliders and colour-chip sliders bound to the look, the
// merge style's segments (the antique style only) and the worn-paper and old-border lists.
#include "PatinaraStyle.h"

#include "app/LayerCallback.h"
#include "effects/EffectPageRows.h"
#include "foundation/SxResourcePack.h"
#include "pickers/SxLabelImageList.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxLabelSliders.h"
#include "widgets/SxUiImages.h"

namespace
{
    constexpr const char* listBounds = "0, 0, left + parent.width, top + parent.height";
    constexpr const char* listTooltip = "Select an Overlay.";
}

SxMainTabComponent& PatinaraStyle::beginAdjustTab()
{
    // Has to run first: the next line takes the front of controlComponents, which needs at least
    // one entry.
    Layer::createControls();
    return effectPage::prepareAdjustTab(*controlComponents.front(), settingsLock);
}

// The row is bound to value by reference, so it has to be a field of settings, which outlives the
// page, and not a local.
void PatinaraStyle::addSliderRow(SxMainTabComponent& tab, const char* name, const char* caption, float& value,
                                 const char* tooltip)
{
    effectPage::addSliderRow(tab, *this, name, caption, value, tooltip);
}

// Two fields share the row, the colour behind the chip and the number behind the slider; both
// references must outlive it as well.
void PatinaraStyle::addColourChipRow(SxMainTabComponent& tab, const char* name, const char* caption, PackedColor& colour,
                                     float& value, const char* sliderTooltip, const char* chipTooltip)
{
    effectPage::addColourChipRow(tab, *this, name, caption, colour, value, sliderTooltip, chipTooltip);
}

void PatinaraStyle::addMergeStyleRow(SxMainTabComponent& tab)
{
    auto* row = new SxLabelSegmentController("mergeStyleSegment", "Texture Style", &settings.mergeStyle, false, false);
    row->listener = this;
    // The segments are laid out for the row's width, so it has the page's width from the start.
    row->setSize(tab.getController().getWidth(), 53);
    row->setDefaultTooltip({});
    // Two segments match the range 0 to 1 that the parameter table gives mergeStyle; a third would
    // need that range widened, and the preset reader's too.
    row->addSegments("Normal", 1);
    row->addSegments("Strong", 1);
    row->buildButtons();
    tab.addControl(row, false);
    row->setDefaultTooltip("Controls how much the texture bleeds into the image.");
    mergeStyleRow = row;
}

void PatinaraStyle::addImageLists(SxMainTabComponent& tab)
{
    // The thumbnails have a pack of their own, but a pick is looked up by index in overlayPack, so
    // the two packs must list their entries in the same order.
    auto* overlays = new SxLabelImageList("ovleryImageList", "Worn Paper",
                                          SxImageListThumbnails::fromPack(vintage::overlayThumbnailPack), "Worn Paper",
                                          false, false, listBounds, true, true);
    // Picks arrive in imageListItemSelected, which tells the two lists apart by the row pointers
    // stored here.
    overlays->list->listener = this;
    overlays->list->setTooltip(listTooltip);
    tab.addControl(overlays, false);
    overlayListRow = overlays;

    // The colour picker is bound to settings.paperColor, the colour finishRender hands to the
    // border cut.
    auto* borders = new SxLabelImageListWithColorPickerInImageList(
        "borderImageList", "Old Border", "Background Color", &settings.paperColor,
        SxImageListThumbnails::fromPack(vintage::borderThumbnailPack), "Old Border", false, false, listBounds);
    // The row itself has no name; the list goes by the row's.
    borders->list->setName("borderImageList");
    // The background colour's alpha is what lets a border cut the picture out to transparency.
    borders->setAlphaEnabled(true);
    borders->list->listener = this;
    borders->list->setTooltip(listTooltip);
    tab.addControl(borders, false);
    borderListRow = borders;
}

void PatinaraStyle::createControls()
{
    auto& tab = beginAdjustTab();
    auto& s = settings;
    if (rules.mergeStyleRow)
        addMergeStyleRow(tab);
    addColourChipRow(tab, "imageAgeSlider", "Image Age", s.ageColor, s.strength, "Change the image age and color.",
                     "Select a new color.");
    // The plain style has null here and also has withPaperAge off, so a value it neither saves nor
    // draws at random gets no row.
    if (rules.paperAgeTooltip != nullptr)
        addColourChipRow(tab, "paperAgeSlider", "Paper Age", s.paperAgeColor, s.paperAge, rules.paperAgeTooltip,
                         "Select a new tint color.");
    addSliderRow(tab, "fadeOutSlider", "Fade Out", s.imageFadeOut,
                 "Controls how the edge of the image fades into the backgound. Move the slider to the right to fade "
                 "more.");
    addSliderRow(tab, "imageStrengthSlider", "Image Strength", s.imageFade, "Controls how the image fades into the paper.");
    addSliderRow(tab, "imageEnhanceSlider", "Enhance Image", s.contrast,
                 "Enhances the image by making it more vibrant and contrasted.");
    // The plain style captions it "Paper Strength"; it is the texture strength all the same.
    addSliderRow(tab, "textureStrengthSlider", rules.textureStrengthCaption, s.textureStrength,
                 "Controls how strong the texture is on the paper. Move the slider right for a stronger texture.");
    addImageLists(tab);
    // Needs the rows in place, and updateControls after it needs the list rows to select the
    // stored names.
    tab.relayout();
    updateControls();
}

void PatinaraStyle::deactivate()
{
    // The page goes with it.
    Layer::deactivate();
    // The rows are gone by now; null makes updateControls and imageListItemSelected skip them
    // instead of following dead pointers.
    mergeStyleRow = nullptr;
    overlayListRow = nullptr;
    borderListRow = nullptr;
}

void PatinaraStyle::updateControls()
{
    Layer::updateControls();
    // Loading or randomising can get here with no page open; there is nothing to select then.
    if (controlComponents.empty())
        return;
    const juce::ScopedLock lock(settingsLock);
    if (overlayListRow != nullptr)
        overlayListRow->selectItemByName(settings.backGroundFileName);
    if (borderListRow != nullptr)
        borderListRow->selectItemByName(settings.borderFileName);
}

void PatinaraStyle::imageListItemSelected(GenericImageList* list, int index)
{
    // A list matching neither row changes no name, yet a render is still requested.
    if (overlayListRow != nullptr && list == overlayListRow->list)
        pickEntry(&VintageSettings::backGroundFileName, vintage::overlayPack, index);
    else if (borderListRow != nullptr && list == borderListRow->list)
        pickEntry(&VintageSettings::borderFileName, vintage::borderPack, index);
    // Comes after the pick, so settings already hold the new name when the undo state is saved.
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
    requestRender(nullptr);
}
