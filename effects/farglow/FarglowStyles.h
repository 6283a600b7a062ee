#pragma once
#include "effects/PassThroughEffect.h"

// The styles of the "Farglow" effect app, in registration order. Until a style's rendering is
// built it is a pass-through stand-in with its real names.

class NIR : public PassThroughEffect<NIR>
{
public:
    NIR() : PassThroughEffect("Farglow") {}
};

class Infrared : public PassThroughEffect<Infrared>
{
public:
    Infrared() : PassThroughEffect("Extreme NIR") {}
};

// Registers the classes above with the shell's layer-class factories.
void registerFarglowClasses();
