#pragma once
#include "SxOutlines.h"

// flowLineMask's steering passes from the GPU filter graph, passing on whether each ran.
class GPUFlowFieldPasses : public FlowFieldPasses
{
public:
    bool structureTensorField(SxImageRgbaBytes& image, float preBlur, float tensorBlur, bool fullSize) override;
    bool anisotropicSmooth(SxImageRgbaBytes& image, const SxImageRgbaBytes& field, float length, float scale,
                           int iterations) override;
};

// Makes the GPU passes the ones flowLineMask uses; the application calls it once at start-up.
void installGpuFlowFieldPasses();
