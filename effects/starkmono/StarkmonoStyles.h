#pragma once
#include "BlackWhite.h"
#include "effects/PassThroughEffect.h"

class StarkmonoBlackWhite : public PassThroughEffect<StarkmonoBlackWhite>
{
public:
    StarkmonoBlackWhite() : PassThroughEffect("Starkmono") {}
};

class StarkmonoInfrared : public PassThroughEffect<StarkmonoInfrared>
{
public:
    StarkmonoInfrared() : PassThroughEffect("Infrared", "Infrared Rozev") {}
};

// Registers the styles of the "Starkmono" effect app, in their order, with the shell's
// layer-class factories.
void registerStarkmonoClasses();
