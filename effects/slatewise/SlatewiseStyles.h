#pragma once
#include "effects/PassThroughEffect.h"

// The styles of the "Slatewise" effect app, in registration order. Until a style's rendering is
// built it is a pass-through stand-in with its real names.

class SlatewiseEffect : public PassThroughEffect<SlatewiseEffect>
{
public:
    SlatewiseEffect() : PassThroughEffect("Slatewise") {}
};

// Registers the classes above with the shell's layer-class factories.
void registerSlatewiseClasses();
