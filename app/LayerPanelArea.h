#pragma once
// The layer panel of a multi-layer document: what the main component holds and calls of it,
// and what the panel asks of the main component. The real panel and its rows sit above this
// library (panels/), which installs their makers at start-up; without them a multi-layer
// document simply has no panel and its layers make no rows.
#include "widgets/SxDisplayComponents.h"

class Layer;
class LayerManager;
class SxPopoverComboBox;

// The main component's side of the layer panel.
class LayerControllerDelegate
{
public:
    virtual ~LayerControllerDelegate() = default;
    virtual void layerPanelReserved() {}
    // A new randomized layer of the prototype's class, linked, given the work image and
    // marked for rendering; the caller owns it until it joins a stack.
    virtual Layer* createLayerFromPrototype(Layer* prototype) = 0;
    // Shows the layer's controls in the control panel (nothing for null).
    virtual void layerSelected(Layer* layer) = 0;
    virtual void fillAddLayerMenu(SxPopoverComboBox* /*popover*/) {}
    virtual void addLayerMenuItemChosen(SxPopoverComboBox* /*popover*/, int /*index*/) {}
    virtual void showSaveLayerPresetDialog() {}
    virtual juce::StringArray getExtraLayerTypes() { return {}; }
    virtual bool canAddExtraLayerType(int /*index*/) { return true; }
    virtual void extraLayerTypeChosen(int /*index*/) {}
};

// The panel as the main component sees it. update() rebuilds its rows from the stack.
class LayerPanelArea : public SxColorComponent
{
public:
    using SxColorComponent::SxColorComponent;

    virtual void scrollToSelectedItem() = 0;
    virtual void selectAllLayers() = 0;
    virtual void updateAddLayerButton() = 0;
    // Puts the layer into the stack (above the selection for index -1, else on top) and
    // shows its row; returns the row.
    virtual juce::Component* addLayerRow(Layer* layer, int index) = 0;
};

using LayerPanelMaker = LayerPanelArea* (*) (LayerControllerDelegate& delegate, LayerManager* layers);
void installLayerPanelMaker(LayerPanelMaker maker);
// The installed maker's panel, or null when none is installed.
LayerPanelArea* createLayerPanel(LayerControllerDelegate& delegate, LayerManager* layers);

// Makes a layer's row of the panel (Layer::createLayerListItem); the caller owns it.
using LayerListItemMaker = juce::Component* (*) (Layer& layer);
void installLayerListItemMaker(LayerListItemMaker maker);
juce::Component* createLayerListItemFor(Layer& layer);
