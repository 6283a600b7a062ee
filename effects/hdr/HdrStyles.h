#pragma once
#include "effects/PassThroughEffect.h"

// The styles of the "Lumistep" effect app, in registration order. Until a style's rendering is
// built it is a pass-through stand-in with its real names.

class SingleHDR : public PassThroughEffect<SingleHDR>
{
public:
    SingleHDR() : PassThroughEffect("HDR") {}
};

class ContrastedLight : public PassThroughEffect<ContrastedLight>
{
public:
    ContrastedLight() : PassThroughEffect("Contrasted Light") {}
};

class HDRBlackWhite : public PassThroughEffect<HDRBlackWhite>
{
public:
    HDRBlackWhite() : PassThroughEffect("Black And White") {}
};

class ShadowsAndHighlights : public PassThroughEffect<ShadowsAndHighlights>
{
public:
    ShadowsAndHighlights() : PassThroughEffect("Shadows & Lights", "Shadows and Lights") {}
};

class ContrastedHDR : public PassThroughEffect<ContrastedHDR>
{
public:
    ContrastedHDR() : PassThroughEffect("Contrasted HDR") {}
};

// Registers the classes above with the shell's layer-class factories.
void registerHdrClasses();
