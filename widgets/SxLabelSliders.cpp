/*
 * Builds control-panel rows out of raw JUCE child components: each constructor gives the row a
 * bounds expression, adds captions and extra sliders, and then places every part relative to the
 * row. The first slider is the inherited one, which the row classes here reposition and, where
 * needed, reconfigure; the others come from makeSecondarySlider. The expressions hold left, top,
 * right and bottom, so a third term such as "left + 190" means a width of 190. Children are
 * created with plain new, and the row destructors delete them. Rows with several sliders override
 * the enable and update calls so that all of their sliders follow.
 */
#include "SxLabelSliders.h"

#include "SxComponentTree.h"
#include "SxImageButtons.h"
#include "SxUiImages.h"
#include "SxWidgetStyle.h"

namespace
{
    // Captions have this fixed size whatever their text, so one that starts near a row's right
    // edge runs past it and is cut off there by the parent.
    constexpr int captionWidth = 190, captionHeight = 23;

    // In a row 200 wide this gives x from 5 to 200 and y from 10 to 44. The caption covers y 0 to
    // 23, so the two overlap by 13 pixels.
    const char* const sliderAboveCaption = "5, 10, left + parent.width - 5, top + 34";

    juce::Label* addCaption(juce::Component& row, const juce::String& name, const juce::String& text)
    {
        // The row holds the only lasting claim on the label; deleteAllChildren in the row's
        // destructor frees it.
        auto* label = new juce::Label(name);
        styleCaptionLabel(*label, text);
        row.addAndMakeVisible(label);
        return label;
    }
}

void styleCaptionLabel(juce::Label& label, const juce::String& text)
{
    label.setText(text, juce::dontSendNotification);
    label.setFont(juce::Font(sxstyle::captionFontHeight, juce::Font::plain));
    label.setColour(juce::Label::textColourId, sxstyle::captionText);
    label.setJustificationType(juce::Justification::centredLeft);
    label.setSize(captionWidth, captionHeight);
    // Captions overlap the sliders, and some are added in front of them. Without this the label
    // would take the clicks in the shared strip.
    label.setInterceptsMouseClicks(false, false);
}

// Returns a child of the row, so the caller must not delete it separately. The full-row size is
// only a starting size; the callers here replace it with a bounds expression.
SxSliderBase* makeSecondarySlider(juce::Component& row, juce::Component* popupParent)
{
    // The slider takes the row's name, so the second and third sliders of one row share it and a
    // listener can't tell them apart by name.
    auto* slider = new SxSliderBase(row.getName());
    slider->setSize(row.getWidth(), row.getHeight());
    slider->setRange(0.0, 1.0, 0.01);
    // Set after the range, because the slider limits a value to its current range, and without
    // notification, so building a row doesn't look like an edit by the user.
    slider->setValue(0.5, juce::dontSendNotification);
    slider->setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    // The value bubble appears while dragging (true) but not on mere hovering (false).
    slider->setPopupDisplayEnabled(true, false, popupParent);
    slider->setChangeNotificationOnlyOnRelease(true);
    row.addAndMakeVisible(slider);
    return slider;
}

SxLabelSlider::SxLabelSlider(const juce::String& name, juce::Component* popupParent, const juce::String& text,
                             bool onLeft)
    : SxSlider(name, popupParent), caption(new SxLabel("SxLabelSliderLabel", {}))
{
    // With the caption on the left one line of 34 pixels is enough; with the caption on top the
    // slider ends at y 44, so the row is 10 pixels taller.
    setBoundsExpression(*this, onLeft ? "0, 0, left + parent.width, top + 34" : "0, 0, left + parent.width, top + 44");
    styleCaptionLabel(*caption, text);
    addAndMakeVisible(caption);
    // Comes last because it measures the caption, which needs its text and font by then.
    setLabelOnLeft(onLeft);
}

SxLabelSlider::~SxLabelSlider()
{
    // The caption is one of the children, so its pointer is dead after this call.
    deleteAllChildren();
}

// Moves the caption and the slider only. The row's own height was chosen in the constructor and
// stays as it is.
void SxLabelSlider::setLabelOnLeft(bool on)
{
    labelOnLeft = on;
    // At y 5 the 23-pixel caption sits about in the middle of the 34-pixel row.
    caption->setTopLeftPosition(0, on ? 5 : 0);

    if (on)
        setBoundsExpression(*slider, juce::String(caption->getTextWidth()) + ", 2, left + parent.width - left, top + 34");
    else
        setBoundsExpression(*slider, sliderAboveCaption);
}

SxNegativeToOneLabelSlider::SxNegativeToOneLabelSlider(const juce::String& name, juce::Component* popupParent,
                                                       const juce::String& lowCaption, const juce::String& highCaption)
    : SxSlider(name, popupParent)
{
    setBoundsExpression(*this, "0, 0, left + parent.width - 5, top + 44");
    addCaption(*this, "SxNegativeToOneLabelSliderLabel", lowCaption);

    // An empty high caption creates no label at all. Otherwise it starts 53 pixels before the
    // right edge, and only that much of its 190 pixels can be seen.
    if (highCaption.isNotEmpty())
        setBoundsExpression(*addCaption(*this, "SxNegativeToOneLabelSliderLabel2", highCaption),
                            "parent.width - 53, 0, left + 190, top + 23");

    // Replaces the range so that zero lies in the middle, under the centre mark.
    slider->setRange(-1.0, 1.0, 0.01);
    slider->setValue(0.0, juce::dontSendNotification);
    setBoundsExpression(*slider, sliderAboveCaption);
    slider->setComponentID("sliderControlComponent");

    // Behind the slider, so the thumb passes over it.
    auto* mark = new SxImageComponent({});
    mark->setImage(getUiJuceImage("breaker-bar"), juce::RectanglePlacement::stretchToFit);
    // The size comes before the expression below, which reads the mark's own width.
    mark->setSize(2, 20);
    addAndMakeVisible(mark);
    // In a row 200 wide: 100 - 1 + 3 = 102, so the mark covers x 102 to 104. The slider spans 5 to
    // 200 with its centre at 102.5, which is why the mark is shifted right of the row's centre.
    setBoundsExpression(*mark, "(parent.width / 2) - (width / 2) + 3, 26, left + 2, top + 18");
    mark->toBehind(slider);
}

SxNegativeToOneLabelSlider::~SxNegativeToOneLabelSlider()
{
    deleteAllChildren();
}

SxLabelTwoSliders::SxLabelTwoSliders(const juce::String& name, juce::Component* popupParent,
                                     const juce::String& caption, const juce::String& secondaryCaption)
    : SxSlider(name, popupParent)
{
    setBoundsExpression(*this, "0, 0, left + parent.width, top + 44");
    addCaption(*this, "SxLabelTwoSlidersLabel", caption);
    // Starts 5 pixels left of the second slider, as the first caption does with the first slider.
    setBoundsExpression(*addCaption(*this, "SxLabelTwoSlidersLabelSecondary", secondaryCaption),
                        "(parent.width / 2) - 5, 0, left + 190, top + 23");

    second = makeSecondarySlider(*this, popupParent);
    // In a row 200 wide the first slider covers x 5 to 100 and the second 100 to 200, so they meet
    // without overlapping.
    setBoundsExpression(*slider, "5, 10, left + (parent.width / 2) - 5, top + 34");
    setBoundsExpression(*second, "(parent.width / 2), 10, left + (parent.width / 2), top + 34");
}

SxLabelTwoSliders::~SxLabelTwoSliders()
{
    deleteAllChildren();
}

void SxLabelTwoSliders::setSecondValuePointer(float* value)
{
    second->setValuePointer(value);
}

// One listener hears both sliders, so its callback has to compare the slider pointer with
// getSecondSlider to know which one moved.
void SxLabelTwoSliders::addLayerListener(juce::Slider::Listener* layer)
{
    if (layer == nullptr)
        return;

    slider->addListener(layer);
    second->addListener(layer);
}

void SxLabelTwoSliders::setSliderEnabled(bool enabled)
{
    slider->setSliderEnabled(enabled);
    second->setSliderEnabled(enabled);
}

// Reads both bound values again; a slider left out here would keep showing its old value after the
// model changes.
void SxLabelTwoSliders::update()
{
    slider->refreshValue();
    second->refreshValue();
}

SxLabelThreeSliders::SxLabelThreeSliders(const juce::String& name, juce::Component* popupParent,
                                         const juce::String& firstCaption, const juce::String& secondCaption,
                                         const juce::String& thirdCaption)
    : SxSlider(name, popupParent)
{
    setBoundsExpression(*this, "0, 0, left + parent.width, top + 44");
    auto* firstLabel = addCaption(*this, "buttonLabel", firstCaption);
    auto* secondLabel = addCaption(*this, "secondaryButtonLabel", secondCaption);
    auto* thirdLabel = addCaption(*this, "thirdButtonLabel", thirdCaption);

    second = makeSecondarySlider(*this, popupParent);
    third = makeSecondarySlider(*this, popupParent);
    // The caption expressions below find the sliders by these IDs. They must be set first and stay
    // in step with the text of those expressions.
    slider->setComponentID("firstSlider");
    second->setComponentID("secondSlider");
    third->setComponentID("thirdSlider");

    // The three terms share out the row: at a width of 300 the sliders cover x 5 to 105, 105 to
    // 200 and 200 to 300. The captions then start at 0, 100 and 195.
    setBoundsExpression(*slider, "5, 10, left + parent.width - (parent.width / 3 * 2), top + 34");
    setBoundsExpression(*second, "5 + (parent.width / 3), 10, left + parent.width - 5 - (parent.width / 3 * 2), top +\t34");
    setBoundsExpression(*third, "(parent.width / 3 * 2), 10, left + parent.width - (parent.width / 3 * 2), top + 34");

    // Each caption starts 5 pixels left of its slider.
    setBoundsExpression(*firstLabel, "firstSlider.left-5, 0, left + 190, top + 23");
    setBoundsExpression(*secondLabel, "secondSlider.left-5, 0, left + 190, top + 23");
    setBoundsExpression(*thirdLabel, "thirdSlider.left-5, 0, left + 190, top + 23");
}

SxLabelThreeSliders::~SxLabelThreeSliders()
{
    deleteAllChildren();
}

void SxLabelThreeSliders::setSecondValuePointer(float* value)
{
    second->setValuePointer(value);
}

void SxLabelThreeSliders::setThirdValuePointer(float* value)
{
    third->setValuePointer(value);
}

void SxLabelThreeSliders::addLayerListener(juce::Slider::Listener* layer)
{
    if (layer == nullptr)
        return;

    // The casts give the initializer list one element type, juce::Slider*.
    for (auto* each : { static_cast<juce::Slider*>(slider), static_cast<juce::Slider*>(second), static_cast<juce::Slider*>(third) })
        each->addListener(layer);
}

void SxLabelThreeSliders::setSliderEnabled(bool enabled)
{
    slider->setSliderEnabled(enabled);
    second->setSliderEnabled(enabled);
    third->setSliderEnabled(enabled);
}

void SxLabelThreeSliders::update()
{
    slider->refreshValue();
    second->refreshValue();
    third->refreshValue();
}

SxLabelRoundSlider::SxLabelRoundSlider(const juce::String& name, juce::Component* popupParent,
                                       const juce::String& caption)
    : SxSlider(name, popupParent)
{
    setBoundsExpression(*this, "0, 0, left + parent.width - 5, top + 37");
    addCaption(*this, "SxLabelSliderLabel", caption);

    // Configured again as the base does, this time with the given popup parent even when null.
    setBoundsExpression(*slider, "0, 0, left + parent.width - 5, top + 20");
    slider->setRange(0.0, 1.0, 0.01);
    // A turn of the wheel over the knob leaves its value alone and passes on to the parent, which
    // can scroll.
    slider->setScrollWheelEnabled(false);
    slider->setValue(0.5, juce::dontSendNotification);
    slider->setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    slider->setPopupDisplayEnabled(true, false, popupParent);
    slider->setChangeNotificationOnlyOnRelease(true);
    slider->setSliderStyle(juce::Slider::Rotary);
    // The last expression set is the one in force: the knob reaches from x 5 to the row's right
    // edge and is 40 pixels tall.
    setBoundsExpression(*slider, "5, 0, left + parent.width - 5, top + 40");
}

SxLabelRoundSlider::~SxLabelRoundSlider()
{
    deleteAllChildren();
}
