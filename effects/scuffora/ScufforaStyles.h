#pragma once
#include "Bleach.h"
#include "Grunge.h"
#include "GrungeDistressed.h"
#include "GrungeGritty.h"
#include "effects/PassThroughEffect.h"

// The styles of the "Scuffora" effect app, in registration order. Until a style's rendering is
// built it is a pass-through stand-in with its real names.

class PopArtGrunge : public PassThroughEffect<PopArtGrunge>
{
public:
    PopArtGrunge() : PassThroughEffect("Pop Grunge", "Pop") {}
};

class GrungeWorn : public PassThroughEffect<GrungeWorn>
{
public:
    GrungeWorn() : PassThroughEffect("Worn") {}
};

class GrungeWornPop : public PassThroughEffect<GrungeWornPop>
{
public:
    GrungeWornPop() : PassThroughEffect("Worn Pop") {}
};

// Installs the styles' built-in preset bundles (generated at build time, linked into
// corvella_effects).
void installScufforaPresetBundles();

// Registers the classes above with the shell's layer-class factories.
void registerScufforaClasses();
