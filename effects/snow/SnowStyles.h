#pragma once
#include "Snow.h"

// The styles of the "Flurrow" effect app, in registration order.

// Installs the built-in preset bundle of the style (generated at build time).
void installSnowPresetBundles();

// Registers the classes above with the shell's layer-class factories.
void registerSnowClasses();
