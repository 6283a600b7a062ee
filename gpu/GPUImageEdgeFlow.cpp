/*
 * Feeds orientation images to smoothing filters; the edge-aware one also holds its guide images
 * itself, so the caller's may go after set-up.
 */
#include "GPUImageEdgeFlow.h"
#include "GPUGuidedTileRuns.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "shaders/ShaderSourceText.h"
#include "shaders/TensorSmoothingShaderSources.h"
#include <cmath>

void GPUImageEdgeFlow::setUpEdgeFlow(const SxImageRgbaBytes& orientation, float length, int count, float documentScale)
{
    setTensorImage(orientation, length, documentScale);
    setPassCount(count);
}

void GPUImageEdgeFlowEdgeAware::setUpEdgeFlow(const SxImageRgbaBytes& tensorImage, const SxImageAlphaByte& edgeMask,
                                              float length, float sigma, float documentScale)
{
    // The copies are made first because the guide slots below are given pointers to them.
    tensor = SxHeldImage<SxImageRgbaBytes>(tensorImage.clone());
    edges = greyImageOf(edgeMask);
    // Length and scale go into the shader source, so changing either means another set-up.
    initWithShaders(defaultVertexShaderSource, edgeFlowEdgeAwareFragmentShaderSource(length, documentScale), 1);
    setGuideImage(0, tensor.get(), tensorTextureUnit);
    setGuideImage(1, edges.get(), edgeTextureUnit);
    setInteger(tensorTextureUnit, "tensorImageTexture");
    setInteger(edgeTextureUnit, "edgeMap");
    // A NaN or infinite sigma is sent as 0.
    setFloat(std::isfinite(sigma) ? sigma : 0.0f, "SIGMA");
}
