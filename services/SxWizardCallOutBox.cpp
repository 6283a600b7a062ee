/*
 * Draws the tip box and limits where it may sit; the outline, the candidate placements and the
 * choice among them come from the base class.
 */
#include "SxWizardCallOutBox.h"

SxWizardCallOutBox::SxWizardCallOutBox(juce::Component& contentComponent, juce::Rectangle<int> areaToPointTo,
                                       juce::Component* parent, bool belowOrAboveOnly)
    : SxCallOutBox(contentComponent, areaToPointTo, parent, belowOrAboveOnly), onlyBelowOrAbove(belowOrAboveOnly)
{
}

void SxWizardCallOutBox::paint(juce::Graphics& g)
{
    const auto joint = [](float thickness) {
        return juce::PathStrokeType(thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    };
    g.setColour(juce::Colour(58, 70, 184).withAlpha((juce::uint8) (255.0f * fillOpacity)));
    g.fillPath(getOutline());
    // Both strokes are centred on the same outline. The white one, 2 wide, covers the middle of
    // the turquoise one, 4 wide, which leaves 1 of turquoise on either side; the order matters.
    g.setColour(juce::Colour(84, 197, 213));
    g.strokePath(getOutline(), joint(4.0f));
    g.setColour(juce::Colours::white);
    g.strokePath(getOutline(), joint(2.0f));
}

void SxWizardCallOutBox::updatePosition(juce::Rectangle<int> areaToPointTo, juce::Rectangle<int> areaToFitIn)
{
    targetArea = areaToPointTo;
    availableArea = areaToFitIn;

    // The sides come in the order below, right, left, above; a tip box tries only two of them.
    const auto around = placementsAround(targetArea);
    // The indexes depend on the order that placementsAround returns: 0 and 3 are the vertical
    // pair, 1 and 2 the horizontal one.
    if (onlyBelowOrAbove)
        placeNearest({ around[0], around[3] });
    else
        placeNearest({ around[1], around[2] });
}
