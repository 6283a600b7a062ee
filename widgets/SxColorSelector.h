#pragma once
// The program's colour selector: the toolkit's selector with the slider text boxes at the left
// and the channel names written out.
#include <juce_gui_extra/juce_gui_extra.h>

class SxColorSelector : public juce::ColourSelector
{
public:
    // The program's section flags.
    enum Sections
    {
        alphaSection = 1,
        previewSection = 2,
        slidersSection = 4,
        colourSpaceSection = 8,
        // What the pickers build: preview, sliders and colour space, with or without alpha.
        pickerSections = previewSection | slidersSection | colourSpaceSection,
        pickerSectionsWithAlpha = pickerSections | alphaSection
    };

    SxColorSelector(int sections, int edgeGap, int colourSpaceGap);

    // Shows or hides the alpha slider. The colour keeps its alpha either way: pickers write
    // the real alpha to their model even while they do not show it.
    void setAlphaShown(bool shouldShow);
    bool isAlphaShown() const noexcept { return alphaShown; }

    juce::Slider* getChannelSlider(int index) const { return sliders[index]; }

    void resized() override;

private:
    void layOut();

    const int edgeGap;
    bool alphaShown;
    juce::Component* preview = nullptr;
    juce::Slider* sliders[4] {};
    juce::Component* colourSpace = nullptr;
    juce::Component* hueStrip = nullptr;
};
