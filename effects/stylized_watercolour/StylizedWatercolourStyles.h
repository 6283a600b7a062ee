#pragma once
#include "AbstractWaterColor.h"
#include "StylizedWatercolor.h"

// Installs the styles' built-in preset bundles (generated at build time, linked into
// corvella_effects).
void installStylizedWatercolourPresetBundles();

// Registers the styles of the "Sumivo" effect app with the shell's layer-class factories, in
// their order: `AbstractWaterColor`, `StylizedWatercolor`.
void registerStylizedWatercolourClasses();
