// The near-infrared styles' control tab.
#include "NIR.h"

#include "EffectPageRows.h"
#include "pickers/SxImageListSliders.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxLabelSliders.h"

namespace
{
    // The row gets value by reference and edits that variable itself, so callers must pass a field
    // of owner.settings that outlives the row, never a local or a snapshot copy.
    SxLabelSlider* makeSlider(NIR& owner, const char* name, const char* caption, float& value, const char* tooltip)
    {
        return effectPage::makeSliderRow(owner, name, caption, value, tooltip);
    }

    // One row edits two settings: the chip is given the address of colour, the slider the address
    // of strength. Both must stay valid for as long as the row exists, which is why createControls
    // passes fields of the layer's own settings.
    SxColorChipSelectionSlider* makeToneRow(NIR& owner, const char* name, const char* caption, PackedColor& colour,
                                            float& strength, const char* tooltip)
    {
        auto* row = new SxColorChipSelectionSlider(name, nullptr, caption, &colour, false);
        row->setValuePointer(&strength);
        row->addSliderListener(&owner);
        row->getSlider().setTooltip(tooltip);
        row->getChip().setTooltip("Select a new color.");
        // The row reports to the owner by two routes, this listener and the slider listener added
        // above; both need the layer to outlive the row.
        row->listener = &owner;
        return row;
    }

    // A randomize button at its own size, the panel's width less 10.
    SxThreeImageButton* makeRandomButton(NIR& owner, juce::Component& tab, const char* caption, const char* tooltip)
    {
        // Both randomize buttons are built with this same first string, so they are told apart by
        // the pointers createControls keeps, not by it.
        auto* button = new SxThreeImageButton("TwoToneRandomButton", caption);
        // The width is read once, here, so the tab must already have its size when the button is
        // made.
        button->setSize(tab.getWidth() - 10, 27);
        button->setTooltip(tooltip);
        button->addListener(&owner);
        return button;
    }
}

void NIR::createControls()
{
    // This has to run first: the next line takes controlComponents.front(), which needs at least
    // one entry to exist.
    Layer::createControls();
    auto* tab = &effectPage::prepareAdjustTab(*controlComponents.front(), settingsLock, 5);
    // A reference, not a copy: the rows below keep addresses taken through s, and a copy would
    // leave the sliders editing a local that is gone when this method returns.
    auto& s = settings;

    filterButton = makeRandomButton(*this, *tab, "Randomize Filter",
                                    "Randomizes the Blowout and Detail sliders for quick light changes. Use this filter "
                                    "to vary light reflecting from textures, plants, skin and other objects in your image.");
    tab->addControl(filterButton, true);
    tab->addFullWidthControl(makeSlider(*this, "preSaturateSlider", "Blowout", s.preSaturateStrength,
                                        "Use this to blow out infrared highlights for a stunning and bright effect."),
                             false);
    tab->addFullWidthControl(makeSlider(*this, "detailsSlider", "Detail", s.details,
                                        "Move slider right to bring out more detail in the image."),
                             false);
    colorsButton = makeRandomButton(*this, *tab, "Randomize Colors",
                                    "This automatically creates a duel color palette by choosing a Main and Secondary "
                                    "Color then randomizes the combination for a surreal and unnatural appearance.");
    tab->addControl(colorsButton, true);
    tab->addFullWidthControl(makeToneRow(*this, "toneStrengthColorSlider", "Main Color", s.toneColor, s.toneColorStrength,
                                         "First color in the duel color palette. Move slider right to increase the "
                                         "strength of this color."),
                             false);
    tab->addFullWidthControl(makeToneRow(*this, "tone2StrengthColorSlider", "Secondary Color", s.toneColor2,
                                         s.tone2ColorStrength,
                                         "Second color in the duel color palette. Move slider right to increase the "
                                         "strength of this color."),
                             false);
    tab->addFullWidthControl(makeSlider(*this, "dreamySlider", "Dreamy", s.dreamy, "Gives the image a soft dreamy effect."),
                             false);
    tab->addFullWidthControl(makeSlider(*this, "contrastOutsideSlider", "Contrast", s.contrastOutsideStrength,
                                        "Brighten highlights and darken shadows in the image. Move slider right to "
                                        "increase contrast strength."),
                             false);

    // The row draws its pictures from the thumbnail pack, a different pack from
    // farglow::grainPack. Its slider is bound to the strength only; the chosen grain is kept as a
    // name in settings.grainFileName and shown again by updateControls.
    grainRow = new SxLabelImageListSlider("grainSlider", nullptr, "Grain Strength",
                                          SxImageListThumbnails::fromPack(farglow::grainThumbnailPack), "Grain", false,
                                          false, "0, 0, left + parent.width, top + parent.height", true, true);
    grainRow->setValuePointer(&s.grainStrength);
    grainRow->addLayerListener(this);
    grainRow->getSlider().setTooltip("Add interest to the image by choosing a darkroom style grain. Move slider right to "
                                     "increase grain opacity.");
    // The row may have no list, hence the test. With one, a picked grain arrives at
    // imageListItemSelected, separately from the slider's changes.
    if (auto* list = grainRow->getList())
        list->listener = this;
    tab->addFullWidthControl(grainRow, false);

    // Laying out waits until every row has been added, and updateControls comes last because it
    // needs grainRow set to show the stored grain.
    tab->relayout();
    updateControls();
}

void NIR::deactivate()
{
    // The panel goes with it, and its rows and buttons.
    Layer::deactivate();
    // Cleared so that the getters and the null test in updateControls don't work with pointers to
    // deleted components. createControls fills all three again.
    filterButton = colorsButton = nullptr;
    grainRow = nullptr;
}

void NIR::updateControls()
{
    Layer::updateControls();
    // The row is null before createControls and after deactivate, so this method can be called
    // without a panel.
    if (grainRow != nullptr)
        grainRow->selectItemByName(settings.grainFileName);
}
