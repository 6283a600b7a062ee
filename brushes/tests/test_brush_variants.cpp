/*
 * Paints small targets with the sprite brushes and checks the pixels, the optional passes and the
 * GL objects that remain. The factories in variants() build their brushes from one VariantInputs,
 * which stays alive until its brush is gone. Tests that count GL objects keep one order: make the
 * shared programs, count with the context acquired, paint, unbind the program, destroy the brush
 * and count again. Relief and wet oil brushes are lit in separate steps after the dabs,
 * updateColorTexture and then compositeLighting, so those tests copy the painted bytes in between.
 */
#include "RendererTestSupport.h"
#include "GPUTiles.h"
#include "Sprite3Color.h"
#include "SpriteRenderer2ColorBrush.h"
#include "SpriteRendererMultiplyBrush.h"
#include "SpriteRendererReliefBrush.h"
#include "SpriteRendererTextured.h"
#include "SpriteRendererWetOilBrush.h"
#include "SxImageAlphaByte.h"
#include "SxSharedRandom.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
    // A one-pixel target painted by one dab of a uniform tip (colour c, alpha a in the atlas),
    // the way the stylized watercolour calls the brush: the target is its own background.
    HeldImage paintOnePixel(uint8_t background, uint8_t c, uint8_t a, float opacity, bool erase)
    {
        SpriteSheet sheet;
        sheet.loadAtlas(filledAtlas(8, 8, a, c, c, c), wholeAtlasDescription(8, 8), 1.0f);
        auto target = filledImage(1, 1, 255, background, background, background);
        std::vector<std::unique_ptr<Sprite>> dabs;
        // The dab spans -2 to 3 on both axes, which puts the single pixel in its middle, away from
        // the edges. Its red is there to be ignored: the expected values are equal in the three
        // colour channels and come from the tip's own colour, so a brush that used the dab's
        // colour would fail.
        dabs.push_back(dabAt(sheet, -2.0f, -2.0f, 5.0f, 5.0f, red, 0.0f, opacity));
        SpriteSheetList list;
        list.push_back(&sheet);
        SpriteRendererMultiplyBrush brush(list);
        EXPECT_TRUE(brush.renderSprites(*target, pointersTo(dabs), true, target.get(), true, true, erase));
        return target;
    }
}

// The alpha stays at 255 in the painting cases, whatever the tip's alpha; only erasing lowers it,
// and then the colour falls by the same share, 255 × (1 - 0.5) giving about 128 in all four bytes.
TEST_F(SpriteRendererTest, MultiplyBrushDarkensByTheFragmentsColourAndKeepsTheAlphaOpaque)
{
    struct Case
    {
        const char* name;
        uint8_t background, colour, alpha;
        float opacity;
        bool erase;
        int expectedColour, expectedAlpha;
    };
    // The background is multiplied by colour + 1 - alpha, with the colour not scaled by the alpha
    // first. Grey 100 at alpha 128 gives 100 + 255 - 128 = 227. White at half alpha passes 1 and
    // is clamped, so it cannot brighten the paper.
    auto overWhite = [](float c, float a) { return (int) std::lround(255.0f * std::min(1.0f, c + 1.0f - a)); };
    const Case cases[] = {
        { "black, opaque", 255, 0, 255, 1.0f, false, 0, 255 },
        { "black at half alpha", 255, 0, 128, 1.0f, false, overWhite(0.0f, 128 / 255.0f), 255 },
        { "grey at half alpha", 255, 100, 128, 1.0f, false, overWhite(100 / 255.0f, 128 / 255.0f), 255 },
        { "white adds nothing: clamped", 255, 255, 128, 1.0f, false, 255, 255 },
        { "transparent leaves white", 255, 0, 0, 1.0f, false, 255, 255 },
        { "opacity scales the alpha", 255, 0, 255, 0.25f, false, overWhite(0.0f, 0.25f), 255 },
        { "grey times grey", 128, 128, 255, 1.0f, false, (int) std::lround(128.0f * 128.0f / 255.0f), 255 },
        { "erase removes coverage", 255, 0, 255, 0.5f, true, 128, 128 },
    };
    for (const Case& c : cases)
    {
        const auto target = paintOnePixel(c.background, c.colour, c.alpha, c.opacity, c.erase);
        const uint8_t* p = pixelAt(*target, 0, 0);
        EXPECT_NEAR(c.expectedAlpha, p[0], 1) << c.name;
        // Byte 0 is the alpha, so the colour channels start at 1.
        for (int channel = 1; channel < 4; ++channel)
            EXPECT_NEAR(c.expectedColour, p[channel], 1) << c.name << ", channel " << channel;
    }
}

namespace
{
    using HeldAlpha = SxHeldImage<SxImageAlphaByte>;

    // What every variant may be handed: a canvas grain, a spill image, fade and normal atlases.
    struct VariantInputs
    {
        // The soft tip is used here because its texels differ from one another, unlike the uniform
        // white cell.
        TipSheet tip { true, 16 };
        HeldAlpha canvas { noiseCanvas(32) };
        HeldImage spill = filledImage(256, 256, 255, 120, 130, 140);

        static HeldAlpha noiseCanvas(int edge)
        {
            HeldAlpha canvas(new SxImageAlphaByte(edge, edge));
            for (int y = 0; y < edge; ++y)
                for (int x = 0; x < edge; ++x)
                    canvas->getLinePointer(y)[x] = (uint8_t) ((x * 37 + y * 91) % 256);
            return canvas;
        }

        // Two cells: the left half fades by nothing, the right half fully.
        static SpriteSheet* fadeSheet()
        {
            // The fade is read from the red byte: 0 in the left cell and 255 in the right. Cell
            // index 1, which the fade dabs choose, is therefore the one that goes fully to the
            // second colour.
            auto* atlas = filledAtlas(16, 8, 255, 0, 0, 0);
            for (int y = 0; y < 8; ++y)
                for (int x = 8; x < 16; ++x)
                    atlas->getLinePointer(y)[x * 4 + 1] = 255;
            auto* sheet = new SpriteSheet;
            sheet->loadAtlas(atlas,
                             atlasDescription({ { "count", "2" }, { "1_x", "0" }, { "1_width", "8" }, { "1_height", "8" },
                                                { "2_x", "8" }, { "2_width", "8" }, { "2_height", "8" } }),
                             1.0f);
            return sheet;
        }

        // Normals tilted towards +x, half covered.
        static SpriteSheet* normalSheet()
        {
            // Red 220 lies above the middle value 128 and green sits on it, so the tilt is along x
            // alone. Lighting then has something to shade even where the dabs are flat in colour.
            auto* sheet = new SpriteSheet;
            sheet->loadAtlas(filledAtlas(16, 16, 128, 220, 128, 200), wholeAtlasDescription(16, 16), 1.0f);
            return sheet;
        }
    };

    using VariantFactory = std::function<std::unique_ptr<SpriteRenderer>(VariantInputs&)>;

    // The name labels failures. The factory makes a new brush at each call, so a test can destroy
    // one and count what is left.
    struct Variant
    {
        const char* name;
        VariantFactory make;
    };

    const PackedColor lightColour = packed::make(255, 255, 240, 220);

    std::vector<Variant> variants()
    {
        // The lambdas capture nothing and reach the images only through the inputs passed in. Fade
        // and normal sheets are made anew in each call and handed to the brush, and no test keeps
        // a pointer to them.
        return {
            { "OriginalBrush", [](VariantInputs& in) { return std::make_unique<SpriteRendererOriginalBrush>(in.tip.list); } },
            { "MultiplyBrush", [](VariantInputs& in) { return std::make_unique<SpriteRendererMultiplyBrush>(in.tip.list); } },
            { "Textured without canvas",
              [](VariantInputs& in) { return std::make_unique<SpriteRendererTextured>(in.tip.list, nullptr, 1.0f); } },
            { "Textured", [](VariantInputs& in) { return std::make_unique<SpriteRendererTextured>(in.tip.list, in.canvas.get(), 2.0f); } },
            { "Textured_Spill",
              [](VariantInputs& in) {
                  return std::make_unique<SpriteRendererTextured_Spill>(in.tip.list, in.canvas.get(), 1.0f, in.spill.get(),
                                                                        0.5f, 0.3f, 0.5f, 0.7f, lightColour);
              } },
            { "2ColorBrush",
              [](VariantInputs& in) {
                  return std::make_unique<SpriteRenderer2ColorBrush>(in.tip.list, in.canvas.get(), 1.0f, in.spill.get(),
                                                                     VariantInputs::fadeSheet(), 0.5f, 0.3f, 0.5f, 0.7f,
                                                                     lightColour);
              } },
            { "MultiColorBrush",
              [](VariantInputs& in) {
                  return std::make_unique<SpriteRendererMultiColorBrush>(in.tip.list, in.canvas.get(), 1.0f, in.spill.get(),
                                                                         VariantInputs::fadeSheet(), 0.5f, 0.3f, 0.5f,
                                                                         0.7f, lightColour);
              } },
            { "MultiColorSurfaceNormalBrush",
              [](VariantInputs& in) {
                  return std::make_unique<SpriteRendererMultiColorSurfaceNormalBrush>(
                      in.tip.list, in.canvas.get(), 1.0f, in.spill.get(), VariantInputs::fadeSheet(),
                      VariantInputs::normalSheet(), 0.5f, 0.3f, 0.5f, 0.7f, lightColour);
              } },
            { "2NormalBrush",
              [](VariantInputs& in) {
                  return std::make_unique<SpriteRenderer2NormalBrush>(in.tip.list, in.canvas.get(), 1.0f, in.spill.get(),
                                                                      VariantInputs::fadeSheet(), 0.5f, 0.3f, 0.5f, 0.7f,
                                                                      lightColour);
              } },
            { "DepthOnlyNormalBrush",
              [](VariantInputs& in) {
                  // This constructor takes the spill image ahead of the sheet list, unlike the
                  // others in the table.
                  return std::make_unique<SpriteRendererDepthOnlyNormalBrush>(in.spill.get(), in.tip.list, 0.3f, 0.5f, 0.7f,
                                                                              lightColour);
              } },
            { "DepthOnlyGrayNormalBrush",
              [](VariantInputs& in) {
                  return std::make_unique<SpriteRendererDepthOnlyGrayNormalBrush>(in.tip.list, 0.3f, 0.5f, 0.7f, lightColour);
              } },
            { "Charcoal",
              [](VariantInputs& in) {
                  return std::make_unique<SpriteRendererCharcoal>(in.tip.list, in.canvas.get(), 1.0f, PathPoint(3.0f, 5.0f),
                                                                  in.spill.get(), 0.5f);
              } },
            { "ColorBrush", [](VariantInputs& in) { return std::make_unique<SpriteRendererColorBrush>(in.tip.list, 0.5f); } },
            { "MultiColorDualPassSurfaceNormalBrush",
              [](VariantInputs& in) {
                  return std::make_unique<SpriteRendererMultiColorDualPassSurfaceNormalBrush>(
                      in.tip.list, in.canvas.get(), 1.0f, in.spill.get(), VariantInputs::fadeSheet(),
                      VariantInputs::normalSheet(), 0.5f, 0.3f, 0.5f, 0.7f, lightColour);
              } },
            { "WetOilBrush",
              [](VariantInputs& in) {
                  auto brush = std::make_unique<SpriteRendererWetOilBrush>(
                      in.tip.list, in.canvas.get(), 1.0f, in.spill.get(), VariantInputs::fadeSheet(),
                      VariantInputs::normalSheet(), 0.5f, 0.3f, 0.5f, 0.7f, lightColour);
                  // Wetness is a member to be set after construction, not a constructor argument.
                  // At 0 a dab picks up nothing from the canvas, so a value above 0 is needed to
                  // bring the wet mixing into the run.
                  brush->wetness = 0.5f;
                  return brush;
              } },
        };
    }

    // How many GL objects of each kind exist, by probing the names a test run can reach.
    struct LiveObjects
    {
        int textures = 0, framebuffers = 0, programs = 0, shaders = 0, buffers = 0;

        // Needs the context acquired by the caller, as the GL queries mean nothing without a
        // current one.
        static LiveObjects count()
        {
            LiveObjects live;
            // Name 0 is never an object, so probing starts at 1. A name of 4000 or more would go
            // uncounted, and so would a texture, buffer or framebuffer name that was generated but
            // never bound, since GL creates the object at the first bind.
            for (GLuint name = 1; name < 4000; ++name)
            {
                live.textures += glIsTexture(name) ? 1 : 0;
                live.framebuffers += glIsFramebuffer(name) ? 1 : 0;
                live.programs += glIsProgram(name) ? 1 : 0;
                live.shaders += glIsShader(name) ? 1 : 0;
                live.buffers += glIsBuffer(name) ? 1 : 0;
            }
            return live;
        }
        bool operator==(const LiveObjects& o) const
        {
            return textures == o.textures && framebuffers == o.framebuffers && programs == o.programs
                   && shaders == o.shaders && buffers == o.buffers;
        }
    };

    // Lets a failed comparison print the five counts, which tells at once what kind of object was
    // left.
    std::ostream& operator<<(std::ostream& out, const LiveObjects& live)
    {
        return out << live.textures << " textures, " << live.framebuffers << " framebuffers, " << live.programs
                   << " programs, " << live.shaders << " shaders, " << live.buffers << " buffers";
    }

    // The application-wide programs of the full-image steps live as long as the process: made
    // before a test counts GL objects, so they are not counted as left behind.
    void makeSharedPrograms()
    {
        TipSheet warm;
        SpriteRenderer renderer(warm.list);
        auto target = filledImage(4, 4, 255, 255, 255, 255);
        // An empty dab list is enough: with the target given as its own background, the full-image
        // steps run without any dab. The assertion leaves only this helper when it fails, not the
        // test that called it.
        ASSERT_TRUE(renderer.renderSprites(*target, {}, true, target.get(), true, true, false));
    }

    // Plain and fade dabs over a 256 × 256 target, one turned.
    std::vector<std::unique_ptr<Sprite>> mixedDabs(const SpriteSheet& sheet)
    {
        std::vector<std::unique_ptr<Sprite>> dabs;
        for (int i = 0; i < 4; ++i)
        {
            // Even dabs are fade dabs and odd ones plain, so one pass has to switch between both
            // kinds. The fade cell is set while the pointer still has the derived type.
            std::unique_ptr<Sprite> dab;
            if (i % 2 == 0)
            {
                auto fade = std::make_unique<Sprite3Color>();
                fade->setFadeCell1(1);
                dab = std::move(fade);
            }
            else
                dab = std::make_unique<Sprite>();
            dab->setCell(sheet, 0);
            // The corners run from (20, 30) in steps of (50, 40), so the last dab starts at (170,
            // 150) and the 40 pixel dabs stay well inside the target. Dab 1 starts at (70, 70),
            // which the probe in the next test counts on.
            dab->setPosition(20.0f + 50.0f * (float) i, 30.0f + 40.0f * (float) i);
            dab->setSize(40.0f, 40.0f);
            dab->setRotation(0.4f * (float) i);
            dab->color = packed::make(255, 20, 40, 200);
            dab->color2 = packed::make(255, 220, 200, 10);
            dab->setValue(0.5f);
            dabs.push_back(std::move(dab));
        }
        return dabs;
    }
}

// The inputs are still alive at the second count, so whatever a brush uploaded from them has to go
// when the brush goes, not when the inputs do.
TEST_F(SpriteRendererTest, EveryVariantBuildsItsProgramPaintsAndLeavesNoGlObjectBehind)
{
    makeSharedPrograms();
    for (const Variant& v : variants())
    {
        VariantInputs inputs;
        ASSERT_TRUE(GPUImageOpenGLESContext::acquire());
        const LiveObjects before = LiveObjects::count();
        GPUImageOpenGLESContext::release();

        auto renderer = v.make(inputs);
        const auto dabs = mixedDabs(inputs.tip.sheet);
        auto target = filledImage(256, 256, 255, 255, 255, 255);
        SxRectF dirty;
        // A pass that keeps what it made and one that continues on it.
        ASSERT_TRUE(renderer->renderSpritesInRect(*target, pointersTo(dabs), true, target.get(), dirty, true, false, false, {}))
            << v.name;
        // No background is passed, because the pass goes on from what the first one kept. It does
        // not close the sequence either, so the brush is destroyed while still holding its objects
        // and has to free them itself.
        ASSERT_TRUE(renderer->renderSpritesInRect(*target, pointersTo(dabs), true, nullptr, dirty, false, false, false, {}))
            << v.name;
        // The middle of dab 1, a plain one; a single channel that has left white is enough, as the
        // variants colour it differently.
        const uint8_t* centre = pixelAt(*target, 70 + 20, 70 + 20);
        EXPECT_TRUE(centre[1] != 255 || centre[2] != 255 || centre[3] != 255) << v.name << ": the dab shows";

        ASSERT_TRUE(GPUImageOpenGLESContext::acquire());
        // GL keeps an error until it is asked for, so this one query covers both passes.
        EXPECT_EQ((GLenum) GL_NO_ERROR, glGetError()) << v.name;
        glUseProgram(0); // a program in use is only marked for deletion
        GPUImageOpenGLESContext::release();
        renderer.reset();
        ASSERT_TRUE(GPUImageOpenGLESContext::acquire());
        EXPECT_EQ(before, LiveObjects::count()) << v.name;
        GPUImageOpenGLESContext::release();
    }
}

TEST_F(SpriteRendererTest, ATwoColourBrushDrawsPlainDabsWithoutFadeCoordinates)
{
    // A fade dab whose cell fades fully to the second colour, then plain dabs: they must not
    // pick up the fade dab's coordinates (and the second plain dab draws after the fade dab is
    // gone).
    TipSheet tip;
    // Canvas and spill are null and the four numbers zero, so the pixels depend on the dab colours
    // and the fade alone.
    SpriteRenderer2ColorBrush brush(tip.list, nullptr, 1.0f, nullptr, VariantInputs::fadeSheet(), 0.0f, 0.0f, 0.0f,
                                    0.0f, lightColour);
    auto target = filledImage(64, 16, 255, 255, 255, 255);
    auto fade = std::make_unique<Sprite3Color>();
    fade->setFadeCell1(1);
    std::vector<std::unique_ptr<Sprite>> first;
    // The fade dab has to come first, for a plain dab can only inherit coordinates from one drawn
    // before it.
    first.push_back(std::move(fade));
    first.push_back(std::make_unique<Sprite>());
    std::vector<std::unique_ptr<Sprite>> second;
    second.push_back(std::make_unique<Sprite>());
    const PackedColor colour1 = packed::make(255, 200, 0, 0), colour2 = packed::make(255, 0, 0, 200);
    for (auto* dabs : { &first, &second })
        for (size_t i = 0; i < dabs->size(); ++i)
        {
            Sprite& dab = *(*dabs)[i];
            dab.setCell(tip.sheet, 0);
            dab.setSize(16.0f, 16.0f);
            // The dabs cover columns 0 to 16 and 16 to 32 in the first pass and 40 to 56 in the
            // second. The probes at 8, 24 and 48 are their centres.
            dab.setPosition(dabs == &first ? 16.0f * (float) i : 40.0f, 0.0f);
            dab.color = colour1;
            dab.color2 = colour2;
        }
    SxRectF dirty;
    ASSERT_TRUE(brush.renderSpritesInRect(*target, pointersTo(first), true, target.get(), dirty, true, false, false, {}));
    // Destroys the fade dab between the passes, so a pointer to its coordinates kept by the brush
    // would now dangle.
    first.clear();
    ASSERT_TRUE(brush.renderSpritesInRect(*target, pointersTo(second), true, nullptr, dirty, false, true, false, {}));
    struct Probe
    {
        const char* name;
        int x;
        PackedColor expected;
    };
    for (const Probe& p : { Probe { "fade dab", 8, colour2 }, Probe { "plain dab beside it", 24, colour1 },
                            Probe { "plain dab of the next pass", 48, colour1 } })
    {
        const uint8_t* pixel = pixelAt(*target, p.x, 8);
        // Green is 0 in both colours and tells nothing, so only red and blue are compared.
        EXPECT_NEAR(packed::red(p.expected), pixel[1], 2) << p.name;
        EXPECT_NEAR(packed::blue(p.expected), pixel[3], 2) << p.name;
    }
}

namespace
{
    // Counts the height passes and shows whether a shadow target was made.
    class ReliefProbe : public SpriteRendererMultiColorDualPassSurfaceNormalBrush
    {
    public:
        explicit ReliefProbe(VariantInputs& in)
            : SpriteRendererMultiColorDualPassSurfaceNormalBrush(in.tip.list, nullptr, 1.0f, in.spill.get(),
                                                                 VariantInputs::fadeSheet(), VariantInputs::normalSheet(),
                                                                 0.0f, 0.3f, 0.5f, 0.9f, lightColour)
        {
        }
        // Counts and then forwards to the base class, so the real height pass still runs and its
        // texture can be checked too.
        void renderHeightPass(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, const PathPoint& offset) override
        {
            ++heightPasses;
            SpriteRendererMultiColorDualPassSurfaceNormalBrush::renderHeightPass(target, dabs, offset);
        }
        bool madeShadows() const { return shadowTarget.exists(); }
        int heightPasses = 0;
    };
}

// The strengths have to be above 0.001 to count, as the case at exactly that value expects no
// heights. Either of them alone is enough to bring both the height pass and the shadow target. The
// normal texture is expected in all four cases.
TEST_F(SpriteRendererTest, TheReliefBrushGathersHeightsAndShadowsOnlyWhenTheyAreAskedFor)
{
    struct Case
    {
        const char* name;
        float castShadow, occlusion;
        bool heights;
    };
    const Case cases[] = {
        { "neither", 0.0f, 0.0f, false },
        { "both at the threshold", 0.001f, 0.001f, false },
        { "cast shadows", 0.5f, 0.0f, true },
        { "occlusion", 0.0f, 0.5f, true },
    };
    makeSharedPrograms();
    for (const Case& c : cases)
    {
        VariantInputs inputs;
        ASSERT_TRUE(GPUImageOpenGLESContext::acquire());
        const LiveObjects before = LiveObjects::count();
        GPUImageOpenGLESContext::release();
        auto relief = std::make_unique<ReliefProbe>(inputs);
        // Set before painting, because the height pass needs the dab list and the render call is
        // the only one here that receives it.
        relief->castShadowStrength = c.castShadow;
        relief->occlusionStrength = c.occlusion;
        const auto dabs = mixedDabs(inputs.tip.sheet);
        auto target = filledImage(256, 256, 255, 255, 255, 255);
        SxRectF dirty;
        ASSERT_TRUE(relief->renderSpritesInRect(*target, pointersTo(dabs), true, target.get(), dirty, true, false, false, {}))
            << c.name;
        // Copied before the lighting steps, so the comparison below isolates what they change from
        // what the dabs painted.
        const auto painted = bytesOf(*target);
        relief->updateColorTexture(*target, SxRectF::empty());
        relief->compositeLighting(*target);

        EXPECT_NE(0u, relief->getNormalTexture()) << c.name;
        EXPECT_EQ(c.heights, relief->getHeightTexture() != 0) << c.name;
        // One pass gathers the heights of all four dabs, so the count is 1 for the render call,
        // not 4.
        EXPECT_EQ(c.heights ? 1 : 0, relief->heightPasses) << c.name;
        EXPECT_EQ(c.heights, relief->madeShadows()) << c.name;
        EXPECT_NE(painted, bytesOf(*target)) << c.name << ": the tilted normals shade the dabs";
        // Pixel (2, 250) lies left of and below every dab, so lighting that spilled over the bare
        // paper would show there.
        EXPECT_EQ(bytesOf(*filledImage(1, 1, 255, 255, 255, 255)),
                  std::vector<uint8_t>(pixelAt(*target, 2, 250), pixelAt(*target, 2, 250) + 4))
            << c.name << ": paper without dabs stays as it was";

        ASSERT_TRUE(GPUImageOpenGLESContext::acquire());
        EXPECT_EQ((GLenum) GL_NO_ERROR, glGetError()) << c.name;
        glUseProgram(0);
        GPUImageOpenGLESContext::release();
        relief.reset();
        ASSERT_TRUE(GPUImageOpenGLESContext::acquire());
        EXPECT_EQ(before, LiveObjects::count()) << c.name;
        GPUImageOpenGLESContext::release();
    }
}

namespace
{
    std::unique_ptr<SpriteRendererWetOilBrush> wetOilBrush(VariantInputs& in, float wetness)
    {
        // With neither canvas grain nor spill image, two brushes made here differ only in their
        // wetness, so a difference in paint can be put down to it.
        auto brush = std::make_unique<SpriteRendererWetOilBrush>(in.tip.list, nullptr, 1.0f, nullptr,
                                                                 VariantInputs::fadeSheet(), VariantInputs::normalSheet(),
                                                                 0.0f, 0.3f, 0.5f, 0.8f, lightColour);
        brush->wetness = wetness;
        return brush;
    }

    // A red dab, then a blue one half over it, on a transparent canvas.
    HeldImage paintOverlap(SpriteRendererWetOilBrush& brush, const SpriteSheet& tip)
    {
        std::vector<std::unique_ptr<Sprite>> dabs;
        for (int i = 0; i < 2; ++i)
        {
            auto dab = std::make_unique<Sprite>();
            dab->setCell(tip, 0);
            // The red dab covers columns 10 to 50 and the blue one 30 to 70, both on rows 10 to
            // 50, so they share columns 30 to 50.
            dab->setPosition(10.0f + 20.0f * (float) i, 10.0f);
            dab->setSize(40.0f, 40.0f);
            // Both colours are set alike, so the fade between them cannot alter the result.
            dab->color = dab->color2 = i == 0 ? packed::make(255, 230, 0, 0) : packed::make(255, 0, 0, 230);
            dabs.push_back(std::move(dab));
        }
        auto target = filledImage(80, 60, 0, 0, 0, 0);
        SxRectF dirty;
        // No background is passed: the first dab has to meet an empty canvas for the dry
        // comparison to hold.
        EXPECT_TRUE(brush.renderSpritesInRect(*target, pointersTo(dabs), true, nullptr, dirty, true, false, false, {}));
        return target;
    }
}

TEST_F(SpriteRendererTest, WetOilDabsPickUpThePaintOfTheDabsBeforeThem)
{
    VariantInputs inputs;
    auto dry = wetOilBrush(inputs, 0.0f), wet = wetOilBrush(inputs, 0.85f);
    const auto dryPaint = paintOverlap(*dry, inputs.tip.sheet), wetPaint = paintOverlap(*wet, inputs.tip.sheet);
    // Column 35 is in the shared strip, where the blue dab has red beneath it. Column 12, probed
    // further down, belongs to the red dab alone.
    const uint8_t *dryOverlap = pixelAt(*dryPaint, 35, 30), *wetOverlap = pixelAt(*wetPaint, 35, 30);
    EXPECT_GT(wetOverlap[1], dryOverlap[1] + 40) << "the blue dab carries the red under it";
    EXPECT_LT(wetOverlap[3], dryOverlap[3]);
    const uint8_t *dryAlone = pixelAt(*dryPaint, 12, 30), *wetAlone = pixelAt(*wetPaint, 12, 30);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(dryAlone[c], wetAlone[c], 1) << "the first dab found a dry canvas, channel " << c;
}

// The first case turns the flow passes off and still expects a change, since the lighting alone
// alters the paint. The other cases show that the additional passes raise no GL error and that
// their objects go with the brush.
TEST_F(SpriteRendererTest, WetOilFlowPassesRunBeforeTheLightingAndLeaveNothingBehind)
{
    struct Case
    {
        const char* name;
        float bleed, streak, crossBleed, furrow;
    };
    const Case cases[] = {
        { "no flow passes", 0.0f, 0.0f, 0.0f, 0.0f },
        { "bleed", 0.8f, 0.0f, 0.0f, 0.0f },
        { "streaks with a drag", 0.0f, 0.8f, 0.5f, 0.0f },
        { "furrows", 0.0f, 0.0f, 0.0f, 0.6f },
    };
    makeSharedPrograms();
    for (const Case& c : cases)
    {
        VariantInputs inputs;
        ASSERT_TRUE(GPUImageOpenGLESContext::acquire());
        const LiveObjects before = LiveObjects::count();
        GPUImageOpenGLESContext::release();
        auto brush = wetOilBrush(inputs, 0.5f);
        brush->bleed = c.bleed;
        brush->streak = c.streak;
        brush->crossBleed = c.crossBleed;
        brush->furrow = c.furrow;
        // A tensor whose flow runs along x.
        brush->setTensorImage(filledAtlas(80, 60, 0, 255, 0, 0));
        // Both images are 80 × 60, the size of the target that paintOverlap makes, and are set
        // before it paints.
        brush->setStripeImage(filledAtlas(80, 60, 255, 255, 128, 0));
        auto target = paintOverlap(*brush, inputs.tip.sheet);
        const auto painted = bytesOf(*target);
        brush->updateColorTexture(*target, SxRectF::empty());
        brush->compositeLighting(*target);
        EXPECT_NE(painted, bytesOf(*target)) << c.name;

        ASSERT_TRUE(GPUImageOpenGLESContext::acquire());
        EXPECT_EQ((GLenum) GL_NO_ERROR, glGetError()) << c.name;
        glUseProgram(0);
        GPUImageOpenGLESContext::release();
        brush.reset();
        ASSERT_TRUE(GPUImageOpenGLESContext::acquire());
        EXPECT_EQ(before, LiveObjects::count()) << c.name;
        GPUImageOpenGLESContext::release();
    }
}

TEST_F(SpriteRendererTest, ASpillBrushOnATiledTargetSeesTheSpillImageAsAnUntiledPassDoes)
{
    // The spill image at half the target's size, dark on the left and light on the right, so
    // a tile reading the wrong part of it thins its dabs differently.
    TipSheet tip(true, 16);
    HeldImage spill(new SxImageRgbaBytes(1000, 32));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 1000; ++x)
        {
            uint8_t* p = spill->getLinePointer(y) + x * 4;
            p[0] = 255;
            // Runs evenly from 0 at the left to 255 at x = 999, so a column names its place: 500
            // gives 127.
            p[1] = p[2] = p[3] = (uint8_t) (x * 255 / 999);
        }
    std::vector<std::unique_ptr<Sprite>> dabs;
    // Three dabs crowd the right end, where the tiled pass has to split the 2000 columns, and one
    // sits far left over the dark end of the spill.
    for (float x : { 1900.0f, 1935.0f, 1960.0f, 100.0f })
        dabs.push_back(dabAt(tip.sheet, x, 10.0f, 40.0f, 40.0f, packed::make(255, 128, 128, 128), 0.2f));
    // Builds a new brush, canvas and target at each call, so the two runs differ only in the
    // texture limit. The canvas is a uniform 200, which leaves no grain to shift between tiles.
    auto paint = [&] {
        SxHeldImage<SxImageAlphaByte> canvas(new SxImageAlphaByte(8, 8));
        canvas->fillRect(SxRectF::ofImage(8, 8), 200);
        SpriteRendererTextured_Spill brush(tip.list, canvas.get(), 1.0f, spill.get(), 1.0f, 0.2f, 0.5f, 0.0f, lightColour);
        auto target = filledImage(2000, 64, 255, 255, 255, 255);
        EXPECT_TRUE(brush.renderSprites(*target, pointersTo(dabs), true, target.get(), true, true, false));
        return target;
    };
    // Must run before the limit is lowered, as it is the reference for the tiled run.
    const auto whole = paint();
    const ScopedReportedTextureLimit limit(2048);
    ASSERT_LT(SpriteRenderer::getTileEdge(), 2000);
    const auto tiled = paint();
    EXPECT_LE(largestDifference(bytesOf(*whole), bytesOf(*tiled)), 3);
    // These are the centres of the dabs at 100 and 1935. At half scale they read spill columns 60
    // and 977, which hold 15 and 249.
    EXPECT_NE(pixelAt(*whole, 120, 30)[1], pixelAt(*whole, 1955, 30)[1]) << "the spill thins the dabs by place";
    EXPECT_EQ(spill->width, 1000) << "the brush's own spill image is put back";
}

TEST_F(SpriteRendererTest, ARandomCanvasOffsetMovesTheGrainUnderEachDab)
{
    // A checked canvas under a dab at full grain strength, painted twice from two seeds of
    // the shared generator: in place the grain is the same, at random places it moves.
    TipSheet tip;
    SxHeldImage<SxImageAlphaByte> canvas(new SxImageAlphaByte(16, 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            canvas->getLinePointer(y)[x] = (x / 3 + y / 3) % 2 == 0 ? 0 : 255;
    auto paint = [&](bool random, int seed) {
        // The generator is shared, so it is seeded at the start of each run; otherwise the draws
        // of one run would depend on those before it.
        seedSharedRandom(seed);
        SpriteRendererTextured brush(tip.list, canvas.get(), 1.0f);
        brush.setRandomCanvasOffset(random);
        std::vector<std::unique_ptr<Sprite>> dabs;
        dabs.push_back(dabAt(tip.sheet, 0.0f, 0.0f, 32.0f, 32.0f, packed::make(255, 0, 0, 0)));
        dabs[0]->setValue(1.0f);
        auto target = filledImage(32, 32, 255, 255, 255, 255);
        EXPECT_TRUE(brush.renderSprites(*target, pointersTo(dabs), true, target.get(), true, true, false));
        return bytesOf(*target);
    };
    const auto inPlace = paint(false, 1);
    // Different seeds on purpose: equal bytes show that the random state has no say while the
    // offset is off.
    EXPECT_EQ(inPlace, paint(false, 2));
    EXPECT_NE(paint(true, 17), paint(true, 4242));
    // Guards the equality above, which two blank targets would satisfy as well.
    EXPECT_NE(inPlace, bytesOf(*filledImage(32, 32, 255, 255, 255, 255))) << "the grain shows";
}
