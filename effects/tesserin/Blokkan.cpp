#include "Blokkan.h"

#include <cmath>
#include "FlatTiles.h"
#include "foundation/SxSystemRandom.h"

namespace
{
    // Outline and shaded faces of each shape of "Tesserin_Shapes".
    tesserin::FlatShape blockShape(int tileStyle)
    {
        static const char* const names[Blokkan::shapeCount][2] = {
            { "cube", "cube-shade" },
            { "Square3d-Mask", "Square3d" },
            { "Triangle3d-Mask", "Triangle3d" },
            { "Diamond3d-Mask", "Diamond3d" },
        };
        const auto& shape = names[tesserin::shapeIndex(tileStyle, Blokkan::shapeCount)];
        return { tesserin::shapeMask(shape[0]), tesserin::shapeMask(shape[1]) };
    }
}

Blokkan::Blokkan() { resetToDefaults(); }

Blokkan::~Blokkan() = default;

void Blokkan::resetToDefaults()
{
    Tesserin_Plane::resetToDefaults(); // ends in this class's randomize
    randomize();
}

void Blokkan::randomize()
{
    Tesserin_Plane::randomize();
    {
        const juce::ScopedLock lock(settingsLock);
        settings.tileStyle = tesserin::shapeIndex((int) (4.0f * systemRandomFloat()), shapeCount);
    }
    if (! controlComponents.empty())
        updateControls();
}

void Blokkan::createControls()
{
    Tesserin_Plane::createControls();
    tesserin::setShapeSegments(*controlComponents.front(), shapeCount);
    updateControls();
}

void Blokkan::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    Tesserin_Plane::loadProperties(set, options);
    // The plane's keys hold two shapes; this style has four.
    {
        const juce::ScopedLock lock(settingsLock);
        settings.tileStyle = tesserin::storedShapeIndex(set, shapeCount);
    }
    updateControls();
}

std::vector<tesserin::PlaneTile> Blokkan::makeTiles(int width, int height, const TesserinPlaneSettings& look) const
{
    if (width <= 0 || height <= 0)
        return {};
    const double s = (double) std::max(width, height) / 1024.0;
    // In single precision, as the values are stored: 0.2 gives 55 at s = 1, not 56.
    const float sf = (float) s;
    const double gutter = std::ceil(12.0f * look.gutterSize * sf);
    const double c = std::ceil((175.0f * look.tileSize + 20.0f) * sf);
    tesserin::RowGrid grid;
    const auto square = PathPoint((float) (c - 2.0 * gutter), (float) (c - 2.0 * gutter));
    switch (tesserin::shapeIndex(look.tileStyle, shapeCount))
    {
        case 0: grid = { (double) (int) (-0.875 * c), 0.875 * c, 0.875 * c, -0.5 * c, c - 1.0, c, square }; break;
        case 1: grid = { (double) (int) (-0.75 * c), 0.75 * c, 0.75 * c, -0.5 * c, c, c, square }; break;
        case 2: grid = { 0.0, c, c, 0.0, c, c, square }; break;
        default:
        {
            // Diamonds: flat rows a little over half a diamond high, every other one shifted by half.
            const double w = 1.5 * c, rise = 0.289 * w;
            grid = { (double) (int) (-rise), rise, rise, -0.75 * c, w, w,
                     PathPoint((float) (w - 2.0 * gutter), (float) (0.578 * w - 2.0 * gutter)) };
            break;
        }
    }
    return tesserin::layoutRowGrid(width, height, grid, tesserin::layoutParametersOf(look));
}

void Blokkan::drawTileField(SxImageRgbaBytes& image, const SxImageRgbaBytes& input,
                            const std::vector<tesserin::PlaneTile>& tileList, const Snapshot& snapshot, float scale,
                            bool fullSize)
{
    tesserin::drawFlatTiles(image, input, tileList, snapshot.clicks, blockShape(snapshot.look.tileStyle), snapshot.look,
                            scale, fullSize);
}
