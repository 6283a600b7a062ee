#pragma once
#include "effects/PassThroughEffect.h"

// The styles of the "Patinara" effect app, in registration order. Until a style's rendering is
// built it is a pass-through stand-in with its real names.

class Vintage : public PassThroughEffect<Vintage>
{
public:
    Vintage() : PassThroughEffect("Patinara") {}
};

class Antique : public PassThroughEffect<Antique>
{
public:
    Antique() : PassThroughEffect("Antique Rozev") {}
};

class Faded : public PassThroughEffect<Faded>
{
public:
    Faded() : PassThroughEffect("Faded Time") {}
};

// Registers the classes above with the shell's layer-class factories.
void registerVintageClasses();
