#pragma once
#include "effects/PassThroughEffect.h"

// The styles of the "Ondelle" effect app, in registration order. Until a style's rendering is
// built it is a pass-through stand-in with its real names.

class Watercolor : public PassThroughEffect<Watercolor>
{
public:
    Watercolor() : PassThroughEffect("Ondelle") {}
};

class TwoTone : public PassThroughEffect<TwoTone>
{
public:
    TwoTone() : PassThroughEffect("Two Tone") {}
};

// Registers the classes above with the shell's layer-class factories.
void registerOndelleClasses();
