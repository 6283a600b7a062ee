#pragma once
// The widgets that show the program's chrome pictures: a picture, image buttons, three-slice
// text buttons, a flat rounded button and the press-and-hold button. None holds model values,
// so update does nothing.
#include "SxBinding.h"
#include "SxImageTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SxImageComponent : public juce::ImageComponent, public SxUpdateComponent
{
public:
    explicit SxImageComponent(const juce::String& name);

    // Shows the image file of that name from the resource folder; when it cannot be loaded
    // the shown image stays as it was.
    void setImageName(const juce::String& name);
    const juce::String& getImageName() const noexcept { return imageName; }

private:
    juce::String imageName;
};

class SxImageButton : public juce::ImageButton, public SxUpdateComponent
{
public:
    explicit SxImageButton(const juce::String& name);

    // With both names set, the button shows the two image files of the resource folder: the
    // normal one when idle, the down one when hovered or pressed.
    void setNormalImageName(const juce::String& name);
    void setDownImageName(const juce::String& name);

private:
    void loadResourceFolderImages();

    juce::String normalImageName, downImageName;
};

// A text button drawn from three slices, left cap, stretched centre and right cap, in a
// normal (cyan) and an active skin. The pictures are double resolution.
class SxThreeImageButton : public juce::Button, public SxUpdateComponent
{
public:
    // With the alternate flag the normal skin uses the active pictures while enabled.
    SxThreeImageButton(const juce::String& name, const juce::String& text, bool alternate = false);
    ~SxThreeImageButton() override;

    // The text label, or null for a button without text.
    virtual juce::Label* getLabel();

    // Owners mark the chosen button; it shows the active skin at full opacity.
    void setSelected(bool shouldBeSelected);
    bool isSelected() const noexcept { return selected; }

protected:
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
    // The toolkit's enable switch: the skins follow the enabled state.
    void enablementChanged() override;

private:
    struct Skin
    {
        juce::Image left, centre, right;
    };

    void loadSkins();
    const Skin& chooseSkin(bool isMouseOver, bool isButtonDown, float& opacity) const;

    Skin normalSkin, activeSkin;
    bool selected = false;
    bool alternate;
    std::unique_ptr<juce::Label> label;
};

// A three-slice button with an arrow at its right end.
class SxRightArrowThreeImageButton : public SxThreeImageButton
{
public:
    SxRightArrowThreeImageButton(const juce::String& name, const juce::String& text);

protected:
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

private:
    juce::Image arrow, pressedArrow;
};

// A flat rounded button with a text.
class SxRoundRectangleButton : public juce::Button, public SxUpdateComponent
{
public:
    SxRoundRectangleButton(const juce::String& name, const juce::String& text, const juce::String& tooltip,
                           int cornerSize, PackedColor outline, PackedColor pressedOutline, PackedColor fill,
                           PackedColor pressedFill);
    ~SxRoundRectangleButton() override;

    juce::Label* getLabel() noexcept { return label.get(); }

    // Public: the main component's randomize hint pulses them and puts them back; repaint after.
    PackedColor outline, pressedOutline, fill, pressedFill;

protected:
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

private:
    int cornerSize;
    std::unique_ptr<juce::Label> label;
};

// The press-and-hold button ("show the original"): it tells the main component when it is
// pressed, released, and left while pressed.
class SxOriginalButton : public juce::ImageButton, public SxUpdateComponent
{
public:
    explicit SxOriginalButton(const juce::String& name);

    bool isPressed() const noexcept { return pressed; }

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseMove(const juce::MouseEvent&) override {}

private:
    void tellMainComponent();

    bool pressed = false;
};
