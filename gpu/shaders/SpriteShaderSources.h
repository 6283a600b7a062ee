#pragma once
#include <vector>
#include <juce_core/juce_core.h>

// Shader text of the brush-stroke renderer: the dab (sprite) programs and its full-image
// passes. Each source is built once, on first use, and is immutable afterwards, so any thread
// may read it.
//
// Dab programs draw one textured quad per dab: the vertex source places it and passes the
// atlas coordinate on as `tex_coord`; the fragment source samples the brush-tip atlas
// `u_brushTexture`, whose texels are already R, G, B, A and are read without swizzling.
// Common dab uniforms: `u_color`, `u_color2` (tints), `u_opacity`, `u_do_use_grey_scale`
// (≤ 0 draws the grey tip instead of the tint), the canvas grain (`u_canvasTexture`, `u_pos`,
// `u_canvasTextureScale`, `u_canvasTextureResolution`, `u_canvasTextureStrength`), the spill
// test against the source image (`u_origImage`, `u_resolution`, `u_spill`) and the lighting
// (`lightNormal`, `lightColor`, `lightAdjuster`, `shadowAdjuster`, `u_depth`, `u_options`).
//
// Full-image passes read the varying `textureCoordinate`. Textures holding CPU images carry
// A, R, G, B in r, g, b, a and are read through swizzleIn.

// ---- Vertex sources -----------------------------------------------------------------------

// `u_projection_mat` × `u_model_mat` × `a_position`; `a_tex_coords` → `tex_coord`.
const juce::String& spriteVertexSource();
// The same text, for the multi-colour brush family.
const juce::String& multiColorVertexSource();
// As the sprite source, plus `a_fade1_coords`, `a_fade2_coords` → `fade1_Tex_coord`,
// `fade2_Tex_coord`.
const juce::String& twoColorVertexSource();
// Per-vertex dab placement: translation, rotation about a pivot, per-vertex colour, opacity and
// options (`_color`, `_opacity`, `_options`).
const juce::String& colorBrushVertexSource();
// As above, plus the dab position as the varying `u_pos` and `_textureStrength`.
const juce::String& colorBrushCanvasVertexSource();
// Pass-through of `position` and `inputTextureCoordinate` to `textureCoordinate`.
const juce::String& quadVertexSource();

// ---- Dab fragment sources -----------------------------------------------------------------

// The tip texel as it is, its alpha times `u_opacity`: neither premultiplied nor tinted.
const juce::String& tipColourFragmentSource();
// The tint at the tip's coverage, or the grey tip.
const juce::String& spriteFragmentSource();
const juce::String& texturedFragmentSource();
const juce::String& texturedSpillFragmentSource();
const juce::String& twoColorFragmentSource();
const juce::String& twoNormalFragmentSource();
const juce::String& charcoalFragmentSource();
const juce::String& multiColorFragmentSource();
const juce::String& surfaceNormalFragmentSource();
const juce::String& dualPassColorFragmentSource();
const juce::String& dualPassColorRedFragmentSource();
const juce::String& wetOilFragmentSource();
const juce::String& wetOilRedFragmentSource();
const juce::String& normalAccumulateFragmentSource();
const juce::String& heightAccumulateFragmentSource();
const juce::String& reliefHeightFragmentSource();
const juce::String& depthOnlyGrayFragmentSource();
const juce::String& depthOnlyFragmentSource();
const juce::String& colorBrushFragmentSource();
const juce::String& colorBrushCanvasFragmentSource();
const juce::String& loadingFragmentSource();

// ---- Full-image pass sources --------------------------------------------------------------

// A CPU image into the framebuffer, premultiplied, in true channel order.
const juce::String& backgroundFragmentSource();
// The framebuffer back into CPU byte order.
const juce::String& readbackFragmentSource();
// The framebuffer un-premultiplied into CPU byte order; fully transparent texels stay 0.
const juce::String& unpremultiplyFragmentSource();
// Colour bleeding along the flow of `u_tensorTexture`.
const juce::String& bleedFragmentSource();
// Uniforms and functions of the finger pull across the flow, shared by the two passes below.
const juce::String& flowPullSnippet();
const juce::String& crossBleedFragmentSource();
const juce::String& meltDragFragmentSource();
const juce::String& reliefShadowFragmentSource();
const juce::String& reliefLightingFragmentSource();

// ---- Snippets -----------------------------------------------------------------------------

// `contrastPixel`, `brightnessPixel`, `contrast`, `brightness`.
const juce::String& contrastSnippet();
// `blendPixel`, `sepiaPixel`, `sepiaPixelSmooth`, `sepiaBlendPixel`.
const juce::String& sepiaSnippet();

// Every fragment source above with the vertex source it is drawn with.
struct SpriteShaderPair
{
    const char* name;
    const juce::String& (*vertexSource)();
    const juce::String& (*fragmentSource)();
};
const std::vector<SpriteShaderPair>& spriteShaderPairs();
