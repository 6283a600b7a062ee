#pragma once
#include "effects/PassThroughEffect.h"

// The styles of the "Amorette" effect app, in registration order. Until a style's rendering is
// built it is a pass-through stand-in with its real names.

class CM_BLUR_OVERLAY : public PassThroughEffect<CM_BLUR_OVERLAY>
{
public:
    CM_BLUR_OVERLAY() : PassThroughEffect("Heavenly Rozev") {}
};

class CM_UM_BLUR_OVERLAY : public PassThroughEffect<CM_UM_BLUR_OVERLAY>
{
public:
    CM_UM_BLUR_OVERLAY() : PassThroughEffect("Heavenly Detail") {}
};

class Color_Filter : public PassThroughEffect<Color_Filter>
{
public:
    Color_Filter() : PassThroughEffect("Amorette Colors") {}
};

class Color_Glow : public PassThroughEffect<Color_Glow>
{
public:
    Color_Glow() : PassThroughEffect("Dreamy Rozev") {}
};

class Hard_Glow : public PassThroughEffect<Hard_Glow>
{
public:
    Hard_Glow() : PassThroughEffect("Amorette Scene") {}
};

class Hard_Light : public PassThroughEffect<Hard_Light>
{
public:
    Hard_Light() : PassThroughEffect("Morning Light") {}
};

class HDR_Tint : public PassThroughEffect<HDR_Tint>
{
public:
    HDR_Tint() : PassThroughEffect("Captured Moments") {}
};

class Shadow_Medium_Hardlight : public PassThroughEffect<Shadow_Medium_Hardlight>
{
public:
    Shadow_Medium_Hardlight() : PassThroughEffect("Golden Memories") {}
};

class Shadow_Medium_SoftLight : public PassThroughEffect<Shadow_Medium_SoftLight>
{
public:
    Shadow_Medium_SoftLight() : PassThroughEffect("Warm Glow") {}
};

class Soft_Glow : public PassThroughEffect<Soft_Glow>
{
public:
    Soft_Glow() : PassThroughEffect("Day Dream", "Daydream") {}
};

class Soft_Vibrancy : public PassThroughEffect<Soft_Vibrancy>
{
public:
    Soft_Vibrancy() : PassThroughEffect("Soft Touch") {}
};

// Registers the classes above with the shell's layer-class factories.
void registerSoftGlowClasses();
