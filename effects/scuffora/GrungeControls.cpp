// The grunge family's control tab: the rows every style shares and the builders the styles
// assemble their own tabs from.
#include "Grunge.h"

#include "pickers/SxImageListSliders.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxLabelSliders.h"
#include "widgets/SxUiImages.h"
#include "effects/EffectPageRows.h"

// Opens the tab that a style then fills with rows. The Layer part must come first, because front()
// needs a component in the list.
SxMainTabComponent& Grunge::beginAdjustTab()
{
    Layer::createControls();
    return effectPage::prepareAdjustTab(*controlComponents.front(), settingsLock);
}

// The helper takes the colour before the value, the reverse of the order here. Both are references
// to fields the row edits, so they must outlive it.
void Grunge::addColourChipRow(SxMainTabComponent& tab, const char* name, const char* caption, float& value,
                              PackedColor& colour, const char* sliderTooltip, const char* chipTooltip)
{
    effectPage::addColourChipRow(tab, *this, name, caption, colour, value, sliderTooltip, chipTooltip);
}

void Grunge::addToneRow(SxMainTabComponent& tab, const char* sliderTooltip, const char* chipTooltip)
{
    addColourChipRow(tab, "toneStrengthSlider", "Tone", settings.toneColorStrength, settings.toneColor, sliderTooltip,
                     chipTooltip);
}

void Grunge::addSliderRow(SxMainTabComponent& tab, const char* name, const char* caption, float& value,
                          const char* tooltip)
{
    auto* row = new SxLabelSlider(name, nullptr, caption);
    // The slider keeps this address, so value has to be a field that lives as long as the row,
    // never a local.
    row->setValuePointer(&value);
    row->addSliderListener(this);
    row->getSlider().setTooltip(tooltip);
    tab.addFullWidthControl(row, false);
}

// Builds and wires the row but does not add it to a tab; the caller does that.
SxColorChipImageListSlider* Grunge::makeTextureRow(const char* name, const char* caption, const char* listTitle,
                                                   const char* thumbnails, float& value, PackedColor& colour,
                                                   const char* sliderTooltip)
{
    // The slider carries the row's tooltip; the image list takes none.
    auto* row = new SxColorChipImageListSlider(name, nullptr, caption, &colour,
                                               SxImageListThumbnails::fromPack(thumbnails), listTitle, false);
    row->setValuePointer(&value);
    row->addLayerListener(this);
    row->listener = this;
    // Picks in the list reach imageListItemSelected through this listener, apart from the slider
    // and chip changes wired above.
    row->getList().listener = this;
    row->getSlider().setTooltip(sliderTooltip);
    return row;
}

// The rows are kept in members because imageListItemSelected tells by them which texture was
// picked, and updateControls selects the stored names in them.
void Grunge::addTextureRows(SxMainTabComponent& tab)
{
    auto& s = settings;
    grungeRow = makeTextureRow("grungeStrengthImageSlider", "Grunge 1 Strength", "Grunge 1 Texture",
                               scuffora::overlayThumbnailPack, s.strength, s.agedColor,
                               "Choose a color and texture for Grunge 1. Use slider to adjust color strength.");
    grunge2Row = makeTextureRow("grunge2StrengthColorImageSlider", "Grunge 2 Strength", "Grunge 2 Texture",
                                scuffora::overlayThumbnailPack, s.grunge2Strength, s.grunge2Color,
                                "Choose a color and texture for Grunge 2. Use slider to adjust color strength.");
    for (auto* row : { grungeRow, grunge2Row })
        tab.addFullWidthControl(row, false);
    addEdgeRow(tab);
}

void Grunge::addEdgeRow(SxMainTabComponent& tab)
{
    // The chip of this row edits paperColor, the colour that fills the edge.
    borderRow = makeTextureRow("borderStrengthImageSlider", "Edge Strength", "Edge", scuffora::borderThumbnailPack,
                               settings.borderStrength, settings.paperColor,
                               "Choose a color and edge. Use slider to adjust edge strength.");
    tab.addFullWidthControl(borderRow, false);
}

void Grunge::createControls()
{
    // This has to come before any row, as it supplies the tab they go into.
    auto& tab = beginAdjustTab();
    auto& s = settings;
    addToneRow(tab, "Choose a color to tone the image. Move slider right to increase tone strength.", "");
    addSliderRow(tab, "imageFadeOutSlider", "Black Threshold", s.imageFadeOut, "Darken the shadows in the image.");
    addSliderRow(tab, "contrastSlider", "Enhance Contrast", s.enhance,
                 "Increase the ambient light and brightness in the image. Move slider right to increase strength.");
    addTextureRows(tab);
    // The layout is worked out once, after the last row is in. updateControls then selects the
    // stored texture names in the new lists.
    tab.relayout();
    updateControls();
}

void Grunge::deactivate()
{
    // The panel goes with it.
    Layer::deactivate();
    // These pointers own nothing. Left set, they would pass the null checks in updateControls and
    // imageListItemSelected and lead to rows that are gone.
    grungeRow = grunge2Row = borderRow = nullptr;
}

void Grunge::updateControls()
{
    Layer::updateControls();
    // A render may be writing a replacement texture name into settings at the same time, so the
    // names are read under the lock. The null checks let this run without a panel, as when a
    // property set is loaded.
    const juce::ScopedLock lock(settingsLock);
    if (grungeRow != nullptr)
        grungeRow->selectItemByName(settings.grungeFileName);
    if (grunge2Row != nullptr)
        grunge2Row->selectItemByName(settings.grunge2FileName);
    if (borderRow != nullptr)
        borderRow->selectItemByName(settings.borderFileName);
}
