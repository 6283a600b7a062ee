#pragma once
#include "ContrastedHDR.h"
#include "ContrastedLight.h"
#include "HDRBlackWhite.h"
#include "ShadowsAndHighlights.h"
#include "SingleHDR.h"

// The styles of the "Lumistep" effect app, registered in this order: SingleHDR (the family
// base), ContrastedLight, HDRBlackWhite, ShadowsAndHighlights, ContrastedHDR.

// Installs the built-in preset bundles of the styles (generated at build time).
void installHdrPresetBundles();

// Registers the classes above with the shell's layer-class factories.
void registerHdrClasses();
