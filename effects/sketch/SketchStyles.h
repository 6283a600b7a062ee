#pragma once
#include "PintoraSketch.h"

// The styles of the "Sketch" effect app, in registration order: one, `PintoraSketch`.

// Installs the style's built-in preset bundle (generated at build time, linked into
// corvella_effects).
void installSketchPresetBundles();

// Registers the classes above with the shell's layer-class factories.
void registerSketchClasses();
