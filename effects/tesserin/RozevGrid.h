#pragma once
#include "FlatCubistStyle.h"
#include "effects/EffectParameterTable.h"

class SxColorChipSelectionSlider;

// The soft coloured band inside each of the grid's shapes.
struct RozevBorderSettings
{
    float borderSize = 0.25f;
    PackedColor borderColor = packed::make(255, 255, 255, 255);

    // Stored before the plane's keys, in this order.
    static const EffectParameterTable<RozevBorderSettings>& table();
};

namespace tesserin
{
    constexpr int gridShapeCount = 5;
    // The outline of a tileStyle (one outside the five shows the first).
    const char* gridShapeName(int tileStyle) noexcept;
    // The grid of the style: circles, rounded squares and squares in columns and rows that
    // fill the picture, alternating triangles, or hexagons in a honeycomb.
    std::vector<PlaneTile> layoutGridTiles(int width, int height, const LayoutParameters& look);

    // The band along the inside of a shape's outline, about `width` pixels wide on a tile of
    // `tileWidth` (made at the tile's size when that is smaller): null when the band would be
    // narrower than a pixel of the outline.
    SxHeldImage<SxImageAlphaByte> makeBorderImage(const SxImageAlphaByte& outline, float width, float tileWidth);
    // The band's weight 0 … 1 at unit-square position (u, v) of a tile.
    float sampleBorder(const SxImageAlphaByte* border, float u, float v, bool bilinear) noexcept;
}

// "Tesserin Rozev": a regular grid of shapes, each with its own shifted, turned, toned and
// levelled piece of the photo inside a soft coloured border, over a drop shadow.
class RozevGrid : public FlatCubistStyle
{
public:
    // The plane's constructor could only reach its own randomize.
    RozevGrid() : FlatCubistStyle(tesserin::gridShapeCount) { randomize(); }

    Layer* createInstance() const override { return new RozevGrid(); }
    juce::String getDisplayName() const override { return "Tesserin Rozev"; }
    void createControls() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void renderEffect(RenderRequest& renderRequest) override;

    // Under settingsLock, like the plane's settings.
    RozevBorderSettings border;

protected:
    void resetOwnSettings() override;
    std::vector<tesserin::PlaneTile> makeTiles(int width, int height, const TesserinPlaneSettings& look) const override;
    tesserin::FlatShape shapeOf(int tileStyle) const override;

private:
    struct TilePass;
    // One visible tile drawn and levelled on its own box.
    SxHeldImage<SxImageRgbaBytes> drawTile(const TilePass& pass, size_t index) const;
    void drawTiles(const TilePass& pass, const std::vector<bool>& shown) const;

    SxColorChipSelectionSlider* borderRow = nullptr; // owned by the page
};
