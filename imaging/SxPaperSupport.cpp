#include "SxPaperSupport.h"
#include "SxPaperTextures.h"
#include "SxReliefTextureDensity.h"
#include "SxRowBands.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxSourceCopy.h"
#include "SxMedianFilter.h"
#include "SxResourcePack.h"
#include "SxSmartPtr.h"
#include "SxWideLanes.h"
#if defined(__x86_64__) && defined(__GNUC__)
#define CORVELLA_WIDE_DISPLACEMENT 1
#include <immintrin.h>
#else
#define CORVELLA_WIDE_DISPLACEMENT 0
#endif

namespace
{
    const std::array<uint8_t, 256>& fiberToneTable() noexcept
    {
        static const std::array<uint8_t, 256> table = [] {
            std::array<uint8_t, 256> t {};
            for (int i = 0; i < 256; ++i)
            {
                if (i < 20)
                    t[(size_t) i] = (uint8_t) (int) ((double) i / 20.0 * 193.0);
                else if (i < 50)
                    t[(size_t) i] = (uint8_t) (int) ((1.0 - (double) (i - 20) / 30.0) * 65.0 + 128.0);
                else
                    t[(size_t) i] = 128;
            }
            return t;
        }();
        return table;
    }

    uint8_t fiberLit(uint8_t c, uint8_t s) noexcept
    {
        if (c > 128)
            return (uint8_t) std::min(255, 128 + (int) ((float) (c - 128) * 0.0078125f * (float) s));
        if (c < 128)
            return (uint8_t) ((s * c) >> 8);
        return c;
    }

    // The move of each texel value, in whole-position reads of the texture (where the bilinear
    // read is the texel itself).
    struct TexelMoves
    {
        std::array<float, 256> x, y;
    };

    // What one band of the displacement writes: its rows [first, bottom) of the destination.
    struct MovedRows
    {
        SxImageRgbaBytes& destination;
        int first, bottom;

        void put(int tx, int ty, const PackedColor& pixel) const noexcept
        {
            std::memcpy(destination.getLinePointer(ty) + (size_t) tx * 4, &pixel, 4);
        }

        void move(int tx, int ty, const PackedColor& pixel) const noexcept
        {
            if (ty >= first && ty < bottom && tx >= 0 && tx < destination.width)
                put(tx, ty, pixel);
        }
    };

    // Moves pixels [x, end) of source row y; pixel x reads the tile row's texel x mod its width.
    void moveRowPart(const PackedColor* pixel, const uint8_t* texels, int tileWidth, int x, int end, int y,
                     const TexelMoves& moves, const MovedRows& rows) noexcept
    {
        for (int column = x % tileWidth; x < end; ++x)
        {
            const uint8_t texel = texels[column];
            column = column + 1 == tileWidth ? 0 : column + 1;
            rows.move((int) (moves.x[texel] + (float) x), (int) (moves.y[texel] + (float) y), pixel[x]);
        }
    }

#if CORVELLA_WIDE_DISPLACEMENT
#pragma GCC push_options
#pragma GCC target("avx2")
    // moveRowPart for a whole row, the moves of eight pixels at once where their texels lie in
    // one stretch of the tile row: the same sums and truncations, the same writes in scan order.
    void moveRowWide(const PackedColor* pixel, const uint8_t* texels, int tileWidth, int width, int y,
                     const TexelMoves& moves, const MovedRows& rows) noexcept
    {
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        const __m256 row = _mm256_set1_ps((float) y);
        const __m256i aboveFirst = _mm256_set1_epi32(rows.first - 1), bottom = _mm256_set1_epi32(rows.bottom);
        const __m256i beforeLeft = _mm256_set1_epi32(-1), right = _mm256_set1_epi32(rows.destination.width);
        alignas(32) int32_t txs[8], tys[8];
        for (int start = 0; start < width;)
        {
            // The pixels up to where the tile row wraps.
            const int column = start % tileWidth, end = std::min(width, start + tileWidth - column);
            int x = start;
            for (; x + 8 <= end; x += 8)
            {
                const __m256i t = _mm256_cvtepu8_epi32(
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + column + (x - start))));
                const __m256 across = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(x), lanes));
                const __m256i tx = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_i32gather_ps(moves.x.data(), t, 4), across));
                const __m256i ty = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_i32gather_ps(moves.y.data(), t, 4), row));
                const __m256i inside = _mm256_and_si256(
                    _mm256_and_si256(_mm256_cmpgt_epi32(ty, aboveFirst), _mm256_cmpgt_epi32(bottom, ty)),
                    _mm256_and_si256(_mm256_cmpgt_epi32(tx, beforeLeft), _mm256_cmpgt_epi32(right, tx)));
                unsigned kept = (unsigned) _mm256_movemask_ps(_mm256_castsi256_ps(inside));
                if (kept == 0)
                    continue;
                _mm256_store_si256(reinterpret_cast<__m256i*>(txs), tx);
                _mm256_store_si256(reinterpret_cast<__m256i*>(tys), ty);
                for (; kept != 0; kept &= kept - 1)
                {
                    const int lane = __builtin_ctz(kept);
                    rows.put(txs[lane], tys[lane], pixel[x + lane]);
                }
            }
            moveRowPart(pixel, texels, tileWidth, x, end, y, moves, rows);
            start = end;
        }
    }
#pragma GCC pop_options
#endif
}

uint8_t fiberTone(int value) noexcept
{
    return fiberToneTable()[(size_t) std::clamp(value, 0, 255)];
}

void applyFiberTone(SxImageAlphaByte& mask) noexcept
{
    const auto& table = fiberToneTable();
    for (size_t i = 0, n = (size_t) mask.width * (size_t) mask.height; i < n && mask.data != nullptr; ++i)
        mask.data[i] = table[mask.data[i]];
}

void applyFibersTexture(SxImageAlphaByte& mask, const juce::String& pack, float strength)
{
    SxHeldImage<SxImageAlphaByte> texture(loadResourceAlphaImage(pack, "Fibers"));
    if (texture != nullptr)
        applyFibersTexture(mask, *texture, strength);
    else
        applyFiberTone(mask);
}

void applyFibersTexture(SxImageAlphaByte& mask, const SxImageAlphaByte& fibres, float strength)
{
    if (mask.isEmpty())
        return;
    applyFiberTone(mask);
    if (fibres.isEmpty())
        return;
    SxHeldImage<SxImageAlphaByte> texture(fibres.clone());
    texture->resize(mask.width, mask.height, ResampleQuality::bilinear);

    const size_t count = (size_t) mask.width * (size_t) mask.height;
    for (size_t i = 0; i < count; ++i)
        mask.data[i] = fiberLit(mask.data[i], texture->data[i]);
    if (strength != 1.0f)
        for (size_t i = 0; i < count; ++i)
            mask.data[i] = (uint8_t) std::clamp((int) ((float) mask.data[i] * strength), 0, 255);
}

void displaceByTexture(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, const SxImageAlphaByte& texture,
                       float textureScale, float distance)
{
    if (source.isEmpty() || destination.isEmpty())
        return;
    if (texture.isEmpty())
    {
        destination.copyPixelsFrom(source);
        return;
    }
    const SxHeldImage<SxImageAlphaByte> scaled = resizedTile(texture, textureScale, ResampleQuality::areaAverage);
    const SxImageAlphaByte* tile = scaled != nullptr ? scaled.get() : &texture;

    // Reads from a copy when the images are one: pixels already moved must not move again.
    SxHeldImage<SxImageRgbaBytes> copy;
    const SxImageRgbaBytes& from = readableSource(source, destination, copy);
    // Pixels move at most `distance` rows, so a band of destination rows is written by the
    // source rows around it alone; each band walks them in scan order and keeps the writes that
    // land in its own rows, so where two pixels land on one the later wins, as in one pass.
    const int reach = (int) std::ceil(std::fabs(distance)) + 1;
    // The move depends on the texel alone: one table of the 256 moves.
    TexelMoves offsets;
    for (int v = 0; v < 256; ++v)
    {
        const float t = (float) v / 255.0f;
        const auto angle = (float) ((double) t * 6.283185307179586);
        const float d = t * distance;
        offsets.x[(size_t) v] = std::sin(angle) * d;
        offsets.y[(size_t) v] = std::cos(angle) * d;
    }
    // Each band first takes its own rows of the source (the copy the moves land on).
    const bool copyRows = &source != &destination;
    const size_t rowBytes = (size_t) std::min(from.width, destination.width) * 4;
    const int bandRows = std::max(sx::rowBandHeight(from.width), 4 * reach);
    sx::forEachRowBand(from.height, bandRows, [&](int first, int end) {
        const int bottom = std::min(end, destination.height);
        for (int y = first; copyRows && y < bottom; ++y)
            std::memcpy(destination.getLinePointer(y), from.getLinePointer(y), rowBytes);
        const MovedRows rows { destination, first, bottom };
        for (int y = std::max(first - reach, 0); y < std::min(end + reach, from.height); ++y)
        {
            const auto* pixel = reinterpret_cast<const PackedColor*>(from.getLinePointer(y));
            const uint8_t* texels = tile->getLinePointer(y % tile->height);
#if CORVELLA_WIDE_DISPLACEMENT
            if (sx::wideLanesTaken())
            {
                moveRowWide(pixel, texels, tile->width, from.width, y, offsets, rows);
                continue;
            }
#endif
            moveRowPart(pixel, texels, tile->width, 0, from.width, y, offsets, rows);
        }
    });
}

void displaceByCanvasTexture(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float strength)
{
    // Decoded once for the process (the displacement copies what it scales).
    const SxImageAlphaByte* canvas = getCachedResourceAlphaImage("Oil_Effect_General", "Canvas");
    // The canvas is a relief texture, finer than the scale it is drawn at: reduced to it, never
    // enlarged (an enlarged weave moves pixels in blocks, a grid of squares).
    const float textureScale = std::min((strength * 0.15f + 2.0f) / reliefTextureDensity, 1.0f);
    // The median reads the displaced picture while it writes the destination: into an image
    // of its own when the destination is another, rather than a copy of it.
    const bool apart = &source != &destination && source.width == destination.width
                       && source.height == destination.height;
    SxHeldImage<SxImageRgbaBytes> displaced;
    const SxImageRgbaBytes* filtered = &destination;
    if (canvas != nullptr && apart)
    {
        displaced.reset(new SxImageRgbaBytes(source.width, source.height));
        displaceByTexture(source, *displaced, *canvas, textureScale, strength * 0.75f);
        filtered = displaced.get();
    }
    else if (canvas != nullptr)
        displaceByTexture(source, destination, *canvas, textureScale, strength * 0.75f);
    else if (apart)
        filtered = &source;
    else if (&source != &destination)
        destination.copyPixelsFrom(source);
    medianFilterColor(*filtered, destination, (int) (strength * 0.5f + 1.0f));
}
