/*
 * Draws brush dabs whose shaders read more than the tip: a grey canvas grain, and in the spill
 * family a second image lying under the dab. The work hangs on overridden hooks: setup uploads or
 * rebinds the textures and sends the values of the pass, the dab hook sends those that change per
 * dab, and the release hooks free the textures. Setup has to run before the dab hook, since it
 * looks up the uniform location that the dab hook writes to. Subclasses extend a hook by calling
 * their parent's, so texture handles and that location are state shared along the chain.
 */
#include "SpriteRendererTextured.h"
#include <algorithm>
#include <cmath>
#include "BrushVariantSupport.h"
#include "GLProgram.h"
#include "Sprite.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxSharedRandom.h"
#include "shaders/SpriteShaderSources.h"

using namespace brushgl;

namespace
{
    // The canvas as opaque grey texels, R = G = B = its value.
    std::vector<uint8_t> greyTexels(const SxImageAlphaByte& canvas)
    {
        // The casts come before the multiplication, so a large canvas is not multiplied out in
        // int. A 3 by 2 canvas gives 24 bytes.
        std::vector<uint8_t> texels((size_t) canvas.width * (size_t) canvas.height * 4);
        uint8_t* t = texels.data();
        for (int y = 0; y < canvas.height; ++y)
        {
            // Each source row is looked up by its own pointer, so the canvas rows need not be
            // contiguous. The output is tightly packed: t runs on from row to row and is not
            // reset.
            const uint8_t* v = canvas.getLinePointer(y);
            for (int x = 0; x < canvas.width; ++x, t += 4)
            {
                t[0] = t[1] = t[2] = v[x];
                t[3] = 255;
            }
        }
        return texels;
    }

    // The light's direction for the dab shading: a turned from the angle by an eighth of a
    // turn, e below the paper by the height.
    void lightNormal(float lightAngle, float lightHeight, float* out3)
    {
        const float twoPi = juce::MathConstants<float>::twoPi;
        const float a = (lightAngle - juce::MathConstants<float>::pi / 4.0f) * twoPi;
        // A height of 0 keeps the light level with the paper (z = 0) and 1 puts it straight along
        // -z. A height of 0.5 gives e = -45 degrees and z of about -0.707.
        const float e = -lightHeight * juce::MathConstants<float>::halfPi;
        const float v[3] = { std::cos(a) * std::cos(e), std::sin(a) * std::cos(e), std::sin(e) };
        // The squares already add up to 1 for any a and e, so the length cannot be zero and the
        // division only takes out rounding.
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        for (int i = 0; i < 3; ++i)
            out3[i] = v[i] / length;
    }

    // Fixed locations of the colour brush's per-vertex placement attributes.
    enum ColorBrushAttribute : GLuint
    {
        // Counting starts at 2 and runs without gaps to 9 for aTextureStrength. The order has to
        // match the name list in bindExtraAttributes, because the dab hook feeds values by these
        // numbers.
        aPivot = 2,
        aTranslation,
        aOrientation,
        aOptions,
        aTexcoord,
        aColor,
        aOpacity,
        aTextureStrength,
    };
}

// ---- SpriteRendererTextured ----

SpriteRendererTextured::SpriteRendererTextured(const SpriteSheetList& sheetList, const SxImageAlphaByte* canvasImage,
                                               float scale)
    : SpriteRenderer(sheetList), canvasScale(scale)
{
    // A null or empty image leaves canvas null, and hasCanvas() then switches off the canvas work
    // in the hooks. No texture is made here; the upload waits for setUpExtraUniforms.
    if (canvasImage != nullptr && ! canvasImage->isEmpty() && canvasImage->width > 0 && canvasImage->height > 0)
    {
        canvas.reset(canvasImage->clone());
        canvasWidth = canvas->width;
        canvasHeight = canvas->height;
    }
}

// Each class of the chain frees its own texture in its own destructor, since a virtual
// releaseGlResources() called from here would no longer reach the overrides of derived classes.
SpriteRendererTextured::~SpriteRendererTextured()
{
    if (const VariantCleanup cleanup; cleanup)
        deleteTexture(canvasTexture);
}

juce::String SpriteRendererTextured::getFragmentShaderSource() const
{
    // The choice goes with the early returns in the hooks below: the base shader is used exactly
    // when no canvas uniforms are sent.
    return hasCanvas() ? texturedFragmentSource() : SpriteRenderer::getFragmentShaderSource();
}

void SpriteRendererTextured::setUpExtraUniforms(SxImageRgbaBytes& /*target*/, bool resetFramebuffer, LocationMap& /*map*/)
{
    if (! hasCanvas())
        return;
    // A kept texture is reused unless the pass starts afresh. It still has to be bound again, as
    // the unit may hold another texture by now.
    if (resetFramebuffer || canvasTexture == 0)
    {
        deleteTexture(canvasTexture);
        // The temporary texel vector lives until the end of this statement, so its pointer holds
        // for the whole upload call.
        canvasTexture = uploadTexture(canvasUnit, greyTexels(*canvas).data(), canvasWidth, canvasHeight);
    }
    else
        bindTexture(canvasUnit, canvasTexture);
    setInt(*program, "u_canvasTexture", canvasUnit);
    setVec2(*program, "u_canvasTextureResolution", (float) canvasWidth, (float) canvasHeight);
    setFloat(*program, "u_canvasTextureScale", canvasScale);
    // Uniform locations belong to one linked program, so the location is looked up at each setup
    // and not kept from an earlier program.
    canvasStrengthLocation = program->uniformIndex("u_canvasTextureStrength");
}

// Needs the pass's program to be current. If the shader has no strength uniform the location is
// -1, and OpenGL ignores the write.
void SpriteRendererTextured::setCanvasStrength(const Sprite& dab) const
{
    glUniform1f(canvasStrengthLocation, dab.value);
}

void SpriteRendererTextured::setSpriteUniforms(Sprite& dab, const LocationMap& map)
{
    if (! hasCanvas())
        return;
    setCanvasStrength(dab);
    if (randomCanvasOffset)
    {
        // Two numbers are drawn from the shared sequence for each dab, which shifts what its later
        // users get. Separate declarators fix the order, x first; as arguments of one call their
        // order would be open. A draw of 0.25 on a target 400 wide gives x = 100.
        const float r1 = sharedRandomFloat(), r2 = sharedRandomFloat();
        glUniform2f(map[LocationMap::uPos], r1 * targetSize.x, r2 * targetSize.y);
    }
}

// While the framebuffer is kept the texture stays too, so that the next pass can rebind it without
// another upload.
void SpriteRendererTextured::releaseExtraResources(bool releaseFramebuffer)
{
    if (releaseFramebuffer)
        deleteTexture(canvasTexture);
}

// Unlike releaseExtraResources this frees without a condition. The own texture goes first, then
// the base frees its part.
void SpriteRendererTextured::releaseGlResources()
{
    deleteTexture(canvasTexture);
    SpriteRenderer::releaseGlResources();
}

// ---- SpriteRendererTextured_Spill ----

SpriteRendererTextured_Spill::SpriteRendererTextured_Spill(const SpriteSheetList& sheetList,
                                                           const SxImageAlphaByte* canvasImage, float scale,
                                                           SxImageRgbaBytes* spillSource, float spillAmount,
                                                           float angle, float height, float depthAmount,
                                                           PackedColor colour)
    : SpriteRendererTextured(sheetList, canvasImage, scale), spillImage(spillSource), spill(spillAmount),
      lightAngle(angle), lightHeight(height), depth(depthAmount), lightColor(colour)
{
}

// Only the texture is freed: the spill image is borrowed and stays with its owner. The canvas
// texture follows in the parent's destructor, which runs after this one.
SpriteRendererTextured_Spill::~SpriteRendererTextured_Spill()
{
    if (const VariantCleanup cleanup; cleanup)
        deleteTexture(spillTexture);
}

juce::String SpriteRendererTextured_Spill::getFragmentShaderSource() const
{
    return hasCanvas() ? texturedSpillFragmentSource() : SpriteRenderer::getFragmentShaderSource();
}

bool SpriteRendererTextured_Spill::renderSprites(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs,
                                                 bool useGreyScale, const SxImageRgbaBytes* background,
                                                 bool resetFramebuffer, bool releaseFramebuffer, bool erase)
{
    const int edge = getTileEdge();
    // The comparison is strict. With an edge of 2048, a 2048 by 2048 target is drawn whole and a
    // 3000 by 1000 one in tiles.
    const bool tiled = target.width > edge || target.height > edge;
    if (! tiled || spillImage == nullptr || spillImage->isEmpty())
        return SpriteRenderer::renderSprites(target, dabs, useGreyScale, background, resetFramebuffer,
                                             releaseFramebuffer, erase);
    // The resize works on a clone, so the borrowed image keeps its size. A non-null scaledSpill is
    // also the signal for renderSpritesInRect to cut out a part per tile, which is why it is
    // dropped as soon as the pass is over.
    scaledSpill.reset(spillImage->clone());
    scaledSpill->resize(target.width, target.height, ResampleQuality::bilinear);
    const bool drawn = SpriteRenderer::renderSprites(target, dabs, useGreyScale, background, resetFramebuffer,
                                                     releaseFramebuffer, erase);
    scaledSpill.reset();
    return drawn;
}

bool SpriteRendererTextured_Spill::renderSpritesInRect(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs,
                                                       bool useGreyScale, const SxImageRgbaBytes* background,
                                                       SxRectF& dirtyRect, bool resetFramebuffer,
                                                       bool releaseFramebuffer, bool erase, const PathPoint& offset)
{
    if (scaledSpill == nullptr)
        return SpriteRenderer::renderSpritesInRect(target, dabs, useGreyScale, background, dirtyRect, resetFramebuffer,
                                                   releaseFramebuffer, erase, offset);
    // A tile of the tiled pass: the tile's part of the scaled spill image.
    SxHeldImage<SxImageRgbaBytes> tileSpill(new SxImageRgbaBytes(target.width, target.height));
    // The offset is the tile's origin negated, and the rectangle's edges are inclusive, hence the
    // -1. A tile 512 wide starting at x = 2048 has offset.x = -2048 and takes the columns 2048 to
    // 2559.
    tileSpill->copyRegion(*scaledSpill,
                          SxRectF(-offset.x, -offset.y, -offset.x + (float) target.width - 1.0f,
                                  -offset.y + (float) target.height - 1.0f),
                          PathPoint(0.0f, 0.0f));
    // setUpSpill reads the spillImage member, so the tile's part stands in for it during the draw.
    // The borrowed pointer must be put back before returning, because tileSpill dies with this
    // scope and would leave the member dangling.
    SxImageRgbaBytes* const own = spillImage;
    spillImage = tileSpill.get();
    const bool drawn = SpriteRenderer::renderSpritesInRect(target, dabs, useGreyScale, background, dirtyRect,
                                                           resetFramebuffer, releaseFramebuffer, erase, offset);
    spillImage = own;
    return drawn;
}

void SpriteRendererTextured_Spill::setUpExtraUniforms(SxImageRgbaBytes& target, bool resetFramebuffer, LocationMap& map)
{
    setUpSpill(target, resetFramebuffer, map);
}

// Shared by this class's setup and the charcoal one, which adds its own uniform afterwards. The
// parent's part runs first and returns early without a canvas; the light and spill values are sent
// either way.
void SpriteRendererTextured_Spill::setUpSpill(SxImageRgbaBytes& target, bool resetFramebuffer, LocationMap& map)
{
    SpriteRendererTextured::setUpExtraUniforms(target, resetFramebuffer, map);
    float direction[3], colour[4];
    lightNormal(lightAngle, lightHeight, direction);
    colorToShaderVector(lightColor, colour);
    // Depth is limited here and not in the constructor, so the member may hold any value: 1.7 is
    // sent as 1.
    setFloat(*program, "u_depth", std::clamp(depth, 0.0f, 1.0f));
    setVec3(*program, "lightNormal", direction);
    setVec4(*program, "lightColor", colour);
    setFloat(*program, "lightAdjuster", lightAdjuster);
    setFloat(*program, "shadowAdjuster", shadowAdjuster);
    // The resolution comes from the first sheet alone. Without a sheet or its atlas the uniform is
    // not sent.
    const SpriteSheet* first = sheets.empty() ? nullptr : sheets[0];
    if (first != nullptr && first->atlas != nullptr)
        setVec2(*program, "u_brush_tex_resolution", (float) first->atlas->width, (float) first->atlas->height);
    // The borrowed image has to be alive whenever a setup runs, since its pixels and size are read
    // here. With no image the two u_origImage uniforms are left alone.
    if (spillImage != nullptr && ! spillImage->isEmpty())
    {
        if (resetFramebuffer || spillTexture == 0)
        {
            deleteTexture(spillTexture);
            spillTexture = uploadTexture(spillUnit, spillImage->data, spillImage->width, spillImage->height);
        }
        else
            bindTexture(spillUnit, spillTexture);
        setInt(*program, "u_origImage", spillUnit);
        setVec2(*program, "u_origImageTextureResolution", (float) spillImage->width, (float) spillImage->height);
    }
    // The parent looks this up only when there is a canvas, while setSpillDabUniforms writes the
    // strength in both cases, so the location must also be fetched here.
    canvasStrengthLocation = program->uniformIndex("u_canvasTextureStrength");
    setFloat(*program, "u_spill", spill);
}

void SpriteRendererTextured_Spill::setSpriteUniforms(Sprite& dab, const LocationMap& map)
{
    setSpillDabUniforms(dab, map);
}

// The strength is sent before going to the parent because the parent's hook returns at once
// without a canvas. With one, the parent also handles the random canvas offset.
void SpriteRendererTextured_Spill::setSpillDabUniforms(Sprite& dab, const LocationMap& map)
{
    setCanvasStrength(dab);
    SpriteRendererTextured::setSpriteUniforms(dab, map);
}

void SpriteRendererTextured_Spill::releaseExtraResources(bool releaseFramebuffer)
{
    releaseSpill(releaseFramebuffer);
}

// The spill texture keeps to the same rule as the canvas texture: it lasts as long as the
// framebuffer is kept.
void SpriteRendererTextured_Spill::releaseSpill(bool releaseFramebuffer)
{
    SpriteRendererTextured::releaseExtraResources(releaseFramebuffer);
    if (releaseFramebuffer)
        deleteTexture(spillTexture);
}

void SpriteRendererTextured_Spill::releaseGlResources()
{
    deleteTexture(spillTexture);
    SpriteRendererTextured::releaseGlResources();
}

// ---- SpriteRendererCharcoal ----

SpriteRendererCharcoal::SpriteRendererCharcoal(const SpriteSheetList& sheetList, const SxImageAlphaByte* canvasImage,
                                               float scale, const PathPoint& offset, SxImageRgbaBytes* spillSource,
                                               float spillAmount)
    : SpriteRendererTextured_Spill(sheetList, canvasImage, scale, spillSource, spillAmount, 0.0f, 0.0f, 0.0f,
                                   packed::make(255, 255, 255, 255)),
      canvasOffset(offset)
{
}

juce::String SpriteRendererCharcoal::getFragmentShaderSource() const
{
    return charcoalFragmentSource();
}

// The light values are still sent by setUpSpill; the constructor fixed them at angle, height and
// depth 0 with a white light.
void SpriteRendererCharcoal::setUpExtraUniforms(SxImageRgbaBytes& target, bool resetFramebuffer, LocationMap& map)
{
    setUpSpill(target, resetFramebuffer, map);
    setVec2(*program, "canvasOffset", canvasOffset.x, canvasOffset.y);
}

// ---- The depth-only brushes ----

SpriteRendererDepthOnlyNormalBrush::SpriteRendererDepthOnlyNormalBrush(SxImageRgbaBytes* spillSource,
                                                                       const SpriteSheetList& sheetList, float angle,
                                                                       float height, float depthAmount,
                                                                       PackedColor colour)
    : SpriteRendererTextured_Spill(sheetList, nullptr, 1.0f, spillSource, 0.0f, angle, height, depthAmount, colour)
{
}

juce::String SpriteRendererDepthOnlyNormalBrush::getFragmentShaderSource() const
{
    return depthOnlyFragmentSource();
}

juce::String SpriteRendererDepthOnlyNormalBrush::getProgramFragmentShader() const
{
    return depthOnlyFragmentSource();
}

SpriteRendererDepthOnlyGrayNormalBrush::SpriteRendererDepthOnlyGrayNormalBrush(const SpriteSheetList& sheetList,
                                                                               float angle, float height,
                                                                               float depthAmount, PackedColor colour)
    : SpriteRendererDepthOnlyNormalBrush(nullptr, sheetList, angle, height, depthAmount, colour)
{
}

// Only the program's shader differs from the parent's. The constructor passes a null spill image,
// so renderSprites takes its direct route even for tiled targets.
juce::String SpriteRendererDepthOnlyGrayNormalBrush::getProgramFragmentShader() const
{
    return depthOnlyGrayFragmentSource();
}

// ---- SpriteRendererColorBrush ----

SpriteRendererColorBrush::SpriteRendererColorBrush(const SpriteSheetList& sheetList, float sepia)
    : SpriteRendererTextured(sheetList, nullptr, 1.0f), sepiaStrength(sepia)
{
}

// Tests the same condition as getFragmentShaderSource, so the vertex and fragment shaders are
// picked as a matching pair.
juce::String SpriteRendererColorBrush::getVertexShaderSource() const
{
    return hasCanvas() ? colorBrushCanvasVertexSource() : colorBrushVertexSource();
}

juce::String SpriteRendererColorBrush::getFragmentShaderSource() const
{
    return hasCanvas() ? colorBrushCanvasFragmentSource() : colorBrushFragmentSource();
}

bool SpriteRendererColorBrush::renderSpritesInRect(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs,
                                                   bool useGreyScale, const SxImageRgbaBytes* background,
                                                   SxRectF& dirtyRect, bool resetFramebuffer, bool releaseFramebuffer,
                                                   bool erase, const PathPoint& offset)
{
    // The dab hook gets no offset argument, so it is kept here, before the base call that draws
    // the dabs.
    passOffset = offset;
    return SpriteRenderer::renderSpritesInRect(target, dabs, useGreyScale, background, dirtyRect, resetFramebuffer,
                                               releaseFramebuffer, erase, offset);
}

// A name added, removed or moved here needs the same change in ColorBrushAttribute, as the values
// are sent by the enum's numbers.
void SpriteRendererColorBrush::bindExtraAttributes(GLProgram& shaderProgram)
{
    // The placement attributes at fixed locations after the pass's two, in the enum's order,
    // so none of them falls on the "a_tex_coords" slot that the pass fills and they do not read.
    for (const char* name : { "a_pivot", "a_translation", "a_orientation", "a_options", "a_texcoord", "a_color",
                              "a_opacity", "a_TextureStrength" })
        shaderProgram.addAttribute(name);
}

void SpriteRendererColorBrush::setUpExtraUniforms(SxImageRgbaBytes& target, bool resetFramebuffer, LocationMap& map)
{
    SpriteRendererTextured::setUpExtraUniforms(target, resetFramebuffer, map);
    setFloat(*program, "sepiaStrength", sepiaStrength);
    // Only the texture coordinates differ between the vertices of a dab and need an array. The
    // other placement attributes stay disabled as arrays, so the constant values set per dab hold
    // for all its vertices.
    glEnableVertexAttribArray(aTexcoord);
}

void SpriteRendererColorBrush::setSpriteUniforms(Sprite& dab, const LocationMap& map)
{
    SpriteRendererTextured::setSpriteUniforms(dab, map);
    float colour[4];
    colorToShaderVector(dab.color, colour);
    // The pivot is the dab's middle moved by its pivot offset: a width of 40 with an offset of 3
    // gives x = 23.
    glVertexAttrib2f(aPivot, dab.width / 2.0f + dab.pivotOffset.x, dab.height / 2.0f + dab.pivotOffset.y);
    // passOffset carries the dab into the tile's coordinates: position 2100 with an offset of
    // -2048 lands at 52.
    glVertexAttrib2f(aTranslation, dab.position.x + passOffset.x, dab.position.y + passOffset.y);
    // Rotations up to the threshold, in either direction, are sent as exactly 0.
    glVertexAttrib1f(aOrientation, std::abs(dab.rotation) > Sprite::smallestRotation ? dab.rotation : 0.0f);
    glVertexAttrib3fv(aOptions, dab.options);
    glVertexAttrib4fv(aColor, colour);
    glVertexAttrib1f(aOpacity, dab.opacity);
    glVertexAttrib1f(aTextureStrength, dab.value);
    // The pointer is only recorded here and is read at the draw call, so the dab's texCoords must
    // stay in place and unchanged until then. It counts as a memory address only while no buffer
    // is bound to GL_ARRAY_BUFFER.
    glVertexAttribPointer(aTexcoord, 2, GL_FLOAT, GL_FALSE, 0, dab.texCoords);
}

void SpriteRendererColorBrush::releaseExtraResources(bool releaseFramebuffer)
{
    // Undoes the enabling in setUpExtraUniforms on each release, whatever the flag says. Left
    // enabled, the array would still point into the last dab during later draws.
    glDisableVertexAttribArray(aTexcoord);
    SpriteRendererTextured::releaseExtraResources(releaseFramebuffer);
}
