/*
 * Ties a row of segment buttons to an int held elsewhere. A click arrives through segmentSelected,
 * which stores the index, writes the int and then tells the listener; update goes the other way
 * and shows the int in the buttons. The remaining methods mostly pass their arguments on to the
 * wrapped segment control.
 */
#include "SxLabelSegmentController.h"
#include "widgets/SxBoundValueLock.h"

#include "SxComponentTree.h"
#include "SxDisplayComponents.h"
#include "SxWidgetStyle.h"

SxLabelSegmentController::SxLabelSegmentController(const juce::String& name, const juce::String& text, int* valuePointer,
                                                   bool onLeft, bool compact)
    : SxComponent(name),
      segments(new SegmentController(true)),
      caption(new SxLabel("SxLabelSegmentControllerLabel", text)),
      value(valuePointer),
      captionLeft(onLeft)
{
    caption->setFont(juce::Font(sxstyle::captionFontHeight, juce::Font::plain));
    caption->setColour(juce::Label::textColourId, sxstyle::captionText);
    caption->setBounds(0, 0, 190, 20);
    caption->setJustificationType(juce::Justification::centredLeft);
    caption->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(caption);

    segments->setName("presetSegmentController");
    segments->callback = this;
    addAndMakeVisible(segments);
    const juce::String height(compact ? 22 : 27);

    if (captionLeft)
    {
        caption->setTopLeftPosition(0, 3);
        const juce::String w(caption->getTextWidth());
        // With a caption text 60 wide in a row of 300, the segments start at 65 and end at 65 +
        // 300 - 60 - 5 = 300, the row's right edge.
        setBoundsExpression(*segments, w + " + 5, 0, left + parent.width - " + w + " - 5, top + " + height);
    }
    else
        setBoundsExpression(*segments, "8, 20, left + parent.width - 8, top + " + height);
}

// Caption and segments are both children of this row and are deleted here, as is any other child
// added to it.
SxLabelSegmentController::~SxLabelSegmentController()
{
    deleteAllChildren();
}

void SxLabelSegmentController::setDefaultTooltip(const juce::String& text)
{
    segments->defaultTooltip = text;
}

void SxLabelSegmentController::setFontHeight(int height)
{
    segments->fontHeight = height;
}

// Only swaps the pointer; the buttons show the new value after the next update().
void SxLabelSegmentController::setValuePointer(int* newValue)
{
    value = newValue;
}

void SxLabelSegmentController::addTooltip(const juce::String& text)
{
    segments->addTooltip(text);
}

void SxLabelSegmentController::addSegments(const juce::String& text, int count)
{
    segments->addSegments(text, count);
}

void SxLabelSegmentController::clearSegments()
{
    segments->clearSegments();
}

void SxLabelSegmentController::setSelectedSegment(int index)
{
    segments->setSelectedSegment(index);
}

void SxLabelSegmentController::buildButtons()
{
    segments->buildButtons();
}

void SxLabelSegmentController::setSegmentNames(const juce::String& text)
{
    // Every comma cuts, so empty pieces stay as blank names.
    juce::StringArray names;
    names.addTokens(text, ",", {});

    segments->clearSegments();
    // A single name "A" ends up as three segments, "A" and two blanks; an empty text gives just
    // the two blanks.
    if (names.size() < 2)
        names.addArray(juce::StringArray(" ", " "));

    for (const auto& name : names)
        segments->addSegments(name.isEmpty() ? juce::String(" ") : name, 1);

    segments->buildButtons();
}

juce::String SxLabelSegmentController::getSegmentNames() const
{
    return segments->getSegmentNames().joinIntoString(",");
}

void SxLabelSegmentController::segmentSelected(int index, juce::Component*)
{
    // The index and the bound int are set before the listener is told, so it reads the new choice
    // from either.
    selectedIndex = index;
    if (value != nullptr)
        sx::writeBoundValue(*this, *value, index);
    if (listener != nullptr)
        listener->controlChanged(this);
}

// Without a bound int the index falls back to 0 and the buttons stay as they are.
void SxLabelSegmentController::update()
{
    if (value == nullptr)
    {
        selectedIndex = 0;
        return;
    }

    // A stored index beyond the options shows (and keeps) the last one rather than none.
    const int count = segments->getSegmentNames().size();
    // With three options a stored 5 shows option 2 and a stored -1 shows option 0; the bound int
    // is not rewritten here. The check on count keeps jlimit from getting an upper limit of -1.
    selectedIndex = count > 0 ? juce::jlimit(0, count - 1, *value) : 0;
    segments->setSelectedSegment(selectedIndex);
}
