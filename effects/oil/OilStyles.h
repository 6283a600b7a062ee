#pragma once
#include "effects/PassThroughEffect.h"

// The styles of the "Oil" effect app, in registration order. Until a style's rendering is
// built it is a pass-through stand-in with its real names.

class RozevPintoraOil : public PassThroughEffect<RozevPintoraOil>
{
public:
    RozevPintoraOil() : PassThroughEffect("Oil") {}
};

class TexturedOil : public PassThroughEffect<TexturedOil>
{
public:
    TexturedOil() : PassThroughEffect("Impressionism") {}
};

// Registers the classes above with the shell's layer-class factories.
void registerOilClasses();
