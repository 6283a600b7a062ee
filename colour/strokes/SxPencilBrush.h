#pragma once
#include "SxBrush.h"

// The pencil tip: the plain brush's round stamp, but without a texture its edge falls off as
// the fourth power of the distance from the rim, f⁴ instead of a smoothstep, so a pencil line
// keeps a narrow dark core. With a texture it fades like the plain brush.
class SxPencilBrush : public SxBrush
{
protected:
    float edgeFalloff(float f, bool textured) const noexcept override;
};
