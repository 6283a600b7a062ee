#pragma once
#include "RozevPintoraOil.h"
#include "TexturedOil.h"

// Installs the styles' built-in preset bundles (generated at build time, linked into
// corvella_effects).
void installOilPresetBundles();

// Registers the styles of the "Oil" effect app with the shell's layer-class factories.
void registerOilClasses();
