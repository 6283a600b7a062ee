// The chalk board's "Adjust" tab.
#include "SlatewiseEffect.h"

#include "foundation/SxResourcePack.h"
#include "EffectPageRows.h"
#include "pickers/SxImageListSliders.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxLabelSliders.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxUiImages.h"

namespace
{
    constexpr const char* smudgeThumbnailPack = "Slatewise-Thumbnail_Smudges";

    // The row is given pointers into the owner's settings, so a drag or a picked colour is written
    // there directly and `settings` has to outlive the row. The owner listens to both the slider
    // and the row; the caller hands the row to a tab.
    SxColorChipSelectionSlider* makeColorRow(SlatewiseEffect& owner, const char* name, const char* caption,
                                             float& strength, PackedColor& colour, const char* sliderTip,
                                             const char* chipTip)
    {
        auto* row = new SxColorChipSelectionSlider(name, nullptr, caption, &colour, false);
        row->setValuePointer(&strength);
        row->addSliderListener(&owner);
        row->getSlider().setTooltip(sliderTip);
        row->getChip().setTooltip(chipTip);
        row->listener = &owner;
        return row;
    }
}

void SlatewiseEffect::createControls()
{
    Layer::createControls();
    // Needs the base call above, because the tab is set up on the first of `controlComponents`.
    auto* tab = &effectPage::prepareAdjustTab(*controlComponents.front(), settingsLock);

    auto& s = settings;
    tab->addFullWidthControl(makeColorRow(*this, "borderWidthAndBorderColorSlider", "Border", s.borderColorStrength,
                                          s.borderColor, "Adjust the strength of the chalk for the border.",
                                          "Choose the color of your border."),
                             false);

    auto* border = new SxLabelThreeSliders("borderInsetAndRadiusSliders", nullptr, "Width", "Inset", "Corner");
    border->setValuePointer(&s.borderWidth);
    border->setSecondValuePointer(&s.borderInset);
    border->setThirdValuePointer(&s.borderRadius);
    border->addLayerListener(this);
    border->getSlider().setTooltip("Change the thickness of the Border around your image.");
    border->getSecondSlider().setTooltip("Changes how far off the edge the border is.");
    border->getThirdSlider().setTooltip("Adjust the 'Roundness' of the border.");
    tab->addControl(border, false);
    tab->getController().setControlTopOffset(border, -5);
    tab->getController().setControlSpacingAfter(border, 5);

    tab->addFullWidthControl(
        makeColorRow(*this, "slatewiseColorSlider", "Slatewise Color", s.slatewiseColorStrength, s.slatewiseColor,
                     "Adjusts how much color is applied to the slatewise. Use this to create green, gray, or red "
                     "tinted slatewises.",
                     "Choose the color of your slatewise."),
        false);

    // Kept as a member because `updateControls` and `imageListItemSelected` reach the picker
    // through it later.
    smudgeRow = new SxLabelImageListSlider("smudgeStrengthAndImagePicker", nullptr, "Blackboard Strength",
                                           SxImageListThumbnails::fromPack(smudgeThumbnailPack), "Erased Board", false,
                                           false, "0, 0, left + parent.width, top + parent.height", true, true);
    smudgeRow->setValuePointer(&s.smudgeStrength);
    smudgeRow->addLayerListener(this);
    smudgeRow->getSlider().setTooltip("Adjust the strength of the 'Erased Board'. Move to the right for stronger.");
    if (auto* list = smudgeRow->getList())
    {
        list->listener = this;
        // The list's type may not take a tooltip, hence the checked cast.
        if (auto* component = dynamic_cast<juce::SettableTooltipClient*>(list))
            component->setTooltip("Choose your slatewise.");
    }
    tab->addFullWidthControl(smudgeRow, false);

    auto* divider = new SxImageComponent("dividerLine");
    divider->setImage(getUiJuceImage("ui_divider-line"), juce::RectanglePlacement::stretchToFit);
    divider->setSize(tab->getWidth(), 4);
    tab->addControl(divider, true);
    tab->getController().setControlTopOffset(divider, 10);
    tab->getController().setControlSpacingAfter(divider, 5);

    itemEditContainer = new SxComponent("itemEditContainer");
    juce::RelativeRectangle("0, 0, left + parent.width, top + 300").applyToComponent(*itemEditContainer);
    itemEditContainer->setSize(tab->getWidth(), 300);
    tab->addControl(itemEditContainer, true);

    tab->relayout();
    // `deactivate` leaves this list alone, so it is built the first time the panel opens and used
    // again afterwards.
    if (funStuffList == nullptr)
        buildFunStuffList();
    // Comes last so that the stored board name can be selected in the finished picker.
    updateControls();
}

void SlatewiseEffect::deactivate()
{
    // The call-out may already be gone, so it is asked for here rather than assumed to exist.
    if (auto* box = funStuffCallOut.getComponent())
        box->dismiss();
    Layer::deactivate(); // the panel goes, with its rows
    deleteChalkTools();
    // The row was deleted with the panel; a null pointer makes `updateControls` and
    // `imageListItemSelected` skip it.
    smudgeRow = nullptr;
    itemEditContainer = nullptr;
}

void SlatewiseEffect::updateControls()
{
    Layer::updateControls();
    if (smudgeRow != nullptr)
        smudgeRow->selectItemByName(settings.smudgeFileName);
}

// Serves two lists, told apart by pointer: the pop-up list of extra items and the board picker of
// the tab.
void SlatewiseEffect::imageListItemSelected(GenericImageList* list, int index)
{
    if (list != nullptr && list == funStuffList.get())
    {
        if (auto* box = funStuffCallOut.getComponent())
            box->dismiss();
        funStuffIndex = index;
        // The item is not made here: the index is stored for the timer, which is set to fire 50 ms
        // later.
        startTimer(addFunStuffTimer, 50);
        return;
    }
    if (list == nullptr || smudgeRow == nullptr || list != smudgeRow->getList())
        return;
    const auto names = getResourcePackEntryNames(slatewise::smudgePack, false);
    if (index < 0 || index >= names.size())
        return;
    // `loadSmudgeImage` keeps a picture it already has, so the old one must go or the new name
    // would have no effect.
    smudgeImage.reset();
    {
        // The renderer copies the settings under the same lock, so it cannot read a half-written
        // name.
        const juce::ScopedLock lock(settingsLock);
        settings.smudgeFileName = names[index];
    }
    changeCommitted();
}

void SlatewiseEffect::controlChanged(juce::Component* control)
{
    // A control that `handleToolControl` accepts is finished there and makes no undo step here.
    if (control != nullptr && ! handleToolControl(control))
        changeCommitted();
}

void SlatewiseEffect::changeCommitted()
{
    updateControls();
    // The undo state is saved after the setting has changed and before the new render is asked
    // for.
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
    requestRender(nullptr);
}
