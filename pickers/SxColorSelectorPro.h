#pragma once
// A full colour selector for tool panels: the toolkit's selector, 14 chips of the colour
// history with add and remove, a Load / Save palette menu, and red, green and blue pro slider
// rows. Every change is written into the model's colour and reported to the listener.
#include "SxColorHistoryView.h"
#include "SxLabelSliderPro.h"

#include "SxColorSelector.h"
#include "SxSliderLookAndFeel.h"

class SxColorSelectorPro : public SxComponent,
                           public juce::ChangeListener,
                           public juce::Slider::Listener,
                           public juce::Button::Listener,
                           public SxColorHistoryView
{
public:
    static constexpr int numChips = 14;

    // Neither the history, the listener nor the colour is owned. The flags and gaps are the
    // colour selector's.
    SxColorSelectorPro(const juce::String& name, ColorHistoryAddon* history, SxControlChangedCallback* listener,
                       PackedColor* colour, int selectorSections, int edgeGap, int colourSpaceGap);
    ~SxColorSelectorPro() override;

    // Shows the model colour in the selector and the rows, and the history in the chips.
    void update() override;

    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void sliderValueChanged(juce::Slider* slider) override;
    void buttonClicked(juce::Button* button) override;

    SxColorSelector& getSelector() const noexcept { return *selector; }
    SxLabelSliderPro& getChannelRow(int index) const { return *channelRows[index]; }
    juce::Button& getRemoveButton() const noexcept { return *removeButton; }
    juce::Button& getLoadButton() const noexcept { return *loadButton; }

private:
    void readChannelsFromModel();
    void tellListener();

    SxControlChangedCallback* listener;
    PackedColor* colour;
    // The model's channels as 0 … 255, bound to the rows.
    float red = 0, green = 0, blue = 0;
    SxSharedSliderLookAndFeel sliderLook;
    SxColorSelector* selector = nullptr;
    SxLabelSliderPro* channelRows[3] {};
    juce::Button* addButton = nullptr;
    juce::Button* removeButton = nullptr;
    juce::Button* loadButton = nullptr;
    // Set while a chip's colour reaches the selector, whose change message then keeps the
    // remove button enabled.
    bool fromChip = false;
};
