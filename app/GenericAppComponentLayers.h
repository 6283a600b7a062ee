#pragma once
#include "GenericAppComponent.h"

// The main component of the layers-mode programs: project files, sharing, sending to other
// programs and the layers-mode controls. So far it defers the finishing start-up step by
// 100 ms, as those controls need; they come with the layers-mode panels.
class GenericAppComponentLayers : public GenericAppComponent
{
public:
    static constexpr int deferredStartUpTimer = 1000;
    static constexpr int deferredStartUpDelayMs = 100;

    void afterInitialise() override;
    void timerCallback(int timerId) override;
};
