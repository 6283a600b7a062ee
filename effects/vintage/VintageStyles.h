#pragma once
// The styles of the "Patinara" effect app, in registration order.
#include "Antique.h"
#include "Faded.h"
#include "Vintage.h"

// The built-in presets' tables, generated at build time.
void installVintagePresetBundles();

// Registers the classes above with the shell's layer-class factories.
void registerVintageClasses();
