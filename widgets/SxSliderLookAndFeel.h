#pragma once
// The look of every slider of the program: a thin two-pixel track, turquoise left of the
// thumb and light grey right of it, and a round thumb picture. Only the toolkit's slider
// drawing is changed; everything else is the toolkit's own.
#include <juce_gui_basics/juce_gui_basics.h>

class SxSliderLookAndFeel : public juce::LookAndFeel_V2
{
public:
    SxSliderLookAndFeel();

    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                          juce::Slider&) override;
    void drawLinearSliderBackground(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                    juce::Slider&) override;
    void drawLinearSliderThumb(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                               juce::Slider&) override;
    juce::Label* createSliderTextBox(juce::Slider&) override;
    int getSliderPopupPlacement(juce::Slider&) override;

    // Track colours left of the thumb ("filled") and right of it, enabled and disabled.
    static const juce::Colour filledTrack, restTrack, filledTrackDisabled, restTrackDisabled;

protected:
    // Further routines of the family, for look-and-feels that want them; same arguments as the
    // track and thumb drawing above.
    // The thumb picture at a third of its size.
    void drawSmallSliderThumb(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                              juce::Slider::SliderStyle, juce::Slider&);
    // The large thumb picture at half size, opaque whatever the enabled state.
    void drawLargeSliderThumb(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                              juce::Slider::SliderStyle, juce::Slider&);
    // A dark rounded groove, with a light bar left of the thumb on horizontal sliders.
    void drawDarkSliderTrack(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                             juce::Slider::SliderStyle, juce::Slider&);
};

// The hue slider: the track is the full hue spectrum, the thumb two small triangles at the
// top and bottom edges over the value position.
class SxHueSelectSliderLookAndFeel : public SxSliderLookAndFeel
{
public:
    SxHueSelectSliderLookAndFeel();

    void drawLinearSliderBackground(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                    juce::Slider&) override;
    void drawLinearSliderThumb(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                               juce::Slider&) override;
    int getSliderThumbRadius(juce::Slider&) override;
};

// The label the shared look-and-feel gives sliders that show a text box.
class SxSliderLabelComp : public juce::Label
{
public:
    SxSliderLabelComp() : juce::Label({}, {}) {}
};

// A hold on the one shared SxSliderLookAndFeel. The instance is created with the first hold
// and freed with the last one, so it never outlives the components that draw with it (the
// toolkit checks that at exit). Components that use it keep a hold for as long as they do,
// and set another look-and-feel (or none) on themselves before the hold goes.
class SxSharedSliderLookAndFeel
{
public:
    SxSliderLookAndFeel& get() const noexcept { return *instance; }
    // How many holds there are, this one included.
    int getNumHolds() const noexcept { return instance.getReferenceCount(); }

private:
    juce::SharedResourcePointer<SxSliderLookAndFeel> instance;
};

// The program's one SxSliderLookAndFeel, created on the first call. Beside the holds of its
// users, a hold released when the toolkit shuts down keeps it alive for callers that keep
// only this reference.
SxSliderLookAndFeel& getSharedSliderLookAndFeel();
