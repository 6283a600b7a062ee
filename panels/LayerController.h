#pragma once
// The layer panel: the document's layer stack as rows, the top layer first, where the user
// selects layers (one, or several with Ctrl held) and sub-layer effects. It rebuilds its rows
// from the stack whenever the main component changes the stack, and adds or removes rows as
// layers come and go.
#include "app/LayerPanelArea.h"
#include "widgets/SxEaseComponentAnimator.h"
#include "widgets/SxPopoverComboBox.h"

#include <vector>

class Layer;
class LayerItem;
class LayerManager;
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
    void popoverItemSelected(SxPopoverComboBox*, int) override {}
    void popoverClosed(SxPopoverComboBox*) override {}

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

    EaseComponentAnimator animator;
    std::vector<LayerItem*> rows;
    std::vector<LayerPanelListener*> listeners;
    SxScroller* scroller = nullptr;
    SxComponent* rowContainer = nullptr;
    juce::Component* dragShadow = nullptr;
    LayerItem* draggedRow = nullptr;
};

// Makes the layer panel and the layers' rows the ones the main component uses.
void installLayerPanel();
