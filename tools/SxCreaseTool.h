#pragma once
#include "SxCreaseData.h"

#include "app/SxTool.h"
#include "foundation/SxPathPoint.h"
#include "foundation/SxSegment.h"
#include "widgets/SxBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class SxCallOutBox;
class SxLayoutComponent;

// The owner of a crease tool: it holds the two parallel lists the tool edits and hears of
// every finished change.
class SxCreaseToolCallback
{
public:
    virtual std::vector<SxSegment>& getSegments() = 0;
    // Index for index the rendering records of getSegments' lines.
    virtual std::vector<SxCreaseData>& getCreaseData() = 0;
    // Fills the record of a line the user has just drawn.
    virtual void initCreaseData(SxCreaseData& record) = 0;
    virtual void creaseChanged(int index) = 0;
    // -1 when no line is current.
    virtual void creaseSelected(int index) = 0;

protected:
    ~SxCreaseToolCallback() = default;
};

// Draws, picks, moves, duplicates, deletes and edits paper creases on the canvas. Each crease
// is a straight line in image pixels; the current one shows handles at its ends and middle and
// three icons above its middle. The edit icon opens a call-out with the line's settings, or the
// owner shows them in a compact panel of its own (setControlPanel).
class SxCreaseTool : public SxTool,
                     public SxControlChangedCallback,
                     public juce::Slider::Listener
{
public:
    // What the press started.
    enum Interaction : int
    {
        idle = -1,
        dragStart = 0,
        dragEnd = 1,
        moveLine = 2,
        deleteIcon = 3,
        duplicateIcon = 4,
        editIcon = 5,
        onPaper = 10,
        pickedLine = 12
    };
    enum IconNumber : int { deleteIconRect = 0, editIconRect = 1, duplicateIconRect = 3 };

    SxCreaseTool(const juce::String& name, const juce::Image& normal, const juce::Image& over, const juce::Image& down,
                 SxCreaseToolCallback* owner);
    ~SxCreaseTool() override;

    void setSelected(bool shouldBeSelected) override;
    void paintOverlay(juce::Graphics& g, const SxRectF& displayedRect) override;
    void viewMouseUp(const juce::MouseEvent& event) override;
    void viewMouseMove(const juce::MouseEvent&) override {}
    void viewMouseDown(const juce::MouseEvent& event) override;
    void viewMouseDrag(const juce::MouseEvent& event) override;
    void viewMouseEnter(const juce::MouseEvent&) override {}
    void viewMouseExit(const juce::MouseEvent&) override {}

    // Tells the owner; -1 for none.
    virtual void setCurrentSegment(int index);
    virtual void reportCreaseChanged();
    // Appends a line with a record from the owner and makes it current.
    virtual void addSegment(const PathPoint& start, const PathPoint& end);
    // Erases the line and its record; neither the current index nor the owner is told.
    virtual void removeSegment(int index);
    // The settings of the line in a call-out by its midpoint.
    virtual void openSegmentEditor(int index, const PathPoint& point);
    virtual void updateControls();
    // Fills the control panel with the settings of the line at index; an invalid index leaves
    // it empty.
    virtual void buildSegmentPanel(int index);
    // Not owned: a compact panel (under 150 pixels high) of the owner's that buildSegmentPanel
    // fills; null for none.
    virtual void setControlPanel(SxLayoutComponent* panel);

    // The icon's square in view pixels, 22 pixels wide, for icons above the midpoint; any other
    // number gives the square centred on it.
    SxRectF getIconRect(const PathPoint& midpoint, int iconNumber) const;

    void controlChanged(juce::Component* control) override;
    void sliderValueChanged(juce::Slider* slider) override;

    int getCurrentSegment() const noexcept { return currentSegment; }
    int getInteraction() const noexcept { return interaction; }
    bool isOverlayHidden() const noexcept { return overlayHidden; }
    bool isPinching() const noexcept { return pinch; }
    SxCallOutBox* getEditBox() const noexcept { return editBox.getComponent(); }
    // The call-out's panel while it is open, else the owner's compact panel (or none).
    SxLayoutComponent* getControlPanel() const noexcept;
    const juce::Array<juce::Component*>& getControls() const noexcept { return controls; }

    // Screen pixels at any zoom, for the ends and the middle.
    static constexpr float pickReach = 25.0f;
    // Image pixels, for the line itself.
    static constexpr float lineReach = 25.0f;
    static constexpr float drawThreshold = 10.0f;
    static constexpr float moveThreshold = 5.0f;
    static constexpr float duplicateOffset = 50.0f;
    static constexpr int editorWidth = 250, editorHeight = 220;
    static constexpr int compactPanelLimit = 150;

private:
    bool isValid(int index) const noexcept;
    size_t pointersDown() const;
    PathPoint imagePoint(const juce::MouseEvent& event) const;
    PathPoint viewPoint(const PathPoint& imagePoint) const;
    // The interaction a single press at p (image pixels) starts on the current line, or onPaper.
    int interactionOnCurrent(const PathPoint& p, const PathPoint& inView);
    // Makes the first line within reach of p current: pickedLine, else onPaper.
    int pickLineAt(const PathPoint& p);
    bool iconHit(const PathPoint& midpointInView, int iconNumber, const PathPoint& inView) const;
    void dragTo(const PathPoint& p);
    void finishGesture(const PathPoint& up);
    void deleteCurrent();
    void duplicateCurrent();
    void appendLine(const SxSegment& line, const SxCreaseData& record);
    // The controls are bound into the record list, which an append reallocates and an erase
    // shifts: after either they are built again for the current line, or the call-out closes.
    void rebindControls();
    juce::Rectangle<int> repaintBoxOf(const SxSegment& line) const;
    void paintLine(juce::Graphics& g, const SxSegment& line) const;
    void paintHandlesAndIcons(juce::Graphics& g, const SxSegment& line) const;
    void addFullRows(SxCreaseData& record);
    void addCompactRows(SxCreaseData& record);
    juce::Component* segmentRow(const char* name, const char* caption, int* value, const char* names, bool compact,
                                int width, int height);
    void closeEditor();

    bool overlayHidden = false;
    std::vector<SxSegment>* segments = nullptr;
    std::vector<SxCreaseData>* creaseData = nullptr;
    int currentSegment = -1;
    SxSegment pressedSegment { PathPoint(), PathPoint() };
    SxCreaseToolCallback* creaseCallback = nullptr;
    int interaction = onPaper;
    bool pinch = false;
    PathPoint lastPoint, downPoint;
    bool dragging = false;
    juce::Component::SafePointer<SxCallOutBox> editBox;
    // Owned while the call-out is open.
    SxLayoutComponent* editorPanel = nullptr;
    // The owner's, which may go first.
    juce::Component::SafePointer<SxLayoutComponent> ownerPanel;
    juce::Array<juce::Component*> controls;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SxCreaseTool)
};
