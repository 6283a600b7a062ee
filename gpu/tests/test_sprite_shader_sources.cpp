/*
 * Renders the sprite shaders into targets of one or two pixels and compares the bytes read back
 * with values worked out by hand. A test makes a RenderTarget and its textures, builds a
 * QuadProgram, sets uniforms and samplers, draws, then reads the target back. Uniform setters act
 * on the program in use, which is the one constructed last, so a program is set up and drawn
 * before the next is built. Other tests check that each source links with its vertex partner and
 * that shared text is reused.
 */
#include "GLProgram.h"
#include "GLTexture.h"
#include "GpuTestSupport.h"
#include "shaders/SpriteShaderSources.h"
#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <vector>

namespace
{
    using Pixel = std::array<int, 4>;

    // A texture whose only texel is the four bytes given.
    std::vector<uint8_t> texelBytes(std::initializer_list<int> bytes)
    {
        std::vector<uint8_t> out;
        for (int b : bytes)
            out.push_back((uint8_t) b);
        return out;
    }

    // One target texture with a framebuffer on it; `render` draws a full-target quad with a
    // program and reads the pixels back as bytes.
    class RenderTarget
    {
    public:
        RenderTarget(int targetWidth, int targetHeight) : width(targetWidth), height(targetHeight)
        {
            // The glTexImage2D below fills whichever texture is bound, so it relies on this call
            // leaving the new one bound. The null data reserves storage without defined contents;
            // draw() clears it before use.
            texture = createLinearClampTexture();
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glGenFramebuffers(1, &framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
            // Kept as a flag because a fatal gtest assertion returns from its function and cannot
            // be used in a constructor; the test asserts it instead.
            complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        ~RenderTarget()
        {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &framebuffer);
            glDeleteTextures(1, &texture);
        }
        // The object owns two GL names and deletes them in its destructor, so a copy would delete
        // them a second time.
        RenderTarget(const RenderTarget&) = delete;
        RenderTarget& operator=(const RenderTarget&) = delete;

        std::vector<uint8_t> readBack() const
        {
            // Four bytes per pixel make each row a multiple of GL's default pack alignment of 4,
            // so the rows arrive without padding.
            std::vector<uint8_t> bytes((size_t) (width * height * 4));
            // glReadPixels reads the bound framebuffer, and another target may have been made or
            // drawn to since.
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
            return bytes;
        }

        int width, height;
        GLuint texture = 0;
        GLuint framebuffer = 0;
        bool complete = false;
    };

    // A linked program with its two quad attributes, ready for uniforms.
    struct QuadProgram
    {
        // draw() feeds positions through attribute 0 and coordinates through attribute 1, so the
        // names are added in that order, and before link(), since attribute locations take effect
        // at linking. The program is put in use at once so that the setters can follow.
        QuadProgram(const juce::String& vertex, const juce::String& fragment, const char* positionName, const char* coordinateName)
            : program(vertex, fragment)
        {
            program.addAttribute(positionName);
            program.addAttribute(coordinateName);
            linked = program.link();
            program.use();
        }

        void setFloat(const char* name, float value) { glUniform1f(program.uniformIndex(name), value); }
        void setVec2(const char* name, float x, float y) { glUniform2f(program.uniformIndex(name), x, y); }
        void setVec4(const char* name, float r, float g, float b, float a) { glUniform4f(program.uniformIndex(name), r, g, b, a); }
        void setIdentity(const char* name)
        {
            const GLfloat identity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
            glUniformMatrix4fv(program.uniformIndex(name), 1, GL_FALSE, identity);
        }
        void bindTexture(const char* sampler, GLuint texture, int unit)
        {
            // The sampler uniform takes the unit number, not the texture name. The unit stays
            // active afterwards, so a texture bound later without choosing a unit replaces this
            // one.
            glActiveTexture((GLenum) (GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, texture);
            glUniform1i(program.uniformIndex(sampler), unit);
        }

        // Covers the whole target, texture coordinates 0..1.
        void draw(const RenderTarget& target)
        {
            // The corners run lower left, lower right, upper left, upper right, the order a
            // triangle strip needs to fill the square. Coordinate (0, 0) sits at the lower left,
            // so the first texel uploaded is also the first pixel read back.
            static const GLfloat positions[] = { -1, -1, 1, -1, -1, 1, 1, 1 };
            static const GLfloat coordinates[] = { 0, 0, 1, 0, 0, 1, 1, 1 };
            glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
            glViewport(0, 0, target.width, target.height);
            // Without blending the target receives exactly what the fragment shader wrote,
            // including colours that are not premultiplied.
            glDisable(GL_BLEND);
            // Clearing to zero keeps a draw that covers nothing from passing on the pixel left by
            // the case before it.
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            glEnableVertexAttribArray(0);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, positions);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, coordinates);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            glFinish();
        }

        GLProgram program;
        bool linked = false;
    };

    // A dab program with the sprite vertex source placing the quad over the whole target.
    struct DabProgram : QuadProgram
    {
        // Matrix uniforms start as all zeros, which would collapse the quad to a point; identities
        // leave its corners at the edges of the target.
        explicit DabProgram(const juce::String& fragment) : QuadProgram(spriteVertexSource(), fragment, "a_position", "a_tex_coords")
        {
            setIdentity("u_projection_mat");
            setIdentity("u_model_mat");
        }
    };

    struct PassProgram : QuadProgram
    {
        explicit PassProgram(const juce::String& fragment)
            : QuadProgram(quadVertexSource(), fragment, "position", "inputTextureCoordinate")
        {
        }
    };

    // The index counts pixels, not bytes. One level of tolerance takes up rounding: 0.2 × 255 is
    // exactly 51, but a product of two byte values seldom lands on a whole level.
    void expectPixelNear(const std::vector<uint8_t>& bytes, size_t index, Pixel expected)
    {
        for (size_t c = 0; c < 4; ++c)
            EXPECT_NEAR(bytes[index * 4 + c], expected[c], 1) << "pixel " << index << " channel " << c;
    }

    class SpriteShaderTest : public SharedContextTest
    {
    };
}

// ---- Every source builds with its vertex partner ----

class SpriteShaderPairTest : public SharedContextTest, public ::testing::WithParamInterface<SpriteShaderPair>
{
};

// link() is the one result checked for both compiling and linking, so the message carries all
// three logs to show which stage failed.
TEST_P(SpriteShaderPairTest, CompilesAndLinksWithItsVertexSource)
{
    const auto& pair = GetParam();
    GLProgram program(pair.vertexSource(), pair.fragmentSource());
    EXPECT_TRUE(program.link()) << program.vertexShaderLog() << "\n" << program.fragmentShaderLog() << "\n" << program.programLog();
}

// The pair's name becomes part of the test name, so each must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllSources, SpriteShaderPairTest, ::testing::ValuesIn(spriteShaderPairs()),
                         [](const ::testing::TestParamInfo<SpriteShaderPair>& param) { return std::string(param.param.name); });

TEST(SpriteShaderSources, SourcesAreBuiltOnceAndShared)
{
    // Compares addresses: two calls have to return the same object, not merely equal text.
    EXPECT_EQ(&tipColourFragmentSource(), &tipColourFragmentSource());
    EXPECT_EQ(multiColorVertexSource(), spriteVertexSource());
    EXPECT_TRUE(crossBleedFragmentSource().contains(flowPullSnippet()));
    EXPECT_TRUE(meltDragFragmentSource().contains(flowPullSnippet()));
    EXPECT_TRUE(colorBrushFragmentSource().startsWith(sepiaSnippet() + contrastSnippet()));
}

// ---- Values of one rendered pixel ----

TEST_F(SpriteShaderTest, TipColourKeepsTheTipColourAndScalesOnlyItsAlpha)
{
    RenderTarget target(1, 1);
    ASSERT_TRUE(target.complete);
    // With a single texel every coordinate reads the same colour, so filtering has no influence on
    // the result.
    TestTexture tip(texelBytes({ 51, 102, 153, 128 }), 1, 1);
    DabProgram dab(tipColourFragmentSource());
    ASSERT_TRUE(dab.linked);
    dab.bindTexture("u_brushTexture", tip.name, 0);
    dab.setFloat("u_opacity", 0.5f);
    dab.draw(target);
    // 0.2, 0.4, 0.6 unchanged (not premultiplied), alpha 0.5 × 0.5.
    expectPixelNear(target.readBack(), 0, { 51, 102, 153, 64 });
}

TEST_F(SpriteShaderTest, BackgroundPassPremultipliesTheCpuPixelInTrueChannelOrder)
{
    RenderTarget target(1, 1);
    // Uploaded as RGBA, these bytes reach the shader with alpha in r, red in g, green in b and
    // blue in a. Red 1 times alpha 128 / 255 gives 0.502, which is byte 128 again.
    TestTexture image(texelBytes({ 128, 255, 0, 0 }), 1, 1); // bytes A, R, G, B
    PassProgram background(backgroundFragmentSource());
    ASSERT_TRUE(background.linked);
    background.bindTexture("inputImageTexture", image.name, 0);
    background.draw(target);
    expectPixelNear(target.readBack(), 0, { 128, 0, 0, 128 }); // (0.502, 0, 0, 0.502)
}

TEST_F(SpriteShaderTest, SpriteDrawsTheTintOrTheGreyTip)
{
    // Only a grey scale above 0 selects the tint here; 0 and -1 both give the grey tip. Opacity
    // scales alpha alone: 128 × 0.25 = 32 while the colour stays at 128.
    struct Case
    {
        float greyScale, opacity;
        Pixel expected;
    };
    // Tip red 1, alpha 0.5; tint (0.2, 0.4, 0.6, 1).
    const Case cases[] = {
        { 0.0f, 1.0f, { 128, 128, 128, 128 } },
        { 0.0f, 0.5f, { 128, 128, 128, 64 } },
        { -1.0f, 0.25f, { 128, 128, 128, 32 } },
        { 1.0f, 0.5f, { 51, 102, 153, 64 } },
    };
    RenderTarget target(1, 1);
    // Green and blue differ from red, so a shader reading the wrong channel for the grey value
    // would miss the expected 128.
    TestTexture tip(texelBytes({ 255, 40, 90, 128 }), 1, 1);
    DabProgram dab(spriteFragmentSource());
    ASSERT_TRUE(dab.linked);
    dab.bindTexture("u_brushTexture", tip.name, 0);
    dab.setVec4("u_color", 0.2f, 0.4f, 0.6f, 1.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "grey " << c.greyScale << " opacity " << c.opacity);
        dab.setFloat("u_do_use_grey_scale", c.greyScale);
        dab.setFloat("u_opacity", c.opacity);
        dab.draw(target);
        expectPixelNear(target.readBack(), 0, c.expected);
    }
}

TEST_F(SpriteShaderTest, CanvasGrainScalesAlphaOnlyWithStrength)
{
    RenderTarget target(1, 1);
    TestTexture tip(texelBytes({ 255, 255, 255, 128 }), 1, 1);
    TestTexture canvas(texelBytes({ 200, 200, 200, 255 }), 1, 1);
    DabProgram dab(texturedFragmentSource());
    ASSERT_TRUE(dab.linked);
    dab.bindTexture("u_brushTexture", tip.name, 0);
    // One draw samples both textures, so the canvas needs a unit other than the tip's.
    dab.bindTexture("u_canvasTexture", canvas.name, 1);
    dab.setVec4("u_color", 0.2f, 0.4f, 0.6f, 1.0f);
    dab.setFloat("u_do_use_grey_scale", 1.0f);
    dab.setFloat("u_opacity", 1.0f);
    dab.setFloat("u_canvasTextureScale", 1.0f);
    dab.setVec2("u_canvasTextureResolution", 1.0f, 1.0f);
    dab.setVec2("u_pos", 3.0f, 7.0f);

    // Putting 0 in place of 0.35 in the formula below would give 2 × 0.2157 = 0.43, an alpha of
    // 55. The expected 128 therefore means that strength 0 leaves the grain out altogether.
    dab.setFloat("u_canvasTextureStrength", 0.0f);
    dab.draw(target);
    expectPixelNear(target.readBack(), 0, { 51, 102, 153, 128 });

    // Full strength: v = 1 − 200/255, contrast by 0.35 × 0.125, × (2 − 0.175).
    dab.setFloat("u_canvasTextureStrength", 0.35f);
    dab.draw(target);
    // v is 0.2157, the contrast step takes it to 0.2032 and the gain of 1.825 to 0.371, so the
    // alpha expected is 128 × 0.371, rounded to 47.
    const double v = 1.0 - 200.0 / 255.0;
    const double grain = ((v - 0.5) * (1.0 + 0.35 * 0.125) + 0.5) * (2.0 - 0.5 * 0.35);
    expectPixelNear(target.readBack(), 0, { 51, 102, 153, (int) std::lround(128.0 * grain) });
}

// The CPU image goes in premultiplied and comes back out through the un-premultiplying copy;
// a fully transparent pixel comes back as zero bytes, not the result of dividing by zero.
TEST_F(SpriteShaderTest, BackgroundThenUnpremultiplyGivesTheCpuBytesBack)
{
    // Bytes run A, R, G, B. Red 250 at alpha 200 is stored as 196 and returns as 196 × 255 / 200 =
    // 249.9. The division enlarges the first pass's rounding, hence a tolerance of 2 below.
    const auto cpuBytes = texelBytes({ 200, 250, 100, 20, 0, 180, 90, 40 });
    TestTexture image(cpuBytes, 2, 1);
    RenderTarget premultiplied(2, 1);
    PassProgram background(backgroundFragmentSource());
    ASSERT_TRUE(background.linked);
    background.bindTexture("inputImageTexture", image.name, 0);
    background.draw(premultiplied);

    RenderTarget restored(2, 1);
    PassProgram unpremultiply(unpremultiplyFragmentSource());
    ASSERT_TRUE(unpremultiply.linked);
    // The first pass's output is read while drawing into a second target, since GL leaves sampling
    // a texture that is being drawn to undefined.
    unpremultiply.bindTexture("inputImageTexture", premultiplied.texture, 0);
    unpremultiply.draw(restored);

    const auto bytes = restored.readBack();
    for (size_t c = 0; c < 4; ++c)
        EXPECT_NEAR(bytes[c], cpuBytes[c], 2) << "channel " << c;
    // The second pixel went in with colour but alpha 0; premultiplying wiped the colour, so it
    // cannot come back.
    expectPixelNear(bytes, 1, { 0, 0, 0, 0 });
}

// With their strengths at 0 (every uniform's initial value) the flow passes copy their input.
TEST_F(SpriteShaderTest, FlowPassesAtRestLeaveTheImageUnchanged)
{
    struct Pass
    {
        const char* name;
        const char* sampler;
        const juce::String& (*source)();
    };
    const Pass passes[] = {
        { "bleed", "u_colorTexture", bleedFragmentSource },
        { "cross-bleed", "u_colorTexture", crossBleedFragmentSource },
        { "melt and drag", "u_fieldTexture", meltDragFragmentSource },
    };
    // Four different values, so that swapped channels would show.
    const auto input = texelBytes({ 200, 30, 60, 90 });
    TestTexture image(input, 1, 1);
    RenderTarget target(1, 1);
    for (const auto& p : passes)
    {
        SCOPED_TRACE(p.name);
        // A new program for each pass starts with its uniforms at 0. Samplers not set here stay at
        // unit 0 too and read the same image.
        PassProgram pass(p.source());
        ASSERT_TRUE(pass.linked);
        pass.bindTexture(p.sampler, image.name, 0);
        pass.draw(target);
        expectPixelNear(target.readBack(), 0, { input[0], input[1], input[2], input[3] });
    }
}
