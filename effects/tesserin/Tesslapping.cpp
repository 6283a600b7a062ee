#include "Tesslapping.h"

#include <cmath>
#include "FlatTiles.h"
#include "foundation/SxSystemRandom.h"

namespace
{
    tesserin::FlatShape overlapShape(int tileStyle)
    {
        static const char* const outlines[Tesslapping::shapeCount] = { "circle", "square-rounded", "hexagon" };
        return { tesserin::shapeMask(outlines[tesserin::shapeIndex(tileStyle, Tesslapping::shapeCount)]), nullptr };
    }
}

Tesslapping::Tesslapping() { resetToDefaults(); }

Tesslapping::~Tesslapping() = default;

void Tesslapping::resetToDefaults()
{
    Tesserin_Plane::resetToDefaults(); // ends in this class's randomize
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
    randomize();
}

void Tesslapping::randomize()
{
    Tesserin_Plane::randomize();
    {
        const juce::ScopedLock lock(settingsLock);
        settings.tileStyle = tesserin::shapeIndex((int) (3.0f * systemRandomFloat()), shapeCount);
    }
    if (! controlComponents.empty())
        updateControls();
}

void Tesslapping::createControls()
{
    Tesserin_Plane::createControls();
    auto& page = *controlComponents.front();
    tesserin::setSpacingCaption(page, "Shape Overlap", "Change how far the shapes overlap each other.");
    tesserin::setShapeSegments(page, shapeCount);
    updateControls();
}

void Tesslapping::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    Tesserin_Plane::loadProperties(set, options);
    {
        const juce::ScopedLock lock(settingsLock);
        settings.tileStyle = tesserin::storedShapeIndex(set, shapeCount);
    }
    updateControls();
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

void Tesslapping::drawTileField(SxImageRgbaBytes& image, const SxImageRgbaBytes& input,
                                const std::vector<tesserin::PlaneTile>& tileList, const Snapshot& snapshot, float scale,
                                bool fullSize)
{
    tesserin::drawFlatTiles(image, input, tileList, snapshot.clicks, overlapShape(snapshot.look.tileStyle),
                            snapshot.look, scale, fullSize);
}
