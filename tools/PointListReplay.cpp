#include "PointListReplay.h"

#include "widgets/SxDisplayComponents.h"
#include "widgets/SxLayoutComponent.h"

void pointlist::addToolsCaption(SxLayoutComponent& panel)
{
    auto* label = new SxLabel("toolsLabel", "Brushes");
    label->setFont(juce::Font(12.0f));
    label->setColour(juce::Label::textColourId, juce::Colour((uint8_t) 250, (uint8_t) 250, (uint8_t) 250));
    label->setJustificationType(juce::Justification::centredLeft);
    label->setInterceptsMouseClicks(false, false);
    label->setBounds(2, 0, 190, 23);
    panel.addControl(label, false);
    panel.setControlSpacingAfter(label, -22);
}
