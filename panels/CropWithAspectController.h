#pragma once
// A crop panel for a caller that needs a crop of a given shape: it is handed a source image, a
// start rectangle and an aspect image whose width-to-height ratio the rectangle keeps, shows
// itself in its own call-out, and on Apply cuts the source and offers the result to its
// delegate.
#include "app/CropViewBase.h"

#include "pickers/SxSegmentController.h"
#include "widgets/SxBinding.h"
#include "widgets/SxComponent.h"

class CropWithAspectController;
class SxCallOutBox;
class SxImageRgbaBytes;
class SxThreeImageButton;

class CropWithAspectDelegate
{
public:
    virtual ~CropWithAspectDelegate() = default;
    // True when the delegate takes the cropped image over (and its reference with it).
    virtual bool imageCropped(CropWithAspectController* panel, SxImageRgbaBytes* cropped) = 0;
};

// The picture view: the crop view with the aspect image's ratio always kept.
class CropWithAspectInsideComponent : public CropViewBase
{
public:
    CropWithAspectInsideComponent();

    // Only while the rectangle is the whole area: the ratio's rectangle centred on the area,
    // not clamped to it.
    virtual void fitToAspect();
    virtual void setNormalisedRect(const SxRectF& normalised);
    virtual SxRectF getNormalisedRect() const;
    // The aspect image's width ÷ height; 1 without one, or when it has no width or height.
    virtual float getAspectRatio() const;
    PathPoint constrainToAspect(PathPoint size) override;

    void layoutImage();

    CropWithAspectController* owner = nullptr;

private:
    bool aspectIsLandscape() const;
};

class CropWithAspectController : public SxComponent,
                                 public juce::Button::Listener,
                                 public SxControlChangedCallback,
                                 public SegmentControllerCallback
{
public:
    explicit CropWithAspectController(CropWithAspectDelegate* delegate);
    ~CropWithAspectController() override;

    // Takes the source image's reference. Without a source the panel deletes itself and shows
    // nothing; otherwise it shows itself as the main component's modal panel, pointing at the
    // target. The start rectangle is in source pixels.
    void showCropPanel(SxImageRgbaBytes* source, const SxRectF& start, SxImageRgbaBytes* aspect,
                       juce::Component* target);

    // The view's rectangle in source pixels, truncated, not clamped.
    virtual SxRectF getCropRectPixels();

    void buttonClicked(juce::Button* button) override;
    void controlChanged(juce::Component* control) override;
    void segmentSelected(int, juce::Component*) override {}
    // Escape closes the call-out as a click outside it does.
    bool keyPressed(const juce::KeyPress& key) override;

    CropWithAspectInsideComponent* getImageView() const noexcept { return imageView; }
    SxThreeImageButton* getApplyButton() const noexcept { return applyButton; }
    SxCallOutBox* getCallOutBox() const noexcept { return callOutBox; }
    SxImageRgbaBytes* getSourceImage() const noexcept { return sourceImage; }
    SxImageRgbaBytes* getAspectImage() const noexcept { return aspectImage; }
    const juce::Image& getDisplayImage() const noexcept { return displayImage; }

private:
    void buildPanel();
    void prepareDisplayImage(int side);
    void applyCrop();
    void closeFromBox();
    void dropSource();
    // Out of the modal state and deleted once the current event has returned.
    void deleteSoon();

    CropWithAspectDelegate* delegate;
    CropWithAspectInsideComponent* imageView = nullptr;
    SxThreeImageButton* applyButton = nullptr;
    SxCallOutBox* callOutBox = nullptr;
    SxImageRgbaBytes* sourceImage = nullptr;
    SxImageRgbaBytes* aspectImage = nullptr;
    juce::Image displayImage;
};
