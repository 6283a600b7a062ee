// What the main component does for the layer panel of a multi-layer document: the add-layer
// menus and resetting the layers.
#include "GenericAppComponent.h"

#include "Layer.h"
#include "LayerManager.h"

#include "foundation/SxPropertySet.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxPopoverComboBox.h"

namespace
{
    const juce::String addLayerMenuName = "addLayerButtonComboBox";
    const juce::Colour headerColour(0, 237, 255), subCategoryColour(140, 210, 255), styleColour(250, 250, 250);
    constexpr float headerHeight = 18.0f, itemHeight = 14.0f;
    constexpr int menuWidth = 125, menuMaxHeight = 500;

    // Fills the popover with one category's sub-categories and styles, remembering each row.
    template <typename Entry>
    void addCategoryItems(SxPopoverComboBox& popover, const EffectCategory& category, std::vector<Entry>& entries)
    {
        for (const auto& sub : category.subCategories)
        {
            popover.addItem(sub.title + " >", itemHeight, subCategoryColour);
            entries.push_back({ &sub, nullptr });
        }
        for (Layer* prototype : category.effects)
        {
            popover.addItem(prototype->getDisplayName(), itemHeight, styleColour);
            entries.push_back({ nullptr, prototype });
        }
    }
}

void GenericAppComponent::fillAddLayerMenu(SxPopoverComboBox* popover)
{
    if (popover == nullptr)
        return;
    addLayerMenuEntries.clear();
    const auto& all = getCategories();
    for (const auto& category : all)
    {
        if (all.size() > 1)
        {
            popover->addItem(category.title, headerHeight, headerColour);
            addLayerMenuEntries.push_back({});
        }
        addCategoryItems(*popover, category, addLayerMenuEntries);
    }
}

void GenericAppComponent::addLayerMenuItemChosen(SxPopoverComboBox* popover, int index)
{
    const auto& entries = popover != nullptr && popover == addLayerSubMenu.get() ? addLayerSubMenuEntries : addLayerMenuEntries;
    if (! juce::isPositiveAndBelow(index, (int) entries.size()))
        return;
    const auto entry = entries[(size_t) index];
    if (entry.subCategory != nullptr)
    {
        // The list that was chosen from closes once this returns; the second one opens after.
        juce::Component::SafePointer<GenericAppComponent> alive(this);
        const EffectCategory* sub = entry.subCategory;
        juce::MessageManager::callAsync([alive, sub] {
            if (alive != nullptr)
                alive->showAddLayerSubMenu(*sub);
        });
        return;
    }
    if (entry.prototype == nullptr || layerPanel == nullptr || workImage == nullptr)
        return;
    Layer* layer = createLayerFromPrototype(entry.prototype);
    layerPanel->addLayerRow(layer, -1);
    layer->requestRender(nullptr);
    if (isShowing())
        grabKeyboardFocus();
}

void GenericAppComponent::showAddLayerSubMenu(const EffectCategory& subCategory)
{
    auto* callback = dynamic_cast<SxPopoverComboBoxCallback*>(layerPanel);
    auto* target = layerPanel != nullptr ? findDescendantByName(*layerPanel, "addLayerButton") : nullptr;
    if (callback == nullptr || target == nullptr)
        return;
    auto menu = std::make_unique<SxPopoverComboBox>(addLayerMenuName, menuWidth, menuMaxHeight, true);
    menu->callback = callback;
    addLayerSubMenuEntries.clear();
    addCategoryItems(*menu, subCategory, addLayerSubMenuEntries);
    menu->showPopover(target);
    addLayerSubMenu = std::move(menu);
}

//==============================================================================
void GenericAppComponent::resetLayers(bool renderNow)
{
    auto* stack = getLayerManager();
    if (! isMultiLayerDocument() || stack == nullptr || workImage == nullptr)
        return;
    // The preview jobs walk the stack that is about to be emptied.
    stopPresetPreviewThread();
    finishPreviewRender();
    setActiveTool(nullptr);
    layerSelected(nullptr);

    // The styles' prototypes belong to the registry: they leave the stack, never get deleted.
    for (auto& category : getCategories())
        for (Layer* prototype : category.effects)
            stack->detachLayer(prototype);
    stack->removeLayers(false, true);

    if (! restoreStartupLayerSettings())
        refreshLayerPanel(false);
    if (layerPanel != nullptr)
        layerPanel->scrollToSelectedItem();
    if (Layer* selected = stack->getSelectedLayer(); selected != nullptr && selected != stack->getLayer(0))
        layerSelected(selected);

    stack->invalidateAll();
    if (renderNow)
        stack->requestRender(nullptr);
    saveUndoState();
}
