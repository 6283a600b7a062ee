/*
 * Builds a small panel whose mode value decides whether a colour picker or the paper list with its
 * tint controls is shown. The widgets write through pointers handed over by the owner, so binding
 * has to come before the panel can show the right ones. Changes arrive through four listener
 * interfaces and leave through the one callback, if it is set.
 */
#include "PaperChoiceUI.h"

#include "pickers/SxLabelImageList.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxLabelSliders.h"

namespace
{
    SxColorPicker* makeWhitePicker(const char* name, SxColorPickerCallback& listener)
    {
        // Both pickers start white; the colour that counts is the one bound later.
        auto* picker = new SxColorPicker(name, juce::Colours::white, juce::Colours::white, false, false);
        picker->listener = &listener;
        return picker;
    }
}

PaperChoiceUI::PaperChoiceUI()
{
    container = new juce::Component("mainTab");
    addAndMakeVisible(container);

    modeSelector = new SxLabelSegmentController("imageStyleSegmentController", "Choose a Background Style", nullptr,
                                                false, false);
    modeSelector->setSize(186, 51);
    // The order of the segments has to match the mode values that update() tests: Color is 0 and
    // Paper is 1.
    for (const char* segment : { "Color", "Paper" })
        modeSelector->addSegments(segment, 1);
    modeSelector->buildButtons();
    modeSelector->listener = this;

    paperList = new GenericImageList(false, false, "0, 0, left + parent.width, top + parent.height", true);
    paperList->setName("backgroundPaperImageList");
    SxImageListThumbnails::fromPack(paperThumbnailPack).applyTo(*paperList, "Background");
    paperList->listener = this;

    tintSlider = new SxLabelSlider("imageBackgroundColorSlider", nullptr, "Paper Tint");
    tintSlider->setLabelOnLeft(true);
    tintSlider->getSlider().setRange(0.0, 1.0, 0.01);
    tintSlider->getSlider().setTooltip("Tint the paper by moving to the right or leave default coloring by moving to "
                                       "the left.");
    tintSlider->addSliderListener(this);

    backgroundPicker = makeWhitePicker("tileBackgroundColorPicker2", *this);
    tintPicker = makeWhitePicker("paperTintColorPicker", *this);

    // A widget missing from this list would neither be shown nor be deleted with the container's
    // children.
    for (auto* child : std::initializer_list<juce::Component*> { modeSelector, paperList, tintSlider, backgroundPicker,
                                                                 tintPicker })
        container->addAndMakeVisible(child);
    setBoundsExpression(*container, "6, 4, left + 235, top + 110");
    setBoundsExpression(*modeSelector, "3, 14, left + 186, top + 51");
    setBoundsExpression(*paperList, "197, 32, left + 30, top + 30");
    // The same place as the paper list: update() shows at most one of the two.
    setBoundsExpression(*backgroundPicker, "197, 32, left + 30, top + 30");
    setBoundsExpression(*tintSlider, "5, 63, left + 184, top + 40");
    setBoundsExpression(*tintPicker, "200, 68, left + 24, top + 24");
    // Comes last because a change of size calls resized(), which uses the container and all five
    // widgets.
    setSize(panelWidth, panelHeight);
}

// The panel deletes its own children; the plain container holding the widgets does not.
PaperChoiceUI::~PaperChoiceUI()
{
    container->deleteAllChildren();
}

void PaperChoiceUI::bindTo(int& modeValue, PackedColor& backgroundColour, PackedColor& paperTint, float& tintStrength)
{
    // These are pointers to the owner's fields, not copies, so the fields have to live as long as
    // the panel uses them. The mode is kept here as well, for update() to read.
    mode = &modeValue;
    modeSelector->setValuePointer(&modeValue);
    backgroundPicker->colorPointer = &backgroundColour;
    tintPicker->colorPointer = &paperTint;
    tintSlider->setValuePointer(&tintStrength);
}

void PaperChoiceUI::resized()
{
    // The fixed places replace the expressions given at construction.
    for (auto* child : std::initializer_list<juce::Component*> { container, modeSelector, paperList, backgroundPicker,
                                                                 tintSlider, tintPicker })
        removeBoundsExpression(*child);
    container->setBounds(6, 4, getWidth(), getHeight());
    modeSelector->setBounds(3, 14, 186, 51);
    paperList->setBounds(197, 32, 30, 30);
    backgroundPicker->setBounds(197, 32, 30, 30);
    tintSlider->setBounds(5, 63, 184, 40);
    tintPicker->setBounds(200, 68, 24, 24);
}

void PaperChoiceUI::update()
{
    SxUIComponent::update();
    // Before bindTo() there is no mode to go by, and the widgets keep their visibility.
    if (mode == nullptr)
        return;
    // Hiding all four first means each mode names just what it shows; a mode other than 0 or 1
    // shows none of them.
    for (auto* widget : std::initializer_list<juce::Component*> { backgroundPicker, paperList, tintSlider, tintPicker })
        widget->setVisible(false);
    if (*mode == 0)
    {
        backgroundPicker->setVisible(true);
        // The caption is changed without a notification, so this refresh does not look like an
        // action of the user.
        modeSelector->getCaption().setText("Background Style : Color", juce::dontSendNotification);
    }
    else if (*mode == 1)
    {
        for (auto* widget : std::initializer_list<juce::Component*> { paperList, tintSlider, tintPicker })
            widget->setVisible(true);
        modeSelector->getCaption().setText("Background Style : Paper", juce::dontSendNotification);
    }
}

void PaperChoiceUI::report(SxComponent* control)
{
    // A panel without an owner's callback still works and simply tells nobody.
    if (uiCallback != nullptr)
        uiCallback->uiControlChanged(control);
}

void PaperChoiceUI::controlChanged(juce::Component* control)
{
    // Only the mode selector is reported, and before the refresh: the owner has handled the new
    // mode by the time update() reads it.
    if (control != nullptr && control->getName() == "imageStyleSegmentController")
        report(modeSelector);
    update();
}

void PaperChoiceUI::imageListItemSelected(GenericImageList* list, int index)
{
    // Passes on the list and the index alone; which paper the index means is left to the owner.
    if (uiCallback != nullptr)
        uiCallback->uiImageListItemSelected(list, index);
}

void PaperChoiceUI::sliderValueChanged(juce::Slider* slider)
{
    // The event brings the inner slider, while the owner is told of the labelled row around it.
    if (slider != nullptr && slider->getName() == "imageBackgroundColorSlider")
        report(tintSlider);
}

void PaperChoiceUI::colorChanged(SxColorPicker* picker, PackedColor)
{
    // The picker has written the colour through its bound pointer already. It is no
    // SxComponent: the owner hears the panel, by the picker's name.
    if (uiCallback != nullptr && picker != nullptr)
        uiCallback->uiControlChanged(this);
}
