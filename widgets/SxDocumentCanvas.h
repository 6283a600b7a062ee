#pragma once
// What the widgets use of the document canvas: handing its mouse events to a colour picker
// while the picker samples colours from the picture, and reading the picture under a point.
// The canvas lives in the application; it implements this and the main component hands it
// out (SxMainComponentServices::getDocumentCanvas).
#include "SxImageTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

// While a canvas has one set, every mouse event of the canvas goes here instead of to the
// canvas's own handling or its active tool. All operations do nothing by default.
class GenericAppDocumentMouseInterceptCallback
{
public:
    virtual void mouseUp(const juce::MouseEvent&) {}
    virtual void mouseMove(const juce::MouseEvent&) {}
    virtual void mouseDown(const juce::MouseEvent&) {}
    virtual void mouseDrag(const juce::MouseEvent&) {}
    virtual void mouseEnter(const juce::MouseEvent&) {}
    virtual void mouseExit(const juce::MouseEvent&) {}

protected:
    // Never deleted through this interface.
    ~GenericAppDocumentMouseInterceptCallback() = default;
};

class SxDocumentCanvas
{
public:
    // The canvas itself: the one component a call-out box may let mouse events through to.
    virtual juce::Component& getCanvasComponent() = 0;

    // Null gives the canvas its own mouse handling back.
    virtual void setMouseIntercept(GenericAppDocumentMouseInterceptCallback* intercept) = 0;

    // A canvas point in picture pixels: ((x - offset x) / zoom, (y - offset y) / zoom).
    virtual juce::Point<float> componentToImage(juce::Point<float> canvasPoint) const = 0;

    // (0, 0, width, height) of the picture being worked on; empty when there is none.
    virtual juce::Rectangle<int> getWorkingImageBounds() const = 0;

    // The displayed colour under a canvas point; transparent black outside the picture.
    virtual PackedColor getColourAtComponentPoint(juce::Point<int> canvasPoint) const = 0;

    // The canvas's zoom factor, 1 = actual size; brush previews draw at the size seen on it.
    virtual float getZoomFactor() const { return 1.0f; }

protected:
    ~SxDocumentCanvas() = default;
};
