#pragma once
#include "PintoraSketch.h"

// The styles of the "Sketch" effect app, in registration order: one, `PintoraSketch`.

// Registers the classes above with the shell's layer-class factories.
void registerSketchClasses();
