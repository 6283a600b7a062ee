#pragma once
#include "Blokkan.h"
#include "TesserinPlane.h"
#include "Tesslapping.h"
#include "effects/PassThroughEffect.h"

// The styles of the "Tesserin" effect app, in registration order. Until a style's rendering is
// built it is a pass-through stand-in with its real names.

class RozevGrid : public PassThroughEffect<RozevGrid>
{
public:
    RozevGrid() : PassThroughEffect("Tesserin Rozev") {}
};

class TessrinShapes : public PassThroughEffect<TessrinShapes>
{
public:
    TessrinShapes() : PassThroughEffect("Tessrin Shapes") {}
};

// Installs the built-in preset bundles the build renders (linked into corvella_effects).
void installTesserinPresetBundles();

// Registers the classes above with the shell's layer-class factories.
void registerTesserinClasses();
