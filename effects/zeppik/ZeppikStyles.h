#pragma once
#include "Vectorize.h"
#include "effects/PassThroughEffect.h"

// The styles of the "Zeppik" effect app, in registration order. Until a style's rendering is
// built it is a pass-through stand-in with its real names.

class Cartoon : public PassThroughEffect<Cartoon>
{
public:
    Cartoon() : PassThroughEffect("Cartoon") {}
};

class RezOruz : public PassThroughEffect<RezOruz>
{
public:
    RezOruz() : PassThroughEffect("Rezoruz") {}
};

class GreyStepped : public PassThroughEffect<GreyStepped>
{
public:
    GreyStepped() : PassThroughEffect("Davedude") {}
};

// Registers the classes above with the shell's layer-class factories.
void registerZeppikClasses();
