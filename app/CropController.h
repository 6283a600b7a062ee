#pragma once
// The crop panel the crop button opens in a call-out: a title, the picture with its crop
// rectangle, the "Custom" and "Square" segments and Apply. It only reports a rectangle in
// fractions of the picture and a mode; the main component cuts the image.
#include "CropInsideComponent.h"

#include "pickers/SxSegmentController.h"
#include "widgets/SxBinding.h"
#include "widgets/SxComponent.h"

class SxImageRgbaBytes;
class SxScrollingSegmentController;

class CropController : public SxComponent,
                       public juce::Button::Listener,
                       public SxControlChangedCallback,
                       public SegmentControllerCallback
{
public:
    // The apply button carries one of these names when the listener is told.
    static inline const juce::String applyButtonName { "applyButton" };
    static inline const juce::String cancelButtonName { "cropCancel" };

    CropController();

    // Size the panel and set the image first: the picture is fitted once, here.
    void buildPanel();

    // The stored rectangle wins over the start rectangle of a fixed mode.
    virtual void setCropRect(const SxRectF& normalised, int mode);
    // Not clamped: the host keeps it within 0..1.
    virtual SxRectF getCropRect(SxRectF& normalised, int& mode);

    void buttonClicked(juce::Button* button) override;
    void controlChanged(juce::Component*) override {}
    void segmentSelected(int index, juce::Component* source) override;
    // Escape leaves the parent at once and tells the listener after the key event.
    bool keyPressed(const juce::KeyPress& key) override;
    void resized() override {}

    juce::ImageButton* getApplyButton() const noexcept { return applyButton; }
    CropInsideComponent* getInsideComponent() const noexcept { return insideComponent; }
    SxScrollingSegmentController* getAspectSegments() const noexcept { return aspectSegments; }

    // Not owned; told of Apply and of Escape.
    SxControlChangedCallback* listener = nullptr;
    // Not owned; outlives the panel.
    SxImageRgbaBytes* image = nullptr;

private:
    void addApplyButton();
    void addAspectSegments();

    CropInsideComponent* insideComponent = nullptr;
    juce::ImageButton* applyButton = nullptr;
    // A child of the button, which does not delete its children.
    std::unique_ptr<juce::Label> applyCaption;
    SxScrollingSegmentController* aspectSegments = nullptr;
};

// Escape, delivered after the key event: the apply button is renamed "cropCancel" and shown
// to the listener. The panel may be gone by then; the notice then does nothing.
class CancelCropDialogMessage : public juce::CallbackMessage
{
public:
    CancelCropDialogMessage(SxControlChangedCallback* listener, CropController* panel);
    void messageCallback() override;

private:
    SxControlChangedCallback* listener;
    juce::Component::SafePointer<CropController> panel;
};
