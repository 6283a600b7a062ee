/*
 * Shows the layer manager's layers as a scrolling list of rows and passes selection, adding and
 * removal back to the manager. The rows vector runs from the lowest layer to the highest, while
 * the screen shows the last entry at the top, so layout loops count down. update builds the fixed
 * parts once and then recreates the rows, which makes earlier row pointers invalid; addLayerRow
 * instead inserts one row and animates the others. Selection is stored in the layers, not in the
 * rows, and so survives a rebuild. The delegate hears which single layer is selected, if there is
 * one, and the listeners hear about changes to the panel.
 */
#include "LayerController.h"
#include "LayerItem.h"

#include "app/GenericAppComponent.h"
#include "app/Layer.h"
#include "app/LayerManager.h"
#include "pickers/SxScroller.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxUiImages.h"

#include <algorithm>

namespace
{
    const PackedColor panelGrey = packed::make(255, 65, 65, 65);

    bool isOnlySelection(const std::vector<Layer*>& selected, const Layer* layer)
    {
        return selected.size() == 1 && selected.front() == layer;
    }

    juce::String rowBounds(int y, int height)
    {
        // The right and bottom edges are relative to the left and top: y 31 and height 30 give "0,
        // 31, left + parent.width, top + 30", so a row follows the width of its container.
        return "0, " + juce::String(y) + ", left + parent.width, top + " + juce::String(height);
    }
}

LayerController::LayerController()
{
    auto* main = getGenericAppComponent();
    // A negative limit means no limit. The 10 applies when there is no application component to
    // ask.
    maxLayerCount = main != nullptr ? main->getMaxLayerCount() : 10;
    setOpaque(true);
    setColour(panelGrey);
}

std::vector<Layer*>& subLayerEffectRegistry()
{
    // A static inside the function is created on first use, so effects may register during
    // start-up in whatever order. The list holds plain pointers and owns none of them, so a
    // prototype must be unregistered before it is destroyed.
    static std::vector<Layer*> prototypes;
    return prototypes;
}

void registerSubLayerEffect(Layer* prototype)
{
    auto& registry = subLayerEffectRegistry();
    // Null and repeated prototypes are ignored, so one unregister call is enough to remove an
    // effect.
    if (prototype != nullptr && std::find(registry.begin(), registry.end(), prototype) == registry.end())
        registry.push_back(prototype);
}

void unregisterSubLayerEffect(Layer* prototype)
{
    auto& registry = subLayerEffectRegistry();
    registry.erase(std::remove(registry.begin(), registry.end(), prototype), registry.end());
}

LayerController::~LayerController()
{
    // The box, timers and animations are stopped before the children are deleted, because their
    // callbacks work on the rows.
    closeSubLayerEffectBox();
    popover.reset();
    stopTimer(dragGroupTimer);
    stopTimer(fadeTimer);
    stopTimer(dragEndTimer);
    animator.cancelAllAnimations(false);
    deleteAllChildren();
}

void LayerController::addTitleBarButton(const juce::String& name, const juce::String& normal, const juce::String& down,
                                        bool keepProportions, const juce::String& tooltip, const juce::String& bounds)
{
    // The name is the key by which findButton later finds the button, so the two must match.
    auto* button = new juce::ImageButton(name);
    const auto up = getUiJuceImage(normal), pressed = getUiJuceImage(down);
    button->setImages(false, true, keepProportions, up, 1.0f, {}, up, 1.0f, {}, pressed, 1.0f, {});
    button->setTooltip(tooltip);
    button->addListener(this);
    addAndMakeVisible(button);
    setBoundsExpression(*button, bounds);
}

void LayerController::buildPanel()
{
    auto* titleBar = new SxColorComponent();
    // The bounds expressions below refer to titleBar.bottom by this id.
    titleBar->setComponentID("titleBar");
    titleBar->setColour(panelGrey);
    addAndMakeVisible(titleBar);
    setBoundsExpression(*titleBar, "0,0,parent.width,30");

    auto* title = new SxLabel({}, "LAYERS");
    title->setFont(juce::Font(15.0f));
    title->setJustificationType(juce::Justification::left);
    title->setColour(juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible(title);
    setBoundsExpression(*title, "4, 1, 95, top + 30");

    // The four buttons are 35 wide and start 150, 115, 80 and 45 from the right edge, so they sit
    // side by side. A change to one offset has to move the others too.
    addTitleBarButton("addSubLayerButton", "tool_M_layer_fx", "tool_M_layer_fx_down", false,
                      "Add an effect to the selected layer source", "parent.width - 150, -6, left + 35, top + 44");
    addTitleBarButton("addLayerButton", "tool_M_add", "tool_M_add_down", false,
                      "Add a layer using one of the included layer styles", "parent.width - 115, -6, left + 35, top + 44");
    addTitleBarButton("removeLayerButton", "tool_M_delete", "tool_M_delete_down", true, "Delete the selected layer",
                      "parent.width - 80, -6, left + 35, top + 44");
    addTitleBarButton("duplicateLayerButton", "tool_M_layer_duplicate", "tool_M_layer_duplicate_down", true,
                      "Duplicate the chosen layer or reset layers to default", "parent.width - 45, -6, left + 35, top + 44");

    auto* background = new SxColorComponent("layerColorComponent");
    background->setColour(packed::make(255, 77, 77, 77));
    addAndMakeVisible(background);
    setBoundsExpression(*background, "1, titleBar.bottom, parent.width-1, parent.height-1");

    rowContainer = new SxComponent("layerContainer");
    rowContainer->setComponentID("layerContainer");
    // The height is provisional; fitRowContainer replaces it once the rows are known.
    rowContainer->setSize(getWidth(), 1000);

    scroller = new SxScroller("ImageListScroller");
    scroller->setComponentID("scrollerComponent");
    scroller->horizontalDragScroll = false;
    scroller->setInterceptsMouseClicks(true, true);
    scroller->setScrollBarsShown(true, false);
    scroller->setScrollBarThickness(10);
    scroller->setViewedComponent(rowContainer, true);
    addAndMakeVisible(scroller);
    setBoundsExpression(*scroller, "1, titleBar.bottom, parent.width-1, parent.height-1");
    // True includes nested children, so the panel also receives mouse events that happen on the
    // rows.
    scroller->addMouseListener(this, true);
}

juce::Button* LayerController::findButton(const juce::String& name) const
{
    // Gives null before buildPanel has run, or when the name belongs to something other than a
    // button, so callers check the result.
    return dynamic_cast<juce::Button*>(findDescendantByName(*this, name));
}

void LayerController::update()
{
    // The scroller doubles as the sign that the fixed parts exist, which keeps buildPanel from
    // running twice.
    if (scroller == nullptr)
        buildPanel();
    rebuildRows();
}

void LayerController::finishPreview()
{
    if (auto* main = getGenericAppComponent())
        main->finishPreviewRender();
}

void LayerController::rebuildRows()
{
    // Running animations, timers and the drag pointers may all refer to rows that are deleted just
    // below, so they are ended first.
    animator.cancelAllAnimations(false);
    stopTimer(dragGroupTimer);
    stopTimer(fadeTimer);
    stopTimer(dragEndTimer);
    dragShadow = nullptr;
    draggedRow = nullptr;
    draggedSubRow = nullptr;
    draggedSubRowParent = nullptr;
    if (rowContainer != nullptr)
        rowContainer->deleteAllChildren();
    rows.clear();

    if (layerManager != nullptr && scroller != nullptr)
    {
        int y = 0;
        // Goes from the top layer down to index 1; index 0 gets no row. The row of layer 1 is
        // therefore named "Layer0".
        for (int i = layerManager->getNumLayers() - 1; i >= 1; --i)
        {
            auto* row = dynamic_cast<LayerItem*>(layerManager->getLayer(i)->createLayerListItem());
            if (row == nullptr)
                continue;
            row->panel = this;
            row->setName("Layer" + juce::String(i - 1));
            const int h = row->getTotalHeight();
            rowContainer->addAndMakeVisible(row);
            setBoundsExpression(*row, rowBounds(y, h));
            row->buildRow();
            row->update();
            rows.push_back(row);
            // The 1 is the gap between rows: heights of 40 and 60 put the rows at 0 and 41 and
            // give a total of 102.
            y += h + 1;
        }
        // The rows were collected from the top down; the rest of the class expects the lowest
        // layer first.
        std::reverse(rows.begin(), rows.end());
        fitRowContainer(y);

        std::vector<LayerItem*> selectedRows;
        for (auto* row : rows)
            if (row->getLayer()->isSelectedInList())
                selectedRows.push_back(row);
        enableRemoveButtonFor(selectedRows);
        if (rows.empty())
            scroller->setViewPosition(0, 0);
        else
            scrollToSelectedItem();
    }
    updateAddSubLayerButton();
}

void LayerController::enableRemoveButtonFor(const std::vector<LayerItem*>& selectedRows)
{
    auto* remove = findButton("removeLayerButton");
    if (remove == nullptr)
        return;
    // all_of is true for an empty list, so the emptiness test is needed to keep the button enabled
    // with nothing selected. A mixed selection also leaves it enabled.
    const bool allFirst = ! selectedRows.empty()
                          && std::all_of(selectedRows.begin(), selectedRows.end(),
                                         [](LayerItem* row) { return row->getLayer()->mustBeFirstLayer(); });
    remove->setEnabled(! allFirst);
}

void LayerController::fitRowContainer(int total)
{
    if (scroller == nullptr || rowContainer == nullptr)
        return;
    // A short list fills the scroller and follows its size. A long one gets a fixed height: rows
    // totalling 800 in a scroller 500 high make a container 800 high.
    if (total < scroller->getHeight())
        setBoundsExpression(*rowContainer, "0, 0, left + parent.width, top + parent.height");
    else
    {
        // The expression must go first, or it would go on deciding the size set on the next line.
        removeBoundsExpression(*rowContainer);
        rowContainer->setSize(scroller->getWidth(), total);
    }
}

int LayerController::totalRowHeight() const
{
    int total = 0;
    for (auto* row : rows)
        total += row->getTotalHeight() + 1;
    return total;
}

void LayerController::resized()
{
    if (scroller != nullptr)
        fitRowContainer(totalRowHeight());
}

int LayerController::insertionIndexForNewRow() const
{
    // Searches from the lowest row upwards. A row also counts when one of its sub layers is
    // selected, and -1 means that nothing is.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->getLayer()->isSelectedInList() || rows[i]->hasSelectedSubLayer())
            return (int) i;
    return -1;
}

void LayerController::placeNewRow(LayerItem* row)
{
    row->panel = this;
    row->setName("Layer" + juce::String((int) rows.size() - 1));
    rowContainer->addAndMakeVisible(row);
    setBoundsExpression(*row, "0, 1, left + parent.width, top + " + juce::String(row->getRowHeight()));
    row->buildRow();
    row->setAlpha(0.0f); // it fades in with the relayout
}

juce::Component* LayerController::addLayerRow(Layer* layer, int index)
{
    if (layer == nullptr || rowContainer == nullptr || layerManager == nullptr)
        return nullptr;
    auto* row = dynamic_cast<LayerItem*>(layer->createLayerListItem());
    if (row == nullptr)
        return nullptr;
    // Any preview is finished before the layer list changes.
    finishPreview();

    placeNewRow(row);

    // The end of the vector is the top of the list. Only an index of -1 looks for the selected
    // row; any other value is not used as a position and the row goes on top.
    int position = (int) rows.size();
    if (index == -1)
    {
        if (const int below = insertionIndexForNewRow(); below >= 0)
        {
            position = below + 1;
            // The new row starts at the height of the selected row, from where the relayout moves
            // it into place.
            setBoundsExpression(*row, rowBounds(rows[(size_t) below]->getY(), row->getRowHeight()));
        }
        layerManager->insertAfterSelected(layer);
    }
    else
        layerManager->addLayer(layer);
    // The position has to match where the manager put the layer, since rows and layers are kept in
    // the same order.
    rows.insert(rows.begin() + position, row);

    // Counting down brings rows[0] forward last, so lower rows lie in front of higher ones while
    // they move.
    for (int i = (int) rows.size() - 1; i >= 0; --i)
        rows[(size_t) i]->toFront(false);
    animateRelayout();
    selectItem(row, false, false);
    resized();
    // selectItem returns early, telling nobody, if the layer is already the sole selection. The
    // listeners are therefore told here too, and in the other case they hear of the layer twice.
    tellListeners(layer);
    if (maxLayerCount >= 0 && (int) rows.size() >= maxLayerCount)
        if (auto* add = findButton("addLayerButton"))
            add->setEnabled(false);
    // Comes last, so that the saved state includes the new layer and its selection.
    if (auto* main = getGenericAppComponent())
        main->saveUndoState();
    return row;
}

void LayerController::removeSubRow(SubLayerItem* subRow)
{
    auto* parentRow = subRow->parentRow;
    // This refers to the parent row's own list, so the erase below changes that row directly.
    auto& siblings = const_cast<std::vector<SubLayerItem*>&>(parentRow->getSubRows());
    const auto found = std::find(siblings.begin(), siblings.end(), subRow);
    if (found == siblings.end())
        return;
    const int removed = (int) (found - siblings.begin());
    Layer* subLayer = subRow->subLayer;
    Layer* parentLayer = parentRow->getLayer();
    subLayer->deactivate();
    // The delegate is told to let go of the selection before the sub layer is deleted.
    if (delegate != nullptr)
        delegate->layerSelected(nullptr);
    subLayer->setSelectedInList(false);
    parentLayer->removeSubLayer(subLayer);
    siblings.erase(found);
    // The row is deleted before the sub layer it refers to. The sub layer is deleted here, unlike
    // a main layer, which removeRow hands to the manager.
    delete subRow;
    delete subLayer;
    if (siblings.empty())
        selectItem(parentRow, false, false);
    else
        selectItem(siblings[(size_t) juce::jmin(removed, (int) siblings.size() - 1)], false, false);
    layerManager->layerChanged(parentLayer, true);
}

void LayerController::removeRow(LayerItem* row)
{
    const auto found = std::find(rows.begin(), rows.end(), row);
    if (found == rows.end())
        return;
    const int removed = (int) (found - rows.begin());
    Layer* layer = row->getLayer();
    layer->deactivate();
    rows.erase(found);
    delete row;
    layerManager->removeLayer(layer);
    // The row below is selected next: removing row 3 selects 2, and removing row 0 selects the new
    // row 0.
    if (rows.empty())
        selectItem(nullptr, false, false);
    else
        selectItem(rows[(size_t) juce::jlimit(0, (int) rows.size() - 1, removed - 1)], false, false);
    layerManager->requestRender(nullptr);
}

void LayerController::removeItem(LayerItem* item)
{
    if (item == nullptr || layerManager == nullptr)
        return;
    finishPreview();
    if (auto* subRow = dynamic_cast<SubLayerItem*>(item))
        removeSubRow(subRow);
    else
        removeRow(item);
    // Recreates the rows, so the item passed in and any other row pointer held by a caller are
    // invalid from here on. The selection made just before is kept by the layers.
    update();
    tellListeners(nullptr);
}

void LayerController::removeItemAt(int index)
{
    // The index counts from the lowest layer, and one out of range is ignored.
    if (index >= 0 && index < (int) rows.size())
        removeItem(rows[(size_t) index]);
}

void LayerController::removeItemForLayer(Layer* layer)
{
    if (layer != nullptr)
        removeItem(findItemForLayer(layer));
}

void LayerController::updateAllRows()
{
    for (auto* row : rows)
        row->update();
}

void LayerController::tellListeners(Layer* layer)
{
    // Loops over a copy, so a listener may add or remove listeners while it is being called. One
    // removed during the loop can still be called from the copy and must stay alive until the loop
    // ends.
    for (auto* listener : std::vector<LayerPanelListener*>(listeners))
        listener->layerPanelChanged(layer);
}

void LayerController::selectItem(LayerItem* item, bool multi, bool fromUser)
{
    if (layerManager == nullptr)
        return;
    if (item == nullptr)
    {
        // Clearing the selection informs the delegate but not the listeners; removeItem tells them
        // itself.
        layerManager->selectLayer(nullptr, true);
        if (delegate != nullptr)
            delegate->layerSelected(nullptr);
        updateAllRows();
        updateAddSubLayerButton();
        return;
    }
    // When the current selection is a sub layer, adding to it is turned into a plain selection, so
    // that a sub layer is not combined with other layers.
    if (auto* current = layerManager->getSelectedLayer(); multi && current != nullptr && current->getParent() != nullptr)
        multi = false;

    auto* subRow = dynamic_cast<SubLayerItem*>(item);
    Layer* layer = item->getLayer();
    // A selected sub layer must be visible, so a collapsed parent is opened first.
    if (subRow != nullptr && ! subRow->parentRow->getLayer()->subLayersShown)
    {
        subRow->parentRow->getLayer()->subLayersShown = true;
        subRow->parentRow->updateDisclosure();
        animateRelayout();
        resized();
    }

    if (subRow == nullptr && multi)
    {
        if (layer->isSelectedInList())
            layerManager->deselectLayers(layer, false);
        else
            layerManager->selectLayer(layer, false);
        const auto selected = layerManager->getSelectedLayers();
        // The delegate gets a layer only when exactly one is left. With A and B selected,
        // switching B off passes A; switching off the last one passes null.
        if (delegate != nullptr)
            delegate->layerSelected(selected.size() != 1 ? nullptr : (layer->isSelectedInList() ? layer : selected.front()));
        updateAllRows();
    }
    else
    {
        // Nothing changes when the item is already the selection. A main layer must be the only
        // one selected, so choosing one row out of several still reduces the selection to it.
        if (subRow == nullptr ? isOnlySelection(layerManager->getSelectedLayers(), layer) : layer->isSelectedInList())
            return;
        layerManager->selectLayer(layer, true);
        if (delegate != nullptr)
            delegate->layerSelected(layer);
        updateAllRows();
        if (auto* remove = findButton("removeLayerButton"))
            remove->setEnabled(subRow != nullptr || ! layer->mustBeFirstLayer());
    }
    tellListeners(layer);
    updateAddSubLayerButton();
    // Scrolls only for a selection made by the program; one made by the user leaves the view where
    // it is.
    if (! fromUser)
        scrollToSelectedItem();
}

void LayerController::selectItemForLayer(Layer* layer, bool multi)
{
    if (layer == nullptr)
        return selectItem(nullptr, multi, false);
    // A layer without a row leaves the selection as it is, whereas null clears it.
    if (auto* item = findItemForLayer(layer))
        selectItem(item, multi, false);
}

void LayerController::deselectAll()
{
    selectItemForLayer(nullptr, false);
}

void LayerController::selectAllLayers()
{
    if (layerManager == nullptr)
        return;
    layerManager->selectLayer(nullptr, true);
    for (auto* row : rows)
    {
        layerManager->selectLayer(row->getLayer(), false);
        // The delegate gets null here even if there is just one row.
        if (delegate != nullptr)
            delegate->layerSelected(nullptr);
        row->update();
    }
    tellListeners(rows.empty() ? nullptr : rows.front()->getLayer());
    updateAddSubLayerButton();
}

LayerItem* LayerController::getSelectedItem() const
{
    for (auto* row : rows)
    {
        // Sub rows are looked at before their own row, and rows from the lowest up, so with
        // several selected the lowest one is returned.
        for (auto* subRow : row->getSubRows())
            if (subRow->getLayer()->isSelectedInList())
                return subRow;
        if (row->getLayer()->isSelectedInList())
            return row;
    }
    return nullptr;
}

LayerItem* LayerController::findItemForLayer(Layer* layer) const
{
    for (auto* row : rows)
        if (row->getLayer() == layer)
            return row;
    for (auto* row : rows)
        for (auto* subRow : row->getSubRows())
            if (subRow->getLayer() == layer)
                return subRow;
    return nullptr;
}

LayerItem* LayerController::findTargetRowForSubLayer() const
{
    int selectedCount = 0;
    LayerItem* candidate = nullptr;
    for (auto* row : rows)
    {
        if (row->getLayer()->isSelectedInList())
            ++selectedCount, candidate = row;
        // A selected sub layer makes its parent row the candidate, so a new effect goes to the
        // same main layer.
        for (auto* subRow : row->getSubRows())
            if (subRow->getLayer()->isSelectedInList())
                ++selectedCount, candidate = row;
    }
    // Layers and sub layers are counted together: with none or several selected the target would
    // be unclear, and null disables the button.
    if (selectedCount != 1)
        return nullptr;
    const auto* layer = candidate->getLayer();
    return layer->acceptsSubLayers() && (layer->acceptsSubLayerOfKindA() || layer->acceptsSubLayerOfKindB()) ? candidate : nullptr;
}

void LayerController::updateAddSubLayerButton()
{
    auto* button = findButton("addSubLayerButton");
    if (button == nullptr)
        return;
    const bool any = ! subLayerEffectRegistry().empty();
    // Hidden when no effect is registered; merely disabled when the selection cannot take one.
    button->setVisible(any);
    button->setEnabled(any && findTargetRowForSubLayer() != nullptr);
}

void LayerController::animateRelayout()
{
    int y = 0;
    for (int i = (int) rows.size() - 1; i >= 0; --i)
    {
        auto* row = rows[(size_t) i];
        row->animateSubRows();
        // An expression would hold the row at its old place, so it is removed before the animation
        // takes over the bounds.
        removeBoundsExpression(*row);
        animator.animateComponent(row, { 0, y, row->getWidth(), row->getTotalHeight() }, row->getAlpha(),
                                  relayoutMilliseconds, false, 0.5, 0.5, 0);
        y += row->getTotalHeight() + 1;
    }
    // Once the 175 milliseconds are over, timerCallback fades the rows in, which brings up a new
    // row that was placed at alpha 0.
    startTimer(fadeTimer, 175);
}

void LayerController::scrollToSelectedItem()
{
    auto* item = getSelectedItem();
    if (scroller == nullptr || item == nullptr)
        return;
    // A sub row lies inside its parent row, so its bounds are converted to the container's
    // coordinates before they are compared with the view.
    const auto bounds = rowContainer->getLocalArea(item, item->getLocalBounds());
    const auto visible = scroller->getViewArea();
    if (bounds.getY() < visible.getY())
        scroller->setViewPosition(0, bounds.getY());
    else if (bounds.getBottom() > visible.getBottom())
        scroller->setViewPosition(0, juce::jmax(0, bounds.getBottom() - visible.getHeight()));
}

void LayerController::updateAddLayerButton()
{
    auto* add = findButton("addLayerButton");
    if (maxLayerCount < 0 || add == nullptr || findButton("duplicateLayerButton") == nullptr
        || findButton("removeLayerButton") == nullptr)
        return;
    add->setEnabled((int) rows.size() < maxLayerCount);
}

void LayerController::addListener(LayerPanelListener* listener)
{
    // Removing first means a listener added twice is called once, in its latest position.
    removeListener(listener);
    listeners.push_back(listener);
}

void LayerController::removeListener(LayerPanelListener* listener)
{
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void LayerController::timerCallback(int timerId)
{
    // Stopping the timer first makes each one fire once per start.
    stopTimer(timerId);
    if (timerId == fadeTimer)
        for (auto* row : rows)
            animator.fadeIn(row, 150);
    else if (timerId == dragGroupTimer)
        group = true;
    else if (timerId == dragEndTimer)
        dragEnded();
}

//==============================================================================
namespace
{
    LayerPanelArea* makeLayerController(LayerControllerDelegate& delegate, LayerManager* layers)
    {
        auto* panel = new LayerController();
        // The panel keeps the address of the delegate, which must outlive it. The list stays empty
        // until update is called.
        panel->delegate = &delegate;
        panel->layerManager = layers;
        return panel;
    }
}

void installLayerPanel()
{
    // Registers the maker function for later use; no panel is created here.
    installLayerPanelMaker(&makeLayerController);
    installLayerRows();
}
