/*
 * Turns an index image and a palette into three byte planes on the GPU. For each colour,
 * InfuseChain marks the matching pixels and roughens that region through two blur and noise
 * stages; the accumulate programs then draw the plain and the roughened mark into a pair of
 * framebuffers that swap roles from draw to draw. InfuseCall does this for one tile and reads the
 * result back, and the tiles are gathered into one image that is split into the planes at the end.
 * The noise map outlives the call and is shared between threads under a lock.
 */
#include "GPUWatercolorInfuse.h"
#include "GPUAccumulationPair.h"
#include "GPUImageGaussianBlur.h"
#include "GPUImageRawDataInput.h"
#include "GPUNoiseRoughenMask.h"
#include "GPUTiledPassRunner.h"
#include "GenerateRoughenImageThread.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxToneAdjust.h"
#include "shaders/ShaderSourceText.h"
#include "shaders/WatercolourMapShaderSources.h"
#include <algorithm>
#include <cmath>
#include <mutex>

namespace
{
    constexpr size_t largestPalette = 255;
    // GL clear colour (0, 1, 0, 0) reads as lightness 1, ID 0, edge lightness 0.
    constexpr GLfloat unclaimed[4] = { 0.0f, 1.0f, 0.0f, 0.0f };

    // The three noise images, kept for the process: the most expensive CPU part of a call. Kept
    // under the size and scale that made them (their seeds are fixed), so a call never reads
    // noise made for another scale, and guarded, as calls may come from several threads.
    struct InfuseNoise
    {
        int width = 0, height = 0;
        float scale = 0.0f;
        SxHeldImage<SxImageRgbaBytes> map; // byte 1 noise A, byte 2 noise C, byte 3 noise B
    };
    std::mutex noiseLock;
    InfuseNoise keptNoise;

    SxHeldImage<SxImageAlphaByte> noisePlane(int width, int height, float a, float scale, int seed, float contrast)
    {
        SxHeldImage<SxImageAlphaByte> plane(new SxImageAlphaByte(width, height));
        generateRoughenImage(*plane, a, scale, seed);
        adjustBrightnessContrastAlpha(*plane, *plane, 0.0f, contrast);
        return plane;
    }

    // A copy of the noise map for this size and scale, made when the kept one is for another.
    SxHeldImage<SxImageRgbaBytes> noiseMapFor(int width, int height, float scale)
    {
        // The lock covers the making as well as the check, so a second thread asking for the same
        // noise waits and then finds it kept.
        const std::lock_guard<std::mutex> guard(noiseLock);
        if (keptNoise.map == nullptr || keptNoise.width != width || keptNoise.height != height || keptNoise.scale != scale)
        {
            // Planes a and b differ only in the seed, 0 against 5; c shares seed 0 with a and
            // differs in the 1.75 and the contrast.
            const auto a = noisePlane(width, height, 30.0f, scale, 0, 0.25f);
            const auto b = noisePlane(width, height, 30.0f, scale, 5, 0.25f);
            const auto c = noisePlane(width, height, 1.75f, scale, 0, 0.2f);
            SxHeldImage<SxImageRgbaBytes> map(new SxImageRgbaBytes(width, height));
            const size_t count = (size_t) width * (size_t) height;
            for (size_t i = 0; i < count; ++i)
            {
                uint8_t* p = map->data + i * 4;
                p[0] = 255, p[1] = a->data[i], p[2] = c->data[i], p[3] = b->data[i];
            }
            keptNoise = { width, height, scale, std::move(map) };
        }
        // The caller gets its own copy because it reads the noise after the lock is gone, when
        // another call may replace the kept map.
        return SxHeldImage<SxImageRgbaBytes>(keptNoise.map->clone());
    }

    // The filters of one call: the mark of a colour, and its region roughened in two stages.
    struct InfuseChain
    {
        GPUImageRawDataInput indexInput;
        GPUImageTextureSamplingFilter infuse;
        GPUImageGaussianBlur firstBlur, secondBlur;
        GPUNoiseMapFilter roughenEdge, roughenEdge2;
        // Pixels a result may depend on in each direction, used as the tile margin. The stages
        // feed one another, so their reaches add up: blurs reaching 6 and 4 with a
        // roughenBodyReach of 2 would need 6 + 4 + 2 × 2 = 14.
        int reach = 0;

        // Sets up the shaders and links the stages, so the context must be current. indexInput is
        // left unlinked here; runTile joins it to infuse once it has a texture.
        InfuseChain(float roughenSigma, float secondSigma, float seed)
        {
            infuse.useProgramCache = true;
            infuse.programName = "kGPUImageWatercolorInfuseFragmentShaderString";
            infuse.initWithShaders(defaultVertexShaderSource, watercolorInfuseFragmentShaderSource());
            firstBlur.programName = "GaussianBlurFilter2";
            firstBlur.setBlurSigma(roughenSigma, 1, false);
            secondBlur.programName = "GaussianBlurFilter4";
            secondBlur.setBlurSigma(secondSigma, 1, false);
            roughenEdge.setUp("kGPUImageWatercolorRoughenEdgeFragmentShaderString", roughenBody1FragmentShaderSource(), seed);
            roughenEdge2.setUp("kGPUImageWatercolorRoughenEdge2FragmentShaderString",
                               watercolorRoughenEdge2FragmentShaderSource(), seed);
            infuse.addTarget(&firstBlur);
            firstBlur.addTarget(&roughenEdge);
            roughenEdge.addTarget(&secondBlur);
            secondBlur.addTarget(&roughenEdge2);
            // Every stage that reads neighbours, in a row.
            reach = reachOf(planGaussianBlur(roughenSigma, 1)) + reachOf(planGaussianBlur(secondSigma, 1))
                    + 2 * roughenBodyReach;
        }
        // Needs the context current, which holds because gpuWatercolorInfuse declares its hold
        // before the chain and so destroys the chain first. The casts give the list one common
        // element type.
        ~InfuseChain()
        {
            for (GPUImageOutput* output : { (GPUImageOutput*) &indexInput, (GPUImageOutput*) &infuse,
                                            (GPUImageOutput*) &firstBlur, (GPUImageOutput*) &roughenEdge,
                                            (GPUImageOutput*) &secondBlur, (GPUImageOutput*) &roughenEdge2 })
                output->cleanup();
        }
    };

    struct InfusePrograms
    {
        GPUAccumulateProgram full { "kGPUImageWatercolorAccumulateFull",
                                    watercolorAccumulateFragmentShaderSource(InfuseAccumulateKind::full) };
        GPUAccumulateProgram blue { "kGPUImageWatercolorAccumulateBlue",
                                    watercolorAccumulateFragmentShaderSource(InfuseAccumulateKind::blue) };
        GPUAccumulateProgram roughened { "kGPUImageWatercolorAccumulateRoughened",
                                         watercolorAccumulateFragmentShaderSource(InfuseAccumulateKind::roughened) };

        bool areLinked() const noexcept { return full.isLinked() && blue.isLinked() && roughened.isLinked(); }
    };

    // One accumulate draw of parity n: the mark on unit 0, the accumulation on unit 4.
    void accumulate(GPUAccumulateProgram& program, GPUAccumulationPair& pair, int n, GLuint mark, float lightness,
                    float id, GPUSize size)
    {
        program.use();
        program.setFloat("perceivedColor", lightness);
        program.setFloat("colorID", id);
        program.setFloat("texelWidth", 1.0f / size.width);
        program.setFloat("texelHeight", 1.0f / size.height);
        // The framebuffers have the tile's own size, so the accumulation is read as drawn.
        program.setFloat("adjustedFBOWidth", 1.0f);
        program.setFloat("adjustedFBOHeight", 1.0f);
        // A texture must not be read while it is being drawn to, so n picks one framebuffer to
        // write and the other one's texture to read.
        pair.bindForDraw(n);
        program.bindTexture("inputImageTexture", 0, mark);
        program.bindTexture("accumulateTexture", 4, pair.textureReadAt(n));
        program.draw();
    }

    // A wider band sends more colours to the edge-only draw. With band 0.2 the range runs from
    // above 0.46 up to 0.656, so darkness 0.5 draws the edge only and 0.4 draws in full. With band
    // 0 the lower bound 0.575 lies above the upper 0.57 and no colour qualifies.
    bool drawsOnlyEdge(float darkness, float band) noexcept
    {
        return ! (darkness <= 0.575f - 0.575f * band || darkness > 0.57f + 0.43f * band);
    }

    struct InfuseCall
    {
        const std::vector<PackedColor>& palette;
        float band;
        InfuseChain& chain;
        InfusePrograms& programs;
        GPUNoiseMapTexture& noiseTexture;

        // The accumulation of every colour over one tile's outer rectangle, read back.
        std::vector<uint8_t> runTile(const SxImageRgbaBytes& indexTile, const SxImageRgbaBytes& noiseTile)
        {
            const GPUSize size { (float) indexTile.width, (float) indexTile.height };
            GPUAccumulationPair pair(indexTile.width, indexTile.height);
            if (! pair.isComplete())
                return {};
            // The first draw reads one framebuffer before anything has been drawn into it, so it
            // must already hold the unclaimed values.
            pair.clearBoth(unclaimed);
            // A target takes its source's texture when it is added, and the input makes its
            // texture at its first upload.
            chain.indexInput.uploadBytes(indexTile.data, size);
            // The same chain serves tile after tile, so the old link is dropped first; otherwise
            // infuse would be added again from the second tile on.
            chain.indexInput.removeAllTargets();
            chain.indexInput.addTarget(&chain.infuse);
            noiseTexture.upload(noiseTile.data, size, { &chain.roughenEdge, &chain.roughenEdge2 });
            int n = 0;
            for (size_t j = 0; j < palette.size(); ++j)
            {
                const float darkness = perceivedDarkness((const uint8_t*) &palette[j]);
                // The ID equals the index byte as a normalised texture read returns it: entry 0
                // gives 1/255, stored as byte 1, and entry 254 gives 1.0, stored as byte 255.
                const float lightness = 1.0f - darkness, id = (float) (j + 1) / 255.0f;
                chain.infuse.setFloat(id, "colorID");
                // One run takes the index tile through the whole chain, so both marks drawn below
                // belong to this colour. The ID must be set before it.
                chain.indexInput.processData();
                accumulate(drawsOnlyEdge(darkness, band) ? programs.blue : programs.full, pair, n,
                           chain.infuse.getOutputTexture(), lightness, id, size);
                // Colour j uses draws 2j and 2j + 1, so this draw reads what the plain draw just
                // wrote. Three colours end with n = 6 and draw 5 as the last.
                accumulate(programs.roughened, pair, n + 1, chain.roughenEdge2.getOutputTexture(), lightness, id, size);
                n += 2;
            }
            // With no colour the last written is still the cleared framebuffer 2.
            return pair.readBack(n - 1);
        }
    };

    void splitPlanes(const SxImageRgbaBytes& result, WatercolorInfuseMaps& maps)
    {
        // Filled apart and moved in at the end, so maps stays as it was if an allocation throws.
        // Byte 0 of the result is not used.
        WatercolorInfuseMaps split { SxHeldImage<SxImageAlphaByte>(new SxImageAlphaByte(result.width, result.height)),
                                     SxHeldImage<SxImageAlphaByte>(new SxImageAlphaByte(result.width, result.height)),
                                     SxHeldImage<SxImageAlphaByte>(new SxImageAlphaByte(result.width, result.height)) };
        const size_t count = (size_t) result.width * (size_t) result.height;
        for (size_t i = 0; i < count; ++i)
        {
            split.lightness->data[i] = result.data[i * 4 + 1];
            split.colourIndex->data[i] = result.data[i * 4 + 2];
            split.edgeLightness->data[i] = result.data[i * 4 + 3];
        }
        maps = std::move(split);
    }

    bool areUsable(std::initializer_list<float> values) noexcept
    {
        return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
    }
}

bool gpuWatercolorInfuse(WatercolorInfuseMaps& maps, const SxImageRgbaBytes& indexImage, std::vector<PackedColor> palette,
                         float roughenSigma, float band, float seed, bool fineEdge, float scaleMultiplier, int tileLimit)
{
    const ContextHold context;
    if (! context || indexImage.isEmpty() || palette.size() > largestPalette
        || ! areUsable({ roughenSigma, band, seed, scaleMultiplier }) || scaleMultiplier <= 0.0f || roughenSigma < 0.0f)
        return false;
    const int width = indexImage.width, height = indexImage.height;
    // For a 4096 × 3000 image and a multiplier of 0.5 this is 4 × 0.5 = 2, which makes the second
    // sigma 3.5 with fineEdge and 5.5 without.
    const float scale = (float) std::max(width, height) / 1024.0f * scaleMultiplier;
    InfuseChain chain(roughenSigma, scale * (fineEdge ? 1.75f : 2.75f), seed);
    const GPUTilePlan plan = planTiles({ (float) width, (float) height }, (float) chain.reach, tileLimit,
                                       queryMaxTextureSize(), watercolorInfuseTileEdge);
    InfusePrograms programs;
    if (plan.isRefused() || ! programs.areLinked() || ! std::isfinite(scale))
        return false;
    // Made for the whole image, after the refusals, and then cut with the same rectangles as the
    // index image, so the noise runs on across tile seams.
    const auto noiseMap = noiseMapFor(width, height, scale);
    SxHeldImage<SxImageRgbaBytes> result(new SxImageRgbaBytes(width, height));
    GPUNoiseMapTexture noiseTexture;
    InfuseCall call { palette, band, chain, programs, noiseTexture };
    for (int column = 0; column < plan.counts.columns; ++column)
        for (int row = 0; row < plan.counts.rows; ++row)
        {
            const GPUTile tile = plan.tile(column, row);
            const auto indexTile = copyOfTileRect(indexImage, tile.outer);
            const auto noiseTile = copyOfTileRect(*noiseMap, tile.outer);
            const auto bytes = call.runTile(*indexTile, *noiseTile);
            if (bytes.empty())
                return false;
            // The margins are left out: pixels there may lack neighbours that lie outside the
            // tile, and the adjoining tile supplies them.
            copyTileBack(*result, bytes.data(), indexTile->width * 4, tile.outer, tile.margins);
        }
    splitPlanes(*result, maps);
    return true;
}
