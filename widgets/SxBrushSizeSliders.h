#pragma once
// Brush-size sliders: while the user moves one, a small box beside it shows the brush at its
// size (a white disc on black, a rendered texture, or a strokes picture seen through the brush),
// and the box closes by itself one second after the last change.
#include "SxDisplayComponents.h"
#include "SxSlider.h"

class SxHorizontalCallOutBox;

// Renders a brush texture for the preview: fills the picture at the size and returns whether it
// did. The two flags are the owner's and are handed through unchanged.
class SxBrushTextureSource
{
public:
    virtual bool renderBrushPreview(juce::Image& picture, int width, int height, bool firstFlag,
                                    bool secondFlag) = 0;

protected:
    ~SxBrushTextureSource() = default;
};

// A black box with a centred white disc of 0.9 times the brush size, less 2.
class SxBrushPreviewBox : public SxComponent
{
public:
    // Lies in the main component, unsized, until a container takes it.
    explicit SxBrushPreviewBox(int brushSize);

    virtual void setBrushSize(int size);
    int getBrushSize() const noexcept { return brushSize; }

    void paint(juce::Graphics& g) override;

protected:
    int brushSize;
};

// Shows the texture source's picture of the box's size, or the disc when there is none.
class SxBrushTexturePreviewBox : public SxBrushPreviewBox
{
public:
    explicit SxBrushTexturePreviewBox(int brushSize);

    void setTextureSource(SxBrushTextureSource* source, bool firstFlag, bool secondFlag);

    void paint(juce::Graphics& g) override;

private:
    SxBrushTextureSource* textureSource = nullptr;
    bool firstFlag = false, secondFlag = false;
};

// The "MultiBrush_Preview" picture, grown with the stroke count and the canvas zoom, seen
// through a centred circle of the brush's on-screen size.
class SxBrushStrokesPreviewBox : public SxBrushPreviewBox
{
public:
    SxBrushStrokesPreviewBox(int brushSize, int strokeCount);

    virtual void setStrokeCount(int count);
    int getStrokeCount() const noexcept { return strokeCount; }

    void paint(juce::Graphics& g) override;

private:
    int strokeCount;
};

// An SxSlider that reports every change and shows the brush preview while it moves.
class SxBrushSizeSlider : public SxSlider, public juce::MultiTimer
{
public:
    static constexpr int previewTimer = 1000;
    static constexpr int previewMilliseconds = 1000;
    static constexpr int previewSide = 150;

    explicit SxBrushSizeSlider(const juce::String& name);
    ~SxBrushSizeSlider() override;

    // A disc preview when null; the source is not owned.
    void setTextureSource(SxBrushTextureSource* source, bool firstFlag, bool secondFlag);

    virtual SxBrushPreviewBox* createPreviewBox(int size);

    void sliderValueChanged(juce::Slider*) override;
    void sliderDragEnded(juce::Slider*) override {}
    void timerCallback(int timerId) override;

    // The preview while it is shown, else null.
    SxHorizontalCallOutBox* getCallOutBox() const noexcept { return callOutBox.getComponent(); }
    SxBrushPreviewBox* getPreviewBox() const noexcept { return previewBox; }

protected:
    // The box a new showing starts with, for the slider's value.
    virtual SxBrushPreviewBox* createPreviewBoxForValue(int value) { return createPreviewBox(value); }
    // Shows the value in the preview box.
    virtual void showValue(SxBrushPreviewBox& box, int value) { box.setBrushSize(value); }

private:
    void openPreview(int value);
    void closePreview();

    // The box lies in the main component, which may delete it with its children first (at quit).
    juce::Component::SafePointer<SxHorizontalCallOutBox> callOutBox;
    // Owns the preview box; deleted with it when the preview closes.
    SxColorComponent* previewContainer = nullptr;
    SxBrushPreviewBox* previewBox = nullptr;
    SxBrushTextureSource* textureSource = nullptr;
    bool firstFlag = false, secondFlag = false;
};

// Previews a strokes picture: the slider's value is the stroke count, the brush size is set.
class SxBrushImageSizeSlider : public SxBrushSizeSlider
{
public:
    explicit SxBrushImageSizeSlider(const juce::String& name);

    virtual void setBrushSize(int size) { brushSize = size; }

protected:
    SxBrushPreviewBox* createPreviewBoxForValue(int value) override;
    void showValue(SxBrushPreviewBox& box, int value) override;

private:
    int brushSize = 0;
};

// A brush-size slider with a caption above it or on its left.
class SxBrushSizeLabelSlider : public SxBrushSizeSlider
{
public:
    // The popup parent has no effect: the value bubble always shows in the main component.
    SxBrushSizeLabelSlider(const juce::String& name, juce::Component* popupParent, const juce::String& caption,
                           bool captionLeft);

    // Moves the caption and the slider; the row keeps its height.
    void setLabelOnLeft(bool onLeft);
    SxLabel& getCaption() noexcept { return *caption; }

private:
    SxLabel* caption;
    bool captionLeft;
};
