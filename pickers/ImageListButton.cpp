/*
 * Shows an item's picture enlarged in a call-out box while the mouse is over its button. Entering
 * a button dismisses the box that is up, then creates a preview owned by the button and a box that
 * is given a reference to it. Leaving, releasing the mouse or the timer running out takes both
 * down, the box before the preview. The box pointer is one static shared by the buttons, which is
 * what limits the screen to a single preview.
 */
#include "ImageListButton.h"

#include "SxCallOutBox.h"
#include "SxImageButtons.h"
#include "SxMainComponentServices.h"
#include "SxComponentTree.h"
#include "SxWidgetRoutines.h"

namespace
{
    // The box deletes itself from the message loop once dismissed; a safe pointer notices
    // that, so a stale box is never dismissed again.
    juce::Component::SafePointer<SxCallOutBox>& shownPreviewBox()
    {
        static juce::Component::SafePointer<SxCallOutBox> box;
        return box;
    }

    void dismissShownPreviewBox()
    {
        auto& shown = shownPreviewBox();

        if (auto* box = shown.getComponent())
        {
            // Cleared before dismissing, so that a call arriving here again in the meantime finds
            // nothing left to dismiss.
            shown = nullptr;
            box->dismiss();
            deleteAsynchronously(box);
        }
    }
}

ImageListButtonHoverOverComponent::ImageListButtonHoverOverComponent(ImageListButton& owner)
    : SxColorComponent("hoverOverComponent"), button(owner)
{
    setSize(previewSize, previewSize);
    auto* fill = new SxColorComponent();
    fill->setColour(packed::make(255, 52, 52, 52));
    addAndMakeVisible(fill);
    setBoundsExpression(*fill, "0, 0, left + parent.width, top + parent.height");

    auto* picture = new SxImageComponent("hoverOverImage");
    picture->setImage(button.getNormalImage(), juce::RectanglePlacement::stretchToFit);
    picture->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(picture);
    picture->setBounds(getLocalBounds());
}

ImageListButton::ImageListButton(const juce::String& name) : SxImageListItemButton(name) {}

ImageListButton::~ImageListButton()
{
    stopTimer(previewTimer);
    auto* services = getMainComponentServices();

    // While the program quits the boxes go with the main component; the preview itself leaves
    // its box when it is deleted, so the box never holds a dead component.
    if (hoverComponent != nullptr && (services == nullptr || ! services->isQuitRequested()))
        dismissPreview();
}

SxCallOutBox* ImageListButton::getShownPreviewBox()
{
    return shownPreviewBox().getComponent();
}

void ImageListButton::dismissPreview()
{
    stopTimer(previewTimer);
    dismissShownPreviewBox();
    hoverComponent.reset();
}

void ImageListButton::mouseEnter(const juce::MouseEvent& e)
{
    SxImageListItemButton::mouseEnter(e);

    dismissShownPreviewBox();
    hoverComponent.reset();

    auto* services = getMainComponentServices();

    // Without the services no preview is made, and hoverComponent stays null for the other
    // handlers to test.
    if (services == nullptr)
        return;

    auto& main = services->getMainComponent();
    hoverComponent = std::make_unique<ImageListButtonHoverOverComponent>(*this);
    // The button's bounds are relative to its parent, so they are converted to the main
    // component's coordinates for the box to point at.
    auto* box = new SxCallOutBox(*hoverComponent, main.getLocalArea(getParentComponent(), getBounds()), &main, false);
    // A box that took the mouse could make the button receive an exit and close its own preview.
    box->setInterceptsMouseClicks(false, false);
    shownPreviewBox() = box;
    startTimer(previewTimer, previewLifetimeMs);
}

void ImageListButton::mouseExit(const juce::MouseEvent& e)
{
    // The box is shared, so a button without a preview of its own leaves it alone.
    if (hoverComponent != nullptr)
        dismissPreview();

    SxImageListItemButton::mouseExit(e);
}

void ImageListButton::mouseUp(const juce::MouseEvent& e)
{
    if (hoverComponent != nullptr)
        dismissPreview();

    SxImageListItemButton::mouseUp(e);
}

void ImageListButton::timerCallback(int timerId)
{
    stopTimer(timerId);

    if (timerId == previewTimer)
        dismissPreview();
}
