#pragma once
// The placed decorations of every layer at once: the items of each layer above the picture
// that keeps a placed-item list are edited together, and an item counts as selected exactly
// when its layer is selected in the layer panel. A press selects the item's layer (Ctrl adds
// layers), a rubber band selects the layers it touches, the close icon and Delete remove the
// selected layers; corners rotate and scale, edges resize free-form items, the body moves
// (Shift: along one axis), arrow keys nudge. Each change goes to the owning layer. Message
// thread only.
#include "tools/SxFunStuffPlacementTool.h"

#include <vector>

class Layer;
class LayerController;
class LayerManager;

// Told by whoever changes the layers, so the tool rebuilds its selection frame.
class LayerChangedDelegate
{
public:
    virtual ~LayerChangedDelegate() = default;
    virtual void layerChanged() {}
};

class SxLayerFunStuffPlacementTool : public SxFunStuffPlacementTool, public LayerChangedDelegate
{
public:
    // dragMode values beyond the placement tool's own.
    enum LayerIconMode : int { lockIconPress = 103, resetIconPress = 104 };
    enum MoveAxis : int { axisFree = 0, axisHorizontal = 1, axisVertical = 2 };
    // A Shift move keeps to one axis once the pointer is this far (image pixels) from its start.
    static constexpr float axisLockDistance = 10.0f;
    static constexpr float iconSpacing = 34.0f;

    SxLayerFunStuffPlacementTool(const juce::String& name, const juce::Image& normal, const juce::Image& over,
                                 const juce::Image& down);
    ~SxLayerFunStuffPlacementTool() override;

    virtual PathPoint getLayerItemIconPosition(SxFunItem* item, float spacing, int icon);
    virtual bool isLayerItemTopEdgeLong(SxFunItem* item);
    virtual SxRectF getItemsBounds(std::vector<SxFunItem*> items);
    virtual Layer* findItemLayer(const SxFunItem* item);
    virtual SxFunStuffPlacementToolCallback* findItemOwner(const SxFunItem* item);
    virtual bool isItemOnSelectedLayer(const SxFunItem* item);
    virtual std::vector<SxFunItem*> getAllLayerItems();
    virtual Layer* getItemLayer(const SxFunItem* item) { return findItemLayer(item); }
    virtual void paintLayerItemFrame(juce::Graphics& g, const SxRectF& clip, SxFunItem* item, bool selected,
                                     bool withEdgeHandles, bool locked, float alpha);
    virtual void selectItemLayer(SxFunItem* item, bool addToSelection);
    virtual void removeSelectedItemLayers();
    virtual void resetSelectedItems();
    virtual void reportSelectedItemsChanged(bool finished);
    virtual void renderDocumentRegion(const SxRectF& imageRect, bool duringGesture);
    virtual void setOptionPanelShown(bool shown);
    virtual void reportSelectedItem();
    virtual void reportNudgedItemsChanged(bool finished);

    std::vector<SxFunItem*> getSelectedLayerItems();

    void setSelected(bool shouldBeSelected) override;
    void paintOverlay(juce::Graphics& g, const SxRectF& displayedRect) override;
    bool viewKeyPressed(const juce::KeyPress& key) override;
    void viewMouseUp(const juce::MouseEvent& event) override;
    void viewMouseMove(const juce::MouseEvent& event) override;
    void viewMouseDown(const juce::MouseEvent& event) override;
    void viewMouseDrag(const juce::MouseEvent& event) override;
    void viewMouseEnter(const juce::MouseEvent& event) override;
    void viewMouseExit(const juce::MouseEvent& event) override;
    void paintEdgeHandles(juce::Graphics& g, const SxRectF& clip, SxPlacement* placement) override;
    bool hitTestPlacement(const PathPoint& imagePoint) override;
    void bringSelectedToFront() override {}
    void sendSelectedToBack() override {}
    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerId) override;

    // LayerChangedDelegate: the frame follows the new selection of layers.
    void layerChanged() override;

    SxFunItem* getPressedItem() const noexcept { return pressedItem; }
    SxFunItem* getHoveredLayerItem() const noexcept { return hoveredLayerItem; }
    const SxPlacement& getLayerSelectionFrame() const noexcept { return layerSelectionFrame; }
    int getMoveAxis() const noexcept { return moveAxis; }
    const std::vector<SxFunItem*>& getNudgedItems() const noexcept { return nudgedItems; }

    // Not owned; the owner sets both. Without a panel the tool finds no items.
    LayerManager* layerManager = nullptr;
    LayerController* layerPanel = nullptr;
    bool outlineOtherItems = false;
    bool highlightHoveredLayerItem = true;
    bool paintDuringRender = true;
    // Each move and nudge step is also told to the owners, unfinished.
    bool reportDragSteps = false;

private:
    // Drops every pointer to an item that no layer lists any more (its layer was removed).
    void forgetGoneItems();
    // The locks the items' owners render them under, each once, in one order: the tool holds
    // them while it changes the items, never while it reports to the owners.
    std::vector<juce::CriticalSection*> itemLocksOf(const std::vector<SxFunItem*>& items);
    void updateCornersOf(SxFunItem& item);
    void takeCopiesAtPress();
    void rebuildLayerFrame();
    void resetLayerFrame();
    bool withinReach(const PathPoint& viewPoint, const PathPoint& imagePoint) const;
    SxFunItem* topmostUnlockedAt(const std::vector<SxFunItem*>& items, const PathPoint& imagePoint);
    bool pressFrameOfSeveral(const PathPoint& viewPoint, const PathPoint& imagePoint);
    // False when the press misses the item and its handles: selection by click follows.
    bool pressSingleItem(SxFunItem& item, const PathPoint& viewPoint, const PathPoint& imagePoint);
    void selectByClick(const PathPoint& imagePoint, bool ctrl);
    void dragRubberBandTo(const PathPoint& imagePoint);
    void moveSingle(SxFunItem& item, const PathPoint& imagePoint, bool shift);
    void moveSeveral(const std::vector<SxFunItem*>& items, const PathPoint& imagePoint, bool shift);
    void fixAxis(float dx, float dy, bool shift);
    void cornerSingle(SxFunItem& item, const PathPoint& imagePoint, bool shift);
    // Returns the image area to refresh.
    SxRectF cornerSeveral(const std::vector<SxFunItem*>& items, const PathPoint& imagePoint, bool shift);
    SxRectF dirtyMargin(const SxRectF& rect, const std::vector<SxFunItem*>& items) const;
    void refreshDirty(const SxRectF& imageRect);
    void releaseRubberBand(bool ctrl);
    void releaseGesture(const juce::MouseEvent& event, const std::vector<SxFunItem*>& selected);
    bool nudgeItems(const juce::KeyPress& key);
    void pressRemoveLayerButton();
    void paintItemIcons(juce::Graphics& g, SxFunItem& item);
    void paintFrame(juce::Graphics& g, const SxRectF& clip, SxPlacement& frame, bool selected, bool withEdgeHandles,
                    bool locked, float alpha);
    bool repaintsWhileDragging();
    bool fullRenderRunning() const;

    SxFunItem* pressedItem = nullptr;
    SxFunItem* hoveredLayerItem = nullptr;
    std::vector<SxPlacement> itemsAtPress;
    std::vector<SxFunItem*> nudgedItems;
    std::vector<SxPlacement> nudgeStartCopies;
    int moveAxis = axisFree;
    SxPlacement layerSelectionFrame, previousFrame;
    PathPoint pressPoint { 0.0f, 0.0f, 1.0f };
    PathPoint lastPointer { 0.0f, 0.0f, 1.0f };
    PathPoint pointerView { -1000.0f, -1000.0f, 1.0f };
};
