#pragma once
// Image-button widgets: the main-menu button (an icon on a highlight shown on hover), its
// variant with a count badge, the checkbox row, and an image button that fills its area with
// its picture and accepts dropped image files.
#include "SxComponent.h"
#include "SxImageButtons.h"

#include <memory>

class SxMainMenuButton : public SxImageButton
{
public:
    // Sized to the tool button picture, with the icon centred on it.
    SxMainMenuButton(const juce::String& name, const juce::Image& icon, const juce::String& tooltip);
    ~SxMainMenuButton() override;

    // Shows the highlight also while the mouse is not over the button.
    void setHighlighted(bool shouldBeHighlighted);
    bool isHighlighted() const noexcept { return highlighted; }
    bool isPressed() const noexcept { return pressed; }
    SxImageComponent& getIcon() const noexcept { return *icon; }

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;

    // Set directly by the main component for its press-and-hold button: press, release and
    // leaving while pressed are reported to it.
    bool pressNotify = false;

private:
    void setToolImages();
    void tellMainComponent();

    std::unique_ptr<SxImageComponent> icon;
    bool highlighted = false;
    bool pressed = false;
};

// A main-menu button with a small badge counting up to 9; hidden at 0.
class SxNotifyButton : public SxMainMenuButton
{
public:
    SxNotifyButton(const juce::String& name, const juce::Image& icon, const juce::String& tooltip);
    ~SxNotifyButton() override;

    // Clamped to 0 … 9.
    virtual void setCount(int n);
    int getCount() const noexcept { return count; }
    juce::ImageComponent& getBadge() const noexcept { return *badge; }
    juce::Label& getNumberLabel() const noexcept { return *numberLabel; }

private:
    int count = 0;
    std::unique_ptr<juce::ImageComponent> badge;
    std::unique_ptr<juce::Label> numberLabel;
};

// An image button that remembers the pictures, opacities and overlays it was given, and draws
// its current picture into a rectangle its subclass chooses.
class SxFittedImageButton : public SxImageButton
{
public:
    using SxImageButton::SxImageButton;

    // As the toolkit's setImages without resizing the button.
    void setFittedImages(bool rescale, bool preserveProportions, const juce::Image& normal, float normalAlpha,
                         juce::Colour normalTint, const juce::Image& over, float overAlpha, juce::Colour overTint,
                         const juce::Image& down, float downAlpha, juce::Colour downTint);

    // Where the picture was last drawn.
    juce::Rectangle<int> getImageBounds() const noexcept { return imageBounds; }

protected:
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    // The rectangle a picture of that size is drawn into.
    virtual juce::Rectangle<int> fitImage(int imageWidth, int imageHeight) const = 0;

    bool rescale = true, preserveProportions = true;

private:
    struct State
    {
        float opacity = 1.0f;
        juce::Colour overlay;
    };

    State normalState, overState, downState;
    juce::Rectangle<int> imageBounds;
};

// The check-box picture, drawn at 65 % of its fitted size at the left of the row.
class SxCheckboxImageButton : public SxFittedImageButton
{
public:
    using SxFittedImageButton::SxFittedImageButton;

protected:
    juce::Rectangle<int> fitImage(int imageWidth, int imageHeight) const override;
};

// A check-box picture with a caption; a click anywhere on the row toggles it and tells the
// listener.
class SxCheckbox : public SxComponent, public juce::Button::Listener
{
public:
    SxCheckbox(const juce::String& name, const juce::String& caption, SxControlChangedCallback* listener);

    bool isChecked() const;
    void setChecked(bool shouldBeChecked);
    // Narrows the row to the box and the caption's text.
    void fitWidthToText();

    SxCheckboxImageButton& getButton() const noexcept { return *button; }
    juce::Label& getCaption() const noexcept { return *caption; }

    void buttonClicked(juce::Button*) override;

private:
    SxControlChangedCallback* listener;
    juce::Image unchecked, checked;
    SxCheckboxImageButton* button;
    juce::Label* caption;
};

// Told of an image file dropped on a fill button.
class SxImageFileDropListener
{
public:
    virtual void imageFileDropped(const juce::File& file) = 0;

protected:
    ~SxImageFileDropListener() = default;
};

// Fills its whole area with its picture, keeping the picture's proportions and clipping what
// overflows; optionally accepts a dropped JPEG, PNG or TIFF file.
class SxScaleToFillImageButton : public SxFittedImageButton, public juce::FileDragAndDropTarget
{
public:
    SxScaleToFillImageButton(const juce::String& name, SxImageFileDropListener* dropListener);

    // Whether the path names a picture the button takes.
    static bool isAcceptedImageFile(const juce::String& path);

    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    // The listener gets the first accepted file.
    void filesDropped(const juce::StringArray& files, int x, int y) override;

    // Set directly by owners.
    bool acceptsFileDrops = false;

protected:
    juce::Rectangle<int> fitImage(int imageWidth, int imageHeight) const override;

private:
    SxImageFileDropListener* dropListener;
};
