#include "SxSegmentTool.h"

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "widgets/SxUiImages.h"

#include <cmath>

namespace
{
    float pointDistance(const PathPoint& a, const PathPoint& b) noexcept { return std::hypot(a.x - b.x, a.y - b.y); }

    PathPoint middleOf(const SxSegment& s) noexcept
    {
        return { (s.mPt1.x + s.mPt2.x) * 0.5f, (s.mPt1.y + s.mPt2.y) * 0.5f, 1.0f };
    }

    // Ends changed: the derived direction and length follow them.
    void refresh(SxSegment& segment) noexcept { segment.updateGeometry(); }

    const juce::Colour darkGrey((uint8_t) 40, (uint8_t) 40, (uint8_t) 40);
}

SxSegmentTool::SxSegmentTool(const juce::String& name, const juce::Image& normal, const juce::Image& over,
                             const juce::Image& down, SxSegmentOwner* segmentOwner)
    : SxTool(name, normal, over, down), owner(segmentOwner)
{
}

SxSegmentTool::~SxSegmentTool() = default;

std::vector<SxSegment>* SxSegmentTool::list() const noexcept
{
    return owner != nullptr ? &owner->segments() : nullptr;
}

SxSegment* SxSegmentTool::selectedSegment() const noexcept
{
    auto* segments = list();
    if (segments == nullptr || selectedIndex < 0 || selectedIndex >= (int) segments->size())
        return nullptr;
    return &(*segments)[(size_t) selectedIndex];
}

size_t SxSegmentTool::pointersDown() const
{
    return getView() != nullptr ? getView()->getActiveMouseEvents().size() : 0;
}

PathPoint SxSegmentTool::toImage(const juce::MouseEvent& event) const
{
    return getView()->componentToImage(PathPoint(event.position.x, event.position.y, 1.0f));
}

PathPoint SxSegmentTool::toView(const PathPoint& imagePoint) const
{
    return getView()->imageToComponent(imagePoint);
}

//==============================================================================
void SxSegmentTool::selectSegment(int index)
{
    selectedIndex = index;
    if (owner != nullptr)
        owner->segmentSelected(index);
}

void SxSegmentTool::notifySegmentChanged()
{
    if (owner != nullptr)
        owner->segmentChanged(selectedIndex);
}

void SxSegmentTool::addSegment(const PathPoint& first, const PathPoint& second)
{
    auto* segments = list();
    if (segments == nullptr)
        return;
    segments->emplace_back(first, second);
    refresh(segments->back());
    selectSegment((int) segments->size() - 1);
    notifySegmentChanged();
    repaintView();
}

void SxSegmentTool::eraseSelected()
{
    auto* segments = list();
    segments->erase(segments->begin() + selectedIndex);
    selectSegment((int) segments->size() - 1);
    notifySegmentChanged();
}

void SxSegmentTool::removeSelectedSegment()
{
    if (selectedSegment() == nullptr)
        return;
    eraseSelected();
    repaintView();
}

void SxSegmentTool::setSelected(bool shouldBeSelected)
{
    SxTool::setSelected(shouldBeSelected);
    if (! shouldBeSelected)
        return;
    if (auto* segments = list(); segments != nullptr && (selectedIndex < 0 || selectedIndex >= (int) segments->size()))
        selectedIndex = (int) segments->size() - 1;
    hidden = false;
}

bool SxSegmentTool::viewKeyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if ((code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey) && selectedSegment() != nullptr)
    {
        eraseSelected();
        repaintView();
    }
    // Other handlers still see the key.
    return false;
}

//==============================================================================
juce::Rectangle<float> SxSegmentTool::deleteIconArea(const SxSegment& segment) const
{
    const PathPoint middle = toView(middleOf(segment));
    return { middle.x - deleteIconLeft, middle.y - deleteIconAbove, (float) deleteIconSize, (float) deleteIconSize };
}

int SxSegmentTool::grabbedPartOfSelected(const PathPoint& imagePoint, const PathPoint& viewPoint)
{
    const SxSegment* current = selectedSegment();
    if (current == nullptr)
        return drawingSegment;
    workingSegment = *current;
    refresh(workingSegment);
    if (deleteIconArea(workingSegment).expanded(deleteIconMargin).contains(viewPoint.x, viewPoint.y))
        return pressingDelete;
    const float reach = pickReach / getView()->getZoom();
    if (pointDistance(imagePoint, workingSegment.mPt1) < reach)
        return movingFirstEnd;
    if (pointDistance(imagePoint, workingSegment.mPt2) < reach)
        return movingSecondEnd;
    if (pointDistance(imagePoint, middleOf(workingSegment)) < reach || workingSegment.distanceToPoint(imagePoint) < lineReach)
        return movingSegment;
    return drawingSegment;
}

void SxSegmentTool::pickOtherSegment(const PathPoint& imagePoint)
{
    auto* segments = list();
    if (segments == nullptr)
        return;
    const float reach = pickReach / getView()->getZoom();
    for (size_t i = 0; i < segments->size(); ++i)
    {
        refresh((*segments)[i]);
        if ((*segments)[i].distanceToPoint(imagePoint) < reach)
        {
            selectSegment((int) i);
            dragMode = pickedSegment;
            return;
        }
    }
}

void SxSegmentTool::viewMouseDown(const juce::MouseEvent& event)
{
    if (getView() == nullptr)
        return;
    const size_t down = pointersDown();
    if (down == 2)
    {
        pinching = true;
        SxTool::viewMouseDown(event);
        return;
    }
    if (down != 1 || pinching)
        return;
    dragMode = drawingSegment;
    dragging = false;
    const PathPoint p = toImage(event);
    lastPoint = pressPoint = p;
    // Hidden segments cannot be hit; the release shows them again.
    if (hidden)
        return;
    dragMode = grabbedPartOfSelected(p, PathPoint(event.position.x, event.position.y, 1.0f));
    if (dragMode == drawingSegment)
        pickOtherSegment(p);
    repaintView();
}

juce::Rectangle<int> SxSegmentTool::overlayArea(const PathPoint& first, const PathPoint& second) const
{
    const PathPoint a = toView(first), b = toView(second);
    const auto box = juce::Rectangle<float>::leftTopRightBottom(std::min(a.x, b.x), std::min(a.y, b.y),
                                                                 std::max(a.x, b.x), std::max(a.y, b.y));
    // Handles and the delete icon reach beyond the ends.
    return box.expanded((float) deleteIconSize).expanded(5.0f).getSmallestIntegerContainer();
}

void SxSegmentTool::viewMouseDrag(const juce::MouseEvent& event)
{
    auto* canvas = getView();
    if (canvas == nullptr || dragMode == pressingDelete)
        return;
    dragging = true;
    const size_t down = pointersDown();
    if (down == 2)
    {
        SxTool::viewMouseDrag(event);
        return;
    }
    if (down != 1 || pinching)
        return;
    const PathPoint p = toImage(event);
    SxSegment* current = selectedSegment();
    const auto oldArea = dragMode == drawingSegment || current == nullptr ? overlayArea(pressPoint, p)
                                                                           : overlayArea(current->mPt1, current->mPt2);
    if (hidden)
        return;
    if (dragMode == drawingSegment && pointDistance(p, pressPoint) > newSegmentReach && list() != nullptr)
    {
        list()->emplace_back(pressPoint, p);
        refresh(list()->back());
        selectSegment((int) list()->size() - 1);
        dragMode = movingSecondEnd;
        current = selectedSegment();
    }
    if (current == nullptr)
        return;
    if (dragMode == movingFirstEnd)
        current->mPt1 = p;
    else if (dragMode == movingSecondEnd)
        current->mPt2 = p;
    else if (dragMode == movingSegment)
    {
        const float dx = p.x - lastPoint.x, dy = p.y - lastPoint.y;
        current->mPt1 = PathPoint(current->mPt1.x + dx, current->mPt1.y + dy, current->mPt1.z);
        current->mPt2 = PathPoint(current->mPt2.x + dx, current->mPt2.y + dy, current->mPt2.z);
    }
    else
        return;
    refresh(*current);
    canvas->repaint(oldArea.getUnion(overlayArea(current->mPt1, current->mPt2)));
    lastPoint = p;
}

void SxSegmentTool::viewMouseUp(const juce::MouseEvent& event)
{
    auto* canvas = getView();
    if (canvas == nullptr)
        return;
    const size_t remaining = pointersDown();
    if (remaining > 0)
    {
        if (remaining == 1)
            SxTool::viewMouseUp(event);
        return;
    }
    if (! pinching)
    {
        if (dragMode == drawingSegment)
        {
            // Mode and flags stay as they are: the next press sets them afresh.
            hidden = ! hidden;
            repaintView();
            return;
        }
        if (dragMode == movingFirstEnd || dragMode == movingSecondEnd)
            notifySegmentChanged();
        else if (dragMode == movingSegment && pointDistance(toImage(event), pressPoint) >= moveReportReach)
            notifySegmentChanged();
        else if (dragMode == pressingDelete && selectedSegment() != nullptr)
            eraseSelected();
    }
    pinching = false;
    dragMode = noGesture;
    dragging = false;
    repaintView();
}

//==============================================================================
void SxSegmentTool::paintSegment(juce::Graphics& g, const SxSegment& segment, bool isSelectedOne)
{
    const PathPoint a = toView(segment.mPt1), b = toView(segment.mPt2);
    const juce::Line<float> line(a.x, a.y, b.x, b.y);
    g.setColour(darkGrey.withAlpha((uint8_t) 100));
    g.drawLine(line, 3.0f);
    g.setColour(juce::Colours::white.withAlpha((uint8_t) 155));
    g.drawLine(line, 1.0f);
    if (! isSelectedOne)
        return;
    const PathPoint middle = toView(middleOf(segment));
    for (const PathPoint& at : { middle, a, b })
    {
        const juce::Rectangle<float> disc(at.x - 5.0f, at.y - 5.0f, 10.0f, 10.0f);
        g.setColour(juce::Colours::white.withAlpha((uint8_t) 230));
        g.fillEllipse(disc);
        g.setColour(darkGrey.withAlpha((uint8_t) 75));
        g.drawEllipse(disc, 2.0f);
    }
    if (dragging)
        return;
    if (! deleteIcon.isValid())
        deleteIcon = getUiJuceImage("butn_close");
    if (deleteIcon.isValid())
    {
        g.setOpacity(1.0f);
        g.drawImage(deleteIcon, deleteIconArea(segment));
    }
}

void SxSegmentTool::paintOverlay(juce::Graphics& g, const SxRectF& /*displayedRect*/)
{
    auto* main = getGenericAppComponent();
    const bool fullSizeRender = main != nullptr && main->isBusy();
    if ((fullSizeRender && ! alwaysDraw) || (hidden && hideWhenToggled) || getView() == nullptr || list() == nullptr)
        return;
    const auto& segments = *list();
    for (size_t i = 0; i < segments.size(); ++i)
        paintSegment(g, segments[i], (int) i == selectedIndex);
}
