#pragma once
#include "TwoTone.h"
#include "Watercolor.h"

// Installs the styles' built-in preset bundles (generated at build time, linked into
// corvella_effects).
void installOndellePresetBundles();

// Registers the styles of the "Ondelle" effect app with the shell's layer-class factories.
void registerOndelleClasses();
