#pragma once
#include "effects/PassThroughEffect.h"

// The styles of the "Dotsplash" effect app, in registration order. Until a style's rendering is
// built it is a pass-through stand-in with its real names.

class Comic : public PassThroughEffect<Comic>
{
public:
    Comic() : PassThroughEffect("Sunday Comics") {}
};

class Halftone : public PassThroughEffect<Halftone>
{
public:
    Halftone() : PassThroughEffect("Halftone") {}
};

class NoirComics : public PassThroughEffect<NoirComics>
{
public:
    NoirComics() : PassThroughEffect("Noir Comics") {}
};

class PopComics : public PassThroughEffect<PopComics>
{
public:
    PopComics() : PassThroughEffect("Pop Comics") {}
};

class PulpComics : public PassThroughEffect<PulpComics>
{
public:
    PulpComics() : PassThroughEffect("Pulp Comics") {}
};

// Registers the classes above with the shell's layer-class factories.
void registerComicsClasses();
