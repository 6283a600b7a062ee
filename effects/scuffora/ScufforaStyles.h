#pragma once
#include "Bleach.h"
#include "Grunge.h"
#include "GrungeDistressed.h"
#include "GrungeGritty.h"
#include "GrungeWorn.h"
#include "GrungeWornPop.h"
#include "PopArtGrunge.h"

// The styles of the "Scuffora" effect app; registerScufforaClasses keeps their order.

// Installs the styles' built-in preset bundles (generated at build time, linked into
// corvella_effects).
void installScufforaPresetBundles();

// Registers the classes above with the shell's layer-class factories.
void registerScufforaClasses();
