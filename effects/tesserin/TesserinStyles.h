#pragma once
#include "RozevGrid.h"
#include "TesserinPlane.h"
#include "TessrinShapes.h"
#include "effects/PassThroughEffect.h"

// The styles of the "Tesserin" effect app, in registration order. Until a style's rendering is
// built it is a pass-through stand-in with its real names.

class Blokkan : public PassThroughEffect<Blokkan>
{
public:
    Blokkan() : PassThroughEffect("Blokkan 3D") {}
};

class Tesslapping : public PassThroughEffect<Tesslapping>
{
public:
    Tesslapping() : PassThroughEffect("Tesslapping") {}
};

// Installs the built-in preset bundles the build renders (linked into corvella_effects).
void installTesserinPresetBundles();

// Registers the classes above with the shell's layer-class factories.
void registerTesserinClasses();
