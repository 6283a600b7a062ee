/*
 * Turns slider changes into a short-lived preview. A value change opens the preview if none is
 * open, passes the value to the box through the virtual showValue, repaints it and restarts a
 * one-second timer, whose callback tears everything down. Subclasses choose the box and the
 * meaning of the value by overriding createPreviewBoxForValue and showValue. A null
 * previewContainer is the shared sign that no preview is open, so opening and closing must keep it
 * in step with the box pointers.
 */
#include "SxBrushSizeSliders.h"

#include "SxCallOutBox.h"
#include "SxComponentTree.h"
#include "SxDocumentCanvas.h"
#include "SxLabelSliders.h"
#include "SxMainComponentServices.h"
#include "SxUiImages.h"

namespace
{
    // The disc and circle diameters leave a little of the box's black around the brush.
    float previewDiameter(float pixels)
    {
        // A brush of 100 pixels gives 100 * 0.9 - 2 = 88.
        return pixels * 0.9f - 2.0f;
    }

    // A square of side d centred in a box of w x h, the centre in whole pixels.
    juce::Rectangle<float> centredSquare(int w, int h, float d)
    {
        // The integer halves come first, so a box 151 wide has its centre at 75, not 75.5.
        return { (float) (w / 2) - d / 2.0f, (float) (h / 2) - d / 2.0f, d, d };
    }

    // Falls back to 1 without services or a canvas, so the strokes preview then draws unzoomed.
    float canvasZoom()
    {
        auto* services = getMainComponentServices();
        auto* canvas = services != nullptr ? services->getDocumentCanvas() : nullptr;
        return canvas != nullptr ? canvas->getZoomFactor() : 1.0f;
    }

    juce::Component* mainComponent()
    {
        auto* services = getMainComponentServices();
        return services != nullptr ? &services->getMainComponent() : nullptr;
    }
}

//==============================================================================
SxBrushPreviewBox::SxBrushPreviewBox(int size) : brushSize(size)
{
    // Neither the box nor its children take the mouse, so presses go to whatever lies behind.
    setInterceptsMouseClicks(false, false);

    // Added hidden; openPreview later moves it into the container and makes it visible there.
    if (auto* main = mainComponent())
        main->addChildComponent(this);
}

void SxBrushPreviewBox::setBrushSize(int size)
{
    brushSize = size;
}

void SxBrushPreviewBox::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black);
    g.setColour(juce::Colours::white);
    g.fillEllipse(centredSquare(getWidth(), getHeight(), previewDiameter((float) brushSize)));
}

SxBrushTexturePreviewBox::SxBrushTexturePreviewBox(int size) : SxBrushPreviewBox(size) {}

void SxBrushTexturePreviewBox::setTextureSource(SxBrushTextureSource* source, bool first, bool second)
{
    textureSource = source;
    firstFlag = first;
    secondFlag = second;
}

void SxBrushTexturePreviewBox::paint(juce::Graphics& g)
{
    if (textureSource != nullptr && getWidth() >= 1 && getHeight() >= 1)
    {
        juce::Image picture;

        // Both a true result and a valid image are needed; otherwise control falls through to the
        // plain disc below.
        if (textureSource->renderBrushPreview(picture, getWidth(), getHeight(), firstFlag, secondFlag)
            && picture.isValid())
        {
            g.drawImageAt(picture, 0, 0);
            return;
        }
    }

    SxBrushPreviewBox::paint(g);
}

SxBrushStrokesPreviewBox::SxBrushStrokesPreviewBox(int size, int count) : SxBrushPreviewBox(size), strokeCount(count) {}

void SxBrushStrokesPreviewBox::setStrokeCount(int count)
{
    strokeCount = count;
}

// The picture's size depends on zoom, box width and stroke count, but not on brush size, which
// only sets the circular hole. At zoom 1, a box 150 wide and 3 strokes give 150 * 0.65 + 3 * 14 =
// 139.5, so a side of 139.5 * 0.9 - 2 = 123.55; a brush of 40 shows just the middle 34 pixels of
// it.
void SxBrushStrokesPreviewBox::paint(juce::Graphics& g)
{
    const float zoom = canvasZoom();
    const int w = getWidth(), h = getHeight();
    const float pictureSide = previewDiameter(zoom * ((float) w * 0.65f + (float) strokeCount * 14.0f));
    const float brushSide = previewDiameter((float) brushSize * zoom);

    juce::Graphics::ScopedSaveState saved(g);
    // The black must be filled before the clip is narrowed, or the area around the circle would
    // stay unpainted.
    g.fillAll(juce::Colours::black);

    juce::Path circle;
    circle.addEllipse(centredSquare(w, h, brushSide));
    g.reduceClipRegion(circle);

    const auto square = centredSquare(w, h, pictureSide);
    g.setColour(juce::Colours::white);
    const auto picture = getUiJuceImage("MultiBrush_Preview");
    g.drawImage(picture, (int) square.getX(), (int) square.getY(), (int) square.getWidth(), (int) square.getHeight(), 0,
                0, picture.getWidth(), picture.getHeight());
}

//==============================================================================
SxBrushSizeSlider::SxBrushSizeSlider(const juce::String& name) : SxSlider(name, nullptr)
{
    // SxSlider already gives the 0 … 1 range by hundredths, no wheel, no text box and the value
    // bubble in the main component; the preview needs every change, not only the release.
    slider->setChangeNotificationOnlyOnRelease(false);
}

SxBrushSizeSlider::~SxBrushSizeSlider()
{
    // The preview lies under the main component, not under this slider, so it would outlive the
    // slider unless closed here.
    stopTimer(previewTimer);
    closePreview();
}

void SxBrushSizeSlider::setTextureSource(SxBrushTextureSource* source, bool first, bool second)
{
    textureSource = source;
    firstFlag = first;
    secondFlag = second;
}

SxBrushPreviewBox* SxBrushSizeSlider::createPreviewBox(int size)
{
    if (textureSource == nullptr)
        return new SxBrushPreviewBox(size);

    auto* box = new SxBrushTexturePreviewBox(size);
    box->setTextureSource(textureSource, firstFlag, secondFlag);
    return box;
}

void SxBrushSizeSlider::sliderValueChanged(juce::Slider*)
{
    // The cast drops the fraction: 12.9 is previewed as 12.
    const int value = (int) slider->getValue();

    if (previewContainer == nullptr)
        openPreview(value);

    // Still null when there was no main component to open the preview in; the timer then runs out
    // harmlessly, as closePreview returns early.
    if (previewBox != nullptr)
    {
        showValue(*previewBox, value);
        previewBox->repaint();
    }

    // Starting a running timer again resets its countdown, so the preview stays open as long as
    // changes arrive less than a second apart.
    startTimer(previewTimer, previewMilliseconds);
}

void SxBrushSizeSlider::openPreview(int value)
{
    auto* main = mainComponent();

    if (main == nullptr)
        return;

    // Sized before the call-out box is built, because the box computes its own size and place from
    // its content in its constructor.
    previewContainer = new SxColorComponent();
    previewContainer->setColour(packed::make(255, 0, 0, 0));
    previewContainer->setBounds(0, 0, previewSide, previewSide);

    if (previewBox == nullptr)
    {
        previewBox = createPreviewBoxForValue(value);
        previewContainer->addAndMakeVisible(previewBox);
        setBoundsExpression(*previewBox, "0,0, 150, 150");
    }

    // getBounds is relative to the parent, so the parent is the source of the conversion; a slider
    // without one converts its own local bounds instead.
    const auto target = getParentComponent() != nullptr ? main->getLocalArea(getParentComponent(), getBounds())
                                                        : main->getLocalArea(this, getLocalBounds());
    callOutBox = new SxHorizontalCallOutBox(*previewContainer, target, main, false);
    callOutBox->setArrowSize(0.0f);
    // The constructor placed the box with room for the default arrow; with size 0 it can now move
    // 16 pixels closer to the slider.
    callOutBox->reposition();
}

void SxBrushSizeSlider::timerCallback(int timerId)
{
    // A MultiTimer repeats until stopped, and one closing per showing is enough.
    stopTimer(timerId);

    if (timerId == previewTimer)
        closePreview();
}

// Does nothing when no preview is open, so the timer and the destructor can both call it.
void SxBrushSizeSlider::closePreview()
{
    if (previewContainer == nullptr)
        return;

    if (callOutBox != nullptr)
        callOutBox->dismiss();

    // The box holds the container but does not own it; the container owns the preview box.
    delete previewContainer;
    // The container goes first: the box tracks it through a safe pointer, so its destructor finds
    // nothing left to detach. If the main component has already deleted the box, this safe pointer
    // is null and the delete does nothing.
    delete callOutBox.getComponent();
    // Clearing the pointers lets the next value change open a fresh preview.
    previewContainer = nullptr;
    previewBox = nullptr;
    callOutBox = nullptr;
}

//==============================================================================
SxBrushImageSizeSlider::SxBrushImageSizeSlider(const juce::String& name) : SxBrushSizeSlider(name) {}

// Bypasses createPreviewBox, so a texture source set on this slider has no effect on its preview.
SxBrushPreviewBox* SxBrushImageSizeSlider::createPreviewBoxForValue(int value)
{
    return new SxBrushStrokesPreviewBox(brushSize, value);
}

// The slider's value goes to the stroke count and the stored size to the brush. The size is read
// at each value change, so setBrushSize alone does not alter a preview already open.
void SxBrushImageSizeSlider::showValue(SxBrushPreviewBox& box, int value)
{
    if (auto* strokes = dynamic_cast<SxBrushStrokesPreviewBox*>(&box))
        strokes->setStrokeCount(value);

    box.setBrushSize(brushSize);
}

//==============================================================================
SxBrushSizeLabelSlider::SxBrushSizeLabelSlider(const juce::String& name, juce::Component*, const juce::String& text,
                                               bool onLeft)
    : SxBrushSizeSlider(name), caption(new SxLabel("SxLabelSliderLabel", {})), captionLeft(onLeft)
{
    setBoundsExpression(*this, onLeft ? "0, 0, left + parent.width, top + 34" : "0, 0, left + parent.width, top + 44");
    styleCaptionLabel(*caption, text);
    addAndMakeVisible(caption);
    // Must follow the styling of the caption, since the left layout measures its text.
    setLabelOnLeft(onLeft);
}

void SxBrushSizeLabelSlider::setLabelOnLeft(bool onLeft)
{
    captionLeft = onLeft;
    caption->setTopLeftPosition(0, onLeft ? 5 : 0);

    // The text width is written into the expression as a plain number, so a caption changed later
    // needs another call to setLabelOnLeft.
    if (onLeft)
        setBoundsExpression(*slider, juce::String(caption->getTextWidth()) + ", 2, left + parent.width - left, top + 34");
    else
        setBoundsExpression(*slider, "5, 10, left + parent.width - 5, top + 34");
}
