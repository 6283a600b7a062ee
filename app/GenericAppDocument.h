#pragma once
#include "foundation/SxImageTypes.h"
#include "foundation/SxPathPoint.h"
#include "foundation/SxSmartPtr.h"
#include "widgets/SxDocumentCanvas.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <list>
#include <vector>

class GenericAppDocument;
class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxTool;
class SxTransform;

// Paints over everything else on the canvas while it is installed (wizards).
class GenericAppDocumentPaintCallback
{
public:
    virtual void paintOverDocument(GenericAppDocument* /*document*/, juce::Graphics& /*g*/) {}

protected:
    // Never deleted through this interface.
    ~GenericAppDocumentPaintCallback() = default;
};

// The document canvas: the working image at a zoom and pan position over a drop shadow and a
// checkerboard, with a temporary image that replaces it, an overlay image and a red tint that
// shows a mask laid over it. It routes its mouse events to the active canvas tool (or to an
// intercepting colour picker), lets the tool and an open wizard paint over the picture, and
// maps between canvas and image coordinates.
//
// Threads: the image operations (setImage, setTemporaryImage, setOverlayImage, setMaskOverlay,
// updateImageRegion) may be called from worker threads; each holds the message-manager lock for
// the whole of its work and skips it when the lock cannot be had (the calling thread is being
// stopped). Everything else runs on the message thread.
class GenericAppDocument : public juce::Component,
                           public juce::Button::Listener,
                           public juce::MultiTimer,
                           public SxDocumentCanvas
{
public:
    // The zoom animation's timer, its period and its length.
    static constexpr int zoomAnimationTimer = 100;
    static constexpr int zoomAnimationPeriodMs = 30;
    static constexpr int zoomAnimationDurationMs = 400;
    // At least this many canvas pixels of the picture stay inside the canvas when panning.
    static constexpr float panMargin = 45.0f;
    // The mask tint: red at this alpha where the mask is full.
    static constexpr uint8_t maskTintAlpha = 89;

    explicit GenericAppDocument(bool isMainDocument);
    ~GenericAppDocument() override;

    virtual void setTemporaryImage(SxImageRgbaBytes* image);
    // The same image again with a rectangle refreshes only that part (null: the whole image).
    virtual void setOverlayImage(SxImageRgbaBytes* image, const SxRectF* dirtyRect);
    // The mask is not owned: the caller keeps it alive while it is shown.
    virtual void setMaskOverlay(const SxImageAlphaByte* mask, const SxRectF* dirtyRect);
    virtual SxRectF getImageBounds() const;
    virtual SxRectF getDisplayedImageRect() const;
    virtual float getScaleFactor() const;
    virtual PathPoint getImageSize() const;
    // The canvas holds a reference to the image while it shows it.
    virtual void setImage(SxImageRgbaBytes* image);
    virtual void updateImageRegion(const SxRectF& rect);
    virtual void zoomOut();
    virtual void zoomIn();
    virtual void zoomTo(float scale, bool animate);
    virtual PathPoint getOffsetsForZoom(float newZoom) const;
    virtual void zoomAbout(float newZoom, const PathPoint& canvasPoint, bool animate);
    virtual void fitToWindow(bool animate);
    virtual void actualSize();
    // The components of the delta that hit a limit are set to 0.
    virtual void panBy(PathPoint& delta);

    // The zoom steps: the next one out and the next one in from a zoom.
    static float zoomOutStep(float currentZoom) noexcept;
    static float zoomInStep(float currentZoom) noexcept;

    PathPoint imageToComponent(const PathPoint& p) const noexcept;
    PathPoint componentToImage(const PathPoint& p) const noexcept;
    SxRectF imageRectToComponent(const SxRectF& r) const noexcept;
    SxRectF componentRectToImage(const SxRectF& r) const noexcept;
    PackedColor getColourAtComponentPoint(const PathPoint& p) const;
    std::vector<juce::MouseEvent> getActiveMouseEvents() const;
    // Which pointer an event belongs to: its input source's index. Linux gives every mouse
    // event source index 0, so tests that need two pointers tell them apart here.
    virtual int pointerIdOf(const juce::MouseEvent& event) const { return event.source.getIndex(); }
    juce::AffineTransform getPlacementTransform(SxTransform placement, const SxImageRgbaBytes& image) const;

    SxImageRgbaBytes* getWorkingImage() const noexcept { return workingImage.get(); }
    const SxImageRgbaBytes* getTemporaryImage() const noexcept { return temporaryImage.get(); }
    const SxImageRgbaBytes* getOverlayImage() const noexcept { return overlayImage.get(); }
    const SxImageRgbaBytes* getMaskTint() const noexcept { return maskTint.get(); }
    float getZoom() const noexcept { return zoom; }
    bool isZoomAnimating() const { return isTimerRunning(zoomAnimationTimer); }
    // Whether the picture follows the canvas's size, as it does after a fit until the user zooms or pans.
    bool keepsPictureFitted() const noexcept { return keepsFit; }
    juce::Component* getPlaceholder() const noexcept { return placeholder.get(); }

    // juce::Component, juce::Button::Listener and juce::MultiTimer.
    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerId) override;

    // SxDocumentCanvas: what the colour picker uses.
    juce::Component& getCanvasComponent() override { return *this; }
    void setMouseIntercept(GenericAppDocumentMouseInterceptCallback* intercept) override { mouseInterceptCallback = intercept; }
    juce::Point<float> componentToImage(juce::Point<float> canvasPoint) const override;
    juce::Rectangle<int> getWorkingImageBounds() const override;
    PackedColor getColourAtComponentPoint(juce::Point<int> canvasPoint) const override;
    float getZoomFactor() const override { return zoom; }

    // The canvas of the main component while it exists.
    static inline GenericAppDocument* mainDocument = nullptr;

    const bool isMainDocument;

    // While set, the active tool's underlay and overlay are not painted (full-size renders).
    bool toolPaintingSuspended = false;
    // Not owned; a tool that is deselected clears it.
    SxTool* activeTool = nullptr;
    // Canvas pixels per image pixel, and the canvas position of the image's top-left corner.
    float zoom = 1.0f;
    float offsetX = 0.0f, offsetY = 0.0f;
    // Not owned; while set it receives every mouse event instead of the tool.
    GenericAppDocumentMouseInterceptCallback* mouseInterceptCallback = nullptr;
    // Not owned; paints last.
    GenericAppDocumentPaintCallback* paintCallback = nullptr;

private:
    using HeldImage = SxHeldImage<SxImageRgbaBytes>;

    enum class MouseAction { up, move, down, drag, enter, exit };
    void handleMouse(const juce::MouseEvent& event, MouseAction action);
    bool interceptMouse(const juce::MouseEvent& event, MouseAction action);
    void trackPointer(const juce::MouseEvent& event, MouseAction action);
    void forwardToTool(const juce::MouseEvent& event, MouseAction action);
    SxTool* getSelectedTool() const;
    void toolZoomChanged();

    SxRectF displayedRectAt(float x, float y) const;
    void paintShadow(juce::Graphics& g, const SxRectF& rect);
    void paintBackground(juce::Graphics& g, const juce::Rectangle<int>& area);
    void paintPicture(juce::Graphics& g, const juce::Rectangle<int>& area);

    // Keeps the view centre where it is when the zoom changes from `from` to `to`.
    void keepCentreAcrossZoom(float from, float to);
    void clampPan(PathPoint& delta);
    void startZoomAnimation(float targetZoom, float targetX, float targetY);
    void stepZoomAnimation();

    void retainInto(HeldImage& holder, SxImageRgbaBytes* image);
    void rebuildMaskTint(const SxImageAlphaByte& mask);
    void refreshMaskTint(const SxImageAlphaByte& mask, const SxRectF* dirtyRect);
    void addPlaceholder();

    HeldImage workingImage;
    juce::Image workingView;
    std::unique_ptr<juce::ImageComponent> placeholder;
    HeldImage temporaryImage;
    juce::Image temporaryView;
    HeldImage overlayImage;
    juce::Image overlayView;
    const SxImageAlphaByte* maskImage = nullptr;
    HeldImage maskTint;
    juce::Image maskView;

    float animStartZoom = 0.0f, animStartX = 0.0f, animStartY = 0.0f;
    float animDeltaZoom = 0.0f, animDeltaX = 0.0f, animDeltaY = 0.0f;
    juce::uint32 animStartTime = 0;
    int animElapsed = 0;
    int animDuration = 0;

    // One entry per input source pressed on the canvas, in the order of their presses.
    std::list<juce::MouseEvent> activePointers;

    // The canvas size before the last resize; (0, 0) until the first one.
    juce::Point<int> previousSize;
    // Set by a fit and cleared by the user's own zoom or pan: while set, the picture is fitted
    // again whenever the canvas or the picture changes size (a tool strip, a crop, a new photo).
    bool keepsFit = false;
    // The drop-shadow pieces, decoded on first use.
    std::array<juce::Image, 8> shadowPieces;
    bool shadowPiecesLoaded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GenericAppDocument)
};
