#pragma once
#include <GLES2/gl2.h>
#include <memory>
#include <vector>
#include <juce_core/juce_core.h>
#include "LocationMap.h"
#include "SpriteSheet.h"
#include "SxImageTypes.h"
#include "SxPathPoint.h"

class GLProgram;
class Sprite;
class SxImageRgbaBytes;

// Paints a vector of dabs onto an image on the GPU: an offscreen framebuffer of the target's
// size, cleared or started from a background image, every dab drawn as one textured quad and
// blended by the renderer's blend mode, then read back into the target. Targets larger than
// the GPU allows are cut into tiles that each draw all the dabs shifted into them.
//
// Every pass takes the shared GL context itself (and the sprite render lock). A pass that
// cannot be made (the context unavailable or held by another thread, a framebuffer GL will not
// draw into, a program that does not link, a continuing pass without a framebuffer of the
// target's size) returns false and leaves the target as it was. An empty target is painted at
// once: nothing to do.
//
// Image row 0 is framebuffer row 0: nothing is flipped. Read-backs give A,R,G,B pixels when
// useGreyScale is set; without it the target receives the framebuffer's R,G,B,A bytes as they
// are. Dabs whose sheet or cell does not exist are skipped. Brush variants change the shaders,
// blending and per-dab state through the virtual hooks.
class SpriteRenderer
{
public:
    // Tiles keep this much below the GPU's maximum texture size.
    static constexpr int tileHeadroom = 96;
    static constexpr int defaultTipDiameter = 250;
    static constexpr int backgroundTextureUnit = 1;

    // Copies the list and builds the default circular tip; makes no GL call.
    explicit SpriteRenderer(const SpriteSheetList& sheetList);
    // Takes the context, frees every GL object of the renderer and its program.
    virtual ~SpriteRenderer();
    SpriteRenderer(const SpriteRenderer&) = delete;
    SpriteRenderer& operator=(const SpriteRenderer&) = delete;

    // The whole target in one pass, or in tiles of edge getTileEdge() (each its own reset and
    // released pass; the caller's flags then do not apply). background null: cleared to 0.
    virtual bool renderSprites(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, bool useGreyScale,
                               const SxImageRgbaBytes* background, bool resetFramebuffer, bool releaseFramebuffer,
                               bool erase);
    // One pass over the target. dirtyRect receives the pixels the dabs cover (clipped to the
    // target; the empty value when none). A pass without reset draws on top of the previous
    // pass's framebuffer and textures; without release it keeps them for the next.
    virtual bool renderSpritesInRect(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, bool useGreyScale,
                                     const SxImageRgbaBytes* background, SxRectF& dirtyRect, bool resetFramebuffer,
                                     bool releaseFramebuffer, bool erase, const PathPoint& offset);
    // A pass with every dab pointed at the default tip, into a framebuffer of width × height
    // (at most the target's pixels); the dirty rectangle, "u_resolution" and strokeScale keep
    // the target's size.
    virtual bool renderSpritesWithDefaultTip(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, int width,
                                             int height, bool useGreyScale, const SxImageRgbaBytes* background,
                                             SxRectF& dirtyRect, bool resetFramebuffer, bool releaseFramebuffer,
                                             bool erase);

    virtual juce::String getVertexShaderSource() const;
    virtual juce::String getFragmentShaderSource() const;
    // The texts the program is built from; by default the two above.
    virtual juce::String getProgramVertexShader() const { return getVertexShaderSource(); }
    virtual juce::String getProgramFragmentShader() const { return getFragmentShaderSource(); }

    // Hooks, by default empty: before the link; before the dabs; around each dab's draw; at
    // the end of a pass.
    virtual void bindExtraAttributes(GLProgram&) {}
    virtual void setUpExtraUniforms(SxImageRgbaBytes& /*target*/, bool /*resetFramebuffer*/, LocationMap&) {}
    virtual void setSpriteUniforms(Sprite&, const LocationMap&) {}
    virtual void afterSpriteDrawn(Sprite&, const LocationMap&) {}
    virtual void releaseExtraResources(bool /*releaseFramebuffer*/) {}

    // Static vertex and index buffers of the vertices and indices (the dab pass draws from
    // client memory and only deletes these). Needs the context current.
    virtual void uploadGeometry(const std::vector<SheetVertex>& vertices, const std::vector<int32_t>& indices);
    virtual void setOption1(bool on) { option1 = on; }
    virtual void setOption2(bool on) { option2 = on; }
    virtual SpriteSheet& getSpriteSheet() { return defaultSheet; }
    // Deletes the buffers, atlas textures, the default tip's texture and the framebuffer.
    // Needs the context current.
    virtual void releaseGlResources();
    // Blending on. Erase: destination × (1 − source alpha) in every channel; otherwise colour
    // over by source alpha and alpha accumulated as 1 − destination alpha.
    virtual void applyBlendMode(bool erase);

    // The tile edge of renderSprites: the GPU's maximum texture size (as reported, see
    // ScopedReportedTextureLimit) less the headroom.
    static int getTileEdge();

protected:
    struct PassShape;
    bool runPass(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, bool useGreyScale,
                 const SxImageRgbaBytes* background, SxRectF& dirtyRect, bool resetFramebuffer, bool releaseFramebuffer,
                 bool erase, const PassShape& shape);
    bool renderInTiles(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, bool useGreyScale,
                       const SxImageRgbaBytes* background, bool erase, int tileEdge);
    SxRectF coveredRect(const std::vector<Sprite*>& dabs, bool withDefaultTip) const;
    bool failPass();
    bool prepareFramebuffer(const SxImageRgbaBytes* background, bool resetFramebuffer, int width, int height);
    bool prepareDrawing(bool clearAgain, bool resetFramebuffer, const PassShape& shape);
    bool prepareProgram();
    void useProgram(const SxImageRgbaBytes& target, bool useGreyScale, bool erase, const PassShape& shape);
    void enterLocations(LocationMap& map) const;
    void uploadDefaultTip();
    void drawDabs(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, const LocationMap& map,
                  const PassShape& shape);
    bool readBack(SxImageRgbaBytes& target, bool useGreyScale, bool releaseFramebuffer, const SxRectF& dirtyRect,
                  const PassShape& shape);
    void readRectangle(SxImageRgbaBytes& target, const SxRectF& rect, int framebufferWidth, int framebufferHeight);
    void endPass(bool releaseFramebuffer, const PassShape& shape);
    bool isDrawable(const Sprite* dab, bool withDefaultTip) const noexcept;

    std::unique_ptr<GLProgram> program;
    SpriteSheetList sheets;
    PathPoint targetSize;
    GLuint vertexBuffer = 0, indexBuffer = 0;
    GLuint framebuffer = 0, framebufferTexture = 0;
    int framebufferWidth = 0, framebufferHeight = 0;
    float strokeScale = 1.0f;
    bool option1 = false, option2 = false;
    SpriteSheet defaultSheet;
    bool defaultTipUploaded = false;
    GLuint defaultTipTexture = 0;
    std::vector<uint8_t> rectangleBuffer; // the rectangle read's pixels, kept by the default-tip pass
};

// The integer box of the dab's (width + 1) × (height + 1) square turned about its centre: the
// pixels it may cover, whatever its quad origin and pivot.
SxRectF dabBounds(const Sprite& dab);
// The dirty rectangle clipped to a w × h target: floor of left and top, ceiling of right and
// bottom, inside the image; the empty value when nothing of it lies there.
SxRectF clipDirtyRect(const SxRectF& rect, int width, int height) noexcept;

// A framebuffer with a w × h RGBA texture as its colour attachment, left bound. False, with
// both names deleted and 0, when GL will not draw into it. Needs the context current, as do
// the functions below.
bool createFramebuffer(int width, int height, GLuint& framebuffer, GLuint& texture);
// The image's A,R,G,B bytes drawn as colour into the framebuffer (cleared first), viewport at
// the image's size. False when the shared program is unusable.
bool drawBackgroundIntoFramebuffer(GLuint framebuffer, const SxImageRgbaBytes& image);
// The texture read back into the image as A,R,G,B bytes through a temporary framebuffer.
bool copyFramebufferToImage(GLuint texture, SxImageRgbaBytes& image);
// The texture drawn into the framebuffer at the image's size and read into its pixels as
// A,R,G,B bytes; framebuffer 0 bound afterwards.
bool drawTextureQuad(GLuint texture, SxImageRgbaBytes& image, GLuint framebuffer);
// Returns, and so clears, the GL error flag.
GLenum checkGlError();
// Nothing in the program calls these two. One rectangle of the image as the background (the
// whole framebuffer shows the rectangle); a texture read back into the image unchanged.
bool drawBackgroundRectIntoFramebuffer(GLuint framebuffer, const SxImageRgbaBytes& image, const SxRectF& rect);
bool readTextureIntoImage(GLuint texture, SxImageRgbaBytes& image);
