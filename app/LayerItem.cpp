/*
 * Builds a layer's panel row and passes control changes on to the layer. The constructor gives a
 * provisional size, so buildRow must follow to set the final height and make the blend-mode combo.
 * The row owns neither the layer nor the mode it points to, so both must outlive its use.
 */
#include "LayerItem.h"
#include "Layer.h"

#include "colour/SxBlendModes.h"
#include "widgets/SxComboBox.h"
#include "widgets/SxComponentTree.h"

LayerItem::LayerItem(Layer& owner) : layer(owner)
{
    setSize(256, rowHeight);
}

LayerItem::~LayerItem() = default;

void LayerItem::buildRow()
{
    // The virtual height, out of the constructor's reach for subclasses, applies here: a
    // blend-mode row grows from 41 to 61.
    setSize(getWidth(), getRowHeight());
}

void LayerItem::controlChanged(juce::Component* control)
{
    layer.controlChanged(control);
}

//==============================================================================
CompositeModeLayerItem::CompositeModeLayerItem(Layer& owner, int* mode) : LayerItem(owner), compositeMode(mode)
{
}

void CompositeModeLayerItem::buildRow()
{
    LayerItem::buildRow();

    modeCombo = std::make_unique<SxComboBox>("paintComboBox", 120, false);
    auto& combo = *modeCombo;
    combo.setColour(juce::ComboBox::backgroundColourId, juce::Colours::white);
    combo.setColour(juce::ComboBox::textColourId, juce::Colours::black);
    combo.setColour(juce::PopupMenu::backgroundColourId, juce::Colour(255, 255, 255));
    combo.setColour(juce::PopupMenu::highlightedBackgroundColourId, juce::Colour(139, 139, 139));
    combo.setColour(juce::PopupMenu::textColourId, juce::Colours::black);
    combo.setColour(juce::PopupMenu::highlightedTextColourId, juce::Colours::black);
    combo.setColour(0x1000af0, juce::Colours::white);
    combo.setTooltip("Controls Layer Opacity");
    addAndMakeVisible(combo);
    setBoundsExpression(combo, "80, 38, left + 100, top + 17");
    combo.addListener(this);

    // Ids start at 1 because JUCE reserves 0 for no selection.
    for (int mode = 0; mode < compositeModeCount; ++mode)
        combo.addItem(getCompositeModeName((CompositeMode) mode), mode + 1);
    // Selecting silently keeps building the row from reaching the layer as a change.
    combo.setSelectedId(compositeMode != nullptr ? *compositeMode + 1 : 1, juce::dontSendNotification);
}

void CompositeModeLayerItem::controlChanged(juce::Component* control)
{
    // Stored before forwarding, so the layer already sees the new mode; id 3 stores 2.
    if (control != nullptr && control == modeCombo.get() && compositeMode != nullptr)
        *compositeMode = modeCombo->getSelectedId() - 1;
    LayerItem::controlChanged(control);
}
