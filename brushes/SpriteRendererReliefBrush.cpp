/*
 * Gathers the dabs' normals and heights into off-screen targets beside the colour pass, then
 * shades a painted image by them. A pass that resets the framebuffer makes and clears the targets
 * in setUpExtraUniforms; renderSpritesInRect then draws the same dabs once more into each
 * gathering target that exists. updateColorTexture puts the painted pixels into colourCopy, and
 * compositeLighting works out shadows first, then lighting, and writes the result back into the
 * image. The targets have to live from the first pass until compositing, so a pass that releases
 * its framebuffer ends the gathering. Texture units are shared between the passes, so each one
 * binds what it samples.
 */
#include "SpriteRendererReliefBrush.h"
#include <algorithm>
#include <cmath>
#include "BrushVariantSupport.h"
#include "GLProgram.h"
#include "GLTexture.h"
#include "MatrixMath.h"
#include "Sprite.h"
#include "SpriteSheet.h"
#include "SxImageRgbaBytes.h"
#include "ReliefLight.h"
#include "shaders/SpriteShaderSources.h"

using namespace brushgl;

namespace
{
    // A strength has to exceed this to count as switched on; exactly 0.001 is still off.
    constexpr float smallestStrength = 0.001f;
    constexpr int shadowSteps = 16;

    // Two triangles sharing the diagonal from corner 0 to corner 2, so the corners must run around
    // the quad in order, not in rows.
    const GLubyte quadIndices[6] = { 0, 1, 2, 2, 3, 0 };

    // Turns the light settings into a direction of unit length. The angle is in turns and the
    // height is a share of a quarter turn: angle 0 at height 0 gives (0, 1, 0), angle 0.25 gives
    // (1, 0, 0), and height 1 gives (0, 0, 1) whatever the angle.
    void lightingNormal(float lightAngle, float lightHeight, float* out3)
    {
        const float a = (0.25f - lightAngle) * juce::MathConstants<float>::twoPi;
        const float e = lightHeight * juce::MathConstants<float>::halfPi;
        out3[0] = std::cos(a) * std::cos(e);
        out3[1] = std::sin(a) * std::cos(e);
        out3[2] = std::sin(e);
    }
}

SpriteRendererMultiColorDualPassSurfaceNormalBrush::SpriteRendererMultiColorDualPassSurfaceNormalBrush(
    const SpriteSheetList& sheetList, const SxImageAlphaByte* canvasImage, float scale, SxImageRgbaBytes* spillSource,
    SpriteSheet* fades, SpriteSheet* normals, float spillAmount, float angle, float height, float depthAmount,
    PackedColor colour)
    : SpriteRendererMultiColorSurfaceNormalBrush(sheetList, canvasImage, scale, spillSource, fades, normals,
                                                 spillAmount, angle, height, depthAmount, colour)
{
}

SpriteRendererMultiColorDualPassSurfaceNormalBrush::SpriteRendererMultiColorDualPassSurfaceNormalBrush(
    const SpriteSheetList& sheetList, const SxImageAlphaByte* canvasImage, float scale, SxImageRgbaBytes* spillSource,
    SpriteSheet* fades, float spillAmount, float angle, float height, float depthAmount, PackedColor colour)
    : SpriteRendererMultiColorDualPassSurfaceNormalBrush(sheetList, canvasImage, scale, spillSource, fades, nullptr,
                                                         spillAmount, angle, height, depthAmount, colour)
{
}

SpriteRendererMultiColorDualPassSurfaceNormalBrush::~SpriteRendererMultiColorDualPassSurfaceNormalBrush()
{
    // The programs are reset inside this block so that they go while the cleanup object is alive;
    // left to the members' own destruction, they would go after it.
    if (const VariantCleanup cleanup; cleanup)
    {
        releaseReliefTargets();
        normalPassProgram.reset();
        heightPassProgram.reset();
        shadowProgram.reset();
        lightingProgram.reset();
    }
}

// Read from the public strengths at each call, but the height target is only made by a pass that
// resets. A strength raised between two such passes therefore casts nothing until the next reset.
bool SpriteRendererMultiColorDualPassSurfaceNormalBrush::wantsHeights() const noexcept
{
    return castShadowStrength > smallestStrength || occlusionStrength > smallestStrength;
}

juce::String SpriteRendererMultiColorDualPassSurfaceNormalBrush::getProgramFragmentShader() const
{
    return mixByRed ? dualPassColorRedFragmentSource() : dualPassColorFragmentSource();
}

// The normal pass builds its program once and keeps it, so mixByRed has to be chosen before the
// first normal pass; a later change does not reach that program.
juce::String SpriteRendererMultiColorDualPassSurfaceNormalBrush::getNormalPassFragmentShader() const
{
    return mixByRed ? heightAccumulateFragmentSource() : normalAccumulateFragmentSource();
}

bool SpriteRendererMultiColorDualPassSurfaceNormalBrush::renderSpritesInRect(
    SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, bool useGreyScale, const SxImageRgbaBytes* background,
    SxRectF& dirtyRect, bool resetFramebuffer, bool releaseFramebuffer, bool erase, const PathPoint& offset)
{
    // The colour pass goes first because its setup makes and clears the targets the side passes
    // draw into. If it fails, nothing is gathered.
    if (! SpriteRendererMultiColorSurfaceNormalBrush::renderSpritesInRect(target, dabs, useGreyScale, background, dirtyRect,
                                                                         resetFramebuffer, releaseFramebuffer, erase, offset))
        return false;
    const ContextHold context;
    if (! context)
        return false;
    // A target that was never made, or was released along with the framebuffer, simply drops its
    // pass; the call still succeeds.
    if (normalTarget.exists())
        renderNormalPass(target, dabs, offset);
    if (heightTarget.exists())
        renderHeightPass(target, dabs, offset);
    checkGlError();
    return true;
}

// A target of the right size is kept with its contents, so clearing is left to the caller. Any
// other size is rebuilt: asking for 512 × 256 of a 512 × 512 target discards what it had gathered.
bool SpriteRendererMultiColorDualPassSurfaceNormalBrush::prepareTarget(Target& target, int width, int height)
{
    if (target.exists() && target.width == width && target.height == height)
        return true;
    releaseTarget(target);
    if (! createFramebuffer(width, height, target.framebuffer, target.texture))
        return false;
    target.width = width;
    target.height = height;
    return true;
}

void SpriteRendererMultiColorDualPassSurfaceNormalBrush::releaseTarget(Target& target)
{
    // The colour copy is a texture without a framebuffer, so this is zero for it.
    if (target.framebuffer != 0)
        glDeleteFramebuffers(1, &target.framebuffer);
    deleteTexture(target.texture);
    // Back to zeros, so exists() turns false and the next prepareTarget builds afresh instead of
    // trusting the old size.
    target = Target {};
}

void SpriteRendererMultiColorDualPassSurfaceNormalBrush::releaseReliefTargets()
{
    for (Target* t : { &normalTarget, &heightTarget, &shadowTarget, &lightingTarget, &colourCopy })
        releaseTarget(*t);
}

// Leaves the target bound, so the caller must bind its own framebuffer again before drawing.
void SpriteRendererMultiColorDualPassSurfaceNormalBrush::clearTarget(Target& target, float r, float g, float b, float a)
{
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void SpriteRendererMultiColorDualPassSurfaceNormalBrush::setUpExtraUniforms(SxImageRgbaBytes& target,
                                                                            bool resetFramebuffer, LocationMap& map)
{
    rememberedTarget = &target;
    setUpSurfaceNormals(target, resetFramebuffer, map);
    // A continuing pass keeps the targets as they are; clearing them here would lose the relief of
    // the dabs already drawn.
    if (! resetFramebuffer)
        return;
    // Only storage is made here, with no pixels given. updateColorTexture has to fill it before
    // the lighting pass reads it.
    if (! colourCopy.exists() || colourCopy.width != target.width || colourCopy.height != target.height)
    {
        deleteTexture(colourCopy.texture);
        colourCopy.texture = uploadTexture(colourCopyUnit, nullptr, target.width, target.height);
        colourCopy.width = target.width;
        colourCopy.height = target.height;
    }
    if (prepareTarget(normalTarget, target.width, target.height))
        clearTarget(normalTarget, 0.5f, 0.5f, 1.0f, 0.0f); // the flat normal
    if (wantsHeights() && prepareTarget(heightTarget, target.width, target.height))
        clearTarget(heightTarget, 0.0f, 0.0f, 0.0f, 0.0f);
    // The dabs draw into the pass's framebuffer, on the brush atlas unit.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glActiveTexture(GL_TEXTURE0 + SpriteSheetList::atlasTextureUnit);
}

// The shared body of the normal and height passes: sets the state once, then issues one draw call
// per drawable dab. It sets its own uniforms and skips the main pass's per-dab hooks, and it
// leaves blending off and framebuffer 0 bound.
bool SpriteRendererMultiColorDualPassSurfaceNormalBrush::runSidePass(std::unique_ptr<GLProgram>& sideProgram,
                                                                     const juce::String& fragment, Target& into,
                                                                     const std::vector<Sprite*>& dabs,
                                                                     const PathPoint& offset,
                                                                     const std::function<void(GLProgram&)>& setUniforms)
{
    // Nothing to draw, or nowhere to draw it, counts as success.
    if (dabs.empty() || ! into.exists())
        return true;
    // Also reached from callers outside a pass, which hold neither.
    const ScopedSpriteRenderLock lock(spriteRenderLock());
    const ContextHold context;
    if (! context)
        return false;
    // The fragment text is only used when the slot is empty. A failed link empties the slot again,
    // so the next call makes another attempt.
    if (sideProgram == nullptr)
    {
        sideProgram = std::make_unique<GLProgram>(getVertexShaderSource(), fragment);
        sideProgram->addAttribute("a_position");
        sideProgram->addAttribute("a_tex_coords");
        if (! sideProgram->link())
        {
            sideProgram.reset();
            return false;
        }
    }
    GLProgram& p = *sideProgram;
    const int w = (int) targetSize.x, h = (int) targetSize.y;
    glBindFramebuffer(GL_FRAMEBUFFER, into.framebuffer);
    // Shifts the picture so that the target covers only its own part: with offset (100, 40), the
    // projection's point (100, 40) lands on pixel (0, 0). The cast drops fractions, so an offset
    // of 12.7 shifts by 12.
    glViewport((GLint) -offset.x, (GLint) -offset.y, w, h);
    glEnable(GL_BLEND);
    // The factors apply to alpha as well. A fragment of red 0.9 and alpha 0.5 over the flat normal
    // leaves red 0.7, but over the cleared alpha of 0 it leaves 0.25, not 0.5.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    p.use();
    Matrix4 projection;
    orthographicMatrix4(&projection, 0.0f, (float) w, 0.0f, (float) h, -1024.0f, 1024.0f);
    glUniformMatrix4fv(p.uniformIndex("u_projection_mat"), 1, GL_FALSE, projection.m);
    // Bound once for the whole loop, so every dab here samples the first sheet.
    if (! sheets.textures.empty())
        bindTexture(SpriteSheetList::atlasTextureUnit, sheets.textures[0]);
    setInt(p, "u_brushTexture", SpriteSheetList::atlasTextureUnit);
    // This is the atlas of normals, not the target being gathered, although the unit's name
    // suggests it. The shadow and lighting passes put other textures on the same unit, hence the
    // binding on each run.
    bindTexture(normalTargetUnit, normalAtlasTexture);
    setInt(p, "u_normalTexture", normalTargetUnit);
    if (canvasTexture != 0)
        bindTexture(canvasUnit, canvasTexture);
    setInt(p, "u_canvasTexture", canvasUnit);
    setVec2(p, "u_canvasTextureResolution", (float) canvasWidth, (float) canvasHeight);
    setFloat(p, "u_canvasTextureScale", canvasScale);
    // Has to follow use(), since uniforms are written to the program in use.
    setUniforms(p);

    const GLint position = p.attributeIndex("a_position"), coordinates = p.attributeIndex("a_tex_coords");
    const GLint model = p.uniformIndex("u_model_mat"), opacity = p.uniformIndex("u_opacity");
    const GLint options = p.uniformIndex("u_options"), pos = p.uniformIndex("u_pos");
    // OpenGL ignores a write to location -1, so without a canvas the loop can set the strength for
    // each dab unconditionally.
    const GLint strength = hasCanvas() ? p.uniformIndex("u_canvasTextureStrength") : -1;
    glEnableVertexAttribArray((GLuint) position);
    glEnableVertexAttribArray((GLuint) coordinates);
    inSidePass = true;
    for (Sprite* dab : dabs)
        if (isDrawable(dab, false))
        {
            float corners[8];
            dab->getCorners(corners);
            Matrix4 placement;
            dab->getModelMatrix(&placement, offset);
            glUniformMatrix4fv(model, 1, GL_FALSE, placement.m);
            glUniform1f(opacity, dab->opacity);
            glUniform3fv(options, 1, dab->options);
            glUniform2f(pos, dab->position.x, dab->position.y);
            glUniform1f(strength, dab->value);
            // The corners are read from this local array, not from a buffer, so the draw call has
            // to come before the block ends.
            glVertexAttribPointer((GLuint) position, 2, GL_FLOAT, GL_FALSE, 0, corners);
            glVertexAttribPointer((GLuint) coordinates, 2, GL_FLOAT, GL_FALSE, 0, dab->texCoords);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, quadIndices);
        }
    inSidePass = false;
    sheets.boundIndex = -1; // unit 4 now holds the first sheet, whatever the main pass bound
    glDisableVertexAttribArray((GLuint) position);
    glDisableVertexAttribArray((GLuint) coordinates);
    glDisable(GL_BLEND);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void SpriteRendererMultiColorDualPassSurfaceNormalBrush::renderNormalPass(SxImageRgbaBytes& /*target*/,
                                                                          const std::vector<Sprite*>& dabs,
                                                                          const PathPoint& offset)
{
    // The program is cached but these values are sent on every run, so changed settings take
    // effect at the next pass. The callback runs before runSidePass returns, so capturing this is
    // enough.
    runSidePass(normalPassProgram, getNormalPassFragmentShader(), normalTarget, dabs, offset, [this](GLProgram& p) {
        setFloat(p, "u_canvasNormalStrength", canvasNormalStrength);
        setFloat(p, "u_depthFusion", depthFusion);
        setFloat(p, "u_singleDabReliefFusion", getSingleDabReliefFusion());
    });
}

void SpriteRendererMultiColorDualPassSurfaceNormalBrush::renderHeightPass(SxImageRgbaBytes& /*target*/,
                                                                          const std::vector<Sprite*>& dabs,
                                                                          const PathPoint& offset)
{
    runSidePass(heightPassProgram, reliefHeightFragmentSource(), heightTarget, dabs, offset, [this](GLProgram& p) {
        setFloat(p, "u_depthFusion", depthFusion);
        setFloat(p, "u_singleDabReliefFusion", getSingleDabReliefFusion());
        setFloat(p, "u_heightCrown", heightCrown);
    });
}

void SpriteRendererMultiColorDualPassSurfaceNormalBrush::updateColorTexture(const SxImageRgbaBytes& image, const SxRectF& rect)
{
    const ScopedSpriteRenderLock lock(spriteRenderLock());
    const ContextHold context;
    // The upload replaces texels in existing storage and cannot resize it, so an image of another
    // size is ignored and the copy keeps its old pixels.
    if (! context || ! colourCopy.exists() || image.width != colourCopy.width || image.height != colourCopy.height)
        return;
    bindTexture(colourCopyUnit, colourCopy.texture);
    const SxRectF rows = clipDirtyRect(rect, image.width, image.height);
    // A rectangle that is empty, or has nothing left after clipping, means the whole image and not
    // "no change".
    if (rect.isEmpty() || rows.right < rows.left)
    {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.data);
        return;
    }
    // The bottom row is included: rows 10 to 19 make a count of 10. Full-width rows are sent
    // however narrow the rectangle is, because they lie one after another in memory.
    const int top = (int) rows.top, count = (int) (rows.bottom - rows.top) + 1;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, image.width, count, GL_RGBA, GL_UNSIGNED_BYTE, image.getLinePointer(top));
}

// Builds the program on first use. The returned slot is null when linking failed, so callers must
// test it before use; the next call tries again.
std::unique_ptr<GLProgram>& SpriteRendererMultiColorDualPassSurfaceNormalBrush::fullImageProgram(
    std::unique_ptr<GLProgram>& slot, const juce::String& fragment)
{
    if (slot == nullptr)
    {
        slot = std::make_unique<GLProgram>(quadVertexSource(), fragment);
        slot->addAttribute("position");
        slot->addAttribute("inputTextureCoordinate");
        if (! slot->link())
            slot.reset();
    }
    return slot;
}

// Covers the target with a four-corner strip, clip corner (-1, -1) taking texture coordinate (0,
// 0), so the image is not flipped. The caller must already have the program in use with its
// textures and uniforms set.
void SpriteRendererMultiColorDualPassSurfaceNormalBrush::drawFullImage(GLProgram& fullProgram, Target& into, int width,
                                                                       int height)
{
    static const GLfloat positions[8] = { -1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f };
    static const GLfloat coordinates[8] = { 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f };
    glBindFramebuffer(GL_FRAMEBUFFER, into.framebuffer);
    glViewport(0, 0, width, height);
    // Each result replaces the old pixel, which is why the shadow and lighting targets need no
    // clearing.
    glDisable(GL_BLEND);
    const auto position = (GLuint) fullProgram.attributeIndex("position");
    const auto coordinate = (GLuint) fullProgram.attributeIndex("inputTextureCoordinate");
    glEnableVertexAttribArray(position);
    glEnableVertexAttribArray(coordinate);
    glVertexAttribPointer(position, 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(coordinate, 2, GL_FLOAT, GL_FALSE, 0, coordinates);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(position);
    glDisableVertexAttribArray(coordinate);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool SpriteRendererMultiColorDualPassSurfaceNormalBrush::renderShadowPass(int width, int height)
{
    // A height target can outlast the settings that asked for it, so both are checked. False tells
    // the caller to light without shadows or occlusion.
    if (! heightTarget.exists() || ! wantsHeights() || ! prepareTarget(shadowTarget, width, height))
        return false;
    auto& p = fullImageProgram(shadowProgram, reliefShadowFragmentSource());
    if (p == nullptr)
        return false;
    // The shadow falls away from the light: the march looks towards it, rising by its slope.
    const DirectionalReliefLight ownLight(0.25f - lightAngle, lightHeight);
    // A light set through setShadowLight steers only the shadows; the shading still follows the
    // construction's angle and height.
    const ReliefLight& light = shadowLight != nullptr ? *shadowLight : ownLight;
    const std::array<float, 3> direction = light.directionTowardsLight();
    const float planar = std::hypot(direction[0], direction[1]);
    const float radius = std::max(occlusionRadius, 0.25f);
    p->use();
    bindTexture(normalTargetUnit, heightTarget.texture);
    setInt(*p, "u_heightTexture", normalTargetUnit);
    setVec2(*p, "u_resolution", (float) width, (float) height);
    setFloat(*p, "u_reliefDepthGain", getReliefDepthGain());
    // The guide stays off for the shadows even when getReliefGuideTexture supplies one; only the
    // lighting pass uses it.
    setFloat(*p, "u_reliefGuideEnabled", 0.0f);
    setInt(*p, "u_reliefGuide", fadeUnit);
    // Splits the light into a unit direction in the plane and a rise per unit travelled: (0.6, 0,
    // 0.8) gives direction (1, 0) and slope about 1.33. A light straight overhead has no planar
    // part, so a fixed direction and a steep slope of 1000 avoid dividing by zero.
    setVec2(*p, "u_lightDir", planar > 0.0f ? direction[0] / planar : 1.0f, planar > 0.0f ? direction[1] / planar : 0.0f);
    setFloat(*p, "u_lightSlope", planar > 0.0f ? direction[2] / planar : 1000.0f);
    setFloat(*p, "u_reliefScale", light.castShadowHeight() * std::clamp(depth, 0.0f, 1.0f));
    // Tied to the occlusion radius, so changing that setting also changes the shadow march: radius
    // 1 steps 1.75 pixels, the lowest radius 0.4375.
    setFloat(*p, "u_stepPx", 1.75f * radius);
    setFloat(*p, "u_steps", (float) shadowSteps);
    setFloat(*p, "u_shadowSoftness", std::clamp(shadowSoftness, 0.0f, 1.0f));
    setFloat(*p, "u_aoRadius", radius);
    setFloat(*p, "u_heightSoften", softenSurfaceNormals);
    drawFullImage(*p, shadowTarget, width, height);
    return true;
}

void SpriteRendererMultiColorDualPassSurfaceNormalBrush::renderLightingPass(SxImageRgbaBytes& image, bool withShadow)
{
    // On this return, or when the program fails to link, the image keeps its unlit pixels.
    if (! prepareTarget(lightingTarget, image.width, image.height))
        return;
    auto& p = fullImageProgram(lightingProgram, reliefLightingFragmentSource());
    if (p == nullptr)
        return;
    float direction[3], colour[4];
    lightingNormal(lightAngle, lightHeight, direction);
    colorToShaderVector(lightColor, colour);
    p->use();
    // The newest colour and normals: a subclass may have run passes over them.
    bindTexture(colourCopyUnit, getColorTexture());
    setInt(*p, "u_colorTexture", colourCopyUnit);
    bindTexture(normalTargetUnit, getNormalTexture());
    setInt(*p, "u_normalTexture", normalTargetUnit);
    setVec2(*p, "u_resolution", (float) image.width, (float) image.height);
    setVec3(*p, "lightNormal", direction);
    setVec4(*p, "lightColor", colour);
    setFloat(*p, "u_depth", std::clamp(depth, 0.0f, 1.0f));
    setFloat(*p, "lightAdjuster", lightAdjuster);
    setFloat(*p, "shadowAdjuster", shadowAdjuster);
    setFloat(*p, "u_softenSurfaceNormals", softenSurfaceNormals);
    setFloat(*p, "u_dampenSurfaceNormals", dampenSurfaceNormals);
    setFloat(*p, "u_reliefDepthGain", getReliefDepthGain());
    setFloat(*p, "u_reliefGuideEnabled", getReliefGuideTexture() != 0 ? 1.0f : 0.0f);
    setInt(*p, "u_reliefGuide", fadeUnit);
    if (getReliefGuideTexture() != 0)
        bindTexture(fadeUnit, getReliefGuideTexture());
    setFloat(*p, "u_specularStrength", specularStrength);
    // Values below 1 are raised to 1, so a shininess of 0 acts as 1.
    setFloat(*p, "u_shininess", std::max(shininess, 1.0f));
    // Without the shadow pass there is no texture to read shadows from.
    setFloat(*p, "u_castShadowStrength", withShadow ? castShadowStrength : 0.0f);
    setFloat(*p, "u_baseCastShadowStrength", withShadow ? getBaseCastShadowStrength() : 0.0f);
    setFloat(*p, "u_aoStrength", withShadow ? occlusionStrength : 0.0f);
    if (withShadow)
    {
        // Borrows the canvas unit; a later side pass binds the canvas texture there again if there
        // is one.
        bindTexture(canvasUnit, shadowTarget.texture);
        setInt(*p, "u_shadowAOTexture", canvasUnit);
    }
    drawFullImage(*p, lightingTarget, image.width, image.height);
    // The lit pixels overwrite the caller's image while colourCopy keeps the unlit ones.
    // Compositing again therefore starts from unlit colour, unless the lit image has been passed
    // to updateColorTexture in between.
    copyFramebufferToImage(lightingTarget.texture, image);
}

void SpriteRendererMultiColorDualPassSurfaceNormalBrush::compositeLighting(SxImageRgbaBytes& image)
{
    if (image.isEmpty() || image.width < 1 || image.height < 1)
        return;
    const ScopedSpriteRenderLock lock(spriteRenderLock());
    const ContextHold context;
    if (! context)
        return;
    // Shadows come first because the lighting pass samples their texture.
    const bool withShadow = renderShadowPass(image.width, image.height);
    // Both must exist: the normals come from a pass that reset its framebuffer, the colour from
    // the copy. Otherwise the image is left untouched.
    if (normalTarget.exists() && colourCopy.exists())
        renderLightingPass(image, withShadow);
    checkGlError();
}

void SpriteRendererMultiColorDualPassSurfaceNormalBrush::releaseExtraResources(bool releaseFramebuffer)
{
    SpriteRendererMultiColorSurfaceNormalBrush::releaseExtraResources(releaseFramebuffer);
    // Between the passes of one painting the targets must survive, as they hold the relief
    // gathered so far.
    if (releaseFramebuffer)
        releaseReliefTargets();
}

void SpriteRendererMultiColorDualPassSurfaceNormalBrush::releaseGlResources()
{
    releaseReliefTargets();
    SpriteRendererMultiColorSurfaceNormalBrush::releaseGlResources();
}
