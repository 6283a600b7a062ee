#pragma once
#include "Cartoon.h"
#include "GreyStepped.h"
#include "RezOruz.h"
#include "Vectorize.h"

// Installs the styles' built-in preset bundles (generated at build time, linked into
// corvella_effects).
void installZeppikPresetBundles();

// Registers the styles of the "Zeppik" effect app, in registration order (Vectorize, Cartoon,
// RezOruz, GreyStepped), with the shell's layer-class factories.
void registerZeppikClasses();
