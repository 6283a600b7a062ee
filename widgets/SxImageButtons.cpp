/*
 * Draws picture and colour buttons and reports their presses. The image classes load pictures by
 * name and swap them in once they are valid. The three-part button stretches a centre between two
 * caps, choosing skin and opacity from the mouse, selected and enabled states, and the arrow
 * button paints on top of that result. The last class tells the main component's services about
 * presses and releases as they happen, apart from the usual click.
 */
#include "SxImageButtons.h"

#include "SxComponentTree.h"
#include "SxMainComponentServices.h"
#include "SxUiImages.h"
#include "SxWidgetStyle.h"

namespace
{
    // The caption of a text button: centred over the whole button, letting clicks through.
    std::unique_ptr<juce::Label> makeButtonLabel(juce::Component& button, const juce::String& text)
    {
        if (text.isEmpty())
            return nullptr;

        auto label = std::make_unique<juce::Label>(button.getName() + "label", text);
        label->setFont(juce::Font(sxstyle::captionFontHeight));
        label->setColour(juce::Label::textColourId, sxstyle::captionText);
        label->setJustificationType(juce::Justification::centred);
        label->setInterceptsMouseClicks(false, false);
        button.addAndMakeVisible(*label);
        setBoundsExpression(*label, "0, 0, left + parent.width, top + parent.height");
        return label;
    }

    // Double-resolution pictures are drawn at half their pixel size.
    int half(const juce::Image& image)
    {
        return image.getWidth() / 2;
    }

    // Stretches the entire picture over the target without keeping its proportions, at the
    // context's current opacity.
    void drawWhole(juce::Graphics& g, const juce::Image& image, int x, int y, int width, int height)
    {
        g.drawImage(image, x, y, width, height, 0, 0, image.getWidth(), image.getHeight());
    }
}

SxImageComponent::SxImageComponent(const juce::String& name) : juce::ImageComponent(name) {}

void SxImageComponent::setImageName(const juce::String& name)
{
    imageName = name;
    const auto picture = loadResourceFolderImage(name);

    if (picture.isValid())
        setImage(picture);
}

SxImageButton::SxImageButton(const juce::String& name) : juce::ImageButton(name) {}

void SxImageButton::setNormalImageName(const juce::String& name)
{
    normalImageName = name;
    loadResourceFolderImages();
}

void SxImageButton::setDownImageName(const juce::String& name)
{
    downImageName = name;
    loadResourceFolderImages();
}

void SxImageButton::loadResourceFolderImages()
{
    // Either name may be set first: nothing loads until both are there, and after that a change of
    // one reloads both.
    if (normalImageName.isEmpty() || downImageName.isEmpty())
        return;

    const auto normal = loadResourceFolderImage(normalImageName);
    const auto down = loadResourceFolderImage(downImageName);

    // Both pictures must be valid or the old pair stays. The down picture also serves while the
    // mouse is over the button, and the empty colours add no tint.
    if (normal.isValid() && down.isValid())
        setImages(false, true, false, normal, 1.0f, {}, down, 1.0f, {}, down, 1.0f, {});
}

SxThreeImageButton::SxThreeImageButton(const juce::String& name, const juce::String& caption, bool alternateSkin)
    : juce::Button(name), alternate(alternateSkin)
{
    setButtonText(caption);
    loadSkins();
    label = makeButtonLabel(*this, caption);
}

SxThreeImageButton::~SxThreeImageButton() = default;

juce::Label* SxThreeImageButton::getLabel()
{
    return label.get();
}

void SxThreeImageButton::setSelected(bool shouldBeSelected)
{
    selected = shouldBeSelected;
    repaint();
}

void SxThreeImageButton::loadSkins()
{
    activeSkin = { getUiJuceImage("Button_Cyan_Left_Active"), getUiJuceImage("Button_Cyan_Center_Active"),
                   getUiJuceImage("Button_Cyan_Right_Active") };

    // An enabled alternate button wears the active pictures even at rest; disabled, it falls back
    // to the plain ones, which is why a change of enablement loads the skins again. activeSkin
    // must be filled first because it is copied here.
    normalSkin = alternate && isEnabled()
                   ? activeSkin
                   : Skin { getUiJuceImage("Button_Cyan_Left"), getUiJuceImage("Button_Cyan_Center"),
                            getUiJuceImage("Button_Cyan_Right") };
}

void SxThreeImageButton::enablementChanged()
{
    loadSkins();
    juce::Button::enablementChanged();
}

// Pressed is tested before hover, since a pressed button usually has the mouse over it. An
// unselected button rests at 0.9 opacity, rises to 1.0 under the mouse and returns to 0.9 with the
// active pictures when pressed; a selected one keeps the active pictures at 1.0 throughout. On an
// enabled alternate button only the opacity tells the two apart.
const SxThreeImageButton::Skin& SxThreeImageButton::chooseSkin(bool isMouseOver, bool isButtonDown,
                                                               float& opacity) const
{
    if (isButtonDown)
    {
        opacity = selected ? 1.0f : 0.9f;
        return activeSkin;
    }

    if (isMouseOver)
    {
        opacity = 1.0f;
        return selected ? activeSkin : normalSkin;
    }

    opacity = selected ? 1.0f : 0.9f;
    return selected ? activeSkin : normalSkin;
}

void SxThreeImageButton::paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    float opacity = 1.0f;
    const auto& skin = chooseSkin(isMouseOver, isButtonDown, opacity);
    const int w = getWidth(), h = getHeight();

    juce::Graphics::ScopedSaveState state(g);
    g.setOpacity(opacity);
    // With cap pictures 20 pixels wide and a button 100 wide, the left cap covers 0 to 10, the
    // centre 10 to 90 and the right cap 90 to 100.
    drawWhole(g, skin.left, 0, 0, half(skin.left), h);
    // The centre ends where the right cap starts: running on under the cap, its square end
    // would show through the cap's rounded corners.
    drawWhole(g, skin.centre, half(skin.left), 0, w - half(skin.left) - half(skin.right), h);
    drawWhole(g, skin.right, w - half(skin.right), 0, half(skin.right), h);
}

SxRightArrowThreeImageButton::SxRightArrowThreeImageButton(const juce::String& name, const juce::String& caption)
    : SxThreeImageButton(name, caption, false), arrow(getUiJuceImage("buttonArrowR")),
      pressedArrow(getUiJuceImage("buttonArrowR-down"))
{
    // Without a caption there is no label to restyle. The new bounds stop short by the arrow's
    // drawn width, so a 24-pixel arrow picture takes 12 from the right and moves the centred text
    // 6 to the left.
    if (auto* textLabel = getLabel())
    {
        textLabel->setColour(juce::Label::textColourId, juce::Colour::fromFloatRGBA(0.95f, 0.81f, 0.3f, 1.0f));
        setBoundsExpression(*textLabel, "0, 0, left + parent.width - " + juce::String(half(arrow))
                                          + ", top + parent.height - 2");
    }
}

void SxRightArrowThreeImageButton::paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    SxThreeImageButton::paintButton(g, isMouseOver, isButtonDown);

    const auto& picture = isButtonDown || isSelected() ? pressedArrow : arrow;
    const int w = half(picture), h = picture.getHeight() / 2;

    juce::Graphics::ScopedSaveState state(g);
    g.setOpacity(isEnabled() ? 1.0f : 0.5f);
    // Five pixels in from the right edge and centred vertically, rounded down: an arrow 12 high in
    // a button of 31 starts at 9.
    drawWhole(g, picture, getWidth() - w - 5, (int) ((float) (getHeight() - h) * 0.5f), w, h);
}

SxRoundRectangleButton::SxRoundRectangleButton(const juce::String& name, const juce::String& caption,
                                               const juce::String& tooltip, int corner, PackedColor outlineColour,
                                               PackedColor pressedOutlineColour, PackedColor fillColour,
                                               PackedColor pressedFillColour)
    : juce::Button(name), outline(outlineColour), pressedOutline(pressedOutlineColour), fill(fillColour),
      pressedFill(pressedFillColour), cornerSize(corner)
{
    setComponentID(name);
    setButtonText(caption);
    setTooltip(tooltip);
    label = makeButtonLabel(*this, caption);
}

SxRoundRectangleButton::~SxRoundRectangleButton() = default;

// Hover is ignored. The fill goes first so that it cannot cover the outline, which is also thicker
// while pressed.
void SxRoundRectangleButton::paintButton(juce::Graphics& g, bool, bool isButtonDown)
{
    const auto area = getLocalBounds().toFloat();

    g.setOpacity(1.0f);
    g.setColour(sxstyle::toColour(isButtonDown ? pressedFill : fill));
    g.fillRoundedRectangle(area, (float) cornerSize);
    g.setColour(sxstyle::toColour(isButtonDown ? pressedOutline : outline));
    g.drawRoundedRectangle(area, (float) cornerSize, isButtonDown ? 1.5f : 1.0f);
}

SxOriginalButton::SxOriginalButton(const juce::String& name) : juce::ImageButton(name) {}

void SxOriginalButton::tellMainComponent()
{
    if (auto* services = getMainComponentServices())
        services->controlChanged(this);
}

void SxOriginalButton::mouseDown(const juce::MouseEvent& e)
{
    juce::ImageButton::mouseDown(e);

    if (isEnabled())
    {
        // Set before the report, so that the flag is already current while controlChanged runs.
        pressed = true;
        tellMainComponent();
    }
}

void SxOriginalButton::mouseUp(const juce::MouseEvent& e)
{
    // The base class handles the click here, so click listeners run before the release is
    // reported.
    juce::ImageButton::mouseUp(e);

    if (isEnabled())
    {
        pressed = false;
        tellMainComponent();
    }
}

void SxOriginalButton::mouseExit(const juce::MouseEvent& e)
{
    juce::ImageButton::mouseExit(e);

    // Leaving with the flag set reports again but does not clear it; a mouse merely passing over
    // reports nothing.
    if (pressed && isEnabled())
        tellMainComponent();
}
