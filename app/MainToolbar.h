#pragma once
// The main component's top bar: which buttons a host shows, how the save button reads, and
// the forwarding of every toolbar click to the main component's one dispatcher.
#include "widgets/SxBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SxMainMenuButton;

namespace maintoolbar
{
    // The top bar's height, as the layout's expressions write it.
    inline const juce::String topBarHeightText { "33" };

    // Hosts that take the picture back through the round "Apply to Rozev" button.
    bool appliesToHost(int hostCode);
    // The apply button's tooltip and corner radius for such a host.
    juce::String applyTooltip(int hostCode);
    int applyCornerRadius(int hostCode);

    // The preset bar is 185 px tall with a category row (two or more categories), else 155 px;
    // hosts that hand their image over without categories always get 155 px.
    int presetBarHeight(int categoryCount, int hostCode);

    // A button of the middle group, placed by its offset from the middle of the space that the
    // effect panel and the right-hand buttons leave.
    juce::String middleButtonBounds(const juce::String& offset);

    // A main-menu button named and identified by `name`, added to the parent and placed.
    SxMainMenuButton* addMenuButton(juce::Component& parent, const juce::String& name, const juce::String& icon,
                                    const juce::String& tooltip, const juce::String& bounds,
                                    juce::Button::Listener* listener);

    // A component named and identified by `name`, added visible to the parent and placed.
    void place(juce::Component& parent, juce::Component& child, const juce::String& name, const juce::String& bounds);
}

// Hands a button's click to a control-changed dispatcher unchanged.
class ControlClickForwarder : public juce::Button::Listener
{
public:
    explicit ControlClickForwarder(SxControlChangedCallback& dispatcher) : target(dispatcher) {}
    void buttonClicked(juce::Button* button) override { target.controlChanged(button); }

private:
    SxControlChangedCallback& target;
};
