#include "RozevGrid.h"
#include "TilePixels.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include "app/RenderRequest.h"
#include "effects/EffectPageRows.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxRowBands.h"
#include "imaging/SxLevels.h"
#include "imaging/SxRadiusFilters.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxLayoutController.h"

const EffectParameterTable<RozevBorderSettings>& RozevBorderSettings::table()
{
    using S = RozevBorderSettings;
    using namespace effectRanges;
    static const EffectParameterTable<S> parameters {
        { "borderColor", &S::borderColor, channel },
        { "borderSize", &S::borderSize, unit },
    };
    return parameters;
}

const char* tesserin::gridShapeName(int tileStyle) noexcept
{
    static const char* const names[gridShapeCount] = { "circle", "square-rounded", "square", "triangle", "hexagon" };
    return names[shapeIndex(tileStyle, gridShapeCount)];
}

namespace
{
    using tesserin::PlaneTile;

    // Below this step a grid shape shows too little of the photo to matter, and a tiny picture
    // would hold many times the shapes (and the memory) its usual look does.
    constexpr double gridMinimumStep = 12.0;

    struct GridStep
    {
        int width, height, gutter;
        double c;
    };

    // Each shape of a layout in order: its centre, its size and whether it points the other way.
    using PlaceShape = std::function<void(const PathPoint& centre, const PathPoint& size, bool turned)>;

    // Columns and rows that fill the picture less the gutter round it; centres at the middles
    // of equal cells.
    void layoutCells(const GridStep& g, bool roundedUp, const PlaceShape& place)
    {
        const int d = g.gutter;
        const int n = (int) ((g.width - 2 * d) / g.c), q = (int) ((g.height - 2 * d) / g.c);
        if (n <= 0 || q <= 0 || (int64_t) n * q > tesserin::tileCap)
            return;
        const double cellW = (double) (g.width - 2 * d) / n, cellH = (double) (g.height - 2 * d) / q;
        const PathPoint size((float) ((roundedUp ? std::ceil(cellW) : cellW) - d), (float) ((roundedUp ? std::ceil(cellH) : cellH) - d));
        for (int i = 0; i < n * q; ++i)
            place(PathPoint((float) (int) ((i % n) * (double) g.width / n + 0.5 * g.width / n),
                            (float) (int) ((i / n) * (double) g.height / q + 0.5 * g.height / q)),
                  size, false);
    }

    // Rows of triangles pointing up and down by turns, along the rows and down the columns.
    void layoutTriangles(const GridStep& g, const PlaceShape& place)
    {
        const double c = g.c;
        const PathPoint size((float) (c - 2 * g.gutter), (float) (c - g.gutter));
        int row = 0;
        for (int y = (int) -c; g.height + c > y; y = (int) (c - 1 + y), ++row)
        {
            int column = 0;
            for (int x = 0; g.width + c > x; x = (int) (0.5 * c - 1 + x), ++column)
                place(PathPoint((float) x, (float) y), size, row % 2 == column % 2);
        }
    }

    // A honeycomb: odd rows start three quarters of a tile to the left.
    void layoutHexagons(const GridStep& g, const PlaceShape& place)
    {
        const double c = g.c, h = 0.5 * c;
        const PathPoint size((float) (c - g.gutter), (float) (c - g.gutter));
        int row = 0;
        for (int y = (int) -h; g.height + h > y; y = (int) (h + y), ++row)
            for (int x = row % 2 == 1 ? (int) (-0.75 * c) : 0; g.width + 0.75 * c > x; x = (int) (1.5 * c - 1 + x))
                place(PathPoint((float) x, (float) y), size, false);
    }

    void layoutStyle(int tileStyle, const GridStep& g, const PlaceShape& place)
    {
        switch (tileStyle)
        {
            case 3: layoutTriangles(g, place); break;
            case 4: layoutHexagons(g, place); break;
            default: layoutCells(g, tileStyle == 1 || tileStyle == 2, place); break;
        }
    }
}

std::vector<PlaneTile> tesserin::layoutGridTiles(int width, int height, const LayoutParameters& look)
{
    std::vector<PlaneTile> tiles;
    if (width <= 0 || height <= 0)
        return tiles;
    const double s = (double) std::max(width, height) / 1024.0;
    const GridStep g { width, height, (int) std::ceil(12.0 * look.gutterSize * s),
                       std::max(std::ceil((195.0 * look.tileSize + 25.0) * s), gridMinimumStep) };
    // Counted first: the list is made once at its size.
    size_t count = 0;
    layoutStyle(look.tileStyle, g, [&count](const PathPoint&, const PathPoint&, bool) { ++count; });
    tiles.reserve(std::min(count, (size_t) tileCap));
    // Between triangles and hexagons the counter also steps once a shape; the cells only draw.
    const bool extraStep = look.tileStyle == 3 || look.tileStyle == 4;
    int32_t counter = 0;
    layoutStyle(look.tileStyle, g, [&](const PathPoint& centre, const PathPoint& size, bool turned) {
        if (tiles.size() >= (size_t) tileCap)
            return;
        addTile(tiles, counter, centre, width, height, size, look);
        if (turned)
        {
            tiles.back().placement.orientation = -juce::MathConstants<double>::pi;
            tiles.back().placement.updateCorners();
        }
        if (extraStep)
            counter += 1;
    });
    return tiles;
}

SxHeldImage<SxImageAlphaByte> tesserin::makeBorderImage(const SxImageAlphaByte& outline, float width, float tileWidth)
{
    if (outline.width <= 0 || outline.height <= 0 || ! (tileWidth > 0.0f) || ! std::isfinite(tileWidth))
        return nullptr;
    // A tile smaller than the outline shows no finer band than its own pixels: the band is made
    // at the tile's size, so a small picture's render stays small too.
    SxHeldImage<SxImageAlphaByte> shape(outline.clone());
    if (tileWidth < (float) outline.width)
    {
        const float f = tileWidth / (float) outline.width;
        shape->resize(std::max((int) std::ceil((float) outline.width * f), 1),
                      std::max((int) std::ceil((float) outline.height * f), 1), ResampleQuality::areaAverage);
    }
    const float b = tileWidth / (float) shape->width;
    const float radius = (float) (int) width / b;
    if (! (radius >= 1.0f) || ! std::isfinite(radius))
        return nullptr;
    SxHeldImage<SxImageAlphaByte> band(new SxImageAlphaByte(shape->width + 2, shape->height + 3));
    band->fillRect(SxRectF::ofImage(band->width, band->height), 0);
    SxRectF whole = SxRectF::ofImage(shape->width, shape->height);
    band->copyRegion(*shape, whole, PathPoint(1.0f, 1.0f));
    shape.reset(band->clone());
    SxBevelStraightSoft profile;
    // Beyond the larger side the band already fills the shape.
    growMaskEdgeBand(*shape, *band, std::min((int) radius, std::max(band->width, band->height)), false, &profile);
    return band;
}

float tesserin::sampleBorder(const SxImageAlphaByte* border, float u, float v, bool bilinear) noexcept
{
    if (border == nullptr)
        return 0.0f;
    const float x = u * (float) (border->width - 4) + 2.0f, y = v * (float) (border->height - 5) + 2.0f;
    if (! (x >= 0.0f && y >= 0.0f && x < (float) border->width && y < (float) border->height))
        return 0.0f;
    const int value = bilinear ? border->getInterpolatedPixel(x, y, 1)
                               : border->data[(size_t) (int) y * (size_t) border->width + (size_t) (int) x];
    return (float) value / 255.0f;
}

//==============================================================================
void RozevGrid::resetOwnSettings()
{
    const juce::ScopedLock lock(settingsLock);
    border = RozevBorderSettings();
}

void RozevGrid::createControls()
{
    FlatCubistStyle::createControls();
    auto* tab = adjustTab();
    if (tab == nullptr)
        return;
    borderRow = effectPage::makeColourChipRow(
        *this, "borderSlider", "Border Size", border.borderColor, border.borderSize,
        "Change the size of the border surrounding each shape. Use the color box to change the border color.",
        "Choose a color to use for the borders around each shape.");
    tab->insertControlAfter(borderRow, tab->getController().findControl("shapeSizeandGutterSliders"), false);
    tab->relayout();
    updateControls();
}

void RozevGrid::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    {
        const juce::ScopedLock lock(settingsLock);
        RozevBorderSettings::table().save(border, set);
    }
    Tesserin_Plane::saveProperties(set, options);
}

void RozevGrid::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    {
        const juce::ScopedLock lock(settingsLock);
        RozevBorderSettings::table().load(border, set);
    }
    FlatCubistStyle::loadProperties(set, options);
}

tesserin::FlatShape RozevGrid::shapeOf(int tileStyle) const
{
    return { tesserin::shapeMask(tesserin::gridShapeName(tileStyle)), nullptr };
}

std::vector<tesserin::PlaneTile> RozevGrid::makeTiles(int width, int height, const TesserinPlaneSettings& look) const
{
    return tesserin::layoutGridTiles(width, height, tesserin::layoutParametersOf(look));
}

//==============================================================================
// What the tile pass of one render reads.
struct RozevGrid::TilePass
{
    const FlatFrame& frame;
    const std::vector<tesserin::PlaneTile>& tiles;
    const SxImageAlphaByte& outline;
    const SxImageAlphaByte* border; // null: no band
    PackedColor borderColor;
    std::vector<SxRectF> boxes;
};

namespace
{
    // The pixel inside the band: the border colour where it is full, else mixed into the photo's.
    PackedColor mixBorder(PackedColor pixel, PackedColor border, float e) noexcept
    {
        const uint8_t from[4] = { packed::alpha(pixel), packed::red(pixel), packed::green(pixel), packed::blue(pixel) };
        const uint8_t to[4] = { packed::alpha(border), packed::red(border), packed::green(border), packed::blue(border) };
        uint8_t mixed[4];
        for (int k = 0; k < 4; ++k)
            mixed[k] = (uint8_t) std::clamp((int) ((float) to[k] * e + (float) from[k] * (1.0f - e)), 0, 255);
        return packed::make(mixed[0], mixed[1], mixed[2], mixed[3]);
    }
}

SxHeldImage<SxImageRgbaBytes> RozevGrid::drawTile(const TilePass& pass, size_t index) const
{
    const FlatFrame& frame = pass.frame;
    const TesserinPlaneSettings& look = frame.snapshot.look;
    const bool bilinear = frame.fullSize;
    const SxTransform& placement = pass.tiles[index].placement;
    const tesserin::TileLook t = tesserin::tileLookOf(pass.tiles[index], look, frame.width, frame.height);
    const SxRectF& box = pass.boxes[index];
    const int left = (int) box.left, top = (int) box.top;
    // The tile on a clear piece of its own box: what the tile layer holds while this tile is drawn.
    SxHeldImage<SxImageRgbaBytes> piece(new SxImageRgbaBytes((int) box.right - left + 1, (int) box.bottom - top + 1));
    piece->clear();
    for (int py = 0; py < piece->height; ++py)
    {
        uint8_t* d = piece->getLinePointer(py);
        for (int px = 0; px < piece->width; ++px, d += 4)
        {
            const int x = left + px, y = top + py;
            float u = (float) x, v = (float) y;
            placement.mapToUnitSquare(u, v);
            const int ov = tesserin::sampleUnitMask(pass.outline, u, v, bilinear);
            if (ov == 0)
                continue;
            const float e = tesserin::sampleBorder(pass.border, u, v, bilinear);
            PackedColor pixel = pass.borderColor;
            if (e < 1.0f)
            {
                pixel = tesserin::tileSourcePixel(t, *frame.input, x, y, bilinear);
                if (e > 0.0f)
                    pixel = mixBorder(pixel, pass.borderColor, e);
                pixel = tesserin::toneTilePixel(pixel, t, x, y);
            }
            tesserin::compositePixelOver(d, tesserin::withOutlineAlpha(pixel, ov));
        }
    }
    // Levelled on its own box, its histogram sampled as from the whole tile layer.
    if (t.variation > 0.0f)
        autoLevelsColorFromCounts(*piece, grayHistogramOfPart(*piece, left, top, frame.width, frame.height),
                                  0.35f * t.variation);
    return piece;
}

void RozevGrid::drawTiles(const TilePass& pass, const std::vector<bool>& shown) const
{
    // The tiles are independent until they meet the result: drawn and levelled side by side,
    // then composited in list order within each row band.
    std::vector<SxHeldImage<SxImageRgbaBytes>> pieces(pass.tiles.size());
    sx::forEachIndex((int) pass.tiles.size(), [&](int i) {
        if (shown[(size_t) i])
            pieces[(size_t) i] = drawTile(pass, (size_t) i);
    });
    SxImageRgbaBytes& image = *pass.frame.image;
    sx::forEachRowBandOf(image.height, image.width, [&](int firstRow, int endRow) {
        for (size_t i = 0; i < pieces.size(); ++i)
        {
            if (pieces[i] == nullptr)
                continue;
            const SxImageRgbaBytes& piece = *pieces[i];
            const int left = (int) pass.boxes[i].left, top = (int) pass.boxes[i].top;
            for (int y = std::max(firstRow, top); y < std::min(endRow, top + piece.height); ++y)
            {
                const uint8_t* s = piece.getLinePointer(y - top);
                uint8_t* d = image.getLinePointer(y) + (size_t) left * 4;
                for (int x = 0; x < piece.width; ++x, s += 4, d += 4)
                    blendPixelOver(d, s);
            }
        }
    });
}

void RozevGrid::renderEffect(RenderRequest& renderRequest)
{
    FlatFrame frame;
    if (! beginFlatRender(renderRequest, frame))
        return;
    RozevBorderSettings edge;
    {
        const juce::ScopedLock lock(settingsLock);
        edge = border;
    }
    const auto laidOut = makeTiles(frame.width, frame.height, frame.snapshot.look);
    keepTiles(laidOut);
    const SxImageAlphaByte* outline = shapeOf(frame.snapshot.look.tileStyle).outline;
    if (outline != nullptr && ! laidOut.empty())
    {
        // This render's own band: a preset thumbnail drawn meanwhile makes its own.
        const auto band = tesserin::makeBorderImage(*outline, 18.0f * edge.borderSize * frame.scale,
                                                    laidOut.front().placement.scale.x);
        const auto shown = tesserin::shownTiles(laidOut, frame.clicks, *outline, frame.fullSize);
        dropShadow(frame, laidOut, shown, *outline, 25.0f, 195.0f);
        const TilePass pass { frame, laidOut, *outline, band.get(), edge.borderColor,
                              tesserin::clampedTileBoxes(laidOut, frame.width, frame.height) };
        drawTiles(pass, shown);
    }
    keepInputAlpha(frame);
}
