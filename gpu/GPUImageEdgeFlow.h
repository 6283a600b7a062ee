#pragma once
#include "GPUImageAnisotropicSmooth.h"
#include "GPUImageGuidedMultiPassFilter.h"
#include "SxSmartPtr.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

// Edge flow: smoothing along an orientation image (as gpuStructureTensorField makes it) over
// a baked length at the document scale, repeated for the pass count.
class GPUImageEdgeFlow : public GPUImageAnisotropicSmooth
{
public:
    // Keeps the tensor image (not owned; it must outlive the render).
    virtual void setUpEdgeFlow(const SxImageRgbaBytes& orientation, float length, int passCount, float documentScale);
};

// The same along straight lines through each pixel's flow, each sample weighed by how close
// its edge-map value lies to the pixel's (deviation sigma, in levels 0 … 255), so the
// smoothing stops at the edges of the map.
class GPUImageEdgeFlowEdgeAware : public GPUImageGuidedMultiPassFilter
{
public:
    // Keeps copies of the tensor image (the part of the field under the tile) and of the mask
    // (as opaque grey). The pass count, and where the field lies under the tile
    // (sendFieldMapping), are set afterwards.
    virtual void setUpEdgeFlow(const SxImageRgbaBytes& tensorImage, const SxImageAlphaByte& edgeMask, float length,
                               float sigma, float documentScale);
private:
    static constexpr int tensorTextureUnit = 4;
    static constexpr int edgeTextureUnit = 5;
    SxHeldImage<SxImageRgbaBytes> tensor;
    SxHeldImage<SxImageRgbaBytes> edges;
};
