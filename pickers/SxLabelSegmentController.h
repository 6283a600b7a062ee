#pragma once
// A captioned segmented row bound to an int of its owner: the index of the chosen option.
// It lives beside the segment rows it wraps because the widget toolkit cannot depend on them.
#include "SxSegmentController.h"

#include "SxComponent.h"

class SxLabel;

class SxLabelSegmentController : public SxComponent, public SegmentControllerCallback
{
public:
    // The segments go below the caption, or right of it with captionLeft; compact rows are
    // 22 pixels high instead of 27.
    SxLabelSegmentController(const juce::String& name, const juce::String& caption, int* value, bool captionLeft,
                             bool compact);
    ~SxLabelSegmentController() override;

    void setDefaultTooltip(const juce::String& text);
    void setFontHeight(int height);
    void setValuePointer(int* value);
    void addTooltip(const juce::String& text);
    void addSegments(const juce::String& text, int count);
    void clearSegments();
    void setSelectedSegment(int index);
    void buildButtons();

    // Replaces every segment by the comma-separated names and builds the buttons; fewer than
    // two names are padded with two blank segments.
    void setSegmentNames(const juce::String& text);
    juce::String getSegmentNames() const;

    void segmentSelected(int index, juce::Component* source) override;
    void update() override;

    int getSelectedIndex() const noexcept { return selectedIndex; }
    SegmentController& getSegments() noexcept { return *segments; }
    SxLabel& getCaption() noexcept { return *caption; }

    // Not owned; set by the owner directly after construction.
    SxControlChangedCallback* listener = nullptr;

private:
    SegmentController* segments;
    SxLabel* caption;
    int* value;
    int selectedIndex = 0;
    bool captionLeft;
};
