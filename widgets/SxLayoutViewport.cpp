/*
 * Sends viewport requests to one shared, replaceable maker, read afresh at each call.
 */
#include "SxLayoutViewport.h"

namespace
{
    SxLayoutViewportMaker installedMaker = nullptr;
}

void setLayoutViewportMaker(SxLayoutViewportMaker maker)
{
    installedMaker = maker;
}

std::unique_ptr<juce::Viewport> makeLayoutViewport(const juce::String& name, bool dragScroll)
{
    if (installedMaker != nullptr)
        return installedMaker(name, dragScroll);

    // The plain viewport gets no dragScroll setting.
    return std::make_unique<juce::Viewport>(name);
}
