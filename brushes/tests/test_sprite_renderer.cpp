/*
 * Paints dabs through the OpenGL renderer and checks the bytes that come back, along with the GL
 * objects that passes keep or free. Images hold A,R,G,B; a pass with the grey switch on reads back
 * in that order, one with it off as R,G,B,A. A pass that resets starts a new framebuffer, and one
 * that does not release it lets a later pass continue the picture. Two subclasses expose the
 * renderer's GL names and record its tiles. Tests that call GL directly hold the shared context
 * while they do so.
 */
#include "BrushTestSupport.h"
#include "RendererTestSupport.h"
#include "GLProgram.h"
#include "GPUTiles.h"
#include "Sprite.h"
#include "SpriteRenderer.h"
#include "SxTransform.h"
#include "gpu/tests/GpuTestSupport.h"
#include <gtest/gtest.h>
#include <cmath>
#include <memory>

namespace
{
    // The renderer's GL names, for the tests that look for what it leaves behind.
    class InspectedRenderer : public SpriteRenderer
    {
    public:
        using SpriteRenderer::SpriteRenderer;
        GLuint framebufferName() const { return framebuffer; }
        GLuint framebufferTextureName() const { return framebufferTexture; }
        GLuint defaultTipTextureName() const { return defaultTipTexture; }
        const std::vector<GLuint>& sheetTextures() const { return sheets.textures; }
    };

    // Records the tiles the tiled path draws.
    class TileRecordingRenderer : public SpriteRenderer
    {
    public:
        using SpriteRenderer::SpriteRenderer;
        // The tiled path makes this virtual call for each tile, so the override sees the tiles in
        // drawing order and the base class still paints them. The offset moves dabs from image to
        // tile coordinates: the tile starting at column 1952 gets x = -1952, and negating that
        // gives its left edge back.
        bool renderSpritesInRect(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, bool useGreyScale,
                                 const SxImageRgbaBytes* background, SxRectF& dirtyRect, bool resetFramebuffer,
                                 bool releaseFramebuffer, bool erase, const PathPoint& offset) override
        {
            tiles.push_back({ -offset.x, -offset.y, (float) target.width, (float) target.height });
            return SpriteRenderer::renderSpritesInRect(target, dabs, useGreyScale, background, dirtyRect, resetFramebuffer,
                                                       releaseFramebuffer, erase, offset);
        }
        std::vector<SxRectF> tiles; // left, top, width, height
    };

}

TEST_F(SpriteRendererTest, DabsLandWhereTheyArePlacedRowZeroFirstAndTheDirtyRectangleCoversThem)
{
    TipSheet tip;
    std::vector<std::unique_ptr<Sprite>> dabs;
    dabs.push_back(dabAt(tip.sheet, 10.0f, 2.0f, 20.0f, 6.0f, red));
    dabs.push_back(dabAt(tip.sheet, 10.0f, 10.0f, 20.0f, 20.0f, red, 0.5f));
    // These two lie from 40 to 50, beyond the turned dab's box, which ends near 35, so a dirty
    // rectangle that counted them would come out too large.
    auto missingSheet = dabAt(tip.sheet, 40.0f, 40.0f, 10.0f, 10.0f, red);
    missingSheet->sheetIndex = 3;
    auto missingCell = dabAt(tip.sheet, 40.0f, 40.0f, 10.0f, 10.0f, red);
    missingCell->cellIndex = 9;
    dabs.push_back(std::move(missingSheet));
    dabs.push_back(std::move(missingCell));

    auto target = filledImage(64, 64, 255, 255, 255, 255);
    InspectedRenderer renderer(tip.list);
    SxRectF dirty;
    ASSERT_TRUE(renderer.renderSpritesInRect(*target, pointersTo(dabs), true, target.get(), dirty, true, true, false,
                                             PathPoint(0.0f, 0.0f)));

    // The box of the turned dab's 21 × 21 square about (20.5, 20.5), 10.5 (|cos 0.5| + |sin 0.5|)
    // ≈ 14.25 either way, widened by the flat dab to rows from 2.
    SxTransform turned(PathPoint(20.5f, 20.5f), 0.5, PathPoint(21.0f, 21.0f));
    turned.updateCorners();
    // 20.5 - 14.25 is 6.25, and the box starts at the whole column 6. The flat dab moves just the
    // top, as its columns lie inside the turned dab's.
    const SxRectF box = turned.getBoundingBox();
    EXPECT_EQ(6.0f, box.left);
    EXPECT_EQ(SxRectF(box.left, 2.0f, box.right, box.bottom), dirty);

    // Index 1 is red and 2 green. Drawn upside down, the flat dab would land near row 60 and leave
    // row 4 white.
    EXPECT_EQ(0, pixelAt(*target, 15, 4)[2]) << "the flat dab, near the top of the image";
    EXPECT_EQ(255, pixelAt(*target, 15, 4)[1]);
    EXPECT_EQ(255, pixelAt(*target, 31, 4)[2]) << "beside the flat dab";
    EXPECT_EQ(0, pixelAt(*target, 20, 20)[2]);
    EXPECT_EQ(255, pixelAt(*target, 45, 45)[2]) << "dabs naming no sheet or cell are not drawn";
}

TEST_F(SpriteRendererTest, ATargetTooLargeForOnePassIsCutIntoTilesEqualToOnePass)
{
    // Dabs across the tile borders at 1952 and 3904 (columns) and 1952 (rows), one on the
    // corner of four tiles. On the pixel grid the tiles repeat the single pass byte for byte.
    // Turned corners fall anywhere; each tile's projection rounds them apart from the single
    // pass's in the last bit, which moves a rare bilinear read by one step.
    struct Case
    {
        const char* name;
        float turn;
        int largestDifference;
    };
    TipSheet tip(true);
    for (const Case& c : { Case { "on the pixel grid", 0.0f, 0 }, Case { "turned", 0.3f, 1 } })
    {
        std::vector<std::unique_ptr<Sprite>> dabs;
        const float places[][2] = { { 1930.25f, 100.5f }, { 3890.0f, 1940.0f }, { 1940.75f, 1941.5f },
                                    { 500.0f, 1930.0f },  { 3950.0f, 2990.0f }, { 100.0f, 100.0f } };
        // Width and turn grow with i, so dab 0 stays straight in both cases. Before turning, dab 0
        // spans columns 1930.25 to 1970.25 across the border at 1952, dab 2 crosses borders both
        // ways, dab 4 runs past the image's right and bottom edges, and dab 5 lies inside one
        // tile.
        for (int i = 0; i < 6; ++i)
            dabs.push_back(dabAt(tip.sheet, places[i][0], places[i][1], 40.0f + 3 * i, 36.0f,
                                 packed::make(200, (uint8_t) (30 * i), 90, 200), c.turn * i, 0.8f));
        dabs.push_back(dabAt(tip.sheet, 1900.0f, 1900.0f, 120.0f, 120.0f, packed::make(128, 0, 0, 255), 0.0f, 0.5f));

        auto whole = filledImage(4000, 3000, 255, 240, 235, 220);
        // Cloned before anything is painted, so both passes start from the same pixels.
        auto tiled = HeldImage(whole->clone());
        {
            SpriteRenderer renderer(tip.list);
            ASSERT_TRUE(renderer.renderSprites(*whole, pointersTo(dabs), true, whole.get(), true, true, false)) << c.name;
        }
        {
            // The tile edge is the texture limit less 96: 2048 gives 1952. The 4000 × 3000 target
            // then needs columns of 1952, 1952 and 96 and rows of 1952 and 1048, visited column by
            // column. The limit holds until this block ends, so the tiled pass has to run inside
            // it.
            const ScopedReportedTextureLimit limit(2048);
            EXPECT_EQ(1952, SpriteRenderer::getTileEdge());
            TileRecordingRenderer renderer(tip.list);
            ASSERT_TRUE(renderer.renderSprites(*tiled, pointersTo(dabs), true, tiled.get(), true, true, false)) << c.name;
            const std::vector<SxRectF> expected = { { 0, 0, 1952, 1952 },       { 0, 1952, 1952, 1048 },
                                                    { 1952, 0, 1952, 1952 },    { 1952, 1952, 1952, 1048 },
                                                    { 3904, 0, 96, 1952 },      { 3904, 1952, 96, 1048 } };
            EXPECT_EQ(expected, renderer.tiles) << c.name;
        }
        EXPECT_LE(largestDifference(bytesOf(*whole), bytesOf(*tiled)), c.largestDifference) << c.name;
        // The half-opaque blue dab spans 1900 to 2020 both ways and covers the pixels on either
        // side of the corner. It has no red, so index 1 must leave 240.
        EXPECT_NE(240, pixelAt(*tiled, 1952, 1952)[1]) << "the corner dab reached the fourth tile";
        EXPECT_NE(240, pixelAt(*tiled, 1951, 1951)[1]);
    }
}

TEST_F(SpriteRendererTest, ReadBackFormsFollowTheGreyScaleSwitchAndTheRelease)
{
    TipSheet tip;
    std::vector<std::unique_ptr<Sprite>> dabs;
    dabs.push_back(dabAt(tip.sheet, 4.0f, 4.0f, 8.0f, 8.0f, packed::make(255, 10, 20, 30)));
    const auto background = makePatternImage(32, 32);
    for (size_t i = 0; i < background->getNumBytes(); i += 4)
        background->data[i] = 255; // opaque, so the framebuffer holds the colours as they are

    // Rectangle read: outside the dabs the target keeps its own pixels, not the background's.
    auto target = filledImage(32, 32, 9, 8, 7, 6);
    InspectedRenderer renderer(tip.list);
    SxRectF dirty;
    ASSERT_TRUE(renderer.renderSpritesInRect(*target, pointersTo(dabs), true, background.get(), dirty, true, false, false,
                                             PathPoint(0.0f, 0.0f)));
    // The box of the 9 × 9 square about (8.5, 8.5).
    EXPECT_EQ(SxRectF(4.0f, 4.0f, 12.0f, 12.0f), dirty);
    // Right and bottom name the last column and row covered: 4 to 12 is nine pixels. So pixel 12
    // is written, while 13 keeps the target's bytes.
    EXPECT_EQ(9, pixelAt(*target, 2, 2)[0]);
    EXPECT_EQ(8, pixelAt(*target, 20, 20)[1]);
    const uint8_t* inside = pixelAt(*target, 6, 6);
    EXPECT_EQ((std::vector<int> { 255, 10, 20, 30 }), (std::vector<int> { inside[0], inside[1], inside[2], inside[3] }));
    const uint8_t* edge = pixelAt(*target, 12, 12); // in the rectangle, outside the dab: the background
    EXPECT_EQ(0, std::memcmp(edge, pixelAt(*background, 12, 12), 4));
    EXPECT_EQ(9, pixelAt(*target, 13, 13)[0]);
    EXPECT_NE(0u, renderer.framebufferName()) << "kept for the next pass";

    // A continuing pass draws on top; without the switch the bytes come back R,G,B,A.
    std::vector<std::unique_ptr<Sprite>> more;
    more.push_back(dabAt(tip.sheet, 20.0f, 20.0f, 4.0f, 4.0f, packed::make(255, 40, 50, 60)));
    // With no reset and no background, the pass draws over what the framebuffer already holds.
    // With the grey switch off the whole image is read back, not just the dirty rectangle, so
    // pixels that still had the target's own bytes now show the background.
    ASSERT_TRUE(renderer.renderSpritesInRect(*target, pointersTo(more), false, nullptr, dirty, false, true, false,
                                             PathPoint(0.0f, 0.0f)));
    // Grey fallback of an opaque white tip: white.
    EXPECT_EQ(255, pixelAt(*target, 21, 21)[0]);
    EXPECT_EQ(255, pixelAt(*target, 21, 21)[3]);
    const uint8_t* kept = pixelAt(*target, 6, 6);
    EXPECT_EQ((std::vector<int> { 10, 20, 30, 255 }), (std::vector<int> { kept[0], kept[1], kept[2], kept[3] }));
    const uint8_t* b = pixelAt(*background, 28, 2);
    EXPECT_EQ(0, std::memcmp(pixelAt(*target, 28, 2) + 0, b + 1, 3)) << "background bytes as R,G,B";
    EXPECT_EQ(0u, renderer.framebufferName());
}

TEST_F(SpriteRendererTest, EraseScalesEveryChannelByOneMinusTheDabsAlpha)
{
    TipSheet tip;
    for (PackedColor colour : { packed::make(255, 0, 0, 0), packed::make(255, 255, 255, 255), packed::make(128, 10, 200, 90) })
    {
        std::vector<std::unique_ptr<Sprite>> dabs;
        dabs.push_back(dabAt(tip.sheet, 0.0f, 0.0f, 16.0f, 16.0f, colour, 0.0f, 0.5f));
        auto target = filledImage(16, 16, 255, 200, 100, 50);
        SpriteRenderer renderer(tip.list);
        ASSERT_TRUE(renderer.renderSprites(*target, pointersTo(dabs), true, target.get(), true, true, true));
        // An opaque dab at opacity 0.5 gives a = 0.5 and takes 200 to 100; with alpha 128, a is
        // about 0.25 and 200 becomes about 150. The black and the white dab have equal alpha and
        // must give equal results, as the dab's colour plays no part.
        const float a = 0.5f * (float) packed::alpha(colour) / 255.0f;
        const uint8_t* p = pixelAt(*target, 8, 8);
        const int expected[4] = { 255, 200, 100, 50 };
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(expected[c] * (1.0f - a), p[c], 1.0f) << "channel " << c << " colour " << colour;
    }
}

TEST_F(SpriteRendererTest, TwoRenderersFromOneListKeepTheirOwnTexturesAndDeletingOneLeavesTheOther)
{
    TipSheet tip;
    const auto atlasBefore = bytesOf(*tip.sheet.atlas);
    std::vector<std::unique_ptr<Sprite>> dabs;
    dabs.push_back(dabAt(tip.sheet, 2.0f, 2.0f, 6.0f, 6.0f, red));
    auto first = std::make_unique<InspectedRenderer>(tip.list);
    InspectedRenderer second(tip.list);
    auto target = filledImage(16, 16, 255, 255, 255, 255);
    SxRectF dirty;
    ASSERT_TRUE(first->renderSpritesInRect(*target, pointersTo(dabs), true, target.get(), dirty, true, false, false, {}));
    ASSERT_TRUE(second.renderSpritesInRect(*target, pointersTo(dabs), true, target.get(), dirty, true, false, false, {}));
    ASSERT_EQ(1u, first->sheetTextures().size());
    ASSERT_EQ(1u, second.sheetTextures().size());
    // Copied now, because the first renderer's list goes with it and the bare names are all that
    // is left to ask GL about.
    const GLuint firstTexture = first->sheetTextures()[0], secondTexture = second.sheetTextures()[0];
    EXPECT_NE(firstTexture, secondTexture);
    EXPECT_TRUE(tip.list.textures.empty()) << "the caller's list has none";

    first.reset();
    // glIsTexture needs a current context, so the test takes it before asking.
    ASSERT_TRUE(GPUImageOpenGLESContext::acquire());
    EXPECT_FALSE(glIsTexture(firstTexture));
    EXPECT_TRUE(glIsTexture(secondTexture));
    GPUImageOpenGLESContext::release();
    EXPECT_EQ(atlasBefore, bytesOf(*tip.sheet.atlas));

    // The second one continues with its own texture.
    auto fresh = filledImage(16, 16, 255, 255, 255, 255);
    dabs[0]->setPosition(9.0f, 9.0f);
    // Without a reset this pass continues the framebuffer the second renderer kept, so it works
    // only if deleting the first took nothing of the second's. The dab now covers 9 to 15, so
    // pixel 11 lies inside it.
    ASSERT_TRUE(second.renderSpritesInRect(*fresh, pointersTo(dabs), true, nullptr, dirty, false, true, false, {}));
    EXPECT_EQ(0, pixelAt(*fresh, 11, 11)[2]);
    EXPECT_EQ(255, pixelAt(*fresh, 11, 11)[1]);
}

TEST_F(SpriteRendererTest, NoneOfADeletedRenderersGlObjectsRemains)
{
    TipSheet tip;
    std::vector<std::unique_ptr<Sprite>> dabs;
    dabs.push_back(dabAt(tip.sheet, 20.0f, 20.0f, 40.0f, 40.0f, red));
    auto target = filledImage(64, 64, 255, 255, 255, 255);
    auto renderer = std::make_unique<InspectedRenderer>(tip.list);
    SxRectF dirty;
    // A default-tip pass and a sheet pass, both keeping what they made.
    ASSERT_TRUE(renderer->renderSpritesWithDefaultTip(*target, pointersTo(dabs), 64, 64, false, nullptr, dirty, true, false,
                                                      false));
    // With the grey switch off alpha comes last, at index 3. The dab covers 20 to 60, which makes
    // (40, 40) its centre and (21, 21) a corner that the tip leaves clear.
    EXPECT_EQ(255, pixelAt(*target, 40, 40)[3]) << "the default tip's opaque centre";
    EXPECT_EQ(0, pixelAt(*target, 21, 21)[3]) << "and its transparent corner";
    const GLuint tipTexture = renderer->defaultTipTextureName();
    ASSERT_NE(0u, tipTexture);

    dabs[0]->setCell(tip.sheet, 0);
    ASSERT_TRUE(renderer->renderSpritesInRect(*target, pointersTo(dabs), false, nullptr, dirty, true, false, false, {}));
    ASSERT_TRUE(GPUImageOpenGLESContext::acquire());
    // The program's name is taken from what the last pass left in use, so it has to be read before
    // glUseProgram(0) clears it.
    GLint programName = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &programName);
    glUseProgram(0); // a program in use is only marked for deletion
    // Gathered after the last pass, while the renderer still holds them. They must not be 0: GL
    // answers false for the name 0 anyway, and the checks after the deletion would then prove
    // nothing.
    const GLuint framebuffer = renderer->framebufferName(), texture = renderer->framebufferTextureName();
    const GLuint sheetTexture = renderer->sheetTextures().at(0);
    for (GLuint name : { framebuffer, texture, sheetTexture })
        EXPECT_NE(0u, name);
    EXPECT_TRUE(glIsProgram((GLuint) programName));

    renderer.reset();
    EXPECT_FALSE(glIsFramebuffer(framebuffer));
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_FALSE(glIsTexture(sheetTexture));
    EXPECT_FALSE(glIsTexture(tipTexture));
    EXPECT_FALSE(glIsProgram((GLuint) programName));
    GPUImageOpenGLESContext::release();
}

TEST_F(SpriteRendererTest, APassThatCannotBeMadeReturnsFalseAndLeavesTheTargetAlone)
{
    TipSheet tip;
    std::vector<std::unique_ptr<Sprite>> dabs;
    dabs.push_back(dabAt(tip.sheet, 1.0f, 1.0f, 10.0f, 10.0f, red));
    const auto dabPointers = pointersTo(dabs);
    const auto original = makePatternImage(24, 16);
    const auto before = bytesOf(*original);
    SxRectF dirty;

    {
        // While another thread holds the context, none of the three entry points can start a pass.
        // The holder goes at the end of this block, so the later failures must come from their own
        // causes.
        const ContextHeldByAnotherThread holder;
        ASSERT_TRUE(holder.isHeld());
        SpriteRenderer renderer(tip.list);
        auto target = HeldImage(original->clone());
        EXPECT_FALSE(renderer.renderSprites(*target, dabPointers, true, target.get(), true, true, false));
        EXPECT_FALSE(renderer.renderSpritesInRect(*target, dabPointers, true, nullptr, dirty, true, false, false, {}));
        EXPECT_FALSE(renderer.renderSpritesWithDefaultTip(*target, dabPointers, 24, 16, true, nullptr, dirty, true, true, false));
        {
            // The 24 × 16 target would need 6 × 4 such tiles, which sends this call down the tiled
            // path; tiles that cannot be drawn must make the whole pass return false.
            const ScopedReportedTextureLimit limit(100); // tiles of 4 pixels
            EXPECT_FALSE(renderer.renderSprites(*target, dabPointers, true, target.get(), true, true, false));
        }
        EXPECT_EQ(before, bytesOf(*target));
    }

    SpriteRenderer renderer(tip.list);
    auto target = HeldImage(original->clone());
    EXPECT_FALSE(renderer.renderSpritesInRect(*target, dabPointers, false, nullptr, dirty, false, true, false, {}))
        << "continuing without a framebuffer";
    {
        const ScopedReportedTextureLimit limit(96); // no room for any tile
        EXPECT_FALSE(renderer.renderSprites(*target, dabPointers, true, target.get(), true, true, false));
    }
    // 25 × 16 is 400 pixels and the target holds 384, so the pass has to refuse before it writes
    // any back.
    EXPECT_FALSE(renderer.renderSpritesWithDefaultTip(*target, dabPointers, 25, 16, false, nullptr, dirty, true, true, false))
        << "more pixels than the target holds";
    EXPECT_EQ(before, bytesOf(*target));

    // Wider than any texture GL makes: the framebuffer is incomplete.
    SxImageRgbaBytes tooWide(GPUImageOpenGLESContext::getMaxTextureSize() + 8, 1);
    tooWide.data[5] = 77;
    EXPECT_FALSE(renderer.renderSpritesInRect(tooWide, dabPointers, false, nullptr, dirty, true, true, false, {}));
    EXPECT_EQ(77, tooWide.data[5]);

    // An empty target counts as success, unlike the failures above, as no pixel is left unpainted.
    SxImageRgbaBytes empty;
    EXPECT_TRUE(renderer.renderSprites(empty, dabPointers, true, nullptr, true, true, false)) << "nothing to paint";

    // And afterwards the renderer still paints.
    EXPECT_TRUE(renderer.renderSprites(*target, dabPointers, true, target.get(), true, true, false));
    EXPECT_NE(before, bytesOf(*target));
}

TEST_F(SpriteRendererTest, AnAtlasTextureAlreadyBoundIsNotBoundAgain)
{
    TipSheet tip;
    ASSERT_TRUE(GPUImageOpenGLESContext::acquire());
    SpriteSheetList list(tip.list);
    list.uploadTextures(true);
    ASSERT_TRUE(list.bindTexture(0));
    const TestTexture other({ 0, 0, 0, 0 }, 1, 1);
    glActiveTexture(GL_TEXTURE0 + SpriteSheetList::atlasTextureUnit);
    // Binds behind the list's back. The list goes by the index it bound last and not by GL's
    // state, so a direct bind to its unit goes unnoticed until an upload makes it forget.
    glBindTexture(GL_TEXTURE_2D, other.name);
    // Texture bindings belong to a unit, so the query selects the atlas unit first; that unit
    // stays active afterwards.
    const auto bound = [] {
        GLint name = 0;
        glActiveTexture(GL_TEXTURE0 + SpriteSheetList::atlasTextureUnit);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        return (GLuint) name;
    };
    EXPECT_TRUE(list.bindTexture(0));
    EXPECT_EQ(other.name, bound()) << "no call for the index already bound";

    list.uploadTextures(false);
    EXPECT_TRUE(list.bindTexture(0));
    EXPECT_EQ(list.textures[0], bound()) << "after an upload the next bind binds";
    // One sheet gives index 0 alone, so 1 and -1 are refused; after deleteTextures 0 is refused
    // too, though it was the index bound last.
    EXPECT_FALSE(list.bindTexture(1));
    EXPECT_FALSE(list.bindTexture(-1));
    list.deleteTextures();
    EXPECT_FALSE(list.bindTexture(0));
    GPUImageOpenGLESContext::release();
}

TEST_F(SpriteRendererTest, FullImageStepsKeepTheImagesByteOrder)
{
    ASSERT_TRUE(GPUImageOpenGLESContext::acquire());
    auto image = makePatternImage(12, 10);
    for (size_t i = 0; i < image->getNumBytes(); i += 4)
        image->data[i] = 255; // opaque: the background's colours reach the framebuffer unchanged

    // A texture read back unchanged.
    const TestTexture texture(bytesOf(*image), 12, 10);
    SxImageRgbaBytes read(12, 10);
    ASSERT_TRUE(readTextureIntoImage(texture.name, read));
    EXPECT_EQ(bytesOf(*image), bytesOf(read));

    // One rectangle of the image as the whole background, read back as A,R,G,B.
    GLuint framebuffer = 0, target = 0;
    ASSERT_TRUE(createFramebuffer(4, 3, framebuffer, target));
    // Right and bottom are included: columns 5 to 8 and rows 2 to 4 make 4 × 3 pixels, the
    // framebuffer's own size, so nothing is scaled.
    ASSERT_TRUE(drawBackgroundRectIntoFramebuffer(framebuffer, *image, SxRectF(5.0f, 2.0f, 8.0f, 4.0f)));
    SxImageRgbaBytes part(4, 3);
    ASSERT_TRUE(copyFramebufferToImage(target, part));
    // Compared row by row, since 4 pixels take 16 bytes in the part while a row of the full image
    // takes 48. Part row 0 must match image row 2, so a flipped read would show.
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(0, std::memcmp(part.getLinePointer(y), pixelAt(*image, 5, 2 + y), 16)) << y;
    // createFramebuffer leaves both names to its caller, which has to delete them while the
    // context is still held.
    glDeleteTextures(1, &target);
    glDeleteFramebuffers(1, &framebuffer);
    GPUImageOpenGLESContext::release();
}
