#pragma once
#include "GenericApplication.h"

class UnihostComponent;

// Corvella's application object.
class Unihost : public GenericApplication
{
public:
    const juce::String getApplicationName() override { return "Corvella"; }
    // One UnihostComponent, made on the first call.
    GenericAppComponent* getMainComponent() override;

private:
    UnihostComponent* unihostComponent = nullptr;   // owned by the main window
};
