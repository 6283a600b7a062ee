/*
 * Assembles the crop panel and passes events between its parts and a listener. A segment choice
 * goes to the inside component, which holds the rectangle and the aspect mode; Apply goes to the
 * listener, which can then read both through getCropRect. Escape takes another path: the panel
 * leaves its parent and a posted message reports the same button under the cancel name.
 */
#include "CropController.h"

#include "widgets/SxComponentTree.h"
#include "widgets/SxUiImages.h"

namespace
{
    const juce::Colour captionColour(250, 250, 250);
}

CropController::CropController() : SxComponent()
{
}

void CropController::buildPanel()
{
    addCropPanelFrame(*this);
    addApplyButton();
    addAspectSegments();

    insideComponent = new CropInsideComponent();
    insideComponent->owner = this;
    insideComponent->setOpaque(false);
    addAndMakeVisible(insideComponent);
    // The 79 pixels kept free below hold the segments and Apply. In a panel 400 high the picture
    // view spans 27 to 321, the segments 324 to 351 and the button 360 to 391.
    setBoundsExpression(*insideComponent, "4, 27, left+parent.width - 8, top + parent.height - (79 + 27)");

    // Escape must reach the panel.
    setWantsKeyboardFocus(true);
    grabKeyboardFocus();
    // Needs the owner, its image and the view's size, all set by now. Without an image it does
    // nothing, and setNormalisedRect tries again later.
    insideComponent->layoutImage();
}

void CropController::addApplyButton()
{
    const auto normal = getUiJuceImage("butn_iphone-dialog");
    const auto down = getUiJuceImage("butn_iphone-dialog-down");
    applyButton = new juce::ImageButton(applyButtonName);
    applyButton->setImages(true, true, true, normal, 1.0f, {}, normal, 1.0f, {}, down, 1.0f, {}, 0.0f);
    addAndMakeVisible(applyButton);
    setBoundsExpression(*applyButton, "(parent.width / 2) - (width / 2), parent.height - 31 - 10 + 1, left + 92, top + 31");
    applyButton->addListener(this);

    applyCaption = std::make_unique<juce::Label>("cancelImageListLabel", "Apply");
    auto* caption = applyCaption.get();
    caption->setFont(juce::Font(12.0f, juce::Font::plain));
    caption->setColour(juce::Label::textColourId, captionColour);
    caption->setJustificationType(juce::Justification::centred);
    // Clicks on the caption must fall through to the button beneath it.
    caption->setInterceptsMouseClicks(false, false);
    applyButton->addAndMakeVisible(caption);
    caption->setSize(190, 23);
    // The position is relative to the button, so the caption has to be its child and have its own
    // size first.
    caption->setCentreRelative(0.5f, 0.5f);
}

void CropController::addAspectSegments()
{
    aspectSegments = new SxScrollingSegmentController(true);
    aspectSegments->segmentWidth = 100;
    aspectSegments->callback = this;
    addAndMakeVisible(aspectSegments);
    setBoundsExpression(*aspectSegments, "0, parent.height - 76, left + parent.width, top + 27");
    aspectSegments->addSegment("Custom");
    aspectSegments->addSegment("Square");
    aspectSegments->buildButtons();
    aspectSegments->setEnabled(true);
    aspectSegments->setSelectedSegment(0);
}

void CropController::setCropRect(const SxRectF& normalised, int mode)
{
    if (aspectSegments != nullptr)
        aspectSegments->setSelectedSegment(mode);
    if (insideComponent == nullptr)
        return;
    // The mode goes first because a mode other than 0 replaces the rectangle with a centred one.
    // In mode 1 on a square picture that is about 0.1 to 0.9 on both axes, and it would overwrite
    // the stored rectangle if set last.
    insideComponent->setAspectMode(mode);
    insideComponent->setNormalisedRect(normalised);
}

SxRectF CropController::getCropRect(SxRectF& normalised, int& mode)
{
    // Before buildPanel the answer is mode 0 and the whole picture.
    mode = insideComponent != nullptr ? insideComponent->getAspectMode() : 0;
    normalised = insideComponent != nullptr ? insideComponent->getNormalisedRect() : SxRectF(0.0f, 0.0f, 1.0f, 1.0f);
    return normalised;
}

void CropController::buttonClicked(juce::Button* button)
{
    if (listener != nullptr)
        listener->controlChanged(button);
}

void CropController::segmentSelected(int index, juce::Component*)
{
    // The inside component is created after the segments, so a selection reported during their
    // set-up is ignored.
    if (insideComponent != nullptr)
        insideComponent->setAspectMode(index);
}

bool CropController::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;
    // The panel is detached here, not deleted. Posting the notice lets this handler return before
    // the listener runs, so a listener that deletes the panel does not do so in the middle of its
    // key handling.
    if (auto* parent = getParentComponent())
        parent->removeChildComponent(this);
    (new CancelCropDialogMessage(listener, this))->post();
    return true;
}

//==============================================================================
CancelCropDialogMessage::CancelCropDialogMessage(SxControlChangedCallback* cropListener, CropController* cropPanel)
    : listener(cropListener), panel(cropPanel)
{
}

void CancelCropDialogMessage::messageCallback()
{
    auto* button = panel != nullptr ? panel->getApplyButton() : nullptr;
    if (button == nullptr)
        return;
    // Renamed before the call, since the name is what tells the listener Escape from Apply.
    button->setName(CropController::cancelButtonName);
    if (listener != nullptr)
        listener->controlChanged(button);
}
