#pragma once
// The layer panel's row of one layer. The shell makes the row (Layer::createLayerListItem);
// the layer panel fills in its common controls and shows it.
#include "widgets/SxComponent.h"

class Layer;
class SxComboBox;

class LayerItem : public SxComponent, public juce::ComboBox::Listener
{
public:
    static constexpr int rowHeight = 41;

    explicit LayerItem(Layer& layer);
    ~LayerItem() override;

    // Makes the row's controls; the common ones come with the layer panel.
    virtual void buildRow();
    virtual int getRowHeight() const { return rowHeight; }
    // A layer that renders while hidden has no visibility switch.
    void setVisibilityToggleShown(bool shown) noexcept { visibilityToggleShown = shown; }
    bool isVisibilityToggleShown() const noexcept { return visibilityToggleShown; }

    // A control of the row changed: what the row does not handle itself goes to the layer.
    virtual void controlChanged(juce::Component* control);
    void comboBoxChanged(juce::ComboBox* box) override { controlChanged(box); }

    Layer& getLayer() const noexcept { return layer; }

private:
    Layer& layer;
    bool visibilityToggleShown = true;
};

// The row of a layer that blends by its blend mode: the common row and the "paintComboBox"
// that chooses the mode (item id = mode + 1).
class CompositeModeLayerItem : public LayerItem
{
public:
    static constexpr int rowHeight = 61;

    CompositeModeLayerItem(Layer& layer, int* compositeMode);

    void buildRow() override;
    int getRowHeight() const override { return rowHeight; }
    void controlChanged(juce::Component* control) override;

    SxComboBox* getModeComboBox() const noexcept { return modeCombo.get(); }

private:
    int* compositeMode;
    std::unique_ptr<SxComboBox> modeCombo;
};
