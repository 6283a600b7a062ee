/*
 * Keeps an editable mask as curves and strokes, renders it on a worker thread and shows it on the
 * canvas as a tinted copy of the source under coloured brush marks. Controls and finished strokes
 * change the mask data or set pending flags, then start a short timer or call renderNow. The
 * worker runs renderMask, which leaves finished pictures behind renderedLock, and
 * adoptRenderedPictures moves them to the images paintOverlay draws. Brush movement skips the
 * worker and stamps marks and overlay directly. Opening attaches the wizard to the canvas, and
 * endCanvasWork has to detach it before the wizard goes.
 */
#include "SelectiveMaskWizard.h"
#include "SxAutoMaskSelection.h"
#include "SxInfoWizardController.h"
#include "SxTipsPages.h"

#include "app/GenericAppComponent.h"
#include "app/SxToolStrip.h"
#include "colour/strokes/SxBrush.h"
#include "colour/strokes/SxDabPainting.h"
#include "foundation/SxImageAdapters.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxWorkerFailures.h"
#include "pickers/SxWizardPanelLayout.h"
#include "widgets/SxBrushSizeSliders.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxUiImages.h"

#include <algorithm>
#include <cstring>

namespace
{
    // Components run alpha, red, green, blue, so this is a partly transparent blue. Its alpha of
    // 165 is also the value tintPreview compares against to choose between this colour and
    // resetTint; change both together.
    constexpr PackedColor tint = packed::make(165, 0, 0, 255);
    constexpr PackedColor resetTint = packed::make(191, 0, 0, 255);
    constexpr PackedColor paintOverlayColour = packed::make(127, 0, 255, 0);
    constexpr PackedColor eraseOverlayColour = packed::make(127, 255, 0, 0);

    // Looked up anew at each use, as the document can be null when there is no main component.
    GenericAppDocument* canvas()
    {
        auto* main = getGenericAppComponent();
        return main != nullptr ? main->getDocument() : nullptr;
    }

    void setCanvasTool(SxTool* tool)
    {
        if (auto* main = getGenericAppComponent())
            main->setActiveTool(tool);
    }

    // Clears width times height bytes in one block, which relies on one byte per pixel and rows
    // without padding.
    void zero(SxImageAlphaByte& image) { std::memset(image.data, 0, (size_t) image.width * (size_t) image.height); }

    juce::Image pictureOf(const SxImageRgbaBytes& image)
    {
        juce::Image picture;
        createJuceImage(image, picture);
        return picture;
    }

    // The GrabCut state starts over at the next refinement.
    void forget(GrabCutState& state) { state.ready = false; }

    // The corners are truncated first and the size is taken from the truncated corners, so preview
    // and overlay land on the same whole pixels. With corners at x 10.7 and 110.2 the picture
    // starts at 10 and is 110 - 10 = 100 wide.
    void drawOverImage(juce::Graphics& g, const GenericAppDocument& document, const juce::Image& picture, int width,
                       int height)
    {
        const PathPoint a = document.imageToComponent(PathPoint(0.0f, 0.0f));
        const PathPoint b = document.imageToComponent(PathPoint((float) width, (float) height));
        g.drawImage(picture, juce::Rectangle<float>((float) (int) a.x, (float) (int) a.y, (float) ((int) b.x - (int) a.x),
                                                    (float) ((int) b.y - (int) a.y)),
                    juce::RectanglePlacement::stretchToFit);
    }
}

//==============================================================================
SelectiveMaskWizard::SelectiveMaskWizard(SelectiveMaskDelegate* owner) : delegate(owner) { params.reset(); }

// The timers stop first so that none fires into a half-destroyed wizard. The canvas is released
// before the children are deleted, because endCanvasWork compares the active tool with the brush
// tools and unregisters the key listener, which is a member of this object.
SelectiveMaskWizard::~SelectiveMaskWizard()
{
    stopTimer(renderTimer);
    stopTimer(tipsTimer);
    endCanvasWork();
    deleteAllChildren();
}

void SelectiveMaskWizard::openForImage(juce::Component* widthSource, SxImageRgbaBytes* image, SelectMaskData data,
                                       const SelectMaskParams* given)
{
    loadMask(image, data, given);
    canvasWorkEnded = false;

    // The canvas is remembered in listenedCanvas so that the key listener is later taken off this
    // same document, even if another has become current by then.
    if (auto* document = canvas())
    {
        document->paintCallback = this;
        document->addKeyListener(&escapeFromCanvas);
        listenedCanvas = document;
    }
    setBoundsExpression(*this, "0, 0, " + juce::String(widthSource != nullptr ? widthSource->getWidth() : 253)
                                   + ", parent.height");
    buildPanel();

    auto* slideIn = new SxSlideInComponentDocumentActive("maskSlideinComponent", this);
    slideIn->showPanel("Selective Mask", this, "Apply", true);
    // Escape reaches the wizard when nothing inside the panel has taken the keys.
    setWantsKeyboardFocus(true);
    if (isShowing())
        grabKeyboardFocus();

    // Returns after the render has ended, since runThread waits in a modal loop. Timers can still
    // fire during that wait.
    renderNow();
    ensureMarksAndOverlay();
    // Rebuilding the marks may have left the brush tips at the size of the last stored stroke;
    // this brings them back to the slider's size.
    bringBrushesTo(brushSize);
}

void SelectiveMaskWizard::loadMask(SxImageRgbaBytes* image, const SelectMaskData& data, const SelectMaskParams* given)
{
    source = image;
    // Skips the copy when the caller passes this wizard's own data.
    if (&data != &maskData)
        maskData = data;
    // The next render replays the stored strokes into the marks. The pending flags are dropped
    // with it, so a selection asked for earlier is not applied to the newly loaded mask. When no
    // parameters are given, the present ones stay.
    marksNeedRebuild = true;
    randomizePending = autoSelectPending = modified = false;
    if (given != nullptr)
        params = *given;
}

void SelectiveMaskWizard::buildPanel()
{
    // The panel is made once and reused by later calls, while the brush tools are made anew each
    // time.
    if (panel == nullptr)
    {
        panel = new SelectiveMaskWizardUI();
        panel->uiCallback = this;
        panel->controlCallback = this;
        addAndMakeVisible(panel);
    }
    setBoundsExpression(*panel, "0,0, parent.width, parent.height");
    if (auto* mainTab = findDescendantByName(*panel, "mainTab"))
        setBoundsExpression(*mainTab, "0,0, parent.width, parent.height");
    createBrushTools();
    panel->update();
    startTimer(tipsTimer, 500);
}

void SelectiveMaskWizard::deleteBrushTools()
{
    for (auto* tool : { brushOnTool, brushOffTool })
        if (tool != nullptr)
        {
            // The document keeps a plain pointer to its active tool, so a tool that is in use has
            // to be deselected before it is deleted.
            if (auto* document = canvas(); document != nullptr && document->activeTool == tool)
                setCanvasTool(nullptr);
            delete tool;
        }
    brushOnTool = brushOffTool = nullptr;
}

// Replaces both tools, leaving the painting one active. It needs the panel, as the tools are
// placed inside it. It is also called when the mask style changes, hence the removal of the
// earlier pair.
void SelectiveMaskWizard::createBrushTools()
{
    setCanvasTool(nullptr);
    deleteBrushTools();
    struct Spec { const char* name; const char* picture; const char* selected; bool erases; const char* bounds; };
    const Spec specs[] = {
        { "brushOnTool", "icon_Mtab_brush-on", "icon_Mtab_brush-on_active", false, "48, 10, left + 50, top + 27" },
        { "brushOffTool", "icon_Mtab_eraser", "icon_Mtab_eraser_active", true, "106, 10, left + 50, top + 27" },
    };
    for (const auto& spec : specs)
    {
        const auto picture = getUiJuceImage(spec.picture);
        auto* tool = new SxBrushLineTool(spec.name, picture, picture, getUiJuceImage(spec.selected), spec.erases);
        tool->setBrushSoftness(0.2f);
        tool->setBrushSize(brushSize);
        tool->lineCallback = this;
        // The marks belong to the wizard until it is applied, which is the undo step.
        tool->strokesAreUndoSteps = false;
        tool->setTooltip({});
        placeToolInStrip(*panel->getInside(), *tool, spec.bounds);
        (spec.erases ? brushOffTool : brushOnTool) = tool;
    }

    // The slider is given the address of brushSize, which is why controlChanged reads brushSize
    // rather than asking the slider.
    if (auto* slider = dynamic_cast<SxSlider*>(findDescendantByName(*panel, "brushSizeSlider")))
        slider->setValuePointer(&brushSize);
    panel->update();
    brushOnTool->setView(canvas());
    brushOffTool->setView(canvas());
    setCanvasTool(brushOnTool);
}

//==============================================================================
void SelectiveMaskWizard::ensureMarksAndOverlay()
{
    // Without a source nothing is made, so rebuildMarks still has to check the marks for null
    // afterwards.
    if (source == nullptr)
        return;
    if (marks == nullptr)
        marks.reset(new SxImageAlphaByte(source->width, source->height));
    if (overlay == nullptr || overlay->width != marks->width || overlay->height != marks->height)
        overlay.reset(new SxImageRgbaBytes(marks->width, marks->height));
}

void SelectiveMaskWizard::bringBrushesTo(float diameter)
{
    // The diameter is cut to a whole number before comparing, so dragging from 30.2 to 30.7 keeps
    // the tips of size 30 and makes no new ones.
    const int size = (int) diameter;
    if (softBrush == nullptr || softBrush->size != (float) size)
        softBrush = brushdabs::makeTip(size, softBrushSoftness, 1.0f);
    if (hardBrush == nullptr || hardBrush->size != (float) size)
        hardBrush = brushdabs::makeTip(size, hardBrushSoftness, 1.0f);
}

// Needs marks, overlay and both tips, so ensureMarksAndOverlay and bringBrushesTo must have run.
// The marks get a value through the hard tip, 255 for paint and 128 for erase, with 0 meaning
// untouched. The overlay gets green or red through the soft tip and serves only for display.
void SelectiveMaskWizard::stampMark(const PathPoint& at, bool erases)
{
    stampBrushValue(*marks, at, erases ? eraseMark : paintMark, *hardBrush);
    stampBrushColor(*overlay, nullptr, at, erases ? eraseOverlayColour : paintOverlayColour, *softBrush, 1.0f);
}

// Turns the stored data back into marks, running on the render thread as part of renderMask. With
// no strokes, the filled curves themselves become the marks and refinement stays off, so the mask
// follows the curves as they are.
void SelectiveMaskWizard::rebuildMarks()
{
    grabCutActive = false;
    ensureMarksAndOverlay();
    if (marks == nullptr)
        return;
    if (maskData.strokes.empty())
        fillCurvesIntoMask(maskData.curves, *marks);

    for (const auto& stroke : maskData.strokes)
    {
        // Negative diameters are codes, not sizes. For example -3 gives the edge mask and then
        // inverts it, while -4 gives the focus mask as it is. These entries skip stampMark, so
        // they change the marks but put nothing on the overlay.
        const int d = (int) stroke.diameter;
        if (d == -2 || d == -3 || d == -4 || d == -5)
        {
            // The stored automatic selections: edges or focus, inverted for the odd codes.
            if (d >= -3)
                cannyEdgeMask(source, marks.get());
            else
                focusMask(source, marks.get());
            if (d == -3 || d == -5)
                marks->invert();
            grabCutActive = true;
            continue;
        }
        // Keeps stored sizes within reason: 0.4 is painted at 1 and 500 at 200.
        bringBrushesTo(std::clamp(stroke.diameter, 1.0f, largestBrushSize));
        const bool erases = stroke.style != SxStroke::paint;
        for (const auto& point : stroke.points)
            stampMark(point, erases);
        // Erasing strokes alone do not switch refinement on during a rebuild; at least one
        // painting stroke or automatic selection is needed.
        grabCutActive = grabCutActive || ! erases;
    }
    {
        // Only the hand-over picture is written here. The shown overlayImage belongs to the
        // message thread, which takes this one over in adoptRenderedPictures under the same lock.
        const std::lock_guard<std::mutex> guard(renderedLock);
        renderedOverlay = pictureOf(*overlay);
    }
    marksNeedRebuild = false;
}

// Starts again from the source pixels at each call, so tints do not pile up. Both source and
// resultMask must exist. An alpha of 165 picks the normal tint and any other value the reset tint.
void SelectiveMaskWizard::tintPreview(uint8_t alpha)
{
    if (preview == nullptr || preview->width != resultMask->width || preview->height != resultMask->height)
        preview.reset(new SxImageRgbaBytes(resultMask->width, resultMask->height));
    preview->clear();
    preview->copyPixelsFrom(*source);
    compositeColorThroughMask(*preview, alpha == 165 ? tint : resetTint, *resultMask);
}

// The steps build on each other: stored marks first, then a pending random or automatic selection,
// then the result mask, and last the preview made from it. An absent or empty source leaves
// everything as it was, pending flags included.
void SelectiveMaskWizard::renderMask()
{
    if (source == nullptr || source->isEmpty())
        return;
    resultMask.reset(new SxImageAlphaByte(source->width, source->height));
    if (marksNeedRebuild)
        rebuildMarks();
    if (randomizePending)
    {
        randomMaskSelection(source, maskData, params);
        randomizePending = false;
    }
    if (autoSelectPending)
    {
        ensureMarksAndOverlay();
        saliencyMaskSelection(source, *marks, grabCut, params);
        autoSelectPending = false;
    }
    // With refinement active, the marks decide the result and the curves are passed along with it.
    // Otherwise the curves are simply filled, which is how an inverted mask is drawn.
    if (grabCutActive && marks != nullptr)
        grabCutRefine(grabCut, *source, *marks, maskData.curves, *resultMask);
    else
        fillCurvesIntoMask(maskData.curves, *resultMask);

    tintPreview(165);
    const std::lock_guard<std::mutex> guard(renderedLock);
    renderedPreview = pictureOf(*preview);
}

void SelectiveMaskWizard::renderNow()
{
    // The modal wait inside runThread lets timers and controls call in again. Starting a second
    // job then would have two threads working on the same masks, so the request is only noted.
    if (rendering)
    {
        // Asked for by a timer while a render waits in its modal loop: it follows that one.
        renderRequested = true;
        return;
    }
    rendering = true;
    do
    {
        // Cleared before the job starts, so a request arriving during the job survives until the
        // loop test. Several requests during one render lead to a single further render.
        renderRequested = false;
        SelectiveMaskRenderThread job(this);
        job.runThread(juce::Thread::Priority::normal);
        adoptRenderedPictures();
        ++renderCount;
    } while (renderRequested);
    rendering = false;
}

void SelectiveMaskWizard::adoptRenderedPictures()
{
    // Taking a picture leaves a null one behind. Both renderNow and the posted RepaintMaskCallback
    // come here, and whichever is second finds nothing to take. A null picture also means the
    // shown one stays, as after a render that failed early.
    const std::lock_guard<std::mutex> guard(renderedLock);
    if (renderedPreview.isValid())
        previewImage = std::exchange(renderedPreview, {});
    if (renderedOverlay.isValid())
        overlayImage = std::exchange(renderedOverlay, {});
}

//==============================================================================
void SelectiveMaskWizard::strokeMoved(SxBrushLineTool*, const PathPoint& to, const PathPoint&, SxBrush*, bool eraseMode)
{
    if (source == nullptr)
        return;
    // A selection still waiting for its timer is carried out before the stroke is stamped;
    // otherwise it would run later, over marks that already contain the stroke.
    if (randomizePending || autoSelectPending)
    {
        stopTimer(renderTimer);
        renderNow();
        randomizePending = autoSelectPending = false;
    }
    modified = true;
    // Once painted on by hand, the mask is no longer what an automatic selection produced, so the
    // record of that selection is dropped.
    params.reset();
    // strokeFinished is not told which tool was used and reads it from here.
    lastStrokeErases = eraseMode;
    strokeInProgress = true;
    ensureMarksAndOverlay();
    bringBrushesTo(brushSize);
    stampMark(to, eraseMode);

    const float half = brushSize / 2.0f;
    // Only the square under the brush is refreshed. At size 30 and point (100, 80) it runs from 85
    // to 115 across and 65 to 95 down, then is clipped to the last pixel of the marks.
    SxRectF area { to.x - half, to.y - half, to.x + half, to.y + half };
    area.clipTo({ 0.0f, 0.0f, (float) (marks->width - 1), (float) (marks->height - 1) });
    if (overlayImage.isNull())
        overlayImage = pictureOf(*overlay);
    else
        overlay->copyToJuceImage(overlayImage, area, true);

    if (auto* document = canvas())
    {
        const SxRectF shown = document->imageRectToComponent(area);
        // Two extra pixels on each side cover the rounding to whole pixels. A shown span of 85 to
        // 115 is repainted from 83 with a width of 31 + 4 = 35.
        document->repaint((int) shown.left - 2, (int) shown.top - 2, (int) (shown.right - shown.left + 1) + 4,
                          (int) (shown.bottom - shown.top + 1) + 4);
    }
}

// The marks already hold this stroke from strokeMoved, so it is only recorded for later rebuilds
// and no rebuild is asked for. The 100 ms timer starts over with each stroke, so strokes in quick
// succession share one render.
void SelectiveMaskWizard::strokeFinished(SxBrushLineTool*, std::vector<PathPoint>& points)
{
    strokeInProgress = false;
    Path copy;
    for (const auto& point : points)
        copy.add(point);
    SxStroke stroke(copy, packed::make(255, 255, 255, 255), 1.0f);
    stroke.diameter = brushSize;
    stroke.softness = 1.0f;
    stroke.style = lastStrokeErases ? SxStroke::erase : SxStroke::paint;
    maskData.strokes.push_back(stroke);
    modified = true;
    params.reset();
    grabCutActive = true;
    startTimer(renderTimer, 100);
}

//==============================================================================
void SelectiveMaskWizard::controlChanged(juce::Component* control)
{
    const auto name = control != nullptr ? control->getName() : juce::String();
    if (name == "randomizeButton")
        commonRestart(true);
    else if (name == "autoSelectButton")
        commonRestart(false);
    else if (name == "invertButton")
    {
        if (source != nullptr)
            invertMask();
    }
    else if (name == "resetButton")
        resetMask();
    else if (name == "brushSizeSlider")
    {
        bringBrushesTo(brushSize);
        for (auto* tool : { brushOnTool, brushOffTool })
            if (tool != nullptr)
            {
                tool->setBrushSize(brushSize);
                tool->updateCursor();
            }
    }
    else if (name == "maskStyleSegment")
    {
        startTimer(renderTimer, 500);
        createBrushTools();
    }
    else if (name == "gridImageButton")
    {
        if (panel != nullptr)
            panel->update();
    }
    else if (name == "infoButton")
        showTips(true);
    // "paperFadeColorPicker", "seedSlider", "resetWizardButton" and any other name: nothing.
}

void SelectiveMaskWizard::clearMarksAndOverlay()
{
    if (marks != nullptr)
        zero(*marks);
    if (overlay != nullptr)
    {
        overlay->clear();
        overlayImage = pictureOf(*overlay);
    }
}

// Discards strokes, curves and the GrabCut state, and sets exactly one of the two pending flags.
// The selection itself is made by renderMask after the timer fires; until then the canvas shows
// cleared pictures.
void SelectiveMaskWizard::commonRestart(bool randomize)
{
    grabCutActive = false;
    randomizePending = randomize;
    autoSelectPending = ! randomize;
    modified = true;
    params.reset();
    forget(grabCut);
    maskData.strokes.clear();
    maskData.curves.clear();
    clearMarksAndOverlay();
    if (resultMask != nullptr)
        zero(*resultMask);
    if (preview != nullptr)
    {
        preview->clear();
        previewImage = pictureOf(*preview);
    }
    strokeInProgress = false;
    startTimer(renderTimer, 100);
}

void SelectiveMaskWizard::stopRenderTimerAndRender()
{
    // A running timer means that edits have not been rendered yet. When it is not running, the
    // result is left alone and no render is started.
    if (! isTimerRunning(renderTimer))
        return;
    stopTimer(renderTimer);
    renderNow();
}

// Needs a source, which controlChanged checks. Pending edits are rendered first because the
// inversion works on the curves, and these must already include the latest strokes.
void SelectiveMaskWizard::invertMask()
{
    stopRenderTimerAndRender();
    maskData.invertCurves(source->width, source->height);
    maskData.strokes.clear();
    modified = true;
    // The record survives where flipping its invert flag still describes the mask: a random
    // selection, or a saliency one with a single band and no intersection. A saliency selection
    // with bandCount 3 has its record reset although its curves are inverted as well.
    const bool keepsSelection = params.mode == SelectMaskParams::randomSelection
                             || (params.mode == SelectMaskParams::saliencySelection && params.bandCount == 1
                                 && params.intersect == 0);
    if (keepsSelection)
        params.invert = ! params.invert;
    else
        params.reset();
    strokeInProgress = grabCutActive = randomizePending = autoSelectPending = false;
    forget(grabCut);
    // The inverted curves now carry the whole mask. A rebuild would find no strokes and fill those
    // curves into the marks, which are meant to be blank after this.
    marksNeedRebuild = false;
    clearMarksAndOverlay();
    renderNow();
}

// Works at once on the message thread without a render job. The timer is stopped first so that a
// waiting render does not replace the picture, and the empty mask is shown through the reset tint.
void SelectiveMaskWizard::resetMask()
{
    stopTimer(renderTimer);
    grabCutActive = randomizePending = false;
    modified = true;
    params.reset();
    maskData.strokes.clear();
    maskData.curves.clear();
    forget(grabCut);
    clearMarksAndOverlay();
    if (source != nullptr)
    {
        if (resultMask == nullptr)
            resultMask.reset(new SxImageAlphaByte(source->width, source->height));
        zero(*resultMask);
        tintPreview(191);
        previewImage = pictureOf(*preview);
    }
    (new RepaintMaskCallback(this))->post();
}

void SelectiveMaskWizard::timerCallback(int timerId)
{
    // MultiTimer timers repeat until stopped, so stopping here makes each of them fire once per
    // start.
    stopTimer(timerId);
    if (timerId == renderTimer)
        renderNow();
    else if (timerId == tipsTimer)
    {
        // Not over a running render's busy panel: a little later instead.
        if (rendering)
            startTimer(tipsTimer, 100);
        else
            showTips(false);
    }
}

void SelectiveMaskWizard::showTips(bool force)
{
    std::vector<juce::Image> pages;
    for (const char* name : selectiveMaskTipsPageNames)
    {
        const uint8_t* data = nullptr;
        int32_t size = 0;
        getTipsPageResource(name, data, size);
        // A page without data still gets an empty image, which keeps the number and order of
        // pages.
        pages.push_back(data != nullptr ? juce::ImageCache::getFromMemory(data, size) : juce::Image());
    }
    SxInfoWizardController::showIfWanted(std::move(pages), "SelectiveMaskTips", force, "Selective Mask Tips", 680.0f,
                                         477.0f, false);
}

//==============================================================================
void SelectiveMaskWizard::endCanvasWork()
{
    // Done before the early return below and on the document that was actually listened to. The
    // safe pointer is null if that document has been deleted.
    if (auto* listened = listenedCanvas.getComponent())
        listened->removeKeyListener(&escapeFromCanvas);
    listenedCanvas = nullptr;
    // Closing and destruction both come here. After the first pass the canvas may be in use by
    // something else, so the tool and paint callback are not touched again.
    if (canvasWorkEnded)
        return;
    canvasWorkEnded = true;
    if (auto* document = canvas())
    {
        if (document->activeTool != nullptr
            && (document->activeTool == brushOnTool || document->activeTool == brushOffTool))
            setCanvasTool(nullptr);
        if (document->paintCallback == this)
            document->paintCallback = nullptr;
    }
}

void SelectiveMaskWizard::slideInClosed(SxSlideInComponent*)
{
    // The canvas is released first, then a waiting render is finished so that the delegate
    // receives curves that include the last stroke.
    endCanvasWork();
    stopRenderTimerAndRender();
    if (delegate != nullptr)
    {
        if (modified)
        {
            // The record is handed on only if it fully describes the mask. Remaining strokes, or a
            // selection whose sourceStamp is 0 and so names no image, turn it into the reset
            // record with mode none.
            if (! maskData.strokes.empty() || (params.mode != SelectMaskParams::none && params.sourceStamp == 0))
                params.reset();
            delegate->maskApplied(maskData);
            delegate->maskParamsApplied(&params);
        }
        else
            delegate->maskCancelled();
    }
    (new RepaintMaskCallback())->post();
}

void SelectiveMaskWizard::slideInCancelled()
{
    endCanvasWork();
    (new RepaintMaskCallback())->post();
    if (delegate != nullptr)
        delegate->maskCancelled();
}

void SelectiveMaskWizard::paintOverlay(GenericAppDocument* document, juce::Graphics& g)
{
    if (document == nullptr || source == nullptr)
        return;
    // Drawn from back to front: the tinted photograph, the brush marks, then the cursor of the
    // selected tool. The pictures used are the adopted ones, not the buffers a render writes.
    if (preview != nullptr && previewImage.isValid())
        drawOverImage(g, *document, previewImage, source->width, source->height);
    if (overlay != nullptr && overlayImage.isValid())
        drawOverImage(g, *document, overlayImage, source->width, source->height);
    if (brushOnTool != nullptr && brushOffTool != nullptr)
        for (auto* tool : { brushOnTool, brushOffTool })
            if (tool->isSelected())
                tool->paintBrushCursor(g, document->getDisplayedImageRect());
}

bool SelectiveMaskWizard::EscapeFromCanvas::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    // Other keys return false and so remain available to the canvas.
    return key.getKeyCode() == juce::KeyPress::escapeKey && wizard.keyPressed(key);
}

bool SelectiveMaskWizard::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;
    // Escape cancels as a click outside does, so no tool or overlay of the wizard outlives it.
    if (auto* slideIn = findParentComponentOfClass<SxSlideInComponent>())
    {
        // The slide-in does the cancelling here. Without one around it, the wizard cancels by
        // itself below and leaves its parent.
        slideIn->modalPressedOutside();
        return true;
    }
    slideInCancelled();
    if (auto* parent = getParentComponent())
        parent->removeChildComponent(this);
    return true;
}

//==============================================================================
SelectiveMaskWizardUI::SelectiveMaskWizardUI()
{
    inside = buildWizardScrollerTab(*this);

    const struct { const char* name; const char* picture; const char* bounds; } dividers[] = {
        { "ToolHolder", "tool_divider_3", "0, 7, left + 254, top + 47" },
        { "ToolHolder2", "tool_divider_2or4", "0, 56, left + 254, top + 47" },
    };
    for (const auto& divider : dividers)
    {
        auto* holder = new SxImageComponent(divider.name);
        holder->setImage(getUiJuceImage(divider.picture), juce::RectanglePlacement::stretchToFit);
        // The dividers are decoration and let clicks through to what lies behind them.
        holder->setInterceptsMouseClicks(false, false);
        inside->addAndMakeVisible(holder);
        setBoundsExpression(*holder, divider.bounds);
    }

    auto* size = new SxBrushSizeLabelSlider("brushSizeSlider", nullptr, "Brush Size", false);
    size->getSlider().setRange(SelectiveMaskWizard::smallestBrushSize, SelectiveMaskWizard::largestBrushSize, 0.01);
    size->addSliderListener(this);
    inside->addAndMakeVisible(size);
    setBoundsExpression(*size, "14, 110, left + 222, top + 46");

    const struct { const char* name; const char* normal; const char* down; const char* tip; const char* bounds; } buttons[] = {
        { "resetButton", "icon_Mtab_reset", "icon_Mtab_reset_active", "", "142, 11, left + 24, top + 24" },
        { "infoButton", "icon_Mtab_info", "icon_Mtab_info_active", "", "192, 60, left + 24, top + 24" },
        { "invertButton", "icon_Mtab_invert", "icon_Mtab_invert_active", "Invert Mask", "136, 60, left + 24, top + 24" },
        { "randomizeButton", "icon_tab_random", "icon_tab_random_down", "Randomize Mask", "80, 60, 24, 24" },
    };
    for (const auto& spec : buttons)
    {
        auto* button = new SxImageButton(spec.name);
        const auto normal = getUiJuceImage(spec.normal);
        button->setImages(false, true, false, normal, 1.0f, juce::Colours::transparentBlack, normal, 1.0f,
                          juce::Colours::transparentBlack, getUiJuceImage(spec.down), 1.0f, juce::Colours::transparentBlack);
        if (*spec.tip != 0)
            button->setTooltip(spec.tip);
        button->addListener(this);
        inside->addAndMakeVisible(button);
        // A bounds text containing a plus sign is an expression relative to the control's own
        // edges; the one without is a fixed place, set directly with the same numbers.
        if (std::strchr(spec.bounds, '+') != nullptr)
            setBoundsExpression(*button, spec.bounds);
        else
            button->setBounds(80, 60, 24, 24);
    }
    // Comes last because it triggers resized, which places the children by name and so needs them
    // to exist.
    setSize(253, 456);
}

void SelectiveMaskWizardUI::resized()
{
    placeWizardScrollerTab(*this);
    placeChildrenAt(*this, {
        { "ToolHolder", { 0, 7, 254, 47 } },
        { "ToolHolder2", { 0, 56, 254, 47 } },
        { "brushSizeSlider", { 14, 110, 222, 46 } },
        { "resetButton", { 167, 11, 24, 24 } },
        { "infoButton", { 197, 60, 24, 24 } },
        { "invertButton", { 141, 60, 24, 24 } },
        { "randomizeButton", { 88, 58, 27, 27 } },
    });
}

void SelectiveMaskWizardUI::report(juce::Component* control)
{
    if (controlCallback != nullptr)
        controlCallback->controlChanged(control);
}

void SelectiveMaskWizardUI::sliderValueChanged(juce::Slider*)
{
    // Reports the named brush control instead of the slider passed in, since controlChanged goes
    // by the name.
    report(findDescendantByName(*this, "brushSizeSlider"));
}

void SelectiveMaskWizardUI::buttonClicked(juce::Button* button)
{
    static const char* const forwarded[] = { "resetButton", "infoButton", "invertButton", "randomizeButton",
                                             "autoSelectButton" };
    for (const char* name : forwarded)
        if (button != nullptr && button->getName() == name)
            report(button);
}

//==============================================================================
SelectiveMaskRenderThread::SelectiveMaskRenderThread(SelectiveMaskWizard* owner)
    : ThreadedActivityWindow("Rendering...", 10000, canvas()), wizard(owner), wizardForRepaint(owner)
{
}

// Runs on the worker thread, so it leaves the shown pictures alone and posts a message instead.
// The message is posted after a failed render too, and then adopts just what was finished.
void SelectiveMaskRenderThread::run()
{
    // A failed render leaves the shown pictures; the wizard renders again on the next change.
    workerFailures::run("The selective mask render", [this] { wizard->renderMask(); });
    (new RepaintMaskCallback(wizardForRepaint))->post();
}

RepaintMaskCallback::RepaintMaskCallback(juce::Component::SafePointer<SelectiveMaskWizard> owner) : wizard(owner) {}

void RepaintMaskCallback::messageCallback()
{
    // The wizard may have been deleted between posting and delivery, or none was given, as when it
    // closes; the canvas is repainted in either case.
    if (auto* shown = wizard.getComponent())
        shown->adoptRenderedPictures();
    if (auto* document = canvas())
        document->repaint();
}
