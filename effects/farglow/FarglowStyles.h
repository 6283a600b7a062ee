#pragma once
#include "Infrared.h"
#include "NIR.h"

// Installs the styles' built-in preset bundles (generated at build time, linked into
// corvella_effects).
void installFarglowPresetBundles();

// Registers the styles of the "Farglow" effect app, in their order, with the shell's
// layer-class factories.
void registerFarglowClasses();
