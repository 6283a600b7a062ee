#pragma once
#include "DreamRain.h"
#include "RainScreen.h"
#include "VintageRain.h"

// The styles of the "Drizzmo" effect app, registered in this order: RainScreen (the family
// base), DreamRain, VintageRain.

// Installs the built-in preset bundles of the styles (generated at build time).
void installRainPresetBundles();

// Registers the classes above with the shell's layer-class factories.
void registerRainClasses();
