#pragma once
// The pieces every "Tesserin" style draws with: the tile record, the seeded layout of tiles on
// the flat plane, the grey shape masks, which tiles the user's clicks hide, the paper, the
// drop shadows and the perspective pass that shows the plane as a receding trapezoid.
#include <cstdint>
#include <functional>
#include <vector>
#include <juce_core/juce_core.h>
#include "foundation/SxImageTypes.h"
#include "foundation/SxPathPoint.h"
#include "foundation/SxQuadTransform.h"
#include "foundation/SxSmartPtr.h"
#include "foundation/SxTransform.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

namespace tesserin
{
    constexpr const char* backgroundPack = "Tesserin_Backgrounds";
    constexpr const char* thumbnailBackgroundPack = "Tesserin_Thumbnail_Backgrounds";
    constexpr const char* shapePack = "Tesserin_Shapes";

    // A layout stops here: a stored size far outside its range must not fill the memory.
    constexpr int tileCap = 200000;
    // The smallest step between tiles, in pixels (thumbnails, tiny pictures).
    constexpr int minimumTileStep = 6;

    // One tile of the field, in plane pixels.
    struct PlaneTile
    {
        SxTransform placement;
        SxRectF bounds;           // empty; kept for the other styles
        float variation = 0.0f;   // 0 … 1
        float spare = 0.0f;
        float depth = 0.0f;       // 0.1 … 0.65
        PathPoint imageOffset { 0.0f, 0.0f, 0.0f };
        float imageAngle = 0.0f;  // radians
        int32_t flags = 0;
        int32_t tileSeed = 0;
    };

    // A click of the point-list tools: hides (erase) or shows the tiles under it.
    struct UserClick
    {
        bool erase = true;
        PathPoint position; // work-image pixels
    };

    // R(k): a float in [0, 1) that depends only on k and the seed. k wraps to 32 bits, so
    // huge seeds repeat rather than overflow.
    struct SeededDraw
    {
        int32_t seed = 0;
        float operator()(int64_t k) const noexcept;
    };

    // What the layout reads, copied from the style's settings.
    struct LayoutParameters
    {
        float tileSize = 0.2f, gutterSize = 0.0f, dropShadowHeight = 0.5f, imageShift = 0.5f;
        int tileStyle = 0;
        int32_t seed = 0;
    };

    // Builds one tile centred at the (truncated) position and appends it; advances the counter
    // by 2, or 5 when the tile lies inside the image and draws its image shift and turn.
    void addTile(std::vector<PlaneTile>& tiles, int32_t& counter, const PathPoint& position, int width, int height,
                 const PathPoint& size, const LayoutParameters& look);

    // The tile field of the plane style for an image of the size: tileStyle 0 rows grow
    // downwards and start at a random offset, 1 rows are even; any other style lays out none.
    // Tiles reaching into the shadow margin are dropped again.
    std::vector<PlaneTile> layoutPlaneTiles(int width, int height, const LayoutParameters& look);

    // The margin band kept free of tiles, and the shadow offset margin of the render.
    int layoutMargin(float dropShadowHeight, float scale) noexcept;
    int shadowMargin(float dropShadowHeight, float scale) noexcept;
    // The shadow's black and how far right of and below its tile it lies.
    PackedColor shadowColour(float dropShadowStrength) noexcept;
    int shadowOffset(float dropShadowHeight, float scale) noexcept;

    // A grey shape of "Tesserin_Shapes", decoded once per process on first use (any thread);
    // null when the pack has no such entry.
    const SxImageAlphaByte* shapeMask(const juce::String& name);

    struct KeyShapeMasks
    {
        const SxImageAlphaByte* outline = nullptr; // the tile
        const SxImageAlphaByte* top = nullptr;     // its top face
        const SxImageAlphaByte* shade = nullptr;   // the grey of its sides
        bool complete() const noexcept { return outline != nullptr && top != nullptr && shade != nullptr; }
    };
    KeyShapeMasks keyShapeMasks();

    // The mask read at unit-square position (u, v): 0 outside; bilinear or the truncated pixel.
    uint8_t sampleUnitMask(const SxImageAlphaByte& mask, float u, float v, bool bilinear) noexcept;
    // The mask stretched over the tile, read at plane point (x, y).
    uint8_t sampleTileMask(const SxImageAlphaByte& mask, const SxTransform& placement, float x, float y,
                           bool bilinear) noexcept;

    // The plane (W × H) shown through a trapezoid whose top edge is 60 % of the bottom's.
    class PlanePerspective
    {
    public:
        PlanePerspective(int width, int height) noexcept;
        // The plane point of a picture point.
        PathPoint toPlane(float x, float y) const noexcept;

    private:
        SxQuadTransform quad;
        float width, height;
    };

    // A click in plane coordinates.
    struct PlaneClick
    {
        PathPoint point;
        bool erase = true;
    };
    std::vector<PlaneClick> clicksOnPlane(const std::vector<UserClick>& clicks, const PlanePerspective& perspective);

    // Visible unless a click hits the tile's outline; the last one that hits decides.
    bool isTileVisible(const PlaneTile& tile, const std::vector<PlaneClick>& clicks, const SxImageAlphaByte& outline,
                       bool bilinear) noexcept;

    // The paper: the custom picture covering the result at its aspect (when given), else the
    // pack paper stretched over it and tinted, else transparent black.
    void drawPaper(SxImageRgbaBytes& result, const SxImageRgbaBytes* customPaper, const SxImageRgbaBytes* paper,
                   PackedColor tint, float tintStrength);

    // The shadow of the visible tiles: their outlines screened into a mask of (W + 2m) × (H + 2m)
    // at offset m, then box-blurred twice at the radius.
    SxHeldImage<SxImageAlphaByte> blurredShadowMask(const std::vector<PlaneTile>& tiles,
                                                    const std::vector<bool>& visible, const SxImageAlphaByte& outline,
                                                    int width, int height, int margin, float blurRadius, bool bilinear);

    // The colour through the mask onto the layer, mask pixel (x, y) over layer pixel (x + o, y + o).
    void compositeShadow(SxImageRgbaBytes& layer, const SxImageAlphaByte& mask, PackedColor colour, int offset);

    // Non-premultiplied source-over of one pixel: alpha 0 keeps, 255 replaces.
    void compositePixelOver(uint8_t* destination, PackedColor source) noexcept;

    // The tiles' pixel boxes clamped to the image (an empty one becomes the whole image), and a
    // walk over them in row bands on all cores: visit(tileIndex, y, firstX, endX) for each row
    // span, tiles in list order within a row, so the result does not depend on the bands.
    std::vector<SxRectF> clampedTileBoxes(const std::vector<PlaneTile>& tiles, int width, int height);
    void forEachTileSpan(const std::vector<SxRectF>& boxes, const std::vector<bool>& visible, int width, int height,
                         const std::function<void(size_t tile, int y, int firstX, int endX)>& visit);

    // Each picture pixel inside the trapezoid gets the layer's pixel at its plane point
    // composited over it; pixels outside keep the paper.
    void drawPlaneInPerspective(SxImageRgbaBytes& result, const SxImageRgbaBytes& layer,
                                const PlanePerspective& perspective, bool bilinear);
}
