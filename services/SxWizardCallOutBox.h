#pragma once
// The tip box of the popup wizard: a blue call-out with a turquoise and a white edge that sits
// only below or above its target (vertical only) or only right or left of it.
#include "widgets/SxCallOutBox.h"

class SxWizardCallOutBox : public SxCallOutBox
{
public:
    SxWizardCallOutBox(juce::Component& content, juce::Rectangle<int> areaToPointTo, juce::Component* parent,
                       bool verticalOnly);

    void paint(juce::Graphics& g) override;
    void updatePosition(juce::Rectangle<int> areaToPointTo, juce::Rectangle<int> areaToFitIn) override;

private:
    const bool onlyBelowOrAbove;
};
