#pragma once
#include "effects/PassThroughEffect.h"

// The styles of the "Visagio" effect app, in registration order. Until a style's rendering is
// built it is a pass-through stand-in with its real names.

class OilRealism : public PassThroughEffect<OilRealism>
{
public:
    OilRealism() : PassThroughEffect("Visagio") {}
};

class ColorfulPortrait : public PassThroughEffect<ColorfulPortrait>
{
public:
    ColorfulPortrait() : PassThroughEffect("Bright & Colorful", "Bright and Colorful") {}
};

// Registers the classes above with the shell's layer-class factories.
void registerPortraitClasses();
