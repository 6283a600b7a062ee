#pragma once
#include <juce_core/juce_core.h>

// Fragment sources of the bump-map lighting and the shadow filters. Each starts with the swizzle
// prelude and reads `inputImageTexture` at the varying `textureCoordinate` of the default vertex
// shader.

// Lights the input as a relief over the bump map (`bumpMapTexture`): the normal comes from the
// bump heights of the neighbours (times `bumpMapTextureScale`, tilted by `normalizedHeight`);
// the part of N · `lightNormal` above a flat surface brightens by `lightAdjuster`, the part
// below darkens by `shadowAdjuster`, tinted by `lightColor`. Alpha is kept.
// sameSize: the bump texture lies exactly under the frame. Otherwise it is a part of a bump map
// of another size: the frame's coordinate t falls on `bumpMapOffset` + t × `bumpMapTileScale`
// of it, and `bumpMapTextureResolution` is its size.
juce::String bumpMapLightingFragmentShaderSource(bool sameSize);

// The shadow coverage m of a height field, written to red, green and blue (alpha 1). The depth
// bytes lie in `depthImageTexture` (red: the depth, green: the second depth), NEAREST, exactly
// under the frame; the frame's own pixels are ignored. (`shadowDisplaceX`, `shadowDisplaceY`)
// is how far in pixels a shadow falls, marched in `shadowSteps` steps.
juce::String renderShadowPaperFragmentShaderSource();
juce::String dropShadowFragmentShaderSource();
// "HARD_CODED_LENGTH" stands for the number of depth steps marched.
juce::String renderShadowPaperDualDepthFragmentShaderSource();
