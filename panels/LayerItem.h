#pragma once
// The rows of the layer panel: one per layer of the stack, with its visibility switch, its
// editable name, its opacity, its source-image button and the rows of its sub-layer effects
// (the last sub-layer shown on top). The rows never reorder the stack themselves: selection
// goes through the panel.
#include "widgets/SxComponent.h"
#include "widgets/SxEaseComponentAnimator.h"

#include <vector>

class Layer;
class LayerController;
class LayerItem;
class SelectSourceWizard;
class SxComboBox;
class SxImageButton;
class SxImageComponent;
class SxLabel;
class SxSliderBase;

class LayerCenterItemCallback
{
public:
    virtual ~LayerCenterItemCallback() = default;
    virtual void layerNameEdited(const juce::String& name) = 0;
};

// What a source wizard tells the row that opened it; the rows do nothing with either.
class SelectSourceDelegate
{
public:
    virtual void sourceNotification() {}
    virtual void sourceImageChanged() {}
    virtual ~SelectSourceDelegate() = default;
};

// The name of a row over its background; a single click on a selected row's name edits it.
class LayerCenterItem : public SxComponent, public juce::Button::Listener, public juce::Label::Listener
{
public:
    LayerCenterItem(const juce::String& nameText, LayerCenterItemCallback* callback);

    virtual void buttonHandler(juce::Button*) {}
    virtual void buildContent();

    void buttonClicked(juce::Button* button) override { buttonHandler(button); }
    void labelTextChanged(juce::Label* label) override;
    void mouseDown(const juce::MouseEvent&) override {}
    void mouseDrag(const juce::MouseEvent&) override {}
    void mouseUp(const juce::MouseEvent& event) override;

    SxLabel* getLabel() const noexcept { return label; }

    juce::String nameText;
    LayerCenterItemCallback* callback;
    LayerItem* row = nullptr;

protected:
    // The name label, the item listening to its edits and its clicks.
    void addNameLabel(const juce::String& bounds, bool withChildren);

    SxLabel* label = nullptr;
};

class SubLayerCenterItem : public LayerCenterItem
{
public:
    using LayerCenterItem::LayerCenterItem;
    void buildContent() override;
};

// The triangle that folds a row's sub-rows: right when folded, down when shown.
class SubLayerDisclosureButton : public juce::Button
{
public:
    SubLayerDisclosureButton() : juce::Button("subLayerDisclosureButton") {}
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
};

class LayerItem : public SxComponent,
                  public juce::Button::Listener,
                  public SxControlChangedCallback,
                  public juce::MultiTimer,
                  public LayerCenterItemCallback,
                  public juce::Slider::Listener,
                  public juce::ComboBox::Listener,
                  public SelectSourceDelegate
{
public:
    static constexpr int rowHeight = 41;
    static constexpr int subRowHeight = 26;
    static constexpr int fadeTimer = 150;

    explicit LayerItem(Layer* layer);
    ~LayerItem() override;

    virtual int getRowHeight() const { return rowHeight; }
    virtual int getTotalHeight() const;
    virtual bool hasSelectedSubLayer() const;
    virtual void buildRow();
    virtual juce::String getRowImage(bool selected) const;
    virtual int getSubLayerCount() const;
    // Null, and nothing changed, when the layer refuses the sub-layer.
    virtual class SubLayerItem* addSubLayerRow(Layer* subLayer, int index);
    // Moves the sub-row and its sub-layer to the index, kept inside the sub-row's own group
    // (BEFORE or AFTER); the others slide to their slots. Renders nothing: the release does.
    virtual void moveSubLayer(int index, class SubLayerItem* subRow);
    virtual void animateSubRows();
    // The index of the sub-row slot nearest to the component's centre.
    virtual int dropIndexAt(juce::Component* component) const;
    virtual void hideVisibilityCheckbox();
    virtual void openSourceWizard();

    void update() override;
    void controlChanged(juce::Component* control) override;
    void timerCallback(int timerId) override;
    void layerNameEdited(const juce::String& name) override;
    void buttonClicked(juce::Button* button) override { controlChanged(button); }
    void sliderValueChanged(juce::Slider* slider) override { controlChanged(slider); }
    void comboBoxChanged(juce::ComboBox* box) override { controlChanged(box); }

    void mouseDown(const juce::MouseEvent&) override {}
    void mouseDrag(const juce::MouseEvent&) override {}
    void mouseUp(const juce::MouseEvent& event) override;

    void updateDisclosure();
    Layer* getLayer() const noexcept { return layer; }
    const std::vector<class SubLayerItem*>& getSubRows() const noexcept { return subRows; }
    juce::Component* findControl(const juce::String& name) const;
    SelectSourceWizard* getSourceWizard() const noexcept { return sourceWizard; }
    EaseComponentAnimator& getAnimator() noexcept { return animator; }
    // The lowest and highest sub-row index of the kind; {-1, -1} when none has it.
    std::pair<int, int> subRowSpanOfKind(int kind) const;

    LayerController* panel = nullptr;
    bool dragging = false;

protected:
    // The checkbox pictures (normal and over, down) for the visibility shown.
    void setCheckboxImages(const juce::String& normal, const juce::String& down);
    void setBackgroundImage(const juce::String& name);
    void setTotalHeightInBounds(bool keepY);
    void saveUndoState();

    Layer* layer;
    bool firstOnly;
    EaseComponentAnimator animator;
    std::vector<class SubLayerItem*> subRows;
    SxImageComponent* background = nullptr;
    LayerCenterItem* centreItem = nullptr;
    SxSliderBase* opacitySlider = nullptr;
    SxImageButton* visibleCheckbox = nullptr;
    SubLayerDisclosureButton* disclosure = nullptr;
    SxImageButton* sourceButton = nullptr;
    SxComponent* subRowContainer = nullptr;
    SelectSourceWizard* sourceWizard = nullptr;

private:
    void addOpacitySlider();
    void addSourceButton();
    void addVisibilityCheckbox();
    void addSubRow(Layer* subLayer, int position, const juce::String& bounds);
    void toggleDisclosure();
    void toggleVisibility();
};

class SubLayerItem : public LayerItem
{
public:
    SubLayerItem(Layer* subLayer, LayerItem* parentRow);

    int getRowHeight() const override { return subRowHeight; }
    int getTotalHeight() const override { return subRowHeight; }
    void buildRow() override;
    void update() override;
    void controlChanged(juce::Component* control) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    Layer* subLayer;
    LayerItem* parentRow;
};

// The row of a layer that blends by its blend mode: the common row and the "paintComboBox"
// that chooses the mode (item id = mode + 1).
class CompositeModeLayerItem : public LayerItem
{
public:
    static constexpr int largeRowHeight = 61;

    CompositeModeLayerItem(Layer* layer, std::atomic<int>* compositeMode);

    int getRowHeight() const override { return largeRowHeight; }
    void buildRow() override;
    juce::String getRowImage(bool selected) const override;
    void controlChanged(juce::Component* control) override;

    SxComboBox* getModeComboBox() const noexcept { return modeCombo; }

private:
    std::atomic<int>* compositeMode;
    SxComboBox* modeCombo = nullptr;
};

// The row a layer makes for the panel: by its blend-mode support; the caller owns it.
juce::Component* makeLayerListItem(Layer& layer);
// Makes the layers' rows the panel's ones (program start-up and tests).
void installLayerRows();
// The picture name a row's image component or button shows (tests and checks).
juce::String getShownPictureName(const juce::Component& component);
