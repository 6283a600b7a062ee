#pragma once
#include "AbstractWaterColor.h"
#include "StylizedWatercolor.h"

// Registers the styles of the "Sumivo" effect app with the shell's layer-class factories, in
// their order: `AbstractWaterColor`, `StylizedWatercolor`.
void registerStylizedWatercolourClasses();
