#pragma once
// Slider rows for tool panels: a caption, a slider and a number box that shows the value as
// a whole number (a percentage for ranges up to 1) and takes a typed one. The owner hears a
// change only when a drag ends or a typed value is committed, never while the user drags.
#include "SxCallOutBox.h"
#include "SxEditableNumber.h"
#include "SxSlider.h"

class SxLabel;

class SxLabelSliderPro : public SxSlider, public EditableNumberCallback
{
public:
    static inline const juce::Colour hoverCaptionColour { 87, 195, 211 };

    // The popup parent is accepted for the callers' sake: the row shows no value bubble.
    SxLabelSliderPro(const juce::String& name, juce::Component* popupParent, const juce::String& caption);
    ~SxLabelSliderPro() override;

    // The owner's one listener (not owned); it is not registered with the slider itself.
    virtual void setSliderListener(juce::Slider::Listener* listener);
    virtual void setValue(double value, juce::NotificationType notification);
    // The slider's range; the number box follows it, in percent when max ≤ 1.
    virtual void setRange(double minimum, double maximum, double interval);
    virtual void setNumberRange(double minimum, double maximum, bool percent);
    virtual void updateNumberText();

    // Re-reads the model without notifying anybody, then shows it in the box.
    void update() override;

    void numberReturnPressed(juce::String text, int value) override;
    void numberFocusLost(juce::String text, int value) override;

    // The row listens to its own slider: a change only refreshes the number text.
    void sliderValueChanged(juce::Slider* slider) override;
    void sliderDragEnded(juce::Slider* slider) override;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;

    SxLabel& getCaption() const noexcept { return *caption; }
    EditableNumber& getNumberBox() const noexcept { return *numberBox; }
    bool isPercent() const noexcept { return percent; }

protected:
    void tellOwner();

private:
    void takeTypedValue(int value);
    void showHover(bool hovered);
    juce::Component* numberBackground() const;

    SxLabel* caption = nullptr;
    EditableNumber* numberBox = nullptr;
    bool percent = true;
    int numberMin = 0, numberMax = 0;
    juce::Slider::Listener* sliderListener = nullptr;
};

// Draws the brush at the size it has on the canvas: a white disc on black.
class SxBrushSizeComponent : public SxComponent
{
public:
    explicit SxBrushSizeComponent(int brushSize);

    virtual void setBrushSize(int size);
    int getBrushSize() const noexcept { return brushSize; }

    // The disc's diameter: the brush size at the canvas's zoom, 0.9 of it, less 2.
    float discDiameter() const;
    void paint(juce::Graphics& g) override;

private:
    int brushSize;
};

class SxColorComponent;

// A pro slider row for brush sizes: while the value changes, a call-out box beside the row
// shows the brush at its on-screen size; it closes one second after the last change.
class SxProBrushSizeSlider : public SxLabelSliderPro, public juce::MultiTimer
{
public:
    static constexpr int previewTimer = 1000;
    static constexpr int previewMilliseconds = 1000;
    static constexpr int previewSide = 150;

    SxProBrushSizeSlider(const juce::String& name, juce::Component* popupParent, const juce::String& caption);
    ~SxProBrushSizeSlider() override;

    void sliderValueChanged(juce::Slider* slider) override;
    void timerCallback(int timerID) override;

    SxHorizontalCallOutBox* getCallOutBox() const noexcept { return callOut; }
    SxBrushSizeComponent* getPreview() const noexcept { return preview; }

private:
    void openPreview();
    void closePreview();

    SxBrushSizeComponent* preview = nullptr;
    SxColorComponent* previewBackground = nullptr;
    // The main component may delete the box with its children first.
    juce::Component::SafePointer<SxHorizontalCallOutBox> callOut;
};
