#include "GPUImageTwoPassTextureSamplingFilter.h"

// Kept in the uniform stores, so filters sharing a cached program at other sizes each draw
// with their own offsets.
void GPUImageTwoPassTextureSamplingFilter::setupFilterForSize(GPUSize size)
{
    const auto inverseHeight = (float) (1.0 / (double) size.height);
    const auto inverseWidth = (float) (1.0 / (double) size.width);
    const bool turned = GPURotation::swapsWidthAndHeight(inputRotation);
    setFloat(turned ? inverseHeight : 0.0f, "texelWidthOffset");
    setFloat(turned ? 0.0f : inverseHeight, "texelHeightOffset");
    setSecondFloat(inverseWidth, "texelWidthOffset");
    setSecondFloat(0.0f, "texelHeightOffset");
}
