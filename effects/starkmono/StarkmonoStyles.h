#pragma once
#include "BlackWhite.h"
#include "StarkmonoBlackWhite.h"
#include "StarkmonoInfrared.h"

// Installs the styles' built-in preset bundles (generated at build time, linked into
// corvella_effects).
void installStarkmonoPresetBundles();

// Registers the styles of the "Starkmono" effect app, in their order, with the shell's
// layer-class factories.
void registerStarkmonoClasses();
