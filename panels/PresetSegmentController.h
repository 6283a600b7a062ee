#pragma once
// A row of image tabs with a centred title each, exactly one of them selected: the effect
// styles of an app, the effect apps, or a browser's preset folders. It knows nothing of presets.
#include "foundation/SxImageTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PresetSegmentController;
class SxColorComponent;

class PresetSegmentControllerCallback
{
public:
    virtual void presetSegmentSelected(int /*index*/, PresetSegmentController* /*source*/, juce::Button* /*tab*/) {}

protected:
    ~PresetSegmentControllerCallback() = default;
};

class PresetSegmentController : public juce::Component, public juce::Button::Listener
{
public:
    static constexpr const char* labelId = "SxTiledButtonsLabel";
    static constexpr int minimumLabelWidth = 190, labelHeight = 23, textPadding = 32, titleMargin = 6;

    explicit PresetSegmentController(bool centred);
    ~PresetSegmentController() override;

    void addSegment(juce::Image normal, juce::Image over, juce::Image down, juce::String title);
    // Builds the row from the tabs added so far and selects tab 0; called once.
    void layoutSegments();
    // Selects without telling the callback; an index outside the tabs changes nothing.
    void selectSegment(int index);

    int getSegmentX(int index) const;
    int getSegmentWidth(int index) const;
    int getTotalWidth() const;
    int getMaxSegmentWidth() const;
    static juce::Font getLabelFont() { return juce::Font(14.0f); }

    // The toolkit's enable switch is not virtual; enablementChanged mirrors it.
    void enablementChanged() override;
    void paint(juce::Graphics&) override {}
    void buttonClicked(juce::Button* button) override;

    bool centred;
    int defaultSegmentWidth = 0;
    int segmentHeight = 0;
    bool fitToText = false;
    juce::Array<int> segmentWidths;
    PackedColor selectedTextColour = packed::make(0xFF, 0xFF, 0xFF, 0xFF);
    PackedColor normalTextColour = packed::make(0xFF, 0, 0, 0);
    juce::Array<juce::ImageButton*> segmentButtons;
    juce::StringArray segmentTitles;
    PresetSegmentControllerCallback* callback = nullptr;
    juce::ImageButton* selectedButton = nullptr;
    juce::Image savedImages[3];
    SxColorComponent* segmentContainer = nullptr;
    bool enabled = true;

private:
    void unselect(juce::ImageButton& tab);
    void addLabel(juce::ImageButton& tab, const juce::String& title, int width);
    static void setLabelColour(juce::ImageButton& tab, PackedColor colour);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetSegmentController)
};
