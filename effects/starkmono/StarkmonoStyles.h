#pragma once
#include "effects/PassThroughEffect.h"

// The styles of the "Starkmono" effect app, in registration order. Until a style's rendering is
// built it is a pass-through stand-in with its real names.

class BlackWhite : public PassThroughEffect<BlackWhite>
{
public:
    BlackWhite() : PassThroughEffect("Black & White") {}
};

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

// Registers the classes above with the shell's layer-class factories.
void registerStarkmonoClasses();
