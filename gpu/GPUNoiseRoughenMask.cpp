/*
 * Sends a mask through one or two blur-and-roughen stages in tiles, with the noise texture
 * refilled for each tile. A stage links its blur to its roughen filter; before a tile is drawn the
 * runner calls TileNoise, which packs the noise under that tile and hands the texture and its size
 * to the roughen filters. The mask is written only after the whole chain has succeeded. GL objects
 * are created and deleted along the way, so both entry points take the context first and release
 * it last.
 */
#include "GPUNoiseRoughenMask.h"
#include "GLTexture.h"
#include "GPUImageGaussianBlur.h"
#include "GPUTiledPassRunner.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "shaders/ShaderSourceText.h"
#include "shaders/WatercolourMapShaderSources.h"
#include <cmath>
#include <vector>

void GPUNoiseMapFilter::setUp(const juce::String& name, const juce::String& fragmentSource, float seed)
{
    // The cache flag and the name are set before initWithShaders so that the program is built
    // under them; the uniforms follow because they need a program.
    useProgramCache = true;
    programName = name;
    initWithShaders(defaultVertexShaderSource, fragmentSource);
    setInteger(noiseTextureUnit, "noiseMapSource");
    setFloat(seed + 1.0f, "seed");
    setFloat(1.0f, "scale");
}

void GPUNoiseMapFilter::setNoiseTexture(GLuint texture, GPUSize size)
{
    noiseTexture = texture;
    setFloatVector({ size.width, size.height }, "noiseMapSize");
}

void GPUNoiseMapFilter::bindExtraInputs()
{
    glActiveTexture((GLenum) (GL_TEXTURE0 + noiseTextureUnit));
    glBindTexture(GL_TEXTURE_2D, noiseTexture);
}

GPUNoiseMapTexture::GPUNoiseMapTexture() : name(createLinearClampTexture()) { glBindTexture(GL_TEXTURE_2D, 0); }

GPUNoiseMapTexture::~GPUNoiseMapTexture() { glDeleteTextures(1, &name); }

// The storage is specified anew at each call, so tiles of different sizes can share one texture.
// The A, R, G, B bytes are sent as GL_RGBA, so a shader finds A in its red channel, R in green and
// G in blue.
void GPUNoiseMapTexture::upload(const uint8_t* bytes, GPUSize size, const std::vector<GPUNoiseMapFilter*>& filters)
{
    glActiveTexture((GLenum) (GL_TEXTURE0 + GPUNoiseMapFilter::noiseTextureUnit));
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, (GLsizei) size.width, (GLsizei) size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 bytes);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    for (auto* filter : filters)
        filter->setNoiseTexture(name, size);
}

namespace
{
    // The noise planes under a tile, packed into the bytes of A, R, G, B texels.
    struct NoisePlanes
    {
        const SxImageAlphaByte* first = nullptr;
        const SxImageAlphaByte* second = nullptr; // nullptr: the first plane as opaque grey

        static uint8_t valueAt(const SxImageAlphaByte& plane, int x, int y) noexcept
        {
            // Outside the plane, or without data, the noise is 0, so a noise image smaller than
            // the mask is allowed.
            return plane.data != nullptr && plane.contains(x, y) ? plane.getLinePointer(y)[x] : 0;
        }

        void pack(const SxRectF& rect, std::vector<uint8_t>& bytes) const
        {
            // Right and bottom are the last pixels inside the rectangle, hence the + 1: left 0 and
            // right 511 give 512 columns.
            const int left = (int) rect.left, top = (int) rect.top;
            const int width = (int) rect.right - left + 1, height = (int) rect.bottom - top + 1;
            // Zeroes the buffer even when it is reused from an earlier tile; with two planes,
            // bytes 0 and 3 are not written below and rely on this.
            bytes.assign((size_t) width * (size_t) height * 4, 0);
            uint8_t* p = bytes.data();
            for (int y = top; y < top + height; ++y)
                for (int x = left; x < left + width; ++x, p += 4)
                {
                    const uint8_t n = valueAt(*first, x, y);
                    if (second == nullptr)
                        p[0] = 255, p[1] = p[2] = p[3] = n;
                    else
                        p[1] = n, p[2] = valueAt(*second, x, y);
                }
        }
    };

    // Uploads each tile's noise before the tile runs; the filters get the tile's size, so a
    // tiled run reads the same noise under each pixel as a whole one.
    struct TileNoise
    {
        NoisePlanes planes;
        std::vector<GPUNoiseMapFilter*> filters;
        GPUNoiseMapTexture texture;
        std::vector<uint8_t> bytes;

        void operator()(const GPUTile& tile)
        {
            planes.pack(tile.outer, bytes);
            texture.upload(bytes.data(), { tile.outer.right - tile.outer.left + 1.0f, tile.outer.bottom - tile.outer.top + 1.0f },
                           filters);
        }
    };

    // One blur followed by one roughen filter.
    struct RoughenStage
    {
        GPUImageGaussianBlur blur;
        GPUNoiseMapFilter roughen;
        int reach = 0;

        RoughenStage(float sigma, int passCount, const juce::String& name, const juce::String& source, float seed)
        {
            blur.setBlurSigma(sigma, passCount, false);
            roughen.setUp(name, source, seed);
            // The blur is given the address of this stage's own roughen member, so a stage must
            // stay where it was built and not be copied.
            blur.addTarget(&roughen);
            reach = reachOf(planGaussianBlur(sigma, passCount)) + roughenBodyReach;
        }
        ~RoughenStage()
        {
            blur.cleanup();
            roughen.cleanup();
        }
    };

    // Zero passes; negative values, NaN and infinity do not.
    bool isUsableSigma(float sigma) noexcept { return std::isfinite(sigma) && sigma >= 0.0f; }

    // The mask through the chain as opaque grey and back as the mean of red, green and blue.
    bool roughenThrough(SxImageAlphaByte& mask, GPUImageInput& first, GPUImageOutput& last, int overlap,
                        int tileLimit, TileNoise& noise)
    {
        // The chain runs on a colour copy, so a failed run leaves the mask as it was.
        SxHeldImage<SxImageRgbaBytes> working(new SxImageRgbaBytes(mask.width, mask.height));
        working->copyFromAlphaImage(mask);
        if (! runFilterChainInTiles(*working, first, last, (float) overlap, tileLimit,
                                    [&noise](const GPUTile& tile) { noise(tile); }))
            return false;
        mask.copyFromRgbaImage(*working);
        return true;
    }
}

bool gpuNoiseRoughenMask(SxImageAlphaByte& mask, const SxImageAlphaByte& noise, float seed, float sigma, bool variant,
                         int tileLimit)
{
    // Declared first and so destroyed last: the stage's cleanup and the noise texture's deletion
    // still need the context.
    const ContextHold context;
    if (! context || mask.isEmpty() || ! isUsableSigma(sigma) || ! std::isfinite(seed))
        return false;
    RoughenStage stage(sigma, 2, variant ? "GPUNoiseRoughenBody2" : "GPUNoiseRoughenBody1",
                       variant ? roughenBody2FragmentShaderSource() : roughenBody1FragmentShaderSource(), seed);
    TileNoise tileNoise { { &noise, nullptr }, { &stage.roughen }, {}, {} };
    return roughenThrough(mask, stage.blur, stage.roughen, stage.reach, tileLimit, tileNoise);
}

bool gpuNoiseRoughenMaskTwoStage(SxImageAlphaByte& mask, const SxImageAlphaByte& noise1,
                                 const SxImageAlphaByte& noise2, float seed, float firstSigma, float secondSigma,
                                 int tileLimit)
{
    const ContextHold context;
    if (! context || mask.isEmpty() || ! isUsableSigma(firstSigma) || ! isUsableSigma(secondSigma)
        || ! std::isfinite(seed))
        return false;
    RoughenStage first(firstSigma, 1, "GPUNoiseRoughenBody1", roughenBody1FragmentShaderSource(), seed);
    RoughenStage second(secondSigma, 1, "GPUNoiseRoughenBody3", roughenBody3FragmentShaderSource(), seed);
    // Joins the stages into one chain: blur, roughen, blur, roughen. Both roughen filters read the
    // same noise texture, which holds the first plane in byte 1 and the second in byte 2.
    first.roughen.addTarget(&second.blur);
    TileNoise tileNoise { { &noise1, &noise2 }, { &first.roughen, &second.roughen }, {}, {} };
    // Both stages read neighbours, so the margin covers both reaches.
    return roughenThrough(mask, first.blur, second.roughen, first.reach + second.reach, tileLimit, tileNoise);
}
