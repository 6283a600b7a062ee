/*
 * Plugs extra shaders, vertex attributes and atlas textures into the spill renderer through the
 * base renderer's hooks: attributes before the link, textures before the dabs, coordinates for
 * each dab, cleanup at the end of a pass. The two-colour brush gives a dab two cells of a fade
 * atlas; the multi-colour brushes go straight to the spill steps, and one of them adds an atlas of
 * normals. Both atlas textures outlive a pass that keeps its framebuffer, so that a continuing
 * pass can go on using them, and are deleted by a releasing pass, by releaseGlResources or by the
 * destructor.
 */
#include "SpriteRenderer2ColorBrush.h"
#include "BrushVariantSupport.h"
#include "GLProgram.h"
#include "Sprite3Color.h"
#include "SpriteSheet.h"
#include "SxImageRgbaBytes.h"
#include "shaders/SpriteShaderSources.h"

using namespace brushgl;

namespace
{
    void disableFadeArrays()
    {
        glDisableVertexAttribArray(SpriteRenderer2ColorBrush::fade1Location);
        glDisableVertexAttribArray(SpriteRenderer2ColorBrush::fade2Location);
    }
}

// ---- SpriteRenderer2ColorBrush ----

SpriteRenderer2ColorBrush::SpriteRenderer2ColorBrush(const SpriteSheetList& sheetList, const SxImageAlphaByte* canvasImage,
                                                     float scale, SxImageRgbaBytes* spillSource, SpriteSheet* fades,
                                                     float spillAmount, float angle, float height, float depthAmount,
                                                     PackedColor colour)
    : SpriteRendererTextured_Spill(sheetList, canvasImage, scale, spillSource, spillAmount, angle, height, depthAmount,
                                   colour),
      fadeSheet(fades)
{
}

SpriteRenderer2ColorBrush::~SpriteRenderer2ColorBrush()
{
    // The base destructor can no longer reach this class's releaseGlResources override, so the
    // fade texture has to be deleted here. The guard is declared in the condition and therefore
    // lives until the deletion is done; when it tests false, no GL call is made.
    if (const VariantCleanup cleanup; cleanup)
        deleteTexture(fadeTexture);
}

bool SpriteRenderer2ColorBrush::hasFadeAtlas() const noexcept
{
    // The order matters: each test protects the dereference in the next. This asks about the atlas
    // image, not about whether a texture has been made from it.
    return fadeSheet != nullptr && fadeSheet->atlas != nullptr && ! fadeSheet->atlas->isEmpty();
}

juce::String SpriteRenderer2ColorBrush::getProgramVertexShader() const
{
    return twoColorVertexSource();
}

juce::String SpriteRenderer2ColorBrush::getProgramFragmentShader() const
{
    return twoColorFragmentSource();
}

void SpriteRenderer2ColorBrush::bindExtraAttributes(GLProgram& shaderProgram)
{
    // GL fixes attribute locations when a program links, so the names must be registered before
    // that. The dab code uses the constants fade1Location and fade2Location without looking
    // anything up, so the linked locations must equal them.
    shaderProgram.addAttribute("a_fade1_coords");
    shaderProgram.addAttribute("a_fade2_coords");
}

void SpriteRenderer2ColorBrush::setUpExtraUniforms(SxImageRgbaBytes& target, bool resetFramebuffer, LocationMap& map)
{
    setUpSpill(target, resetFramebuffer, map);
    // The sampler uniform takes the texture unit's index, not the texture's name. With no texture
    // (0 returned) the uniform is left untouched.
    if (prepareSheetTexture(fadeUnit, fadeSheet.get(), fadeTexture, resetFramebuffer) != 0)
        setInt(*program, "u_fadeTextureID", fadeUnit);
    // The result is dropped on purpose of the side effect: an error flag read here no longer turns
    // up in a later check.
    checkGlError();
}

void SpriteRenderer2ColorBrush::setSpriteUniforms(Sprite& dab, const LocationMap& map)
{
    // The fade arrays are on only while a fade dab draws: a plain dab has no coordinates to
    // point them at, and an enabled array left on the previous dab's memory would be read
    // after that dab is gone.
    if (auto* fade = dynamic_cast<Sprite3Color*>(&dab); fade != nullptr && fadeSheet != nullptr)
    {
        setCanvasStrength(dab);
        // The coordinates are written into the dab itself, because the pointers set below refer to
        // that memory.
        fadeSheet->getCellTexCoords(fade->fadeCell1, fade->fade1TexCoords);
        fadeSheet->getCellTexCoords(fade->fadeCell2, fade->fade2TexCoords);
        glEnableVertexAttribArray(fade1Location);
        glEnableVertexAttribArray(fade2Location);
        // GL reads client memory at the draw, not at this call, so the dab must stay alive and
        // unchanged until it is drawn. Stride 0 means tightly packed pairs of floats. A bound
        // array buffer would turn the pointer into an offset.
        glVertexAttribPointer(fade1Location, 2, GL_FLOAT, GL_FALSE, 0, fade->fade1TexCoords);
        glVertexAttribPointer(fade2Location, 2, GL_FLOAT, GL_FALSE, 0, fade->fade2TexCoords);
    }
    else
    {
        disableFadeArrays();
        // With the array off, GL gives every vertex this constant. For a fade dab followed by a
        // plain one, all corners of the second get (0, 0) instead of the first dab's coordinates.
        // A fade dab without a fade sheet is treated the same way.
        glVertexAttrib2f(fade1Location, 0.0f, 0.0f);
        glVertexAttrib2f(fade2Location, 0.0f, 0.0f);
    }
    setSpillDabUniforms(dab, map);
}

void SpriteRenderer2ColorBrush::releaseExtraResources(bool releaseFramebuffer)
{
    releaseSpill(releaseFramebuffer);
    if (releaseFramebuffer)
        deleteTexture(fadeTexture);
    // Done even when the framebuffer is kept: array switches belong to the shared context, and a
    // pass ending on a fade dab would otherwise leave them on, pointing into that dab.
    disableFadeArrays();
}

void SpriteRenderer2ColorBrush::releaseGlResources()
{
    deleteTexture(fadeTexture);
    SpriteRendererTextured_Spill::releaseGlResources();
}

// ---- SpriteRendererMultiColorBrush ----

juce::String SpriteRendererMultiColorBrush::getProgramVertexShader() const
{
    return multiColorVertexSource();
}

juce::String SpriteRendererMultiColorBrush::getProgramFragmentShader() const
{
    return multiColorFragmentSource();
}

void SpriteRendererMultiColorBrush::setUpExtraUniforms(SxImageRgbaBytes& target, bool resetFramebuffer, LocationMap& map)
{
    // Only the spill part is set up; this override prepares no fade texture, and the dab hook
    // below sets no fade coordinates.
    setUpSpill(target, resetFramebuffer, map);
}

void SpriteRendererMultiColorBrush::setSpriteUniforms(Sprite& dab, const LocationMap& map)
{
    setSpillDabUniforms(dab, map);
}

void SpriteRendererMultiColorBrush::releaseExtraResources(bool releaseFramebuffer)
{
    releaseSpill(releaseFramebuffer);
}

// ---- SpriteRendererMultiColorSurfaceNormalBrush ----

SpriteRendererMultiColorSurfaceNormalBrush::SpriteRendererMultiColorSurfaceNormalBrush(
    const SpriteSheetList& sheetList, const SxImageAlphaByte* canvasImage, float scale, SxImageRgbaBytes* spillSource,
    SpriteSheet* fades, SpriteSheet* normals, float spillAmount, float angle, float height, float depthAmount,
    PackedColor colour)
    : SpriteRendererMultiColorBrush(sheetList, canvasImage, scale, spillSource, fades, spillAmount, angle, height,
                                    depthAmount, colour),
      normalSheet(normals)
{
}

SpriteRendererMultiColorSurfaceNormalBrush::~SpriteRendererMultiColorSurfaceNormalBrush()
{
    // Same pattern as the fade texture: the member is gone once this destructor ends, so its
    // texture is deleted first.
    if (const VariantCleanup cleanup; cleanup)
        deleteTexture(normalAtlasTexture);
}

juce::String SpriteRendererMultiColorSurfaceNormalBrush::getProgramFragmentShader() const
{
    return surfaceNormalFragmentSource();
}

void SpriteRendererMultiColorSurfaceNormalBrush::setUpExtraUniforms(SxImageRgbaBytes& target, bool resetFramebuffer,
                                                                    LocationMap& map)
{
    setUpSurfaceNormals(target, resetFramebuffer, map);
}

void SpriteRendererMultiColorSurfaceNormalBrush::setUpSurfaceNormals(SxImageRgbaBytes& target, bool resetFramebuffer,
                                                                     LocationMap& map)
{
    setUpSpill(target, resetFramebuffer, map);
    if (prepareSheetTexture(normalAtlasUnit, normalSheet.get(), normalAtlasTexture, resetFramebuffer) != 0)
        setInt(*program, "u_normalTexture", normalAtlasUnit);
}

void SpriteRendererMultiColorSurfaceNormalBrush::releaseExtraResources(bool releaseFramebuffer)
{
    releaseSpill(releaseFramebuffer);
    if (releaseFramebuffer)
        deleteTexture(normalAtlasTexture);
}

void SpriteRendererMultiColorSurfaceNormalBrush::releaseGlResources()
{
    // Needs the context current, like the base version, which then frees the rest.
    deleteTexture(normalAtlasTexture);
    SpriteRendererMultiColorBrush::releaseGlResources();
}

// ---- SpriteRenderer2NormalBrush ----

juce::String SpriteRenderer2NormalBrush::getFragmentShaderSource() const
{
    // Both a canvas and a fade atlas are required. With a canvas but an empty atlas, for example,
    // the text is the plain SpriteRenderer one, bypassing overrides in between.
    return hasCanvas() && hasFadeAtlas() ? twoNormalFragmentSource() : SpriteRenderer::getFragmentShaderSource();
}

juce::String SpriteRenderer2NormalBrush::getProgramFragmentShader() const
{
    // The program is built from this text, so the choice made in getFragmentShaderSource does not
    // affect what is linked.
    return twoNormalFragmentSource();
}
