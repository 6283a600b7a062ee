#pragma once
// The side panel in which the user decides where a stylized-watercolour effect applies. While
// it is open the canvas shows the photograph tinted blue where the mask applies; the user paints
// "on" and "off" marks, which GrabCut turns into a mask whose outline becomes the curves of the
// mask data, or lets the program pick a mask (randomize), inverts or resets it. Apply hands the
// edited data and its selection record back through the delegate; anything else cancels.
//
// Renders run on a SelectiveMaskRenderThread while the GUI thread waits in the activity window.
// The render builds the new preview and overlay pictures aside; they replace the shown ones on
// the message thread, so a canvas repaint during the wait never meets a half-made picture.
#include "SelectMaskData.h"
#include "SelectMaskParams.h"
#include "SxGrabCutRefine.h"

#include "app/GenericAppDocument.h"
#include "app/ThreadedActivityWindow.h"
#include "foundation/SxSmartPtr.h"
#include "pickers/SxSegmentController.h"
#include "tools/SxBrushLineTool.h"
#include "widgets/SxComponent.h"
#include "widgets/SxSlideInComponent.h"

#include <memory>
#include <mutex>

class SelectiveMaskWizardUI;
class SxBrush;
class SxImageAlphaByte;
class SxImageRgbaBytes;

class SelectiveMaskWizard : public SxComponent,
                            public juce::Button::Listener,
                            public SxControlChangedCallback,
                            public SegmentControllerCallback,
                            public SxUIComponentCallback,
                            public SxSlideInComponentCallback,
                            public GenericAppDocumentPaintCallback,
                            public juce::MultiTimer,
                            public SxBrushLineToolCallback
{
public:
    enum TimerIds
    {
        renderTimer = 100,
        tipsTimer = 2000
    };
    static constexpr float defaultBrushSize = 30.0f;
    // The brush size slider's range. A stored stroke paints at most the largest: a mark that
    // cannot come from the slider would only cost time and memory.
    static constexpr float smallestBrushSize = 10.0f, largestBrushSize = 200.0f;
    static constexpr float softBrushSoftness = 0.65f, hardBrushSoftness = 0.05f;
    static constexpr uint8_t paintMark = 255, eraseMark = 128;

    explicit SelectiveMaskWizard(SelectiveMaskDelegate* delegate);
    ~SelectiveMaskWizard() override;

    // Opens the wizard beside the canvas on the source image (the main component's, not owned)
    // with the width of the given component, and renders at once.
    void openForImage(juce::Component* widthSource, SxImageRgbaBytes* source, SelectMaskData data,
                      const SelectMaskParams* params);
    // The first step of opening alone: the image, a copy of the data and of the parameters,
    // the marks to be rebuilt by the next render.
    void loadMask(SxImageRgbaBytes* source, const SelectMaskData& data, const SelectMaskParams* params);
    void buildPanel();
    void createBrushTools();
    // On the render thread: the result mask, the curves and the preview.
    void renderMask();
    virtual void rebuildMarks();
    virtual void showTips(bool force);

    bool keyPressed(const juce::KeyPress& key) override;
    void buttonClicked(juce::Button* button) override { controlChanged(button); }
    void buttonStateChanged(juce::Button*) override {}
    void controlChanged(juce::Component* control) override;
    void segmentSelected(int, juce::Component*) override {}
    void uiControlChanged(SxComponent* control) override { controlChanged(control); }
    void slideInClosed(SxSlideInComponent*) override;
    void slideInDismissed(SxSlideInComponent*) override { slideInCancelled(); }
    void slideInCancelled();
    void paintOverDocument(GenericAppDocument* document, juce::Graphics& g) override { paintOverlay(document, g); }
    void paintOverlay(GenericAppDocument* document, juce::Graphics& g);
    void timerCallback(int timerId) override;

    void strokeMoved(SxBrushLineTool* tool, const PathPoint& to, const PathPoint& from, SxBrush* brush,
                     bool eraseMode) override;
    void strokeFinished(SxBrushLineTool* tool, std::vector<PathPoint>& points) override;
    bool shouldRenderStrokeRegion() override { return false; }

    // Runs a render now; one asked for while another runs follows it.
    void renderNow();
    // On the message thread: the pictures the last render made replace the shown ones.
    void adoptRenderedPictures();

    const SelectMaskData& getMaskData() const noexcept { return maskData; }
    const SelectMaskParams& getParams() const noexcept { return params; }
    SxImageAlphaByte* getMarks() const noexcept { return marks.get(); }
    SxImageAlphaByte* getResultMask() const noexcept { return resultMask.get(); }
    SxImageRgbaBytes* getOverlay() const noexcept { return overlay.get(); }
    SxImageRgbaBytes* getPreview() const noexcept { return preview.get(); }
    const juce::Image& getPreviewImage() const noexcept { return previewImage; }
    const juce::Image& getOverlayImage() const noexcept { return overlayImage; }
    SxBrushLineTool* getBrushOnTool() const noexcept { return brushOnTool; }
    SxBrushLineTool* getBrushOffTool() const noexcept { return brushOffTool; }
    SelectiveMaskWizardUI* getPanel() const noexcept { return panel; }
    bool isGrabCutActive() const noexcept { return grabCutActive; }
    bool isModified() const noexcept { return modified; }
    int getRenderCount() const noexcept { return renderCount; }
    bool isRendering() const noexcept { return rendering; }
    float brushSize = defaultBrushSize;

private:
    // Marks of the source's size and an overlay of the marks' size, each made zeroed when
    // missing or of another size.
    void ensureMarksAndOverlay();
    // Both brushes at the diameter (truncated), each made anew only when its size differs.
    void bringBrushesTo(float diameter);
    void stampMark(const PathPoint& at, bool erases);
    void commonRestart(bool randomize);
    void invertMask();
    void resetMask();
    void clearMarksAndOverlay();
    void tintPreview(uint8_t alpha);
    void endCanvasWork();
    void stopRenderTimerAndRender();
    void deleteBrushTools();

    SelectiveMaskDelegate* delegate;
    SelectiveMaskWizardUI* panel = nullptr;
    SelectMaskData maskData;
    SxImageRgbaBytes* source = nullptr;
    SxHeldImage<SxImageAlphaByte> resultMask;
    SxHeldImage<SxImageRgbaBytes> preview;
    juce::Image previewImage;
    SxBrushLineTool* brushOnTool = nullptr;
    SxBrushLineTool* brushOffTool = nullptr;
    SxHeldImage<SxImageAlphaByte> marks;
    std::unique_ptr<SxBrush> softBrush, hardBrush;
    bool strokeInProgress = false, grabCutActive = false, randomizePending = false, autoSelectPending = false,
         modified = false;
    SelectMaskParams params;
    bool lastStrokeErases = false;
    bool marksNeedRebuild = false;
    SxHeldImage<SxImageRgbaBytes> overlay;
    juce::Image overlayImage;
    GrabCutState grabCut;

    // What a render made for the screen, waiting for the message thread.
    std::mutex renderedLock;
    juce::Image renderedPreview, renderedOverlay;
    bool rendering = false, renderRequested = false;
    int renderCount = 0;
    bool canvasWorkEnded = false;

    // A press on the canvas gives it the keyboard focus; Escape then reaches the wizard
    // through the canvas, which has no use for it.
    struct EscapeFromCanvas : juce::KeyListener
    {
        explicit EscapeFromCanvas(SelectiveMaskWizard& owner) : wizard(owner) {}
        bool keyPressed(const juce::KeyPress& key, juce::Component*) override;
        SelectiveMaskWizard& wizard;
    };
    EscapeFromCanvas escapeFromCanvas { *this };
    juce::Component::SafePointer<GenericAppDocument> listenedCanvas;
};

// The wizard's controls at fixed places in a 253 × 456 side panel.
class SelectiveMaskWizardUI : public SxUIComponent, public juce::Slider::Listener, public juce::Button::Listener
{
public:
    SelectiveMaskWizardUI();

    void paint(juce::Graphics&) override {}
    void resized() override;
    void sliderValueChanged(juce::Slider* slider) override;
    void buttonClicked(juce::Button* button) override;

    // Where the controls report; set with uiCallback by the wizard. Not owned.
    SxControlChangedCallback* controlCallback = nullptr;
    juce::Component* getInside() const noexcept { return inside; }

private:
    void report(juce::Component* control);

    juce::Component* inside = nullptr;
};

// One render of the wizard while the GUI thread waits in the activity window.
class SelectiveMaskRenderThread : public ThreadedActivityWindow
{
public:
    explicit SelectiveMaskRenderThread(SelectiveMaskWizard* wizard);
    void run() override;

private:
    SelectiveMaskWizard* wizard;
    // Made on the message thread: the posted repaint checks that the wizard still exists.
    juce::Component::SafePointer<SelectiveMaskWizard> wizardForRepaint;
};

// Posted by a render (and when the wizard ends): shows the render's pictures and repaints the canvas.
class RepaintMaskCallback : public juce::CallbackMessage
{
public:
    explicit RepaintMaskCallback(juce::Component::SafePointer<SelectiveMaskWizard> wizard = {});
    void messageCallback() override;

private:
    juce::Component::SafePointer<SelectiveMaskWizard> wizard;
};
