#include "Tesslapping.h"

#include <cmath>
#include "FlatTiles.h"

Tesslapping::Tesslapping() : FlatCubistStyle(shapeCount) { resetToDefaults(); }

Tesslapping::~Tesslapping() = default;

tesserin::FlatShape Tesslapping::shapeOf(int tileStyle) const
{
    static const char* const outlines[shapeCount] = { "circle", "square-rounded", "hexagon" };
    return { tesserin::shapeMask(outlines[tesserin::shapeIndex(tileStyle, shapeCount)]), nullptr };
}

void Tesslapping::resetOwnSettings()
{
    // The palette, paper tint and styles come back to the plane's defaults.
    const TesserinPlaneSettings defaults;
    const juce::ScopedLock lock(settingsLock);
    auto& s = settings;
    s.color1 = defaults.color1;
    s.color2 = defaults.color2;
    s.color3 = defaults.color3;
    s.color4 = defaults.color4;
    s.color5 = defaults.color5;
    s.paperTintColor = defaults.paperTintColor;
    s.paperStyle = 0;
    s.colorStyle = 1;
}

void Tesslapping::createControls()
{
    FlatCubistStyle::createControls();
    tesserin::setSpacingCaption(*controlComponents.front(), "Shape Overlap", "Change how far the shapes overlap each other.");
}

std::vector<tesserin::PlaneTile> Tesslapping::makeTiles(int width, int height, const TesserinPlaneSettings& look) const
{
    if (width <= 0 || height <= 0)
        return {};
    const double s = (double) std::max(width, height) / 1024.0;
    // Grows the tiles into each other: 0 or negative, so the tile is c − overlap wide.
    // In single precision, as the values are stored: 0.2 gives 59 at s = 1, not 60.
    const float sf = (float) s;
    const double overlap = std::ceil(-20.0f * look.gutterSize * sf);
    const double c = std::ceil((195.0f * look.tileSize + 20.0f) * sf), h = 0.5 * c;
    const tesserin::RowGrid honeycomb { (double) (int) -h, h, h, -0.75 * c, 1.5 * c - 1.0, 0.75 * c,
                                        PathPoint((float) (c - overlap), (float) (c - overlap)) };
    return tesserin::layoutRowGrid(width, height, honeycomb, tesserin::layoutParametersOf(look));
}
