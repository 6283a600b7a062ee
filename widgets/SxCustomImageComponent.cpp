/*
 * Turns a picture file that the user drops, picks or names by path into a preview on the row's
 * button, and hands the decoded picture to the row's callbacks. The drop, the chooser and the path
 * all lead to loadImageFile, which decodes once, shrinks the picture in two steps for the button
 * and only then tells the callbacks. Removal leads to clearImage, which puts the placeholder back
 * and reports a null picture. The callbacks are told from a copy of their list, in list order.
 */
#include "SxCustomImageComponent.h"

#include "SxAlerts.h"
#include "SxComponentTree.h"
#include "SxDisplayComponents.h"
#include "SxImageButtons.h"
#include "SxUiImages.h"

#include "foundation/SxImageAdapters.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageLoader.h"
#include "foundation/SxImageRgbaBytes.h"

namespace
{
    // The whole ending is compared, so each spelling needs its own entry: "scan.tiff" does not end
    // in "TIF", nor "photo.jpeg" in "JPG".
    const char* const pictureSuffixes[] = { "JPG", "PNG", "JPEG", "TIF", "TIFF" };

    bool isPictureFileName(const juce::String& name)
    {
        for (const auto* suffix : pictureSuffixes)
            if (name.endsWithIgnoreCase(suffix))
                return true;

        return false;
    }

    void setButtonPicture(juce::ImageButton& button, const juce::Image& picture, float idleOpacity)
    {
        // The button keeps the size its bounds expression gives it, and the picture is rescaled to
        // that size with its proportions kept. The idle opacity applies only while the mouse is
        // elsewhere; hovered and pressed both draw at 1.0, so an idle value of 0.9 makes the
        // button brighten under the mouse.
        button.setImages(false, true, true, picture, idleOpacity, {}, picture, 1.0f, {}, picture, 1.0f, {});
    }
}

SxImageRgbaBytes* makeIntermediatePreview(const SxImageRgbaBytes& picture)
{
    const int W = picture.width, H = picture.height;

    // Must come before the divisions by W and H below.
    if (picture.isEmpty() || W <= 0 || H <= 0)
        return nullptr;

    constexpr int side = SxCustomImageComponent::intermediateSide;
    // The product is taken in 64 bits because H * 300 overflows an int once H passes about 7.1
    // million.
    int w = side, h = (int) ((juce::int64) H * side / W);

    // Taller than wide: 400 x 800 first gives h = 600, so the height is set to 300 and w becomes
    // 400 * 300 / 800 = 150.
    if (h > side)
    {
        w = (int) ((juce::int64) W * side / H);
        h = side;
    }

    // The extra pixel also keeps a very flat picture drawable: 1000 x 2 gives h = 2 * 300 / 1000 =
    // 0, and the image is still 301 x 1.
    auto* intermediate = new SxImageRgbaBytes(w + 1, h + 1);
    intermediate->drawImage(picture, SxRectF::ofImage(W, H), SxRectF::ofImage(w + 1, h + 1),
                            ResampleQuality::bilinear);
    return intermediate;
}

SxCustomImageComponent::SxCustomImageComponent(const juce::String&, const juce::String& captionText)
    : caption(new juce::Label("SxLabelColorPickerLabel", captionText)),
      imageButton(new SxImageButton("SxCustomImageComponentButton")),
      closeButton(new SxImageButton("SxCustomImageComponentCloseButton")),
      frame(new SxBorderComponent(juce::Colour(150, 150, 150)))
{
    setBoundsExpression(*this, "0, 0, left + parent.width, top + 60");

    caption->setFont(juce::Font(12.0f, juce::Font::plain));
    caption->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    caption->setInterceptsMouseClicks(false, false);
    caption->setJustificationType(juce::Justification::centredRight);
    addAndMakeVisible(caption);
    // In a row 300 wide and 60 high this gives x from 80 to 230 and y from 25 to 48, which ends 15
    // pixels before the image button at 245.
    setBoundsExpression(*caption, "parent.width - 50 - 20 - 150, (parent.height / 2) - 5, left + 150, top + 23");

    showPlaceholder();
    imageButton->addListener(this);
    addAndMakeVisible(imageButton);
    setBoundsExpression(*imageButton, "parent.width - 50 - 5, 10, left + 50, top + 50");

    setButtonPicture(*closeButton, getUiJuceImage("butn_close"), 1.0f);
    closeButton->addListener(this);
    // Added hidden; showPreview makes it visible once there is a picture to remove.
    addChildComponent(closeButton);
    setBoundsExpression(*closeButton, "0, 0, left + 23, top + 23");

    // The frame is added last and covers the entire row, so it would take the clicks meant for
    // both buttons if it did not let them through.
    frame->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(frame);
    setBoundsExpression(*frame, "0, 0, left + parent.width, top + parent.height");
}

void SxCustomImageComponent::showPlaceholder()
{
    setButtonPicture(*imageButton, getUiJuceImage("box_big_drag_here"), 0.9f);
}

void SxCustomImageComponent::showPreview(const juce::Image& picture)
{
    pictureShown = true;
    setButtonPicture(*imageButton, picture, 0.9f);
    closeButton->setVisible(true);
}

void SxCustomImageComponent::setPreviewImage(const SxImageRgbaBytes* image)
{
    if (image == nullptr || image->isEmpty())
    {
        pictureShown = false;
        showPlaceholder();
        return;
    }

    auto cover = SxRectF::ofImage(image->width, image->height);
    // The scaled picture covers the square, so its longer side reaches past it: 400 x 800 is
    // halved to 200 x 400, and only 200 of those 400 rows fit in the preview.
    cover.fitToCover(SxRectF::ofImage(previewSize, previewSize));
    SxHeldImage<SxImageRgbaBytes> preview(new SxImageRgbaBytes(previewSize, previewSize));
    preview->drawImage(*image, SxRectF::ofImage(image->width, image->height), cover, ResampleQuality::areaAverage);

    juce::Image picture;
    createJuceImage(*preview, picture);
    showPreview(picture);
}

void SxCustomImageComponent::setPreviewMask(const SxImageAlphaByte* mask)
{
    if (mask == nullptr || mask->isEmpty())
    {
        setPreviewImage(nullptr);
        return;
    }

    auto source = SxRectF::ofImage(mask->width, mask->height);
    auto cover = source;
    cover.fitToCover(SxRectF::ofImage(previewSize, previewSize));
    // The mask is scaled while it still has one channel and is widened to RGBA afterwards. The
    // result already measures previewSize each way, so the pass through setPreviewImage leaves its
    // size unchanged.
    SxHeldImage<SxImageAlphaByte> grey(new SxImageAlphaByte(previewSize, previewSize));
    grey->drawImage(*mask, source, cover, ResampleQuality::areaAverage);

    SxHeldImage<SxImageRgbaBytes> preview(new SxImageRgbaBytes(previewSize, previewSize));
    preview->copyFromAlphaImage(*grey);
    setPreviewImage(preview.get());
}

void SxCustomImageComponent::loadImageFile(const juce::File& file, bool notify)
{
    // One decode serves the preview and every callback; the row claims a picture only once
    // the file has loaded.
    SxHeldImage<SxImageRgbaBytes> picture(::loadImageFile(file));
    // Null after a failed decode as well as for an empty picture, so the single test below catches
    // both before anything in the row has changed.
    SxHeldImage<SxImageRgbaBytes> intermediate(picture != nullptr ? makeIntermediatePreview(*picture) : nullptr);

    if (intermediate == nullptr)
    {
        reportLoadFailure(file);
        return;
    }

    // Shown before the callbacks run, so one that asks hasPicture() gets true.
    setPreviewImage(intermediate.get());
    intermediate.reset();

    if (! notify)
        return;

    const auto chosenFile = file.existsAsFile() ? file : juce::File();

    // A copy: a callback may take itself off the list while it is told.
    const auto told = callbacks;

    // Those that want the picture all receive the same object, so a change made by one is seen by
    // the next.
    for (auto* callback : told)
        callback->customImageChosen(callback->wantsImage() ? picture.get() : nullptr, chosenFile);
}

void SxCustomImageComponent::reportLoadFailure(const juce::File& file)
{
    // The alert adds itself to the main component and deletes itself.
    new SxAlertComponent("customImageLoadFailedAlert", "Cannot Open Picture",
                         "The file \"" + file.getFileName()
                             + "\" could not be opened as a picture. Choose a JPEG, PNG or TIFF file.",
                         nullptr);
}

void SxCustomImageComponent::setImagePath(const juce::String& path, bool notify)
{
    // juce::File expects an absolute path. A relative or empty one becomes an empty File, which
    // does not exist and so takes the clearing branch.
    const auto file = juce::File::isAbsolutePath(path) ? juce::File(path) : juce::File();

    if (file.existsAsFile())
        loadImageFile(file, notify);
    else
        clearImage();
}

void SxCustomImageComponent::chooseImage()
{
    const auto path = chooseImageFile();

    if (path.isNotEmpty())
    {
        loadImageFile(juce::File(path), true);
        return;
    }

    // An empty path means that nothing was chosen; the current picture stays and the callbacks
    // hear only of the cancel.
    const auto told = callbacks;

    for (auto* callback : told)
        callback->customImageCancelled();
}

void SxCustomImageComponent::clearImage()
{
    // The row is reset before the callbacks are told, so hasPicture() is already false for them.
    pictureShown = false;
    closeButton->setVisible(false);
    setPreviewMask(nullptr);

    const auto told = callbacks;

    for (auto* callback : told)
        callback->customImageChosen(nullptr, juce::File());
}

bool SxCustomImageComponent::isInterestedInFileDrag(const juce::StringArray& files)
{
    for (const auto& name : files)
        if (isPictureFileName(name))
            return true;

    return false;
}

void SxCustomImageComponent::filesDropped(const juce::StringArray& files, int, int)
{
    // The first picture among the files: a drag that also carries other files still brings
    // the picture it was accepted for.
    for (const auto& name : files)
        if (isPictureFileName(name) && juce::File::isAbsolutePath(name))
        {
            loadImageFile(juce::File(name), true);
            return;
        }
}

void SxCustomImageComponent::buttonClicked(juce::Button* button)
{
    if (button == closeButton)
    {
        // One click brings two rounds: customImageRemoved goes out while the picture is still
        // shown, then clearImage follows with customImageChosen and a null picture.
        const auto told = callbacks;

        for (auto* callback : told)
            callback->customImageRemoved();

        clearImage();
    }
    else if (button == imageButton)
    {
        chooseImage();
    }
}
