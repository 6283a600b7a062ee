#pragma once
// The crop panel the crop button opens: the unedited picture scaled into the panel with the
// crop rectangle over it, an Apply and a Cancel button. It only reports a rectangle in
// fractions of the picture; the main component cuts the image.
#include "widgets/SxBinding.h"
#include "widgets/SxComponent.h"

class SxImageRgbaBytes;

// Fractions 0..1 of the picture, left, top, right, bottom; the whole picture is (0, 0, 1, 1).
struct CropRect
{
    float x0 = 0.0f, y0 = 0.0f, x1 = 1.0f, y1 = 1.0f;
    bool isEmpty() const noexcept { return ! (x1 > x0 && y1 > y0); }
};

class CropPanel : public SxComponent, public juce::Button::Listener
{
public:
    // Names the listener compares the reporting button with.
    static inline const juce::String applyButtonName { "applyButton" };
    static inline const juce::String cancelButtonName { "cropCancel" };

    // The picture is not owned; it must outlive the panel.
    CropPanel(const SxImageRgbaBytes& image, SxControlChangedCallback* listener);

    // Size the panel first: the picture is fitted once, here.
    void buildPanel();
    // The rectangle (clamped to the picture) and the options handed back with it.
    void setCropRect(const CropRect& rect, int options);
    CropRect getCropRect(int& options) const;

    juce::Button* getApplyButton() const noexcept { return applyButton; }
    juce::Button* getCancelButton() const noexcept { return cancelButton; }
    // Where the picture is drawn, in the panel's coordinates.
    juce::Rectangle<float> getPictureArea() const noexcept { return pictureArea; }

    void buttonClicked(juce::Button* button) override;
    // Escape is the Cancel button.
    bool keyPressed(const juce::KeyPress& key) override;
    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;

private:
    juce::Point<float> toFraction(juce::Point<float> position) const;
    juce::Rectangle<float> rectOnScreen() const;

    const SxImageRgbaBytes& image;
    SxControlChangedCallback* listener;
    juce::Image picture;
    juce::Rectangle<float> pictureArea;
    juce::Point<float> dragStart;
    CropRect rect;
    int options = 0;
    juce::Button* applyButton = nullptr;
    juce::Button* cancelButton = nullptr;
};
