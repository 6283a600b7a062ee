#pragma once
#include "effects/PassThroughEffect.h"

// The styles of the "Flurrow" effect app, in registration order. Until a style's rendering is
// built it is a pass-through stand-in with its real names.

class Snow : public PassThroughEffect<Snow>
{
public:
    Snow() : PassThroughEffect("Flurrow") {}
};

// Registers the classes above with the shell's layer-class factories.
void registerSnowClasses();
