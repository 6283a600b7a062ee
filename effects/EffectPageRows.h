#pragma once
// The rows most styles' "Adjust" pages are made of, built one way for every app.
#include <juce_gui_basics/juce_gui_basics.h>
#include "foundation/SxImageTypes.h"
#include "widgets/SxBoundValueLock.h"
#include "widgets/SxDisplayComponents.h"

class GenericImageListCallback;
class Layer;
class LayerCallback;
class SxEllipseTool;
class SxImageButton;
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

    // A style's tool bar, shown outside its tab: the rows on it that are bound to the settings
    // write under the lock a render copies them with, as the tab's rows do.
    class SettingsToolBar : public ColorComponent, public SxBoundValueLockHolder
    {
    public:
        explicit SettingsToolBar(juce::CriticalSection& settingsLock) { setBoundValueLock(&settingsLock); }
    };

    // A caption of a tool bar: 12-point, light grey, left-justified, 23 high at (x, top).
    juce::Label* addToolLabel(juce::Component& bar, const char* name, const char* text, int x, int top, int width);

    // A 50 × 27 button of a tool bar from its three pictures ("picture", "_hover", "_active").
    SxImageButton* addToolButton(juce::Component& bar, juce::Button::Listener& owner, const char* name,
                                 const char* picture, int x, int top, const char* tooltip);

    // The canvas ellipse tool with its three pictures, at the bounds on the bar.
    SxEllipseTool* addEllipseTool(juce::Component& bar, const juce::Rectangle<int>& bounds, const char* tooltip);

    // Deletes the bar's ellipse tool (a child the bar may have deleted first) after taking it
    // off the canvas, which must not keep sending events to a tool about to go.
    void deleteEllipseTool(juce::Component::SafePointer<SxEllipseTool>& tool, LayerCallback* canvas);

    // A captioned slider bound to the value over a strip of a pack's thumbnails; the style
    // hears the slider, the listener the list.
    SxLabelImageListSlider* makeImageListSliderRow(Layer& style, GenericImageListCallback& listener, const char* name,
                                                   const char* caption, float& value, const char* thumbnailPack,
                                                   const char* listName, const char* tooltip);
}
