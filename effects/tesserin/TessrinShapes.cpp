/*
 * Packs shapes of one outline on the paper and fills each with its own piece of the photo.
 * renderEffect gets its tiles from tilesForResult, works out which of them the user's clicks leave
 * visible, then lays down the shadow, the shapes and the input's alpha in that order. A preview
 * packs afresh and keeps its layout, and a full-size render reuses the kept one, so the two share
 * state through keepTiles and getTiles. The packing numbers its random draws with a running
 * counter, so adding or reordering draws changes the layout a seed gives.
 */
#include "TessrinShapes.h"
#include "TilePixels.h"

#include <algorithm>
#include <cmath>
#include "app/RenderRequest.h"
#include "effects/EffectPageRows.h"
#include "foundation/SxGeometry.h"
#include "foundation/SxImageAlphaByte.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxLabelSliders.h"
#include "widgets/SxLayoutController.h"

const char* tesserin::packedShapeName(int tileStyle) noexcept
{
    // A tileStyle selects by position, so reordering this list changes the shape that existing
    // settings show.
    static const char* const names[packedShapeCount] = { "circle", "sun", "random shape", "flower", "puff ball", "bullseye2" };
    return names[shapeIndex(tileStyle, packedShapeCount)];
}

namespace
{
    // At most this many draws look for a spot at least 4 px inside the picture.
    constexpr int candidateDraws = 10000;
    constexpr int packingAttempts = 5001;

    // Draws k and k + 1 give the two coordinates, and k moves on after rejected spots too, so the
    // next try uses new draws. A picture under 8 px in either direction has no valid spot, so
    // packing ends with the first shape alone.
    bool findCandidate(const tesserin::SeededDraw& R, int32_t& k, int width, int height, PathPoint& spot)
    {
        for (int draw = 0; draw < candidateDraws; ++draw)
        {
            const int x = (int) (R(k) * (float) width), y = (int) (R((int64_t) k + 1) * (float) height);
            k += 2;
            if (x >= 4 && y >= 4 && width - x >= 4 && height - y >= 4)
            {
                spot = PathPoint((float) x, (float) y);
                return true;
            }
        }
        return false;
    }

    // Half the widest shape that fits at the spot: clear of the edges and of every shape (as circles).
    double freeRadius(const std::vector<tesserin::PlaneTile>& tiles, const PathPoint& p, double largest, int width,
                      int height)
    {
        // Starts from the size cap and the four edges, then shrinks to the nearest shape. A spot
        // inside a shape gives a negative result: 30 px from the centre of one 100 px wide it is
        // 30 - 50 = -20, which the caller's size test rejects.
        double r = std::min({ 0.5 * largest, (double) p.x, (double) p.y, (double) width - p.x, (double) height - p.y });
        for (const auto& tile : tiles)
        {
            const double d = std::hypot((double) p.x - tile.placement.center.x, (double) p.y - tile.placement.center.y);
            r = std::min(r, d - 0.5 * tile.placement.scale.x);
        }
        return r;
    }
}

std::vector<tesserin::PlaneTile> tesserin::packShapes(int width, int height, const LayoutParameters& look)
{
    std::vector<PlaneTile> tiles;
    if (width <= 0 || height <= 0)
        return tiles;
    const SeededDraw R { look.seed };
    const double s = (double) std::max(width, height) / 1024.0;
    const int gap = std::max((int) std::ceil((5.0 * look.gutterSize + 2.0) * s), 1);
    // The first shape's width and the cap for the rest: tileSize 0.5 on a 1024 px picture gives
    // 137.5 + 50 = 187.5.
    const double m = (275.0 * look.tileSize + 50.0) * s;
    int32_t k = 1;
    const int x = (int) (R(0) * (float) (width - m) + 0.5 * m);
    const int y = (int) (R(k) * (float) (height - m) + 0.5 * m);
    k += 1;
    addTile(tiles, k, PathPoint((float) x, (float) y), width, height, PathPoint((float) m, (float) m), look);
    for (int attempt = 0; attempt < packingAttempts && tiles.size() < (size_t) tileCap; ++attempt)
    {
        PathPoint p;
        if (! findCandidate(R, k, width, height, p))
            break;
        // The gap comes off the diameter, so half of it stays free beside the nearest shape. At
        // 100 px from the centre of a 120 px shape the radius is 40; with a gap of 8 the size is
        // 72, and 100 - 60 - 36 leaves 4 px. A spot that is too tight still uses up an attempt.
        const double size = 2.0 * freeRadius(tiles, p, m, width, height) - gap;
        if (size > 4.0)
            addTile(tiles, k, p, width, height, PathPoint((float) size, (float) size), look);
    }
    return tiles;
}

bool tesserin::isShapeHitBy(const PlaneTile& tile, const PathPoint& click) noexcept
{
    const SxRectF box = tile.placement.getBoundingBox();
    if (box.right < box.left || box.bottom < box.top)
        return false;
    if (click.x + 5.0f < box.left || click.x - 5.0f > box.right || click.y + 5.0f < box.top || click.y - 5.0f > box.bottom)
        return false;
    // Even a sun or flower counts as a circle here, with 5 px of tolerance: a shape 60 px wide is
    // hit less than 35 px from its centre.
    const float d = std::hypot(click.x - tile.placement.center.x, click.y - tile.placement.center.y);
    return d < 0.5f * tile.placement.scale.x + 5.0f;
}

//==============================================================================
void TessrinShapes::createControls()
{
    FlatCubistStyle::createControls();
    auto* tab = adjustTab();
    if (tab == nullptr)
        return;
    auto& rows = tab->getController();
    // The edge gradient draws nothing here: only the shift keeps a row.
    if (auto* pair = rows.findControl("imageShiftAndGradientSliders"))
    {
        // Taken out of the tab before it is deleted, so that the tab does not keep a pointer to a
        // freed control.
        tab->removeControl(pair);
        delete pair;
    }
    imageShiftRow = effectPage::makeSliderRow(*this, "imageShiftSlider", "Image Shift", settings.imageShift,
                                              "Changes how much the image is rotated in each shape.");
    tab->insertControlAfter(imageShiftRow, rows.findControl("sepiaStrengthAndVariationSliders"), false);
    tab->relayout();
    updateControls();
}

tesserin::FlatShape TessrinShapes::shapeOf(int tileStyle) const
{
    return { tesserin::shapeMask(tesserin::packedShapeName(tileStyle)), nullptr };
}

std::vector<tesserin::PlaneTile> TessrinShapes::makeTiles(int width, int height, const TesserinPlaneSettings& look) const
{
    return tesserin::packShapes(width, height, tesserin::layoutParametersOf(look));
}

std::vector<tesserin::PlaneTile> TessrinShapes::tilesForResult(const FlatFrame& frame)
{
    if (! frame.fullSize)
    {
        auto laidOut = makeTiles(frame.width, frame.height, frame.snapshot.look);
        keepTiles(laidOut);
        return laidOut;
    }
    // The saved picture shows the packing the user saw. After a load or a new picture there is
    // none yet: it is made for the work image first, as a preview would have.
    const PathPoint work = workImageSize(frame.width, frame.height);
    auto laidOut = getTiles();
    if (laidOut.empty())
    {
        // Packing again at the result's size could give another layout, because its limits are in
        // pixels: a spot that leaves 3 px here is dropped, but at four times the size it would
        // leave about 12 and be kept.
        laidOut = makeTiles((int) work.x, (int) work.y, frame.snapshot.look);
        keepTiles(laidOut);
    }
    // A copy for this render: the kept layout stays at the work image's size.
    const PathPoint resultSize((float) frame.width, (float) frame.height);
    for (auto& tile : laidOut)
    {
        tile.placement.rescale(resultSize, work, FitMode::stretch);
        // tileLookOf measures from the corners, so they have to follow the new scale before
        // anything is drawn.
        tile.placement.updateCorners();
    }
    return laidOut;
}

void TessrinShapes::drawShapes(const FlatFrame& frame, const std::vector<tesserin::PlaneTile>& laidOut,
                               const std::vector<bool>& shown, const SxImageAlphaByte& shape) const
{
    const TesserinPlaneSettings& look = frame.snapshot.look;
    std::vector<tesserin::TileLook> looks;
    looks.reserve(laidOut.size());
    for (const auto& tile : laidOut)
        looks.push_back(tesserin::tileLookOf(tile, look, frame.width, frame.height));
    const bool bilinear = frame.fullSize;
    const auto boxes = tesserin::clampedTileBoxes(laidOut, frame.width, frame.height);
    // Straight onto the result, shapes in list order within each row band.
    tesserin::forEachTileSpan(boxes, shown, frame.width, frame.height, [&](size_t i, int y, int firstX, int endX) {
        const tesserin::TileLook& t = looks[i];
        const SxTransform& placement = laidOut[i].placement;
        uint8_t* d = frame.image->getLinePointer(y) + (size_t) firstX * 4;
        for (int x = firstX; x < endX; ++x, d += 4)
        {
            // The mask is read first, so pixels outside the outline skip the costlier photo
            // sampling and toning.
            const int value = tesserin::sampleTileMask(shape, placement, (float) x, (float) y, bilinear);
            if (value == 0)
                continue;
            // Uses the tint step without the rim darkening, which is why the page drops the
            // gradient slider.
            const PackedColor pixel = tesserin::tintTilePixel(tesserin::tileSourcePixel(t, *frame.input, x, y, bilinear), t);
            tesserin::compositePixelOver(d, tesserin::withOutlineAlpha(pixel, value));
        }
    });
}

void TessrinShapes::renderEffect(RenderRequest& renderRequest)
{
    FlatFrame frame;
    if (! beginFlatRender(renderRequest, frame))
        return;
    const auto laidOut = tilesForResult(frame);
    const SxImageAlphaByte* shape = shapeOf(frame.snapshot.look.tileStyle).outline;
    if (shape != nullptr && ! laidOut.empty())
    {
        // Runs parallel to laidOut, as the shadow and the shapes look tiles up by the same index.
        // Clicks apply in order: an erasing one hides a shape and a later restoring one brings it
        // back.
        std::vector<bool> shown(laidOut.size());
        for (size_t i = 0; i < laidOut.size(); ++i)
        {
            // The last click that hits a shape decides.
            bool show = true;
            for (const auto& click : frame.clicks)
                if (tesserin::isShapeHitBy(laidOut[i], click.point))
                    show = ! click.erase;
            shown[i] = show;
        }
        // The shadow goes down before the shapes, which are composited over it.
        dropShadow(frame, laidOut, shown, *shape, 20.0f, 200.0f);
        drawShapes(frame, laidOut, shown, *shape);
    }
    // Runs even when there was no mask or no tile to draw.
    keepInputAlpha(frame);
}
