#pragma once
#include "BrushPointListAddon.h"

#include "app/SxTool.h"
#include "pickers/SxLabelSliderPro.h"

class SxLayoutComponent;

// The point-list add-on with rows of its own in the effect's control panel: a tool strip with
// the two tools and a reset button, the brush size and opacity sliders, the B, O, E, "[" and
// "]" keys, and the brush and the chosen tool saved with the layer.
class BrushPointListAddonEffectUI : public BrushPointListAddon,
                                    public juce::Slider::Listener,
                                    public juce::Button::Listener,
                                    public SxToolCallback
{
public:
    static constexpr float toolSoftness = 0.2f;

    BrushPointListAddonEffectUI(Layer& owner, int initialMaskFilled);
    ~BrushPointListAddonEffectUI() override;

    bool keyPressed(int keyCode) override;
    // The panel's rows; the tool chosen last becomes the canvas's current tool.
    virtual void buildControls(SxLayoutComponent* panel);

    bool controlChanged(juce::Component* control) override;
    // The two tools, once.
    void createTools() override;
    void addTools(Layer* target) override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) override;

    void sliderValueChanged(juce::Slider* slider) override { controlChanged(slider); }
    void buttonClicked(juce::Button* button) override { controlChanged(button); }
    void toolSelectionChanged(SxTool* tool, bool selected) override;

    // 0 "brushOnTool", 1 "brushOffTool".
    int getSelectedTool() const noexcept { return selectedTool; }
    SxProBrushSizeSlider* getSizeSlider() const noexcept { return sizeSlider.getComponent(); }
    SxLabelSliderPro* getOpacitySlider() const noexcept { return opacitySlider.getComponent(); }

private:
    void addToolStrip(SxLayoutComponent& panel);
    void addSliders(SxLayoutComponent& panel);
    void makeCurrent(SxTool* tool);
    // Both tools take the shared size and opacity and rebuild their cursors.
    void applyBrush();

    int selectedTool = 0;
    juce::Component::SafePointer<SxProBrushSizeSlider> sizeSlider;
    juce::Component::SafePointer<SxLabelSliderPro> opacitySlider;
    bool controlsReady = false;
};
