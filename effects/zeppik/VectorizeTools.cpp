// The vector cartoon's brush tools: the shared tool strip under the canvas paints or erases the
// family's brush mask, clears it, and sets the family's brush size and opacity.
#include "Vectorize.h"

#include <cstring>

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
    switch (toolStrip.handle(control))
    {
        case BrushToolStrip::Control::size:
        case BrushToolStrip::Control::opacity:
            return true;
        case BrushToolStrip::Control::restore:
            restoreBrushing();
            return true;
        case BrushToolStrip::Control::other:
            break;
    }
    return false;
}

void Vectorize::restoreBrushing()
{
    SxImageAlphaByte* mask = getBrushMask();
    if (mask == nullptr || mask->isEmpty())
        return;
    stampIntoMask([](SxImageAlphaByte& m) { std::memset(m.data, 0, (size_t) m.width * (size_t) m.height); });
    if (layerCallback != nullptr)
        layerCallback->renderRegion(SxRectF(0.0f, 0.0f, (float) mask->width, (float) mask->height), 0);
}

bool Vectorize::keyPressed(const juce::KeyPress& key) { return toolStrip.keyPressed(key); }
