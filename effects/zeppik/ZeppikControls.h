#pragma once
// Control-row builders the styles of the vector cartoon family share.
#include <vector>
#include <juce_gui_basics/juce_gui_basics.h>

class Layer;
class SxLabelSlider;
class SxLabelSegmentController;
class SxMainTabComponent;

namespace zeppik
{
    struct Segment
    {
        juce::String text, tooltip;
    };

    // A full-width slider row bound to the value, reporting to the owner.
    SxLabelSlider* makeSlider(Layer& owner, const char* name, const char* caption, float& value,
                              const juce::String& tooltip = {});
    // A 53-high segment row of the tab's row width (its segments are laid out for it).
    SxLabelSegmentController* makeSegments(Layer& owner, int width, const char* name, const char* caption, int& value,
                                           const std::vector<Segment>& segments, const juce::String& defaultTooltip);
    // Replaces the row's segments.
    void fillSegments(SxLabelSegmentController& row, const std::vector<Segment>& segments);
    SxMainTabComponent& firstTab(const std::vector<juce::Component*>& pages);
    // The "Outline Color Mode" segments: all three, or the first two.
    const std::vector<Segment>& outlineModeSegments(int count);
}
