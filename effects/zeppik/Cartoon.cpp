/*
 * Smooths the colours of one render half: a blur, three bilateral passes in place and a light
 * blur.
 */
#include "Cartoon.h"

#include "imaging/SxCImgBridge.h"
#include "imaging/SxRadiusFilters.h"

void Cartoon::simplifyColors(const RenderRequest& renderRequest, SxImageRgbaBytes& destination,
                             const SxImageRgbaBytes& source, const VectorizeSettings& look)
{
    const float s = renderRequest.scale;
    blurColorInterpolated(source, destination, s * 0.35f);
    // e runs from 0.3375 at no smoothing to 0.75 at full.
    const float e = (look.colorSmoothing * 0.55f + 0.45f) * 0.75f;
    bilateralFilterColor(destination, e * 12.0f * s, zeppik::bilateralRange(e),
                         (float) zeppik::bilateralGrid(destination.width, destination.height), 3);
    blurColor(destination, destination, s * 0.375f);
}
