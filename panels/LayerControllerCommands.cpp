// The layer panel's title-bar commands: adding a sub-layer effect or a layer, removing and
// duplicating layers, and the duplicate popover's reset and preset commands.
#include "LayerController.h"
#include "LayerItem.h"

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "app/Layer.h"
#include "app/LayerManager.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxUiImages.h"
#include "widgets/SxWidgetRoutines.h"

#include <algorithm>

namespace
{
    // The digits after this prefix are the effect's index in the registry: a click on
    // "gSubLayerEffectRegistry2" reaches controlChanged, which cuts the prefix off and adds effect
    // 2.
    const juce::String registryButtonPrefix = "gSubLayerEffectRegistry";
    const juce::Colour itemText(250, 250, 250);
    constexpr float itemTextHeight = 14.0f;
    constexpr int effectListWidth = 230;
    constexpr int effectButtonHeight = 32;
    constexpr int effectRowStep = 37;
    constexpr int extraTypeHeight = 35;

    // The values are popover indices, so their order must match the order in which
    // showDuplicatePopover adds its items. The last one is present only when the main component
    // offers it.
    enum DuplicateItem { duplicateLayerItem, resetLayersItem, saveLayerPresetItem, saveAsDefaultsItem };

    // A negative maximum means no limit. Otherwise the count must still leave room for one more: 7
    // of 8 passes, 8 of 8 does not.
    bool belowMaximum(int count, int maximum)
    {
        return maximum < 0 || count < maximum;
    }
}

// Buttons, the effect list's entries and the dismissed effect box all arrive here, and apart from
// the box they are told apart by component name. Renaming a button therefore breaks its command
// without a compile error.
void LayerController::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return;
    // A dismissed sub-layer effect box is freed once its own event has returned.
    if (subLayerEffectBox != nullptr && control == subLayerEffectBox)
        return closeSubLayerEffectBox();
    // This check comes after the box's case, so a dismissed box is still released when there is no
    // work image; the commands below do nothing without one.
    if (! hasWorkImage())
        return;

    const auto name = control->getName();
    if (name.startsWith(registryButtonPrefix))
        addSubLayerEffect(name.substring(registryButtonPrefix.length()).getIntValue());
    else if (name == "addLayerButton")
    {
        // Assigning a new popover destroys the previous one. The name given here is what
        // popoverItemSelected uses to tell this menu from the duplicate popover.
        popover = std::make_unique<SxPopoverComboBox>("addLayerButtonComboBox", 125, 500, true);
        popover->callback = this;
        if (delegate != nullptr)
            delegate->fillAddLayerMenu(popover.get());
        popover->showPopover(findButton("addLayerButton"));
    }
    else if (name == "addSubLayerButton")
    {
        if (! subLayerEffectRegistry().empty() && findTargetRowForSubLayer() != nullptr)
            showSubLayerEffectList();
    }
    else if (name == "removeLayerButton")
        removeSelected();
    else if (name == "duplicateLayerButton")
        showDuplicatePopover();
}

//==============================================================================
void LayerController::closeSubLayerEffectBox()
{
    // Both fields are cleared before anything else happens, so a nested or repeated call finds
    // null and returns instead of deleting the same components twice.
    auto* box = std::exchange(subLayerEffectBox, nullptr);
    auto* content = std::exchange(subLayerEffectContent, nullptr);
    if (box == nullptr)
        return;
    // Detaching the listener first keeps the dismissal below from being reported back to
    // controlChanged while the box is already being closed.
    box->closeListener = nullptr;
    if (! box->isDismissed())
        box->dismiss();
    // The click that closed it may still be inside the box's or the content's event handling.
    deleteAsynchronously(content);
    deleteAsynchronously(box);
}

// Runs from a click on an entry inside the box it closes, which works because the box and its
// content are deleted asynchronously. The registry keeps its prototype; the row receives a new
// instance.
void LayerController::addSubLayerEffect(int registryIndex)
{
    auto* target = findTargetRowForSubLayer();
    closeSubLayerEffectBox();
    const auto& registry = subLayerEffectRegistry();
    // The index was baked into the button's name when the list was built, so it is checked against
    // the registry as it is now.
    if (target == nullptr || ! juce::isPositiveAndBelow(registryIndex, (int) registry.size()))
        return;
    Layer* instance = registry[(size_t) registryIndex]->createInstance();
    addSubRowFor(target, instance, -1);
}

// Takes ownership of subLayer in every case: the row gets it or it is deleted here. A null
// subLayer is harmless, since the cast fails and deleting null does nothing, so duplicateSubRow
// can pass a failed copy straight in.
void LayerController::addSubRowFor(LayerItem* target, Layer* subLayer, int index)
{
    // Only a SubLayer the row's layer accepts joins it; anything else is dropped at once.
    LayerItem* subRow = nullptr;
    if (dynamic_cast<SubLayer*>(subLayer) != nullptr)
    {
        // The preview is ended only once the type test has passed, and before the row's layer is
        // changed.
        finishPreview();
        subRow = target->addSubLayerRow(subLayer, index);
    }
    if (subRow == nullptr)
    {
        delete subLayer;
        return;
    }
    selectItem(subRow, false, false);
    subLayer->requestRender(nullptr);
    resized();
    saveUndoState();
}

void LayerController::showSubLayerEffectList()
{
    auto* target = findTargetRowForSubLayer();
    auto* main = getGenericAppComponent();
    auto* button = findButton("addSubLayerButton");
    if (target == nullptr || main == nullptr || button == nullptr)
        return;
    closeSubLayerEffectBox();

    const auto& registry = subLayerEffectRegistry();
    auto* content = new SxComponent(juce::String());
    content->setSize(effectListWidth, juce::jmax(35 * (int) registry.size(), 50));
    const auto up = getUiJuceImage("ShareTableButton_Down");
    const auto breaker = getUiJuceImage("breaker-bar_share");
    int y = 0;
    for (int i = 0; i < (int) registry.size(); ++i)
    {
        auto* entry = new SxImageButton(registryButtonPrefix + juce::String(i));
        // One image serves all three states and only its opacity differs: invisible at rest, 0.9
        // under the mouse and 1.0 while pressed. The entry therefore looks like plain text until
        // it is pointed at.
        entry->setImages(false, true, false, up, 0.0f, {}, up, 0.9f, {}, up, 1.0f, {});
        entry->setBounds(0, y, content->getWidth(), effectButtonHeight);
        entry->addListener(this);
        // The registered prototype is only asked about here, so an effect that the target's layer
        // refuses is still listed but cannot be clicked.
        entry->setEnabled(target->getLayer()->canAddSubLayer(registry[(size_t) i]));
        content->addAndMakeVisible(entry);

        auto* label = new juce::Label(registryButtonPrefix + "Label" + juce::String(i), registry[(size_t) i]->getDisplayName());
        label->setFont(juce::Font(itemTextHeight));
        label->setColour(juce::Label::textColourId, itemText);
        label->setJustificationType(juce::Justification::centred);
        // The label lies on top of its button, so it must let clicks through or the button would
        // never receive them.
        label->setInterceptsMouseClicks(false, false);
        // Over its button, in the list that deletes its children (a button deletes none), and
        // greyed with it.
        label->setBounds(entry->getBounds());
        label->setEnabled(entry->isEnabled());
        content->addAndMakeVisible(label);

        auto* bar = new SxImageComponent(juce::String());
        bar->setImage(breaker, juce::RectanglePlacement::stretchToFit);
        bar->setInterceptsMouseClicks(false, false);
        // The separator starts one row step below its entry's top: for the entry at y = 37 it is
        // at 37 + 32 + 5 = 74, which is also the next entry's y.
        bar->setBounds(3, y + effectButtonHeight + 5, content->getWidth(), breaker.getHeight() / 2);
        content->addAndMakeVisible(bar);
        y += effectRowStep;
    }

    auto* window = main->getTopLevelComponent();
    // The button's bounds are relative to its parent, while the box is placed in the top-level
    // window, so they are converted to the window's coordinates first.
    const auto area = window->getLocalArea(button->getParentComponent(), button->getBounds());
    subLayerEffectContent = content;
    subLayerEffectBox = new SxCallOutBox(*content, area, window, false);
    // With this listener set, dismissing the box calls controlChanged with the box itself, which
    // leads to closeSubLayerEffectBox.
    subLayerEffectBox->closeListener = this;
    main->showModalPanel(subLayerEffectBox, false);
    resized();
}

//==============================================================================
void LayerController::removeSelected()
{
    finishPreview();
    for (auto* row : rows)
        for (auto* subRow : row->getSubRows())
            if (subRow->getLayer()->isSelectedInList())
            {
                // The removal changes the lists that both loops are walking, so the method has to
                // return from here rather than continue the search.
                removeItem(subRow);
                resized();
                saveUndoState();
                return;
            }

    // The rows are collected first because erasing from the row list while looping over it would
    // invalidate the loop.
    std::vector<LayerItem*> doomed;
    for (auto* row : rows)
        if (row->getLayer()->isSelectedInList() && ! row->getLayer()->mustBeFirstLayer())
            doomed.push_back(row);
    if (doomed.size() == 1)
        removeItem(doomed.front());
    else if (! doomed.empty())
    {
        for (auto* row : doomed)
        {
            // The layer is fetched before its row is deleted, and the row goes before the layer
            // leaves the stack, so no row is left showing a removed layer.
            Layer* layer = row->getLayer();
            layer->deactivate();
            rows.erase(std::find(rows.begin(), rows.end(), row));
            delete row;
            layerManager->removeLayer(layer);
        }
        // The last row in the list becomes the new selection; with no rows left, null is passed.
        // Listeners are told only after the rows have been updated.
        selectItem(rows.empty() ? nullptr : rows.back(), false, false);
        layerManager->requestRender(nullptr);
        update();
        tellListeners(nullptr);
    }

    resized();
    // A negative maximum sets no limit, so the button is left as it is. With a maximum of 8,
    // dropping to 7 rows enables it again.
    if (maxLayerCount >= 0 && (int) rows.size() < maxLayerCount)
        if (auto* add = findButton("addLayerButton"))
            add->setEnabled(true);
    saveUndoState();
}

//==============================================================================
void LayerController::showDuplicatePopover()
{
    auto* selected = getSelectedItem();
    auto* selectedSubRow = dynamic_cast<SubLayerItem*>(selected);
    // True when no selected row can be duplicated, either because none is selected or because the
    // only one must stay first. For a selected sub-row the answer is replaced below by whether a
    // target row exists.
    bool nothing = std::none_of(rows.begin(), rows.end(), [](LayerItem* row) {
        return row->getLayer()->isSelectedInList() && ! row->getLayer()->mustBeFirstLayer();
    });
    if (selectedSubRow != nullptr)
        nothing = findTargetRowForSubLayer() == nullptr;

    const auto extraTypes = delegate != nullptr ? delegate->getExtraLayerTypes() : juce::StringArray();
    popover = std::make_unique<SxPopoverComboBox>("duplicateLayerPopoverBox", 150, 150 + extraTypeHeight * extraTypes.size(), false);
    popover->callback = this;
    for (const char* item : { "Duplicate Layer", "Reset Layers", "Save Layer Preset" })
        popover->addItem(item, itemTextHeight, itemText);
    // The maximum counts rows, and a sub-row is not one of them: with 8 of 8 rows, duplicating a
    // layer is disabled but duplicating a sub-layer effect is still possible.
    popover->setItemEnabled("Duplicate Layer",
                            ! nothing && (selectedSubRow != nullptr || belowMaximum((int) rows.size(), maxLayerCount)));
    popover->setItemEnabled("Save Layer Preset", ! nothing);
    if (auto* main = getGenericAppComponent(); main != nullptr && main->offersSaveLayersAsDefaults())
        popover->addItem("Save Layers as Defaults", itemTextHeight, itemText);
    for (int i = 0; i < extraTypes.size(); ++i)
    {
        popover->addItem(extraTypes[i], itemTextHeight, itemText);
        popover->setItemEnabled(extraTypes[i], delegate->canAddExtraLayerType(i));
    }
    popover->showPopover(findButton("duplicateLayerButton"));
}

void LayerController::popoverItemSelected(SxPopoverComboBox* chosenFrom, int index)
{
    if (chosenFrom == nullptr)
        return;
    if (chosenFrom->getName() == "addLayerButtonComboBox")
    {
        if (delegate != nullptr)
            delegate->addLayerMenuItemChosen(chosenFrom, index);
        return;
    }
    if (chosenFrom->getName() != "duplicateLayerPopoverBox")
        return;

    // Extra types are matched by text before the index is used, because their indices shift.
    // Without "Save Layers as Defaults" the first extra type sits at index 3, the value of
    // saveAsDefaultsItem, and the switch would run the wrong command. The delegate gets the
    // position among the extra types, not the popover index.
    if (delegate != nullptr && juce::isPositiveAndBelow(index, chosenFrom->getNumItems()))
        if (const int extra = delegate->getExtraLayerTypes().indexOf(chosenFrom->getItemText(index)); extra >= 0)
            return delegate->extraLayerTypeChosen(extra);

    switch (index)
    {
        case duplicateLayerItem:
            // A selected sub-row is tried first; after that, the number of selected layers decides
            // between copying one row in place and copying them all.
            if (auto* subRow = dynamic_cast<SubLayerItem*>(getSelectedItem()))
                duplicateSubRow(subRow);
            else if (layerManager != nullptr && layerManager->getSelectedLayers().size() <= 1)
                duplicateOneLayer();
            else
                duplicateSelectedLayers();
            break;
        case resetLayersItem: askToResetLayers(); break;
        case saveLayerPresetItem:
            if (delegate != nullptr)
                delegate->showSaveLayerPresetDialog();
            break;
        case saveAsDefaultsItem:
            if (auto* main = getGenericAppComponent())
                main->applyStartupLayerSettings();
            break;
        default: break;
    }
}

// The caller owns the result, which is null if the layer creates no instance. The name is set
// after the settings are copied so that the suffix stays: "Glow" gives "Glow copy", and copying
// that gives "Glow copy copy".
Layer* LayerController::makeCopyOf(Layer* layer, bool stackLayer) const
{
    Layer* copy = layer->createInstance();
    if (copy == nullptr)
        return nullptr;
    copy->copySettingsFrom(layer);
    copy->layerName = layer->getLayerName() + " copy";
    // A stack layer paints from the work image like every new layer.
    if (auto* main = getGenericAppComponent(); stackLayer && main != nullptr)
        copy->setSourceImage(main->getWorkImage(), false);
    return copy;
}

void LayerController::duplicateSubRow(SubLayerItem* subRow)
{
    auto* parent = subRow->parentRow;
    if (parent == nullptr || ! parent->getLayer()->canAddSubLayer(subRow->subLayer))
        return;
    const auto& siblings = parent->getSubRows();
    // The copy is added with the original's own index among its siblings, whereas a newly chosen
    // effect passes -1.
    const int at = (int) (std::find(siblings.begin(), siblings.end(), subRow) - siblings.begin());
    addSubRowFor(parent, makeCopyOf(subRow->subLayer, false), at);
}

void LayerController::duplicateOneLayer()
{
    auto* selected = getSelectedItem();
    if (selected == nullptr || selected->getLayer()->mustBeFirstLayer()
        || ! belowMaximum((int) rows.size(), maxLayerCount))
        return;
    const auto original = std::find_if(rows.begin(), rows.end(), [](LayerItem* row) { return row->getLayer()->isSelectedInList(); });
    if (original == rows.end())
        return;
    const int index = (int) (original - rows.begin());
    Layer* copy = makeCopyOf((*original)->getLayer(), true);
    // The row is created before the stack or the panel is touched, so on failure only the copy has
    // to be deleted and a running preview is not interrupted.
    auto* row = copy != nullptr ? dynamic_cast<LayerItem*>(copy->createLayerListItem()) : nullptr;
    if (row == nullptr)
    {
        delete copy;
        return;
    }

    finishPreview();
    // The stack and the row list are given the same index, one past the original: copying row 2
    // puts the new row at 3. The two lists must stay in step.
    layerManager->insertLayerAfter(copy, index + 1);
    placeNewRow(row);
    rows.insert(rows.begin() + index + 1, row);
    // Each call puts a row in front of those before it, so counting down leaves row 0 frontmost
    // and the last row at the back. False keeps the rows from taking the keyboard focus.
    for (int i = (int) rows.size() - 1; i >= 0; --i)
        rows[(size_t) i]->toFront(false);
    animateRelayout();
    selectItem(row, false, false);
    resized();
    copy->requestRender(nullptr);
    saveUndoState();
    giveFocusToCanvas();
}

void LayerController::duplicateSelectedLayers()
{
    // The originals are gathered before the loop below deselects them, because the selection flag
    // is what identifies them. Holding layers rather than rows also keeps the list independent of
    // the rows that addLayerRow inserts.
    std::vector<Layer*> originals;
    for (auto* row : rows)
        if (row->getLayer()->isSelectedInList() && ! row->getLayer()->mustBeFirstLayer())
            originals.push_back(row->getLayer());
    if (originals.empty())
        return;
    for (auto* layer : originals)
        layerManager->deselectLayers(layer, false);
    for (auto* layer : originals)
        if (Layer* copy = makeCopyOf(layer, true))
            addLayerRow(copy, -1);
    // The update is requested once after all copies are in, starting from the first original in
    // row order.
    layerManager->layersAboveChanged(originals.front(), true);
    animateRelayout();
    resized();
    saveUndoState();
    giveFocusToCanvas();
}

void LayerController::giveFocusToCanvas()
{
    if (auto* main = getGenericAppComponent())
        if (auto* canvas = main->getDocument(); canvas != nullptr && canvas->isShowing())
            canvas->grabKeyboardFocus();
}

//==============================================================================
void LayerController::askToResetLayers()
{
    auto* main = getGenericAppComponent();
    if (main == nullptr)
        return;
    // The answer comes later; a panel deleted meanwhile drops it.
    juce::Component::SafePointer<LayerController> alive(this);
    main->getQuestionDialogs().askOkCancelLater("Reset Layers?", "This will clear your layers and set them to the defaults",
                                                this, [alive](bool ok) {
                                                    if (alive != nullptr)
                                                        alive->resetLayersConfirmed(ok ? 1 : 0);
                                                });
}

// Zero means the user cancelled. The rows are not touched here: the main component resets the
// stack, and the panel rebuilds its rows from that.
void LayerController::resetLayersConfirmed(int result)
{
    if (result != 0)
        if (auto* main = getGenericAppComponent())
            main->resetLayers(true);
}
