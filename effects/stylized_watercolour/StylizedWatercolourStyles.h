#pragma once
#include "effects/PassThroughEffect.h"

// The styles of the "Sumivo" effect app, in registration order. Until a style's rendering is
// built it is a pass-through stand-in with its real names.

class AbstractWaterColor : public PassThroughEffect<AbstractWaterColor>
{
public:
    AbstractWaterColor() : PassThroughEffect("Abstract", "Abstract Watercolor") {}
};

class StylizedWatercolor : public PassThroughEffect<StylizedWatercolor>
{
public:
    StylizedWatercolor() : PassThroughEffect("Stylized", "Stylized Watercolor") {}
};

// Registers the classes above with the shell's layer-class factories.
void registerStylizedWatercolourClasses();
