#pragma once
// Segmented controls: rows of adjacent toggle buttons of which exactly one is highlighted.
// SegmentController divides its own width among its segments; SxScrollingSegmentController
// gives each segment a fixed width inside a horizontally scrolling strip with arrows.
#include "SxScroller.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SxSegmentButton;

class SegmentControllerCallback
{
public:
    virtual ~SegmentControllerCallback() {}
    // The user picked segment index of the row source.
    virtual void segmentSelected(int index, juce::Component* source) = 0;
};

// One segment. Its component name is its index in decimal; the row reads the index back from
// it when the button is clicked.
class SxSegmentButton : public juce::Button
{
public:
    explicit SxSegmentButton(const juce::String& name);

    // The index a button name stands for; a name that is not a number reads as 0.
    static int indexFromName(const juce::String& name);
    // The height of the pictures a segment of that height is drawn from: short rows use the
    // smaller set.
    static int pictureHeightFor(int buttonHeight);

    // Set only by the owning row.
    bool selected = false;
    // The row that made the button; its enabled state dims the drawing. Not owned.
    juce::Component* owner = nullptr;

    // The centred caption inside the button: plain text in (250, 250, 250), clicks passed on.
    void setCaption(const juce::String& captionText, int fontHeight);
    juce::Label* getCaption() const noexcept { return caption.get(); }

protected:
    enum class Shape { left, centre, right };

    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override = 0;
    void drawSegment(juce::Graphics& g, bool isButtonDown, Shape shape, float opacity);
    // 1.0, or 0.4 while the owner row (or one of its ancestors) is disabled.
    float ownerOpacity() const;

private:
    std::unique_ptr<juce::Label> caption;
};

class SxSegmentLeftButton : public SxSegmentButton
{
public:
    using SxSegmentButton::SxSegmentButton;

protected:
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
};

class SxSegmentCenterButton : public SxSegmentButton
{
public:
    using SxSegmentButton::SxSegmentButton;

protected:
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
};

class SxSegmentRightButton : public SxSegmentButton
{
public:
    using SxSegmentButton::SxSegmentButton;

protected:
    // A selected right segment is never dimmed.
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
};

class SegmentController : public juce::Component, public juce::Button::Listener
{
public:
    // Without fillWidth ten pixels of the width are held back when segments are sized.
    explicit SegmentController(bool fillWidth);
    ~SegmentController() override;

    // Appends count names; an empty text names each its 1-based position in the row.
    void addSegments(const juce::String& text, int count);
    void addTooltip(const juce::String& text);
    // Replaces one name and rebuilds the buttons.
    void setSegmentText(int index, const juce::String& text);
    // Empties the names and the buttons; tooltips stay.
    void clearSegments();
    // Makes the buttons for the current names in the current bounds and selects segment 0.
    void buildButtons();

    // Highlights a segment without notifying; out-of-range indices select the last one.
    void setSelectedSegment(int index);
    // The first highlighted segment, or -1.
    int getSelectedSegment() const;

    // Stores the flag only: a disabled row ignores clicks but is drawn as before. Hides the
    // toolkit's switch, which would grey the row out.
    void setEnabled(bool shouldBeEnabled) { enabled = shouldBeEnabled; }
    bool isRowEnabled() const noexcept { return enabled; }

    // The buttons keep the geometry of the last build: owners size the row before building.
    void resized() override {}
    void buttonClicked(juce::Button* button) override;

    const juce::StringArray& getSegmentNames() const noexcept { return segmentNames; }
    const juce::Array<SxSegmentButton*>& getButtons() const noexcept { return buttons; }

    juce::String defaultTooltip;
    int fontHeight = 12;
    // Not owned; set by the owner before the row can be clicked.
    SegmentControllerCallback* callback = nullptr;

private:
    void discardButtons();

    bool fillWidth;
    std::unique_ptr<juce::Component> container;
    juce::Array<SxSegmentButton*> buttons;
    juce::StringArray segmentNames, tooltips;
    SxSegmentButton* selectedButton = nullptr;
    bool enabled = true;
};

class SxScrollingSegmentController : public juce::Component, public juce::Button::Listener, public SxScrollerCallback
{
public:
    // A centred row narrows its scroller to the strip of segments and centres it.
    explicit SxScrollingSegmentController(bool centred);
    ~SxScrollingSegmentController() override;

    void addSegment(const juce::String& text);
    void clearSegments();
    void buildButtons();

    // Highlights a segment without notifying; out-of-range indices change nothing.
    void setSelectedSegment(int index);
    int getSelectedSegment() const;

    // Stores the flag only, as for SegmentController.
    void setEnabled(bool shouldBeEnabled) { enabled = shouldBeEnabled; }
    bool isRowEnabled() const noexcept { return enabled; }

    void resized() override;
    void paint(juce::Graphics&) override {}
    void buttonClicked(juce::Button* button) override;
    void scrollerVisibleAreaChanged(SxScroller* scroller, const juce::Rectangle<int>& area) override;

    const juce::Array<SxSegmentButton*>& getButtons() const noexcept { return buttons; }
    SxScroller* getScroller() const noexcept { return scroller; }
    juce::Component* getContent() const noexcept { return content; }
    juce::ImageButton* getLeftArrow() const noexcept { return leftArrow; }
    juce::ImageButton* getRightArrow() const noexcept { return rightArrow; }

    int segmentWidth = 50;
    // Not owned; set by the owner before the row can be clicked.
    SegmentControllerCallback* callback = nullptr;

private:
    void showArrowsFor(const juce::Rectangle<int>& area);
    // An arrow moves the strip by one segment; it is not a segment.
    void scrollBySegment(int direction);

    bool centred;
    std::unique_ptr<juce::Component> container;
    SxScroller* scroller = nullptr;
    juce::Component* content = nullptr;
    juce::ImageButton* leftArrow = nullptr;
    juce::ImageButton* rightArrow = nullptr;
    juce::Array<SxSegmentButton*> buttons;
    juce::StringArray segmentNames;
    SxSegmentButton* selectedButton = nullptr;
    // Enabled until the owner says otherwise, so a row is usable without the extra call.
    bool enabled = true;
};
