#pragma once
#include "effects/PassThroughEffect.h"

// The styles of the "Sketch" effect app, in registration order. Until a style's rendering is
// built it is a pass-through stand-in with its real names.

class PintoraSketch : public PassThroughEffect<PintoraSketch>
{
public:
    PintoraSketch() : PassThroughEffect("Sketch") {}
};

// Registers the classes above with the shell's layer-class factories.
void registerSketchClasses();
