#include "SpriteDabsOnCpu.h"
#include <array>
#include "MatrixMath.h"
#include "Sprite.h"
#include "SpriteRenderer.h"
#include "SpriteSheet.h"

namespace
{
    // The sheet when the dab names a cell of it that can be drawn from its atlas.
    const SpriteSheet* sheetOf(const Sprite& dab, const SpriteSheetList& sheets) noexcept
    {
        if (dab.sheetIndex < 0 || (size_t) dab.sheetIndex >= sheets.size())
            return nullptr;
        const SpriteSheet* sheet = sheets[(size_t) dab.sheetIndex];
        if (sheet == nullptr || ! sheet->isDrawableCell(dab.cellIndex) || sheet->atlas == nullptr
            || sheet->atlas->isEmpty() || sheet->atlas->width < 1 || sheet->atlas->height < 1)
            return nullptr;
        return sheet;
    }

    // The inverse of the dab's model matrix (Sprite::getModelMatrix), from a point of the
    // target to the quad's unit square: local = pivot + Rᵀ (p − position − pivot), then
    // s = (local.x − origin.x) / width and t alike.
    void mapToUnitSquare(const Sprite& dab, CpuDab& out) noexcept
    {
        const float w = dab.width, h = dab.height;
        const float pivotX = w / 2.0f + dab.pivotOffset.x, pivotY = h / 2.0f + dab.pivotOffset.y;
        const bool turned = std::abs(dab.rotation) > Sprite::smallestRotation;
        const float c = turned ? std::cos(dab.rotation) : 1.0f, s = turned ? std::sin(dab.rotation) : 0.0f;
        const float centreX = dab.position.x + pivotX, centreY = dab.position.y + pivotY;
        out.sx = c / w;
        out.sy = s / w;
        out.s0 = (pivotX - dab.quadOrigin.x - c * centreX - s * centreY) / w;
        out.tx = -s / h;
        out.ty = c / h;
        out.t0 = (pivotY - dab.quadOrigin.y + s * centreX - c * centreY) / h;
    }

    // The quad's texture coordinates (corners 0, 1 and 3 span it: the cells are rectangles)
    // in atlas texels.
    void mapToAtlas(const Sprite& dab, const SxImageRgbaBytes& atlas, CpuDab& out) noexcept
    {
        const float aw = (float) atlas.width, ah = (float) atlas.height;
        const float* tc = dab.texCoords;
        out.u0 = tc[0] * aw;
        out.us = (tc[2] - tc[0]) * aw;
        out.ut = (tc[6] - tc[0]) * aw;
        out.v0 = tc[1] * ah;
        out.vs = (tc[3] - tc[1]) * ah;
        out.vt = (tc[7] - tc[1]) * ah;
    }

    // The rasteriser's grid: 1/256 of a pixel, a pixel's centre on a whole grid point.
    constexpr int gridOrder = 8;
    constexpr float gridOne = (float) (1 << gridOrder);

    struct GridPoint
    {
        int64_t x, y;
    };

    // The quad's corners where the pass's vertex program puts them (projection × model ×
    // corner, then the viewport), on the grid.
    std::array<GridPoint, 4> cornersOnGrid(const Sprite& dab, int width, int height) noexcept
    {
        Matrix4 model, projection, both;
        dab.getModelMatrix(&model, PathPoint(0.0f, 0.0f));
        orthographicMatrix4(&projection, 0.0f, (float) width, 0.0f, (float) height, -1.0f, 1.0f);
        multiplyMatrix4(&both, &projection, &model);
        float corners[8];
        dab.getCorners(corners);
        std::array<GridPoint, 4> grid {};
        for (int i = 0; i < 4; ++i)
        {
            const float x = corners[2 * i], y = corners[2 * i + 1];
            const float clipX = both.m[0] * x + both.m[4] * y + both.m[12];
            const float clipY = both.m[1] * x + both.m[5] * y + both.m[13];
            const float windowX = clipX * ((float) width / 2.0f) + (float) width / 2.0f;
            const float windowY = clipY * ((float) height / 2.0f) + (float) height / 2.0f;
            grid[(size_t) i] = { (int64_t) std::lrint((windowX - 0.5f) * gridOne),
                                 (int64_t) std::lrint((windowY - 0.5f) * gridOne) };
        }
        return grid;
    }

    // The three edges of the triangle, ordered so its inside is where all are positive; a
    // centre on a left edge, or on a horizontal top edge, belongs to it.
    void triangleEdges(GridPoint a, GridPoint b, GridPoint c, DabEdge* edges) noexcept
    {
        // Turned the rasteriser's way round: a clockwise one has two corners swapped.
        if ((a.x - c.x) * (b.y - c.y) - (a.y - c.y) * (b.x - c.x) > 0)
            std::swap(b, c);
        const GridPoint corners[3] = { a, b, c };
        for (int i = 0; i < 3; ++i)
        {
            const GridPoint from = corners[i], to = corners[(i + 1) % 3];
            DabEdge& edge = edges[i];
            edge.dcdx = from.y - to.y;
            edge.dcdy = from.x - to.x;
            edge.c = edge.dcdx * from.x - edge.dcdy * from.y;
            if (edge.dcdx < 0 || (edge.dcdx == 0 && edge.dcdy > 0))
                ++edge.c;
            // Times, not a shift: the steps are negative on half the edges.
            edge.dcdx *= int64_t { 1 } << gridOrder;
            edge.dcdy *= int64_t { 1 } << gridOrder;
        }
    }

    int64_t floorDivide(int64_t a, int64_t b) noexcept // b > 0
    {
        return a >= 0 ? a / b : -((-a + b - 1) / b);
    }

    // Narrows [first, end) to the pixels of row y on the edge's inner side.
    void narrowToEdge(const DabEdge& edge, int64_t y, int64_t& first, int64_t& end) noexcept
    {
        const int64_t atRow = edge.c + edge.dcdy * y; // minus dcdx · x must stay above 0
        if (edge.dcdx == 0)
        {
            if (atRow <= 0)
                end = first;
        }
        else if (edge.dcdx > 0)
            end = std::min(end, floorDivide(atRow - 1, edge.dcdx) + 1);
        else
            first = std::max(first, floorDivide(-atRow, -edge.dcdx) + 1);
    }
}

void CpuDab::rowSpan(int y, int& first, int& end) const noexcept
{
    // The two triangles meet along the quad's diagonal and the quad is convex: on one row
    // their spans touch, so together they make one span.
    int64_t from = right + 1, to = left;
    for (const auto& triangle : triangles)
    {
        int64_t a = left, b = (int64_t) right + 1;
        for (const DabEdge& edge : triangle)
            narrowToEdge(edge, y, a, b);
        if (a < b)
        {
            from = std::min(from, a);
            to = std::max(to, b);
        }
    }
    first = (int) from;
    end = (int) std::max(from, to);
}

std::vector<CpuDab> prepareCpuDabs(int width, int height, const std::vector<Sprite*>& dabs,
                                   const SpriteSheetList& sheets)
{
    std::vector<CpuDab> prepared;
    prepared.reserve(dabs.size());
    for (const Sprite* dab : dabs)
    {
        if (dab == nullptr || ! dab->hasPlaceableNumbers() || ! (dab->width > 0.0f && dab->height > 0.0f))
            continue;
        const SpriteSheet* sheet = sheetOf(*dab, sheets);
        const SxRectF bounds = clipDirtyRect(dabBounds(*dab), width, height);
        if (sheet == nullptr || bounds.right < bounds.left || bounds.bottom < bounds.top)
            continue;
        const SxImageRgbaBytes* atlas = sheet->atlas;
        CpuDab ready;
        ready.atlas = atlas;
        ready.atlasIsArgb = ! sheet->isAtlasRgba();
        ready.left = (int) bounds.left;
        ready.top = (int) bounds.top;
        ready.right = (int) bounds.right;
        ready.bottom = (int) bounds.bottom;
        const auto corners = cornersOnGrid(*dab, width, height);
        triangleEdges(corners[0], corners[1], corners[2], ready.triangles[0]);
        triangleEdges(corners[2], corners[3], corners[0], ready.triangles[1]);
        mapToUnitSquare(*dab, ready);
        mapToAtlas(*dab, *atlas, ready);
        ready.opacity = std::isfinite(dab->opacity) ? std::clamp(dab->opacity, 0.0f, 1.0f) : 0.0f;
        prepared.push_back(ready);
    }
    return prepared;
}

void paintMultiplyDabsOnCpu(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, const SpriteSheetList& sheets)
{
    paintDabsOnCpu(target, dabs, sheets, [](const uint8_t* texel, uint8_t* pixel) { multiplyDabPixel(texel, pixel); });
}
