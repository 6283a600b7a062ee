#include "GenericAppComponentLayers.h"

void GenericAppComponentLayers::afterInitialise()
{
    startTimer(deferredStartUpTimer, deferredStartUpDelayMs);
}

void GenericAppComponentLayers::timerCallback(int timerId)
{
    if (timerId == deferredStartUpTimer)
    {
        stopTimer(timerId);
        GenericAppComponent::afterInitialise();
        return;
    }
    GenericAppComponent::timerCallback(timerId);
}
