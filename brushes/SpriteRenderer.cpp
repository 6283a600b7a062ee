/*
 * Draws lists of dabs into an image through OpenGL, in tiles when a side is longer than the tile
 * edge. The entry points take the render lock and end in runPass, which prepares a framebuffer,
 * textures and the program, draws the drawable dabs in list order, reads the pixels back and frees
 * what is not to be kept. The framebuffer, its size and the textures outlive a pass that does not
 * release them. A pass that does not reset therefore has to follow one that kept its framebuffer
 * at the same size, or it fails.
 */
#include "SpriteRenderer.h"
#include <algorithm>
#include <cmath>
#include <mutex>
#include "GLProgram.h"
#include "GLTexture.h"
#include "GPUImageOpenGLESContext.h"
#include "GPUQuadDrawing.h"
#include "GPUSpriteRenderLock.h"
#include "GPUTiledPassRunner.h"
#include "GPUTiles.h"
#include "MatrixMath.h"
#include "Sprite.h"
#include "SxBrush.h"
#include "SxImageRgbaBytes.h"
#include "SxTransform.h"
#include "shaders/ShaderSourceText.h"
#include "shaders/SpriteShaderSources.h"

// The framebuffer's size is held apart from the target's because the default-tip pass takes its
// width and height from the caller. The offset moves dabs from whole-image coordinates into those
// of a tile.
struct SpriteRenderer::PassShape
{
    int framebufferWidth = 0, framebufferHeight = 0;
    bool withDefaultTip = false;
    PathPoint offset { 0.0f, 0.0f };
};

namespace
{
    using HeldImage = SxHeldImage<SxImageRgbaBytes>;

    // Sets whichever framebuffer is bound to transparent black; the viewport does not limit
    // glClear.
    void clearBound()
    {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Zeroing the name makes a second call do nothing, so the failure path and the normal end may
    // both free the same object. The two helpers below work alike.
    void deleteTexture(GLuint& texture)
    {
        if (texture != 0)
            glDeleteTextures(1, &texture);
        texture = 0;
    }

    void deleteFramebuffer(GLuint& framebuffer)
    {
        if (framebuffer != 0)
            glDeleteFramebuffers(1, &framebuffer);
        framebuffer = 0;
    }

    void deleteBuffer(GLuint& buffer)
    {
        if (buffer != 0)
            glDeleteBuffers(1, &buffer);
        buffer = 0;
    }

    // The application-wide programs of the full-image steps. Made once, under a lock, and
    // never deleted: they belong to the one shared context, which lives as long as the process.
    enum class PassProgram
    {
        background,
        copy,
        readTexture,
        count
    };

    // Null when the program did not link. The failed program stays in the table, so later calls do
    // not compile it again. The first call for a kind builds it, so the shared context must be
    // current.
    GLProgram* sharedPassProgram(PassProgram kind)
    {
        static std::mutex lock;
        static GLProgram* programs[(int) PassProgram::count] = {};
        const std::lock_guard<std::mutex> guard(lock);
        GLProgram*& program = programs[(int) kind];
        if (program == nullptr)
        {
            const juce::String fragment = kind == PassProgram::background ? backgroundFragmentSource()
                                          : kind == PassProgram::copy     ? readbackFragmentSource()
                                                                          : passThroughFragmentShaderSource();
            program = new GLProgram(quadVertexSource(), fragment);
            program->addAttribute("position");
            program->addAttribute("inputTextureCoordinate");
            program->link();
        }
        return program->isLinked() ? program : nullptr;
    }

    // The whole viewport, drawn from the texture on the background unit with the program.
    void drawFullQuad(GLProgram& program, GLuint texture)
    {
        // Clip corner (-1, -1) is paired with texture corner (0, 0), so the texture's first row
        // goes to the framebuffer's first row and nothing is flipped.
        static const GLfloat positions[8] = { -1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f };
        static const GLfloat coordinates[8] = { 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f };
        program.use();
        // With blending off the texture's values replace what is there, alpha included.
        glDisable(GL_BLEND);
        const GLint position = program.attributeIndex("position"), coordinate = program.attributeIndex("inputTextureCoordinate");
        drawTexturedQuad(position, coordinate, positions, coordinates, texture, SpriteRenderer::backgroundTextureUnit,
                         program.uniformIndex("inputImageTexture"));
        // An enabled array stays enabled for later draws with other programs, so both are switched
        // off again.
        glDisableVertexAttribArray((GLuint) position);
        glDisableVertexAttribArray((GLuint) coordinate);
    }

    // The image drawn through the program into a temporary framebuffer of its size and read
    // back into it; false, the image untouched, when that framebuffer cannot be made.
    bool drawTextureThroughProgram(GLuint texture, SxImageRgbaBytes& image, GLProgram* program)
    {
        GLuint framebuffer = 0, target = 0;
        if (program == nullptr || ! createFramebuffer(image.width, image.height, framebuffer, target))
            return false;
        glViewport(0, 0, image.width, image.height);
        drawFullQuad(*program, texture);
        // Has to come before the unbinding below, since glReadPixels reads from the bound
        // framebuffer.
        glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.data);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        deleteTexture(target);
        deleteFramebuffer(framebuffer);
        return true;
    }

    // 250 × 250 white, its alpha the plain brush tip of that diameter, softness 0.15.
    SxImageRgbaBytes* makeDefaultTipAtlas()
    {
        SxBrush brush;
        brush.size = (float) SpriteRenderer::defaultTipDiameter;
        brush.softness = 0.15f;
        brush.opacity = 1.0f;
        brush.updateBrushImage();
        const SxImageAlphaByte& tip = brush.getBrushImage(1.0f, 0.0f);
        const int edge = SpriteRenderer::defaultTipDiameter;
        auto* atlas = new SxImageRgbaBytes(edge, edge);
        // The loops stop at the smaller of the two images, so a tip that is not exactly 250 pixels
        // on a side is not read past its edge.
        for (int y = 0; y < std::min(edge, tip.height); ++y)
        {
            uint8_t* pixel = atlas->getLinePointer(y);
            const uint8_t* alpha = tip.getLinePointer(y);
            for (int x = 0; x < std::min(edge, tip.width); ++x, pixel += 4)
            {
                // The bytes are in A, R, G, B order at this point, so the tip's shape goes into
                // byte 0.
                pixel[0] = alpha[x];
                pixel[1] = pixel[2] = pixel[3] = 255;
            }
        }
        return atlas;
    }
}

// ---- Free functions ----

SxRectF dabBounds(const Sprite& dab)
{
    // A dab at (10, 20) of size 30 × 40 gets the centre (25.5, 40.5) and the size 31 × 41 before
    // it is turned, so the box reaches one pixel beyond the quad's own size.
    const PathPoint centre(dab.position.x + (dab.width + 1.0f) / 2.0f, dab.position.y + (dab.height + 1.0f) / 2.0f);
    const PathPoint size(std::trunc(dab.width + 1.0f), std::trunc(dab.height + 1.0f));
    SxTransform box(centre, dab.rotation, size);
    box.updateCorners();
    return box.getBoundingBox();
}

// Edges are inclusive pixel indices and round outwards, so partly covered pixels stay in. On a 100
// × 50 image, (-3.2, 4.6) to (120, 30.1) becomes (0, 4) to (99, 31).
SxRectF clipDirtyRect(const SxRectF& rect, int width, int height) noexcept
{
    if (rect.left > rect.right || rect.top > rect.bottom || width < 1 || height < 1)
        return SxRectF::empty();
    const SxRectF clipped(std::max(0.0f, std::floor(rect.left)), std::max(0.0f, std::floor(rect.top)),
                          std::min((float) (width - 1), std::ceil(rect.right)),
                          std::min((float) (height - 1), std::ceil(rect.bottom)));
    // A rect wholly off the image ends with its edges crossed, such as left 150 against right 99.
    if (clipped.left > clipped.right || clipped.bottom < clipped.top)
        return SxRectF::empty();
    return clipped;
}

// On success the new framebuffer is left bound and the caller owns both names; on failure both are
// 0 and no framebuffer is bound. The names passed in are overwritten without being deleted, so the
// caller must have freed the old objects first.
bool createFramebuffer(int width, int height, GLuint& framebuffer, GLuint& texture)
{
    framebuffer = texture = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    checkGlError();
    if (framebuffer != 0)
    {
        texture = createLinearClampTexture();
        checkGlError();
    }
    if (texture != 0)
    {
        // Null data only reserves storage; the pixels are undefined until something clears or
        // draws them.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            return true;
    }
    // Drawing into an incomplete framebuffer draws nothing and reads back undefined pixels.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    deleteTexture(texture);
    deleteFramebuffer(framebuffer);
    checkGlError();
    return false;
}

bool drawBackgroundIntoFramebuffer(GLuint framebuffer, const SxImageRgbaBytes& image)
{
    GLProgram* program = sharedPassProgram(PassProgram::background);
    if (program == nullptr)
        return false;
    // glTexImage2D fills the texture bound on the active unit, so the unit has to be chosen before
    // the texture is made and filled.
    glActiveTexture(GL_TEXTURE0 + SpriteRenderer::backgroundTextureUnit);
    GLuint texture = createLinearClampTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The viewport takes the image's size and is left that way, which is why prepareDrawing sets
    // it again for the dabs.
    glViewport(0, 0, image.width, image.height);
    clearBound();
    drawFullQuad(*program, texture);
    deleteTexture(texture);
    return true;
}

bool drawBackgroundRectIntoFramebuffer(GLuint framebuffer, const SxImageRgbaBytes& image, const SxRectF& rect)
{
    if (rect == SxRectF::ofImage(image.width, image.height))
        return drawBackgroundIntoFramebuffer(framebuffer, image);
    // Edges are inclusive, hence the + 1: left 10 and right 19 make a width of 10.
    const int w = (int) (rect.right - rect.left + 1.0f), h = (int) (rect.bottom - rect.top + 1.0f);
    if (w < 1 || h < 1)
        return false;
    HeldImage part(new SxImageRgbaBytes(w, h));
    // The cut-out starts at (0, 0) of its own image, so it is drawn at the framebuffer's origin
    // and not at the rect's place.
    part->copyRegion(image, rect, PathPoint(0.0f, 0.0f));
    return drawBackgroundIntoFramebuffer(framebuffer, *part);
}

// Works in a framebuffer the caller has made, which should be at least the image's size, and
// leaves none bound. The texture must not be that framebuffer's own attachment: GL leaves the
// result undefined when a draw samples the texture it writes.
bool drawTextureQuad(GLuint texture, SxImageRgbaBytes& image, GLuint framebuffer)
{
    GLProgram* program = sharedPassProgram(PassProgram::copy);
    if (program == nullptr)
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, image.width, image.height);
    drawFullQuad(*program, texture);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.data);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

bool copyFramebufferToImage(GLuint texture, SxImageRgbaBytes& image)
{
    GLuint framebuffer = 0, target = 0;
    // The program is checked first, so when it did not link no framebuffer is made that would need
    // freeing.
    if (sharedPassProgram(PassProgram::copy) == nullptr || ! createFramebuffer(image.width, image.height, framebuffer, target))
        return false;
    const bool drawn = drawTextureQuad(texture, image, framebuffer);
    deleteTexture(target);
    deleteFramebuffer(framebuffer);
    return drawn;
}

bool readTextureIntoImage(GLuint texture, SxImageRgbaBytes& image)
{
    return drawTextureThroughProgram(texture, image, sharedPassProgram(PassProgram::readTexture));
}

// Reading the error flag also clears it, so an error from one step does not turn up at a later
// check.
GLenum checkGlError()
{
    return glGetError();
}

// ---- SpriteRenderer ----

SpriteRenderer::SpriteRenderer(const SpriteSheetList& sheetList) : sheets(sheetList)
{
    // The tip is only built in memory here; uploadDefaultTip sends it to GL in the first
    // default-tip pass.
    auto* atlas = makeDefaultTipAtlas();
    defaultSheet.setAtlasImage(atlas, false);
    SpriteSheetCell cell;
    cell.name = "Brush";
    cell.left = cell.top = 0.0f;
    // Inclusive edges: 0 to 249 spans the atlas's 250 pixels.
    cell.right = cell.bottom = (float) (defaultTipDiameter - 1);
    defaultSheet.addCell(cell, 0);
    defaultSheet.setAtlasImage(atlas, true); // R,G,B,A for upload, after the average colour
}

SpriteRenderer::~SpriteRenderer()
{
    const ScopedSpriteRenderLock lock(spriteRenderLock());
    // Without the context (held by another thread) the GL objects cannot be freed from here.
    const ContextHold context;
    if (context)
        releaseGlResources();
    // Dropped here while the lock, and the context if it was granted, are still held; as a plain
    // member it would be destroyed after both had been given up.
    program.reset();
}

// Can come out below 1 when the reported limit is small; renderSprites then fails without drawing.
int SpriteRenderer::getTileEdge()
{
    return reportedTextureLimit(GPUImageOpenGLESContext::getMaxTextureSize()) - tileHeadroom;
}

juce::String SpriteRenderer::getVertexShaderSource() const
{
    return spriteVertexSource();
}

juce::String SpriteRenderer::getFragmentShaderSource() const
{
    return spriteFragmentSource();
}

bool SpriteRenderer::renderSprites(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, bool useGreyScale,
                                   const SxImageRgbaBytes* background, bool resetFramebuffer, bool releaseFramebuffer,
                                   bool erase)
{
    // renderSpritesInRect takes the same lock again on this thread, so the lock has to allow
    // nesting.
    const ScopedSpriteRenderLock lock(spriteRenderLock());
    // An empty target counts as done, not as a failure.
    if (target.isEmpty() || target.width < 1 || target.height < 1)
        return true;
    // Held across all tiles, so a refused context stops the call before anything changed.
    const ContextHold context;
    if (! context)
        return false;
    const int edge = getTileEdge();
    if (edge < 1)
        return false;
    if (target.width <= edge && target.height <= edge)
    {
        // Filled by the pass and then dropped, as this entry point does not report the painted
        // area.
        SxRectF dirtyRect;
        return renderSpritesInRect(target, dabs, useGreyScale, background, dirtyRect, resetFramebuffer,
                                   releaseFramebuffer, erase, PathPoint(0.0f, 0.0f));
    }
    // Each tile resets and releases its own framebuffer, so the caller's two framebuffer flags
    // have no effect on this path.
    return renderInTiles(target, dabs, useGreyScale, background, erase, edge);
}

bool SpriteRenderer::renderInTiles(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, bool useGreyScale,
                                   const SxImageRgbaBytes* background, bool erase, int tileEdge)
{
    const GPUTilePlan plan = planTiles({ (float) target.width, (float) target.height }, 0.0f, tileEdge, tileEdge, tileEdge);
    if (plan.isRefused())
        return false;
    const SxImageRgbaBytes& backgroundSource = background != nullptr ? *background : target;
    // Tiles do not overlap, so the results together take one target's memory; they are
    // written back only once every tile has drawn, so a failed tile changes nothing.
    std::vector<std::pair<SxRectF, HeldImage>> painted;
    for (int column = 0; column < plan.counts.columns; ++column)
        for (int row = 0; row < plan.counts.rows; ++row)
        {
            const SxRectF rect = plan.tile(column, row).inner;
            const int w = (int) (rect.right - rect.left) + 1, h = (int) (rect.bottom - rect.top) + 1;
            HeldImage tile(new SxImageRgbaBytes(w, h)), tileBackground(new SxImageRgbaBytes(w, h));
            // Each tile starts as a copy of its part of the target, so the target itself is not
            // written while tiles are still being drawn.
            tile->copyRegion(target, rect, PathPoint(0.0f, 0.0f));
            tileBackground->copyRegion(backgroundSource, rect, PathPoint(0.0f, 0.0f));
            SxRectF dirtyRect = rect;
            // The whole dab list goes to each tile, and the offset brings it into tile
            // coordinates: in a tile whose left edge is 4000, a dab at x = 4010 is drawn at x =
            // 10. What falls outside the tile is clipped by GL.
            if (! renderSpritesInRect(*tile, dabs, useGreyScale, tileBackground.get(), dirtyRect, true, true, erase,
                                      PathPoint(-rect.left, -rect.top)))
                return false;
            painted.emplace_back(rect, std::move(tile));
        }
    // The largest area a tile can have, used as the source for all of them; a smaller tile relies
    // on copyRegion to clip it.
    const SxRectF whole((float) 0, (float) 0, (float) (tileEdge - 1), (float) (tileEdge - 1));
    for (const auto& [rect, tile] : painted)
        target.copyRegion(*tile, whole, PathPoint(rect.left, rect.top));
    return true;
}

// The dirty rect is output only: runPass empties it before anything else and then sets it to the
// clipped area of the drawable dabs.
bool SpriteRenderer::renderSpritesInRect(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, bool useGreyScale,
                                         const SxImageRgbaBytes* background, SxRectF& dirtyRect, bool resetFramebuffer,
                                         bool releaseFramebuffer, bool erase, const PathPoint& offset)
{
    const ScopedSpriteRenderLock lock(spriteRenderLock());
    PassShape shape;
    shape.framebufferWidth = target.width;
    shape.framebufferHeight = target.height;
    shape.offset = offset;
    return runPass(target, dabs, useGreyScale, background, dirtyRect, resetFramebuffer, releaseFramebuffer, erase, shape);
}

bool SpriteRenderer::renderSpritesWithDefaultTip(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, int width,
                                                 int height, bool useGreyScale, const SxImageRgbaBytes* background,
                                                 SxRectF& dirtyRect, bool resetFramebuffer, bool releaseFramebuffer,
                                                 bool erase)
{
    const ScopedSpriteRenderLock lock(spriteRenderLock());
    if (width < 1 || height < 1)
        return true;
    // The full read writes width × height pixels into the target's memory.
    if ((int64_t) width * height > (int64_t) target.width * target.height)
        return false;
    // This alters the caller's dabs: after the call they still hold cell 0 and its texture
    // coordinates. Without it isDrawable would refuse dabs with another cell index.
    for (Sprite* dab : dabs)
        if (dab != nullptr)
            dab->setCell(defaultSheet, 0);
    PassShape shape;
    shape.framebufferWidth = width;
    shape.framebufferHeight = height;
    shape.withDefaultTip = true;
    return runPass(target, dabs, useGreyScale, background, dirtyRect, resetFramebuffer, releaseFramebuffer, erase, shape);
}

// Both coveredRect and drawDabs ask this, so the dirty rect is built from the same dabs that get
// drawn. Keep any new condition here and not in one of the two loops.
bool SpriteRenderer::isDrawable(const Sprite* dab, bool withDefaultTip) const noexcept
{
    if (dab == nullptr || ! dab->hasPlaceableNumbers())
        return false;
    // The default sheet has a single cell, and the dab's sheetIndex is not looked at in this kind
    // of pass.
    if (withDefaultTip)
        return dab->cellIndex == 0;
    // Negative indices are refused before the cast, which would turn -1 into a huge unsigned
    // number.
    if (dab->sheetIndex < 0 || (size_t) dab->sheetIndex >= sheets.size())
        return false;
    const SpriteSheet* sheet = sheets[(size_t) dab->sheetIndex];
    return sheet != nullptr && sheet->isDrawableCell(dab->cellIndex);
}

// The one pass behind all entry points. A failure while preparing or reading back goes through
// failPass, after which no framebuffer is left and the next pass must reset. A refused context
// returns earlier and leaves the GL objects as they were.
bool SpriteRenderer::runPass(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, bool useGreyScale,
                             const SxImageRgbaBytes* background, SxRectF& dirtyRect, bool resetFramebuffer,
                             bool releaseFramebuffer, bool erase, const PassShape& shape)
{
    const int w = target.width, h = target.height;
    dirtyRect = SxRectF::empty();
    // Nothing to paint; the projection would divide by the empty size.
    if (target.isEmpty() || w < 1 || h < 1)
        return true;
    const ContextHold context;
    if (! context)
        return false;
    // Frees what an earlier pass may have kept; createFramebuffer would otherwise overwrite those
    // names and leak the objects.
    if (resetFramebuffer)
        releaseGlResources();
    targetSize = PathPoint((float) w, (float) h, 1.0f);
    // Set before the steps that can fail, so after a failed pass it may still name an area; the
    // return value decides whether that area was painted.
    dirtyRect = clipDirtyRect(coveredRect(dabs, shape.withDefaultTip), w, h);
    // The longer side measured against 1024: a 2048 × 1000 target gives 2.
    strokeScale = (float) std::max(w, h) / 1024.0f;

    if (! prepareFramebuffer(background, resetFramebuffer, shape.framebufferWidth, shape.framebufferHeight)
        || ! prepareDrawing(background == nullptr && resetFramebuffer, resetFramebuffer, shape))
        return failPass();
    // Comes before the extra uniforms because glUniform calls act on the program in use.
    useProgram(target, useGreyScale, erase, shape);
    LocationMap map;
    setUpExtraUniforms(target, resetFramebuffer, map);
    enterLocations(map);
    glEnableVertexAttribArray((GLuint) map[LocationMap::aPos]);
    glEnableVertexAttribArray((GLuint) map[LocationMap::aTc]);
    checkGlError();

    drawDabs(target, dabs, map, shape);

    glDisableVertexAttribArray((GLuint) map[LocationMap::aPos]);
    glDisableVertexAttribArray((GLuint) map[LocationMap::aTc]);
    glDisable(GL_BLEND);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Hooks run around each dab's draw and could leave another framebuffer bound, while readBack
    // reads from the bound one.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (! readBack(target, useGreyScale, releaseFramebuffer, dirtyRect, shape))
        return failPass();
    endPass(releaseFramebuffer, shape);
    checkGlError();
    return true;
}

// Dabs that isDrawable refuses add nothing, so one with an infinite position cannot stretch the
// area over the whole image.
SxRectF SpriteRenderer::coveredRect(const std::vector<Sprite*>& dabs, bool withDefaultTip) const
{
    SxRectF covered;
    for (const Sprite* dab : dabs)
        if (isDrawable(dab, withDefaultTip))
            covered.expandToInclude(dabBounds(*dab));
    return covered;
}

// Returns false each time, so that runPass can clean up and report the failure in one statement.
bool SpriteRenderer::failPass()
{
    // Whatever the pass made is dropped: a later pass must not continue from it.
    releaseGlResources();
    releaseExtraResources(true);
    glDisable(GL_BLEND);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    checkGlError();
    return false;
}

bool SpriteRenderer::prepareDrawing(bool clearAgain, bool resetFramebuffer, const PassShape& shape)
{
    // Needed on each pass: drawing a background changes the viewport, and a continuing pass may
    // follow other drawing in the shared context.
    glViewport(0, 0, shape.framebufferWidth, shape.framebufferHeight);
    if (shape.withDefaultTip)
        uploadDefaultTip();
    else
        sheets.uploadTextures(resetFramebuffer);
    if (clearAgain)
        clearBound();
    return prepareProgram();
}

void SpriteRenderer::useProgram(const SxImageRgbaBytes& target, bool useGreyScale, bool erase, const PassShape& shape)
{
    Matrix4 projection;
    // Maps x from 0 to width and y from 0 to height onto -1 to 1: in a width of 1000, x = 250
    // becomes -0.5. The y axis is not flipped, so image row 0 lands on framebuffer row 0, which
    // glReadPixels returns first.
    orthographicMatrix4(&projection, 0.0f, (float) shape.framebufferWidth, 0.0f, (float) shape.framebufferHeight, -1.0f, 1.0f);
    program->use();
    // The shaders declare the switch as a float: an integer upload would be refused.
    glUniform1f(program->uniformIndex("u_do_use_grey_scale"), useGreyScale ? 1.0f : 0.0f);
    glUniformMatrix4fv(program->uniformIndex("u_projection_mat"), 1, GL_FALSE, projection.m);
    glActiveTexture(GL_TEXTURE0 + SpriteSheetList::atlasTextureUnit);
    // A sampler uniform takes the plain unit number, not GL_TEXTURE0 plus that number.
    glUniform1i(program->uniformIndex("u_brushTexture"), SpriteSheetList::atlasTextureUnit);
    applyBlendMode(erase);
    glUniform2f(program->uniformIndex("u_resolution"), (float) target.width, (float) target.height);
}

// GL reports location -1 for a uniform the linked program does not use and ignores uploads to it,
// so a shader may leave out uniforms from this list.
void SpriteRenderer::enterLocations(LocationMap& map) const
{
    map.set(LocationMap::aPos, program->attributeIndex("a_position"));
    map.set(LocationMap::aTc, program->attributeIndex("a_tex_coords"));
    const std::pair<LocationMap::Key, const char*> uniforms[] = {
        { LocationMap::uModelMatrix, "u_model_mat" }, { LocationMap::uBrushTexture, "u_brushTexture" },
        { LocationMap::uColor, "u_color" },           { LocationMap::uColor2, "u_color2" },
        { LocationMap::uColor3, "u_color3" },         { LocationMap::uOpacity, "u_opacity" },
        { LocationMap::uPos, "u_pos" },               { LocationMap::uOptions, "u_options" },
    };
    for (const auto& [key, name] : uniforms)
        map.set(key, program->uniformIndex(name));
}

bool SpriteRenderer::prepareFramebuffer(const SxImageRgbaBytes* background, bool resetFramebuffer, int width, int height)
{
    if (! resetFramebuffer)
    {
        // A continuing pass draws on the previous pass's pixels: they must be there, at this size.
        if (framebuffer == 0 || framebufferWidth != width || framebufferHeight != height)
            return false;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        return true;
    }
    if (! createFramebuffer(width, height, framebuffer, framebufferTexture))
        return false;
    // Recorded only once the framebuffer exists; a continuing pass compares its own size with
    // these two.
    framebufferWidth = width;
    framebufferHeight = height;
    // The background is drawn at its own size from the framebuffer's origin, so a smaller one
    // leaves the rest transparent.
    if (background != nullptr && ! background->isEmpty())
        return drawBackgroundIntoFramebuffer(framebuffer, *background);
    clearBound();
    return true;
}

bool SpriteRenderer::prepareProgram()
{
    // Built in the first pass and kept, since releaseGlResources does not touch it. The shader
    // sources are therefore read once, and a program that failed to link makes later passes of
    // this renderer fail as well.
    if (program == nullptr)
    {
        program = std::make_unique<GLProgram>(getProgramVertexShader(), getProgramFragmentShader());
        program->addAttribute("a_position");
        program->addAttribute("a_tex_coords");
        bindExtraAttributes(*program);
        program->link();
    }
    return program->isLinked();
}

void SpriteRenderer::uploadDefaultTip()
{
    glActiveTexture(GL_TEXTURE0 + SpriteSheetList::atlasTextureUnit);
    // A continuing default-tip pass finds the texture still there and skips the upload.
    if (! defaultTipUploaded || defaultTipTexture == 0)
    {
        const SxImageRgbaBytes& atlas = *defaultSheet.atlas;
        defaultTipTexture = createLinearClampTexture();
        // GL_RGBA fits because the constructor has already put the atlas into R, G, B, A order.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, atlas.width, atlas.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, atlas.data);
        defaultTipUploaded = true;
        defaultSheet.textureId = defaultTipTexture;
    }
    // Needed on both paths: the dabs get no sheet list in this pass and so bind no texture
    // themselves.
    glBindTexture(GL_TEXTURE_2D, defaultTipTexture);
}

void SpriteRenderer::drawDabs(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, const LocationMap& map,
                              const PassShape& shape)
{
    // The default tip is bound once for all dabs; otherwise each dab binds its own sheet.
    SpriteSheetList* sheetList = shape.withDefaultTip ? nullptr : &sheets;
    // List order is painting order. Blending makes the result depend on it, so the dabs must not
    // be grouped by sheet to save texture binds.
    for (Sprite* dab : dabs)
        if (isDrawable(dab, shape.withDefaultTip))
            dab->draw(*program, *this, target, sheetList, map, shape.offset);
}

// The pixels come back in one of three ways. Grey scale with release draws the framebuffer's
// texture through the copy program into the target; grey scale without release reads only the
// dirty rectangle and reorders its bytes; without grey scale the whole framebuffer is read as it
// stands, in R, G, B, A order.
bool SpriteRenderer::readBack(SxImageRgbaBytes& target, bool useGreyScale, bool releaseFramebuffer,
                              const SxRectF& dirtyRect, const PassShape& shape)
{
    if (releaseFramebuffer)
    {
        // The dabs are drawn by now, so the atlases can go before the copy below asks for another
        // framebuffer of the target's size.
        if (! shape.withDefaultTip)
            sheets.deleteTextures();
        if (useGreyScale)
            return copyFramebufferToImage(framebufferTexture, target);
    }
    else if (useGreyScale)
    {
        // Pixels outside the rectangle keep their old bytes, so the target must already hold the
        // result of the earlier passes.
        readRectangle(target, dirtyRect, shape.framebufferWidth, shape.framebufferHeight);
        return true;
    }
    // Writes width × height × 4 bytes. renderSpritesWithDefaultTip checks that the target has
    // room; in the other passes the framebuffer has the target's own size.
    glReadPixels(0, 0, shape.framebufferWidth, shape.framebufferHeight, GL_RGBA, GL_UNSIGNED_BYTE, target.data);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void SpriteRenderer::readRectangle(SxImageRgbaBytes& target, const SxRectF& rect, int framebufferWidthNow,
                                   int framebufferHeightNow)
{
    // The same coordinates index the framebuffer and the image, so the rect is cut to the smaller
    // of the two on each axis.
    const SxRectF inside = clipDirtyRect(rect, std::min(target.width, framebufferWidthNow),
                                         std::min(target.height, framebufferHeightNow));
    if (inside.right < inside.left || inside.bottom < inside.top)
        return;
    const int left = (int) inside.left, top = (int) inside.top;
    const int rw = (int) (inside.right - inside.left + 1.0f), rh = (int) (inside.bottom - inside.top + 1.0f);
    rectangleBuffer.resize((size_t) rw * (size_t) rh * 4);
    glReadPixels(left, top, rw, rh, GL_RGBA, GL_UNSIGNED_BYTE, rectangleBuffer.data());
    for (int y = 0; y < rh; ++y)
    {
        const uint8_t* from = rectangleBuffer.data() + (size_t) y * (size_t) rw * 4;
        uint8_t* to = target.getLinePointer(top + y) + (size_t) left * 4;
        for (int x = 0; x < rw; ++x, from += 4, to += 4)
        {
            // GL delivers R, G, B, A and the image holds A, R, G, B: bytes 10, 20, 30, 255 are
            // stored as 255, 10, 20, 30.
            to[0] = from[3];
            to[1] = from[0];
            to[2] = from[1];
            to[3] = from[2];
        }
    }
}

void SpriteRenderer::endPass(bool releaseFramebuffer, const PassShape& shape)
{
    deleteBuffer(vertexBuffer);
    deleteBuffer(indexBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Without release the framebuffer and the tip or sheet textures stay alive, which is what lets
    // the next pass draw on without a reset.
    if (releaseFramebuffer)
    {
        deleteTexture(framebufferTexture);
        deleteFramebuffer(framebuffer);
        framebufferWidth = framebufferHeight = 0;
        if (shape.withDefaultTip)
        {
            deleteTexture(defaultTipTexture);
            defaultTipUploaded = false;
            defaultSheet.textureId = 0;
        }
    }
    // Only the default-tip pass keeps its rectangle buffer from pass to pass.
    if (releaseFramebuffer || ! shape.withDefaultTip)
        std::vector<uint8_t>().swap(rectangleBuffer);
    releaseExtraResources(releaseFramebuffer);
}

// Replaces the pass's two buffers, which last until the next upload or endPass. The indices are 32
// bits wide, so a draw from them has to name GL_UNSIGNED_INT.
void SpriteRenderer::uploadGeometry(const std::vector<SheetVertex>& vertices, const std::vector<int32_t>& indices)
{
    deleteBuffer(vertexBuffer);
    deleteBuffer(indexBuffer);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // glBufferData copies the data, so the caller's vectors need not outlive this call.
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr) (vertices.size() * sizeof(SheetVertex)), vertices.data(), GL_STATIC_DRAW);
    // Unbound again because glVertexAttribPointer would take a client pointer as an offset into a
    // bound buffer; a draw that uses these buffers has to bind them itself.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr) (indices.size() * sizeof(int32_t)), indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    checkGlError();
}

// May be called repeatedly, as the helpers skip names that are 0, but needs the context current.
// The program is kept for the next pass, and resources of derived renderers are left to
// releaseExtraResources.
void SpriteRenderer::releaseGlResources()
{
    deleteBuffer(vertexBuffer);
    deleteBuffer(indexBuffer);
    sheets.deleteTextures();
    deleteTexture(defaultTipTexture);
    defaultTipUploaded = false;
    defaultSheet.textureId = 0;
    if (framebuffer != 0)
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    deleteTexture(framebufferTexture);
    deleteFramebuffer(framebuffer);
    framebufferWidth = framebufferHeight = 0;
}

void SpriteRenderer::applyBlendMode(bool erase)
{
    glEnable(GL_BLEND);
    if (erase)
        glBlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE);
}
