#pragma once
#include "GenericAppDocument.h"

#include "foundation/SxImageTypes.h"
#include "foundation/SxPathPoint.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SxComponent;
class SxTool;

// Hears when a tool is selected or deselected.
class SxToolCallback
{
public:
    virtual ~SxToolCallback() = default;
    virtual void toolChanged(SxTool* /*tool*/) {}
    virtual void toolSelectionChanged(SxTool* /*tool*/, bool /*selected*/) {}
};

// The base of the canvas tools: a toolbar button with three state images that, while it is
// the selected tool, receives the canvas's pointer, key and paint events, and owns the option
// panel the tool panel shows while it is active. The base itself does the two-finger pinch
// zoom.
//
// It lives with the canvas rather than with the concrete tools: the canvas forwards its events
// to the tool and the tool zooms and pans the canvas, so the two cannot be split into separate
// libraries.
class SxTool : public juce::ImageButton,
               public juce::Button::Listener,
               public juce::MultiTimer
{
public:
    SxTool(const juce::String& name, const juce::Image& normal, const juce::Image& over, const juce::Image& selected);
    ~SxTool() override;

    virtual void updateCursor() {}
    virtual void setSelected(bool shouldBeSelected);
    // Re-reads the bound values of the option panel's controls.
    virtual void updateToolUI();
    virtual void repaintView();
    virtual void paintUnderlay(juce::Graphics& /*g*/) {}
    // displayedRect: the picture's rectangle on the canvas (inclusive bounds).
    virtual void paintOverlay(juce::Graphics& /*g*/, const SxRectF& /*displayedRect*/) {}
    virtual bool viewKeyPressed(const juce::KeyPress& /*key*/) { return false; }
    virtual bool viewKeyStateChanged(bool /*isKeyDown*/) { return false; }
    // Hooks for line tools, in image pixels; the base never calls them.
    virtual void beginStrokeAt(float /*x*/, float /*y*/) {}
    virtual void continueStrokeTo(float /*x*/, float /*y*/) {}
    virtual void endStrokeAt(float /*x*/, float /*y*/) {}
    virtual void viewMouseUp(const juce::MouseEvent& event);
    virtual void viewMouseMove(const juce::MouseEvent& /*event*/) {}
    virtual void viewMouseDown(const juce::MouseEvent& event);
    virtual void viewMouseDrag(const juce::MouseEvent& event);
    virtual void viewMouseEnter(const juce::MouseEvent& /*event*/) {}
    virtual void viewMouseExit(const juce::MouseEvent& /*event*/) {}

    bool isSelected() const noexcept { return selected; }

    // The canvas the tool works on; not owned. The canvas sets itself before every call.
    void setView(GenericAppDocument* document) noexcept { view = document; }
    GenericAppDocument* getView() const noexcept { return view.getComponent(); }

    // The option panel "toolUIComponent": owned by the tool, it fills whatever parent the tool
    // panel gives it. Null only once a parent that deletes its children has taken it along.
    SxComponent* getToolUIComponent() const noexcept;

    // Its own button: makes this tool the active one, or none when it already is.
    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerId) override { stopTimer(timerId); }

    SxToolCallback* callback = nullptr;
    SxToolCallback* secondCallback = nullptr;

    // The pinch zoom never goes beyond this factor, nor below this share of the fit zoom.
    static constexpr float maxPinchZoom = 3.0f;
    static constexpr float minPinchFitShare = 0.5f;

protected:
    void setStateImages(bool showSelected);

    // Whether two pointers zoom: only while the main component runs in its touch mode.
    static bool gesturesAllowed();
    // A pinch has begun and not yet ended: its centre is recorded.
    bool hasPinchCentre() const noexcept { return pinchCentre.x != 0.0f && pinchCentre.y != 0.0f; }

    static float distanceBetween(juce::Point<int> a, juce::Point<int> b) noexcept;
    // Each coordinate the integer mean of the two, truncated.
    static PathPoint midpointOf(juce::Point<int> a, juce::Point<int> b) noexcept;

private:
    void resetPinch() noexcept;
    void forgetCanvasLinks() noexcept;
    void deleteToolUIComponent();

    // Forgets the canvas when the canvas goes first.
    juce::Component::SafePointer<GenericAppDocument> view;
    juce::Component::SafePointer<juce::Component> toolUIComponent;
    juce::Image normalImage, overImage, selectedImage;
    PathPoint pinchCentre { 0.0f, 0.0f, 1.0f };
    float pinchDistance = 0.0f;
    bool selected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SxTool)
};
