/*
 * Lets the user draw, pick, move, duplicate, delete and edit crease lines on top of the view.
 * Lines and their rendering records stay in the owner's two parallel lists; one index addresses
 * both, and currentSegment names the line that shows handles and icons. A press settles the
 * interaction, drags apply it to the line, and the release reports the change or runs the icon's
 * action. The control rows write through pointers straight into a record, so whatever adds or
 * removes a line here must then call rebindControls, which closes the call-out editor and refills
 * the owner's panel.
 */
#include "SxCreaseTool.h"

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "foundation/SxGeometry.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxLabelSliders.h"
#include "widgets/SxLayoutComponent.h"
#include "widgets/SxUiImages.h"
#include "widgets/SxWidgetRoutines.h"

#include <cmath>

namespace
{
    // Room the icons above the midpoint and the handle discs need around a line's box.
    constexpr int repaintMargin = 22 + 5;
    // Presses count on an icon a little outside the drawn square.
    constexpr float iconSlack = 3.0f;
    constexpr float handleDiameter = 10.0f;

    PathPoint centreOf(const SxSegment& line) noexcept
    {
        return { (line.mPt1.x + line.mPt2.x) * 0.5f, (line.mPt1.y + line.mPt2.y) * 0.5f, 1.0f };
    }

    bool holds(const SxRectF& r, const PathPoint& p) noexcept
    {
        return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
    }

    // Ties a picture's name to the number by which getIconRect places it, so painting and hit
    // testing share one position.
    struct Icon
    {
        const char* picture;
        int number;
    };
    // Paint order; the hit tests go duplicate, edit, delete.
    constexpr Icon icons[] = { { "butn_close", SxCreaseTool::deleteIconRect },
                               { "butn_clone", SxCreaseTool::duplicateIconRect },
                               { "butn_edit", SxCreaseTool::editIconRect } };
}

SxCreaseTool::SxCreaseTool(const juce::String& name, const juce::Image& normal, const juce::Image& over,
                           const juce::Image& down, SxCreaseToolCallback* owner)
    : SxTool(name, normal, over, down), creaseCallback(owner)
{
    jassert(owner != nullptr);
    // Only the addresses are kept, so the owner must not be null and both lists must stay in place
    // while the tool is used.
    segments = &owner->getSegments();
    creaseData = &owner->getCreaseData();
}

SxCreaseTool::~SxCreaseTool()
{
    // Goes first because it detaches this tool from the call-out as its close listener.
    closeEditor();
    // The owner's panel may outlive the tool: its rows must not call back into it.
    if (ownerPanel != nullptr)
        ownerPanel->resetContent(0, 15);
    controls.clear();
    deleteAllChildren();
}

bool SxCreaseTool::isValid(int index) const noexcept
{
    // An index must exist in both lists, since a line and its record are looked up together; -1,
    // meaning no current line, fails here.
    return index >= 0 && (size_t) index < segments->size() && (size_t) index < creaseData->size();
}

size_t SxCreaseTool::pointersDown() const
{
    return getView() != nullptr ? getView()->getActiveMouseEvents().size() : 0;
}

PathPoint SxCreaseTool::imagePoint(const juce::MouseEvent& event) const
{
    return getView()->componentToImage(PathPoint(event.position.x, event.position.y, 1.0f));
}

PathPoint SxCreaseTool::viewPoint(const PathPoint& p) const
{
    return getView()->imageToComponent(p);
}

SxLayoutComponent* SxCreaseTool::getControlPanel() const noexcept
{
    // While the call-out is open its panel takes precedence, so buildSegmentPanel and the row
    // builders fill that one instead of the owner's.
    return editorPanel != nullptr ? editorPanel : ownerPanel.getComponent();
}

//==============================================================================
void SxCreaseTool::setSelected(bool shouldBeSelected)
{
    if (! shouldBeSelected)
    {
        SxTool::setSelected(false);
        return;
    }
    overlayHidden = false;
    SxTool::setSelected(true);
    // With no lines the field is set directly and the owner is not called; otherwise the first
    // line becomes current and creaseSelected reports it.
    if (segments->empty())
        currentSegment = -1;
    else
        setCurrentSegment(0);
}

void SxCreaseTool::setCurrentSegment(int index)
{
    // The index is not checked: deleteCurrent passes -1 when no line is left, and the owner
    // receives that value.
    currentSegment = index;
    if (creaseCallback != nullptr)
        creaseCallback->creaseSelected(index);
}

void SxCreaseTool::reportCreaseChanged()
{
    if (creaseCallback != nullptr)
        creaseCallback->creaseChanged(currentSegment);
}

void SxCreaseTool::appendLine(const SxSegment& line, const SxCreaseData& record)
{
    // Both lists grow together so that their indexes keep matching. Growing the second can move
    // the existing records in memory, which leaves bound rows pointing at the old place until the
    // caller runs rebindControls.
    segments->push_back(line);
    // The derived geometry is refreshed on the stored copy, because a caller such as
    // duplicateCurrent may have shifted the ends since it was computed.
    segments->back().updateGeometry();
    creaseData->push_back(record);
}

void SxCreaseTool::addSegment(const PathPoint& start, const PathPoint& end)
{
    SxCreaseData record;
    if (creaseCallback != nullptr)
        creaseCallback->initCreaseData(record);
    appendLine(SxSegment(start, end), record);
    // Comes before rebindControls, which fills the owner's panel from currentSegment.
    setCurrentSegment((int) segments->size() - 1);
    rebindControls();
}

void SxCreaseTool::removeSegment(int index)
{
    // An index outside the lists is ignored. Unlike deleteCurrent, this calls neither
    // creaseSelected nor creaseChanged.
    if (! isValid(index))
        return;
    segments->erase(segments->begin() + index);
    creaseData->erase(creaseData->begin() + index);
    rebindControls();
    repaintView();
}

void SxCreaseTool::rebindControls()
{
    // Closing first clears editorPanel, so the rebuild below goes to the owner's panel and not to
    // the call-out's.
    closeEditor();
    if (ownerPanel != nullptr)
        buildSegmentPanel(currentSegment);
}

//==============================================================================
SxRectF SxCreaseTool::getIconRect(const PathPoint& m, int iconNumber) const
{
    // Works in view pixels, so the icons keep their distance from the midpoint at every zoom. A
    // midpoint at (200, 100) puts delete at (200, 72), edit at (175, 88) and duplicate at (225,
    // 88).
    PathPoint c = m;
    if (iconNumber == deleteIconRect)
        c = { m.x, m.y - 28.0f };
    else if (iconNumber == editIconRect)
        c = { m.x - 25.0f, m.y - 12.0f };
    else if (iconNumber == duplicateIconRect)
        c = { m.x + 25.0f, m.y - 12.0f };
    // Right and bottom name the last pixel, not the one after it: a centre at 100 gives 89 to 110,
    // which is the 22 pixels that are drawn.
    return { c.x - 11.0f, c.y - 11.0f, c.x + 10.0f, c.y + 10.0f };
}

bool SxCreaseTool::iconHit(const PathPoint& midpointInView, int iconNumber, const PathPoint& inView) const
{
    SxRectF r = getIconRect(midpointInView, iconNumber);
    r = { r.left - iconSlack, r.top - iconSlack, r.right + iconSlack, r.bottom + iconSlack };
    return holds(r, inView);
}

void SxCreaseTool::paintLine(juce::Graphics& g, const SxSegment& line) const
{
    const PathPoint a = viewPoint(line.mPt1), b = viewPoint(line.mPt2);
    // The wider dark line leaves a rim around the light one, which keeps the crease visible on
    // bright and dark pictures alike.
    g.setColour(juce::Colour((juce::uint8) 40, 40, 40, (juce::uint8) 100));
    g.drawLine(a.x, a.y, b.x, b.y, 3.0f);
    g.setColour(juce::Colour((juce::uint8) 255, 255, 255, (juce::uint8) 155));
    g.drawLine(a.x, a.y, b.x, b.y, 1.0f);
}

void SxCreaseTool::paintHandlesAndIcons(juce::Graphics& g, const SxSegment& line) const
{
    const PathPoint m = viewPoint(centreOf(line));
    for (const PathPoint& p : { m, viewPoint(line.mPt1), viewPoint(line.mPt2) })
    {
        const juce::Rectangle<float> disc(p.x - handleDiameter / 2, p.y - handleDiameter / 2, handleDiameter,
                                          handleDiameter);
        g.setColour(juce::Colour((juce::uint8) 255, 255, 255, (juce::uint8) 230));
        g.fillEllipse(disc);
        g.setColour(juce::Colour((juce::uint8) 40, 40, 40, (juce::uint8) 75));
        g.drawEllipse(disc, 2.0f);
    }
    // The icons are left out during a drag; the three handle discs stay.
    if (dragging)
        return;
    // JUCE draws images with the current opacity, and the disc outline has just left an alpha of
    // 75, so without this the icons would come out faint.
    g.setOpacity(1.0f);
    for (const Icon& icon : icons)
    {
        const juce::Image picture = getUiJuceImage(icon.picture);
        const SxRectF r = getIconRect(m, icon.number);
        if (picture.isValid())
            g.drawImage(picture, { r.left, r.top, 22.0f, 22.0f });
    }
}

void SxCreaseTool::paintOverlay(juce::Graphics& g, const SxRectF&)
{
    if (overlayHidden || getView() == nullptr)
        return;
    for (const SxSegment& line : *segments)
        paintLine(g, line);
    // The test also covers -1, in which case the lines appear without handles.
    if (isValid(currentSegment))
        paintHandlesAndIcons(g, (*segments)[(size_t) currentSegment]);
}

//==============================================================================
int SxCreaseTool::interactionOnCurrent(const PathPoint& p, const PathPoint& inView)
{
    // The caller must have checked currentSegment. The hit tests below work on this copy of the
    // line.
    pressedSegment = (*segments)[(size_t) currentSegment];
    const PathPoint m = viewPoint(centreOf(pressedSegment));
    // The order settles presses where the enlarged icon squares overlap. With the midpoint at
    // (200, 100), edit reaches from x 161 to 188 and delete starts at 186, so a press at (187, 80)
    // counts as edit.
    if (iconHit(m, duplicateIconRect, inView))
        return duplicateIcon;
    if (iconHit(m, editIconRect, inView))
        return editIcon;
    if (iconHit(m, deleteIconRect, inView))
        return deleteIcon;
    // Distances are measured in the image, so dividing by the zoom keeps the reach constant on
    // screen: at zoom 2 it is half as many image units.
    const float reach = pickReach / getView()->getZoom();
    // The ends are tried before the midpoint and the body; otherwise a short line, whose handles
    // lie close together, could be moved but no longer stretched.
    if (::distanceBetween(p, pressedSegment.mPt1) < reach)
        return dragStart;
    if (::distanceBetween(p, pressedSegment.mPt2) < reach)
        return dragEnd;
    if (::distanceBetween(p, centreOf(pressedSegment)) < reach || pressedSegment.distanceToPoint(p) < lineReach)
        return moveLine;
    return onPaper;
}

int SxCreaseTool::pickLineAt(const PathPoint& p)
{
    const float reach = pickReach / getView()->getZoom();
    for (size_t i = 0; i < segments->size(); ++i)
    {
        SxSegment& line = (*segments)[i];
        // distanceToPoint relies on derived values, which may be out of date in the owner's list.
        line.updateGeometry();
        // The first line within reach wins, even when a later one is nearer. The result pickedLine
        // only selects: dragTo ignores it, so moving the line takes another press.
        if (line.distanceToPoint(p) < reach)
        {
            setCurrentSegment((int) i);
            return pickedLine;
        }
    }
    return onPaper;
}

void SxCreaseTool::viewMouseDown(const juce::MouseEvent& event)
{
    auto* canvas = getView();
    if (canvas == nullptr)
        return;
    const size_t down = pointersDown();
    if (down == 2)
    {
        // Stays set until the last pointer is up, so a finger left over from the pinch neither
        // draws nor drags.
        pinch = true;
        SxTool::viewMouseDown(event);
    }
    else if (down == 1 && ! pinch)
    {
        interaction = onPaper;
        dragging = false;
        lastPoint = downPoint = imagePoint(event);
        // While the lines are hidden the press stays onPaper, which makes its release show them
        // again.
        if (! overlayHidden)
        {
            if (isValid(currentSegment))
                interaction = interactionOnCurrent(downPoint, PathPoint(event.position.x, event.position.y, 1.0f));
            if (interaction == onPaper)
                interaction = pickLineAt(downPoint);
        }
    }
    canvas->repaint();
}

juce::Rectangle<int> SxCreaseTool::repaintBoxOf(const SxSegment& line) const
{
    const PathPoint a = viewPoint(line.mPt1), b = viewPoint(line.mPt2);
    // The ends may lie either way round, so the corners are sorted first; unsorted ones would give
    // a negative width or height.
    const auto box = juce::Rectangle<float>::leftTopRightBottom(std::min(a.x, b.x), std::min(a.y, b.y),
                                                               std::max(a.x, b.x), std::max(a.y, b.y));
    return box.getSmallestIntegerContainer().expanded(repaintMargin);
}

void SxCreaseTool::dragTo(const PathPoint& p)
{
    if (interaction == onPaper)
    {
        // Shorter movements make no line, so the release can still count as a plain click.
        if (::distanceBetween(p, downPoint) <= drawThreshold)
            return;
        SxCreaseData record;
        if (creaseCallback != nullptr)
            creaseCallback->initCreaseData(record);
        appendLine(SxSegment(downPoint, p), record);
        // The owner hears of the new line when the drag ends.
        currentSegment = (int) segments->size() - 1;
        // The rest of the gesture acts as a drag of the second end, and the release then reports
        // the new line the way it reports any moved end.
        interaction = dragEnd;
        rebindControls();
        return;
    }
    if (! isValid(currentSegment))
        return;
    SxSegment& line = (*segments)[(size_t) currentSegment];
    if (interaction == dragStart)
        line.mPt1 = { p.x, p.y, line.mPt1.z };
    else if (interaction == dragEnd)
        line.mPt2 = { p.x, p.y, line.mPt2.z };
    else if (interaction == moveLine)
    {
        // Each step is taken from the previous pointer position, so the line keeps its offset from
        // the pointer: going from x 50 to 53 to 55 shifts it by 3 and then by 2.
        const float dx = p.x - lastPoint.x, dy = p.y - lastPoint.y;
        line.mPt1.x += dx;
        line.mPt1.y += dy;
        line.mPt2.x += dx;
        line.mPt2.y += dy;
    }
    else
        return;
    line.updateGeometry();
}

void SxCreaseTool::viewMouseDrag(const juce::MouseEvent& event)
{
    // A press on an icon is never turned into a drag; the action runs on release, wherever the
    // pointer is by then.
    if (interaction == deleteIcon || interaction == duplicateIcon || interaction == editIcon)
        return;
    dragging = true;
    const size_t down = pointersDown();
    if (down == 2)
    {
        SxTool::viewMouseDrag(event);
        return;
    }
    if (down != 1 || pinch || overlayHidden || getView() == nullptr)
        return;
    const PathPoint p = imagePoint(event);
    // Evaluated before and after dragTo, which may change both interaction and currentSegment, so
    // the repaint covers the old and the new place of the line.
    const auto boxNow = [this, &p] {
        return repaintBoxOf(interaction == onPaper || ! isValid(currentSegment) ? SxSegment(downPoint, p)
                                                                               : (*segments)[(size_t) currentSegment]);
    };
    const juce::Rectangle<int> before = boxNow();
    dragTo(p);
    // Must follow dragTo, which needs the previous position to move a line.
    lastPoint = p;
    getView()->repaint(before.getUnion(boxNow()));
}

void SxCreaseTool::deleteCurrent()
{
    segments->erase(segments->begin() + currentSegment);
    creaseData->erase(creaseData->begin() + currentSegment);
    // The last remaining line becomes current: deleting index 1 of four lines leaves three and
    // selects index 2.
    setCurrentSegment(segments->empty() ? -1 : (int) segments->size() - 1);
    rebindControls();
    // Passes the index of the line that is now current, or -1, and not that of the deleted one.
    reportCreaseChanged();
}

void SxCreaseTool::duplicateCurrent()
{
    // Line and record are taken as copies, because the line is shifted below and appendLine pushes
    // onto the very lists they come from.
    SxSegment copy = (*segments)[(size_t) currentSegment];
    const SxCreaseData record = (*creaseData)[(size_t) currentSegment];
    for (PathPoint* end : { &copy.mPt1, &copy.mPt2 })
    {
        // Shifted in image units, so the copy does not lie exactly on top of its source.
        end->x += duplicateOffset;
        end->y += duplicateOffset;
    }
    appendLine(copy, record);
    setCurrentSegment((int) segments->size() - 1);
    rebindControls();
    reportCreaseChanged();
}

void SxCreaseTool::finishGesture(const PathPoint& up)
{
    switch (interaction)
    {
        case dragStart:
        // Reported even when the end was pressed without being moved. A freshly drawn line arrives
        // here too, since dragTo has made it a dragEnd.
        case dragEnd: reportCreaseChanged(); break;
        case moveLine:
            // Measured in image units from press to release, not along the path.
            if (::distanceBetween(up, downPoint) >= moveThreshold)
                reportCreaseChanged();
            break;
        case deleteIcon:
            if (isValid(currentSegment))
                deleteCurrent();
            break;
        case duplicateIcon:
            if (isValid(currentSegment))
                duplicateCurrent();
            break;
        // Needs no index test here, as openSegmentEditor returns by itself when the index is
        // invalid.
        case editIcon: openSegmentEditor(currentSegment, up); break;
        default: break;
    }
}

void SxCreaseTool::viewMouseUp(const juce::MouseEvent& event)
{
    auto* canvas = getView();
    if (canvas == nullptr)
        return;
    const size_t down = pointersDown();
    if (down == 1)
        SxTool::viewMouseUp(event);
    else if (down == 0 && ! pinch)
    {
        // Still onPaper means that nothing was hit and no line was drawn, since dragTo would have
        // changed it to dragEnd.
        if (interaction == onPaper)
        {
            // A plain click on the paper only shows or hides the lines.
            overlayHidden = ! overlayHidden;
            canvas->repaint();
            return;
        }
        finishGesture(imagePoint(event));
    }
    if (down == 0)
        pinch = false;
    interaction = idle;
    dragging = false;
    canvas->repaint();
}

//==============================================================================
void SxCreaseTool::openSegmentEditor(int index, const PathPoint&)
{
    auto* main = getGenericAppComponent();
    auto* canvas = getView();
    if (main == nullptr || canvas == nullptr || ! isValid(index))
        return;
    closeEditor();
    // The compact panel's rows would stay bound to the record while the call-out edits it.
    if (ownerPanel != nullptr)
        ownerPanel->resetContent(0, 15);
    controls.clear();

    const PathPoint m = viewPoint(centreOf((*segments)[(size_t) index]));
    const auto at = main->getLocalPoint(canvas, juce::Point<float>(m.x, m.y)).toInt();
    // The panel has to be set and sized before buildSegmentPanel runs: getControlPanel then
    // returns it, its height chooses between compact and full rows, and its width sets theirs.
    editorPanel = new SxLayoutComponent(false, false);
    editorPanel->resetContent(-5, -10);
    editorPanel->setBounds(0, 0, editorWidth, editorHeight);
    buildSegmentPanel(index);

    const int below = at.y + 20;
    // The call-out points below the midpoint if the panel fits there, otherwise above. With a main
    // component 800 high and a panel 300 high, a midpoint at 400 gives 420, while one at 600 would
    // end at 920 and so gives 580.
    const int targetY = below + editorPanel->getHeight() <= main->getHeight() ? below : at.y - 20;
    auto* box = new SxCallOutBox(*editorPanel, { at.x - 1, targetY, 5, 5 }, main, false);
    box->fillOpacity = 0.75f;
    box->closeListener = this;
    box->setName("SegmentEditCalloutBox");
    editBox = box;
    main->showModalPanel(box, false);
}

void SxCreaseTool::closeEditor()
{
    auto* box = editBox.getComponent();
    // Cleared before anything else, so a call that comes back in during the dismissal finds no box
    // and returns.
    editBox = nullptr;
    if (box == nullptr)
        return;
    // Detached before dismiss, so that closing from here does not come back through
    // controlChanged.
    box->closeListener = nullptr;
    if (! box->isDismissed())
        box->dismiss();
    controls.clear();
    // Both may be inside their own event handling: they go from the message loop.
    if (editorPanel != nullptr)
    {
        box->removeChildComponent(editorPanel);
        deleteAsynchronously(editorPanel);
        // From now on getControlPanel falls back to the owner's panel.
        editorPanel = nullptr;
    }
    deleteAsynchronously(box);
}

void SxCreaseTool::setControlPanel(SxLayoutComponent* panel)
{
    // The old panel is emptied because its rows point into the records. The controls list is kept
    // while the editor is open, as it then holds the editor's rows. The new panel gets its rows at
    // the next buildSegmentPanel.
    if (ownerPanel != nullptr && ownerPanel != panel)
    {
        ownerPanel->resetContent(0, 15);
        if (editorPanel == nullptr)
            controls.clear();
    }
    ownerPanel = panel;
}

void SxCreaseTool::updateControls()
{
    for (auto* control : controls)
        if (auto* bound = dynamic_cast<SxUpdateComponent*>(control))
            bound->update();
}

// The row keeps a pointer into a record, so it must be gone or rebuilt once the lists change;
// controls keeps it within reach of updateControls.
juce::Component* SxCreaseTool::segmentRow(const char* name, const char* caption, int* value, const char* names,
                                          bool compact, int width, int height)
{
    auto* row = new SxLabelSegmentController(name, caption, value, compact, compact);
    // The segments are laid out for the row's width.
    row->setSize(width, height);
    row->setSegmentNames(names);
    row->listener = this;
    controls.add(row);
    return row;
}

void SxCreaseTool::addFullRows(SxCreaseData& record)
{
    auto* panel = getControlPanel();
    const int width = panel->getWidth() - 10;
    // The captions follow the stored values: for mCreaseType 0 is a crease and 1 a fold, for
    // mWayup 0 is down and 1 up.
    panel->addControl(segmentRow("bulbStyleSegment", "Crease Style", &record.mCreaseType, "Crease,Fold", false, width, 50),
                      false);
    panel->addControl(segmentRow("foldDirection", "Direction", &record.mWayup, "Down,Up", false, width, 50), false);
    const std::pair<const char*, const char*> sliders[] = { { "depthSlider", "Depth" },
                                                            { "crinkleSlider", "Crinkle" },
                                                            { "widthSlider", "Width" } };
    // Runs parallel to the sliders above, so both must be reordered together; Crinkle edits
    // mUneven.
    float* values[] = { &record.mDepth, &record.mUneven, &record.mWidth };
    for (size_t i = 0; i < 3; ++i)
    {
        auto* row = new SxLabelSlider(sliders[i].first, nullptr, sliders[i].second);
        row->setValuePointer(values[i]);
        row->addSliderListener(this);
        controls.add(row);
        panel->addFullWidthControl(row, false);
    }
}

void SxCreaseTool::addCompactRows(SxCreaseData& record)
{
    auto* panel = getControlPanel();
    // Two rows share the line: a panel 300 wide gives each 145.
    const int width = (panel->getWidth() - 10) / 2;
    auto* style = segmentRow("bulbStyleSegment", "", &record.mCreaseType, "Crease,Fold", true, width, 33);
    auto* direction = segmentRow("foldDirection", "", &record.mWayup, "Down,Up", true, width, 33);
    panel->addControlPair(style, direction, false);
    auto* row = new SxLabelThreeSliders("outlineSmoothingStrengthAndWidthSlider", nullptr, "Depth", "Crinkle", "Width");
    row->setValuePointer(&record.mDepth);
    row->setSecondValuePointer(&record.mUneven);
    row->setThirdValuePointer(&record.mWidth);
    row->addLayerListener(this);
    controls.add(row);
    panel->addFullWidthControl(row, false);
}

void SxCreaseTool::buildSegmentPanel(int index)
{
    auto* panel = getControlPanel();
    if (panel == nullptr)
        return;
    controls.clear();
    // Emptied even for an invalid index: rows left over would still point into the records.
    const bool compact = panel->getHeight() < compactPanelLimit;
    panel->resetContent(compact ? 0 : -5, compact ? 15 : 0);
    if (compact)
        setBoundsExpression(*panel->getScroller(), "10, 4, left + parent.width - 20, top + parent.height");
    if (isValid(index))
    {
        if (compact)
            addCompactRows((*creaseData)[(size_t) index]);
        else
            addFullRows((*creaseData)[(size_t) index]);
    }
    panel->relayout();
    // Comes last, when the new rows are in controls and bound to their values.
    updateControls();
}

void SxCreaseTool::controlChanged(juce::Component* control)
{
    // Tells the closing call-out from a changed row. Without the null test a null control would
    // match an editBox that is empty.
    if (control != nullptr && control == editBox.getComponent())
    {
        closeEditor();
        // The compact panel shows the current line again.
        if (ownerPanel != nullptr)
            buildSegmentPanel(currentSegment);
        return;
    }
    // The row has already written its value into the record through its pointer, so only the
    // report to the owner remains.
    reportCreaseChanged();
}

void SxCreaseTool::sliderValueChanged(juce::Slider*)
{
    reportCreaseChanged();
}
