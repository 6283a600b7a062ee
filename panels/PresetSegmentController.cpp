/*
 * Builds a row of image tabs with text labels and keeps one of them selected. The bar needs its
 * height before addSegment, which collects tabs and titles; layoutSegments then measures them,
 * places them in one container and selects the first. A click comes in through buttonClicked,
 * moves the selection and then tells the callback. The selected tab shows its down image in every
 * state, while savedImages holds its own three until the selection moves on.
 */
#include "PresetSegmentController.h"

#include "widgets/SxComponentTree.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxWidgetStyle.h"

namespace
{
void setTabImages(juce::ImageButton& tab, const juce::Image& normal, const juce::Image& over, const juce::Image& down)
{
    // The flags keep the tab's bounds and stretch the image to fill them, ignoring its
    // proportions. The last argument lets clicks through where the image is less than about half
    // opaque.
    tab.setImages(false, true, false, normal, 1.0f, juce::Colours::transparentBlack, over, 1.0f,
                  juce::Colours::transparentBlack, down, 1.0f, juce::Colours::transparentBlack, 0.5f);
}
} // namespace

PresetSegmentController::PresetSegmentController(bool centredRow) : centred(centredRow)
{
}

PresetSegmentController::~PresetSegmentController()
{
    // The toolkit's components do not own their children: the tabs, their labels and the
    // container go here.
    for (auto* tab : segmentButtons)
    {
        tab->deleteAllChildren();
        delete tab;
    }
    delete segmentContainer;
}

void PresetSegmentController::addSegment(juce::Image normal, juce::Image over, juce::Image down, juce::String title)
{
    auto* tab = new juce::ImageButton("newButton");
    setTabImages(*tab, normal, over, down);
    segmentButtons.add(tab);
    segmentTitles.add(title);
    // The first tab's image sets the width for the whole row, at half its pixels: 200 pixels give
    // 100.
    defaultSegmentWidth = segmentButtons.getFirst()->getNormalImage().getWidth() / 2;
    segmentHeight = getHeight();
}

void PresetSegmentController::layoutSegments()
{
    segmentWidths.clear();
    for (int i = 0; i < segmentButtons.size(); ++i)
    {
        int width = defaultSegmentWidth;
        // Text can only widen a tab, never shrink it below the default width.
        if (fitToText)
            width = juce::jmax(width, getLabelFont().getStringWidth(segmentTitles[i]) + textPadding);
        segmentWidths.add(width);
    }

    segmentContainer = new SxColorComponent();
    segmentContainer->setColour(packed::make(0, 0, 0, 0));
    addAndMakeVisible(segmentContainer);
    const juce::String total(getTotalWidth());
    setBoundsExpression(*segmentContainer, "0, 0, left + " + total + ", top + parent.height");

    int x = 0;
    for (int k = 0; k < segmentButtons.size(); ++k)
    {
        auto& tab = *segmentButtons[k];
        const int width = segmentWidths[k];
        // The name carries the tab's index, which buttonClicked reads back.
        tab.setName(juce::String(k));
        tab.setBounds(x, 0, width, segmentHeight);
        tab.addListener(this);
        segmentContainer->addAndMakeVisible(tab);
        tab.toFront(false);
        addLabel(tab, segmentTitles[k], width);
        x += width;
    }
    // A row wider than the bar overhangs both ends equally.
    if (centred)
        setBoundsExpression(*segmentContainer, "(parent.width - " + total + ") / 2, 0, left + " + total
                                                   + ", top + parent.height");
    // Comes last because selecting recolours the label and removes the listener added above. An
    // empty row is turned away by the range check.
    selectSegment(0);
}

void PresetSegmentController::addLabel(juce::ImageButton& tab, const juce::String& title, int width)
{
    auto* label = new juce::Label(labelId, title);
    label->setComponentID(labelId);
    label->setFont(getLabelFont());
    label->setColour(juce::Label::textColourId, sxstyle::toColour(normalTextColour));
    tab.addAndMakeVisible(label);
    // The tab clips its label: a title wider than the tab is squeezed into it, or it would
    // lose both of its ends ("aptured Moment").
    const bool fits = getLabelFont().getStringWidthFloat(title) <= (float) (width - titleMargin);
    label->setSize(fits ? juce::jmax(width, minimumLabelWidth) : width - titleMargin, labelHeight);
    label->setMinimumHorizontalScale(0.7f);
    // Centring uses the label's size and its parent's, so both must be set by now.
    label->setCentreRelative(0.5f, 0.5f);
    label->setJustificationType(juce::Justification::centred);
    // Clicks on the text must reach the tab beneath.
    label->setInterceptsMouseClicks(false, false);
}

void PresetSegmentController::setLabelColour(juce::ImageButton& tab, PackedColor colour)
{
    if (auto* label = dynamic_cast<juce::Label*>(tab.findChildWithID(labelId)))
        label->setColour(juce::Label::textColourId, sxstyle::toColour(colour));
}

void PresetSegmentController::unselect(juce::ImageButton& tab)
{
    setTabImages(tab, savedImages[0], savedImages[1], savedImages[2]);
    tab.addListener(this);
    setLabelColour(tab, normalTextColour);
}

void PresetSegmentController::selectSegment(int index)
{
    if (!juce::isPositiveAndBelow(index, segmentButtons.size()))
        return;
    // Must run before savedImages is overwritten, as it holds one tab's images only. It also makes
    // selecting the same tab again harmless: its own images are back before they are read.
    if (selectedButton != nullptr)
        unselect(*selectedButton);
    auto& tab = *segmentButtons[index];
    savedImages[0] = tab.getNormalImage();
    // A missing over image falls back to the normal one, and a missing down image to the over one.
    savedImages[1] = tab.getOverImage().isValid() ? tab.getOverImage() : savedImages[0];
    savedImages[2] = tab.getDownImage().isValid() ? tab.getDownImage() : savedImages[1];
    setTabImages(tab, savedImages[2], savedImages[2], savedImages[2]);
    setLabelColour(tab, selectedTextColour);
    // A click on the selected tab does nothing.
    tab.removeListener(this);
    selectedButton = &tab;
}

// Adds up the widths before index, so an index equal to the tab count gives the full width. With
// widths 80, 100 and 60, index 2 gives 180 and index 3 gives 240.
int PresetSegmentController::getSegmentX(int index) const
{
    int x = 0;
    for (int i = 0; i < index && i < segmentButtons.size(); ++i)
        x += getSegmentWidth(i);
    return x;
}

int PresetSegmentController::getSegmentWidth(int index) const
{
    // Until layoutSegments has measured the tabs, the default width stands in.
    return juce::isPositiveAndBelow(index, segmentWidths.size()) ? segmentWidths[index] : defaultSegmentWidth;
}

int PresetSegmentController::getTotalWidth() const
{
    return getSegmentX(segmentButtons.size());
}

int PresetSegmentController::getMaxSegmentWidth() const
{
    int widest = defaultSegmentWidth;
    for (int i = 0; i < segmentButtons.size(); ++i)
        widest = juce::jmax(widest, getSegmentWidth(i));
    return widest;
}

void PresetSegmentController::enablementChanged()
{
    enabled = isEnabled();
}

void PresetSegmentController::buttonClicked(juce::Button* button)
{
    if (!enabled)
        return;
    const int index = button->getName().getIntValue();
    // The selection moves before the callback runs. selectSegment called directly neither notifies
    // the callback nor checks enabled.
    selectSegment(index);
    if (callback != nullptr)
        callback->presetSegmentSelected(index, this, button);
}
