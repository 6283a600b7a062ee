/*
 * Keeps the effect prototypes grouped by category and turns a choice of category and effect into a
 * layer on the stack with its controls on screen. Registration fills the category list; a
 * selection then runs from switchCategory through selectEffect and activateEffect to
 * showLayerControls. All of it hangs on the shared category list and currentCategoryIndex, so
 * categories must be registered before a stored or named one can be selected. A multi-layer
 * document receives new instances of a prototype, while any other document puts the prototype
 * itself on the stack, which is why prototypes are detached before they are deleted.
 */
#include "GenericAppComponent.h"

#include "GenericAppDocument.h"
#include "Layer.h"
#include "LayerManager.h"
#include "MainToolbar.h"
#include "PresetBarArea.h"
#include "SxTool.h"

#include "foundation/SxResourceBundleLookups.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxControlTabs.h"

#include <functional>

namespace
{
    constexpr int categoryIconSize = 128;

    // The application icon at the category icon's size, for a prototype added before any category.
    juce::Image applicationIcon()
    {
        int32_t size = 0;
        const auto* data = findEmbeddedResourceByHash("icon_png", size);
        // The size is checked before the cast to size_t below, so a zero or negative size never
        // reaches the decoder. The null image returned here simply becomes the icon of the
        // category.
        if (data == nullptr || size <= 4)
            return {};
        const auto icon = juce::ImageFileFormat::loadFrom(data, (size_t) size);
        if (! icon.isValid())
            return {};
        // The result is 128 by 128 whatever the shape of the source, so an icon that is not square
        // is stretched.
        return icon.rescaled(categoryIconSize, categoryIconSize, juce::Graphics::mediumResamplingQuality);
    }
}

//==============================================================================
void GenericAppComponent::addCategory(const juce::String& title, const juce::Image& icon)
{
    EffectCategory category;
    category.title = title;
    category.icon = icon;
    categories.push_back(std::move(category));
    // The newest category becomes the current one, so the addEffect calls that follow land in it.
    // Adding a third category sets the index to 2.
    currentCategoryIndex = (int) categories.size() - 1;
}

// Files the layer under the current category and keeps the raw pointer; releaseEffectPrototypes
// deletes it later. It is deleted once per entry, so a layer must be added only once.
void GenericAppComponent::addEffect(Layer* layer)
{
    if (categories.empty())
        addCategory(getAppName(), applicationIcon());

    auto& category = categories[(size_t) currentCategoryIndex];
    // An index outside the subcategories, such as -1, puts the layer directly in the category.
    const int sub = currentSubCategoryIndex;
    if (sub >= 0 && sub < (int) category.subCategories.size())
        category.subCategories[(size_t) sub].effects.push_back(layer);
    else
        category.effects.push_back(layer);
}

// The pointer refers to an element of the category vector, so it must not be kept across
// addCategory or releaseEffectPrototypes. Null means there are no categories or the index is out
// of range.
EffectCategory* GenericAppComponent::getCurrentCategory()
{
    if (currentCategoryIndex < 0 || currentCategoryIndex >= (int) categories.size())
        return nullptr;
    return &categories[(size_t) currentCategoryIndex];
}

juce::String GenericAppComponent::getCategoryTitle()
{
    const auto* category = getCurrentCategory();
    return category != nullptr ? category->title : juce::String();
}

juce::Image GenericAppComponent::getCategoryIcon()
{
    const auto* category = getCurrentCategory();
    return category != nullptr ? category->icon : juce::Image();
}

// Icons come in category order, as do the titles of getCategoryTitles, so position i in either
// list is the index that categorySelected expects.
std::vector<juce::Image> GenericAppComponent::getCategoryIcons()
{
    std::vector<juce::Image> icons;
    for (const auto& category : categories)
        icons.push_back(category.icon);
    return icons;
}

std::vector<juce::String> GenericAppComponent::getCategoryTitles()
{
    std::vector<juce::String> titles;
    for (const auto& category : categories)
        titles.push_back(category.title);
    return titles;
}

void GenericAppComponent::restoreLastCategory()
{
    const int stored = getSettings() != nullptr ? getSettings()->getIntValue("LastCategory", 0) : 0;
    // The stored index may come from a run with more categories. With 3 categories a stored 7
    // becomes 2; with none the upper limit is 0 rather than -1, and getCurrentCategory then
    // returns null.
    currentCategoryIndex = juce::jlimit(0, juce::jmax(0, (int) categories.size() - 1), stored);
}

void GenericAppComponent::releaseEffectPrototypes()
{
    std::vector<Layer*> prototypes;
    // Named through std::function because the lambda calls itself to reach nested subcategories.
    const std::function<void(const EffectCategory&)> collect = [&](const EffectCategory& category) {
        prototypes.insert(prototypes.end(), category.effects.begin(), category.effects.end());
        for (const auto& sub : category.subCategories)
            collect(sub);
    };
    for (const auto& category : categories)
        collect(category);
    // The pointers are already gathered, so the lists are emptied first and never hold a deleted
    // layer.
    categories.clear();

    for (auto* prototype : prototypes)
    {
        // In a document without multiple layers the prototype may itself be on the stack, so it
        // has to leave before the delete.
        if (layerManager != nullptr)
            layerManager->detachLayer(prototype);
        // Nothing may re-create layers from a prototype that is gone.
        LayerManager::unregisterPrototype(prototype);
        delete prototype;
    }
}

//==============================================================================
void GenericAppComponent::categorySelected(int index, int effectIndex, bool renderNow)
{
    // Choosing the category that is already current ends here: its effect is not selected again
    // and no undo state is added.
    if (! switchCategory(index))
        return;
    selectEffect(effectIndex, renderNow);
    // Undo comes back to the app the user left, as it was.
    saveUndoState();
}

bool GenericAppComponent::switchCategory(int index)
{
    if (index == currentCategoryIndex || categories.empty())
        return false;

    currentCategoryIndex = juce::jlimit(0, (int) categories.size() - 1, index);
    if (auto* store = getSettings())
        store->setValue("LastCategory", currentCategoryIndex);
    if (presetBar != nullptr)
    {
        presetBar->setPanelTitle(getCategoryTitle());
        presetBar->rebuildStyleTabs();
    }
    return true;
}

void GenericAppComponent::categorySelectedByName(const juce::String& title, int effectIndex, bool renderNow)
{
    // A title that matches nothing falls back to the first category. Among equal titles the first
    // one wins.
    int index = 0;
    for (int i = 0; i < (int) categories.size(); ++i)
        if (categories[(size_t) i].title == title)
        {
            index = i;
            break;
        }
    categorySelected(index, effectIndex, renderNow);
}

// The index counts only the effects held directly by the category, not those of its subcategories.
// An index out of range leaves the active effect alone.
void GenericAppComponent::selectEffect(int index, bool renderNow)
{
    const auto* category = getCurrentCategory();
    if (category != nullptr && index >= 0 && index < (int) category->effects.size())
        activateEffect(category->effects[(size_t) index], renderNow);
}

//==============================================================================
Layer* GenericAppComponent::createLayerFromPrototype(Layer* prototype)
{
    // The instance starts with random settings and is not on the stack yet; the caller adds it.
    Layer* layer = prototype->createInstance();
    layer->randomize();
    layer->setLayerManager(layerManager.get());
    layer->setLayerCallback(this);
    layer->setSourceImage(getWorkImage(), false);
    layer->setNeedsRender(true);
    return layer;
}

void GenericAppComponent::activateEffect(Layer* layer, bool renderNow)
{
    auto* stack = layerManager.get();
    // Nothing happens unless layer 0 is the source image, and choosing the layer that is already
    // the effect layer does not restart it.
    if (layer == nullptr || stack == nullptr || stack->getNumLayers() == 0
        || dynamic_cast<StaticImageLayer*>(stack->getLayer(0)) == nullptr || stack->getEffectLayer() == layer)
        return;

    // The previous style and every prototype's images change below.
    finishPreviewRender();

    if (auto* current = isMultiLayerDocument() ? stack->getSelectedLayer() : stack->getEffectLayer())
        current->deactivate();
    for (auto& category : categories)
        for (auto* prototype : category.effects)
            prototype->releaseImageData();
    setActiveTool(nullptr);

    Layer* placed = addOrReplaceEffectLayer(layer, renderNow);
    refreshLayerPanel(false);
    if (actionDataLength != 0)
        return;   // a recorded action is being replayed: no controls
    showLayerControls(placed);
}

void GenericAppComponent::refreshLayerPanel(bool scrollToSelection)
{
    if (layerPanel == nullptr)
        return;
    layerPanel->update();
    if (scrollToSelection)
        layerPanel->scrollToSelectedItem();
}

void GenericAppComponent::layerSelected(Layer* layer)
{
    auto* stack = layerManager.get();
    // Starts at 1 because layer 0 is the source image. A null layer then clears the tabs and the
    // title below.
    for (int i = 1; stack != nullptr && i < stack->getNumLayers(); ++i)
        stack->getLayer(i)->deactivate();
    if (layer != nullptr)
        return showLayerControls(layer);
    if (effectTabController != nullptr)
        effectTabController->clearTabs();
    if (auto* panel = findChildWithID("effectControlComponent"))
        if (auto* title = dynamic_cast<juce::Label*>(findDescendantByName(*panel, "effectTitleLabel")))
            title->setText({}, juce::dontSendNotification);
}

// Returns the layer that is really on the stack. In a multi-layer document that is a new instance
// and not the argument, so callers must go on with the returned pointer.
Layer* GenericAppComponent::addOrReplaceEffectLayer(Layer* layer, bool renderNow)
{
    auto* stack = layerManager.get();
    Layer* placed = layer;
    if (isMultiLayerDocument())
    {
        placed = createLayerFromPrototype(layer);
        stack->addLayer(placed);
    }
    else
    {
        layer->setLayerCallback(this);
        if (auto* work = getWorkImage())
            layer->setSourceImage(work, false);
        // The previous effect layer is a prototype too: it leaves the stack but lives on.
        stack->replaceEffectLayer(layer, false);
    }
    stack->selectLayer(placed, true);
    placed->setNeedsRender(true);
    stack->layerChanged(placed, renderNow);
    return placed;
}

void GenericAppComponent::showLayerControls(Layer* layer)
{
    auto* panel = findChildWithID("effectControlComponent");
    if (panel == nullptr || layer == nullptr)
        return;   // the effect panel comes with the main layout

    layer->spareHookA();
    // The tab controller is built on first use and reused for later layers, with its tabs cleared
    // each time.
    if (effectTabController == nullptr)
    {
        effectTabController = new SxMainTabController();
        panel->addAndMakeVisible(effectTabController);
        juce::RelativeRectangle("0, 30, left + parent.width, top + parent.height").applyToComponent(*effectTabController);
    }
    // Null when the layer does not implement SxSelectedTabStore.
    effectTabController->layer = dynamic_cast<SxSelectedTabStore*>(layer);
    effectTabController->clearTabs();

    if (auto* title = dynamic_cast<juce::Label*>(findDescendantByName(*panel, "effectTitleLabel")))
        title->setText((isMultiLayerDocument() ? "ADJUST : " : "") + layer->getDisplayName(), juce::dontSendNotification);

    layer->createControls();
    for (auto* page : layer->getControlComponents())
        if (auto* tab = dynamic_cast<SxMainTabComponent*>(page))
            effectTabController->addTab(tab);
    // The bar is built once the layer's pages are added, and only then is a tab selected.
    effectTabController->buildTabBar();
    effectTabController->selectTab(layer->getIndexOverride(), false);

    if (presetBar != nullptr)
        presetBar->selectEffectName(layer->getDisplayName());
    showToolPanel(*layer);
    layer->spareHookB();
}

void GenericAppComponent::showToolPanel(Layer& layer)
{
    auto* bar = findChildWithID("subToolBarComp");
    auto* inside = findChildWithID("subToolInsideControlComponent");
    if (bar == nullptr || inside == nullptr)
        return;

    // The previous style's tool panel goes with its style.
    inside->deleteAllChildren();
    // The container owns the panel and deletes it at the next call, so a layer must hand out a new
    // panel each time.
    auto* toolPanel = layer.createToolPanel();
    if (toolPanel != nullptr)
    {
        setBoundsExpression(*bar, "0, " + maintoolbar::topBarHeightText + ", effectControlComponent.left, top+30");
        bar->setVisible(true);
        inside->addAndMakeVisible(toolPanel);
        // Centres the panel: a width of 200 gives a left edge at half the parent minus 100 and a
        // right edge at left + 200.
        const int width = toolPanel->getWidth();
        setBoundsExpression(*toolPanel, juce::String::formatted("((parent.width / 2) - %d), 0, left + %d, top+parent.height",
                                                                width / 2, width));
    }
    else
    {
        // The bar is 30 high, so starting 30 above the bottom of the top bar makes it end exactly
        // there and take no room below.
        setBoundsExpression(*bar, "0, topBar.bottom - 30, effectControlComponent.left, top+30");
        bar->setVisible(false);
    }
    inside->setVisible(toolPanel != nullptr);
}

//==============================================================================
void GenericAppComponent::setActiveTool(SxTool* tool)
{
    // Selecting the active tool again does nothing. A null tool is a real request: it clears the
    // tool and restores the normal cursor, though the edited layer is asked about it too.
    if (document == nullptr || document->activeTool == tool)
        return;
    // The edited effect may refuse the tool; the current one then stays.
    if (auto* layer = getEditedLayer(); layer != nullptr && ! layer->acceptsTool(tool))
        return;

    auto* previous = document->activeTool;
    if (previous != nullptr && previous != tool)
        previous->setSelected(false);
    document->activeTool = tool;
    if (tool != nullptr)
    {
        // The tool gets its view before it is told that it is selected.
        tool->setView(document);
        tool->setSelected(true);
    }
    else
    {
        document->setMouseCursor(juce::MouseCursor::NormalCursor);
    }
    document->repaint();
}

SxDocumentCanvas* GenericAppComponent::getDocumentCanvas()
{
    return document;
}
