/*
 * Lets dabs pick up the paint already laid down and then lets that paint flow. During drawing, a
 * texture copy of the framebuffer is refreshed every few dabs, and a side pass draws the same dabs
 * into a field target. Later compositeLighting runs up to three full-image passes over colour and
 * relief and hands over to the base lighting. It relies on the targets of an earlier render, and
 * the passes are linked by the newestColour and newestNormals pointers, which the two texture
 * getters follow.
 */
#include "SpriteRendererWetOilBrush.h"
#include <algorithm>
#include "BrushVariantSupport.h"
#include "GLProgram.h"
#include "Sprite.h"
#include "SxImageRgbaBytes.h"
#include "shaders/SpriteShaderSources.h"

using namespace brushgl;

namespace
{
    // Both limits are compared with a strict greater-than, so a value equal to its limit still
    // counts as off.
    constexpr float smallestWetness = 0.001f, smallestFlow = 0.01f;
    // Units of the flow passes' inputs: the tensor beside the normals, gating on the canvas
    // unit, stripes on the fade unit.
    constexpr int tensorUnit = normalTargetUnit, gatingUnit = canvasUnit, stripeUnit = fadeUnit;
}

SpriteRendererWetOilBrush::~SpriteRendererWetOilBrush()
{
    if (const VariantCleanup cleanup; cleanup)
    {
        releaseWetTargets();
        for (HeldInput* input : { &tensor, &gating, &stripe })
            deleteTexture(input->texture);
        // The programs are dropped while the cleanup scope is open. Left to the members' own
        // destruction, they would go only after it had closed.
        fieldProgram.reset();
        bleedProgram.reset();
        streakProgram.reset();
        dragProgram.reset();
    }
}

juce::String SpriteRendererWetOilBrush::getProgramFragmentShader() const
{
    return mixByRed ? wetOilRedFragmentSource() : wetOilFragmentSource();
}

// The handle is set to 0 even if the cleanup could not be had, because inputTexture takes any
// other value to mean that the current image is already uploaded. A null image switches the input
// off.
void SpriteRendererWetOilBrush::replaceInput(HeldInput& input, SxImageRgbaBytes* image)
{
    if (input.texture != 0)
        if (const VariantCleanup cleanup; cleanup)
            deleteTexture(input.texture);
    input.texture = 0;
    input.image.reset(image);
}

void SpriteRendererWetOilBrush::setTensorImage(SxImageRgbaBytes* image)
{
    replaceInput(tensor, image);
}

void SpriteRendererWetOilBrush::setGatingImage(SxImageRgbaBytes* image)
{
    replaceInput(gating, image);
}

void SpriteRendererWetOilBrush::setStripeImage(SxImageRgbaBytes* image)
{
    replaceInput(stripe, image);
}

// The overlap is held to 0.75, the other two to 1: passing 1.4, 0.5 and 1.0 stores 1.0, 0.5 and
// 0.75.
void SpriteRendererWetOilBrush::setPatternValues(float participation, float reach, float overlap)
{
    patternParticipationBoost = std::clamp(participation, 0.0f, 1.0f);
    patternReachBoost = std::clamp(reach, 0.0f, 1.0f);
    patternOverlapRelaxation = std::clamp(overlap, 0.0f, 0.75f);
}

// Uploads on first use, so the setters need no upload of their own. For a missing or empty image
// it returns 0 and binds nothing, and setFlowUniforms turns that into a 0 flag for the shader.
GLuint SpriteRendererWetOilBrush::inputTexture(HeldInput& input, int unit)
{
    if (input.image == nullptr || input.image->isEmpty())
        return 0;
    if (input.texture == 0)
        input.texture = uploadTexture(unit, input.image->data, input.image->width, input.image->height);
    bindTexture(unit, input.texture);
    return input.texture;
}

bool SpriteRendererWetOilBrush::renderSpritesInRect(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs,
                                                    bool useGreyScale, const SxImageRgbaBytes* background,
                                                    SxRectF& dirtyRect, bool resetFramebuffer, bool releaseFramebuffer,
                                                    bool erase, const PathPoint& offset)
{
    // Kept for afterSpriteDrawn, which gets no offset of its own, so it has to be set before the
    // base draws the dabs.
    passOffset = offset;
    return SpriteRendererMultiColorDualPassSurfaceNormalBrush::renderSpritesInRect(
        target, dabs, useGreyScale, background, dirtyRect, resetFramebuffer, releaseFramebuffer, erase, offset);
}

bool SpriteRendererWetOilBrush::renderSpritesWithDefaultTip(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs,
                                                            int width, int height, bool useGreyScale,
                                                            const SxImageRgbaBytes* background, SxRectF& dirtyRect,
                                                            bool resetFramebuffer, bool releaseFramebuffer, bool erase)
{
    // This route has no offset; zero clears what an earlier tile may have left behind.
    passOffset = PathPoint(0.0f, 0.0f);
    if (! SpriteRendererMultiColorDualPassSurfaceNormalBrush::renderSpritesWithDefaultTip(
            target, dabs, width, height, useGreyScale, background, dirtyRect, resetFramebuffer, releaseFramebuffer, erase))
        return false;
    // The result also depends on this second hold: false comes back if the dabs were drawn but the
    // field pass could not run.
    const ContextHold context;
    if (context)
        renderFieldPass(dabs, passOffset);
    return (bool) context;
}

void SpriteRendererWetOilBrush::setUpExtraUniforms(SxImageRgbaBytes& target, bool resetFramebuffer, LocationMap& map)
{
    SpriteRendererMultiColorDualPassSurfaceNormalBrush::setUpExtraUniforms(target, resetFramebuffer, map);
    // The field is cleared only when the pass starts afresh, so passes that continue a stroke add
    // to what it holds.
    if (resetFramebuffer && prepareTarget(fieldTarget, target.width, target.height))
        clearTarget(fieldTarget, 0.0f, 0.0f, 0.0f, 0.0f);
    // The paint on the canvas so far, as the dabs will see it.
    const int w = framebufferWidth, h = framebufferHeight;
    // glCopyTexSubImage2D writes into existing storage and cannot resize it, so a change of size
    // needs a new texture. Uploading nullptr only reserves the storage; the copy below fills it.
    if (! wetCanvas.exists() || wetCanvas.width != w || wetCanvas.height != h)
    {
        deleteTexture(wetCanvas.texture);
        wetCanvas.texture = uploadTexture(wetCanvasUnit, nullptr, w, h);
        wetCanvas.width = w;
        wetCanvas.height = h;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    bindTexture(wetCanvasUnit, wetCanvas.texture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
    // The whole framebuffer has just been copied, so nothing from earlier dabs is left waiting.
    pendingRect = SxRectF::empty();
    dabsSinceCopy = 0;
    setInt(*program, "u_wetCanvas", wetCanvasUnit);
    setFloat(*program, "u_wetness", wetness);
    // The wet canvas was bound last. Making the atlas unit active again keeps a later plain bind
    // from replacing it.
    glActiveTexture(GL_TEXTURE0 + SpriteSheetList::atlasTextureUnit);
}

// Reads from the bound framebuffer, which must be the one the dabs are painted into. Source and
// destination share x and y because both have the same size.
void SpriteRendererWetOilBrush::copyIntoWetCanvas(const SxRectF& rect)
{
    const SxRectF inside = clipDirtyRect(rect, wetCanvas.width, wetCanvas.height);
    if (inside.right < inside.left || inside.bottom < inside.top)
        return;
    const int x = (int) inside.left, y = (int) inside.top;
    bindTexture(wetCanvasUnit, wetCanvas.texture);
    // The edges are inclusive, hence the +1: left 10 and right 19 copy 10 columns. That is also
    // why a rectangle with right equal to left passes the check above.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y, x, y, (int) inside.right - x + 1, (int) inside.bottom - y + 1);
    glActiveTexture(GL_TEXTURE0 + SpriteSheetList::atlasTextureUnit);
}

void SpriteRendererWetOilBrush::afterSpriteDrawn(Sprite& dab, const LocationMap& /*map*/)
{
    // A side pass draws into another target, so copying then would put the wrong picture into the
    // wet canvas.
    if (inSidePass || ! wetCanvas.exists() || ! (wetness > smallestWetness || keepWetCanvas))
        return;
    SxRectF box = dabBounds(dab);
    box = SxRectF(box.left + passOffset.x - 2.0f, box.top + passOffset.y - 2.0f, box.right + passOffset.x + 2.0f,
                  box.bottom + passOffset.y + 2.0f);
    pendingRect.expandToInclude(clipDirtyRect(box, wetCanvas.width, wetCanvas.height));
    // With a copyInterval of 3 the first two dabs only widen pendingRect and the third copies the
    // union; 0 or less acts as 1. Dabs after the last full interval wait for the next setup, which
    // copies everything.
    if (++dabsSinceCopy < std::max(copyInterval, 1))
        return;
    copyIntoWetCanvas(pendingRect);
    pendingRect = SxRectF::empty();
    dabsSinceCopy = 0;
}

// The field is drawn from the same dabs at the same offset as the relief, so the two line up.
void SpriteRendererWetOilBrush::renderNormalPass(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs,
                                                 const PathPoint& offset)
{
    SpriteRendererMultiColorDualPassSurfaceNormalBrush::renderNormalPass(target, dabs, offset);
    renderFieldPass(dabs, offset);
}

void SpriteRendererWetOilBrush::renderFieldPass(const std::vector<Sprite*>& dabs, const PathPoint& offset)
{
    runSidePass(fieldProgram, loadingFragmentSource(), fieldTarget, dabs, offset, [this](GLProgram& p) {
        setFloat(p, "u_docScale", std::max(strokeScale, 0.001f));
    });
}

// The tensor needs no flag, as compositeLighting runs these passes only with a tensor image set.
// Gating and stripe are optional and each sends one. Width and height must not be zero.
void SpriteRendererWetOilBrush::setFlowUniforms(GLProgram& p, int width, int height)
{
    inputTexture(tensor, tensorUnit);
    setInt(p, "u_tensorTexture", tensorUnit);
    setFloat(p, "texelWidth", 1.0f / (float) width);
    setFloat(p, "texelHeight", 1.0f / (float) height);
    setFloat(p, "u_docScale", std::max(strokeScale, 0.5f));
    setFloat(p, "u_hasGating", inputTexture(gating, gatingUnit) != 0 ? 1.0f : 0.0f);
    setInt(p, "u_gatingTexture", gatingUnit);
    setFloat(p, "u_hasStripe", inputTexture(stripe, stripeUnit) != 0 ? 1.0f : 0.0f);
    setInt(p, "u_stripeTexture", stripeUnit);
    setFloat(p, "u_hasBrushPattern", 0.0f);
    setFloat(p, "u_patternWidth", 1.0f);
    setFloat(p, "u_patternParticipationBoost", patternParticipationBoost);
    setFloat(p, "u_patternReachBoost", patternReachBoost);
    setFloat(p, "u_patternOverlapRelaxation", patternOverlapRelaxation);
    setFloat(p, "u_crossBleed", crossBleed);
    setFloat(p, "u_streak", streak);
}

// Returns null if the program or the target is not to be had, and the caller then keeps the
// previous result as the newest. The shared uniforms are sent first, so setUniforms can override
// them.
SpriteRendererMultiColorDualPassSurfaceNormalBrush::Target*
SpriteRendererWetOilBrush::runFlowPass(std::unique_ptr<GLProgram>& slot, const juce::String& fragment, Target& into,
                                       int width, int height, const std::function<void(GLProgram&)>& setUniforms)
{
    auto& p = fullImageProgram(slot, fragment);
    if (p == nullptr || ! prepareTarget(into, width, height))
        return nullptr;
    p->use();
    setFlowUniforms(*p, width, height);
    setUniforms(*p);
    drawFullImage(*p, into, width, height);
    return &into;
}

void SpriteRendererWetOilBrush::compositeLighting(SxImageRgbaBytes& image)
{
    const ScopedSpriteRenderLock lock(spriteRenderLock());
    const ContextHold context;
    if (! context || image.isEmpty())
        return;
    // Without this the first pass would start from the result of an earlier call instead of
    // colourCopy.
    newestColour = newestNormals = nullptr;
    const int w = image.width, h = image.height;
    const bool flows = tensor.image != nullptr && colourCopy.exists() && wetCanvas.exists();
    // Each pass reads the newest colour (or relief) and leaves its own result as the newest.
    auto colourInput = [this](GLProgram& p) {
        // The texture is asked for when the pass runs, so the streak pass reads the bleed result
        // if there is one. The newest pointer moves only after a pass, which keeps a pass from
        // sampling the target it draws into.
        bindTexture(colourCopyUnit, getColorTexture());
        setInt(p, "u_colorTexture", colourCopyUnit);
    };
    if (flows && bleed > smallestFlow)
        if (Target* made = runFlowPass(bleedProgram, bleedFragmentSource(), bleedTarget, w, h, [&](GLProgram& p) {
                colourInput(p);
                setFloat(p, "u_bleed", bleed);
                setFloat(p, "u_bleedInvSigma", bleedInvSigma);
            }))
            newestColour = made;
    if (flows && streak > smallestFlow)
        if (Target* made = runFlowPass(streakProgram, crossBleedFragmentSource(), streakTarget, w, h, [&](GLProgram& p) {
                colourInput(p);
                setFloat(p, "u_debugView", 0.0f);
            }))
            newestColour = made;
    // Streak alone is not enough: with furrow 0 and streak 0.4, a crossBleed of 0 leaves the
    // relief as it is, while 0.2 runs the pass with an amount of 0.4.
    const bool drags = furrow > smallestFlow || (streak > smallestFlow && crossBleed > smallestFlow);
    if (flows && drags && normalTarget.exists())
        if (Target* made = runFlowPass(dragProgram, meltDragFragmentSource(), dragTarget, w, h, [&](GLProgram& p) {
                bindTexture(colourCopyUnit, getNormalTexture());
                setInt(p, "u_fieldTexture", colourCopyUnit);
                setFloat(p, "u_amount", std::max(furrow, streak));
                setFloat(p, "u_reliefDrag", reliefDrag);
                setFloat(p, "u_furrow", furrow);
                setFloat(p, "u_isNormalMap", 1.0f);
            }))
            newestNormals = made;
    // Comes last so that the texture getters already give the flowed colour and relief.
    SpriteRendererMultiColorDualPassSurfaceNormalBrush::compositeLighting(image);
}

GLuint SpriteRendererWetOilBrush::getColorTexture() const
{
    return newestColour != nullptr ? newestColour->texture : colourCopy.texture;
}

GLuint SpriteRendererWetOilBrush::getNormalTexture() const
{
    return newestNormals != nullptr ? newestNormals->texture : normalTarget.texture;
}

void SpriteRendererWetOilBrush::releaseWetTargets()
{
    for (Target* t : { &wetCanvas, &fieldTarget, &bleedTarget, &streakTarget, &dragTarget })
        releaseTarget(*t);
    // Both point at targets released just above, so the getters must fall back to colourCopy and
    // normalTarget.
    newestColour = newestNormals = nullptr;
}

void SpriteRendererWetOilBrush::releaseExtraResources(bool releaseFramebuffer)
{
    SpriteRendererMultiColorDualPassSurfaceNormalBrush::releaseExtraResources(releaseFramebuffer);
    if (releaseFramebuffer)
        releaseWetTargets();
}

void SpriteRendererWetOilBrush::releaseGlResources()
{
    releaseWetTargets();
    SpriteRendererMultiColorDualPassSurfaceNormalBrush::releaseGlResources();
}
