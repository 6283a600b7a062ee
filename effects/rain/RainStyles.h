#pragma once
#include "effects/PassThroughEffect.h"

// The styles of the "Drizzmo" effect app, in registration order. Until a style's rendering is
// built it is a pass-through stand-in with its real names.

class RainScreen : public PassThroughEffect<RainScreen>
{
public:
    RainScreen() : PassThroughEffect("Rain Showers") {}
};

class DreamRain : public PassThroughEffect<DreamRain>
{
public:
    DreamRain() : PassThroughEffect("Amorette Rain") {}
};

class VintageRain : public PassThroughEffect<VintageRain>
{
public:
    VintageRain() : PassThroughEffect("Vintage Rain") {}
};

// Registers the classes above with the shell's layer-class factories.
void registerRainClasses();
