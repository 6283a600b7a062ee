#pragma once
#include "DreamRain.h"
#include "RainScreen.h"
#include "VintageRain.h"

// The styles of the "Drizzmo" effect app, registered in this order: RainScreen (the family
// base), DreamRain, VintageRain.

// Registers the classes above with the shell's layer-class factories.
void registerRainClasses();
