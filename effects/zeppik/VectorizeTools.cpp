// The vector cartoon's brush tools: the shared tool strip under the canvas paints or erases the
// family's brush mask, clears it, and sets the family's brush size and opacity.
#include "Vectorize.h"

juce::Component* Vectorize::createToolPanel()
{
    Layer::createToolPanel();
    return toolStrip.create();
}

void Vectorize::deactivate()
{
    Layer::deactivate();
    toolStrip.deactivate();
    vibrancyRow = nullptr;
    outlineStyleRow = outlineModeRow = nullptr;
}

bool Vectorize::handleToolBarControl(juce::Component* control)
{
    return zeppik::brushMask().handleStripControl(toolStrip, *this, control);
}

bool Vectorize::keyPressed(const juce::KeyPress& key) { return toolStrip.keyPressed(key); }
