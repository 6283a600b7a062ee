#pragma once
// A small "Settings" panel of its own: the image quality (Low, Medium, High), a rebuild of the
// default presets and "Done". Every change of the quality is stored and saved at once; the
// owner hears through closeListener which button ended the panel and removes it.
#include "widgets/SxComponent.h"

class SxLabelSegmentController;

class SxPreferenceController : public SxComponent, public SxControlChangedCallback, public juce::Button::Listener
{
public:
    static constexpr const char* imageQualityKey = "sxPreferenceControllerImageQuality";
    static constexpr int defaultImageQuality = 2;

    SxPreferenceController();

    bool keyPressed(const juce::KeyPress& key) override;
    // Builds the children for the current size; call it after sizing the controller.
    virtual void buildUI();
    // Stores and saves the quality, then tells closeListener with the button that ended the panel.
    virtual void finish(juce::Button* button);

    void controlChanged(juce::Component* source) override;
    void buttonClicked(juce::Button* button) override;

    int getImageQuality() const noexcept { return imageQuality; }
    juce::Button* getCloseButton() const noexcept { return closeButton; }
    juce::Button* getRebuildButton() const noexcept { return rebuildButton; }
    SxLabelSegmentController* getQualityRow() const noexcept { return qualityRow; }

    // Not owned; the owner sets it.
    SxControlChangedCallback* closeListener = nullptr;

private:
    void storeImageQuality();

    int imageQuality = defaultImageQuality;
    juce::Button* closeButton = nullptr;
    juce::Button* rebuildButton = nullptr;
    SxLabelSegmentController* qualityRow = nullptr;
};
