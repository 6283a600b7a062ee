/*
 * Lays out the tiles of a plane, decides which of them the clicks hide, and supplies the painting
 * steps: masks, paper, blurred shadow, compositing and the perspective copy. Random values come
 * from a seed and a counter passed by reference through the layout, so adding or reordering a draw
 * changes the tiles that follow. The drawing loops split the work by rows but walk the tiles in
 * list order, which keeps overlaps the same however the rows are split. The masks in shapeMask are
 * shared by all callers and guarded by a mutex.
 */
#include "PlaneTiles.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxRowBands.h"
#include "imaging/SxLuminanceTint.h"
#include "imaging/SxRadiusFilters.h"
#include "imaging/SxSharedRandom.h"

namespace tesserin
{
    // The index is cut to its low 32 bits through unsigned types, so one past the int range wraps
    // round instead of overflowing.
    float SeededDraw::operator()(int64_t k) const noexcept
    {
        return seededRandomAt((int32_t) (uint32_t) (uint64_t) k, seed);
    }

    // The band at the picture's edge where layoutPlaneTiles keeps no tile. It is 0.85 of the
    // shadow margin before truncation: height 1 and scale 1 give 38, against 45 in shadowMargin.
    int layoutMargin(float dropShadowHeight, float scale) noexcept
    {
        return (int) (0.85f * (25.0f * dropShadowHeight * scale + 20.0f * scale));
    }

    // Padding on each side of a shadow mask: the shadow's shift plus 20 * scale for the blur to
    // fade out.
    int shadowMargin(float dropShadowHeight, float scale) noexcept
    {
        return (int) (25.0f * dropShadowHeight * scale + 20.0f * scale);
    }

    // Strength 1 gives alpha 220, and strength 0 still leaves a faint 25. The clamp comes before
    // the narrowing, so large strengths stop at 255.
    PackedColor shadowColour(float dropShadowStrength) noexcept
    {
        return packed::make((uint8_t) std::clamp((int) (195.0f * dropShadowStrength + 25.0f), 0, 255), 0, 0, 0);
    }

    // Where the padded mask is placed on the layer. Height 1 and scale 1 give 25 - 45 = -20: a
    // tile corner at 0 sits at 45 in the mask and so lands at 25, which is the shadow's shift.
    int shadowOffset(float dropShadowHeight, float scale) noexcept
    {
        return (int) (25.0f * dropShadowHeight * scale - (float) shadowMargin(dropShadowHeight, scale));
    }

    //==========================================================================
    void addTile(std::vector<PlaneTile>& tiles, int32_t& counter, const PathPoint& position, int width, int height,
                 const PathPoint& size, const LayoutParameters& look)
    {
        // The counter on entry fixes all of this tile's draws. It leaves 2 higher for a tile that
        // touches or crosses the border and 5 higher for one wholly inside, and callers add their
        // own step after that.
        const SeededDraw R { look.seed };
        const int32_t c = counter;
        PlaneTile tile;
        // The position is truncated to whole pixels, while the size keeps its fraction.
        tile.placement = SxTransform(PathPoint((float) (int) position.x, (float) (int) position.y), 0.0, size);
        tile.placement.updateCorners();
        // Added as unsigned 64-bit values and cut to 32 bits, so a large seed wraps round instead
        // of overflowing.
        tile.tileSeed = (int32_t) (uint32_t) ((uint64_t) (int64_t) look.seed + (uint64_t) (int64_t) c);
        tile.variation = R(c);
        // A draw of 0.5 gives a depth of 0.375.
        tile.depth = 0.55f * R((int64_t) c + 1) + 0.1f;
        counter = c + 2;

        const SxRectF box = tile.placement.getBoundingBox();
        // Tiles that are not wholly inside keep the default image offset and angle, and use no
        // draws for them.
        if (box.left >= 0.0f && box.right < (float) width && box.top >= 0.0f && box.bottom < (float) height)
        {
            // A draw of 0.75 moves the image by 5 pixels at imageShift 1, and a draw of 0.5 not at
            // all. The y offset takes its draw before x; swapping the two would change the look of
            // a given seed.
            tile.imageOffset.y = (20.0f * R((int64_t) c + 2) - 10.0f) * look.imageShift;
            tile.imageOffset.x = (20.0f * R((int64_t) c + 3) - 10.0f) * look.imageShift;
            tile.imageOffset.z = 1.0f;
            tile.imageAngle = (0.25f * R((int64_t) c + 4) - 0.125f) * look.imageShift;
            counter = c + 5;
        }
        tiles.push_back(tile);
    }

    namespace
    {
        // On a small picture the step would shrink to a pixel or two: keys with no face to
        // shade, and more tiles than the picture has pixels to show.
        double tileStep(double scaled) noexcept { return std::max(std::ceil(scaled), (double) minimumTileStep); }

        // Drops the tile just added when it reaches into the band kept for the shadows.
        void dropIfInMargin(std::vector<PlaneTile>& tiles, int width, int height, int margin)
        {
            // Needs a tile in the list. The counter is not wound back, so a dropped tile still
            // uses up its draws and the kept ones do not depend on the margin.
            const SxRectF box = tiles.back().placement.getBoundingBox();
            const auto m = (float) margin;
            // A box that just touches the band is dropped as well.
            if (box.left <= m || box.top <= m || box.bottom >= (float) height - m || box.right >= (float) width - m)
                tiles.pop_back();
        }

        // Rows that grow downwards, each started at a random offset.
        void layoutGrowingRows(std::vector<PlaneTile>& tiles, int width, int height, double s, int gutter, int margin,
                               const LayoutParameters& look, int32_t& counter)
        {
            const SeededDraw R { look.seed };
            // The base cell: tileSize 1 at scale 1 gives 50 pixels.
            const double g = tileStep((35.0 * look.tileSize + 15.0) * s);
            // Factors of the cell for a row's width and height. With a cell of 50 the first row
            // has cells of 50 by 25, the second of 62.5 by 38.75.
            double m = 1.0, o = 0.5;
            // Starts above the picture: with a cell of 50 the rows begin at -40, -15 and 23. The
            // cap on the list ends the loops for extreme sizes.
            for (int y = (int) (-0.8 * g); height + 0.7 * g > y && tiles.size() < (size_t) tileCap;)
            {
                // Shifts the row left by a random part of a cell; this draw takes a counter step
                // of its own.
                int x = (int) (-g * R(counter));
                counter += 1;
                while (width + g > x && tiles.size() < (size_t) tileCap)
                {
                    // The gutter grows with the width factor on both sides: a gutter of 9 leaves
                    // 41 by 16 of the first 50 by 25 cell.
                    addTile(tiles, counter, PathPoint((float) x, (float) y), width, height,
                            PathPoint((float) (m * g - m * gutter), (float) (o * g - m * gutter)), look);
                    dropIfInMargin(tiles, width, height, margin);
                    // Counted for dropped tiles too, so the draws do not depend on what was kept.
                    counter += 1;
                    // Steps by the whole cell, which leaves the gutter free between neighbours.
                    x = (int) (x + m * g);
                }
                y = (int) (y + o * g);
                m += 0.25;
                o += 0.275;
            }
        }

        // Rows of one width whose height grows slowly downwards.
        void layoutEvenRows(std::vector<PlaneTile>& tiles, int width, int height, double s, int gutter, int margin,
                            const LayoutParameters& look, int32_t& counter)
        {
            // tileSize 1 at scale 1 gives a cell 95 wide, with h at 47.5.
            const double g = tileStep((65.0 * look.tileSize + 30.0) * s);
            const double h = 0.5 * g;
            // Share of h that a row takes: 0.55 gives 26.125 pixels, and the next row at 0.6 gives
            // 28.5.
            double m = 0.55;
            for (int y = (int) (-0.8 * h); height + 0.7 * h > y && tiles.size() < (size_t) tileCap;)
            {
                // Each row starts at 0 with the same step, so the tiles line up in columns.
                for (int x = 0; width + g > x && tiles.size() < (size_t) tileCap; x = (int) (x + g))
                {
                    addTile(tiles, counter, PathPoint((float) x, (float) y), width, height,
                            PathPoint((float) (g - gutter), (float) (m * h - gutter)), look);
                    dropIfInMargin(tiles, width, height, margin);
                    counter += 1;
                }
                y = (int) (y + m * h);
                m += 0.05;
            }
        }
    }

    std::vector<PlaneTile> layoutPlaneTiles(int width, int height, const LayoutParameters& look)
    {
        std::vector<PlaneTile> tiles;
        if (width <= 0 || height <= 0)
            return tiles;
        // Sizes are set for a longer side of 1024 pixels: a picture of 2048 by 1000 gets a scale
        // of 2, so its layout keeps the same proportions.
        const double s = (double) std::max(width, height) / 1024.0;
        // Rounded up, so a positive gutter never vanishes on small pictures: 4.5 pixels become 5.
        const int gutter = (int) std::ceil(9.0 * look.gutterSize * s);
        const int margin = layoutMargin(look.dropShadowHeight, (float) s);
        int32_t counter = 0;
        // A tileStyle other than 0 or 1 gives an empty list.
        if (look.tileStyle == 0)
            layoutGrowingRows(tiles, width, height, s, gutter, margin, look, counter);
        else if (look.tileStyle == 1)
            layoutEvenRows(tiles, width, height, s, gutter, margin, look, counter);
        return tiles;
    }

    //==========================================================================
    const SxImageAlphaByte* shapeMask(const juce::String& name)
    {
        // Decoded once and kept for the process: every style's every render reads them.
        static std::mutex lock;
        static std::map<juce::String, SxHeldImage<SxImageAlphaByte>> masks;
        // Held during decoding as well, so two threads asking for the same name cannot both load
        // it.
        const std::lock_guard<std::mutex> held(lock);
        const auto found = masks.find(name);
        if (found != masks.end())
            return found->second.get();
        SxHeldImage<SxImageAlphaByte> mask(loadResourceAlphaImage(shapePack, name));
        // An image without pixels is treated like a missing one, which leaves callers just null to
        // test.
        if (mask != nullptr && mask->isEmpty())
            mask.reset();
        // Null is stored too, so a name that failed is not tried again. The returned pointer stays
        // valid because entries are never erased or replaced.
        return masks.emplace(name, std::move(mask)).first->second.get();
    }

    KeyShapeMasks keyShapeMasks()
    {
        // Any of the three may be null, as shapeMask can return null.
        return { shapeMask("Keyshape_Mask5"), shapeMask("Keyshape-top_Mask5"), shapeMask("Keyshape_Shade5") };
    }

    uint8_t sampleUnitMask(const SxImageAlphaByte& mask, float u, float v, bool bilinear) noexcept
    {
        // The far edge lies outside: u = 1 gives x = width, which returns 0. On a mask 200 wide, u
        // = 0.5 reads column 100.
        const float x = u * (float) mask.width, y = v * (float) mask.height;
        // Written so that NaN falls outside too.
        if (! (x >= 0.0f && y >= 0.0f && x < (float) mask.width && y < (float) mask.height))
            return 0;
        if (bilinear)
            return mask.getInterpolatedPixel(x, y, 1);
        // Takes the pixel the point falls in, without rounding to the nearest; the range test
        // above keeps the index inside the data.
        return mask.data[(size_t) (int) y * (size_t) mask.width + (size_t) (int) x];
    }

    uint8_t sampleTileMask(const SxImageAlphaByte& mask, const SxTransform& placement, float x, float y,
                           bool bilinear) noexcept
    {
        // Overwrites x and y, which are copies, so the caller's point is untouched.
        placement.mapToUnitSquare(x, y);
        return sampleUnitMask(mask, x, y, bilinear);
    }

    //==========================================================================
    PlanePerspective::PlanePerspective(int w, int h) noexcept
        : quad(PathPoint(0.2f * (float) w, 0.0f), PathPoint(0.0f, (float) h), PathPoint(0.8f * (float) w, 0.0f),
               PathPoint((float) w, (float) h)),
          width((float) w), height((float) h)
    {
        // Has to follow the setting of the corners, as toPlane maps through it. On a picture 1000
        // wide the plane's top edge runs from 200 to 800 and its bottom edge from 0 to 1000.
        quad.updateMapping();
    }

    // Goes from the picture back to the flat plane: the unit square position is stretched to the
    // plane's width and height.
    PathPoint PlanePerspective::toPlane(float x, float y) const noexcept
    {
        quad.mapToUnitSquare(x, y);
        return { x * width, y * height };
    }

    // The clicks are taken to the plane so that they can be tested against undistorted tiles.
    // Their order matters to isTileVisible and is kept.
    std::vector<PlaneClick> clicksOnPlane(const std::vector<UserClick>& clicks, const PlanePerspective& perspective)
    {
        std::vector<PlaneClick> onPlane;
        onPlane.reserve(clicks.size());
        for (const auto& click : clicks)
            onPlane.push_back({ perspective.toPlane(click.position.x, click.position.y), click.erase });
        return onPlane;
    }

    bool isTileVisible(const PlaneTile& tile, const std::vector<PlaneClick>& clicks, const SxImageAlphaByte& outline,
                       bool bilinear) noexcept
    {
        // The outline is 0 outside the tile's box: a click outside it cannot hit.
        const SxRectF box = tile.placement.getBoundingBox();
        // A tile starts visible and the last click that hits it decides: an erasing click followed
        // by a restoring one leaves it shown. Other tiles are not looked at, so one click can hit
        // several that overlap.
        bool visible = true;
        // The box, widened by a pixel or two for rounding, is a cheap test made before the mask is
        // sampled.
        for (const auto& click : clicks)
            if (click.point.x >= box.left - 1.0f && click.point.x <= box.right + 2.0f && click.point.y >= box.top - 1.0f
                && click.point.y <= box.bottom + 2.0f
                && sampleTileMask(outline, tile.placement, click.point.x, click.point.y, bilinear) != 0)
                visible = ! click.erase;
        return visible;
    }

    //==========================================================================
    void drawPaper(SxImageRgbaBytes& result, const SxImageRgbaBytes* customPaper, const SxImageRgbaBytes* paper,
                   PackedColor tint, float tintStrength)
    {
        const auto w = (float) result.width, h = (float) result.height;
        // The custom paper comes first and is not tinted. Without it the stock paper is stretched
        // and tinted, and with neither the result is cleared.
        if (customPaper != nullptr && customPaper->width > 0 && customPaper->height > 0)
        {
            // Cover the whole result at the picture's own aspect, centred.
            const float aspect = (float) customPaper->width / (float) customPaper->height;
            // A 2000 by 1000 paper on a 1000 by 1000 result has aspect 2, so it is drawn 2000 by
            // 1000 from left -500, with both sides cut off.
            const float drawnWidth = h > w / aspect ? h * aspect : w;
            const float drawnHeight = h > w / aspect ? h : w / aspect;
            const float left = (w - drawnWidth) * 0.5f, top = (h - drawnHeight) * 0.5f;
            result.clear();
            result.drawImage(*customPaper, SxRectF::ofImage(customPaper->width, customPaper->height),
                             { left, top, left + drawnWidth - 1.0f, top + drawnHeight - 1.0f }, 1);
            return;
        }
        if (paper != nullptr && paper->width > 0 && paper->height > 0)
        {
            // Stretched to the result's size without keeping the paper's aspect, then tinted in
            // place.
            result.drawImage(*paper, SxRectF::ofImage(paper->width, paper->height),
                             SxRectF::ofImage(result.width, result.height), 1);
            tintColorByLuminance(result, tint, tintStrength);
            return;
        }
        result.clear();
    }

    //==========================================================================
    std::vector<SxRectF> clampedTileBoxes(const std::vector<PlaneTile>& tiles, int width, int height)
    {
        std::vector<SxRectF> boxes;
        boxes.reserve(tiles.size());
        for (const auto& tile : tiles)
        {
            SxRectF b = tile.placement.getBoundingBox();
            // The clamps need a width and height of at least 1. A tile wholly past the right edge
            // shrinks to the last column instead of disappearing.
            b.left = std::clamp(b.left, 0.0f, (float) width - 1.0f);
            b.right = std::clamp(b.right, 0.0f, (float) width - 1.0f);
            b.top = std::clamp(b.top, 0.0f, (float) height - 1.0f);
            b.bottom = std::clamp(b.bottom, 0.0f, (float) height - 1.0f);
            const bool empty = b.right < b.left || b.bottom < b.top;
            // A box of zeros, such as a tile wholly beyond the top left corner leaves, is widened
            // to the whole picture below.
            const bool allZero = b.left == 0.0f && b.right == 0.0f && b.top == 0.0f && b.bottom == 0.0f;
            boxes.push_back(empty || allZero ? SxRectF::ofImage(width, height) : b);
        }
        return boxes;
    }

    // The boxes are inclusive, while endX is one past the last column: edges of 3.2 and 7.9 give
    // firstX 3 and endX 8. visible must be as long as boxes. visit may run on several bands at
    // once, so it should write to row y alone.
    void forEachTileSpan(const std::vector<SxRectF>& boxes, const std::vector<bool>& visible, int width, int height,
                         const std::function<void(size_t tile, int y, int firstX, int endX)>& visit)
    {
        sx::forEachRowBandOf(height, width, [&](int firstRow, int endRow) {
            // Each band draws only its own rows, tiles in list order: the same pixels for any split.
            for (size_t i = 0; i < boxes.size(); ++i)
            {
                if (! visible[i])
                    continue;
                const SxRectF& b = boxes[i];
                const int top = std::max(firstRow, (int) b.top), bottom = std::min(endRow - 1, (int) b.bottom);
                for (int y = top; y <= bottom; ++y)
                    visit(i, y, (int) b.left, (int) b.right + 1);
            }
        });
    }

    SxHeldImage<SxImageAlphaByte> blurredShadowMask(const std::vector<PlaneTile>& tiles,
                                                    const std::vector<bool>& visible, const SxImageAlphaByte& outline,
                                                    int width, int height, int margin, float blurRadius, bool bilinear)
    {
        // Padded on both sides: a width of 100 with a margin of 45 gives 190.
        const int mw = width + 2 * margin, mh = height + 2 * margin;
        SxHeldImage<SxImageAlphaByte> mask(new SxImageAlphaByte(std::max(mw, 1), std::max(mh, 1)));
        std::vector<SxRectF> boxes;
        boxes.reserve(tiles.size());
        for (const auto& tile : tiles)
        {
            // The box in mask coordinates, clipped to the mask.
            const SxRectF b = tile.placement.getBoundingBox();
            // A tile wholly outside the mask ends with its right before its left or its bottom
            // before its top, and so gets no pixels.
            boxes.push_back({ std::max(b.left + (float) margin, 0.0f), std::max(b.top + (float) margin, 0.0f),
                              std::min(b.right + (float) margin, (float) mw - 1.0f),
                              std::min(b.bottom + (float) margin, (float) mh - 1.0f) });
        }
        forEachTileSpan(boxes, visible, mw, mh, [&](size_t i, int my, int firstX, int endX) {
            uint8_t* row = mask->getLinePointer(my);
            const auto& placement = tiles[i].placement;
            for (int mx = firstX; mx < endX; ++mx)
            {
                // Taking the margin off again turns mask pixels back into picture coordinates,
                // where the placement lives.
                const int v = sampleTileMask(outline, placement, (float) (mx - margin), (float) (my - margin), bilinear);
                const int a = row[mx];
                // Coverage adds up without passing 255: 128 over 128 gives 191. Overlapping tiles
                // therefore merge into one shadow.
                row[mx] = (uint8_t) (a + (255 - a) * v / 255);
            }
        });
        SxHeldImage<SxImageAlphaByte> spare(new SxImageAlphaByte(mask->width, mask->height));
        // Two passes give a softer falloff than a single box blur, and the second brings the
        // result back into mask.
        boxBlurAlpha(*mask, *spare, blurRadius);
        boxBlurAlpha(*spare, *mask, blurRadius);
        return mask;
    }

    void compositeShadow(SxImageRgbaBytes& layer, const SxImageAlphaByte& mask, PackedColor colour, int offset)
    {
        sx::forEachRowBandOf(mask.height, mask.width, [&](int firstRow, int endRow) {
            // The bands are rows of the mask, not of the layer. The rectangle is inclusive, hence
            // endRow - 1, so neighbouring bands never composite a row twice.
            const SxRectF rows(0.0f, (float) firstRow, (float) mask.width - 1.0f, (float) endRow - 1.0f);
            layer.compositeColorThroughMaskAt(colour, mask, offset, offset, &rows);
        });
    }

    // Pixels are stored alpha first, with colours not multiplied by alpha.
    void compositePixelOver(uint8_t* d, PackedColor source) noexcept
    {
        const int a = packed::alpha(source);
        if (a == 0)
            return;
        const uint8_t s[4] = { (uint8_t) a, packed::red(source), packed::green(source), packed::blue(source) };
        if (a == 255)
        {
            std::copy(s, s + 4, d);
            return;
        }
        // With a = 128 over an opaque pixel, outAlpha is 255 and under is 127, so colour 200 over
        // 100 gives 150. outAlpha is at least a, which is above 0 here, so the division below is
        // defined.
        const int outAlpha = a + ((255 - a) * d[0] + 127) / 255;
        const int under = outAlpha - a;
        for (int c = 1; c < 4; ++c)
            d[c] = (uint8_t) std::min(255, (s[c] * a + d[c] * under) / outAlpha);
        d[0] = (uint8_t) outAlpha;
    }

    void drawPlaneInPerspective(SxImageRgbaBytes& result, const SxImageRgbaBytes& layer,
                                const PlanePerspective& perspective, bool bilinear)
    {
        const auto w = (float) layer.width, h = (float) layer.height;
        sx::forEachRowBandOf(result.height, result.width, [&](int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y)
            {
                uint8_t* d = result.getLinePointer(y);
                for (int x = 0; x < result.width; ++x, d += 4)
                {
                    // Walks the result and looks up the plane, not the other way round, so
                    // stretched parts get no holes.
                    const PathPoint p = perspective.toPlane((float) x, (float) y);
                    // Pixels outside the plane, or with a NaN position, keep what the result
                    // already holds.
                    if (! (p.x >= 0.0f && p.x < w && p.y >= 0.0f && p.y < h))
                        continue;
                    compositePixelOver(d, bilinear ? layer.getInterpolatedPixel(p.x, p.y, 1)
                                                   : layer.getPixel((int) p.x, (int) p.y));
                }
            }
        });
    }
}
