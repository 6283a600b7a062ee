#pragma once
// The program's scrolling viewport: besides the scroll bars, the user scrolls by dragging
// anywhere on the content, a fast drag keeps moving for a moment after release, the view can
// be animated to a new position, and a callback hears every change of the visible area.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class SxScroller;

class SxScrollerCallback
{
public:
    // The visible part of the content changed; area is in content coordinates.
    virtual void scrollerVisibleAreaChanged(SxScroller* scroller, const juce::Rectangle<int>& area) = 0;

protected:
    ~SxScrollerCallback() = default;
};

// Scroll bars with a thin thumb, no track and no arrow drawings.
class SxScrollerLookAndFeel : public juce::LookAndFeel_V2
{
public:
    void drawScrollbarButton(juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                             bool isScrollbarVertical, bool isMouseOverButton, bool isButtonDown) override;
    void drawScrollbar(juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                       bool isMouseDown) override;
    int getMinimumScrollbarThumbSize(juce::ScrollBar&) override;
    int getDefaultScrollbarWidth() override;
    int getScrollbarButtonSize(juce::ScrollBar&) override;
};

class SxScroller : public juce::Viewport, public juce::MultiTimer
{
public:
    // The animation's millisecond clock; injectable so tests can step it.
    using Clock = std::function<juce::int64()>;

    static constexpr int kineticTimer = 100;
    static constexpr int animationTimer = 1000;
    static constexpr int tickMilliseconds = 30;
    static constexpr int animationDuration = 400;

    explicit SxScroller(const juce::String& name);
    ~SxScroller() override;

    // Starts an animated scroll to the target; a kept axis stays. False, and nothing started,
    // when the clamped target is the current position.
    bool animateScrollTo(juce::Point<int> target, bool keepX, bool keepY);

    void visibleAreaChanged(const juce::Rectangle<int>& newVisibleArea) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void timerCallback(int timerID) override;

    void setClock(Clock newClock) { clock = std::move(newClock); }

    bool isDragging() const noexcept { return dragging; }
    float getVelocity() const noexcept { return velocity; }

    // Not owned; owners set it directly.
    SxScrollerCallback* callback = nullptr;
    // The axis dragging and kinetic scrolling move: true x, false y.
    bool horizontalDragScroll = true;
    // Drag-to-scroll and the scroller's own wheel step.
    bool dragScrollEnabled = true;
    // Wheel events skip the viewport's standard handling.
    bool ownWheelOnly = false;

private:
    struct Animation
    {
        float startX = 0, changeX = 0, startY = 0, changeY = 0;
        bool started = false;
        juce::int64 startTime = 0;
        int elapsed = 0;
        int duration = animationDuration;
    };

    juce::Point<int> clampToContent(juce::Point<int> position) const;
    int axisOf(juce::Point<int> p) const noexcept { return horizontalDragScroll ? p.x : p.y; }
    void moveViewAlongAxis(float step);
    void stepKinetic();
    void stepAnimation();
    juce::int64 now() const;

    std::unique_ptr<SxScrollerLookAndFeel> look;
    Clock clock;

    bool dragging = false;
    float velocity = 0.0f;
    int direction = 1;
    float lastStep = 0.0f, lastInterval = 0.0f;
    juce::int64 lastEventTime = 0;
    juce::Point<int> lastPosition;
    Animation animation;
};

// Makes the layout containers of the widget toolkit scroll through an SxScroller (vertical
// drag scrolling). The application calls it once at start-up.
void installScrollerForLayouts();
