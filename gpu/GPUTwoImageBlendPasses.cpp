/*
 * Blends a second image, or a colour lookup image, into a base image on the GPU, one tile at a
 * time. The two-image blends build a filter and pass it to runBlend, which checks the inputs and
 * gives the tile runner a callback; before a tile is drawn, BlendInputsUnderTile hands the filter
 * the part of the source beneath it. The lookup pass goes to the tile runner directly, since its
 * second image is needed whole for any tile. Filters are made after the context hold in the same
 * function, so they are destroyed while the context is still held.
 */
#include "GPUTwoImageBlendPasses.h"
#include "GLTexture.h"
#include "GPUImageComposite.h"
#include "GPUImageTextureSamplingFilter.h"
#include "GPUTiledPassRunner.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxUtilities.h"
#include "shaders/BlendNoiseShaderSources.h"
#include "shaders/ShaderSourceText.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
    constexpr int blendTileLimit = 2000;
    constexpr int smallestLargeTileLimit = 2048;

    GPUSize sizeOf(const SxImageRgbaBytes& image) noexcept { return { (float) image.width, (float) image.height }; }

    // Right and bottom name the last pixel inside the rectangle, so a 100 × 50 image is whole at
    // right 99 and bottom 49.
    bool isWholeImage(const SxRectF& rect, const SxImageRgbaBytes& image) noexcept
    {
        return rect.left == 0.0f && rect.top == 0.0f && (int) rect.right == image.width - 1
               && (int) rect.bottom == image.height - 1;
    }

    // Before each tile: the part of the source under it goes to the filter, with where the
    // tile lies in that part, and (for the mask blend) the mask's rows of the tile. Copies are
    // only made when a tile covers less than the whole image.
    struct BlendInputsUnderTile
    {
        const SxImageRgbaBytes& base;
        const SxImageRgbaBytes& source;
        GPUImageComposite& filter;
        const SxImageAlphaByte* mask = nullptr;
        SxHeldImage<SxImageRgbaBytes> sourcePart;
        std::vector<uint8_t> maskPart;

        void operator()(const GPUTile& tile)
        {
            const auto under = secondaryTileFor(tile.outer, sizeOf(base), sizeOf(source));
            const bool whole = isWholeImage(under.rect, source);
            if (! whole)
                sourcePart = copyOfTileRect(source, under.rect);
            const SxImageRgbaBytes& part = whole ? source : *sourcePart;
            filter.setSourceImage(part);
            filter.setSourceMapping({ under.offsetX, under.offsetY }, { under.scaleX, under.scaleY });
            if (mask != nullptr)
                sendMaskRows(tile.outer);
        }

        void sendMaskRows(const SxRectF& rect)
        {
            // The cast holds because gpuMaskBlend is the one caller that passes a mask, and its
            // filter is a GPUImageMaskBlend. A mask passed with another filter type would be
            // undefined behaviour.
            auto& maskBlend = static_cast<GPUImageMaskBlend&>(filter);
            const int left = (int) rect.left, top = (int) rect.top;
            // Both edges lie inside the rectangle, hence the + 1: left 1000 and right 1999 make
            // 1000 columns.
            const int width = (int) rect.right - left + 1, height = (int) rect.bottom - top + 1;
            // The mask has the base's size, so a tile as large as the mask covers the whole base
            // from 0, 0 and the mask can go up without a copy.
            if (width == mask->width && height == mask->height)
            {
                maskBlend.setMaskImage(*mask);
                return;
            }
            // Rows are packed at the tile's width, dropping the rest of each mask line. The buffer
            // is kept between tiles, so a smaller tile reuses its memory.
            maskPart.resize((size_t) width * (size_t) height);
            for (int y = 0; y < height; ++y)
                std::memcpy(maskPart.data() + (size_t) y * (size_t) width, mask->getLinePointer(top + y) + left, (size_t) width);
            maskBlend.setMaskImage(maskPart.data(), width, height);
        }
    };

    bool isUsable(const SxImageRgbaBytes& image) noexcept { return ! image.isEmpty() && image.width > 0 && image.height > 0; }

    // Sets the filter up, runs it over the base in tiles and cleans it up.
    bool runBlend(SxImageRgbaBytes& base, const SxImageRgbaBytes& source, GPUImageComposite& filter, float strength,
                  int tileLimit, const SxImageAlphaByte* mask = nullptr)
    {
        const ContextHold context;
        if (! context || ! isUsable(base) || ! isUsable(source) || ! std::isfinite(strength))
            return false;
        filter.setStrength(strength);
        // The part buffers must last through the tile loop, so the lambda refers to this one
        // object instead of giving the runner a copy.
        BlendInputsUnderTile inputs { base, source, filter, mask, {}, {} };
        // The second image is cut per tile too, so the tiles shrink until its parts fit.
        const bool drawn = runFilterChainInTiles(base, filter, filter, 0.0f, tileLimit,
                                                 [&inputs](const GPUTile& tile) { inputs(tile); }, { sizeOf(source) });
        filter.cleanup();
        return drawn;
    }

    template <typename Filter>
    bool runBlendFilter(SxImageRgbaBytes& base, const SxImageRgbaBytes& source, float strength, int tileLimit)
    {
        const ContextHold context;
        if (! context)
            return false;
        Filter filter;
        filter.initializeOutputTextureIfNeeded();
        return runBlend(base, source, filter, strength, tileLimit);
    }

    // max(M, 2048): the planner still caps the edge at what the GL takes.
    int largeTileLimit() { return std::max(queryMaxTextureSize(), smallestLargeTileLimit); }

    // The lookup image on its own unit, bound before every draw: the tiles' uploads must not
    // leave another texture there.
    class GPUImageLookupTable : public GPUImageTextureSamplingFilter
    {
    public:
        // The lookup image is kept by reference and its pixels are first read at the first draw,
        // so it must outlive the filter.
        explicit GPUImageLookupTable(const SxImageRgbaBytes& lookupImage) : lookup(lookupImage) { useProgramCache = true; }

        void initializeOutputTextureIfNeeded() override
        {
            initWithShaders(defaultVertexShaderSource, lookupTableFragmentShaderSource());
            // A sampler uniform holds a unit number, so it must name the same unit that
            // bindExtraInputs makes active.
            setInteger(lookupUnit, "inputImageTexture2");
        }

        void deleteOutputTexture() override
        {
            GPUImageTextureSamplingFilter::deleteOutputTexture();
            deleteTexture(lookupTexture);
        }

    protected:
        void bindExtraInputs() override
        {
            glActiveTexture((GLenum) (GL_TEXTURE0 + lookupUnit));
            if (lookupTexture != 0)
            {
                glBindTexture(GL_TEXTURE_2D, lookupTexture);
                return;
            }
            // Reached on the first draw: the texture is made and filled once, and later tiles take
            // the early return above.
            lookupTexture = createLinearClampTexture();
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, lookup.width, lookup.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, lookup.data);
        }

    private:
        static constexpr int lookupUnit = 3;
        const SxImageRgbaBytes& lookup;
        GLuint lookupTexture = 0;
    };
}

bool gpuMaskBlend(SxImageRgbaBytes& base, const SxImageRgbaBytes& source, const SxImageAlphaByte& mask, float strength)
{
    // Equal sizes let sendMaskRows use the tile's base coordinates directly as mask coordinates.
    if (mask.isEmpty() || mask.width != base.width || mask.height != base.height)
        return false;
    const ContextHold context;
    if (! context)
        return false;
    GPUImageMaskBlend filter;
    filter.initializeOutputTextureIfNeeded();
    return runBlend(base, source, filter, strength, blendTileLimit, &mask);
}

bool gpuOverlayBlend(SxImageRgbaBytes& base, const SxImageRgbaBytes& source, float strength)
{
    return runBlendFilter<GPUImageOverlay>(base, source, strength, blendTileLimit);
}

bool gpuOverlayMultiplyBlend(SxImageRgbaBytes& base, const SxImageRgbaBytes& source, float strength)
{
    return runBlendFilter<GPUImageOverlayMultiply>(base, source, strength, largeTileLimit());
}

bool gpuLightenBlend(SxImageRgbaBytes& base, const SxImageRgbaBytes& source, float strength)
{
    // The limit ends up between 1945 and 2000: a texture limit of 2048 or less gives 0.95 × 2048 =
    // 1945.6, cut to 1945, and from 2106 on the 2000 wins.
    return runBlendFilter<GPUImageLightenMode>(base, source, strength,
                                               std::min(blendTileLimit, (int) (0.95 * largeTileLimit())));
}

bool gpuVividLightBurnBlend(SxImageRgbaBytes& base, const SxImageRgbaBytes& source, float strength)
{
    return runBlendFilter<GPUImageVividLightColorBurn>(base, source, strength, getCpuCount() < 2 ? 2000 : 4000);
}

bool gpuHandTintComposite(SxImageRgbaBytes& base, const SxImageRgbaBytes& source, int variant, float strength)
{
    const ContextHold context;
    if (! context || variant != 0)
        return false;
    GPUImageHandTintComposite filter;
    // Called where the other blends call initializeOutputTextureIfNeeded, as the shader is chosen
    // by the variant.
    filter.selectHandTintShader(variant);
    return runBlend(base, source, filter, strength, blendTileLimit);
}

bool gpuApplyLookupTable(SxImageRgbaBytes& image, const SxImageRgbaBytes& lookup, float strength)
{
    const ContextHold context;
    // The lookup image goes up whole: a limit below its side refuses the pass.
    if (! context || ! isUsable(image) || lookup.isEmpty() || lookup.width != lookupImageSide
        || lookup.height != lookupImageSide || ! std::isfinite(strength) || ! fitsInOneTexture(lookupImageSide))
        return false;
    GPUImageLookupTable filter(lookup);
    filter.initializeOutputTextureIfNeeded();
    filter.setStrength(strength);
    // No per-tile callback is passed: the lookup is the same for every tile, and the filter binds
    // it itself.
    const bool drawn = runFilterChainInTiles(image, filter, filter, 0.0f, blendTileLimit);
    filter.cleanup();
    return drawn;
}
