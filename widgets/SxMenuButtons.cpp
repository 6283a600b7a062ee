/*
 * Builds image buttons whose state lives largely in the pictures they are given. Menu buttons swap
 * the opacity of one highlight picture and, when pressNotify is set, report press and release to
 * the registered main component. The fitted buttons share one paint routine, which picks the
 * picture for the current state and asks the subclass's fitImage where to draw it. The checkbox
 * wraps such a button and reads its checked state back from the button's normal picture, so
 * setFittedImages has to run before either is meaningful.
 */
#include "SxMenuButtons.h"

#include "SxComponentTree.h"
#include "SxMainComponentServices.h"
#include "SxUiImages.h"
#include "SxWidgetRoutines.h"
#include "SxWidgetStyle.h"

namespace
{
    // Integer division: a picture of 65 by 40 pixels gives a component of 32 by 20.
    void setHalfSize(juce::Component& component, const juce::Image& picture)
    {
        component.setSize(picture.getWidth() / 2, picture.getHeight() / 2);
    }
}

SxMainMenuButton::SxMainMenuButton(const juce::String& name, const juce::Image& iconPicture, const juce::String& tooltip)
    : SxImageButton(name), icon(std::make_unique<SxImageComponent>(juce::String()))
{
    // The size has to be set before the icon is centred below, because the centre is taken from
    // the local bounds.
    setHalfSize(*this, getUiJuceImage("butn_tool"));
    setTooltip(tooltip);
    setToolImages();

    icon->setImage(iconPicture);
    setHalfSize(*icon, iconPicture);
    icon->setCentrePosition(getLocalBounds().getCentre());
    // Without this the icon would take the clicks and hover meant for the button under it.
    icon->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(*icon);
}

SxMainMenuButton::~SxMainMenuButton() = default;

void SxMainMenuButton::setHighlighted(bool shouldBeHighlighted)
{
    highlighted = shouldBeHighlighted;
    setToolImages();
}

// The highlight is the tool picture; idle and not highlighted it is fully transparent.
void SxMainMenuButton::setToolImages()
{
    const auto tool = getUiJuceImage("butn_tool");
    // Opacity is handed over together with the pictures, so each highlight change sets all three
    // states again. The first argument is false to keep the size set in the constructor.
    setImages(false, true, true, tool, highlighted ? 1.0f : 0.0f, {}, tool, 1.0f, {}, getUiJuceImage("butn_tool-down"),
              1.0f, {});
}

void SxMainMenuButton::tellMainComponent()
{
    // With no main component registered the press is simply not reported.
    if (auto* services = getMainComponentServices())
        services->controlChanged(this);
}

void SxMainMenuButton::mouseDown(const juce::MouseEvent& e)
{
    SxImageButton::mouseDown(e);

    if (pressNotify && isEnabled())
    {
        // Set only when pressNotify is on, so isPressed() stays false for ordinary buttons. It
        // changes before the call so that the main component reads the new state.
        pressed = true;
        tellMainComponent();
    }
}

void SxMainMenuButton::mouseUp(const juce::MouseEvent& e)
{
    SxImageButton::mouseUp(e);

    if (pressNotify && isEnabled())
    {
        // Released: leaving the button afterwards is not another end of the press.
        pressed = false;
        tellMainComponent();
    }
}

void SxMainMenuButton::mouseExit(const juce::MouseEvent& e)
{
    SxImageButton::mouseExit(e);

    // The pressed test keeps plain hovering in and out from being reported as the end of a press.
    if (pressNotify && pressed && isEnabled())
    {
        pressed = false;
        tellMainComponent();
    }
}

SxNotifyButton::SxNotifyButton(const juce::String& name, const juce::Image& iconPicture, const juce::String& tooltip)
    : SxMainMenuButton(name, iconPicture, tooltip), badge(std::make_unique<juce::ImageComponent>()),
      numberLabel(std::make_unique<juce::Label>("numberLabel", "0"))
{
    badge->setImage(getUiJuceImage("Notify_Number_Circle"), juce::RectanglePlacement::stretchToFit);
    badge->setInterceptsMouseClicks(false, false);
    // Added hidden, matching the initial count of 0; setCount shows it.
    addChildComponent(*badge);
    // The expression gives left, top, right and bottom: a 16 by 16 square in the bottom right
    // corner. In a button 40 wide it spans x 24 to 40.
    setBoundsExpression(*badge, "parent.width - 16, parent.height - 16, left + 16, top + 16");

    numberLabel->setFont(juce::Font(13.0f, juce::Font::plain));
    numberLabel->setColour(juce::Label::textColourId, sxstyle::captionText);
    numberLabel->setMinimumHorizontalScale(0.65f);
    numberLabel->setInterceptsMouseClicks(false, false);
    numberLabel->setJustificationType(juce::Justification::centred);
    badge->addChildComponent(*numberLabel);
    setBoundsExpression(*numberLabel, "0,0,left+parent.width, top+parent.height");
}

SxNotifyButton::~SxNotifyButton() = default;

void SxNotifyButton::setCount(int n)
{
    // 12 is shown as 9, and -3 becomes 0, which hides the badge.
    count = juce::jlimit(0, 9, n);
    numberLabel->setText(juce::String(count), juce::dontSendNotification);
    badge->setVisible(count != 0);
    // The label was also added hidden, so showing the badge alone would leave the number out.
    numberLabel->setVisible(count != 0);
    repaint();
}

void SxFittedImageButton::setFittedImages(bool shouldRescale, bool keepProportions, const juce::Image& normal,
                                          float normalAlpha, juce::Colour normalTint, const juce::Image& over,
                                          float overAlpha, juce::Colour overTint, const juce::Image& down,
                                          float downAlpha, juce::Colour downTint)
{
    // Own copies of the flags, opacities and tints are kept because paintButton and fitImage need
    // them; the pictures are read back through the base class's getters.
    rescale = shouldRescale;
    preserveProportions = keepProportions;
    normalState = { normalAlpha, normalTint };
    overState = { overAlpha, overTint };
    downState = { downAlpha, downTint };
    setImages(false, shouldRescale, keepProportions, normal, normalAlpha, normalTint, over, overAlpha, overTint, down,
              downAlpha, downTint);
}

// The toolkit's choice of picture, overlay and opacity; only the rectangle differs.
void SxFittedImageButton::paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    // A toggled-on button shows its down picture even while disabled; hover counts only when
    // enabled and not down.
    const bool useDown = (isEnabled() && isButtonDown) || getToggleState();
    const bool useOver = ! useDown && isEnabled() && isMouseOver;
    const auto picture = useDown ? getDownImage() : useOver ? getOverImage() : getNormalImage();

    // imageBounds then keeps the rectangle of the last picture drawn.
    if (! picture.isValid())
        return;

    imageBounds = fitImage(picture.getWidth(), picture.getHeight());
    const auto& state = useDown ? downState : useOver ? overState : normalState;
    getLookAndFeel().drawImageButton(g, const_cast<juce::Image*>(&picture), imageBounds.getX(), imageBounds.getY(),
                                     imageBounds.getWidth(), imageBounds.getHeight(), state.overlay, state.opacity,
                                     *this);
}

// Fits the picture first, then shrinks it to 65 % around the centre of that fitted rectangle. For
// a square picture in a 190 by 31 row the fitted square is 31 wide, the drawn one 20, placed at 6,
// 6.
juce::Rectangle<int> SxCheckboxImageButton::fitImage(int iw, int ih) const
{
    const int w = getWidth(), h = getHeight();
    juce::Rectangle<int> fitted((w - iw) / 2, (h - ih) / 2, iw, ih);

    if (rescale && ! preserveProportions)
        fitted = getLocalBounds();
    else if (rescale)
    {
        // Fitted inside the button, against its left edge.
        const float ratio = (float) ih / (float) iw;

        // A button relatively taller than the picture is limited by its width, otherwise by its
        // height.
        if ((float) h / (float) w >= ratio)
        {
            const int fittedH = juce::roundToInt((float) w * ratio);
            fitted = { 0, (h - fittedH) / 2, w, fittedH };
        }
        else
        {
            fitted = { 0, 0, juce::roundToInt((float) h / ratio), h };
        }
    }

    const int drawnW = juce::roundToInt((float) fitted.getWidth() * 0.65f);
    const int drawnH = juce::roundToInt((float) fitted.getHeight() * 0.65f);
    return { fitted.getX() + juce::roundToInt((float) (fitted.getWidth() - drawnW) * 0.5f),
             fitted.getY() + juce::roundToInt((float) (fitted.getHeight() - drawnH) * 0.5f), drawnW, drawnH };
}

SxCheckbox::SxCheckbox(const juce::String& name, const juce::String& captionText, SxControlChangedCallback* owner)
    : SxComponent(name), listener(owner),
      unchecked(makeHighlightedImage(getUiJuceImage("check_box_square_inactive"), false)),
      checked(makeHighlightedImage(getUiJuceImage("check_box_square_active"), true)),
      button(new SxCheckboxImageButton(name)), caption(new juce::Label("SxPanelComponentTitleLabel", captionText))
{
    setBounds(0, 0, 190, 31);

    addAndMakeVisible(button);
    setBoundsExpression(*button, "0,0, parent.width, parent.height");
    // Gives the button its first pictures and so also sets the initial state.
    setChecked(false);
    button->addListener(this);

    const juce::Font font(11.0f, juce::Font::plain);
    caption->setColour(juce::Label::textColourId, juce::Colour(240, 240, 240));
    caption->setFont(font);
    caption->setSize(getWidth(), 23);
    caption->setJustificationType(juce::Justification::centredLeft);
    // Clicks pass through the caption to the button beneath it, which covers the whole row.
    caption->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(caption);
    const juce::String halfFont((int) font.getHeight() / 2);
    // The left edge follows the drawn box: at height 31 it is 31 * 0.65 + 6, about 26, where the
    // box ends. halfFont is 5, and the parent's height cancels out of the second term, so the top
    // is 1.5 at any height.
    setBoundsExpression(*caption, "parent.height * 0.65 + 6, (parent.height/2-1) - (parent.height - " + halfFont
                                      + ")/2 , parent.width, parent.height");

    // The caption was added later and so lay above the button; this lifts the button over it and
    // asks for keyboard focus.
    button->toFront(true);
}

bool SxCheckbox::isChecked() const
{
    // Images compare equal when they share the same pixel data, so this relies on setChecked
    // passing the member itself and not a copy of its pixels.
    return button->getNormalImage() == checked;
}

void SxCheckbox::setChecked(bool shouldBeChecked)
{
    const auto& shown = shouldBeChecked ? checked : unchecked;
    // While held down, the button previews the state a click would lead to. The listener is not
    // told from here, so code can set the state without causing a callback.
    const auto& pressed = shouldBeChecked ? unchecked : checked;
    button->setFittedImages(true, true, shown, 1.0f, {}, shown, 1.0f, {}, pressed, 1.0f, {});
}

void SxCheckbox::buttonClicked(juce::Button*)
{
    // Toggled before the callback, so the listener already reads the new state from isChecked().
    setChecked(! isChecked());

    if (listener != nullptr)
        listener->controlChanged(this);
}

void SxCheckbox::fitWidthToText()
{
    const int h = getHeight();
    const juce::Font font(juce::jmin(0.6f * (float) h, 15.0f), juce::Font::plain);
    // At height 31 the text is measured at size 15, and a 60 pixel text gives 24 + 60 + 8 = 92.
    setSize(juce::jmin(h, 24) + font.getStringWidth(caption->getText()) + 8, h);
}

SxScaleToFillImageButton::SxScaleToFillImageButton(const juce::String& name, SxImageFileDropListener* listener)
    : SxFittedImageButton(name), dropListener(listener)
{
}

// Judges by the ending alone, ignoring case, and does not open the file: photo.PNG passes,
// photo.png.txt does not.
bool SxScaleToFillImageButton::isAcceptedImageFile(const juce::String& path)
{
    for (auto* extension : { ".jpg", ".png", ".jpeg", ".tif", ".tiff" })
        if (path.endsWithIgnoreCase(extension))
            return true;

    return false;
}

bool SxScaleToFillImageButton::isInterestedInFileDrag(const juce::StringArray& files)
{
    // One accepted file among several is enough; filesDropped picks it out.
    return acceptsFileDrops && std::any_of(files.begin(), files.end(), isAcceptedImageFile);
}

void SxScaleToFillImageButton::filesDropped(const juce::StringArray& files, int, int)
{
    if (dropListener == nullptr || ! acceptsFileDrops)
        return;

    // From notes.txt, a.png and b.jpg only a.png is delivered.
    const auto accepted = std::find_if(files.begin(), files.end(), isAcceptedImageFile);

    if (accepted != files.end())
        dropListener->imageFileDropped(juce::File(*accepted));
}

// The result may reach beyond the button, with negative x or y.
juce::Rectangle<int> SxScaleToFillImageButton::fitImage(int iw, int ih) const
{
    const int w = getWidth(), h = getHeight();

    if (! rescale)
        return { (w - iw) / 2, (h - ih) / 2, iw, ih };

    if (! preserveProportions)
        return getLocalBounds();

    // Covering the whole button; what overflows is clipped.
    const float ratio = (float) ih / (float) iw;
    // The larger of the two possible scales is used, the reverse of the checkbox's fit. In a 100
    // by 50 button a 200 by 200 picture is drawn 100 by 100 at y -25, and a 400 by 100 one 200 by
    // 50 at x -50.
    const int drawnW = (float) h / (float) w <= ratio ? w : juce::roundToInt((float) h / ratio);
    const int drawnH = (float) h / (float) w <= ratio ? juce::roundToInt((float) w * ratio) : h;
    return { (w - drawnW) / 2, (h - drawnH) / 2, drawnW, drawnH };
}
