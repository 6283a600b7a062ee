#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"

class Sprite;
class SpriteSheetList;

// The dab pass on the CPU. Each dab is the quad the GPU pass draws (Sprite: its corners turned
// about the pivot and moved by the position), as two triangles: the pixels whose centres they
// cover, decided as a GL rasteriser decides (corners on a 1/256-pixel grid, a centre on an
// edge belongs to the triangle whose left or top edge it is), each reading the dab's atlas
// cell bilinearly at the quad's texture coordinates, clamped at the atlas edge, with the
// texel's alpha times the dab's opacity. The target's rows are cut into the shared row bands
// and every band walks the whole dab list in drawing order, so a pixel meets its dabs in the
// same order on any number of threads.
//
// What a dab does to a pixel it covers is the blend rule's: rule(texel, pixel) with the texel's
// R, G, B, A bytes and the pixel's A, R, G, B bytes, written in bytes as an RGBA8 framebuffer
// is. Dabs that are null, unplaceable or name no drawable cell of a sheet with an atlas are
// skipped, as the GPU pass skips them. An atlas is read in the byte order its sheet holds it
// (R, G, B, A once reordered for upload, else A, R, G, B).

// One edge of a triangle on the rasteriser's grid: a pixel (x, y) lies on its inner side when
// c + dcdy · y − dcdx · x > 0 (c holds the tie-break of left and top edges).
struct DabEdge
{
    int64_t c = 0, dcdx = 0, dcdy = 0;
};

// One dab ready to draw: its pixel bounds on the target, its two triangles, and the maps from
// a pixel centre to the quad's unit square (s, t) and from there to the atlas texel grid.
struct CpuDab
{
    const SxImageRgbaBytes* atlas = nullptr;
    int left = 0, top = 0, right = -1, bottom = -1; // inclusive, inside the target
    DabEdge triangles[2][3];
    // s = s0 + sx · x + sy · y and t alike, at pixel centres (x + 0.5, y + 0.5).
    float s0 = 0.0f, sx = 0.0f, sy = 0.0f, t0 = 0.0f, tx = 0.0f, ty = 0.0f;
    // Atlas coordinates in texels (a texel's centre at its index + 0.5): u = u0 + us · s + ut · t,
    // v alike.
    float u0 = 0.0f, us = 0.0f, ut = 0.0f, v0 = 0.0f, vs = 0.0f, vt = 0.0f;
    float opacity = 1.0f; // the dab's, 0 … 1
    bool atlasIsArgb = false;

    // The pixels [first, end) of row y that the quad covers (none: first == end).
    void rowSpan(int y, int& first, int& end) const noexcept;

    // The texel under the centre of pixel (x, y), a pixel the quad covers.
    void sample(int x, int y, uint8_t* texel) const noexcept
    {
        const float px = (float) x + 0.5f, py = (float) y + 0.5f;
        const float s = s0 + sx * px + sy * py, t = t0 + tx * px + ty * py;
        bilinear(u0 + us * s + ut * t, v0 + vs * s + vt * t, texel);
        if (atlasIsArgb)
            std::rotate(texel, texel + 1, texel + 4);
        if (opacity < 1.0f)
            texel[3] = (uint8_t) std::nearbyint((float) texel[3] / 255.0f * opacity * 255.0f);
    }

private:
    // The filter as the RGBA8 samplers of a software GL run it: the point rounded to 1/256 of
    // a texel, so the weights are whole 256ths, and each lerp rounded to a byte.
    void bilinear(float u, float v, uint8_t* out) const noexcept
    {
        const int fu = (int) std::nearbyint(u * 256.0f) - 128, fv = (int) std::nearbyint(v * 256.0f) - 128;
        const int wu = fu & 255, wv = fv & 255;
        const int x0 = std::clamp(fu >> 8, 0, atlas->width - 1), x1 = std::clamp((fu >> 8) + 1, 0, atlas->width - 1);
        const int y0 = std::clamp(fv >> 8, 0, atlas->height - 1), y1 = std::clamp((fv >> 8) + 1, 0, atlas->height - 1);
        const uint8_t* r0 = atlas->getLinePointer(y0);
        const uint8_t* r1 = atlas->getLinePointer(y1);
        for (int c = 0; c < 4; ++c)
        {
            const int top = lerp(r0[x0 * 4 + c], r0[x1 * 4 + c], wu);
            const int bottom = lerp(r1[x0 * 4 + c], r1[x1 * 4 + c], wu);
            out[c] = (uint8_t) lerp(top, bottom, wv);
        }
    }

    static int lerp(int a, int b, int w) noexcept { return a + (((b - a) * w + 128) >> 8); }
};

// The drawable dabs of the list, in order, prepared for a target of that size.
std::vector<CpuDab> prepareCpuDabs(int width, int height, const std::vector<Sprite*>& dabs,
                                   const SpriteSheetList& sheets);

template <typename Rule>
void paintDabsOnCpu(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, const SpriteSheetList& sheets,
                    Rule rule)
{
    if (target.isEmpty() || target.width < 1 || target.height < 1)
        return;
    const std::vector<CpuDab> prepared = prepareCpuDabs(target.width, target.height, dabs, sheets);
    sx::forEachRowBandOf(target.height, target.width, [&](int firstRow, int endRow) {
        for (const CpuDab& dab : prepared)
        {
            const int from = std::max(firstRow, dab.top), to = std::min(endRow, dab.bottom + 1);
            for (int y = from; y < to; ++y)
            {
                int first = 0, end = 0;
                dab.rowSpan(y, first, end);
                uint8_t* pixel = target.getLinePointer(y) + (size_t) first * 4;
                for (int x = first; x < end; ++x, pixel += 4)
                {
                    uint8_t texel[4];
                    dab.sample(x, y, texel);
                    rule(texel, pixel);
                }
            }
        }
    });
}

// The multiply brush's rule (SpriteRendererMultiplyBrush): destination × source colour +
// destination × (1 − source alpha) in all four bytes, each product rounded to a byte and the
// sum held at 255, so on opaque white a texel of colour c and alpha a leaves c + (1 − a).
inline void multiplyDabPixel(const uint8_t* texel, uint8_t* pixel) noexcept
{
    const auto product = [](int a, int b) {
        const int p = a * b + 128;
        return (p + (p >> 8)) >> 8;
    };
    const int keep = 255 - texel[3];
    // Pixel bytes are A, R, G, B; texel bytes R, G, B, A.
    const int source[4] = { texel[3], texel[0], texel[1], texel[2] };
    for (int c = 0; c < 4; ++c)
        pixel[c] = (uint8_t) std::min(255, product(source[c], pixel[c]) + product(pixel[c], keep));
}

// The stylized watercolour's dab pass on the CPU: the multiply rule over the target, which
// must be opaque (the GPU pass premultiplies a translucent background before the dabs).
void paintMultiplyDabsOnCpu(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, const SpriteSheetList& sheets);
