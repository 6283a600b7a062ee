/*
 * Overrides the rim fade: untextured, f = 0.5 gives 0.0625.
 */
#include "SxPencilBrush.h"

float SxPencilBrush::edgeFalloff(float f, bool textured) const noexcept
{
    return textured ? SxBrush::edgeFalloff(f, textured) : f * f * f * f;
}
