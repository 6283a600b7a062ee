#pragma once
// Shared by the widget tests: the toolkit's GUI set-up, stand-in UI pictures, a small stand-in
// for the main component, mouse presses injected through the window's peer, and snapshots.
#include "SxDocumentCanvas.h"
#include "SxMainComponentServices.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace widgettest
{
    // Serves the picture (encoded as PNG) under the name from now on.
    void setPicture(const juce::String& name, const juce::Image& picture);
    // Stops serving pictures and frees them.
    void forgetPictures();
    // A picture of one solid colour.
    juce::Image solidPicture(int width, int height, juce::Colour colour);
    // Plausible pictures for every name the widgets here draw, for the gallery.
    void installGalleryPictures();

    // Stands in for the application's main component; registers itself while it lives.
    class FakeMainComponent : public juce::Component, public SxMainComponentServices
    {
    public:
        FakeMainComponent();
        ~FakeMainComponent() override;

        // Puts it into a window on the (virtual) desktop so presses can be injected.
        void showOnDesktop(int width, int height);

        juce::Component& getMainComponent() override { return *this; }
        void showModalPanel(juce::Component* panel, bool flag) override;
        void hideModalPanel(juce::Component* panel) override;
        bool isQuitRequested() const override { return quitRequested; }
        SxDocumentCanvas* getDocumentCanvas() override { return canvas; }
        void controlChanged(juce::Component* control) override { changedControls.push_back(control); }

        void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(32, 32, 32)); }

        std::vector<juce::Component*> changedControls;
        std::vector<juce::Component*> shownPanels, hiddenPanels;
        bool quitRequested = false;
        SxDocumentCanvas* canvas = nullptr;
    };

    // Stands in for the document canvas: shows a picture at an offset, at actual size, and
    // counts the presses that reach it.
    class FakeCanvas : public juce::Component, public SxDocumentCanvas
    {
    public:
        juce::Component& getCanvasComponent() override { return *this; }
        void setMouseIntercept(GenericAppDocumentMouseInterceptCallback* newIntercept) override { intercept = newIntercept; }
        juce::Point<float> componentToImage(juce::Point<float> point) const override { return point - offset.toFloat(); }
        juce::Rectangle<int> getWorkingImageBounds() const override { return picture.getBounds(); }
        PackedColor getColourAtComponentPoint(juce::Point<int> point) const override;

        void mouseDown(const juce::MouseEvent& e) override;
        void mouseUp(const juce::MouseEvent& e) override;
        void paint(juce::Graphics& g) override;

        juce::Image picture;
        juce::Point<int> offset;
        GenericAppDocumentMouseInterceptCallback* intercept = nullptr;
        int presses = 0;
    };

    // Mouse input injected into the window of the top-level component, at points in that
    // component's coordinates: the same road as real input from the window system.
    void pressAt(juce::Component& topLevel, juce::Point<float> position);
    void dragTo(juce::Component& topLevel, juce::Point<float> position);
    void releaseAt(juce::Component& topLevel, juce::Point<float> position);
    // A key press through the window of the top-level component.
    void pressKey(juce::Component& topLevel, const juce::KeyPress& key);
    // A press and release at the point of the component.
    void clickOn(juce::Component& topLevel, juce::Component& target, juce::Point<float> local);

    // Runs the message loop for a while, so asynchronous notifications arrive.
    void pumpMessages(int milliseconds = 50);

    // The component painted into an ARGB image of its size.
    juce::Image snapshot(juce::Component& component);

    // Writes the image as a PNG into the build's folder of test artefacts; the written file.
    juce::File keepArtefact(const juce::Image& image, const juce::String& fileName);
}
