#pragma once
// An item button of an image list that shows its picture large in a call-out box while the
// mouse is over it, for at most ten seconds. Only one such preview is shown at a time.
#include "SxDisplayComponents.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SxCallOutBox;
class ImageListButton;

// The preview: the button's picture stretched over a dark square.
class ImageListButtonHoverOverComponent : public SxColorComponent
{
public:
    static constexpr int previewSize = 300;

    explicit ImageListButtonHoverOverComponent(ImageListButton& button);

    // Not owned.
    ImageListButton& button;
};

// An image button that owns what lies on it (the number badge, the "Close" caption).
class SxImageListItemButton : public juce::ImageButton
{
public:
    using juce::ImageButton::ImageButton;
    ~SxImageListItemButton() override { deleteAllChildren(); }
};

class ImageListButton : public SxImageListItemButton, public juce::MultiTimer
{
public:
    static constexpr int previewTimer = 1;
    static constexpr int previewLifetimeMs = 10000;

    explicit ImageListButton(const juce::String& name);
    ~ImageListButton() override;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void timerCallback(int timerId) override;

    // The preview box on screen, if any, of whichever button shows one.
    static SxCallOutBox* getShownPreviewBox();

    // Owned; exists while the preview is shown.
    std::unique_ptr<ImageListButtonHoverOverComponent> hoverComponent;

private:
    void dismissPreview();
};
