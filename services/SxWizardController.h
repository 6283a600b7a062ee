#pragma once
// A first-run picture framed in the middle of the dimmed main component. It shows once per
// name unless forced, is the main component's modal panel, and deletes itself on the next
// press. The creator keeps no pointer: construct it with new and forget it.
#include "widgets/SxComponent.h"

class SxWizardController : public SxComponent
{
public:
    static constexpr const char* keyPrefix = "SxWizardControllerShouldOpen_";
    static constexpr juce::uint8 dimAlpha = 195;

    SxWizardController(const juce::Image& picture, const juce::String& name, bool force);

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics& g) override;

    // Where the picture sits: half its size, centred.
    juce::Rectangle<int> getPictureArea() const;

private:
    juce::Image picture;
};
