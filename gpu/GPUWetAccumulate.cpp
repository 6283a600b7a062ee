/*
 * Paints a palette onto a white image on the GPU, each colour over the result of the one before.
 * gpuWetAccumulate checks its input, works out how far the chain of passes reads, plans tiles with
 * margins for that reach and hands each tile to WetCall::runTile. There a colour takes one fill
 * draw, one outline draw and then the wash draws that planWetWash asks for. The draw count n picks
 * the framebuffer to write and the texture to read, so it must rise by one with each draw.
 * Finished tiles gather in a separate image, copied over the result once all have succeeded.
 */
#include "GPUWetAccumulate.h"
#include "GPUAccumulationPair.h"
#include "GPUImageRawDataInput.h"
#include "GPUTiledPassRunner.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "shaders/ColourFunctionShaderSources.h"
#include "shaders/ShaderSourceText.h"
#include "shaders/WatercolourMapShaderSources.h"
#include <algorithm>
#include <cmath>

namespace
{
    // IDs run from 1 to the palette size and reach the shaders as ID / 255, so the last of 255
    // colours gets exactly 1.0. One more would need an ID that a byte of plane 2 cannot hold.
    constexpr size_t largestPalette = 255;
    constexpr GLfloat white[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
    // Goes into the filter shader's text and into wetReach, which counts (7 − 1) × 0.5 = 3 taps to
    // either side. Both must use the same length, or the tile margins would not fit what the
    // shader reads.
    constexpr int washLength = 7;
    constexpr int regionUnit = 0, tensorUnit = 3, accumulationUnit = 4;

    juce::String wetFilterSource()
    {
        // The replacement touches the filter body alone, and the placeholder becomes the bare
        // integer 7, without a decimal point.
        return juce::String(swizzlePrelude) + colourFunctionsShaderSource
               + wetFilterFragmentShaderBody().replace("HARD_CODED_LENGTH", juce::String(washLength));
    }

    struct WetPrograms
    {
        GPUAccumulateProgram filter { "kGPUImageWetAccumulateFilter", wetFilterSource() };
        GPUAccumulateProgram fill { "kGPUImageWetAccumulateFill", wetFillFragmentShaderSource() };
        GPUAccumulateProgram outline { "kGPUImageWetAccumulateOutline", wetOutlineFragmentShaderSource() };

        bool areLinked() const noexcept { return filter.isLinked() && fill.isLinked() && outline.isLinked(); }
    };

    struct PaletteColour
    {
        float rgb[3];
        float darkness;
    };

    PaletteColour colourOf(PackedColor colour) noexcept
    {
        // Reads the colour in memory order: byte 0 is left out and bytes 1 to 3 become red, green
        // and blue, so a byte of 51 gives 0.2.
        const auto* bytes = (const uint8_t*) &colour;
        return { { bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f }, perceivedDarkness(bytes) };
    }

    // How far the whole chain reads around a pixel: every colour's outline, then its wash
    // passes; the accumulation carries each colour's result into the next. The pass counts
    // fall as the palette grows, so the sum stays near 180 passes whatever its size.
    int wetReach(const std::vector<PackedColor>& palette, float w, float s, int boost, float scale)
    {
        int reach = 0;
        for (const PackedColor colour : palette)
        {
            // Must be given the same arguments as the plan in runTile, or the margins would not
            // match the draws made. With w = 1, no boost and ten colours, a is 0.5 and passes
            // 11.16, so each colour counts 12 wash draws.
            const auto plan = planWetWash(palette.size(), w, s, boost, colourOf(colour).darkness, scale);
            const float farthestTap = (washLength - 1) * 0.5f * wetWashTapSpacing(plan.documentScale);
            reach += stageReach(1, 1.0f) + stageReach(plan.drawCount(), farthestTap);
        }
        return reach;
    }

    // The settings shared by all tiles of one call. It holds references to the palette and the
    // programs, so both must outlive it.
    struct WetCall
    {
        const std::vector<PackedColor>& palette;
        float w, s, o;
        int boost;
        float scale;
        WetPrograms& programs;

        // Takes the size of the tile being drawn, not of the whole image: one texel step must be
        // one pixel of the bound textures.
        void setTexelSize(const GPUAccumulateProgram& program, int width, int height) const
        {
            program.setFloat("texelWidth", 1.0f / (float) width);
            program.setFloat("texelHeight", 1.0f / (float) height);
        }

        // Fill or outline: the region on unit 0, the accumulation the other framebuffer holds.
        void paint(GPUAccumulateProgram& program, GPUAccumulationPair& pair, int n, GLuint region, int width,
                   int height, float id, float perceived, const char* colourName, const float (&colour)[4]) const
        {
            program.use();
            program.setFloat("perceivedColor", perceived);
            program.setFloat("colorID", id);
            program.setVector4(colourName, colour);
            setTexelSize(program, width, height);
            // Both calls take the same n, which keeps the texture being read apart from the
            // framebuffer being written; GL leaves the result undefined when they are the same.
            pair.bindForDraw(n);
            program.bindTexture("accumulateWetTexture", accumulationUnit, pair.textureReadAt(n));
            program.bindTexture("inputImageTexture", regionUnit, region);
            program.draw();
        }

        int wash(GPUAccumulationPair& pair, int n, GLuint region, GLuint tensor, const GPUSecondaryTile& under,
                 int width, int height, const WetWashPlan& plan) const
        {
            auto& filter = programs.filter;
            filter.use();
            filter.setFloat("SIGMA", plan.sigma);
            filter.setFloat("DOC_SCALE", plan.documentScale);
            setTexelSize(filter, width, height);
            // The tensor tile has its own size and origin, so the offset and scale carry the
            // region tile's coordinates over to it.
            filter.setVector2("tensorOffset", under.offsetX, under.offsetY);
            filter.setVector2("tensorScale", under.scaleX, under.scaleY);
            // k starts again at 0 for each colour, while n runs on through the whole tile. The n
            // returned is the next free draw, so the last one written is n − 1.
            for (int k = 0; k < plan.drawCount(); ++k, ++n)
            {
                filter.setInteger("filterPass", k);
                pair.bindForDraw(n);
                filter.bindTexture("inputImageTexture", 0, pair.textureReadAt(n));
                filter.bindTexture("tensorImageTexture", tensorUnit, tensor);
                // The wash takes the accumulation as its input image on unit 0, so the region
                // moves to unit 4, the reverse of paint. The bindings are therefore set again in
                // each draw.
                filter.bindTexture("regionTexture", accumulationUnit, region);
                filter.draw();
            }
            return n;
        }

        std::vector<uint8_t> runTile(const SxImageRgbaBytes& regionTile, const SxImageRgbaBytes& tensorTile,
                                     const GPUSecondaryTile& under) const
        {
            const int width = regionTile.width, height = regionTile.height;
            GPUImageRawDataInput regionInput, tensorInput;
            regionInput.uploadBytes(regionTile.data, { (float) width, (float) height });
            tensorInput.uploadBytes(tensorTile.data, { (float) tensorTile.width, (float) tensorTile.height });
            GPUAccumulationPair pair(width, height);
            std::vector<uint8_t> bytes;
            if (pair.isComplete())
            {
                // The first fill, at n = 0, reads a texture that no draw has written yet, so the
                // white has to be there beforehand.
                pair.clearBoth(white);
                int n = 0;
                for (size_t j = 0; j < palette.size(); ++j)
                {
                    const auto colour = colourOf(palette[j]);
                    const float x = colour.darkness, id = (float) (j + 1) / 255.0f;
                    const float fill[4] = { colour.rgb[0], colour.rgb[1], colour.rgb[2], 1.0f };
                    const float outline[4] = { colour.rgb[0], colour.rgb[1], colour.rgb[2], 0.7f };
                    paint(programs.fill, pair, n, regionInput.getOutputTexture(), width, height, id, x, "fillColor", fill);
                    // The outline goes in as draw n + 1 and so reads what the fill has just
                    // written. Its strength is a smooth step of the darkness times o × 0.8, plus a
                    // fifth of the darkness: x = 0.5 and o = 1 give 0.5 × 0.8 + 0.1 = 0.5. With o
                    // = 0 only the fifth is left.
                    paint(programs.outline, pair, n + 1, regionInput.getOutputTexture(), width, height, id,
                          x * x * (3.0f - 2.0f * x) * o * 0.8f + 0.2f * x, "outlineColor", outline);
                    n += 2;
                    // The wash may end on either framebuffer; the next colour reads whichever
                    // was written last, so no result is lost.
                    n = wash(pair, n, regionInput.getOutputTexture(), tensorInput.getOutputTexture(), under, width,
                             height, planWetWash(palette.size(), w, s, boost, x, scale));
                }
                // Bytes stay empty when the framebuffers are incomplete, which gpuWetAccumulate
                // takes as failure.
                bytes = pair.readBack(n - 1);
            }
            regionInput.cleanup();
            tensorInput.cleanup();
            return bytes;
        }
    };

    SxHeldImage<SxImageRgbaBytes> regionImage(const SxImageAlphaByte& p1, const SxImageAlphaByte& p2,
                                              const SxImageAlphaByte& p3)
    {
        SxHeldImage<SxImageRgbaBytes> region(new SxImageRgbaBytes(p1.width, p1.height));
        const size_t count = (size_t) p1.width * (size_t) p1.height;
        for (size_t i = 0; i < count; ++i)
        {
            // Byte 0 is a constant 255 and the planes follow in order, the same layout colourOf
            // reads. One index serves all three planes, so they must be of equal size; hasSize has
            // checked that before this runs.
            uint8_t* p = region->data + i * 4;
            p[0] = 255, p[1] = p1.data[i], p[2] = p2.data[i], p[3] = p3.data[i];
        }
        return region;
    }

    bool hasSize(const SxImageAlphaByte& plane, const SxImageRgbaBytes& image) noexcept
    {
        return plane.data != nullptr && plane.width == image.width && plane.height == image.height;
    }
}

int WetWashPlan::drawCount() const noexcept
{
    // Rounding up gives the number of whole k below passes: 2.0 gives 2 draws, 2.3 gives 3. A
    // value that is not a number fails the comparison and gives 0.
    return passes > 0.0f ? (int) std::ceil(passes) : 0;
}

WetWashPlan planWetWash(size_t paletteSize, float w, float s, int boostFlag, float darkness, float scale) noexcept
{
    WetWashPlan plan;
    // Flags other than 1, such as 2 or −1, count as no boost.
    plan.a = w * 0.5f + (boostFlag == 1 ? 0.5f : 0.0f);
    // The zero test keeps an empty palette from dividing by 0. For a palette of 255 with a = 0
    // this is 0.175, which still makes one draw.
    plan.passes = paletteSize == 0 ? 0.0f : 255.0f / (float) paletteSize * 0.7f * (plan.a * 0.75f + 0.25f);
    plan.sigma = (plan.a * 0.25f + s * 0.75f) * 0.047058824f + 0.023529412f;
    // The darkness factor runs from 2 at darkness 0 to 1 at darkness 1, so with a = 0.5 and scale
    // 1 the result falls from 1.2 to 0.6.
    plan.documentScale = (plan.a * 0.5f + 0.35f) * (2.0f - darkness) * scale;
    return plan;
}

bool gpuWetAccumulate(SxImageRgbaBytes& result, const SxImageRgbaBytes& tensor, const SxImageAlphaByte& plane1,
                      const SxImageAlphaByte& plane2, const SxImageAlphaByte& plane3, std::vector<PackedColor> palette,
                      float passWeight, float sigmaTerm, float outlineFactor, int boostFlag, float scaleMultiplier,
                      int tileLimit)
{
    // Declared first and so destroyed last: the programs and the tile textures go while the
    // context is still held.
    const ContextHold context;
    const bool finite = std::isfinite(passWeight) && std::isfinite(sigmaTerm) && std::isfinite(outlineFactor)
                        && std::isfinite(scaleMultiplier);
    if (! context || result.isEmpty() || tensor.isEmpty() || ! hasSize(plane1, result) || ! hasSize(plane2, result)
        || ! hasSize(plane3, result) || palette.size() > largestPalette || ! finite || scaleMultiplier <= 0.0f)
        return false;
    const GPUSize size { (float) result.width, (float) result.height };
    // Ties the spread to the longer side, with 1024 pixels as 1: an image 2048 wide with a
    // multiplier of 1 gets scale 2.
    const float scale = (float) std::max(result.width, result.height) / 1024.0f * scaleMultiplier;
    // A wash weight beyond what the counts were made for would multiply the passes unbounded.
    const float w = std::clamp(passWeight, 0.0f, 2.0f);
    // The margins must cover the reach of the whole chain, not of one pass, since a tile runs all
    // its colours before anything is copied back. Too small a reach would show as seams between
    // tiles.
    const GPUTilePlan plan = planTilesWithSecondaries(size, (float) wetReach(palette, w, sigmaTerm, boostFlag, scale),
                                                      tileLimit, queryMaxTextureSize(),
                                                      { { (float) tensor.width, (float) tensor.height } },
                                                      wetAccumulateTileEdge);
    WetPrograms programs;
    if (plan.isRefused() || ! programs.areLinked())
        return false;
    const auto region = regionImage(plane1, plane2, plane3);
    const WetCall call { palette, w, sigmaTerm, outlineFactor, boostFlag, scale, programs };
    // Keeps finished tiles away from the result, so that a tile failing halfway leaves the result
    // as it was.
    SxHeldImage<SxImageRgbaBytes> painted(new SxImageRgbaBytes(result.width, result.height));
    for (int column = 0; column < plan.counts.columns; ++column)
        for (int row = 0; row < plan.counts.rows; ++row)
        {
            const GPUTile tile = plan.tile(column, row);
            // Uses the outer rectangle, margins included, because the wash needs the flow there as
            // well.
            const auto under = secondaryTileFor(tile.outer, size, { (float) tensor.width, (float) tensor.height });
            const auto regionTile = copyOfTileRect(*region, tile.outer);
            // The tensor copy is a temporary that lives until the end of this statement, long
            // enough for runTile to upload it.
            const auto bytes = call.runTile(*regionTile, *copyOfTileRect(tensor, under.rect), under);
            if (bytes.empty())
                return false;
            copyTileBack(*painted, bytes.data(), regionTile->width * 4, tile.outer, tile.margins);
        }
    std::copy(painted->data, painted->data + painted->getNumBytes(), result.data);
    return true;
}
