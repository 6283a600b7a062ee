/*
 * Both overloads first make the tool a visible child of the strip and then set its bounds; they
 * differ only in how the bounds are given.
 */
#include "SxToolStrip.h"

#include "SxTool.h"

#include "widgets/SxComponentTree.h"

namespace
{
    void addTakingClicks(juce::Component& strip, SxTool& tool)
    {
        strip.addAndMakeVisible(tool);
        // The tool itself takes clicks, its child components do not.
        tool.setInterceptsMouseClicks(true, false);
    }
}

void placeToolInStrip(juce::Component& strip, SxTool& tool, const juce::String& boundsExpression)
{
    addTakingClicks(strip, tool);
    setBoundsExpression(tool, boundsExpression);
}

void placeToolInStrip(juce::Component& strip, SxTool& tool, juce::Rectangle<int> bounds)
{
    addTakingClicks(strip, tool);
    tool.setBounds(bounds);
}
