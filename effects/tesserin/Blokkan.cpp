#include "Blokkan.h"

#include <cmath>
#include "FlatTiles.h"

Blokkan::Blokkan() : FlatCubistStyle(shapeCount) { resetToDefaults(); }

Blokkan::~Blokkan() = default;

tesserin::FlatShape Blokkan::shapeOf(int tileStyle) const
{
    // Outline and shaded faces of each shape of "Tesserin_Shapes".
    static const char* const names[shapeCount][2] = {
        { "cube", "cube-shade" },
        { "Square3d-Mask", "Square3d" },
        { "Triangle3d-Mask", "Triangle3d" },
        { "Diamond3d-Mask", "Diamond3d" },
    };
    const auto& shape = names[tesserin::shapeIndex(tileStyle, shapeCount)];
    return { tesserin::shapeMask(shape[0]), tesserin::shapeMask(shape[1]) };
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
