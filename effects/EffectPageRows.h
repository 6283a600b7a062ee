#pragma once
// The rows most styles' "Adjust" pages are made of, built one way for every app.
#include <juce_gui_basics/juce_gui_basics.h>
#include "foundation/SxImageTypes.h"

class GenericImageListCallback;
class Layer;
class SxColorChipSelectionSlider;
class SxLabelImageListSlider;
class SxLabelSlider;
class SxMainTabComponent;

namespace effectPage
{
    // The single tab page Layer::createControls made, as an "Adjust" page whose rows write
    // the settings under the lock a render copies them with. Most pages keep a top margin of 3.
    SxMainTabComponent& prepareAdjustTab(juce::Component& page, juce::CriticalSection& settingsLock, int topMargin = 3);

    // A captioned slider bound to the value; the style hears each move. Not yet on a tab, for
    // pages that place it themselves (beside another, say).
    SxLabelSlider* makeSliderRow(Layer& style, const char* name, const char* caption, float& value, const juce::String& tooltip);

    // The same slider as a full-width row of the tab.
    void addSliderRow(SxMainTabComponent& tab, Layer& style, const char* name, const char* caption, float& value,
                      const juce::String& tooltip);

    // A captioned slider bound to the value beside a chip bound to the colour; the style hears both.
    SxColorChipSelectionSlider* makeColourChipRow(Layer& style, const char* name, const char* caption, PackedColor& colour,
                                                  float& value, const char* sliderTooltip, const char* chipTooltip);
    // The same row, full width on the tab.
    void addColourChipRow(SxMainTabComponent& tab, Layer& style, const char* name, const char* caption,
                          PackedColor& colour, float& value, const char* sliderTooltip, const char* chipTooltip);

    // A captioned slider bound to the value over a strip of a pack's thumbnails; the style
    // hears the slider, the listener the list.
    SxLabelImageListSlider* makeImageListSliderRow(Layer& style, GenericImageListCallback& listener, const char* name,
                                                   const char* caption, float& value, const char* thumbnailPack,
                                                   const char* listName, const char* tooltip);
}
