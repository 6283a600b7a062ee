#pragma once
// The layer panel: the document's layer stack as rows, the top layer first, where the user
// selects layers (one, or several with Ctrl held) and sub-layer effects. It rebuilds its rows
// from the stack whenever the main component changes the stack, and adds or removes rows as
// layers come and go.
#include "app/LayerPanelArea.h"
#include "widgets/SxEaseComponentAnimator.h"
#include "widgets/SxPopoverComboBox.h"

#include <memory>
#include <vector>

class Layer;
class LayerItem;
class LayerManager;
class SubLayerItem;
class SxCallOutBox;
class SxScroller;

class LayerPanelListener
{
public:
    virtual ~LayerPanelListener() = default;
    // After a selection, an addition or a removal; null after a removal.
    virtual void layerPanelChanged(Layer* layer) = 0;
};

class LayerController : public LayerPanelArea,
                        public juce::Button::Listener,
                        public SxControlChangedCallback,
                        public juce::MultiTimer,
                        public SxPopoverComboBoxCallback
{
public:
    static constexpr int dragGroupTimer = 100;
    static constexpr int fadeTimer = 150;
    static constexpr int dragEndTimer = 1000;
    static constexpr int relayoutMilliseconds = 150;

    LayerController();
    ~LayerController() override;

    virtual LayerItem* getSelectedItem() const;
    juce::Component* addLayerRow(Layer* layer, int index) override;
    void selectAllLayers() override;
    virtual void deselectAll();
    virtual void selectItemForLayer(Layer* layer, bool multi);
    virtual void selectItem(LayerItem* item, bool multi, bool fromUser);
    virtual void removeItem(LayerItem* item);
    virtual void removeItemAt(int index);
    virtual void removeItemForLayer(Layer* layer);
    virtual void animateRelayout();
    virtual LayerItem* findItemForLayer(Layer* layer) const;
    void updateAddLayerButton() override;
    // The index of the row slot nearest to the row's centre; on a tie the higher row.
    virtual int dropIndexAt(LayerItem* row) const;
    virtual void addListener(LayerPanelListener* listener);
    virtual void removeListener(LayerPanelListener* listener);
    void scrollToSelectedItem() override;
    virtual void rebuildRows();
    virtual void buildPanel();

    LayerItem* findTargetRowForSubLayer() const;
    void updateAddSubLayerButton();

    void update() override;
    void resized() override;
    void controlChanged(juce::Component* control) override;
    void buttonClicked(juce::Button* button) override { controlChanged(button); }
    void timerCallback(int timerId) override;
    void popoverItemSelected(SxPopoverComboBox* popover, int index) override;
    void popoverClosed(SxPopoverComboBox*) override {}

    // A press on a row arms a reorder; a drag scrolls the list until the pointer rested
    // 400 ms (or the press was in the grip area), then moves the row or the selected block.
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    // Moves the collected rows (one row: to index t) and their layers while a reorder runs.
    void moveDraggedRows(int t, const std::vector<LayerItem*>& moving, LayerItem* dragged);
    // The block of selected rows takes its place under the dragged row; the stack follows.
    void reorderGroup(const std::vector<LayerItem*>& moving, LayerItem* dragged);
    // The selected rows shown above (below) the row, top-down.
    std::vector<LayerItem*> collectSelectedRowsAbove(LayerItem* row) const;
    std::vector<LayerItem*> collectSelectedRowsBelow(LayerItem* row) const;
    void resetLayersConfirmed(int result);

    int getLowestChangedIndex() const noexcept { return lowestChangedIndex; }
    juce::Component* getDragShadow() const noexcept { return dragShadow; }
    SxPopoverComboBox* getPopover() const noexcept { return popover.get(); }
    SxCallOutBox* getSubLayerEffectBox() const noexcept { return subLayerEffectBox; }

    const std::vector<LayerItem*>& getRows() const noexcept { return rows; }
    SxScroller* getScroller() const noexcept { return scroller; }
    juce::Component* getRowContainer() const noexcept { return rowContainer; }
    juce::Button* findButton(const juce::String& name) const;

    LayerControllerDelegate* delegate = nullptr;
    LayerManager* layerManager = nullptr;
    int maxLayerCount;

private:
    void addTitleBarButton(const juce::String& name, const juce::String& normal, const juce::String& down,
                           bool keepProportions, const juce::String& tooltip, const juce::String& bounds);
    void fitRowContainer(int total);
    int totalRowHeight() const;
    void updateAllRows();
    void tellListeners(Layer* layer);
    void enableRemoveButtonFor(const std::vector<LayerItem*>& selectedRows);
    // Ends a running preview: the render thread walks the stack the panel is about to change.
    void finishPreview();
    void removeSubRow(class SubLayerItem* subRow);
    void removeRow(LayerItem* row);
    // The first row (from the bottom) that is selected or holds a selected sub-row; -1 for none.
    int insertionIndexForNewRow() const;
    bool hasWorkImage() const;
    std::vector<LayerItem*> rowsTopDown() const;
    void rebuildStackFromRows();
    void animateRowTo(LayerItem* row, int y);
    void startSubRowDrag(SubLayerItem* subRow, const juce::MouseEvent& event);
    void dragSubRow(const juce::MouseEvent& event);
    void releaseSubRow();
    void dragRows(const juce::MouseEvent& event);
    void releaseRows(const juce::MouseEvent& event);
    std::vector<LayerItem*> collectMovingRows() const;
    void makeDragShadow();
    void dragEnded();

    // A new row of the panel, built, named and see-through until the relayout fades it in.
    void placeNewRow(LayerItem* row);

    // The title bar's commands.
    void addSubRowFor(LayerItem* target, Layer* subLayer, int index);
    void addSubLayerEffect(int registryIndex);
    void showSubLayerEffectList();
    void closeSubLayerEffectBox();
    void removeSelected();
    void showDuplicatePopover();
    void duplicateSubRow(SubLayerItem* subRow);
    void duplicateOneLayer();
    void duplicateSelectedLayers();
    void askToResetLayers();
    Layer* makeCopyOf(Layer* layer, bool stackLayer) const;
    void saveUndoState();
    void giveFocusToCanvas();

    EaseComponentAnimator animator;
    std::vector<LayerItem*> rows;
    std::vector<LayerPanelListener*> listeners;
    SxScroller* scroller = nullptr;
    SxComponent* rowContainer = nullptr;
    juce::Component* dragShadow = nullptr;
    LayerItem* draggedRow = nullptr;
    SubLayerItem* draggedSubRow = nullptr;
    LayerItem* draggedSubRowParent = nullptr;
    int subRowStartIndex = 0;
    int grabOffset = 0;
    bool moved = false;
    bool group = false;
    juce::Point<int> mouseDownPoint;
    int lastDragY = 0;
    int draggedRowY = 0;
    int draggedRowHeight = 0;
    int lowestChangedIndex = -1;

    std::unique_ptr<SxPopoverComboBox> popover;
    SxCallOutBox* subLayerEffectBox = nullptr;
    juce::Component* subLayerEffectContent = nullptr;
};

// The prototypes of the sub-layer effects that "addSubLayerButton" offers (not owned); the
// program registers none, so the button stays hidden.
std::vector<Layer*>& subLayerEffectRegistry();
void registerSubLayerEffect(Layer* prototype);
void unregisterSubLayerEffect(Layer* prototype);

// Makes the layer panel and the layers' rows the ones the main component uses.
void installLayerPanel();
