#pragma once
// The styles of the "Kirepo" (woodblock print) effect app, in registration order.
#include "GraphicNovel.h"
#include "PaletteColors.h"

// Installs the styles' built-in preset bundles (generated at build time, linked into
// corvella_effects).
void installKirepoPresetBundles();

// Registers the classes above with the shell's layer-class factories.
void registerKirepoClasses();
