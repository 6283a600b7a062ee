#pragma once
#include "BlackWhite.h"
#include "StarkmonoBlackWhite.h"
#include "StarkmonoInfrared.h"

// Registers the styles of the "Starkmono" effect app, in their order, with the shell's
// layer-class factories.
void registerStarkmonoClasses();
