#pragma once
#include "SlatewiseEffect.h"

// The styles of the "Slatewise" effect app, in registration order.

// The built-in presets' bundles (generated at build time).
void installSlatewisePresetBundles();

// Registers the classes above with the shell's layer-class factories.
void registerSlatewiseClasses();
