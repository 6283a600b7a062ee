/*
 * Shows a crop rectangle over a scaled copy of the source picture and, on Apply, cuts the
 * full-size source. The rectangle passes between the view and the source as fractions of the
 * picture, so the size on screen does not matter. showCropPanel runs the set-up in a fixed order:
 * source, display copy, aspect image, child components, start rectangle, call-out box. Apply, a
 * closed box and the destructor each detach the panel from the box and release the source. The
 * panel deletes itself, so it must be created with new.
 */
#include "CropWithAspectController.h"

#include "foundation/SxImageAdapters.h"
#include "foundation/SxImageRgbaBytes.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxMainComponentServices.h"
#include "widgets/SxWidgetRoutines.h"

#include <cmath>

namespace
{
    const PackedColor barColour = packed::make(255, 72, 72, 72);

    // Cuts toward zero: 12.9 gives 12 and -3.7 gives -3, where floor would give -4.
    float whole(float value)
    {
        return std::trunc(value);
    }
}

//==============================================================================
CropWithAspectInsideComponent::CropWithAspectInsideComponent() : CropViewBase("cropWithAspectInsideComponent")
{
}

void CropWithAspectInsideComponent::layoutImage()
{
    // A picture already laid out is left alone, so buildPanel and setNormalisedRect can both call
    // this.
    if (! imageArea.isEmpty() || owner == nullptr || owner->getSourceImage() == nullptr)
        return;
    const auto* source = owner->getSourceImage();
    // The shape comes from the source, not from the display copy, whose sides were rounded to
    // whole pixels.
    auto area = layoutArea(source->width, source->height, getWidth(), getHeight());
    if (area.isEmpty())
        return;
    area = { whole(area.left), whole(area.top), whole(area.right), whole(area.bottom) };
    setLayout(area, owner->getDisplayImage());
}

void CropWithAspectInsideComponent::setNormalisedRect(const SxRectF& normalised)
{
    layoutImage();
    const auto r = cropFromNormalised(normalised);
    // The edges are cut the same way as those of the picture area, so a rectangle over the whole
    // picture can equal it exactly, which fitToAspect tests for.
    cropRect = { whole(r.left), whole(r.top), whole(r.right), whole(r.bottom) };
    repaint();
}

SxRectF CropWithAspectInsideComponent::getNormalisedRect() const
{
    return normalisedFromCrop();
}

// An aspect image without width or height has no ratio: it counts as none.
float CropWithAspectInsideComponent::getAspectRatio() const
{
    const auto* aspect = owner != nullptr ? owner->getAspectImage() : nullptr;
    if (aspect == nullptr || aspect->width <= 0 || aspect->height <= 0)
        return 1.0f;
    return (float) aspect->width / (float) aspect->height;
}

bool CropWithAspectInsideComponent::aspectIsLandscape() const
{
    // A square aspect image counts as not landscape, so the height rules and the width is set
    // equal to it.
    const auto* aspect = owner != nullptr ? owner->getAspectImage() : nullptr;
    return aspect != nullptr && aspect->width > aspect->height;
}

// The aspect image's orientation decides which side rules, not the dragged size.
PathPoint CropWithAspectInsideComponent::constrainToAspect(PathPoint size)
{
    // With a 200 by 100 aspect image the ratio is 2 and a size of 400 by 100 becomes 400 by 200;
    // with 100 by 200 it becomes 50 by 100. The result can be larger than the size passed in.
    const float r = getAspectRatio();
    if (aspectIsLandscape())
        size.y = size.x / r;
    else
        size.x = size.y * r;
    return size;
}

void CropWithAspectInsideComponent::fitToAspect()
{
    if (imageArea.isEmpty() || cropRect != imageArea)
        return;
    // For an area of 400 by 100 and ratio 2 the size is 400 by 200 around (200, 50), so the top
    // lands at -50 and the bottom at 150. applyCrop later clamps such edges.
    const auto size = constrainToAspect(PathPoint(imageArea.right - imageArea.left, imageArea.bottom - imageArea.top));
    const float cx = (imageArea.left + imageArea.right) / 2.0f, cy = (imageArea.top + imageArea.bottom) / 2.0f;
    cropRect = { whole(cx - size.x / 2.0f), whole(cy - size.y / 2.0f), whole(cx + size.x / 2.0f),
                 whole(cy + size.y / 2.0f) };
    repaint();
}

//==============================================================================
CropWithAspectController::CropWithAspectController(CropWithAspectDelegate* cropDelegate)
    : SxComponent(), delegate(cropDelegate)
{
}

CropWithAspectController::~CropWithAspectController()
{
    // Deleted while still shown: the box must not point at a panel that is gone.
    if (callOutBox != nullptr)
    {
        // Cleared before dismiss, so that closing the box cannot call back into a panel that is
        // being destroyed.
        callOutBox->closeListener = nullptr;
        callOutBox->removeChildComponent(this);
        if (! callOutBox->isDismissed())
            callOutBox->dismiss();
        deleteAsynchronously(callOutBox);
    }
    dropSource();
}

void CropWithAspectController::showCropPanel(SxImageRgbaBytes* source, const SxRectF& start,
                                             SxImageRgbaBytes* aspect, juce::Component* target)
{
    auto* services = getMainComponentServices();
    auto* mainComponent = services != nullptr ? &services->getMainComponent() : nullptr;
    auto* window = mainComponent != nullptr ? mainComponent->getTopLevelComponent() : nullptr;
    const int side = window != nullptr ? cropPanelSide(*window) : 0;
    setBounds(0, 0, side, side);

    dropSource();
    sourceImage = source;
    if (sourceImage == nullptr || sourceImage->isEmpty() || side <= 0)
    {
        // The destructor releases the source just taken over. No member may be touched after this,
        // and the caller's pointer to the panel is no longer valid.
        delete this;
        return;
    }

    prepareDisplayImage(side);
    // Kept as a plain pointer with no reference taken or released, so the aspect image must
    // outlive its use by the panel.
    aspectImage = aspect;
    buildPanel();

    const float w = (float) sourceImage->width, h = (float) sourceImage->height;
    // Pixels become fractions: a left edge of 100 in a source 400 wide is 0.25.
    imageView->setNormalisedRect({ start.left / w, start.top / h, start.right / w, start.bottom / h });
    imageView->fitToAspect();

    // No null check is needed here: a side above 0 means there was a window, and so a main
    // component and its services.
    auto* parent = mainComponent->getParentComponent() != nullptr ? mainComponent->getParentComponent() : mainComponent;
    juce::Rectangle<int> pointAt = parent->getLocalBounds().withSizeKeepingCentre(1, 1);
    // The target's bounds are relative to its own parent, so the conversion starts from that
    // parent. Without a target the box points at the centre.
    if (target != nullptr)
        pointAt = parent->getLocalArea(target->getParentComponent(), target->getBounds());
    callOutBox = new SxCallOutBox(*this, pointAt, parent, false);
    callOutBox->closeListener = this;
    callOutBox->setVisible(true);
    services->showModalPanel(callOutBox, false);
    grabKeyboardFocus();
}

// The source scaled once to fit 1.5 times the panel, so that the view only scales down.
void CropWithAspectController::prepareDisplayImage(int side)
{
    auto fitted = SxRectF::ofImage(sourceImage->width, sourceImage->height);
    // A panel side of 600 gives a bound of 899.
    const float bound = (float) side * 1.5f - 1.0f;
    fitted.fitInside({ 0.0f, 0.0f, bound, bound });
    // The short side of a very long, thin picture could drop to 0, so each side is kept at 1 or
    // more.
    const int fw = juce::jmax(1, (int) CropViewBase::spanX(fitted));
    const int fh = juce::jmax(1, (int) CropViewBase::spanY(fitted));

    SxHeldImage<SxImageRgbaBytes> scaled(new SxImageRgbaBytes(fw, fh));
    scaled->drawImage(*sourceImage, SxRectF::ofImage(sourceImage->width, sourceImage->height),
                      SxRectF::ofImage(fw, fh), ResampleQuality::automatic);
    createJuceImage(*scaled, displayImage);
}

void CropWithAspectController::buildPanel()
{
    addCropPanelFrame(*this);
    auto* bottomBar = new SxColorComponent();
    bottomBar->setColour(barColour);
    addAndMakeVisible(bottomBar);
    setBoundsExpression(*bottomBar, "0, parent.height - 59, parent.width, parent.height");

    // controlChanged compares this name as well as the pointer, so Apply stops working if only one
    // of the two places is renamed.
    applyButton = new SxThreeImageButton("applyButton", "Apply");
    addAndMakeVisible(applyButton);
    setBoundsExpression(*applyButton, "(parent.width / 2) - (width / 2), parent.height - 31 - 10 + 1, left + 92, top + 23");
    applyButton->addListener(this);

    imageView = new CropWithAspectInsideComponent();
    // Set before layoutImage, which returns at once without an owner.
    imageView->owner = this;
    imageView->setOpaque(false);
    addAndMakeVisible(imageView);
    setBoundsExpression(*imageView, "4, 27, left+parent.width - 8, parent.height - 59");

    setWantsKeyboardFocus(true);
    grabKeyboardFocus();
    // Comes after the bounds are set, because the layout reads the view's width and height.
    imageView->layoutImage();
}

SxRectF CropWithAspectController::getCropRectPixels()
{
    if (imageView == nullptr || sourceImage == nullptr)
        return {};
    const auto n = imageView->getNormalisedRect();
    const float w = (float) sourceImage->width, h = (float) sourceImage->height;
    return { whole(n.left * w), whole(n.top * h), whole(n.right * w), whole(n.bottom * h) };
}

void CropWithAspectController::buttonClicked(juce::Button* button)
{
    controlChanged(button);
}

void CropWithAspectController::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return;
    // Both the button and the box's closeListener arrive here, and the pointer tells them apart.
    if (control == applyButton && control->getName() == "applyButton")
        applyCrop();
    else if (callOutBox != nullptr && control == callOutBox)
        closeFromBox();
}

void CropWithAspectController::applyCrop()
{
    SxRectF cut;
    if (delegate != nullptr && sourceImage != nullptr)
    {
        cut = getCropRectPixels();
        cut.left = juce::jmax(0.0f, cut.left);
        cut.top = juce::jmax(0.0f, cut.top);
        // Edges are inclusive, so the last column of a picture 400 wide is 399, while a right edge
        // at fraction 1 would give 400.
        cut.right = juce::jmin((float) sourceImage->width - 1.0f, cut.right);
        cut.bottom = juce::jmin((float) sourceImage->height - 1.0f, cut.bottom);
        // Nothing of the picture lies inside: nothing to hand over, the panel stays.
        if (cut.right < cut.left || cut.bottom < cut.top)
            return;
    }

    if (auto* box = std::exchange(callOutBox, nullptr))
    {
        // Without this the dismissal would be reported as a cancel, and closeFromBox would release
        // the source before it is cut.
        box->closeListener = nullptr;
        box->dismiss();
        box->removeChildComponent(this);
        deleteAsynchronously(box);
    }

    if (delegate != nullptr && sourceImage != nullptr)
    {
        // Inclusive edges need the extra 1: 100 to 299 is 200 pixels wide.
        auto* cropped = new SxImageRgbaBytes((int) (cut.right - cut.left + 1.0f), (int) (cut.bottom - cut.top + 1.0f));
        cropped->copyRegion(*sourceImage, cut, PathPoint(0.0f, 0.0f));
        dropSource();
        // The crop takes the source's place, so a refused crop is released by dropSource below.
        // When the delegate accepts, the pointer is cleared and the reference is the delegate's.
        // The delegate must not delete the panel during the call, as its members are still used
        // afterwards.
        sourceImage = cropped;
        if (delegate->imageCropped(this, cropped))
            sourceImage = nullptr;
    }
    dropSource();
    deleteSoon();
}

// The box closed by a click outside it or by Escape: nothing is handed over.
void CropWithAspectController::closeFromBox()
{
    // The member is cleared first, so the destructor later finds no box to close again.
    if (auto* box = std::exchange(callOutBox, nullptr))
    {
        box->removeChildComponent(this);
        deleteAsynchronously(box);
    }
    dropSource();
    deleteSoon();
}

bool CropWithAspectController::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;
    if (auto* parent = getParentComponent())
        parent->removeChildComponent(this);
    // The source and the panel are not freed here; that is left to closeFromBox, reached through
    // the box's closeListener.
    if (callOutBox != nullptr && ! callOutBox->isDismissed())
        callOutBox->dismiss();
    return true;
}

void CropWithAspectController::dropSource()
{
    // The pointer is cleared before the release, so the several closing paths and the destructor
    // can all call this without releasing twice.
    if (auto* image = std::exchange(sourceImage, nullptr))
        image->release();
}

void CropWithAspectController::deleteSoon()
{
    if (auto* parent = getParentComponent())
        parent->removeChildComponent(this);
    // The panel may be reporting from inside its own button or key event.
    deleteAsynchronously(this);
}
