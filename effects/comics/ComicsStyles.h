#pragma once
#include "Comic.h"
#include "Halftone.h"
#include "NoirComics.h"
#include "PopComics.h"
#include "PulpComics.h"

// The styles of the "Dotsplash" effect app, registered in the order Comic, Halftone,
// NoirComics, PopComics, PulpComics.

// Installs the styles' built-in preset bundles (generated at build time, linked into
// corvella_effects).
void installComicsPresetBundles();

// Registers the classes above with the shell's layer-class factories.
void registerComicsClasses();
