/*
 * Lays rows of equal tiles and paints them onto a picture that already holds its paper.
 * layoutRowGrid makes the list; drawFlatTiles drops the shadows first, then renders the visible
 * tiles as separate pieces, a batch at a time in parallel, and composites them in list order, so
 * later tiles cover earlier ones. Each piece is levelled from its own pixels before it is
 * composited. The input's alpha is multiplied in at the very end.
 */
#include "FlatTiles.h"

#include <algorithm>
#include <cmath>
#include "TilePixels.h"
#include "colour/SxBlendModes.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxLevels.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxLabelSliders.h"

namespace tesserin
{
    std::vector<PlaneTile> layoutRowGrid(int width, int height, const RowGrid& grid, const LayoutParameters& look)
    {
        std::vector<PlaneTile> tiles;
        // A step under one pixel could be lost when the position is truncated, and tiles would
        // pile up on one spot.
        const double rowStep = std::max(grid.rowStep, (double) minimumTileStep);
        const double columnStep = std::max(grid.columnStep, (double) minimumTileStep);
        // Non-finite starts are refused because they are cast to int below.
        if (width <= 0 || height <= 0 || ! std::isfinite(grid.firstY) || ! std::isfinite(grid.oddRowStart))
            return tiles;
        int32_t counter = 0;
        int row = 0;
        // The fraction is dropped at each step and does not add up: a start of -10.5 with steps of
        // 20.7 gives rows at -10, 10 and 30. tileCap bounds the list whatever the grid says.
        for (int y = (int) grid.firstY; height + grid.rowReach > y && tiles.size() < (size_t) tileCap; ++row)
        {
            // Rows count from 0, so the second row is the first to use oddRowStart.
            for (int x = (row % 2 == 1) ? (int) grid.oddRowStart : 0;
                 width + grid.columnReach > x && tiles.size() < (size_t) tileCap; x = (int) (x + columnStep))
            {
                addTile(tiles, counter, PathPoint((float) x, (float) y), width, height, grid.tileSize, look);
                // Together with addTile's own steps the counter moves by 3 for a tile touching the
                // border and by 6 for one inside, so shifting one tile across the border changes
                // the random values of those after it.
                counter += 1;
            }
            y = (int) (y + rowStep);
        }
        return tiles;
    }

    //==========================================================================
    namespace
    {
        // A tile's pixels inside the picture, inclusive; empty for a tile wholly outside it.
        struct PixelBox
        {
            // The defaults make an empty box, since right lies before left.
            int left = 0, top = 0, right = -1, bottom = -1;
            bool isEmpty() const noexcept { return right < left || bottom < top; }
            // Both edges count, hence the + 1: columns 0 to 9 and rows 0 to 4 make 50 pixels. The
            // cast comes before the product, so the multiplication is done in 64 bits.
            int64_t area() const noexcept { return isEmpty() ? 0 : (int64_t) (right - left + 1) * (bottom - top + 1); }
        };

        PixelBox pixelBoxOf(const PlaneTile& tile, int width, int height) noexcept
        {
            const SxRectF b = tile.placement.getBoundingBox();
            // Written as a negation so that NaN edges also give the empty box.
            if (! (b.right >= 0.0f && b.bottom >= 0.0f && b.left < (float) width && b.top < (float) height))
                return {};
            // On a picture 100 wide, edges of -3.2 and 10.7 become columns 0 and 10.
            const auto clampTo = [](float v, int last) { return (int) std::clamp(v, 0.0f, (float) last); };
            return { clampTo(b.left, width - 1), clampTo(b.top, height - 1), clampTo(b.right, width - 1),
                     clampTo(b.bottom, height - 1) };
        }

        // The grey of the shape's faces overlaid on the pixel: squared, so the lit faces stay
        // near the photo and the dark ones deepen it.
        void overlayShade(PackedColor& pixel, int shade) noexcept
        {
            // Rounded shade * shade / 255 without a division: 255 stays 255 and 128 becomes 64.
            const int q = shade * shade + 128;
            const auto g = (uint8_t) (((q >> 8) + q) >> 8);
            blendPixelOverlay(pixel, pixel, packed::make(255, g, g, g));
        }

        // One tile drawn into a piece of its box's size, as onto a cleared layer.
        struct TilePieceMaker
        {
            // These are references, so a maker may not outlive the arguments it was built from.
            const SxImageRgbaBytes& input;
            const FlatShape& shape;
            const TesserinPlaneSettings& look;
            int width, height; // of the picture whose histogram sample a tile's levels copy
            bool bilinear;

            // Writes to nothing but its own new piece, which lets several tiles be made at once.
            // The box must not be empty, as it sets the piece's size.
            SxHeldImage<SxImageRgbaBytes> operator()(const PlaneTile& tile, const PixelBox& box) const
            {
                const TileLook t = tileLookOf(tile, look, input.width, input.height);
                SxHeldImage<SxImageRgbaBytes> piece(new SxImageRgbaBytes(box.right - box.left + 1, box.bottom - box.top + 1));
                piece->clear();
                for (int y = box.top; y <= box.bottom; ++y)
                {
                    uint8_t* d = piece->getLinePointer(y - box.top);
                    for (int x = box.left; x <= box.right; ++x, d += 4)
                    {
                        float u = (float) x, v = (float) y;
                        // Maps u and v in place; x and y stay in picture pixels for reading the
                        // source.
                        tile.placement.mapToUnitSquare(u, v);
                        // The outline is tested first, so pixels outside the shape skip the toning
                        // and stay clear.
                        const int ov = sampleUnitMask(*shape.outline, u, v, bilinear);
                        if (ov == 0)
                            continue;
                        PackedColor pixel = toneTilePixel(tileSourcePixel(t, input, x, y, bilinear), t, x, y);
                        // A shade of 0 means no shading here; overlaid as a grey it would be
                        // black.
                        if (shape.shade != nullptr)
                            if (const int sh = sampleUnitMask(*shape.shade, u, v, bilinear); sh != 0)
                                overlayShade(pixel, sh);
                        // Over a cleared pixel this stores the colour and its alpha unchanged.
                        compositePixelOver(d, withOutlineAlpha(pixel, ov));
                    }
                }
                // Runs once the piece is complete, because the levels come from its histogram. The
                // tile's variation scales the strength, up to 0.35 for a variation of 1.
                levelPiece(*piece, box, 0.35f * t.variation);
                return piece;
            }

            // Levels set from the pixels the picture's histogram sample would read of a layer
            // holding this tile alone.
            void levelPiece(SxImageRgbaBytes& piece, const PixelBox& box, float strength) const
            {
                if (! (strength > 0.0f))
                    return; // strength 0 leaves every level
                autoLevelsColorFromCounts(piece, grayHistogramOfPart(piece, box.left, box.top, width, height), strength);
            }
        };

        // Tiles are drawn in batches of about this many pixels: all of a batch at once on the
        // cores, then composited in list order, so memory stays bounded at any size.
        constexpr int64_t batchPixels = 8 << 20;

        // The pieces and boxes run in parallel: piece k has its top left pixel at the corner of
        // box k.
        void compositePieces(SxImageRgbaBytes& image, const std::vector<SxHeldImage<SxImageRgbaBytes>>& pieces,
                             const std::vector<PixelBox>& boxes)
        {
            sx::forEachRowBandOf(image.height, image.width, [&](int firstRow, int endRow) {
                // Each band its own rows, tiles in list order: the same pixels for any split.
                for (size_t k = 0; k < pieces.size(); ++k)
                {
                    const PixelBox& b = boxes[k];
                    // endRow is exclusive while the box's bottom is inclusive, hence endRow - 1.
                    for (int y = std::max(firstRow, b.top); y <= std::min(endRow - 1, b.bottom); ++y)
                    {
                        const auto* s = reinterpret_cast<const PackedColor*>(pieces[k]->getLinePointer(y - b.top));
                        uint8_t* d = image.getLinePointer(y) + (size_t) b.left * 4;
                        for (int x = b.left; x <= b.right; ++x, ++s, d += 4)
                            compositePixelOver(d, *s);
                    }
                }
            });
        }
    }

    void drawFlatTiles(SxImageRgbaBytes& image, const SxImageRgbaBytes& input, const std::vector<PlaneTile>& tiles,
                       const std::vector<UserClick>& clicks, const FlatShape& shape, const TesserinPlaneSettings& look,
                       float s, bool bilinear)
    {
        const int W = image.width, H = image.height;
        if (shape.outline != nullptr && ! tiles.empty())
        {
            const auto shown = shownTiles(tiles, flatClicks(clicks), *shape.outline, bilinear);
            // All shadows go down before the first tile, so no tile is darkened by a neighbour's
            // shadow.
            dropFlatShadow(image, tiles, shown, *shape.outline, look, s, bilinear, 25.0f, 195.0f);

            const TilePieceMaker makePiece { input, shape, look, W, H, bilinear };
            for (size_t next = 0; next < tiles.size();)
            {
                std::vector<size_t> batch;
                std::vector<PixelBox> boxes;
                // The tile that crosses the limit is still taken: with boxes of 1,000,000 pixels a
                // batch holds nine. Hidden and outside tiles are passed over at no cost, and next
                // always moves on, so the outer loop ends.
                for (int64_t pixels = 0; next < tiles.size() && pixels < batchPixels; ++next)
                    if (const PixelBox box = pixelBoxOf(tiles[next], W, H); shown[next] && ! box.isEmpty())
                    {
                        batch.push_back(next);
                        boxes.push_back(box);
                        pixels += box.area();
                    }
                std::vector<SxHeldImage<SxImageRgbaBytes>> pieces(batch.size());
                // The vector already has its full size and each k fills its own slot, so the
                // parallel calls need no lock.
                sx::forEachIndex((int) batch.size(), [&](int k) { pieces[(size_t) k] = makePiece(tiles[batch[(size_t) k]], boxes[(size_t) k]); });
                compositePieces(image, pieces, boxes);
            }
        }
        // Also runs when there was nothing to draw, so bare paper gets the input's transparency
        // too.
        image.multiplyAlphaByImage(input);
    }

    //==========================================================================
    void setSpacingCaption(juce::Component& page, const juce::String& caption, const juce::String& tooltip)
    {
        // Found by component name; a page without this row is left unchanged.
        auto* row = dynamic_cast<SxLabelTwoSliders*>(findDescendantByName(page, "shapeSizeandGutterSliders"));
        if (row == nullptr)
            return;
        // The caption is set without notifying the label's listeners, and a missing label still
        // lets the tooltip be set.
        if (auto* label = dynamic_cast<juce::Label*>(findDescendantByName(*row, "SxLabelTwoSlidersLabelSecondary")))
            label->setText(caption, juce::dontSendNotification);
        row->getSecondSlider().setTooltip(tooltip);
    }
}
