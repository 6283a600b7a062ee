#pragma once
// The styles of the "Visagio" effect app, in registration order.
#include "ColorfulPortrait.h"
#include "OilRealism.h"

// Installs the styles' built-in preset bundles (generated at build time, linked into
// corvella_effects).
void installPortraitPresetBundles();

// Registers the classes above with the shell's layer-class factories.
void registerPortraitClasses();
