#pragma once
#include "effects/PassThroughEffect.h"

// The styles of the "Kirepo" effect app, in registration order. Until a style's rendering is
// built it is a pass-through stand-in with its real names.

class GraphicNovel : public PassThroughEffect<GraphicNovel>
{
public:
    GraphicNovel() : PassThroughEffect("Multi-Color") {}
};

class PaletteColors : public PassThroughEffect<PaletteColors>
{
public:
    PaletteColors() : PassThroughEffect("Multi-Block") {}
};

// Registers the classes above with the shell's layer-class factories.
void registerKirepoClasses();
