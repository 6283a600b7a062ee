/*
 * Keeps one maker function for the panel and one for its rows, both null until installed; the
 * create functions forward to them or return null, and a later install replaces the earlier maker.
 */
#include "LayerPanelArea.h"

namespace
{
    LayerPanelMaker installedPanelMaker = nullptr;
    LayerListItemMaker installedRowMaker = nullptr;
}

void installLayerPanelMaker(LayerPanelMaker maker)
{
    installedPanelMaker = maker;
}

LayerPanelArea* createLayerPanel(LayerControllerDelegate& delegate, LayerManager* layers)
{
    return installedPanelMaker != nullptr ? installedPanelMaker(delegate, layers) : nullptr;
}

void installLayerListItemMaker(LayerListItemMaker maker)
{
    installedRowMaker = maker;
}

juce::Component* createLayerListItemFor(Layer& layer)
{
    return installedRowMaker != nullptr ? installedRowMaker(layer) : nullptr;
}
