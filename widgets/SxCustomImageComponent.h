#pragma once
// A 60-pixel control row through which the user supplies a picture of their own: a caption, a
// 50 x 50 button that shows a placeholder or a preview of the chosen picture, a small close
// button that removes it, a file chooser behind the button and dropping of picture files.
#include "SxComponent.h"

#include <vector>

class SxBorderComponent;
class SxImageAlphaByte;
class SxImageButton;
class SxImageRgbaBytes;

// What the row tells its owners. Pictures handed over belong to the row and are deleted right
// after the call: a callback copies what it keeps.
class SxCustomImageComponentCallback
{
public:
    virtual ~SxCustomImageComponentCallback() = default;

    // False: the callback hears of the file only, with a null picture.
    virtual bool wantsImage() { return true; }
    // A picture was chosen, or removed (null picture and an empty file).
    virtual void customImageChosen(SxImageRgbaBytes* image, juce::File file) = 0;
    // The file chooser was closed without a choice.
    virtual void customImageCancelled() = 0;
    // The close button was pressed; the row then clears its picture.
    virtual void customImageRemoved() {}
};

class SxCustomImageComponent : public SxComponent,
                               public SxControlChangedCallback,
                               public juce::Button::Listener,
                               public juce::FileDragAndDropTarget
{
public:
    static constexpr int previewSize = 200;
    static constexpr int intermediateSide = 300;

    // The name is not applied to the row.
    SxCustomImageComponent(const juce::String& name, const juce::String& caption);

    // Shows the picture, covering the button's square and cut at the edges, or the placeholder
    // for null.
    void setPreviewImage(const SxImageRgbaBytes* image);
    // The same for a grey picture, shown opaque.
    void setPreviewMask(const SxImageAlphaByte* mask);

    // Decodes the file once, shows it and, with notify, tells every callback. A file that does
    // not load leaves the row as it was and tells the user.
    void loadImageFile(const juce::File& file, bool notify);
    // Loads the file the path names, or clears the picture when there is none.
    void setImagePath(const juce::String& path, bool notify);
    // Opens the file chooser, as a click on the image button does.
    void chooseImage();
    // Removes the picture and tells every callback.
    void clearImage();

    bool hasPicture() const noexcept { return pictureShown; }
    SxImageButton& getImageButton() const noexcept { return *imageButton; }
    SxImageButton& getCloseButton() const noexcept { return *closeButton; }

    // Any file named .jpg, .jpeg, .png, .tif or .tiff, in any letter case.
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    // Loads the first of them, telling the callbacks.
    void filesDropped(const juce::StringArray& files, int x, int y) override;

    void buttonClicked(juce::Button* button) override;
    void controlChanged(juce::Component*) override {}
    void update() override {}

    // Appended to by the owners after construction; none is owned.
    std::vector<SxCustomImageComponentCallback*> callbacks;

private:
    void showPreview(const juce::Image& picture);
    void showPlaceholder();
    void reportLoadFailure(const juce::File& file);

    bool pictureShown = false;

    // Children, deleted with the row.
    juce::Label* caption;
    SxImageButton* imageButton;
    SxImageButton* closeButton;
    SxBorderComponent* frame;
};

// The picture scaled (bilinear) so that its longer side is 300, plus one pixel each way: a
// W x H picture gives (300 + 1) x (H * 300 / W + 1) when it is wider than tall. A new image
// with one reference; null for an empty picture.
SxImageRgbaBytes* makeIntermediatePreview(const SxImageRgbaBytes& picture);
