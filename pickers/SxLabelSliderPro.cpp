/*
 * Runs a slider row whose number box and slider follow each other, and a variant that previews a
 * brush while its size changes. Dragging only refreshes the number; the end of a drag, or a typed
 * value once committed, goes through tellOwner to the single listener. Typed values pass through
 * takeTypedValue, which sets the slider and then re-reads the model. The brush variant overrides
 * the change callback to open or refresh its preview and restart a timer, and the timer's callback
 * closes the preview again.
 */
#include "SxLabelSliderPro.h"

#include "SxCallOutBox.h"
#include "SxComponentTree.h"
#include "SxDisplayComponents.h"
#include "SxDocumentCanvas.h"
#include "SxMainComponentServices.h"
#include "SxWidgetRoutines.h"
#include "SxWidgetStyle.h"

namespace
{
    constexpr int captionWidth = 80;
}

SxLabelSliderPro::SxLabelSliderPro(const juce::String& name, juce::Component* popupParent,
                                   const juce::String& captionText)
    : SxSlider(name, popupParent)
{
    setBoundsExpression(*this, "0, 0, left + parent.width, top + 34");

    caption = new SxLabel("SxLabelSliderProLabel", captionText);
    caption->setFont(juce::Font(sxstyle::captionFontHeight, juce::Font::plain));
    caption->setColour(juce::Label::textColourId, sxstyle::captionText);
    caption->setJustificationType(juce::Justification::centredRight);
    caption->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(caption);
    caption->setBounds(0, 0, captionWidth, 23);

    // In a row 300 wide the slider spans 80 to 259 and the number box 263 to 299, so the two never
    // overlap.
    setBoundsExpression(*slider, juce::String(captionWidth) + ", -4, parent.width - 41, top + 34");

    numberBox = new EditableNumber("+0", this);
    addAndMakeVisible(numberBox);
    setBoundsExpression(*numberBox, "parent.width - 1 - 36, 2, left + 36, top + 18");
    if (auto* background = numberBackground())
        background->setVisible(false);

    // The row hears the pointer over every part of it, for the hover highlight.
    addMouseListener(this, true);

    // Change callbacks must come during the drag, or the number would stand still until release;
    // the owner is still told only at the end.
    slider->setChangeNotificationOnlyOnRelease(false);
    slider->setPopupDisplayEnabled(false, false, nullptr);
}

SxLabelSliderPro::~SxLabelSliderPro()
{
    removeMouseListener(this);
}

// Replaces any earlier listener; null switches the owner's notifications off.
void SxLabelSliderPro::setSliderListener(juce::Slider::Listener* listener)
{
    sliderListener = listener;
}

void SxLabelSliderPro::setValue(double value, juce::NotificationType notification)
{
    slider->setValue(value, notification);
    // Refreshed by hand because a silent change, with dontSendNotification, never reaches
    // sliderValueChanged.
    updateNumberText();
}

void SxLabelSliderPro::setRange(double minimum, double maximum, double interval)
{
    slider->setRange(minimum, maximum, interval);
    // The upper limit alone picks the display: 0 to 1 is shown as 0 to 100, while 0 to 50 stays in
    // whole units.
    setNumberRange(minimum, maximum, maximum <= 1.0);
    updateNumberText();
}

void SxLabelSliderPro::setNumberRange(double minimum, double maximum, bool shouldShowPercent)
{
    percent = shouldShowPercent;
    numberMin = (int) minimum;
    numberMax = (int) maximum;
    if (percent)
        numberBox->setRange(juce::roundToInt(minimum * 100.0), juce::roundToInt(maximum * 100.0));
    else
        numberBox->setRange(numberMin, numberMax);
    slider->setRange(minimum, maximum, 0.0);
}

void SxLabelSliderPro::updateNumberText()
{
    const double value = slider->getValue();
    // Percentages are rounded because 0.29 * 100 comes out just below 29 and a plain cast would
    // show 28. Other values are cut, so 7.9 shows as 7.
    const int shown = percent ? juce::roundToInt(value * 100.0) : (int) value;
    numberBox->setText(juce::String(shown));
}

void SxLabelSliderPro::update()
{
    // The base class re-reads the model first; the text is taken from the slider and would
    // otherwise show the old value.
    SxSlider::update();
    updateNumberText();
}

// In percent mode a typed 45 sets the slider to 0.45.
void SxLabelSliderPro::takeTypedValue(int value)
{
    // The slider's own hook writes the model at once; its listeners hear it later.
    slider->setValue(percent ? value / 100.0 : (double) value, juce::sendNotificationAsync);
    update();
}

void SxLabelSliderPro::numberReturnPressed(juce::String, int value)
{
    takeTypedValue(value);
    // A value committed with Return is as final as one left by moving the focus away.
    tellOwner();
}

// Like Return, this tells the owner without comparing values, so leaving the box unchanged also
// counts as a commit.
void SxLabelSliderPro::numberFocusLost(juce::String, int value)
{
    takeTypedValue(value);
    tellOwner();
}

void SxLabelSliderPro::sliderValueChanged(juce::Slider*)
{
    updateNumberText();
}

void SxLabelSliderPro::sliderDragEnded(juce::Slider*)
{
    tellOwner();
}

void SxLabelSliderPro::tellOwner()
{
    // The listener receives the inner slider, not this row, so an owner that compares pointers
    // must compare with that one.
    if (sliderListener != nullptr)
        sliderListener->sliderValueChanged(slider);
}

void SxLabelSliderPro::mouseEnter(const juce::MouseEvent&)
{
    showHover(true);
}

void SxLabelSliderPro::mouseMove(const juce::MouseEvent&)
{
    showHover(true);
}

void SxLabelSliderPro::mouseExit(const juce::MouseEvent&)
{
    // Leaving a part for the row itself, or another part, is still over the row.
    showHover(isMouseOver(true));
}

void SxLabelSliderPro::showHover(bool hovered)
{
    caption->setColour(juce::Label::textColourId, hovered ? hoverCaptionColour : sxstyle::captionText);
    if (auto* background = numberBackground())
        background->setVisible(hovered);
}

// Depends on the order of the box's children; callers must check for null, which is the result
// when the box has none.
juce::Component* SxLabelSliderPro::numberBackground() const
{
    // The box's dark fill is its first child.
    return numberBox->getNumChildComponents() > 0 ? numberBox->getChildComponent(0) : nullptr;
}

//==============================================================================
SxBrushSizeComponent::SxBrushSizeComponent(int size) : SxComponent(juce::String()), brushSize(size)
{
    setInterceptsMouseClicks(false, false);
    // The main component is only a first parent; openPreview later moves this component into the
    // preview's background.
    if (auto* services = getMainComponentServices())
        services->getMainComponent().addAndMakeVisible(this);
    // Stays empty, and so invisible, until openPreview gives it a size.
    setBounds(0, 0, 0, 0);
}

// Does not repaint; the caller does that after setting the size.
void SxBrushSizeComponent::setBrushSize(int size)
{
    brushSize = size;
}

// Size 50 at zoom 2 gives 50 * 2 * 0.9 - 2 = 88. Without a canvas the zoom counts as 1. Tiny sizes
// go below zero: 2 at zoom 1 gives -0.2, and paint then leaves the square black.
float SxBrushSizeComponent::discDiameter() const
{
    float zoom = 1.0f;
    if (auto* services = getMainComponentServices())
        if (auto* canvas = services->getDocumentCanvas())
            zoom = canvas->getZoomFactor();
    return (float) brushSize * zoom * 0.9f - 2.0f;
}

void SxBrushSizeComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black);
    const float d = discDiameter();
    if (d <= 0.0f)
        return;
    g.setColour(juce::Colours::white);
    g.fillEllipse(getWidth() / 2.0f - d / 2.0f, getHeight() / 2.0f - d / 2.0f, d, d);
}

//==============================================================================
SxProBrushSizeSlider::SxProBrushSizeSlider(const juce::String& name, juce::Component* popupParent,
                                           const juce::String& captionText)
    : SxLabelSliderPro(name, popupParent, captionText)
{
}

SxProBrushSizeSlider::~SxProBrushSizeSlider()
{
    // The timer goes first, so it cannot fire for a row that is being destroyed.
    stopTimer(previewTimer);
    closePreview();
}

void SxProBrushSizeSlider::sliderValueChanged(juce::Slider*)
{
    if (callOut == nullptr)
    {
        closePreview();   // what is left of a box the main component took down
        openPreview();
    }
    // Still null when openPreview found no main component services.
    if (preview != nullptr)
    {
        preview->setBrushSize((int) slider->getValue());
        preview->repaint();
    }
    // Starting a running timer begins its second again, so the preview stays open as long as
    // changes keep coming.
    startTimer(previewTimer, previewMilliseconds);
    // This override replaces the base version, so it has to refresh the number itself.
    updateNumberText();
}

void SxProBrushSizeSlider::openPreview()
{
    auto* services = getMainComponentServices();
    if (services == nullptr)
        return;
    auto& main = services->getMainComponent();

    previewBackground = new SxColorComponent();
    previewBackground->setColour(packed::make(255, 0, 0, 0));
    previewBackground->setOpaque(true);
    previewBackground->setBounds(0, 0, previewSide, previewSide);

    if (preview == nullptr)
        preview = new SxBrushSizeComponent((int) slider->getValue());
    previewBackground->addAndMakeVisible(preview);
    preview->setBounds(0, 0, previewSide, previewSide);

    // The row's bounds are relative to its parent, while the box is placed in the main component,
    // hence the conversion.
    const auto target = main.getLocalArea(getParentComponent(), getBounds());
    callOut = new SxHorizontalCallOutBox(*previewBackground, target, &main, false);
    // The preview floats beside the slider without pointing at it, as the plain brush-size one.
    callOut->setArrowSize(0.0f);
    callOut->reposition();
}

// Also runs when nothing is open: the pointers are then null and there is nothing to dismiss or
// delete.
void SxProBrushSizeSlider::closePreview()
{
    if (auto* box = callOut.getComponent())
    {
        // Cleared before the dismissal, so that closing the box from here is not reported to a
        // listener.
        box->closeListener = nullptr;
        if (!box->isDismissed())
            box->dismiss();
        // The background is deleted at once below but the box only later, so the two are separated
        // first.
        box->removeChildComponent(previewBackground);
        deleteAsynchronously(box);
    }
    callOut = nullptr;

    // The background deletes the preview inside it.
    delete previewBackground;
    previewBackground = nullptr;
    preview = nullptr;
}

void SxProBrushSizeSlider::timerCallback(int timerID)
{
    // Timers repeat until stopped; this makes each one fire once per start.
    stopTimer(timerID);
    if (timerID == previewTimer)
        closePreview();
}
