#pragma once
#include "Blokkan.h"
#include "RozevGrid.h"
#include "TesserinPlane.h"
#include "TessrinShapes.h"
#include "Tesslapping.h"

// The styles of the "Tesserin" effect app.

// Installs the built-in preset bundles the build renders (linked into corvella_effects).
void installTesserinPresetBundles();

// Registers the classes above with the shell's layer-class factories.
void registerTesserinClasses();
